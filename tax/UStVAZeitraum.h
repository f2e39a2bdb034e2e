#pragma once

#include <QDate>

// The days of a VAT pre-declaration period within the register year.
namespace UStVAZeitraum {

// pZeitArt 1 month (pZeit 1..12), 2 quarter (1..4): first and last day.
// February ends on the 29th in leap years only. False for a period that does not exist.
bool tage(int pZeitArt, int pZeit, int pJahr, QDate &pBeginn, QDate &pEnde);

} // namespace UStVAZeitraum
