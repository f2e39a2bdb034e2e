#include "common/ui/QVRFaceButton.h"

#include <QEvent>
#include <QPainter>
#include <QShortcut>

TQVRFaceButton::TQVRFaceButton(QWidget *parent)
    : QWidget(parent)
{
    m_props.lightColor = Qt::white;
    setAttribute(Qt::WA_Hover, true);
    resize(100, 23);
}

void TQVRFaceButton::setCaption(const QString &caption)
{
    m_props.caption = caption;
    updateGeometry();
    delete m_shortcut;
    m_shortcut = nullptr;
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (!mnemonic.isEmpty()) {
        m_shortcut = new QShortcut(mnemonic, this);
        m_shortcut->setContext(Qt::WindowShortcut);
        connect(m_shortcut, &QShortcut::activated, this, &TQVRFaceButton::acceleratorActivated);
    }
    repaintFace();
}

void TQVRFaceButton::setAlignment(TAlignment alignment)
{
    m_props.alignment = alignment;
    repaintFace();
}

void TQVRFaceButton::setColor(const QColor &color)
{
    m_props.color = color;
    m_colorSet = true;
    repaintFace();
}

void TQVRFaceButton::setColorWhenDown(const QColor &color)
{
    m_props.colorWhenDown = color;
    repaintFace();
}

void TQVRFaceButton::setHotTrackColor(const QColor &color)
{
    m_props.hotTrackColor = color;
    repaintFace();
}

void TQVRFaceButton::setLightColor(const QColor &color)
{
    m_props.lightColor = color;
    repaintFace();
}

void TQVRFaceButton::setShadowColor(const QColor &color)
{
    m_props.shadowColor = color;
    repaintFace();
}

void TQVRFaceButton::setColorStyle(TLbColorStyle style)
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

void TQVRFaceButton::setFlat(bool flat)
{
    m_props.flat = flat;
    repaintFace();
}

void TQVRFaceButton::setGlyph(const QImage &glyph)
{
    m_props.glyph = glyph;
    m_props.numGlyphs = QVRButtons::glyphCount(glyph);
    repaintFace();
    updateGeometry();
}

void TQVRFaceButton::setNumGlyphs(int count)
{
    m_props.numGlyphs = count;
    repaintFace();
    updateGeometry();
}

void TQVRFaceButton::setGlyphLayout(TLbButtonLayout layout)
{
    m_props.layout = layout;
    repaintFace();
    updateGeometry();
}

void TQVRFaceButton::setButtonStyle(TLbButtonStyle style)
{
    m_props.style = style;
    repaintFace();
}

QVRButtons::FaceProperties TQVRFaceButton::faceProperties() const
{
    QVRButtons::FaceProperties props = m_props;
    props.font = font();
    return props;
}

void TQVRFaceButton::setDesignedSize(const QSize &size)
{
    m_designedSize = size;
    updateGeometry();
}

QSize TQVRFaceButton::sizeHint() const
{
    return minimumSizeHint().expandedTo(m_designedSize);
}

QSize TQVRFaceButton::minimumSizeHint() const
{
    // never lower than designed, so a tall window cannot squeeze it
    return QVRButtons::captionSize(faceProperties()).expandedTo(QSize(0, m_designedSize.height()));
}

QVRButtons::FaceLayout TQVRFaceButton::shownFace() const
{
    return QVRButtons::faceLayout(faceProperties(), faceState(), width(), height());
}

void TQVRFaceButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QVRButtons::paintFace(p, faceProperties(), faceState(), width(), height());
}

void TQVRFaceButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        repaintFace();
}
