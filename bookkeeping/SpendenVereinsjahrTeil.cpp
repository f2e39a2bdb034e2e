// Donation receipts and donors as a part of the club-year.
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/SicherungsListe.h"
#include "common/QVRLogger.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_Adresse.h"
#include "data/DTOA_SpendQuittung.h"
#include "data/DTOA_Spender.h"
#include "data/DTO_VereinDaten.h"

namespace {

void debug(const QString &text) { TLogger::getInstance().Debug(text); }

// Takeover: donors with their addresses, matched by name and first name.
void spender(int vereinID, const VereinDatenDTO &d)
{
    SpendBO *bo = SpendBO::getInstance();
    VereinBO *verein = VereinBO::getInstance();
    AdresseDAO *adressen = DBXDAOFacotry->getAdresseDAO();
    for (const auto &[k, datei] : d.SpenderList) {
        auto s = std::make_shared<SpenderDTO>(*datei);
        s->VereinID = vereinID;
        std::shared_ptr<AdresseDTO> dateiAdresse;
        if (auto a = verein->getAdresse(datei->AdresseID, d.AdresseList))
            dateiAdresse = std::make_shared<AdresseDTO>(*a);

        const std::shared_ptr<SpenderDTO> vorhanden = bo->getSpender(vereinID, datei->Name, datei->Vorname);
        std::shared_ptr<AdresseDTO> zielAdresse =
            vorhanden ? verein->getAdresse(vereinID, vorhanden->AdresseID) : nullptr;
        if (zielAdresse) {
            if (dateiAdresse) {
                dateiAdresse->ID = zielAdresse->ID;
                dateiAdresse->VereinID = vereinID;
                zielAdresse = dateiAdresse;
            }
            verein->updateAdresse(vereinID, zielAdresse);
        } else {
            // New donor, or a present donor whose address row is missing: a new address.
            zielAdresse = dateiAdresse ? dateiAdresse : std::make_shared<AdresseDTO>();
            zielAdresse->ID = adressen->getID(vereinID);
            zielAdresse->VereinID = vereinID;
            verein->insertAdresse(vereinID, zielAdresse);
        }
        s->AdresseID = zielAdresse->ID;
        if (vorhanden) {
            s->ID = vorhanden->ID;
            bo->updateSpender(s);
        } else {
            s->ID = bo->getNextSpenderID(vereinID);
            bo->insertSpender(s);
        }
    }
}

} // namespace

VereinsjahrTeil spendenTeil()
{
    using SicherungsListe::vereinSetzen;
    VereinsjahrTeil t;
    t.Rang = VereinsjahrTeile::Rang::Spenden;
    t.Name = QStringLiteral("Spenden");
    t.loeschen = [](int id) {
        SpendBO *spend = SpendBO::getInstance();
        spend->deleteSpendQuittung(id);
        spend->deleteSpender(id);
    };
    t.sammeln = [](int id, VereinDatenDTO &d) {
        SpendBO *spend = SpendBO::getInstance();
        d.SpendQuittungList = spend->getSpendQuittungListe(id);
        d.SpenderList = spend->getSpenderList(id);
    };
    t.ersetzen = [](int id, const VereinDatenDTO &d, const QVRProgress &pProzent) {
        SpendBO *spend = SpendBO::getInstance();
        vereinSetzen(d.SpendQuittungList, id);
        spend->deleteSpendQuittung(id);
        spend->insertSpendQuittungList(d.SpendQuittungList);
        vereinSetzen(d.SpenderList, id);
        spend->deleteSpender(id);
        spend->insertSpenderList(d.SpenderList);
        QVRProgressUtil::report(pProzent, 95);
    };
    t.uebernehmen = [](int id, int, const VereinDatenDTO &d, const QVRProgress &) {
        debug(QStringLiteral("Start Spender übernahme"));
        spender(id, d);
        debug(QStringLiteral("End Spender übernahme"));
    };
    t.Listen = {
        SicherungsListe::knoten(QStringLiteral("SpendQuittungs"), QStringLiteral("SpendQuittung"),
                                &VereinDatenDTO::SpendQuittungList, &SpendQuittungDTOA::toSpendQuittungXMLNode,
                                &SpendQuittungDTOA::toSpendQuittungDTO, 90),
        SicherungsListe::knoten(QStringLiteral("Spenders"), QStringLiteral("Spender"), &VereinDatenDTO::SpenderList,
                                &SpenderDTOA::toSpenderXMLNode, &SpenderDTOA::toSpenderDTO, 95),
    };
    t.Tabellen = {{QStringLiteral("SPEND_QUITTUNG"), true}, {QStringLiteral("SPENDER"), true}};
    return t;
}
