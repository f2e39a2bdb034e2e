#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Runs the schema update scripts of the program's SQL folder against one
// connection: update_table_<n>.sql, update_generator_<n>.txt,
// update_tabledata_<n>.sql and update_verein_tabledata_<n>.sql up to level 32.
// Statements are separated by "^". Every file (and every structural level) runs
// in a transaction of its own, so a failing statement leaves nothing of it behind.
// Errors come back as German texts; an empty text means success.
class SchemaUpdateScripts
{
public:
    static constexpr int CurrentLevel = 32;
    static inline const QString Placeholder = QStringLiteral("%VEREIN_NUMMER%");

    // The club-year IDs in the order of the club-year list (register year, name).
    // Returns false and fills the error text when the list cannot be read.
    using VereinIdSource = std::function<bool(QList<int> &ids, QString &error)>;

    // Without a source the IDs are read with
    // "SELECT ID FROM VEREIN ORDER BY REGISTER_JAHR, NAME".
    SchemaUpdateScripts(QSqlDatabase db, const QString &sqlFolder, VereinIdSource vereinIds = {});

    // Brings the schema from level pDateiVersion to 32: first the table,
    // generator and table-data scripts of every level, then the club scripts of
    // every level for each club-year. Returns the level actually reached (the
    // value to keep in the settings); pError receives the message of a failure.
    int updateTable(int pDateiVersion, QString *pError = nullptr);

    // The club scripts of the levels above pDateiVersion (except 31) for one club-year.
    // With pImLaufendenTransaktion the statements join the transaction running
    // on the connection: nothing is committed, and on an error the caller
    // rolls back.
    QString updateTableDate(int pDateiVersion, const QString &pVereinNummer, bool pImLaufendenTransaktion = false);

    // Every statement of a file.
    QString updateTableData(const QString &pFilename);
    // The statements of a file that contain the placeholder, with the club-year's ID put in.
    QString updateTableData(const QString &pFilename, const QString &pVereinNummer);
    // One generator SEQ_<line>_<ID> per line of the file and club-year (line first).
    QString updateGenerators(const QString &pFileName);

    // The statements of a file; empty when the file does not exist.
    QStringList readSQL(const QString &pFilename, QString *pError = nullptr) const;

    // Cuts a script text at "^": every piece as it stands, line breaks, blanks
    // and empty pieces included. A last piece without "^" counts as a statement
    // of its own unless it holds only blanks and line breaks.
    static QStringList splitStatements(const QString &text);
    // A statement of only blanks and line breaks; the runner skips it.
    static bool isEmptyStatement(const QString &statement);

    QString tableScript(int level) const;
    QString generatorFile(int level) const;
    QString tableDataScript(int level) const;
    QString vereinTableDataScript(int level) const;

private:
    QString runInTransaction(const QStringList &statements);
    // The statements in the running transaction; the first failure ends them.
    QString runStatements(const QStringList &statements);
    QString tableStatements(int level, QStringList &statements);
    QString generatorStatements(const QString &fileName, QStringList &statements);
    QString vereinStatements(const QString &fileName, const QString &vereinNummer,
                             QStringList &statements);
    QString vereinIds(QList<int> &ids);

    QSqlDatabase m_db;
    QString m_folder;
    VereinIdSource m_vereinIds;
};
