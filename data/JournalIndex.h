#pragma once

#include <QSqlDatabase>
#include <QString>

// The index by which a Finanzkonto's journal is read from its last booking:
// BUCHUNG (VEREIN_ID, F_KONTO_NR, ID), descending, so the database hands over
// the newest rows without sorting the whole account first. New databases get
// it from create_schema.sql; a database made before it gets it at start.
// Nothing depends on it but speed: the journal reads the same rows without it.
namespace JournalIndex {

inline const QString Name = QStringLiteral("IX_BUCHUNG_F_KONTO_ID");

// The index of BUCHUNG (VEREIN_ID, F_KONTO_NR) that databases made before
// had beside it. The journal's index begins with the same columns and serves
// every search by them; the old one only cost each booking written one more
// page. It goes at start once the journal's index is there.
inline const QString Ersetzt = QStringLiteral("IX_BUCHUNG_F_KONTO");

// Which of the two indexes the database has, read in one query.
struct Stand
{
    bool journal = false;
    bool ersetzt = false;
};
Stand stand(QSqlDatabase db);

// Creates the index (the caller has found it missing), in a transaction of
// its own. Empty text when it was created, else a German message.
QString anlegen(QSqlDatabase db);

// Drops the replaced index (the caller has found it there and the journal's
// index too), in a transaction of its own. Empty text when it was dropped,
// else a German message.
QString ersetztenEntfernen(QSqlDatabase db);

} // namespace JournalIndex
