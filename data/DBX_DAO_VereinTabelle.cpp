#include "data/DBX_DAO_VereinTabelle.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

void TVereinTabelleDBXDAO::insertListe(int count, const IndexedRowFill &fill, const QList<int> &vereinIDs)
{
    if (count <= 0)
        return;
    // One transaction: a club-year without its generator keeps none of the rows.
    inTransaction([&] {
        insertRows(count, fill, {});
        QList<int> done;
        for (int vereinID : vereinIDs) {
            if (done.contains(vereinID))
                continue;
            done << vereinID;
            generatorNachziehen(vereinID);
        }
    });
}

void TVereinTabelleDBXDAO::generatorNachziehen(int vereinID)
{
    moveGenerator(vereinID);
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
