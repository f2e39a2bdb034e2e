#pragma once

#include <QSqlDatabase>

// The transaction of a connection (QSqlDatabase::transaction), begun,
// committed and rolled back only through these functions, so that whether
// one is open can be asked without the driver, whose only way to tell
// begins one. Reads outside it run in read-only transactions of their own
// (TFirebirdCursor), which see nothing of its changes: a transaction begun
// past these functions would not be read inside.
// GUI thread only, as every use of the database.
namespace Verbindungstransaktion {

// As QSqlDatabase::transaction(), commit() and rollback(); the driver's
// lastError() says why one failed.
bool beginnen(QSqlDatabase &db);
bool festschreiben(QSqlDatabase &db);
bool zuruecknehmen(QSqlDatabase &db);

// True from a begin until its commit or rollback.
bool offen(const QSqlDatabase &db);

} // namespace Verbindungstransaktion
