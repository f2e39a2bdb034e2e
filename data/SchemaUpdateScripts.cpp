/*
 * Reads numbered script files, cuts them into statements and runs these on one connection. A
 * reading method fills a statement list, runInTransaction() opens a transaction around it, and
 * runStatements() executes it in order. Error texts are handed up unchanged from method to method,
 * and the first one that is not empty stops the work. A missing script file is no failure: it
 * gives an empty list, for which no transaction is begun. updateTable() takes all club-years
 * through the levels in two passes, while updateTableDate() runs only the club scripts for a
 * single one.
 */
#include "data/SchemaUpdateScripts.h"

#include "common/QVRLogger.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/SQLQuery.h"
#include "platform/dataset/ConnectionTransaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Three outcomes: a missing file gives exists = false and no error, an unreadable one gives exists
// = true with an error, and otherwise the text is returned. The error is only written on failure,
// so callers pass in an empty one.
QString readTextFile(const QString &fileName, bool &exists, QString &error)
{
    exists = QFile::exists(fileName);
    if (!exists)
        return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Die Skriptdatei %1 kann nicht gelesen werden: %2")
                    .arg(QDir::toNativeSeparators(fileName), file.errorString());
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// One to ten digits with an optional minus sign, which admits QString::number() of any int: the
// longest, -2147483648, has ten digits.
bool isDecimalInteger(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]{1,10}$"));
    return pattern.match(text).hasMatch();
}

// An ASCII letter first, then letters, digits or underscores. The name goes unquoted into the text
// of a CREATE GENERATOR statement, so a blank, a quote or a hyphen must not get through.
bool isIdentifier(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    return pattern.match(text).hasMatch();
}

} // namespace

SchemaUpdateScripts::SchemaUpdateScripts(QSqlDatabase db, const QString &sqlFolder,
                                         VereinIdSource vereinIds)
    : m_db(std::move(db))
    , m_folder(sqlFolder)
    , m_vereinIds(std::move(vereinIds))
{
}

// Level 7 gives update_table_7.sql in the folder, without leading zeros. Nothing checks here that
// the file exists; that is left to the reading methods. The next three methods build their names
// the same way.
QString SchemaUpdateScripts::tableScript(int level) const
{
    return QDir(m_folder).filePath(QStringLiteral("update_table_%1.sql").arg(level));
}

QString SchemaUpdateScripts::generatorFile(int level) const
{
    return QDir(m_folder).filePath(QStringLiteral("update_generator_%1.txt").arg(level));
}

QString SchemaUpdateScripts::tableDataScript(int level) const
{
    return QDir(m_folder).filePath(QStringLiteral("update_tabledata_%1.sql").arg(level));
}

QString SchemaUpdateScripts::vereinTableDataScript(int level) const
{
    return QDir(m_folder).filePath(QStringLiteral("update_verein_tabledata_%1.sql").arg(level));
}

QStringList SchemaUpdateScripts::splitStatements(const QString &text)
{
    // split() returns at least one piece even for an empty text, so last() is valid below.
    // "A^B^\n" gives "A", "B" and "\n", and the last one is dropped; "A^^B" keeps its empty middle
    // piece.
    QStringList statements = text.split(QLatin1Char('^'));
    // the text after the last "^" is a statement only when it holds more than layout
    if (statements.last().trimmed().isEmpty())
        statements.removeLast();
    return statements;
}

bool SchemaUpdateScripts::isEmptyStatement(const QString &statement)
{
    return statement.trimmed().isEmpty();
}

QStringList SchemaUpdateScripts::readSQL(const QString &pFilename, QString *pError) const
{
    bool exists = false;
    QString error;
    const QString text = readTextFile(pFilename, exists, error);
    // Also overwritten on success, so the caller's text is empty unless the file could not be
    // read.
    if (pError)
        *pError = error;
    return splitStatements(text);
}

QString SchemaUpdateScripts::runInTransaction(const QStringList &statements)
{
    // True for an empty list as well, so a missing script or one of blank pieces ends here as a
    // success, without touching the database.
    if (std::all_of(statements.begin(), statements.end(), isEmptyStatement))
        return {};
    TConnectionTransaction transaction(m_db);
    if (!transaction.isActive())
        return QStringLiteral("Die Transaktion für das Datenbank-Update konnte nicht begonnen werden: %1")
            .arg(transaction.errorText());
    // Returning before commit() leaves the rollback to the destructor of transaction, which undoes
    // the statements that had already succeeded.
    if (const QString error = runStatements(statements); !error.isEmpty())
        return error;
    if (!transaction.commit())
        return QStringLiteral("Das Datenbank-Update konnte nicht abgeschlossen werden: %1").arg(transaction.errorText());
    return {};
}

QString SchemaUpdateScripts::runStatements(const QStringList &statements)
{
    for (const QString &statement : statements) {
        if (isEmptyStatement(statement))
            continue;   // the database rejects a statement without text
        QSqlQuery query(m_db);
        if (!query.exec(statement)) {
            // Taken before finish(), which may reset the query's last error.
            const QString error = query.lastError().text();
            query.finish();
            TLogger::getInstance().Error(QStringLiteral("Datenbank-Update fehlgeschlagen: ") + statement
                                         + QStringLiteral(" --> ") + error);
            // Both values go in with one arg() call. With chained calls a "%2" inside the
            // statement would be replaced by the error text.
            return QStringLiteral("Das Datenbank-Update ist fehlgeschlagen.\rAnweisung: %1\rFehler: %2")
                .arg(statement, error);
        }
    }
    return {};
}

QString SchemaUpdateScripts::vereinIds(QList<int> &ids)
{
    // Both ways of filling the list append to it or receive it as it is, so it must start empty.
    ids.clear();
    QString error;
    if (m_vereinIds) {
        // A source that fails without a text gets a general one, since callers would take an empty
        // text for success.
        if (!m_vereinIds(ids, error))
            return error.isEmpty() ? QStringLiteral("Die Vereinsliste konnte nicht gelesen werden.") : error;
        return {};
    }
    TSQLQuery query(m_db);
    query.setSQL(QStringLiteral("SELECT ID FROM VEREIN ORDER BY REGISTER_JAHR, NAME"));
    try {
        for (const QVariant &id : query.firstColumn())
            ids << id.toInt();
    } catch (const EDatabaseError &e) {
        return QStringLiteral("Die Vereinsliste konnte nicht gelesen werden: %1").arg(e.message());
    }
    return {};
}

// Appends to the list and keeps what is already in it, which tableStatements() relies on. The
// whole file is checked before the first statement is added, so a bad name leaves the list
// unchanged.
QString SchemaUpdateScripts::generatorStatements(const QString &fileName, QStringList &statements)
{
    bool exists = false;
    QString error;
    const QString text = readTextFile(fileName, exists, error);
    if (!exists || !error.isEmpty())
        return error;

    QStringList tables;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The file is read without line-end conversion; trimmed() also removes the "\r" of a
        // Windows line end, which isIdentifier() would refuse.
        const QString table = line.trimmed();
        if (table.isEmpty())
            continue;
        if (!isIdentifier(table))
            return QStringLiteral("Die Generatordatei %1 enthält einen ungültigen Tabellennamen: \"%2\"")
                .arg(QDir::toNativeSeparators(fileName), table);
        tables << table;
    }
    // Without table names the club-year list is not needed, so it is not read.
    if (tables.isEmpty())
        return {};

    QList<int> ids;
    error = vereinIds(ids);
    if (!error.isEmpty())
        return error;
    // Tables A and B with the IDs 3 and 7 give SEQ_A_3, SEQ_A_7, SEQ_B_3 and SEQ_B_7, in this
    // order.
    for (const QString &table : tables)
        for (int id : ids)
            statements << QStringLiteral("CREATE GENERATOR SEQ_%1_%2;").arg(table).arg(id);
    return {};
}

QString SchemaUpdateScripts::vereinStatements(const QString &fileName, const QString &vereinNummer,
                                              QStringList &statements)
{
    QString error;
    const QStringList all = readSQL(fileName, &error);
    // An empty number counts as success with nothing added, but a read error is still reported
    // first.
    if (!error.isEmpty() || vereinNummer.isEmpty())
        return error;
    if (!isDecimalInteger(vereinNummer))
        return QStringLiteral("\"%1\" ist keine gültige Vereins-ID.").arg(vereinNummer);
    // The loop variable is a copy, so the placeholder can be replaced in place. With the number
    // 12, "WHERE ID = %verein_nummer%" becomes "WHERE ID = 12"; a statement without the
    // placeholder is left out.
    for (QString statement : all) {
        if (!statement.contains(Placeholder, Qt::CaseInsensitive))
            continue;
        statement.replace(Placeholder, vereinNummer, Qt::CaseInsensitive);
        statements << statement;
    }
    return {};
}

QString SchemaUpdateScripts::updateTableData(const QString &pFilename)
{
    QString error;
    const QStringList statements = readSQL(pFilename, &error);
    if (!error.isEmpty())
        return error;
    return runInTransaction(statements);
}

QString SchemaUpdateScripts::updateTableData(const QString &pFilename, const QString &pVereinNummer)
{
    QStringList statements;
    const QString error = vereinStatements(pFilename, pVereinNummer, statements);
    if (!error.isEmpty())
        return error;
    return runInTransaction(statements);
}

QString SchemaUpdateScripts::updateGenerators(const QString &pFileName)
{
    QStringList statements;
    const QString error = generatorStatements(pFileName, statements);
    if (!error.isEmpty())
        return error;
    return runInTransaction(statements);
}

// The table script replaces the contents of the list and the generators are appended, so tables
// are created first and both parts share one transaction.
QString SchemaUpdateScripts::tableStatements(int level, QStringList &statements)
{
    QString error;
    statements = readSQL(tableScript(level), &error);
    if (!error.isEmpty())
        return error;
    return generatorStatements(generatorFile(level), statements);
}

int SchemaUpdateScripts::updateTable(int pDateiVersion, QString *pError)
{
    if (pError)
        pError->clear();
    // A level at or above 32 is returned unchanged, and nothing is run or logged.
    if (pDateiVersion >= CurrentLevel)
        return pDateiVersion;
    // Below level 0 there are no scripts; the loops start from there.
    pDateiVersion = std::max(pDateiVersion, 0);

    TLogger::getInstance().Info(
        QStringLiteral("Begin procedure updateTable(pDateiVersion: %1);--->").arg(pDateiVersion));
    QString error;

    // First pass: structure and shared data of every level. The table script and
    // the generators of a level are one transaction; its table data follows in a
    // second one, since Firebird sees new columns and tables only after a commit.
    int structured = pDateiVersion;
    // Stops at the first failing level, so structured has no gaps below it. Starting from 29 with
    // a failure in the table script of level 31, structured ends at 30 and the second pass still
    // runs the club scripts of level 30.
    for (int level = pDateiVersion + 1; level <= CurrentLevel && error.isEmpty(); ++level) {
        QStringList statements;
        error = tableStatements(level, statements);
        if (error.isEmpty())
            error = runInTransaction(statements);
        if (error.isEmpty())
            error = updateTableData(tableDataScript(level));
        if (error.isEmpty())
            structured = level;
    }

    // Second pass: the club scripts of the levels whose structure stands, all
    // club-years of one level in one transaction.
    int reached = pDateiVersion;
    for (int level = pDateiVersion + 1; level <= structured; ++level) {
        QString levelError;
        const QString fileName = vereinTableDataScript(level);
        // Checked first so that the club-year list is read only for a level that has a club
        // script.
        if (QFile::exists(fileName)) {
            QList<int> ids;
            levelError = vereinIds(ids);
            QStringList statements;
            // The statements of one club-year follow those of the previous one in a single list:
            // two matching statements and three club-years give six. The test at the top also
            // catches a failed vereinIds().
            for (int id : ids) {
                if (!levelError.isEmpty())
                    break;
                levelError = vereinStatements(fileName, QString::number(id), statements);
            }
            if (levelError.isEmpty())
                levelError = runInTransaction(statements);
        }
        // Replaces an error of the first pass. The loop ends here because a later level must not
        // count as reached while this one is open.
        if (!levelError.isEmpty()) {
            error = levelError;
            break;
        }
        // A level without a club script counts as reached too.
        reached = level;
    }

    // The error is filled in last, so a percent sign in it is not read as a place marker.
    if (!error.isEmpty())
        TLogger::getInstance().Error(
            QStringLiteral("Datenbank-Update bis Stand %1 ausgeführt: %2").arg(reached).arg(error));
    TLogger::getInstance().Info(
        QStringLiteral("End procedure updateTable(pDateiVersion: %1);<--- Stand %2").arg(pDateiVersion).arg(reached));
    if (pError)
        *pError = error;
    return reached;
}

QString SchemaUpdateScripts::updateTableDate(int pDateiVersion, const QString &pVereinNummer,
                                             bool pImLaufendenTransaktion)
{
    // Levels outside 0..32 have no scripts (and pDateiVersion + 1 must not overflow).
    const int erste = std::clamp(pDateiVersion, 0, CurrentLevel) + 1;
    for (int level = erste; level <= CurrentLevel; ++level) {
        // The club script of this level is left to updateTable(), whose second pass makes no such
        // exception.
        if (level == 31)
            continue;
        const QString fileName = vereinTableDataScript(level);
        if (!QFile::exists(fileName))
            continue;
        QString error;
        // runStatements() is called directly here, as runInTransaction() would commit by itself.
        // In the other branch each file is committed separately, so earlier levels stay when a
        // later one fails.
        if (pImLaufendenTransaktion) {
            QStringList statements;
            error = vereinStatements(fileName, pVereinNummer, statements);
            if (error.isEmpty())
                error = runStatements(statements);
        } else {
            error = updateTableData(fileName, pVereinNummer);
        }
        if (!error.isEmpty())
            return error;
    }
    return {};
}
