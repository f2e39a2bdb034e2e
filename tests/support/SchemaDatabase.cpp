#include "SchemaDatabase.h"

#include "data/DatabaseSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

QString SchemaDatabase::templateFile()
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString file;
    if (file.isEmpty() && QFileInfo::exists(QStringLiteral(QVR_SCHEMA_TEMPLATE)))
        file = QStringLiteral(QVR_SCHEMA_TEMPLATE);
    // Built here only when the build's template is missing.
    if (file.isEmpty() && !dir) {
        dir = std::make_unique<QTemporaryDir>();
        const QString path = dir->filePath(QStringLiteral("schema32.fdb"));
        const QString error = DatabaseSchema::createDatabaseFile(path, QStringLiteral("SYSDBA"),
                                                                 QStringLiteral("masterkey"));
        if (error.isEmpty())
            file = path;
        else
            ADD_FAILURE() << "Schema-Datenbank: " << error.toStdString();
    }
    return file;
}

SchemaDatabase::SchemaDatabase()
    : TempDatabase(templateFile())
{
}

int SchemaDatabase::count(const QString &sql)
{
    QSqlQuery q(database());
    if (!q.exec(sql) || !q.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return -1;
    }
    return q.value(0).toInt();
}

QStringList SchemaDatabase::tabellenMitGenerator()
{
    QFile skript(QStringLiteral(QVR_SOURCE_DIR "/resources/SQL/create_schema.sql"));
    if (!skript.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "Schema-Skript: " << skript.errorString().toStdString();
        return {};
    }
    static const QRegularExpression tabelle(
        QStringLiteral(R"(CREATE TABLE (\w+) \((?:(?!CREATE TABLE).)*?PRIMARY KEY \(VEREIN_ID, ID\))"),
        QRegularExpression::DotMatchesEverythingOption);
    QStringList tabellen;
    for (const QRegularExpressionMatch &m : tabelle.globalMatch(QString::fromUtf8(skript.readAll())))
        tabellen << m.captured(1);
    tabellen.sort();
    return tabellen;
}
