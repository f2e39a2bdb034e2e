#pragma once

#include <optional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;
class TQVRSpeedButton;

// The cost-centre row of the settlement and the plan window: number, picker
// button and title, and the two ways of changing to another cost centre.
namespace KostenstelleWahl {

struct TFelder
{
    QLineEdit *nummer = nullptr;
    TQVRSpeedButton *auswahl = nullptr;
    QLabel *bezeichnung = nullptr;
};

// Adds "Kostenstelle:", the two-digit number edit, the picker button and the
// stretching title label to pZeile, children of pParent.
TFelder anlegen(QWidget *pParent, QBoxLayout *pZeile);

// The number typed into pEdit when it names another existing cost centre of
// the club-year. A number that names none puts pAktuell back into the edit.
std::optional<int> getippt(QLineEdit *pEdit, int pAktuell);

// The cost centre chosen in the picker; none when it was cancelled or no
// picker is registered.
std::optional<int> gewaehlt(int pAktuell);

} // namespace KostenstelleWahl
