#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>

// The accounts of a club-year by number, read in one query: a journal over
// many bookings takes the account names and groups from here instead of
// joining every booking to KONTO twice. Of two accounts with the same number
// (which the chart of accounts refuses) the first read counts.
class TKontenVerzeichnis
{
public:
    struct TKonto
    {
        QString bezeichnung;
        int gruppe = 0;          // KONTO_GROUP_ID, 0 without one
        bool frei = false;       // named 'frei' as the database compares names, or without a name
    };

    // Raises EDatabaseError when the query fails.
    void lesen(const QSqlDatabase &aDb, int aVereinID);
    // nullptr when the club-year has no account of that number.
    const TKonto *konto(int aNummer) const;

private:
    QHash<int, TKonto> fKonten;
};
