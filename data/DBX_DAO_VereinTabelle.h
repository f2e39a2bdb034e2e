#pragma once

#include "data/DBX_DAO_Basic.h"

#include <QList>
#include <QString>
#include <QStringList>

// Base of the data-access objects whose rows belong to a club-year and carry
// IDs from the club-year's generator: list inserts that keep the objects'
// IDs and move the generators forward only, and the small query helpers the
// modules share.
class TVereinTabelleDBXDAO : public TBasicDBXDAO
{
public:
    using TBasicDBXDAO::TBasicDBXDAO;

protected:
    // Inserts count rows in one transaction (all or none); once it is
    // committed, the generator of each club-year in vereinIDs stands at
    // least at that club-year's highest ID. A generator already higher stays
    // where it is, so no ID handed out before is handed out again.
    void insertListe(int count, const IndexedRowFill &fill, const QList<int> &vereinIDs);

    // The first column of every row of the query, as texts.
    QStringList textListe(const QStringList &lines, const QVariantMap &params = {});
    // The first column of the query's first row as an integer, 0 when null or no row.
    int intWert(const QStringList &lines, const QVariantMap &params = {});

    static TKeyValues vereinUndID(int vereinID, int id);
    static TKeyValues vereinUnd(int vereinID, const QString &column, const QVariant &value);
    // " WHERE VEREIN_ID = <id>" style fragments: integers as decimal text.
    static QString zahl(qint64 value) { return QString::number(value); }
};
