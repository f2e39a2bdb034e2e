#include "bookkeeping/BO_BetriebWirtschaft.h"

#include "bookkeeping/BO_Buchung.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_Abrechnung.h"
#include "data/DAO_Kostenstelle.h"
#include "data/DAO_Planung.h"

namespace {
// The single instance, made on first use; it lives for the whole run.
BetriebWirtschaftBO *BetriebWirtschaftBOInstance = nullptr;
} // namespace

BetriebWirtschaftBO *BetriebWirtschaftBO::getInstance()
{
    if (!BetriebWirtschaftBOInstance)
        BetriebWirtschaftBOInstance = new BetriebWirtschaftBO(); // lives for the whole run
    // The factory hands out its current objects (they change when the data layer restarts).
    BetriebWirtschaftBOInstance->factoryGewechselt();
    BetriebWirtschaftBOInstance->datenzugriffHolen();
    return BetriebWirtschaftBOInstance;
}

void BetriebWirtschaftBO::datenzugriffHolen()
{
    iKostenstelleDAO = DBXDAOFacotry->getKostenstelleDAO();
    iAbrechnungDAO = DBXDAOFacotry->getAbrechungDAO();
    iPlanungDAO = DBXDAOFacotry->getPlanungDAO();
}

std::shared_ptr<KostenstelleDTO> BetriebWirtschaftBO::getKostenstelleByNummer(int pVereinID, int pKostenstelleNr)
{
    return iKostenstelleDAO->getKostenstelleByNummer(pVereinID, pKostenstelleNr);
}
TDTOList<KostenstelleDTO> BetriebWirtschaftBO::getKostenstelleList(int pVereinID)
{
    return iKostenstelleDAO->getKostenstelleListe(pVereinID);
}
int BetriebWirtschaftBO::getNextKostenstelleID(int pVereinID) { return iKostenstelleDAO->getID(pVereinID); }
void BetriebWirtschaftBO::insertKostenstelle(const std::shared_ptr<KostenstelleDTO> &p) { iKostenstelleDAO->insert(p); }
void BetriebWirtschaftBO::updateKostenstelle(const std::shared_ptr<KostenstelleDTO> &p) { iKostenstelleDAO->update(p); }
void BetriebWirtschaftBO::insertKostenstelleList(const TDTOList<KostenstelleDTO> &p) { iKostenstelleDAO->insert(p); }
void BetriebWirtschaftBO::deleteKostenstelle(int pVereinID) { iKostenstelleDAO->deleteKostenstelle(pVereinID); }

void BetriebWirtschaftBO::deleteKostenstelle(int pVereinID, int pKostenstelleID)
{
    inTransaktion([&] {
        if (const auto kostenstelle = iKostenstelleDAO->getKostenstelle(pVereinID, pKostenstelleID))
            iPlanungDAO->deleteByKostenstelleNummer(pVereinID, kostenstelle->Nummer);
        iKostenstelleDAO->deleteKostenstelle(pVereinID, pKostenstelleID);
    });
}

int BetriebWirtschaftBO::getNextAbrechnungID(int pVereinID) { return iAbrechnungDAO->getID(pVereinID); }
std::shared_ptr<AbrechnungDTO> BetriebWirtschaftBO::getAbrechung(int pVereinID, int pAbrechnungID)
{
    return iAbrechnungDAO->getAbrechnung(pVereinID, pAbrechnungID);
}
void BetriebWirtschaftBO::insertAbrechnung(const std::shared_ptr<AbrechnungDTO> &p) { iAbrechnungDAO->insert(p); }
void BetriebWirtschaftBO::updateAbrechnung(const std::shared_ptr<AbrechnungDTO> &p) { iAbrechnungDAO->update(p); }
void BetriebWirtschaftBO::insertAbrechnungList(const TDTOList<AbrechnungDTO> &p) { iAbrechnungDAO->insert(p); }
void BetriebWirtschaftBO::deleteAbrechnung(int pVereinID, int pAbrechnungID)
{
    iAbrechnungDAO->deleteAbrechnung(pVereinID, pAbrechnungID);
}
void BetriebWirtschaftBO::deleteAbrechnung(int pVereinID) { iAbrechnungDAO->deleteAbrechnung(pVereinID); }
void BetriebWirtschaftBO::deleteAbrechnungByBuchungID(int pVereinID, int pBuchungID)
{
    iAbrechnungDAO->deleteByBuchungID(pVereinID, pBuchungID);
}
TDTOList<AbrechnungDTO> BetriebWirtschaftBO::getAbrechnungList(int pVereinID)
{
    return iAbrechnungDAO->getAbrechnungListe(pVereinID);
}
TDTOList<AbrechnungDTO> BetriebWirtschaftBO::getAbrechnungList(int pVereinID, int pKostenstelleNummer, int pKontoNummer)
{
    return iAbrechnungDAO->getAbrechnungListe(pVereinID, pKostenstelleNummer, pKontoNummer);
}
TDTOList<AbrechnungDTO> BetriebWirtschaftBO::getAbrechnungListByKostenstelleNr(int pVereinID, int pKostenstelleNr)
{
    return iAbrechnungDAO->getAbrechnungListeByKostenstelleNummer(pVereinID, pKostenstelleNr);
}
TDTOList<AbrechnungDTO> BetriebWirtschaftBO::getAbrechnungListByBuchungID(int pVereinID, int pBuchungID)
{
    return iAbrechnungDAO->getAbrechnungListeByBuchungID(pVereinID, pBuchungID);
}
double BetriebWirtschaftBO::getKostenstelleGesamtSaldo(int pVereinID, int pKostenstelleNr)
{
    return iAbrechnungDAO->getKostenstelleGesamtSaldo(pVereinID, pKostenstelleNr);
}
double BetriebWirtschaftBO::getKostenstelleKontoGesamtSaldo(int pVereinID, int pKostenstelleNummer, int pKontoNummer)
{
    return iAbrechnungDAO->getKostenstelleKontoSaldo(pVereinID, pKostenstelleNummer, pKontoNummer);
}
double BetriebWirtschaftBO::getAbrechnungBetragByBuchungID(int pVereinID, int pBuchungID)
{
    double summe = 0;
    const TDTOList<AbrechnungDTO> liste = iAbrechnungDAO->getAbrechnungListeByBuchungID(pVereinID, pBuchungID);
    for (const auto &[key, abrechnung] : liste)
        summe += abrechnung->Betrag;
    return summe;
}

std::shared_ptr<AbrechnungDTO> BetriebWirtschaftBO::insertManuellerBetrag(const std::shared_ptr<BuchungDTO> &pBuchung,
                                                                          int pKostenstelleNummer)
{
    auto abrechnung = std::make_shared<AbrechnungDTO>();
    inTransaktion([&] {
        BuchungBO::getInstance()->insertBuchung(pBuchung);
        abrechnung->ID = iAbrechnungDAO->getID(pBuchung->VereinID);
        abrechnung->KostenstelleNummer = pKostenstelleNummer;
        abrechnung->Bemerkung = pBuchung->Bemerkung;
        abrechnung->BuchungID = pBuchung->ID;
        abrechnung->Betrag = pBuchung->Betrag;
        abrechnung->VereinID = pBuchung->VereinID;
        iAbrechnungDAO->insert(abrechnung);
    });
    return abrechnung;
}

int BetriebWirtschaftBO::getNextPlanungID(int pVereinID) { return iPlanungDAO->getID(pVereinID); }
std::shared_ptr<PlanungDTO> BetriebWirtschaftBO::getPlanung(int pVereinID, int pPlanungID)
{
    return iPlanungDAO->getPlanung(pVereinID, pPlanungID);
}
std::shared_ptr<PlanungDTO> BetriebWirtschaftBO::getPlanung(int pVereinID, int pKostenstelleNummer, int pPlanungGroupNummer)
{
    return iPlanungDAO->getPlanung(pVereinID, pKostenstelleNummer, pPlanungGroupNummer);
}
TDTOList<PlanungDTO> BetriebWirtschaftBO::getPlanungList(int pVereinID) { return iPlanungDAO->getPlanungListe(pVereinID); }
TDTOList<PlanungDTO> BetriebWirtschaftBO::getPlanungList(int pVereinID, int pKostenstelleNummer)
{
    return iAbrechnungDAO->getSaldoList(pVereinID, pKostenstelleNummer);
}
TDTOList<PlanungDTO> BetriebWirtschaftBO::getPlanungList(int pVereinID, int pKostenstelleNummer, int pJahr)
{
    return iPlanungDAO->getPlanungListe(pVereinID, pKostenstelleNummer, pJahr);
}
QStringList BetriebWirtschaftBO::getPlanungJahrList(int pVereinID, int pKostenstelleNummer)
{
    return iPlanungDAO->getPlanungJahrList(pVereinID, pKostenstelleNummer);
}
void BetriebWirtschaftBO::insertPlanung(const std::shared_ptr<PlanungDTO> &p) { iPlanungDAO->insert(p); }
void BetriebWirtschaftBO::updatePlanung(const std::shared_ptr<PlanungDTO> &p) { iPlanungDAO->update(p); }
void BetriebWirtschaftBO::insertPlanungList(const TDTOList<PlanungDTO> &p) { iPlanungDAO->insert(p); }
void BetriebWirtschaftBO::deletePlanung(int pVereinID, int pID) { iPlanungDAO->deletePlanung(pVereinID, pID); }
void BetriebWirtschaftBO::deletePlanung(int pVereinID) { iPlanungDAO->deletePlanung(pVereinID); }
void BetriebWirtschaftBO::deletePlanung(int pVereinID, int pKostenstelleNummer, int pJahr)
{
    iPlanungDAO->deletePlanung(pVereinID, pKostenstelleNummer, pJahr);
}

void BetriebWirtschaftBO::uebernehmenPlanung(int pVereinID, int pKostenstelleNummer, const QList<int> &pLoeschJahre,
                                             const QList<int> &pZielJahre, const TDTOList<PlanungDTO> &pQuelle)
{
    inTransaktion([&] {
        for (int jahr : pLoeschJahre)
            iPlanungDAO->deletePlanung(pVereinID, pKostenstelleNummer, jahr);
        for (int jahr : pZielJahre) {
            iPlanungDAO->deletePlanung(pVereinID, pKostenstelleNummer, jahr);
            TDTOList<PlanungDTO> neu;
            for (const auto &[key, quelle] : pQuelle) {
                auto zeile = std::make_shared<PlanungDTO>(*quelle);
                zeile->Jahr = jahr;
                zeile->ID = iPlanungDAO->getID(pVereinID);
                zeile->VereinID = pVereinID;
                neu.add(QString::number(zeile->ID), zeile);
            }
            if (!neu.isEmpty())
                iPlanungDAO->insert(neu);
        }
    });
}
