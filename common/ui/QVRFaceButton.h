#pragma once

#include "common/ui/QVRButtons.h"

#include <QWidget>

class QShortcut;

// What the program's painted buttons share: the face's caption, colours,
// glyph strip and style, the accelerator from the caption's "&", and the
// designed size. The push button and the tool button add how they are
// pressed and how their state shows.
class TQVRFaceButton : public QWidget
{
    Q_OBJECT
public:
    explicit TQVRFaceButton(QWidget *parent = nullptr);

    QString caption() const { return m_props.caption; }
    void setCaption(const QString &caption);

    TAlignment alignment() const { return m_props.alignment; }
    void setAlignment(TAlignment alignment);

    QColor color() const { return m_props.color; }
    void setColor(const QColor &color);
    QColor colorWhenDown() const { return m_props.colorWhenDown; }
    void setColorWhenDown(const QColor &color);
    QColor hotTrackColor() const { return m_props.hotTrackColor; }
    void setHotTrackColor(const QColor &color);
    QColor lightColor() const { return m_props.lightColor; }
    void setLightColor(const QColor &color);
    QColor shadowColor() const { return m_props.shadowColor; }
    void setShadowColor(const QColor &color);

    // Loads a preset; always reads lcsCustom.
    TLbColorStyle colorStyle() const { return lcsCustom; }
    void setColorStyle(TLbColorStyle style);

    bool isFlat() const { return m_props.flat; }
    void setFlat(bool flat);

    QImage glyph() const { return m_props.glyph; }
    void setGlyph(const QImage &glyph);
    int numGlyphs() const { return m_props.numGlyphs; }
    void setNumGlyphs(int count);

    TLbButtonLayout glyphLayout() const { return m_props.layout; }
    void setGlyphLayout(TLbButtonLayout layout);
    TLbButtonStyle buttonStyle() const { return m_props.style; }
    virtual void setButtonStyle(TLbButtonStyle style);

    // The size the window designs the button with (100 x 23 unless given):
    // the button takes it where there is room and gives way down to its
    // caption's width where there is not; it never gets lower than designed.
    void setDesignedSize(const QSize &size);
    QSize designedSize() const { return m_designedSize; }
    // The designed size, and as large as the caption needs to be shown whole.
    QSize sizeHint() const override;
    // The caption's size, at least the designed height.
    QSize minimumSizeHint() const override;
    // Where caption and glyph are drawn at the present size and state.
    QVRButtons::FaceLayout shownFace() const;

signals:
    void clicked();
    void mouseEnter();
    void mouseExit();

protected:
    // Down, hot and enabled as the face shows them.
    virtual QVRButtons::FaceState faceState() const = 0;
    virtual QVRButtons::FaceProperties faceProperties() const;
    virtual void repaintFace() { update(); }
    // The caption's accelerator was typed.
    virtual void acceleratorActivated() = 0;

    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

    QVRButtons::FaceProperties m_props;
    // The colour was set, by itself or with a preset.
    bool m_colorSet = false;

private:
    QSize m_designedSize{100, 23};
    QShortcut *m_shortcut = nullptr;
};
