#pragma once

#include "common/ui/QVRButtons.h"

#include <QPointer>
#include <QWidget>

class QShortcut;

// The program's painted push button: colour presets, modern gradient face,
// glyph strip, click on mouse-up over the button, Enter/Space, default and
// cancel keys of its window, accelerator from the caption's "&".
class TQVRButton : public QWidget
{
    Q_OBJECT
public:
    explicit TQVRButton(QWidget *parent = nullptr);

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

    bool isDefault() const { return m_default; }
    void setDefault(bool value);
    bool isCancel() const { return m_cancel; }
    void setCancel(bool value);
    bool isFlat() const { return m_props.flat; }
    void setFlat(bool flat);

    QImage glyph() const { return m_props.glyph; }
    void setGlyph(const QImage &glyph);
    int numGlyphs() const { return m_props.numGlyphs; }
    void setNumGlyphs(int count);

    TLbButtonLayout glyphLayout() const { return m_props.layout; }
    void setGlyphLayout(TLbButtonLayout layout);
    TLbButtonStyle buttonStyle() const { return m_props.style; }
    void setButtonStyle(TLbButtonStyle style);

    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

    bool tabStop() const { return focusPolicy() == Qt::StrongFocus; }
    void setTabStop(bool value);

    bool isPressed() const { return m_pressed; }
    bool isHot() const { return m_mouseOn || hasFocus(); }

    // Fires clicked() when visible and enabled; then a non-zero modal result
    // ends the dialog the button sits in.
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
    void mouseEnter();
    void mouseExit();

protected:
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
    QVRButtons::FaceProperties faceProperties() const;
    void watchWindow();
    bool handleDialogKey(QKeyEvent *event);
    bool handleAccelerator(QChar typed);
    void acceleratorActivated();

    QVRButtons::FaceProperties m_props;
    QSize m_designedSize{100, 23};

    bool m_default = false;
    bool m_cancel = false;
    int m_modalResult = 0;
    bool m_pressed = false;
    bool m_mouseOn = false;
    QPointer<QWidget> m_watched;
    QShortcut *m_shortcut = nullptr;
};
