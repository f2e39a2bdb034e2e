/*
 * Builds a new database from two SQL scripts, one for the schema and one for the rows. Both are
 * read and split before the database is touched, then each runs in its own transaction, schema
 * first. One entry point works on a connection the caller has opened; the other also creates the
 * file and opens a temporary connection of its own. Errors travel as text, and each step runs only
 * while that text is empty.
 */
#include "data/DatabaseSchema.h"

#include "platform/dataset/FirebirdFile.h"
#include "data/SchemaUpdateScripts.h"
#include "platform/dataset/ConnectionTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// Stands outside every namespace because Q_INIT_RESOURCE does not work inside one. The call is
// needed when the resources are linked in from a static library, where they are not registered by
// themselves.
static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace DatabaseSchema {

namespace {

QString readScript(const QString &folder, const QString &name, QStringList &statements)
{
    const QString fileName = QDir(folder).filePath(name);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Die Skriptdatei %1 kann nicht gelesen werden.")
            .arg(QDir::toNativeSeparators(fileName));
    statements = SchemaUpdateScripts::splitStatements(QString::fromUtf8(file.readAll()));
    // Without this test an empty script would run as a transaction with no statements and count as
    // success.
    if (statements.isEmpty())
        return QStringLiteral("Die Skriptdatei %1 enthält keine Anweisungen.")
            .arg(QDir::toNativeSeparators(fileName));
    return {};
}

QString run(QSqlDatabase &db, const QStringList &statements)
{
    TConnectionTransaction transaction(db);
    if (!transaction.isActive())
        return QStringLiteral("Die Transaktion konnte nicht begonnen werden: %1").arg(transaction.errorText());
    for (const QString &statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            // The error text is copied before finish() releases the failed statement. The return
            // then skips commit() and the remaining statements.
            const QString error = query.lastError().text();
            query.finish();
            return QStringLiteral("Die Datenbank konnte nicht angelegt werden.\rAnweisung: %1\rFehler: %2")
                .arg(statement, error);
        }
    }
    if (!transaction.commit())
        return QStringLiteral("Die Datenbank konnte nicht angelegt werden: %1").arg(transaction.errorText());
    return {};
}

QString readBoth(const QString &sqlFolder, QStringList &schema, QStringList &rows)
{
    const QString folder = sqlFolder.isEmpty() ? builtInSqlFolder() : sqlFolder;
    QString error = readScript(folder, QStringLiteral("create_schema.sql"), schema);
    if (error.isEmpty())
        error = readScript(folder, QStringLiteral("create_tabledata.sql"), rows);
    return error;
}

} // namespace

QString builtInSqlFolder()
{
    initSchemaResources();
    return QStringLiteral(":/SQL");
}

QString createSchema(QSqlDatabase db, const QString &sqlFolder)
{
    QStringList schema;
    QStringList rows;
    QString error = readBoth(sqlFolder, schema, rows);
    if (!error.isEmpty())
        return error;
    if (!db.isOpen())
        return QStringLiteral("Die Datenbank ist nicht geöffnet.");
    // Firebird makes new tables usable only after the commit of their DDL.
    error = run(db, schema);
    // If this second run fails, the tables from the first one remain, because they are already
    // committed.
    if (error.isEmpty())
        error = run(db, rows);
    return error;
}

QString createDatabaseFile(const QString &path, const QString &user, const QString &password,
                           const QString &sqlFolder)
{
    QStringList schema;
    QStringList rows;
    QString error = readBoth(sqlFolder, schema, rows);
    if (!error.isEmpty())
        return error;

    const QString filePath = QFileInfo(path).absoluteFilePath();
    // A failure here returns without deleting anything, since the path may belong to a file that
    // existed before.
    error = FirebirdFile::createDatabase(filePath, user, password);
    if (!error.isEmpty())
        return error;

    // The random part keeps the name unique; addDatabase would replace a connection that already
    // has the same name.
    const QString connection = QStringLiteral("schema-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connection);
        db.setDatabaseName(filePath);
        db.setUserName(user);
        db.setPassword(password);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open())
            error = QStringLiteral("Die neue Datenbank %1 kann nicht geöffnet werden: %2")
                        .arg(QDir::toNativeSeparators(filePath), db.lastError().text());
        if (error.isEmpty())
            error = run(db, schema);
        if (error.isEmpty())
            error = run(db, rows);
        db.close();
    }
    // Qt wants no QSqlDatabase object left on a connection that is removed, so db lives only in
    // the block above.
    QSqlDatabase::removeDatabase(connection);

    // Reached only after createDatabase succeeded, so the file deleted here is the one just
    // created.
    if (!error.isEmpty())
        QFile::remove(filePath);
    return error;
}

} // namespace DatabaseSchema
