#include "data/DAOFactory_DBX.h"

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
        nochNichtVerfuegbar("TVereinDBXDAO");
    return iVereinDAO;
}

VereinTypeDAO *TDBXDAOFacotry::getVereinTypeDAO()
{
    if (!iVereinTypeDAO)
        nochNichtVerfuegbar("TVereinTypeDBXDAO");
    return iVereinTypeDAO;
}

AdresseDAO *TDBXDAOFacotry::getAdresseDAO()
{
    if (!iAdresseDAO)
        nochNichtVerfuegbar("TAdresseDBXDAO");
    return iAdresseDAO;
}

StammdatenDAO *TDBXDAOFacotry::getStammdatenDAO()
{
    if (!iStammdatenDAO)
        nochNichtVerfuegbar("TStammdatenDBXDAO");
    return iStammdatenDAO;
}

FinanzamtDAO *TDBXDAOFacotry::getFinanzamtDAO()
{
    if (!iFinanzamtDAO)
        nochNichtVerfuegbar("TFinanzamtDBXDAO");
    return iFinanzamtDAO;
}

BeraterDAO *TDBXDAOFacotry::getBeraterDAO()
{
    if (!iBeraterDAO)
        nochNichtVerfuegbar("TBeraterDBXDAO");
    return iBeraterDAO;
}

VorsitzendeDAO *TDBXDAOFacotry::getVorsitzendDAO()
{
    if (!iVorsitzendeDAO)
        nochNichtVerfuegbar("TVorsitzendeDBXDAO");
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
