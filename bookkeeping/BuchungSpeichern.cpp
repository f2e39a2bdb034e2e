/*
 * Stores a booking together with the rows that hang on it: a generated tax booking, the counter
 * booking of a transfer, the donation receipt and the cost centre entry. schreiben runs the steps
 * inside one transaction and hands them the same order, whose booking, settlement and aendern flag
 * they may change, so their sequence matters. Old links are dissolved first, new ones follow, and
 * the booking itself is written once its FBuchungID is settled. EBuchungAbbruch from a step makes
 * schreiben return false.
 */
#include "bookkeeping/BuchungSpeichern.h"

#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Spend.h"
#include "data/Kontenrollen.h"
#include "platform/format/QVRFormat.h"
#include "data/DTO_SpendQuittung.h"

namespace {

constexpr int kBemerkungBreite = 50;   // BUCHUNG.BEMERKUNG

bool zwischen(int wert, int von, int bis)
{
    return wert >= von && wert <= bis;
}

// A copy of the booking as an information booking of its own.
std::shared_ptr<BuchungDTO> infoKopie(const BuchungDTO &b)
{
    // Starts as a full copy, so date, accounts and text match the source booking. The links to
    // receipt and asset are cut, and area W takes the whole share; WBetrag and WSteuer still hold
    // the source's values, so the caller must set them.
    auto g = std::make_shared<BuchungDTO>(b);
    g->ID = BuchungBO::getInstance()->getNextBuchungID(b.VereinID);
    // Points back to the booking it came from; steuerbuchungSchreiben sets the link in the other
    // direction.
    g->FBuchungID = b.ID;
    g->IsInfo = 1;
    g->SpendenQuittungID = -1;
    g->InventarID = -1;
    g->InventarZweck = -1;
    g->InventarBetrag = 0;
    g->IAnteil = g->VAnteil = g->ZAnteil = 0;
    g->WAnteil = 100;
    g->IBetrag = g->VBetrag = g->ZBetrag = 0;
    g->ISteuer = g->VSteuer = g->ZSteuer = 0;
    return g;
}

} // namespace

// The input-tax account on which the deduction matching a tax account is booked. 0 means that no
// such booking is generated.
int BuchungSpeichern::steuerbuchungKonto(int s)
{
    if (zwischen(s, 913, 915) || s == 923 || s == 924 || s == 950 || s == 953 || s == 954)
        return 931;
    if (s == 916 || zwischen(s, 919, 921))
        return 937;
    if (s == 918)
        return 932;
    if (Kontenrollen::kEmpfaengerSteuer.enthaelt(s) || s == 951 || s == 952)
        return 936;
    if (s == 938)
        return 930;
    return 0;
}

QString BuchungSpeichern::steuerBemerkung(double pBemessungsGrundlage)
{
    return QStringLiteral("manuell erzeugt zu BMG ") + QVRFormat::floatToStr(pBemessungsGrundlage)
           + QStringLiteral(" €");
}

QString BuchungSpeichern::pauschalBemerkung(double pBemessungsGrundlage)
{
    // The column holds 50 characters: a large base drops the trailing unit
    // words rather than digits of the amount.
    const QString anfang = QStringLiteral("abzugsfähige pauschale Vorsteuer 7% von ")
                           + QVRFormat::formatFloat(QStringLiteral("#0,00"), pBemessungsGrundlage);
    // The text before the amount takes 40 of the 50 characters. An amount of four characters still
    // fits with " € BMG" (40 + 4 + 6), one of eight with " €" (40 + 8 + 2), one of nine or ten
    // stands without a unit.
    for (const QString &ende : {QStringLiteral(" € BMG"), QStringLiteral(" €"), QString()}) {
        if (anfang.size() + ende.size() <= kBemerkungBreite)
            return anfang + ende;
    }
    return anfang.left(kBemerkungBreite);
}

bool BuchungSpeichern::schreiben(TBuchungSpeicherAuftrag &a)
{
    // Just EBuchungAbbruch becomes false; other exceptions go on to the caller.
    try {
        BaseBO::inTransaktion([&a] {
            BuchungDTO &b = *a.buchung;
            // Fixed before the steps run, because alteVerknuepfungenLoesen may clear a.aendern.
            // The old settlement must still be dissolved in that case.
            const bool aendern = a.aendern && a.alt;
            // Must come before the new links: it resets the receipt, asset and booking links in b
            // and would wipe out what they have just set.
            if (aendern)
                alteVerknuepfungenLoesen(a);
            for (const auto &verknuepfung : a.verknuepfungen)
                verknuepfung(a);
            // A link may have changed the amount (the receipt's amount is taken).
            if (aendern)
                alteAbrechnungenLoesen(a);
            // This step and the counter booking write their ID into b.FBuchungID, so both must run
            // before the booking itself is stored.
            steuerbuchungSchreiben(a);
            if (Kontenrollen::kFinanzkonten.enthaelt(b.GKontoNr))
                gegenbuchungSchreiben(a);
            if (Kontenrollen::kSpenden.enthaelt(b.GKontoNr) && a.quittungNachfuehren)
                spendQuittungNachfuehren(a);
            BuchungBO *bo = BuchungBO::getInstance();
            // Reads the flag anew: if the old booking was deleted along with its asset, there is
            // no row left to update and an insert is needed.
            if (a.aendern)
                bo->updateBuchung(a.buchung);
            else
                bo->insertBuchung(a.buchung);
            kontenMarkieren(b);
            kostenstelleSchreiben(a);
        });
    } catch (const EBuchungAbbruch &) {
        return false;
    }
    return true;
}

void BuchungSpeichern::alteVerknuepfungenLoesen(TBuchungSpeicherAuftrag &a)
{
    BuchungDTO &b = *a.buchung;
    const BuchungDTO &alt = *a.alt;
    BuchungBO *bo = BuchungBO::getInstance();

    // The old generated tax booking; a new one follows when still needed.
    if (alt.FBuchungID != -1 && alt.GKontoNr > Kontenrollen::kFinanzkonten.bis) {
        // Done even when the account stays the same, since steuerbuchungSchreiben makes a new tax
        // booking instead of updating the old one.
        bo->deleteBuchung(b.VereinID, alt.FBuchungID);
        b.FBuchungID = -1;
    }
    // With an unchanged account the counter booking, receipt and asset stay linked; the later
    // steps bring the first two up to date.
    if (b.GKontoNr == alt.GKontoNr)
        return;
    if (Kontenrollen::kFinanzkonten.enthaelt(alt.GKontoNr) && alt.FBuchungID != -1) {
        bo->deleteBuchung(alt.VereinID, alt.FBuchungID);
        b.FBuchungID = -1;
    } else if (Kontenrollen::kSpenden.enthaelt(alt.GKontoNr)) {
        SpendBO::getInstance()->deleteSpendQuittungByBuchungID(alt.VereinID, alt.ID);
        b.SpendenQuittungID = -1;
    } else if (alt.GKontoNr == Kontenrollen::kInvestition) {
        if (alt.InventarZweck == 1) {
            // Removes the asset and every booking of it, this one included:
            // the booking is written anew.
            InventarBO::getInstance()->deleteInventar(alt.VereinID, alt.InventarID);
            a.aendern = false;
        }
        // Applies to the other asset purposes too: the booking has left the investment account and
        // must not point to an asset any longer.
        b.InventarZweck = -1;
        b.InventarID = -1;
        b.InventarBetrag = 0;
    }
}

void BuchungSpeichern::alteAbrechnungenLoesen(TBuchungSpeicherAuftrag &a)
{
    const BuchungDTO &b = *a.buchung;
    const BuchungDTO &alt = *a.alt;
    if (QVRFormat::sameCents(b.Betrag, alt.Betrag) && b.GKontoNr == alt.GKontoNr)
        return;
    BetriebWirtschaftBO::getInstance()->deleteAbrechnungByBuchungID(alt.VereinID, alt.ID);
    // The row is deleted, so the pointer has to go as well; kostenstelleSchreiben then inserts a
    // new entry instead of updating a missing one.
    a.abrechnung.reset();
}

void BuchungSpeichern::steuerbuchungSchreiben(TBuchungSpeicherAuftrag &a)
{
    BuchungDTO &b = *a.buchung;
    const int konto = steuerbuchungKonto(b.SKontoNR);
    std::shared_ptr<BuchungDTO> g;
    if (konto != 0) {
        g = infoKopie(b);
        // The input tax is booked with the opposite sign and as tax in full: a VSTBetrag of 19
        // gives amount, tax amount and W share of -19 at 100 %.
        g->Betrag = -b.VSTBetrag;
        g->SKontoNR = konto;
        g->SProzent = 100;
        g->SBetrag = -b.VSTBetrag;
        g->WBetrag = -b.VSTBetrag;
        g->WSteuer = -b.VSTBetrag;
        g->Bemerkung = steuerBemerkung(b.BemessungsGrundlage);
    } else if (b.Betrag > 0 && b.IsPauschal == 1) {
        g = infoKopie(b);
        // The flat-rate deduction moves no money, so the amount is 0 and just the tax fields carry
        // a value. It applies to income whose tax account has no matching account above.
        g->Betrag = 0;
        g->SKontoNR = Kontenrollen::kPauschal;
        g->SProzent = 7;
        g->SBetrag = -b.VSTBetrag;
        g->WBetrag = 0;
        g->WSteuer = -b.VSTBetrag;
        g->USTBetrag = 0;
        g->VSTBetrag = b.VSTBetrag;
        g->Bemerkung = pauschalBemerkung(b.BemessungsGrundlage);
    }
    if (!g)
        return;
    b.FBuchungID = g->ID;
    BuchungBO::getInstance()->insertBuchung(g);
}

void BuchungSpeichern::gegenbuchungSchreiben(TBuchungSpeicherAuftrag &a)
{
    BuchungDTO &b = *a.buchung;
    BuchungBO *bo = BuchungBO::getInstance();
    const bool gleichesKonto = a.aendern && a.alt && a.alt->GKontoNr == b.GKontoNr;
    // An existing counter booking is updated in place and keeps its ID. After an account change
    // the old one has been deleted, so a new one is made.
    if (gleichesKonto && b.FBuchungID != -1) {
        if (std::shared_ptr<BuchungDTO> gegen = bo->getBuchung(b.VereinID, b.FBuchungID)) {
            // The mirror image of b: the sign turns and the two accounts change places, so 500
            // leaving one account arrives as 500 on the other. The same holds for the new counter
            // booking below.
            gegen->Betrag = -b.Betrag;
            gegen->Datum = b.Datum;
            gegen->FKontoNr = b.GKontoNr;
            gegen->GKontoNr = b.FKontoNr;
            gegen->FBuchungID = b.ID;
            bo->updateBuchung(gegen);
            return;
        }
        // The counter booking is gone: it is made anew below.
    }
    auto gegen = std::make_shared<BuchungDTO>(b);
    gegen->ID = bo->getNextBuchungID(b.VereinID);
    gegen->Betrag = -b.Betrag;
    gegen->FKontoNr = b.GKontoNr;
    gegen->GKontoNr = b.FKontoNr;
    gegen->FBuchungID = b.ID;
    bo->insertBuchung(gegen);
    b.FBuchungID = gegen->ID;
}

void BuchungSpeichern::spendQuittungNachfuehren(TBuchungSpeicherAuftrag &a)
{
    BuchungDTO &b = *a.buchung;
    // After an account change the old receipt is already deleted, and a new booking has none to
    // follow.
    if (!(a.aendern && a.alt && a.alt->GKontoNr == b.GKontoNr))
        return;
    SpendBO *spend = SpendBO::getInstance();
    if (std::shared_ptr<SpendQuittungDTO> q = spend->getSpendQuittungByBuchungID(a.alt->VereinID, a.alt->ID)) {
        q->Datum = b.Datum;
        q->Betrag = b.Betrag;
        q->Bemerkung = b.Bemerkung;
        spend->updateSpendQuittung(q);
    }
}

void BuchungSpeichern::kontenMarkieren(const BuchungDTO &b)
{
    // A number without a chart row (a booking without tax account) has nothing to mark.
    BuchungBO::getInstance()->kontenAlsGebuchtMarkieren(b.VereinID, {b.FKontoNr, b.GKontoNr, b.SKontoNR});
}

void BuchungSpeichern::kostenstelleSchreiben(TBuchungSpeicherAuftrag &a)
{
    const BuchungDTO &b = *a.buchung;
    // An amount of 0 or a number outside the cost centres writes nothing and leaves a.abrechnung
    // as it is.
    if (!Kontenrollen::kKostenstellen.enthaelt(a.kostenstelleNummer) || QVRFormat::sameCents(a.kostenstelleBetrag, 0))
        return;
    BetriebWirtschaftBO *bw = BetriebWirtschaftBO::getInstance();
    if (!a.abrechnung) {
        auto neu = std::make_shared<AbrechnungDTO>();
        neu->ID = bw->getNextAbrechnungID(b.VereinID);
        neu->Bemerkung = b.Bemerkung;
        neu->BuchungID = b.ID;
        neu->VereinID = b.VereinID;
        neu->Betrag = a.kostenstelleBetrag;
        neu->KostenstelleNummer = a.kostenstelleNummer;
        bw->insertAbrechnung(neu);
        // Kept in the order, so the caller can reach the new entry, and saving with the same order
        // again updates it instead of adding a second one.
        a.abrechnung = neu;
    } else {
        a.abrechnung->Betrag = a.kostenstelleBetrag;
        a.abrechnung->KostenstelleNummer = a.kostenstelleNummer;
        a.abrechnung->Bemerkung = b.Bemerkung;
        bw->updateAbrechnung(a.abrechnung);
    }
}
