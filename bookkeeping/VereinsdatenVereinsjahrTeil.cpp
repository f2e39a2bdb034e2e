// The club-year's own rows and its addresses as parts of the club-year.
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/SicherungsListe.h"
#include "common/QVRLogger.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_Adresse.h"
#include "data/DAO_Berater.h"
#include "data/DAO_Finanzamt.h"
#include "data/DAO_Stammdaten.h"
#include "data/DAO_Vorsitzende.h"
#include "data/DTOA_Adresse.h"
#include "data/DTO_VereinDaten.h"
#include "platform/dataset/Field.h"

namespace {

void debug(const QString &text) { TLogger::getInstance().Debug(text); }

std::shared_ptr<AdresseDTO> adresseKopie(const std::shared_ptr<AdresseDTO> &a, int id, int vereinID)
{
    auto k = a ? std::make_shared<AdresseDTO>(*a) : std::make_shared<AdresseDTO>();
    k->ID = id;
    k->VereinID = vereinID;
    return k;
}

// Takeover: master data of the file for the target.
void stammdatenUebernehmen(int vereinID, const VereinDTO &f)
{
    VereinBO *bo = VereinBO::getInstance();
    debug(QStringLiteral("Start Stammdaten übernahme"));
    if (f.Stammdaten) {
        auto s = std::make_shared<StammdatenDTO>(*f.Stammdaten);
        s->ID = 1;
        bo->updateStammdaten(vereinID, s);
    }
    debug(QStringLiteral("End Stammdaten übernahme"));

    debug(QStringLiteral("Start Vorsitzende übernahme"));
    if (f.Vorsetzende) {
        auto v = std::make_shared<VorsitzendeDTO>(*f.Vorsetzende);
        v->ID = 1;
        v->Adresse = adresseKopie(v->Adresse, AdresseDTO::VorsitzendeAdresseID, vereinID);
        bo->updateVorsizende(vereinID, v);
        bo->updateAdresse(vereinID, v->Adresse);
    }
    debug(QStringLiteral("Ende Vorsitzende übernahme"));

    debug(QStringLiteral("Start Finanzamt übernahme"));
    if (f.Finanzamt) {
        auto fa = std::make_shared<FinanzamtDTO>(*f.Finanzamt);
        fa->ID = 1;
        fa->Adresse = adresseKopie(fa->Adresse, AdresseDTO::FinanzamtAdresseID, vereinID);
        bo->updateFinanzamt(vereinID, fa);
        bo->updateAdresse(vereinID, fa->Adresse);
    }
    debug(QStringLiteral("End Finanzamt übernahme"));

    debug(QStringLiteral("Start Verein Adresse übernahme"));
    bo->updateAdresse(vereinID, adresseKopie(f.Adresse, AdresseDTO::VereinAdresseID, vereinID));
    debug(QStringLiteral("End Verein Adresse übernahme"));

    debug(QStringLiteral("Start Berater übernahme"));
    if (f.Berater) {
        auto b = std::make_shared<BeraterDTO>(*f.Berater);
        b->ID = 1;
        b->Adresse = adresseKopie(b->Adresse, AdresseDTO::BeraterAdresseID, vereinID);
        bo->updateBerater(vereinID, b);
        bo->updateAdresse(vereinID, b->Adresse);
    }
    debug(QStringLiteral("End Berater übernahme"));
}

} // namespace

VereinsjahrTeil stammsatzTeil()
{
    VereinsjahrTeil t;
    t.Rang = VereinsjahrTeile::Rang::Stammsatz;
    t.Name = QStringLiteral("Stammsatz");
    // The club-year's row is written by VereinBO before the parts.
    t.anlegen = [](const VereinDTO &v) {
        const int id = v.ID;
        AdresseDAO *adressen = DBXDAOFacotry->getAdresseDAO();
        StammdatenDAO *stammdaten = DBXDAOFacotry->getStammdatenDAO();
        FinanzamtDAO *finanzamt = DBXDAOFacotry->getFinanzamtDAO();
        BeraterDAO *berater = DBXDAOFacotry->getBeraterDAO();
        VorsitzendeDAO *vorsitzende = DBXDAOFacotry->getVorsitzendDAO();
        adressen->insertAdresse(id, v.Adresse);

        v.Stammdaten->ID = stammdaten->getID(id);
        stammdaten->insertStammDaten(id, v.Stammdaten);

        v.Finanzamt->ID = finanzamt->getID(id);
        v.Finanzamt->Adresse->ID = adressen->getID(id);
        finanzamt->insert(id, v.Finanzamt);
        adressen->insertAdresse(id, v.Finanzamt->Adresse);

        v.Berater->ID = berater->getID(id);
        v.Berater->Adresse->ID = adressen->getID(id);
        berater->insert(id, v.Berater);
        adressen->insertAdresse(id, v.Berater->Adresse);

        v.Vorsetzende->ID = vorsitzende->getID(id);
        v.Vorsetzende->Adresse->ID = adressen->getID(id);
        vorsitzende->insert(id, v.Vorsetzende);
        adressen->insertAdresse(id, v.Vorsetzende->Adresse);
    };
    t.ersetzen = [](int id, const VereinDatenDTO &d, const QVRProgress &pProzent) {
        const VereinDTO &v = *d.Verein;
        if (v.Berater)
            DBXDAOFacotry->getBeraterDAO()->update(id, v.Berater);
        QVRProgressUtil::report(pProzent, 1);
        if (v.Finanzamt)
            DBXDAOFacotry->getFinanzamtDAO()->update(id, v.Finanzamt);
        QVRProgressUtil::report(pProzent, 2);
        if (v.Stammdaten)
            DBXDAOFacotry->getStammdatenDAO()->updateStammDaten(id, v.Stammdaten);
        QVRProgressUtil::report(pProzent, 3);
        if (v.Vorsetzende)
            DBXDAOFacotry->getVorsitzendDAO()->update(id, v.Vorsetzende);
        QVRProgressUtil::report(pProzent, 4);
        QVRProgressUtil::report(pProzent, 5);
    };
    t.Tabellen = {{QStringLiteral("STAMMDATEN"), true}, {QStringLiteral("FINANZAMT"), true}, {QStringLiteral("BERATER"), true}, {QStringLiteral("VORSITZENDE"), true}};
    return t;
}

VereinsjahrTeil vereinsdatenTeil()
{
    VereinsjahrTeil t;
    t.Rang = VereinsjahrTeile::Rang::Vereinsdaten;
    t.Name = QStringLiteral("Vereinsdaten");
    t.loeschen = [](int id) {
        DBXDAOFacotry->getStammdatenDAO()->deleteStammDaten(id);
        DBXDAOFacotry->getFinanzamtDAO()->Delete(id);
        DBXDAOFacotry->getBeraterDAO()->Delete(id);
        DBXDAOFacotry->getAdresseDAO()->deleteAdresse(id);
        DBXDAOFacotry->getVorsitzendDAO()->Delete(id);
    };
    t.sammeln = [](int id, VereinDatenDTO &d) { d.AdresseList = DBXDAOFacotry->getAdresseDAO()->getAdresseList(id); };
    t.ersetzen = [](int id, const VereinDatenDTO &d, const QVRProgress &) {
        AdresseDAO *adressen = DBXDAOFacotry->getAdresseDAO();
        SicherungsListe::vereinSetzen(d.AdresseList, id);
        adressen->deleteAdresse(id);
        adressen->insertAdresseList(d.AdresseList);
    };
    t.uebernehmen = [](int id, int, const VereinDatenDTO &d, const QVRProgress &) {
        stammdatenUebernehmen(id, *d.Verein);
    };
    t.migrieren = [](int id, int pDateiVersion) {
        VereinBO::getInstance()->updateStammdatenTable(pDateiVersion);
        // The data scripts of every table of the club-year, in the migration's transaction.
        const QString fehler = DBXDAOFacotry->updateTableDate(pDateiVersion, QString::number(id), true);
        if (!fehler.isEmpty())
            throw EDatabaseError(fehler);
    };
    t.Listen = {
        SicherungsListe::knoten(QStringLiteral("Adresses"), QStringLiteral("Adresse"), &VereinDatenDTO::AdresseList,
                                &AdresseDTOA::toAdresseXMLNode, &AdresseDTOA::toAdresseDTO, -1),
    };
    t.Tabellen = {{QStringLiteral("ADRESSE"), true}};
    return t;
}
