/*
 * Lazily builds the database-backed access objects and hands out borrowed pointers to them through
 * the abstract factory interface. Every getter passes the shared main connection sccAktDorvo to
 * the constructor and gives the new object to behalten, which stores the owning pointer in
 * fDatenModule and returns the raw one for the cached member. The concrete headers are needed here
 * because make_shared and the conversion to the interface pointer require complete types, while
 * callers get by with the forward declarations.
 */
#include "data/DAOFactory_DBX.h"

#include "data/DBX_DAO_Abrechnung.h"
#include "data/DBX_DAO_Adresse.h"
#include "data/DBX_DAO_Berater.h"
#include "data/DBX_DAO_Buchung.h"
#include "data/DBX_DAO_EuerKonto.h"
#include "data/DBX_DAO_EuerKontoPlan.h"
#include "data/DBX_DAO_Finanzamt.h"
#include "data/DBX_DAO_Inventar.h"
#include "data/DBX_DAO_InventarKonto.h"
#include "data/DBX_DAO_InventarKontoPlan.h"
#include "data/DBX_DAO_Konto.h"
#include "data/DBX_DAO_KontoPlan.h"
#include "data/DBX_DAO_Kostenstelle.h"
#include "data/DBX_DAO_Planung.h"
#include "data/DBX_DAO_SpendQuittung.h"
#include "data/DBX_DAO_Spender.h"
#include "data/DBX_DAO_Stammdaten.h"
#include "data/DBX_DAO_Verein.h"
#include "data/DBX_DAO_VereinType.h"
#include "data/DBX_DAO_Vorsitzende.h"

// One body per data-access kind. Each creates its object on the first call
// and keeps it for the run, e.g.:
//
//     if (!iVereinDAO)
//         iVereinDAO = behalten(std::make_shared<TVereinDBXDAO>(sccAktDorvo));
//     return iVereinDAO;

VereinDAO *TDBXDAOFacotry::getVereinDAO()
{
    // The null member is the only sign that nothing has been built yet: the first call adds one
    // entry to fDatenModule, a second call finds the pointer set and adds none. Code that empties
    // fDatenModule must also reset these members to null, or the getters would return pointers to
    // destroyed objects.
    if (!iVereinDAO)
        iVereinDAO = behalten(std::make_shared<TVereinDBXDAO>(sccAktDorvo));
    // The caller borrows this pointer: it must not delete it, nor use it after DataModuleDestroy
    // has freed the objects.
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
    // The member is spelled iVorsitzendeDAO although the getter's name lacks the final e; both
    // belong to the same cache entry.
    if (!iVorsitzendeDAO)
        iVorsitzendeDAO = behalten(std::make_shared<TVorsitzendeDBXDAO>(sccAktDorvo));
    return iVorsitzendeDAO;
}

KontoDAO *TDBXDAOFacotry::getKontoDAO()
{
    if (!iKontoDAO)
        iKontoDAO = behalten(std::make_shared<TKontoDBXDAO>(sccAktDorvo));
    return iKontoDAO;
}

KontoPlanDAO *TDBXDAOFacotry::getKontoPlanDAO()
{
    if (!iKontoPlanDAO)
        iKontoPlanDAO = behalten(std::make_shared<TKontoPlanDBXDAO>(sccAktDorvo));
    return iKontoPlanDAO;
}

BuchungDAO *TDBXDAOFacotry::getBuchungDAO()
{
    // One object serves several club-years, because the BuchungDAO interface takes the club-year
    // as an argument or from the booking itself.
    if (!iBuchungDAO)
        iBuchungDAO = behalten(std::make_shared<TBuchungDBXDAO>(sccAktDorvo));
    return iBuchungDAO;
}

KostenstelleDAO *TDBXDAOFacotry::getKostenstelleDAO()
{
    if (!iKostenstelleDAO)
        iKostenstelleDAO = behalten(std::make_shared<TKostenstelleDBXDAO>(sccAktDorvo));
    return iKostenstelleDAO;
}

AbrechnungDAO *TDBXDAOFacotry::getAbrechungDAO()
{
    if (!iAbrechungDAO)
        iAbrechungDAO = behalten(std::make_shared<TAbrechnungDBXDAO>(sccAktDorvo));
    // Getter and member share the spelling without the n, while the type has it; the override must
    // keep that spelling to match the base class.
    return iAbrechungDAO;
}

PlanungDAO *TDBXDAOFacotry::getPlanungDAO()
{
    if (!iPlanungDAO)
        iPlanungDAO = behalten(std::make_shared<TPlanungDBXDAO>(sccAktDorvo));
    return iPlanungDAO;
}

InventarDAO *TDBXDAOFacotry::getInventarDAO()
{
    if (!iInventarDAO)
        iInventarDAO = behalten(std::make_shared<TInventarDBXDAO>(sccAktDorvo));
    return iInventarDAO;
}

InventarKontoDAO *TDBXDAOFacotry::getInventarKontoDAO()
{
    if (!iInventarKontoDAO)
        iInventarKontoDAO = behalten(std::make_shared<TInventarKontoDBXDAO>(sccAktDorvo));
    return iInventarKontoDAO;
}

InventarKontoPlanDAO *TDBXDAOFacotry::getInventarKontoPlanDAO()
{
    if (!iInventarKontoPlanDAO)
        iInventarKontoPlanDAO = behalten(std::make_shared<TInventarKontoPlanDBXDAO>(sccAktDorvo));
    return iInventarKontoPlanDAO;
}

SpenderDAO *TDBXDAOFacotry::getSpenderDAO()
{
    if (!iSpenderDAO)
        iSpenderDAO = behalten(std::make_shared<TSpenderDBXDAO>(sccAktDorvo));
    return iSpenderDAO;
}

SpendQuittungDAO *TDBXDAOFacotry::getSpendQuittungDAO()
{
    if (!iSpendQuittungDAO)
        iSpendQuittungDAO = behalten(std::make_shared<TSpendQuittungDBXDAO>(sccAktDorvo));
    return iSpendQuittungDAO;
}

EuerKontoDAO *TDBXDAOFacotry::getEuerKontoDAO()
{
    // This cached member and the one for the account plan carry no DAO suffix, unlike the others.
    if (!iEuerKonto)
        iEuerKonto = behalten(std::make_shared<TEuerKontoDBXDAO>(sccAktDorvo));
    return iEuerKonto;
}

EuerKontoPlanDAO *TDBXDAOFacotry::getEuerKontoPlanDAO()
{
    // Tested separately from iEuerKonto, so asking for one of the two objects does not create the
    // other.
    if (!iEuerKontoPlan)
        iEuerKontoPlan = behalten(std::make_shared<TEUERKontoPlanDBXDAO>(sccAktDorvo));
    return iEuerKontoPlan;
}
