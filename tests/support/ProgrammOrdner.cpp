#include "ProgrammOrdner.h"

#include "SchemaDatabase.h"

#include "data/DAOFactory_DBX.h"

#include <QDir>
#include <QFile>

TProgrammOrdner::~TProgrammOrdner()
{
    if (!fAngelegt)
        return;
    TDBXDAOFacotry::setStandardProgrammVerzeichnis(QString());
    TDBXDAOFacotry::setMeldungsAnzeige({});
}

QString TProgrammOrdner::datenbank() const
{
    return fDir.filePath(QStringLiteral("data/VEREINSDATEN.FDB"));
}

bool TProgrammOrdner::anlegen()
{
    if (!fDir.isValid() || !QDir(fDir.path()).mkpath(QStringLiteral("data"))
        || !QFile::copy(SchemaDatabase::templateFile(), datenbank()))
        return false;
    QFile::setPermissions(datenbank(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    TDBXDAOFacotry::setStandardProgrammVerzeichnis(fDir.path());
    TDBXDAOFacotry::setMeldungsAnzeige([](const QString &, bool) {});
    fAngelegt = true;
    return true;
}
