#include "common/ui/QVRButton.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>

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
    : QWidget(parent)
{
    m_props.color = QVRButtons::buttonFaceColor();
    m_props.lightColor = Qt::white;
    m_props.shadowColor = QColor(128, 128, 128);
    m_props.font = font();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, true);
    resize(100, 23);
}

void TQVRButton::setCaption(const QString &caption)
{
    m_props.caption = caption;
    updateGeometry();
    delete m_shortcut;
    m_shortcut = nullptr;
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (!mnemonic.isEmpty()) {
        m_shortcut = new QShortcut(mnemonic, this);
        m_shortcut->setContext(Qt::WindowShortcut);
        connect(m_shortcut, &QShortcut::activated, this, &TQVRButton::acceleratorActivated);
    }
    update();
}

void TQVRButton::setAlignment(TAlignment alignment)
{
    m_props.alignment = alignment;
    update();
}

void TQVRButton::setColor(const QColor &color)
{
    m_props.color = color;
    update();
}

void TQVRButton::setColorWhenDown(const QColor &color)
{
    m_props.colorWhenDown = color;
    update();
}

void TQVRButton::setHotTrackColor(const QColor &color)
{
    m_props.hotTrackColor = color;
    update();
}

void TQVRButton::setLightColor(const QColor &color)
{
    m_props.lightColor = color;
    update();
}

void TQVRButton::setShadowColor(const QColor &color)
{
    m_props.shadowColor = color;
    update();
}

void TQVRButton::setColorStyle(TLbColorStyle style)
{
    QVRButtons::ColorPreset p;
    if (!QVRButtons::colorPreset(style, p))
        return;
    m_props.color = p.color;
    m_props.lightColor = p.lightColor;
    m_props.shadowColor = p.shadowColor;
    m_props.colorWhenDown = p.colorWhenDown;
    m_props.hotTrackColor = p.hotTrackColor;
    m_props.flat = p.flat;
    m_props.style = p.style;
    update();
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

void TQVRButton::setFlat(bool flat)
{
    m_props.flat = flat;
    update();
}

void TQVRButton::setGlyph(const QImage &glyph)
{
    m_props.glyph = glyph;
    m_props.numGlyphs = QVRButtons::glyphCount(glyph);
    update();
    updateGeometry();
}

void TQVRButton::setNumGlyphs(int count)
{
    m_props.numGlyphs = count;
    update();
    updateGeometry();
}

void TQVRButton::setGlyphLayout(TLbButtonLayout layout)
{
    m_props.layout = layout;
    update();
    updateGeometry();
}

void TQVRButton::setButtonStyle(TLbButtonStyle style)
{
    m_props.style = style;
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
    QVRButtons::FaceProperties props = m_props;
    props.font = font();
    // the modern face has its own outline and ignores Flat
    if (props.style == bsModern)
        props.flat = false;
    return props;
}

void TQVRButton::setDesignedSize(const QSize &size)
{
    m_designedSize = size;
    updateGeometry();
}

QSize TQVRButton::sizeHint() const
{
    return minimumSizeHint().expandedTo(m_designedSize);
}

QSize TQVRButton::minimumSizeHint() const
{
    // never lower than designed, so a tall window cannot squeeze it
    return QVRButtons::captionSize(faceProperties()).expandedTo(QSize(0, m_designedSize.height()));
}

QVRButtons::FaceLayout TQVRButton::shownFace() const
{
    return QVRButtons::faceLayout(faceProperties(), {m_pressed, isHot(), isEnabled()}, width(), height());
}

void TQVRButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QVRButtons::FaceProperties props = faceProperties();
    const QVRButtons::FaceState state{m_pressed, isHot(), isEnabled()};
    QVRButtons::paintFace(p, props, state, width(), height());
    if (hasFocus() && isEnabled()) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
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
    QWidget::mousePressEvent(event);
    if (!isEnabled())
        return;
    m_pressed = true;
    m_mouseOn = rect().contains(event->position().toPoint());
    setFocus(Qt::MouseFocusReason);
    update();
}

void TQVRButton::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    // while the mouse is held Qt delivers no leave events
    const bool on = rect().contains(event->position().toPoint());
    if (on != m_mouseOn) {
        m_mouseOn = on;
        update();
    }
}

void TQVRButton::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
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
    QWidget::keyPressEvent(event);
}

void TQVRButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    const bool doClick = isEnabled() && isPressKey(event->key()) && m_pressed;
    m_pressed = false;
    update();
    if (doClick)
        click();
    QWidget::keyReleaseEvent(event);
}

void TQVRButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void TQVRButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_pressed = false;
    update();
}

void TQVRButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        watchWindow();
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
}

void TQVRButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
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
    return QWidget::eventFilter(watched, event);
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
