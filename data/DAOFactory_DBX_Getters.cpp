#include "data/DAOFactory_DBX.h"

#include "data/DBX_DAO_Adresse.h"
#include "data/DBX_DAO_Berater.h"
#include "data/DBX_DAO_Finanzamt.h"
#include "data/DBX_DAO_Stammdaten.h"
#include "data/DBX_DAO_Verein.h"
#include "data/DBX_DAO_VereinType.h"
#include "data/DBX_DAO_Vorsitzende.h"

#include <stdexcept>

// One body per data-access kind. Each creates its object on the first call
// and keeps it for the run, e.g.:
//
//     if (!iVereinDAO)
//         iVereinDAO = behalten(std::make_shared<TVereinDBXDAO>(sccAktDorvo));
//     return iVereinDAO;
//
// Kinds whose implementation is not there yet throw.

namespace {
[[noreturn]] void nochNichtVerfuegbar(const char *kind)
{
    throw std::logic_error(std::string("Der Datenzugriff ") + kind + " ist noch nicht verfügbar.");
}
} // namespace

VereinDAO *TDBXDAOFacotry::getVereinDAO()
{
    if (!iVereinDAO)
        iVereinDAO = behalten(std::make_shared<TVereinDBXDAO>(sccAktDorvo));
    return iVereinDAO;
}

VereinTypeDAO *TDBXDAOFacotry::getVereinTypeDAO()
{
    if (!iVereinTypeDAO)
        iVereinTypeDAO = behalten(std::make_shared<TVereinTypeDBXDAO>(sccAktDorvo));
    return iVereinTypeDAO;
}

AdresseDAO *TDBXDAOFacotry::getAdresseDAO()
{
    if (!iAdresseDAO)
        iAdresseDAO = behalten(std::make_shared<TAdresseDBXDAO>(sccAktDorvo));
    return iAdresseDAO;
}

StammdatenDAO *TDBXDAOFacotry::getStammdatenDAO()
{
    if (!iStammdatenDAO)
        iStammdatenDAO = behalten(std::make_shared<TStammdatenDBXDAO>(sccAktDorvo));
    return iStammdatenDAO;
}

FinanzamtDAO *TDBXDAOFacotry::getFinanzamtDAO()
{
    if (!iFinanzamtDAO)
        iFinanzamtDAO = behalten(std::make_shared<TFinanzamtDBXDAO>(sccAktDorvo));
    return iFinanzamtDAO;
}

BeraterDAO *TDBXDAOFacotry::getBeraterDAO()
{
    if (!iBeraterDAO)
        iBeraterDAO = behalten(std::make_shared<TBeraterDBXDAO>(sccAktDorvo));
    return iBeraterDAO;
}

VorsitzendeDAO *TDBXDAOFacotry::getVorsitzendDAO()
{
    if (!iVorsitzendeDAO)
        iVorsitzendeDAO = behalten(std::make_shared<TVorsitzendeDBXDAO>(sccAktDorvo));
    return iVorsitzendeDAO;
}

KontoDAO *TDBXDAOFacotry::getKontoDAO()
{
    if (!iKontoDAO)
        nochNichtVerfuegbar("TKontoDBXDAO");
    return iKontoDAO;
}

KontoPlanDAO *TDBXDAOFacotry::getKontoPlanDAO()
{
    if (!iKontoPlanDAO)
        nochNichtVerfuegbar("TKontoPlanDBXDAO");
    return iKontoPlanDAO;
}

BuchungDAO *TDBXDAOFacotry::getBuchungDAO()
{
    if (!iBuchungDAO)
        nochNichtVerfuegbar("TBuchungDBXDAO");
    return iBuchungDAO;
}

KostenstelleDAO *TDBXDAOFacotry::getKostenstelleDAO()
{
    if (!iKostenstelleDAO)
        nochNichtVerfuegbar("TKostenstelleDBXDAO");
    return iKostenstelleDAO;
}

AbrechnungDAO *TDBXDAOFacotry::getAbrechungDAO()
{
    if (!iAbrechungDAO)
        nochNichtVerfuegbar("TAbrechnungDBXDAO");
    return iAbrechungDAO;
}

PlanungDAO *TDBXDAOFacotry::getPlanungDAO()
{
    if (!iPlanungDAO)
        nochNichtVerfuegbar("TPlanungDBXDAO");
    return iPlanungDAO;
}

InventarDAO *TDBXDAOFacotry::getInventarDAO()
{
    if (!iInventarDAO)
        nochNichtVerfuegbar("TInventarDBXDAO");
    return iInventarDAO;
}

InventarKontoDAO *TDBXDAOFacotry::getInventarKontoDAO()
{
    if (!iInventarKontoDAO)
        nochNichtVerfuegbar("TInventarKontoDBXDAO");
    return iInventarKontoDAO;
}

InventarKontoPlanDAO *TDBXDAOFacotry::getInventarKontoPlanDAO()
{
    if (!iInventarKontoPlanDAO)
        nochNichtVerfuegbar("TInventarKontoPlanDBXDAO");
    return iInventarKontoPlanDAO;
}

SpenderDAO *TDBXDAOFacotry::getSpenderDAO()
{
    if (!iSpenderDAO)
        nochNichtVerfuegbar("TSpenderDBXDAO");
    return iSpenderDAO;
}

SpendQuittungDAO *TDBXDAOFacotry::getSpendQuittungDAO()
{
    if (!iSpendQuittungDAO)
        nochNichtVerfuegbar("TSpendQuittungDBXDAO");
    return iSpendQuittungDAO;
}

EuerKontoDAO *TDBXDAOFacotry::getEuerKontoDAO()
{
    if (!iEuerKonto)
        nochNichtVerfuegbar("TEuerKontoDBXDAO");
    return iEuerKonto;
}

EuerKontoPlanDAO *TDBXDAOFacotry::getEuerKontoPlanDAO()
{
    if (!iEuerKontoPlan)
        nochNichtVerfuegbar("TEUERKontoPlanDBXDAO");
    return iEuerKontoPlan;
}
