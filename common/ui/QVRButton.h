#pragma once

#include "common/ui/QVRFaceButton.h"

#include <QPointer>

// The program's painted push button: click on mouse-up over the button,
// Enter/Space, default and cancel keys of its window, the accelerator
// typed anywhere in the window.
class TQVRButton : public TQVRFaceButton
{
    Q_OBJECT
public:
    explicit TQVRButton(QWidget *parent = nullptr);

    bool isDefault() const { return m_default; }
    void setDefault(bool value);
    bool isCancel() const { return m_cancel; }
    void setCancel(bool value);
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

    bool tabStop() const { return focusPolicy() == Qt::StrongFocus; }
    void setTabStop(bool value);

    bool isPressed() const { return m_pressed; }
    bool isHot() const { return m_mouseOn || hasFocus(); }

    // Fires clicked() when visible and enabled; then a non-zero modal result
    // ends the dialog the button sits in.
    void click();

protected:
    QVRButtons::FaceState faceState() const override;
    QVRButtons::FaceProperties faceProperties() const override;
    void acceleratorActivated() override;

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow();
    bool handleDialogKey(QKeyEvent *event);
    bool handleAccelerator(QChar typed);

    bool m_default = false;
    bool m_cancel = false;
    int m_modalResult = 0;
    bool m_pressed = false;
    bool m_mouseOn = false;
    QPointer<QWidget> m_watched;
};
