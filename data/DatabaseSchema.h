#pragma once

#include <QSqlDatabase>
#include <QString>

// The schema of a new database at file version 32 with its lookup and template
// rows, from the scripts create_schema.sql and create_tabledata.sql. The scripts
// are read from sqlFolder; an empty folder means the copies built into the program.
namespace DatabaseSchema {

// The folder of the built-in copies of the scripts.
QString builtInSqlFolder();

// Creates tables, generators and template rows on an empty database.
// Returns an empty text on success, else a German message.
QString createSchema(QSqlDatabase db, const QString &sqlFolder = QString());

// Creates the database file and its schema. On failure no file is left behind
// (an existing file is never touched). Empty text on success, else a German message.
QString createDatabaseFile(const QString &path, const QString &user, const QString &password,
                           const QString &sqlFolder = QString());

} // namespace DatabaseSchema
