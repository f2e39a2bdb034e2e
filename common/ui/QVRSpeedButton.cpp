#include "common/ui/QVRSpeedButton.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

TQVRSpeedButton::TQVRSpeedButton(QWidget *parent)
    : TQVRFaceButton(parent)
{
    m_props.alignment = taLeftJustify;
    m_props.shadowColor = Qt::black;
    setFocusPolicy(Qt::NoFocus);
}

void TQVRSpeedButton::repaintFace()
{
    if (m_props.transparent && parentWidget())
        parentWidget()->update(geometry()); // the background must show through
    else
        update();
}

QColor TQVRSpeedButton::color() const
{
    if (m_colorSet)
        return m_props.color;
    return parentWidget() ? parentWidget()->palette().color(parentWidget()->backgroundRole())
                          : palette().color(QPalette::Window);
}

void TQVRSpeedButton::setDown(bool down)
{
    if (down == m_down)
        return;
    if (m_groupIndex != 0 && parentWidget()) {
        const auto siblings = parentWidget()->findChildren<TQVRSpeedButton *>(Qt::FindDirectChildrenOnly);
        for (TQVRSpeedButton *other : siblings)
            if (other != this && other->m_groupIndex == m_groupIndex && other->m_down) {
                other->m_down = false;
                other->repaintFace();
            }
    }
    m_down = down;
    repaintFace();
}

void TQVRSpeedButton::setGroupIndex(int index)
{
    m_groupIndex = index;
    repaintFace();
}

void TQVRSpeedButton::setAllowAllUp(bool value)
{
    m_allowAllUp = value;
    repaintFace();
}

void TQVRSpeedButton::setTransparent(bool value)
{
    m_props.transparent = value;
    if (parentWidget())
        parentWidget()->update(geometry());
    update();
}

void TQVRSpeedButton::setButtonStyle(TQVRSpeedButtonStyle style)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && screen->depth() < 9)
        style = bsNormal;
    m_props.style = style;
    if (style == bsModern)
        m_props.alignment = taCenter;
    repaintFace();
}

void TQVRSpeedButton::click()
{
    emit clicked();
}

QVRButtons::FaceProperties TQVRSpeedButton::faceProperties() const
{
    QVRButtons::FaceProperties props = TQVRFaceButton::faceProperties();
    props.color = color();
    return props;
}

QVRButtons::FaceState TQVRSpeedButton::faceState() const
{
    return {m_down, m_mouseOn, isEnabled()};
}

void TQVRSpeedButton::enterEvent(QEnterEvent *)
{
    m_mouseOn = true;
    repaintFace();
    emit mouseEnter();
}

void TQVRSpeedButton::leaveEvent(QEvent *)
{
    m_mouseOn = false;
    repaintFace();
    emit mouseExit();
}

void TQVRSpeedButton::mousePressEvent(QMouseEvent *event)
{
    TQVRFaceButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    if (m_groupIndex == 0)
        setDown(true);
    else if (!m_down)
        setDown(true);
    else if (m_allowAllUp)
        setDown(false);
}

void TQVRSpeedButton::mouseReleaseEvent(QMouseEvent *event)
{
    TQVRFaceButton::mouseReleaseEvent(event);
    const bool leftClick = event->button() == Qt::LeftButton && m_leftPressed
                           && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    if (leftClick)
        click();
    if (m_groupIndex == 0)
        setDown(false);
}

void TQVRSpeedButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit doubleClicked();
    mousePressEvent(event);
}

void TQVRSpeedButton::changeEvent(QEvent *event)
{
    TQVRFaceButton::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        repaintFace();
}

void TQVRSpeedButton::acceleratorActivated()
{
    if (!isEnabled() || !isVisible() || !parentWidget() || !parentWidget()->isVisible())
        return;
    const bool wasDown = m_down;
    m_down = true;
    repaint();
    click();
    m_down = wasDown;
    repaint();
}
