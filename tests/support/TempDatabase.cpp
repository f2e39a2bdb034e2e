#include "TempDatabase.h"

#include "platform/dataset/FirebirdFile.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

TempDatabase::TempDatabase()
    : m_filePath(m_dir.filePath(QStringLiteral("test.fdb")))
    , m_connectionName(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    const QString error = FirebirdFile::createDatabase(m_filePath, QStringLiteral("SYSDBA"),
                                                       QStringLiteral("masterkey"));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    open();
}

TempDatabase::TempDatabase(const QString &sourceFile)
    : m_filePath(m_dir.filePath(QStringLiteral("test.fdb")))
    , m_connectionName(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    EXPECT_TRUE(QFile::copy(sourceFile, m_filePath)) << sourceFile.toStdString();
    QFile::setPermissions(m_filePath, QFile::ReadOwner | QFile::WriteOwner);
    open();
}

void TempDatabase::open()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
    db.setDatabaseName(m_filePath);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(QStringLiteral("masterkey"));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
}

TempDatabase::~TempDatabase()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase TempDatabase::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void TempDatabase::exec(const QString &sql)
{
    QSqlQuery q(database());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}
