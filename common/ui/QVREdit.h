#pragma once

#include <QLineEdit>

// The amount field: accepts only what can form a signed decimal number,
// reads its text as a number (thousands separators allowed) and shows a
// number grouped with dec() decimals. Leaving the field reformats it.
class TQVREdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TQVREdit(QWidget *parent = nullptr);

    int dec() const { return m_dec; }
    void setDec(int decimals); // below 1 stores 2

    // Reading moves a "-" to the front of the text; text that is no number reads 0.
    double value();
    void setValue(double value);

    QSize sizeHint() const override { return {100, 21}; }

signals:
    // After leaving the field and reformatting it.
    void exited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool acceptsCharacter(QChar c) const;

    int m_dec = 2;
};
