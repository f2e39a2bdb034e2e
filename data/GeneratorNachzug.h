#pragma once

#include <QSqlDatabase>
#include <QString>

// The generators of the club-year tables and when they move.
//
// The engine keeps a generator's new value whatever becomes of the
// transaction that set it. A list brought in with its own IDs (a restore, a
// takeover) therefore moves the generators only once its rows are
// committed (TTransaktion::commit); a transaction rolled back leaves every
// generator as it was.
//
// The moves after the commit are separate statements, and one may be lost
// (the program killed, the disk full). So no ID is taken from a generator
// on trust: naechsteID hands out an ID above every row of its table and
// club-year, and a generator found behind its rows is brought up to them.
// GUI thread only, as every use of the database.
namespace GeneratorNachzug {

// The highest ID of a club-year table: the end of what a generator hands
// out and of what a list (a restore, a takeover) brings in, so that every
// ID the program hands out comes back with its backup. The last million of
// INTEGER stays unused.
constexpr qint64 kHoechsteID = 2147483647LL - 1000000;

// The transaction of the connection (TTransaktion only): begun, committed
// (then the moves waiting for it run), rolled back (the moves are dropped).
void begonnen(const QSqlDatabase &db);
void festgeschrieben(const QSqlDatabase &db);
void verworfen(const QSqlDatabase &db);
bool laeuft(const QSqlDatabase &db);

bool vorhanden(const QSqlDatabase &db, const QString &generator);
// GEN_ID(generator, step); step 0 reads the current value.
qint64 wert(const QSqlDatabase &db, const QString &generator, qint64 step);

// The generator of the table and club-year moved forward to the highest ID
// in use (pHoechste, or read from the table when -1), never back: at once,
// or after the commit of the running transaction.
void nachziehen(const QSqlDatabase &db, const QString &table, int vereinID, qint64 pHoechste = -1);

// The next ID for a new row of the table and club-year: above every row of
// it (those of the running transaction included), never negative, never
// one handed out before. At the end of the range an EDatabaseError says so
// in German.
int naechsteID(const QSqlDatabase &db, const QString &table, int vereinID);
// The same for a generator of its own over a whole table (the club-years'
// of the table VEREIN).
int naechsteID(const QSqlDatabase &db, const QString &generator, const QString &table);

} // namespace GeneratorNachzug
