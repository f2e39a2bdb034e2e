#include "tax/BO_EUER.h"

#include "bookkeeping/BO_Buchung.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_EuerKonto.h"
#include "data/DAO_EuerKontoPlan.h"
#include "data/DAO_Konto.h"
#include "data/DTO_Verein.h"

namespace {
const QString kStandardKennzahl = QStringLiteral("6004901");
}

namespace {
// The single instance, made on first use; it lives for the whole run.
EuerBO *EuerBOInstance = nullptr;
} // namespace

EuerBO *EuerBO::getInstance()
{
    bool aufgefrischt = false;
    return getInstance(aufgefrischt);
}

EuerBO *EuerBO::getInstance(bool &pAufgefrischt)
{
    pAufgefrischt = false;
    bool neu = false;
    if (!EuerBOInstance) {
        EuerBOInstance = new EuerBO(); // lives for the whole run
        neu = true;
    }
    // A new factory's objects may sit at the old ones' addresses: compare
    // the factory itself as well as each data-access object.
    const bool factoryNeu = EuerBOInstance->factoryGewechselt();
    if (factoryNeu || EuerBOInstance->iEuerKontoDAO != DBXDAOFacotry->getEuerKontoDAO()
        || EuerBOInstance->iEuerKontoPlanDAO != DBXDAOFacotry->getEuerKontoPlanDAO()
        || EuerBOInstance->iKontoDAO != DBXDAOFacotry->getKontoDAO()) {
        EuerBOInstance->datenzugriffHolen();
        neu = true;
    }
    if (QVRVerein && (neu || EuerBOInstance->iVereinID != QVRVerein->ID)) {
        EuerBOInstance->refresh();
        pAufgefrischt = true;
    }
    return EuerBOInstance;
}

void EuerBO::datenzugriffHolen()
{
    iEuerKontoDAO = DBXDAOFacotry->getEuerKontoDAO();
    iEuerKontoPlanDAO = DBXDAOFacotry->getEuerKontoPlanDAO();
    iKontoDAO = DBXDAOFacotry->getKontoDAO();
    iVereinID = -1;
}

void EuerBO::refresh()
{
    if (!QVRVerein)
        return;
    iVereinID = QVRVerein->ID;
    BuchungBO *buchungBO = BuchungBO::getInstance();
    iKontoListe = buchungBO->getKontoList(iVereinID);
    iBuchungListe = buchungBO->getBuchungList(iVereinID);
    iEuerKontoListe = getEuerKontoListe(iVereinID);
    iEuerKontoBetragListe.clear();

    TDTOList<EUERKontoMapDTO> neu;
    for (const QString &nummer : getNichtZugeordneteKonto()) {
        auto map = std::make_shared<EUERKontoMapDTO>();
        map->Kennzahl = kStandardKennzahl;
        map->KontoNummer = nummer.toInt();
        map->VereinId = iVereinID;
        neu.add(map->getIndex(), map);
    }
    insertEuerKontoMapListe(neu, iVereinID);
    iEuerKontoMapListe = getEuerKontoMapListe(iVereinID);
}

void EuerBO::refreshMapListe()
{
    if (QVRVerein)
        iEuerKontoMapListe = getEuerKontoMapListe(QVRVerein->ID);
}

QStringList EuerBO::getNichtZugeordneteKonto()
{
    const TDTOList<EUERKontoMapDTO> zugeordnet = iEuerKontoDAO->getZugeordnetEuerKontoMapListe(4, iVereinID);
    QStringList result;
    for (const auto &[key, konto] : iKontoListe) {
        if (konto->Nummer >= 200 && konto->Nummer <= 898 && zugeordnet.indexOf(QString::number(konto->Nummer)) < 0)
            result << QString::number(konto->Nummer);
    }
    return result;
}

std::shared_ptr<EUERKontoDTO> EuerBO::getEuerKonto(const QString &pKennzahl, int /*pVereinID*/)
{
    return getEuerKonto(pKennzahl);
}

std::shared_ptr<EUERKontoDTO> EuerBO::getEuerKonto(const QString &pKennzahl)
{
    return iEuerKontoListe.find(pKennzahl);
}

TDTOList<EUERKontoDTO> EuerBO::getEuerKontoPlanListe(int pVereinID) { return iEuerKontoPlanDAO->getEuerKontoListe(pVereinID); }
TDTOList<EUERKontoDTO> EuerBO::getEuerKontoListe(int pVereinID) { return iEuerKontoDAO->getEuerKontenListe(pVereinID); }
TDTOList<EUERKontoDTO> EuerBO::getEuerKontoListe(const QString &pSteuerType, int pVereinID)
{
    return iEuerKontoDAO->getEuerKontenListe(pSteuerType, pVereinID);
}
std::shared_ptr<EUERKontoMapDTO> EuerBO::getEuerKontoMap(int pKontoNummer, int pRechnungsweise, int pVereinID)
{
    return iEuerKontoDAO->getEuerKontoMap(pKontoNummer, pRechnungsweise, pVereinID);
}
TDTOList<EUERKontoMapDTO> EuerBO::getEuerKontoMapListe(int pVereinID) { return iEuerKontoDAO->getEuerKontoMapListe(pVereinID); }
TDTOList<EUERKontoMapDTO> EuerBO::getEuerKontoMapListe(int pKontoNummer, int pVereinID)
{
    return iEuerKontoDAO->getEuerKontoMapListe(pKontoNummer, pVereinID);
}
void EuerBO::insertEuerKontoListe(const TDTOList<EUERKontoDTO> &p) { iEuerKontoDAO->insertEuerKontenListe(p); }
void EuerBO::insertEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID)
{
    iEuerKontoDAO->insertEuerKontoMap(pKennzahl, pKontoNummer, pVereinID);
}
void EuerBO::insertEuerKontoMap(const std::shared_ptr<EUERKontoMapDTO> &pEuerKontoMap)
{
    if (!pEuerKontoMap)
        return;
    if (!iEuerKontoDAO->getEuerKontoMap(pEuerKontoMap->Kennzahl, pEuerKontoMap->KontoNummer, pEuerKontoMap->VereinId))
        iEuerKontoDAO->insertEuerKontoMap(pEuerKontoMap);
}
void EuerBO::insertEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &p) { iEuerKontoDAO->insertEuerKontoMapListe(p); }
void EuerBO::insertEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &p, int pVereinID)
{
    if (!p.isEmpty())
        iEuerKontoDAO->insertEuerKontoMapListe(p, pVereinID);
}
void EuerBO::deleteEuerKonto(int pVereinID) { iEuerKontoDAO->deleteEuerKonto(pVereinID); }
void EuerBO::deleteEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID)
{
    iEuerKontoDAO->deleteEuerKontoMap(pKennzahl, pKontoNummer, pVereinID);
}
void EuerBO::deleteEuerKontoMap(const std::shared_ptr<EUERKontoMapDTO> &p) { iEuerKontoDAO->deleteEuerKontoMap(p); }
void EuerBO::deleteEuerKontoMap(int pVereinID) { iEuerKontoDAO->deleteEuerKontoMap(pVereinID); }
void EuerBO::deleteEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &pListe)
{
    for (const auto &[key, map] : pListe)
        iEuerKontoDAO->deleteEuerKontoMap(map);
}
QString EuerBO::getRechtsform(int pRechtsformID) { return iEuerKontoPlanDAO->getRechtsform(pRechtsformID); }
