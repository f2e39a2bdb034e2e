#include "common/ui/QVRSpeedButton.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>

TQVRSpeedButton::TQVRSpeedButton(QWidget *parent)
    : QWidget(parent)
{
    m_props.alignment = taLeftJustify;
    m_props.lightColor = Qt::white;
    m_props.shadowColor = Qt::black;
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, true);
    resize(100, 23);
}

void TQVRSpeedButton::repaintFace()
{
    if (m_props.transparent && parentWidget())
        parentWidget()->update(geometry()); // the background must show through
    else
        update();
}

void TQVRSpeedButton::setCaption(const QString &caption)
{
    m_props.caption = caption;
    updateGeometry();
    delete m_shortcut;
    m_shortcut = nullptr;
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (!mnemonic.isEmpty()) {
        m_shortcut = new QShortcut(mnemonic, this);
        m_shortcut->setContext(Qt::WindowShortcut);
        connect(m_shortcut, &QShortcut::activated, this, &TQVRSpeedButton::acceleratorActivated);
    }
    repaintFace();
}

void TQVRSpeedButton::setAlignment(TAlignment alignment)
{
    m_props.alignment = alignment;
    repaintFace();
}

QColor TQVRSpeedButton::color() const
{
    if (m_colorSet)
        return m_props.color;
    return parentWidget() ? parentWidget()->palette().color(parentWidget()->backgroundRole())
                          : palette().color(QPalette::Window);
}

void TQVRSpeedButton::setColor(const QColor &color)
{
    m_props.color = color;
    m_colorSet = true;
    repaintFace();
}

void TQVRSpeedButton::setColorWhenDown(const QColor &color)
{
    m_props.colorWhenDown = color;
    repaintFace();
}

void TQVRSpeedButton::setHotTrackColor(const QColor &color)
{
    m_props.hotTrackColor = color;
    repaintFace();
}

void TQVRSpeedButton::setLightColor(const QColor &color)
{
    m_props.lightColor = color;
    repaintFace();
}

void TQVRSpeedButton::setShadowColor(const QColor &color)
{
    m_props.shadowColor = color;
    repaintFace();
}

void TQVRSpeedButton::setColorStyle(TLbColorStyle style)
{
    QVRButtons::ColorPreset p;
    if (!QVRButtons::colorPreset(style, p))
        return;
    m_props.color = p.color;
    m_colorSet = true;
    m_props.lightColor = p.lightColor;
    m_props.shadowColor = p.shadowColor;
    m_props.colorWhenDown = p.colorWhenDown;
    m_props.hotTrackColor = p.hotTrackColor;
    m_props.flat = p.flat;
    setButtonStyle(p.style);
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

void TQVRSpeedButton::setFlat(bool flat)
{
    m_props.flat = flat;
    repaintFace();
}

void TQVRSpeedButton::setTransparent(bool value)
{
    m_props.transparent = value;
    if (parentWidget())
        parentWidget()->update(geometry());
    update();
}

void TQVRSpeedButton::setGlyph(const QImage &glyph)
{
    m_props.glyph = glyph;
    m_props.numGlyphs = QVRButtons::glyphCount(glyph);
    repaintFace();
    updateGeometry();
}

void TQVRSpeedButton::setNumGlyphs(int count)
{
    m_props.numGlyphs = count;
    repaintFace();
    updateGeometry();
}

void TQVRSpeedButton::setGlyphLayout(TQVRSpeedButtonLayout layout)
{
    m_props.layout = layout;
    repaintFace();
    updateGeometry();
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
    QVRButtons::FaceProperties props = m_props;
    props.color = color();
    props.font = font();
    return props;
}

void TQVRSpeedButton::setDesignedSize(const QSize &size)
{
    m_designedSize = size;
    updateGeometry();
}

QSize TQVRSpeedButton::sizeHint() const
{
    return minimumSizeHint().expandedTo(m_designedSize);
}

QSize TQVRSpeedButton::minimumSizeHint() const
{
    // never lower than designed, so a tall window cannot squeeze it
    return QVRButtons::captionSize(faceProperties()).expandedTo(QSize(0, m_designedSize.height()));
}

QVRButtons::FaceLayout TQVRSpeedButton::shownFace() const
{
    return QVRButtons::faceLayout(faceProperties(), {m_down, m_mouseOn, isEnabled()}, width(), height());
}

void TQVRSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QVRButtons::FaceProperties props = faceProperties();
    const QVRButtons::FaceState state{m_down, m_mouseOn, isEnabled()};
    QVRButtons::paintFace(p, props, state, width(), height());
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
    QWidget::mousePressEvent(event);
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
    QWidget::mouseReleaseEvent(event);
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
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange
        || event->type() == QEvent::ParentChange)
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
