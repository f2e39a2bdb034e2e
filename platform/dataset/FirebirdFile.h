#pragma once

#include <QString>

// Creation of an empty embedded Firebird database file (UTF8, dialect 3).
// Qt's driver can open a database but not create one, so this goes through
// the client library directly.
namespace FirebirdFile {

// Creates the file; returns an empty text on success, else the database's message.
QString createDatabase(const QString &filePath, const QString &user, const QString &password);

} // namespace FirebirdFile
