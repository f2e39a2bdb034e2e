/*
 * Links a donation receipt to a booking whose counter account lies in the donation range. While
 * such a booking is being saved, vorbereiten may ask for a receipt and, on Yes, queue a step in
 * the save order. The button takes a shorter way: it builds a save order of its own from the
 * current row and hands it straight to BuchungSpeichern. Both ways meet in quittungVerknuepfen,
 * which runs as a queued step, alters the booking through the order's shared pointer and calls the
 * save off by throwing EBuchungAbbruch.
 */
#include "app/buchung/U_BuchungQuittung.h"

#include "app/spenden/U_Spend.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BuchungBerechnung.h"
#include "data/Kontenrollen.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTOA_Buchung.h"
#include "data/DTO_SpendQuittung.h"

namespace {

constexpr int kBemerkungBreite = 50;   // BUCHUNG.BEMERKUNG

bool spendenkonto(int g)
{
    return Kontenrollen::kSpenden.enthaelt(g);
}

} // namespace

TBuchungQuittung::TBuchungQuittung(TfrmBuchung &pFenster)
    : QObject(&pFenster), f(pFenster)
{
    f.quittungMoeglich = true;
    f.connectClick(f.btnQuittung, [this] { btnQuittungClick(); });
}

// Returns true on every path, so a declined receipt does not stop the save; No just leaves the
// step out.
bool TBuchungQuittung::vorbereiten(TfrmBuchung &, TBuchungSpeicherAuftrag &a)
{
    const BuchungDTO &b = *a.buchung;
    if (!spendenkonto(b.GKontoNr))
        return true;
    // A changed donation booking carries its change into its receipt (if any).
    if (a.aendern && a.alt && a.alt->GKontoNr == b.GKontoNr)
        return true;
    if (QVRUtils::ShowMessageDialog(QStringLiteral("Wollen Sie eine Spendenquittung für die aktuelle Buchung erstellen?"),
                                    QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
        != QVRUtils::mrYes)
        return true;
    // Queued here, not run: the receipt window writes inside the save's transaction, which has not
    // begun while questions are still being asked.
    a.verknuepfungen.push_back(
        [](TBuchungSpeicherAuftrag &auftrag) { quittungVerknuepfen(auftrag, -1, TDataSetState::Insert); });
    return true;
}

void TBuchungQuittung::editModus(TfrmBuchung &, bool pEditieren)
{
    // Shown outside editing for a saved donation.
    f.btnQuittung->setVisible(!pEditieren && f.cdsDaten->active() && !f.cdsDaten->isEmpty()
                              && spendenkonto(f.gKonto()));
}

void TBuchungQuittung::quittungVerknuepfen(TBuchungSpeicherAuftrag &a, int pQuittungID, TDataSetState pState)
{
    BuchungDTO &b = *a.buchung;
    int id = pQuittungID;
    if (TfrmSpend::DoID(id, std::make_shared<BuchungDTO>(b), pState, true) != 1)
        throw EBuchungAbbruch();
    const std::shared_ptr<SpendQuittungDTO> q = SpendBO::getInstance()->getSpendQuittung(b.VereinID, id);
    if (!q)
        throw EBuchungAbbruch();
    // A remark already typed stays; an empty one is filled from the receipt, cut to 50 characters
    // to fit the column.
    if (b.Bemerkung.isEmpty())
        b.Bemerkung = q->Bemerkung.left(kBemerkungBreite);
    b.Betrag = q->Betrag;
    b.SpendenQuittungID = q->ID;
    // Has to come after the new amount, or the values derived from Betrag would still belong to
    // the old one.
    BuchungBerechnung::berechnen(b);
}

void TBuchungQuittung::btnQuittungClick()
{
    if (f.editierend() || !f.cdsDaten->active() || f.cdsDaten->isEmpty() || !spendenkonto(f.gKonto()))
        return;
    TBuchungSpeicherAuftrag a;
    a.buchung = BuchungDTOA::toBuchungDTO(*f.cdsDaten);
    // The stored booking serves as the old state of the change; if it can no longer be read, the
    // click does nothing.
    a.alt = BuchungBO::getInstance()->getBuchung(a.buchung->VereinID, a.buchung->ID);
    if (!a.alt)
        return;
    a.aendern = true;
    // The receipt was just edited: the booking follows it, not the other way round.
    a.quittungNachfuehren = false;
    const std::shared_ptr<SpendQuittungDTO> r =
        SpendBO::getInstance()->getSpendQuittungByBuchungID(a.buchung->VereinID, a.buchung->ID);
    const int id = r ? r->ID : -1;
    const TDataSetState state = r ? TDataSetState::Edit : TDataSetState::Insert;
    a.verknuepfungen.push_back(
        [id, state](TBuchungSpeicherAuftrag &auftrag) { quittungVerknuepfen(auftrag, id, state); });
    // The booking is written at once, with its receipt, in one transaction.
    if (!BuchungSpeichern::schreiben(a))
        return;
    f.iBuchung = a.buchung;
    f.Aktualisieren();
}
