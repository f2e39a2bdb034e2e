#pragma once

#include <QDate>

// The period of a declaration or journal in a register year: kind 1 a month
// (number 1 to 12), kind 2 a quarter (1 to 4), kind 3 the whole year (any
// number). February ends on the 29th in leap years only.
namespace Zeitraum {

enum TArt { Monat = 1, Quartal = 2, Jahr = 3 };

// Sets both dates and returns true; another kind or number leaves them as they were.
bool berechnen(int aJahr, int aArt, int aNr, QDate &aBeginn, QDate &aEnde);

} // namespace Zeitraum
