#include "bookkeeping/BO_Spend.h"

#include "bookkeeping/BO_Buchung.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_SpendQuittung.h"
#include "data/DAO_Spender.h"

namespace {
// The single instance, made on first use; it lives for the whole run.
SpendBO *SpendBOInstance = nullptr;
} // namespace

SpendBO *SpendBO::getInstance()
{
    if (!SpendBOInstance)
        SpendBOInstance = new SpendBO(); // lives for the whole run
    // The factory hands out its current objects (they change when the data layer restarts).
    SpendBOInstance->factoryGewechselt();
    SpendBOInstance->datenzugriffHolen();
    return SpendBOInstance;
}

void SpendBO::datenzugriffHolen()
{
    iSpenderDAO = DBXDAOFacotry->getSpenderDAO();
    iSpendQuittungDAO = DBXDAOFacotry->getSpendQuittungDAO();
}

int SpendBO::getSpenderNummer(int pRegisterJahr, int pSpenderID) { return pRegisterJahr * 100000 + pSpenderID; }

int SpendBO::sucheSpender(int pVereinID, const QString &pName, const QString &pVorname)
{
    const auto spender = getSpender(pVereinID, pName.trimmed(), pVorname.trimmed());
    return spender ? spender->ID : -1;
}

int SpendBO::sucheSpender(int pVereinID, int pNummer)
{
    for (const auto &[k, s] : getSpenderList(pVereinID)) {
        if (s->ID == pNummer || s->SpenderNr == pNummer)
            return s->ID;
    }
    return -1;
}

int SpendBO::getNextSpenderID(int pVereinID) { return iSpenderDAO->getID(pVereinID); }
std::shared_ptr<SpenderDTO> SpendBO::getSpender(int pVereinID, int pSpenderID) { return iSpenderDAO->getSpender(pVereinID, pSpenderID); }
std::shared_ptr<SpenderDTO> SpendBO::getSpender(int pVereinID, const QString &pName, const QString &pVorname)
{
    return iSpenderDAO->getSpender(pVereinID, pName, pVorname);
}
TDTOList<SpenderDTO> SpendBO::getSpenderList(int pVereinID) { return iSpenderDAO->getSpenderListe(pVereinID); }
void SpendBO::insertSpender(const std::shared_ptr<SpenderDTO> &p) { iSpenderDAO->insert(p); }
void SpendBO::insertSpenderList(const TDTOList<SpenderDTO> &p) { iSpenderDAO->insert(p); }
void SpendBO::updateSpender(const std::shared_ptr<SpenderDTO> &p) { iSpenderDAO->update(p); }
void SpendBO::deleteSpender(int pVereinID) { iSpenderDAO->deleteSpender(pVereinID); }
void SpendBO::deleteSpender(int pVereinID, int pSpenderID) { iSpenderDAO->deleteSpender(pVereinID, pSpenderID); }

int SpendBO::getNextSpendQuittungID(int pVereinID) { return iSpendQuittungDAO->getID(pVereinID); }
std::shared_ptr<SpendQuittungDTO> SpendBO::getSpendQuittung(int pVereinID, int pSpendQuittungID)
{
    return iSpendQuittungDAO->getSpendQuittung(pVereinID, pSpendQuittungID);
}
std::shared_ptr<SpendQuittungDTO> SpendBO::getSpendQuittungByBuchungID(int pVereinID, int pBuchungID)
{
    return iSpendQuittungDAO->getSpendQuittungByBuchungID(pVereinID, pBuchungID);
}
TDTOList<SpendQuittungDTO> SpendBO::getSpendQuittungListe(int pVereinID) { return iSpendQuittungDAO->getSpendQuittungListe(pVereinID); }
TDTOList<SpendQuittungDTO> SpendBO::getSpendQuittungListe(int pVereinID, int pSpenderID)
{
    return iSpendQuittungDAO->getSpendQuittungListe(pVereinID, pSpenderID);
}
void SpendBO::insertSpendQuittung(const std::shared_ptr<SpendQuittungDTO> &p) { iSpendQuittungDAO->insert(p); }
void SpendBO::insertSpendQuittungList(const TDTOList<SpendQuittungDTO> &p) { iSpendQuittungDAO->insert(p); }
void SpendBO::updateSpendQuittung(const std::shared_ptr<SpendQuittungDTO> &p) { iSpendQuittungDAO->update(p); }
void SpendBO::deleteSpendQuittung(int pVereinID) { iSpendQuittungDAO->deleteSpendQuittung(pVereinID); }
void SpendBO::deleteSpendQuittung(int pVereinID, int pSpendQuittungID)
{
    inTransaktion([&] {
        const auto quittung = getSpendQuittung(pVereinID, pSpendQuittungID);
        if (quittung && quittung->BuchungID != -1) {
            BuchungBO *buchungen = BuchungBO::getInstance();
            const auto buchung = buchungen->getBuchung(pVereinID, quittung->BuchungID);
            if (buchung && buchung->SpendenQuittungID == pSpendQuittungID) {
                buchung->SpendenQuittungID = -1;
                buchungen->updateBuchung(buchung);
            }
        }
        iSpendQuittungDAO->deleteSpendQuittung(pVereinID, pSpendQuittungID);
    });
}
void SpendBO::deleteSpendQuittungByBuchungID(int pVereinID, int pBuchungID)
{
    iSpendQuittungDAO->deleteByBuchungID(pVereinID, pBuchungID);
}
