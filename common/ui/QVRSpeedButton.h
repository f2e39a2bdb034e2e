#pragma once

#include "common/ui/QVRButtons.h"

#include <QWidget>

// C++ enumerators share one scope, so the speed button's style and layout
// types are the same enumerations under their own names.
using TQVRSpeedButtonStyle = TLbButtonStyle;
using TQVRSpeedButtonLayout = TLbButtonLayout;

// A painted tool button that takes no focus and can stay down, alone or in a
// group of buttons with the same group index under one parent.
class TQVRSpeedButton : public QWidget
{
    Q_OBJECT
public:
    explicit TQVRSpeedButton(QWidget *parent = nullptr);

    QString caption() const { return m_props.caption; }
    void setCaption(const QString &caption);

    TAlignment alignment() const { return m_props.alignment; }
    void setAlignment(TAlignment alignment);

    // Follows the parent's colour until set.
    QColor color() const;
    void setColor(const QColor &color);
    QColor colorWhenDown() const { return m_props.colorWhenDown; }
    void setColorWhenDown(const QColor &color);
    QColor hotTrackColor() const { return m_props.hotTrackColor; }
    void setHotTrackColor(const QColor &color);
    QColor lightColor() const { return m_props.lightColor; }
    void setLightColor(const QColor &color);
    QColor shadowColor() const { return m_props.shadowColor; }
    void setShadowColor(const QColor &color);

    TLbColorStyle colorStyle() const { return lcsCustom; }
    void setColorStyle(TLbColorStyle style);

    bool isDown() const { return m_down; }
    void setDown(bool down);
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index);
    bool allowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool value);

    bool isFlat() const { return m_props.flat; }
    void setFlat(bool flat);
    bool isTransparent() const { return m_props.transparent; }
    void setTransparent(bool value);

    QImage glyph() const { return m_props.glyph; }
    void setGlyph(const QImage &glyph);
    int numGlyphs() const { return m_props.numGlyphs; }
    void setNumGlyphs(int count);

    TQVRSpeedButtonLayout glyphLayout() const { return m_props.layout; }
    void setGlyphLayout(TQVRSpeedButtonLayout layout);
    TQVRSpeedButtonStyle buttonStyle() const { return m_props.style; }
    void setButtonStyle(TQVRSpeedButtonStyle style);

    bool isHot() const { return m_mouseOn; }

    // Fires clicked() (also the accelerator's action).
    void click();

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
    void doubleClicked();
    void mouseEnter();
    void mouseExit();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QVRButtons::FaceProperties faceProperties() const;
    void repaintFace();
    void acceleratorActivated();

    QVRButtons::FaceProperties m_props;
    QSize m_designedSize{100, 23};

    bool m_colorSet = false;
    bool m_down = false;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    bool m_mouseOn = false;
    bool m_leftPressed = false;
    class QShortcut *m_shortcut = nullptr;
};
