#pragma once

#include "common/ui/QVRFaceButton.h"

// C++ enumerators share one scope, so the speed button's style and layout
// types are the same enumerations under their own names.
using TQVRSpeedButtonStyle = TLbButtonStyle;
using TQVRSpeedButtonLayout = TLbButtonLayout;

// A painted tool button that takes no focus and can stay down, alone or in a
// group of buttons with the same group index under one parent.
class TQVRSpeedButton : public TQVRFaceButton
{
    Q_OBJECT
public:
    explicit TQVRSpeedButton(QWidget *parent = nullptr);

    // Follows the parent's colour until set.
    QColor color() const;

    bool isDown() const { return m_down; }
    void setDown(bool down);
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index);
    bool allowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool value);

    bool isTransparent() const { return m_props.transparent; }
    void setTransparent(bool value);

    // Modern on a screen of more than 8 bits only, and then centred.
    void setButtonStyle(TQVRSpeedButtonStyle style) override;

    bool isHot() const { return m_mouseOn; }

    // Fires clicked() (also the accelerator's action).
    void click();

signals:
    void doubleClicked();

protected:
    QVRButtons::FaceState faceState() const override;
    QVRButtons::FaceProperties faceProperties() const override;
    void repaintFace() override;
    void acceleratorActivated() override;

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool m_down = false;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    bool m_mouseOn = false;
    bool m_leftPressed = false;
};
