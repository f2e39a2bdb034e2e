#include "common/ui/QVRButton.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPainter>

namespace {

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isPressKey(int key)
{
    return isEnterKey(key) || key == Qt::Key_Space;
}

} // namespace

TQVRButton::TQVRButton(QWidget *parent)
    : TQVRFaceButton(parent)
{
    m_props.color = QVRButtons::buttonFaceColor();
    m_props.shadowColor = QColor(128, 128, 128);
    setFocusPolicy(Qt::StrongFocus);
}

void TQVRButton::setDefault(bool value)
{
    m_default = value;
    watchWindow();
    update();
}

void TQVRButton::setCancel(bool value)
{
    m_cancel = value;
    watchWindow();
    update();
}

void TQVRButton::setTabStop(bool value)
{
    setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
}

void TQVRButton::click()
{
    if (!isVisible() || !isEnabled())
        return;
    QPointer<TQVRButton> self(this);
    emit clicked();
    if (!self || m_modalResult == 0)
        return;
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->done(m_modalResult);
}

QVRButtons::FaceProperties TQVRButton::faceProperties() const
{
    QVRButtons::FaceProperties props = TQVRFaceButton::faceProperties();
    // the modern face has its own outline and ignores Flat
    if (props.style == bsModern)
        props.flat = false;
    return props;
}

QVRButtons::FaceState TQVRButton::faceState() const
{
    return {m_pressed, isHot(), isEnabled()};
}

void TQVRButton::paintEvent(QPaintEvent *event)
{
    TQVRFaceButton::paintEvent(event);
    if (hasFocus() && isEnabled()) {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(4, 4, width() - 9, height() - 9));
    }
}

void TQVRButton::enterEvent(QEnterEvent *)
{
    emit mouseEnter();
    m_mouseOn = true;
    update();
}

void TQVRButton::leaveEvent(QEvent *)
{
    emit mouseExit();
    m_mouseOn = false;
    update();
}

void TQVRButton::mousePressEvent(QMouseEvent *event)
{
    TQVRFaceButton::mousePressEvent(event);
    if (!isEnabled())
        return;
    m_pressed = true;
    m_mouseOn = rect().contains(event->position().toPoint());
    setFocus(Qt::MouseFocusReason);
    update();
}

void TQVRButton::mouseMoveEvent(QMouseEvent *event)
{
    TQVRFaceButton::mouseMoveEvent(event);
    // while the mouse is held Qt delivers no leave events
    const bool on = rect().contains(event->position().toPoint());
    if (on != m_mouseOn) {
        m_mouseOn = on;
        update();
    }
}

void TQVRButton::mouseReleaseEvent(QMouseEvent *event)
{
    TQVRFaceButton::mouseReleaseEvent(event);
    const bool on = rect().contains(event->position().toPoint());
    m_mouseOn = on;
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    if (wasPressed && on)
        click();
}

void TQVRButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // a double click is a second press, not a separate event
    mousePressEvent(event);
}

void TQVRButton::keyPressEvent(QKeyEvent *event)
{
    if (isPressKey(event->key()) && isEnabled()) {
        if (!event->isAutoRepeat()) {
            m_pressed = true;
            update();
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && handleDialogKey(event))
        return;
    const QString text = event->text();
    if (text.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && text[0].isPrint() && handleAccelerator(text[0])) {
        event->accept();
        return;
    }
    TQVRFaceButton::keyPressEvent(event);
}

void TQVRButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat()) {
        TQVRFaceButton::keyReleaseEvent(event);
        return;
    }
    const bool doClick = isEnabled() && isPressKey(event->key()) && m_pressed;
    m_pressed = false;
    update();
    if (doClick)
        click();
    TQVRFaceButton::keyReleaseEvent(event);
}

void TQVRButton::focusInEvent(QFocusEvent *event)
{
    TQVRFaceButton::focusInEvent(event);
    update();
}

void TQVRButton::focusOutEvent(QFocusEvent *event)
{
    TQVRFaceButton::focusOutEvent(event);
    m_pressed = false;
    update();
}

void TQVRButton::changeEvent(QEvent *event)
{
    TQVRFaceButton::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        watchWindow();
}

void TQVRButton::showEvent(QShowEvent *event)
{
    TQVRFaceButton::showEvent(event);
    watchWindow();
}

void TQVRButton::watchWindow()
{
    QWidget *win = window();
    if (m_watched == win)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = nullptr;
    if (win && win != this) {
        win->installEventFilter(this);
        m_watched = win;
    }
}

bool TQVRButton::eventFilter(QObject *watched, QEvent *event)
{
    // keys that no control of the window used arrive at the window itself
    if (watched == m_watched && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (handleDialogKey(key))
            return true;
        const QString text = key->text();
        if (text.size() == 1 && text[0].isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && handleAccelerator(text[0]))
            return true;
    }
    return TQVRFaceButton::eventFilter(watched, event);
}

bool TQVRButton::handleDialogKey(QKeyEvent *event)
{
    const int key = event->key();
    if (!isEnterKey(key) && key != Qt::Key_Escape)
        return false;
    if (isEnterKey(key) && m_default) {
        m_pressed = false;
        update();
        if (!isVisible() || !isEnabled())
            return false;
        click();
        return true;
    }
    if (key == Qt::Key_Escape && m_cancel) {
        m_pressed = false;
        update();
        const Qt::KeyboardModifiers held = event->modifiers()
                                           & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (held != Qt::NoModifier || !isVisible() || !isEnabled())
            return false;
        click();
        return true;
    }
    return false;
}

bool TQVRButton::handleAccelerator(QChar typed)
{
    // a plain character typed on a button of the window reaches every button
    QWidget *win = window();
    const QList<TQVRButton *> buttons = win ? win->findChildren<TQVRButton *>() : QList<TQVRButton *>();
    for (TQVRButton *b : buttons) {
        const QChar acc = QVRButtons::accelerator(b->caption());
        if (!acc.isNull() && acc == typed.toLower() && b->isVisible() && b->isEnabled()
            && b->parentWidget() && b->parentWidget()->isVisible()) {
            b->acceleratorActivated();
            return true;
        }
    }
    return false;
}

void TQVRButton::acceleratorActivated()
{
    if (!isVisible() || !isEnabled() || !parentWidget() || !parentWidget()->isVisible())
        return;
    m_pressed = false;
    update();
    click();
}
