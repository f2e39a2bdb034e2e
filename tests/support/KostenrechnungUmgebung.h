#pragma once

#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"
#include "VereinAnlegen.h"

#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "platform/format/QVRFormat.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"

#include <QDate>

#include <memory>

// A club-year 2015 of club type 1 (chart from the templates) as the current
// club-year, with the cost centres 1 "Sommerfest" and 2 "Weihnachtsfeier",
// and helpers that book, assign and plan through the business objects.
class TKostenrechnungUmgebung
{
public:
    static constexpr int kVerein = 15345678;

    TKostenrechnungUmgebung() : umgebung(std::make_unique<TProgrammUmgebung>(db.database()))
    {
        verein(kVerein, 2015);
        QVRVerein = VereinBO::getInstance()->getVerein(kVerein);
        bo = BetriebWirtschaftBO::getInstance();
        kostenstelle(1, QStringLiteral("Sommerfest"));
        kostenstelle(2, QStringLiteral("Weihnachtsfeier"));
    }

    ~TKostenrechnungUmgebung() { QVRVerein.reset(); }

    void verein(int id, int jahr)
    {
        vereinAnlegen(id, jahr, QStringLiteral("Turnverein Süd"));
    }

    void kostenstelle(int nummer, const QString &titel)
    {
        auto k = std::make_shared<KostenstelleDTO>();
        k->ID = bo->getNextKostenstelleID(kVerein);
        k->Nummer = nummer;
        k->Bezeichnung = titel;
        k->VereinID = kVerein;
        bo->insertKostenstelle(k);
    }

    std::shared_ptr<BuchungDTO> buchung(double betrag, int gKonto, int sKonto = 0, double sBetrag = 0,
                                        int vereinID = kVerein)
    {
        auto b = std::make_shared<BuchungDTO>();
        b->ID = BuchungBO::getInstance()->getNextBuchungID(vereinID);
        b->BelegNr = b->ID;
        b->Datum = QVRFormat::fromQDate(QDate(2015, 6, 20));
        b->Betrag = betrag;
        b->GKontoNr = gKonto;
        b->FKontoNr = 100;
        b->SKontoNR = sKonto;
        b->SBetrag = sBetrag;
        b->FBuchungID = -1;
        b->InventarID = -1;
        b->InventarZweck = -1;
        b->SpendenQuittungID = -1;
        b->VereinID = vereinID;
        BuchungBO::getInstance()->insertBuchung(b);
        return b;
    }

    void zuteilen(int buchungID, int kostenstelle, double betrag, int vereinID = kVerein)
    {
        auto a = std::make_shared<AbrechnungDTO>();
        a->ID = bo->getNextAbrechnungID(vereinID);
        a->KostenstelleNummer = kostenstelle;
        a->BuchungID = buchungID;
        a->Betrag = betrag;
        a->VereinID = vereinID;
        bo->insertAbrechnung(a);
    }

    void planen(int jahr, int konto, double betrag, int kostenstelle = 1)
    {
        auto p = std::make_shared<PlanungDTO>();
        p->ID = bo->getNextPlanungID(kVerein);
        p->Jahr = jahr;
        p->KontoNummer = konto;
        p->KostenstelleNummer = kostenstelle;
        p->PlanBetrag = betrag;
        p->Bemerkung = QStringLiteral("alt");
        p->VereinID = kVerein;
        bo->insertPlanung(p);
    }

    // "account:cents" of a plan list, sorted.
    static QStringList zeilen(const TDTOList<PlanungDTO> &liste)
    {
        QStringList out;
        for (const auto &[key, p] : liste)
            out << QStringLiteral("%1:%2").arg(p->KontoNummer).arg(QVRFormat::cents(p->PlanBetrag));
        out.sort();
        return out;
    }

    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
    BetriebWirtschaftBO *bo = nullptr;
};
