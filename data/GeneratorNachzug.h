#pragma once

#include <QSqlDatabase>
#include <QString>

// The generators of the club-year tables and when they move.
//
// The engine keeps a generator's new value whatever becomes of the
// transaction that set it. A list brought in with its own IDs (a restore, a
// takeover) therefore moves the generators only once its rows are
// committed; a transaction rolled back leaves every generator as it was.
// Inside the running transaction the IDs handed out still follow the rows
// written in it.
//
// The program's own transactions report their begin and end here (one per
// connection at a time); outside of one a move happens at once. GUI thread
// only, as every use of the database.
namespace GeneratorNachzug {

// The highest ID a table of a club-year takes from a file or list: the
// rest of the INTEGER range is left for the rows the club-year adds.
constexpr qint64 kHoechsteListenID = 2147483647LL - 1000000;
// The highest ID a generator hands out (the end of INTEGER).
constexpr qint64 kHoechsteID = 2147483647LL;

void begonnen(const QSqlDatabase &db);
// Runs the moves waiting for the commit; one that fails is logged and
// tried again before the next ID of its generator is handed out.
void festgeschrieben(const QSqlDatabase &db);
// Drops the moves of the transaction.
void verworfen(const QSqlDatabase &db);

bool vorhanden(const QSqlDatabase &db, const QString &generator);
// GEN_ID(generator, step); step 0 reads the current value.
qint64 wert(const QSqlDatabase &db, const QString &generator, qint64 step);

// The generator of the table and club-year moved forward to the highest ID
// in use (pHoechste, or read from the table when -1), never back: at once,
// or after the commit of the running transaction.
void nachziehen(const QSqlDatabase &db, const QString &table, int vereinID, qint64 pHoechste = -1);

// The next ID of the table's generator for the club-year: above every ID of
// the running transaction's rows, never negative, never one handed out
// before. At the end of the range an EDatabaseError says so in German.
int naechsteID(const QSqlDatabase &db, const QString &table, int vereinID);
// The same for a generator of its own (the club-years' of the table VEREIN).
int naechsteID(const QSqlDatabase &db, const QString &generator, const QString &table);

} // namespace GeneratorNachzug
