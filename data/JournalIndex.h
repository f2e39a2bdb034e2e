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

bool vorhanden(QSqlDatabase db);

// Creates the index (the caller has found it missing), in a transaction of
// its own. Empty text when it was created, else a German message.
QString anlegen(QSqlDatabase db);

} // namespace JournalIndex
