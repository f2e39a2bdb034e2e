// Cost centres, settlements and plans as a part of the club-year.
#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/SicherungsListe.h"
#include "common/QVRLogger.h"
#include "data/DTOA_Abrechnung.h"
#include "data/DTOA_Kostenstelle.h"
#include "data/DTOA_Planung.h"
#include "data/DTO_VereinDaten.h"

namespace {

void debug(const QString &text) { TLogger::getInstance().Debug(text); }

// Takeover: cost centres, matched by number.
void kostenstellen(int vereinID, const VereinDatenDTO &d)
{
    BetriebWirtschaftBO *bo = BetriebWirtschaftBO::getInstance();
    for (const auto &[k, datei] : d.KostenstelleList) {
        // The copy takes the club of the target while the file's record stays unchanged for later
        // use.
        auto ks = std::make_shared<KostenstelleDTO>(*datei);
        ks->VereinID = vereinID;
        // A number already in use keeps its ID, and the other values come from the file. Only an
        // unknown number draws a new ID, so repeating the takeover creates no second cost centre.
        if (auto vorhanden = bo->getKostenstelleByNummer(vereinID, datei->Nummer)) {
            ks->ID = vorhanden->ID;
            bo->updateKostenstelle(ks);
        } else {
            ks->ID = bo->getNextKostenstelleID(vereinID);
            bo->insertKostenstelle(ks);
        }
    }
}

// Takeover: plan lines of the target year and later.
void planung(int vereinID, int zielJahr, const VereinDatenDTO &d)
{
    BetriebWirtschaftBO *bo = BetriebWirtschaftBO::getInstance();
    for (const auto &[k, datei] : d.PlanungList) {
        // Plans for past years are dropped: with 2024 as the target year, a line for 2023 is
        // skipped while 2024 and 2025 go on.
        if (datei->Jahr < zielJahr)
            continue;
        auto p = std::make_shared<PlanungDTO>(*datei);
        p->VereinID = vereinID;
        // A plan line is recognised by its cost centre and account numbers, since its ID in the
        // file means nothing in the target club. When found, the file's values are written under
        // the existing ID.
        if (auto vorhanden = bo->getPlanung(vereinID, datei->KostenstelleNummer, datei->KontoNummer)) {
            p->ID = vorhanden->ID;
            bo->updatePlanung(p);
        } else {
            p->ID = bo->getNextPlanungID(vereinID);
            bo->insertPlanung(p);
        }
    }
}

} // namespace

// Supplies the callbacks for the three lists of cost accounting. Neither anlegen nor migrieren is
// set here, so this part adds nothing to a new club-year and has no step of its own for older file
// versions.
VereinsjahrTeil kostenTeil()
{
    using SicherungsListe::vereinSetzen;
    VereinsjahrTeil t;
    t.Rang = VereinsjahrTeile::Rang::Kosten;
    t.Name = QStringLiteral("Kostenrechnung");
    // The cost centres go last, after the plan lines that name them by number.
    t.loeschen = [](int id) {
        BetriebWirtschaftBO *bw = BetriebWirtschaftBO::getInstance();
        bw->deleteAbrechnung(id);
        bw->deletePlanung(id);
        bw->deleteKostenstelle(id);
    };
    // Fills all three lists for the backup, including the settlements, which the takeover into a
    // new year does not use.
    t.sammeln = [](int id, VereinDatenDTO &d) {
        BetriebWirtschaftBO *bw = BetriebWirtschaftBO::getInstance();
        d.AbrechnungList = bw->getAbrechnungList(id);
        d.PlanungList = bw->getPlanungList(id);
        d.KostenstelleList = bw->getKostenstelleList(id);
    };
    // For each list the club is set before the insert and the old rows are deleted in between, so
    // the restored rows belong to the target club and stand alone. Progress is reported after each
    // list.
    t.ersetzen = [](int id, const VereinDatenDTO &d, const QVRProgress &pProzent) {
        BetriebWirtschaftBO *bw = BetriebWirtschaftBO::getInstance();
        vereinSetzen(d.AbrechnungList, id);
        bw->deleteAbrechnung(id);
        bw->insertAbrechnungList(d.AbrechnungList);
        QVRProgressUtil::report(pProzent, 65);
        vereinSetzen(d.PlanungList, id);
        bw->deletePlanung(id);
        bw->insertPlanungList(d.PlanungList);
        QVRProgressUtil::report(pProzent, 75);
        vereinSetzen(d.KostenstelleList, id);
        bw->deleteKostenstelle(id);
        bw->insertKostenstelleList(d.KostenstelleList);
        QVRProgressUtil::report(pProzent, 85);
    };
    // Cost centres and plans move into the new year; settlements stay behind with the year they
    // belong to. Only the plans need the target year, to leave out past lines.
    t.uebernehmen = [](int id, int pZielJahr, const VereinDatenDTO &d, const QVRProgress &pProzent) {
        debug(QStringLiteral("Start Kostenstelle übernahme"));
        kostenstellen(id, d);
        debug(QStringLiteral("End Kostenstelle übernahme"));

        debug(QStringLiteral("Start Planung übernahme"));
        planung(id, pZielJahr, d);
        debug(QStringLiteral("End Planung übernahme"));
        QVRProgressUtil::report(pProzent, 80);
    };
    // The figures 65, 75 and 85 are the same ones that ersetzen reports for these lists, so a
    // change to one place should be carried into the other.
    t.Listen = {
        SicherungsListe::knoten(QStringLiteral("Abrechnungs"), QStringLiteral("Abrechnung"),
                                &VereinDatenDTO::AbrechnungList, &AbrechnungDTOA::toAbrechnungXMLNode,
                                &AbrechnungDTOA::toAbrechnungDTO, 65),
        SicherungsListe::knoten(QStringLiteral("Planungs"), QStringLiteral("Planung"), &VereinDatenDTO::PlanungList,
                                &PlanungDTOA::toPlanungXMLNode, &PlanungDTOA::toPlanungDTO, 75),
        SicherungsListe::knoten(QStringLiteral("Kostenstelles"), QStringLiteral("Kostenstelle"),
                                &VereinDatenDTO::KostenstelleList, &KostenstelleDTOA::toKostenstelleXMLNode,
                                &KostenstelleDTOA::toKostenstelleDTO, 85),
    };
    t.Tabellen = {{QStringLiteral("ABRECHNUNG"), true}, {QStringLiteral("PLANUNG"), true}, {QStringLiteral("KOSTENSTELLE"), true}};
    return t;
}
