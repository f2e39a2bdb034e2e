#pragma once

#include <QString>

// The title of a settlement or budget plan report: aAlle for cost centre -1,
// nothing for 0, else the prefix, the number with at least two digits, a
// blank and the cost centre's name from the club-year (empty without one).
namespace KostenstelleTitel {

QString titel(int aKostenstelle, const QString &aPrefix, const QString &aAlle);

} // namespace KostenstelleTitel
