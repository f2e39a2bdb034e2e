#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A fresh, empty Firebird file in its own temporary folder, opened embedded
// under a connection name of its own. Removed with the object.
class TempDatabase
{
public:
    TempDatabase();
    virtual ~TempDatabase();
    TempDatabase(const TempDatabase &) = delete;
    TempDatabase &operator=(const TempDatabase &) = delete;

    QSqlDatabase database() const;
    QString connectionName() const { return m_connectionName; }
    QString filePath() const { return m_filePath; }
    QString folder() const { return m_dir.path(); }

    // Executes one statement, failing the running test on an error.
    void exec(const QString &sql);

protected:
    // A copy of an existing (closed) database file instead of an empty one.
    explicit TempDatabase(const QString &sourceFile);

private:
    void open();

    QTemporaryDir m_dir;
    QString m_filePath;
    QString m_connectionName;
};
