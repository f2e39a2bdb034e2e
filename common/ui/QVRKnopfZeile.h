#pragma once

#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QWidget;
class TQVRButton;

// A row of the program's buttons, left-aligned and closed by a stretch, as
// dialogs put it below their content.
class TQVRKnopfZeile
{
public:
    // Appends the row to pZiel; the buttons become children of pParent.
    TQVRKnopfZeile(QWidget *pParent, QBoxLayout *pZiel);

    // A button at the end of the row.
    TQVRButton *add(const char *name, const QString &caption);

private:
    QWidget *fParent;
    QHBoxLayout *fZeile;
};
