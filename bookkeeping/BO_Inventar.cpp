#include "bookkeeping/BO_Inventar.h"

#include "common/QVRLogger.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_Inventar.h"
#include "data/DAO_InventarKonto.h"
#include "data/DAO_InventarKontoPlan.h"
#include "data/DTO_Verein.h"

InventarBO *InventarBO::getInstance()
{
    if (!InventarBOInstance)
        InventarBOInstance = new InventarBO(); // lives for the whole run
    // The factory hands out its current objects (they change when the data layer restarts).
    InventarBOInstance->factoryGewechselt();
    InventarBOInstance->datenzugriffHolen();
    return InventarBOInstance;
}

void InventarBO::datenzugriffHolen()
{
    iInventarDAO = DBXDAOFacotry->getInventarDAO();
    iInventarKontoDAO = DBXDAOFacotry->getInventarKontoDAO();
    iInventarKontoPlanDAO = DBXDAOFacotry->getInventarKontoPlanDAO();
}

int InventarBO::getInventarID(int pVereinID) { return iInventarDAO->getID(pVereinID); }
int InventarBO::getInventarTeilNr(int pVereinID, int pInvenarNr) { return iInventarDAO->getInventarTeilNr(pVereinID, pInvenarNr); }
std::shared_ptr<InventarDTO> InventarBO::getInventar(int pVereinID, int pInventarID)
{
    return iInventarDAO->getInventar(pVereinID, pInventarID);
}
std::shared_ptr<InventarDTO> InventarBO::getInventarByAltID(int pVereinID, int pAltInventarID)
{
    return iInventarDAO->getInventarByAltID(pVereinID, pAltInventarID);
}
TDTOList<InventarDTO> InventarBO::getInventarList(int pVereinID) { return iInventarDAO->getInventarListe(pVereinID); }
void InventarBO::insertInventar(const std::shared_ptr<InventarDTO> &p) { iInventarDAO->insert(p); }
void InventarBO::insertInventarList(const TDTOList<InventarDTO> &p) { iInventarDAO->insert(p); }
void InventarBO::updateInventar(const std::shared_ptr<InventarDTO> &p) { iInventarDAO->update(p); }
void InventarBO::deleteInventar(int pVereinID) { iInventarDAO->deleteInventar(pVereinID); }

int InventarBO::getNextInventarKontoID(int pVereinID) { return iInventarKontoDAO->getID(pVereinID); }
QStringList InventarBO::getBenutztInventarNrList(int pVereinID) { return iInventarKontoDAO->getBenutztInventarNrList(pVereinID); }
std::shared_ptr<InventarKontoDTO> InventarBO::getInventarKonto(int pVereinID, int pInventarID)
{
    return iInventarKontoDAO->getInventarKonto(pVereinID, pInventarID);
}
std::shared_ptr<InventarKontoDTO> InventarBO::getInventarKontoByInventarNummer(int pVereinID, int pInventarNr)
{
    return iInventarKontoDAO->getInventarKontoByNummer(pVereinID, pInventarNr);
}
TDTOList<InventarKontoDTO> InventarBO::getInventarKontoList(int pVereinID)
{
    return iInventarKontoDAO->getInventarKontoList(pVereinID);
}
void InventarBO::insertInventarKonto(const std::shared_ptr<InventarKontoDTO> &p) { iInventarKontoDAO->insert(p); }
void InventarBO::insertInventarKontoListe(const TDTOList<InventarKontoDTO> &p) { iInventarKontoDAO->insert(p); }
void InventarBO::updateInventarKonto(const std::shared_ptr<InventarKontoDTO> &p) { iInventarKontoDAO->update(p); }
void InventarBO::updateInventarKonto(const TDTOList<InventarKontoDTO> &p) { iInventarKontoDAO->update(p); }
void InventarBO::deleteInventarKonto(int pVereinID) { iInventarKontoDAO->deleteInventarKonto(pVereinID); }
void InventarBO::deleteInventarKonto(int pVereinID, int pInventarKontoID)
{
    iInventarKontoDAO->deleteInventarKonto(pVereinID, pInventarKontoID);
}
TDTOList<InventarKontoDTO> InventarBO::getInventarKontoListe(int pVereinID, int pVereinTypeID)
{
    return iInventarKontoPlanDAO->getInventarKontoListe(pVereinID, pVereinTypeID);
}
void InventarBO::updateInventarKontoPlanTable(int pDateiVersion) { iInventarKontoPlanDAO->updateTable(pDateiVersion); }

void InventarBO::updateInventarKontoTable(int pDateiVersion)
{
    TLogger &log = TLogger::getInstance();
    log.Info(QStringLiteral("Begin procedure InventarBO.updateInventarKontoTable(pDateiVersion: Integer);--->"));
    if (pDateiVersion < 23 && QVRVerein) {
        log.Debug(QStringLiteral("delete all inventar konten"));
        iInventarKontoDAO->deleteInventarKonto(QVRVerein->ID);
        const TDTOList<InventarKontoDTO> liste = getInventarKontoListe(QVRVerein->ID, QVRVerein->VereinType->ID);
        log.Debug(QStringLiteral("load all inventar konten from Inventar Konto Plan"));
        insertInventarKontoListe(liste);
    }
    log.Info(QStringLiteral("End procedure InventarBO.updateInventarKontoTable(pDateiVersion: Integer);<---"));
}
