#pragma once

#include <QString>

// Conditions shared by the booking lists of the settlement windows.
namespace KostenSql {
// Bookings that may be assigned to cost centres: the counter accounts 200 to
// 899, generated tax bookings left out (manual amounts stay).
inline QString zuteilbar(const QString &b = QStringLiteral("B"))
{
    return QStringLiteral(" AND NOT (COALESCE(%1.IS_INFO, 0) = 1 AND %1.FBUCHUNG_ID <> -1) ").arg(b);
}
// The assigned percent of a booking; a booking of 0.00 counts as fully
// assigned once it has a share (no division by its amount).
inline QString zugeteiltAnteil(const QString &alias)
{
    return QStringLiteral(" CASE WHEN B.BETRAG = 0 THEN (CASE WHEN SUM(A.BETRAG) IS NULL THEN NULL ELSE 100 END) "
                          "ELSE SUM(A.BETRAG) * 100 / B.BETRAG END AS ")
        + alias;
}
// Bookings not yet fully assigned.
inline QString nichtZugeteilt()
{
    return QStringLiteral(" HAVING (SUM(A.BETRAG) IS NULL) OR ((B.BETRAG > 0) AND (SUM(A.BETRAG) < B.BETRAG)) OR "
                          "((B.BETRAG < 0) AND (SUM(A.BETRAG) > B.BETRAG)) ");
}
} // namespace KostenSql
