#pragma once

#include "platform/format/QVRFormat.h"
#include "platform/system/Uhr.h"

#include <QDate>

// Dates of a club-year, which runs from 1 January to 31 December of its register year.
namespace Vereinsjahr {

QVRFormat::TDateTime beginn(int pRegisterJahr);
QVRFormat::TDateTime ende(int pRegisterJahr);
// Today's day and month in the club-year; 29 February becomes 28 February
// in a club-year that is not a leap year.
QDate heute(int pRegisterJahr, const QDate &pHeute = Uhr::heute());
// The current club-year's register year; this calendar year while there is none.
int registerJahr();

} // namespace Vereinsjahr
