/*
 * Helpers for tables whose rows carry VEREIN_ID and ID: a list insert, two reducers that turn a
 * query into texts or one integer, and two builders for key conditions.
 */
#include "data/DBX_DAO_VereinTabelle.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

void TVereinTabelleDBXDAO::insertListe(int count, const IndexedRowFill &fill, const QList<int> &vereinIDs)
{
    if (count <= 0)
        return;
    // Each club-year is passed on once, in first-seen order: 7, 9, 7 becomes 7, 9.
    QList<int> vereine;
    for (int vereinID : vereinIDs) {
        if (!vereine.contains(vereinID))
            vereine << vereinID;
    }
    insertRows(count, fill, vereine);
}

QStringList TVereinTabelleDBXDAO::textListe(const QStringList &lines, const QVariantMap &params)
{
    QStringList result;
    TDatenKette chain(database());
    TClientDataSet &rows = chain.open(lines, params);
    if (rows.fieldCount() == 0)
        return result;
    const TField *first = rows.field(0);
    for (rows.first(); !rows.eof(); rows.next())
        result << first->asString();
    return result;
}

int TVereinTabelleDBXDAO::intWert(const QStringList &lines, const QVariantMap &params)
{
    // Rounds to the nearest integer, so 2.9999 gives 3 where a bare cast would give 2.
    return int(std::llround(sumValue(lines, params)));
}

TKeyValues TVereinTabelleDBXDAO::vereinUndID(int vereinID, int id)
{
    return {{QStringLiteral("VEREIN_ID"), QVariant(vereinID)}, {QStringLiteral("ID"), QVariant(id)}};
}

TKeyValues TVereinTabelleDBXDAO::vereinUnd(int vereinID, const QString &column, const QVariant &value)
{
    return {{QStringLiteral("VEREIN_ID"), QVariant(vereinID)}, {column, value}};
}
