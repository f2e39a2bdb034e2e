#include "bookkeeping/Kostenverteilung.h"

#include "bookkeeping/BO_Base.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/Voranmeldungswerte.h"
#include "platform/format/QVRFormat.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_Konto.h"

#include <array>

namespace {

// Splits total by the four shares; the remainder to the cent goes to area groesster.
std::array<double, 4> aufteilen(double gesamt, const std::array<double, 4> &anteile, int groesster)
{
    std::array<qint64, 4> teile{};
    qint64 summe = 0;
    for (size_t i = 0; i < 4; ++i) {
        teile[i] = QVRFormat::roundHalfEven(gesamt * anteile[i]);
        summe += teile[i];
    }
    teile[size_t(groesster)] += QVRFormat::cents(gesamt) - summe;
    std::array<double, 4> ergebnis{};
    for (size_t i = 0; i < 4; ++i)
        ergebnis[i] = QVRFormat::euros(teile[i]);
    return ergebnis;
}

} // namespace

bool Kostenverteilung::istErzeugteSteuerbuchung(const BuchungDTO &b)
{
    return b.IsInfo == 1 && b.FBuchungID != -1 && b.FBuchungID != b.ID;
}

int Kostenverteilung::groessterAnteil(const TBereichAnteile &a)
{
    const double anteile[4] = {a.I, a.V, a.Z, a.W};
    int groesster = 0;
    for (int i = 1; i < 4; ++i)
        if (anteile[i] > anteile[groesster])
            groesster = i;
    return groesster;
}

void Kostenverteilung::verteilen(BuchungDTO &b, const TBereichAnteile &a)
{
    const std::array<double, 4> anteile = {a.I, a.V, a.Z, a.W};
    const int groesster = groessterAnteil(a);
    b.IAnteil = a.I;
    b.VAnteil = a.V;
    b.ZAnteil = a.Z;
    b.WAnteil = a.W;
    const auto betraege = aufteilen(b.Betrag, anteile, groesster);
    b.IBetrag = betraege[0];
    b.VBetrag = betraege[1];
    b.ZBetrag = betraege[2];
    b.WBetrag = betraege[3];
    const auto steuern = aufteilen(b.SBetrag, anteile, groesster);
    b.ISteuer = steuern[0];
    b.VSteuer = steuern[1];
    b.ZSteuer = steuern[2];
    b.WSteuer = steuern[3];
    Voranmeldungswerte::berechnen(b);
}

void Kostenverteilung::speichern(const std::shared_ptr<KontoDTO> &pKonto, const QList<int> &pBuchungIDs)
{
    const TBereichAnteile anteile{pKonto->IAnteil, pKonto->VAnteil, pKonto->ZAnteil, pKonto->WAnteil};
    BuchungBO *bo = BuchungBO::getInstance();
    BaseBO::inTransaktion([&] {
        for (int id : pBuchungIDs) {
            const std::shared_ptr<BuchungDTO> buchung = bo->getBuchung(pKonto->VereinID, id);
            if (!buchung || buchung->GKontoNr != pKonto->Nummer || istErzeugteSteuerbuchung(*buchung))
                continue;
            verteilen(*buchung, anteile);
            bo->updateBuchung(buchung);
        }
        bo->updateKonto(pKonto);
    });
}
