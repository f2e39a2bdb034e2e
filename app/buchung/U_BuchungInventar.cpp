/*
 * Works out what a booking on the investment account means for the asset register, in two phases.
 * The first runs before anything is written: it compares the old and new rows, asks for asset and
 * kind if the movement is new, and may refuse by returning false. The second consists of the
 * callbacks it queues in the order's verknuepfungen, which call the register dialog later and
 * throw EBuchungAbbruch when that is cancelled. The callbacks read the rows through the order they
 * are handed.
 */
#include "app/buchung/U_BuchungInventar.h"

#include "app/inventar/U_Inventar.h"
#include "app/inventar/U_Inventarliste.h"
#include "bookkeeping/BuchungBerechnung.h"
#include "data/Kontenrollen.h"
#include "platform/format/QVRFormat.h"

namespace {

constexpr int kInventarKonto = Kontenrollen::kInvestition;

QDate datumVon(const BuchungDTO &b)
{
    return QVRFormat::toQDate(b.Datum);
}

} // namespace

bool TBuchungInventar::vorbereiten(TfrmBuchung &, TBuchungSpeicherAuftrag &a)
{
    const BuchungDTO &b = *a.buchung;
    // True only when the old row is present, so the code below may dereference a.alt wherever
    // aendern holds.
    const bool aendern = a.aendern && a.alt;

    // Moved off the investment account: the movement of a kind other than a
    // new asset is undone in the register (a new asset goes with its bookings).
    if (aendern && a.alt->GKontoNr == kInventarKonto && b.GKontoNr != kInventarKonto && a.alt->InventarZweck != 1
        && a.alt->InventarID != -1) {
        a.verknuepfungen.push_back([](TBuchungSpeicherAuftrag &auftrag) {
            const BuchungDTO &alt = *auftrag.alt;
            int id = alt.InventarID;
            double betrag = BuchungBerechnung::inventarAenderung(alt.InventarBetrag, 0);
            QString bemerkung;
            if (TfrmInventar::DoIt(TfrmInventar::kvGeaenderteBuchung, id, alt.InventarZweck, betrag,
                                   datumVon(*auftrag.buchung), bemerkung)
                != 1)
                throw EBuchungAbbruch();
        });
    }
    if (b.GKontoNr != kInventarKonto)
        return true;

    const double x = BuchungBerechnung::inventarBetrag(b);
    if (aendern && a.alt->GKontoNr == kInventarKonto) {
        // A sale stays as it was sold; any other kind follows the change of its amount.
        if (b.InventarZweck == TfrmInventar::igVerkauf || b.InventarID == -1)
            return true;
        // The stored InventarBetrag is the amount last passed to the register, so v is only the
        // difference still to be passed on. Less than a cent needs no movement.
        const double v = BuchungBerechnung::inventarAenderung(b.InventarBetrag, x);
        if (QVRFormat::cents(v) == 0)
            return true;
        // v and x are captured by value because the callback runs after this method has returned.
        a.verknuepfungen.push_back([v, x](TBuchungSpeicherAuftrag &auftrag) {
            BuchungDTO &neu = *auftrag.buchung;
            int id = neu.InventarID;
            double betrag = v;
            QString bemerkung;
            if (TfrmInventar::DoIt(TfrmInventar::kvGeaenderteBuchung, id, neu.InventarZweck, betrag, datumVon(neu),
                                   bemerkung)
                != 1)
                throw EBuchungAbbruch();
            neu.InventarBetrag = x;
        });
        return true;
    }

    // A new asset movement: the dialog chooses before anything is written.
    int id = b.InventarID;
    int gang = b.InventarZweck;
    double betrag = x;
    // A cancelled choice ends here with nothing queued.
    if (TfrmInventarliste::DoIt(id, gang, betrag) != 1)
        return false;
    a.verknuepfungen.push_back([id, gang, x](TBuchungSpeicherAuftrag &auftrag) {
        BuchungDTO &neu = *auftrag.buchung;
        int inventar = id;
        double betrag = x;
        QString bemerkung = neu.Bemerkung;
        // Here only the result 2 aborts, while the two corrections above abort on anything but 1.
        if (TfrmInventar::DoIt(TfrmInventar::kvNeueBuchung, inventar, gang, betrag, datumVon(neu), bemerkung) == 2)
            throw EBuchungAbbruch();
        neu.InventarID = inventar;
        neu.InventarZweck = gang;
        neu.Bemerkung = bemerkung.left(50);
        neu.InventarBetrag = x;
    });
    return true;
}
