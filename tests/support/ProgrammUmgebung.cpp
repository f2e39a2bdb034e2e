#include "ProgrammUmgebung.h"

#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"

#include <QDir>

namespace {
std::unique_ptr<TDBXDAOFacotry> sLetzteFactory;
}

TProgrammUmgebung::TProgrammUmgebung(const QSqlDatabase &db) : fFactory(std::make_unique<TDBXDAOFacotry>())
{
    sLetzteFactory.reset();
    fFactory->sccAktDorvo = db;
    DBXDAOFacotry = fFactory.get();
    QVRInstallpfad = fProgramm.path() + QStringLiteral("/");
    QDir(fProgramm.path()).mkpath(QStringLiteral("data"));
}

TProgrammUmgebung::~TProgrammUmgebung()
{
    QVRVerein.reset();
    fFactory->DataModuleDestroy();
    DBXDAOFacotry = nullptr;
    fFactory->sccAktDorvo = QSqlDatabase();
    sLetzteFactory = std::move(fFactory);
}
