#pragma once

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

// The head of the two line dialogs: the line's Kennzahl and its text in a
// group box, with room below for what the dialog adds.
struct TEuerZeilenKopf
{
    explicit TEuerZeilenKopf(QWidget *pParent);

    QGroupBox *box = nullptr;
    QLineEdit *kennzahl = nullptr;
    QLabel *bezeichnung = nullptr;
    QGridLayout *raster = nullptr;
};
