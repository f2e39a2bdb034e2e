#include "SchemaDatabase.h"

#include "data/DatabaseSchema.h"

#include <QFileInfo>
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
