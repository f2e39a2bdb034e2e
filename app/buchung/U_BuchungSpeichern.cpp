// Saving a booking: every question first, then everything written in one
// transaction (BuchungSpeichern).

#include "app/buchung/U_Buchung.h"

#include "data/Kontenrollen.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"

#include <QGroupBox>

namespace {

const QString kPauschalInvestition = QStringLiteral(
    "Sie haben in den Stammdaten die Pauschalierung nach den §§ 23 und 23a UStG\rgewählt!\rBei dieser "
    "Besteuerungsart muss bei Investitionen der Nettoanschaffungspreis\r(Bruttoanschaffungskosten abzüglich "
    "abzugsfähiger Vorsteuer) in die\rInventarliste gebucht werden.\r\rErstellen Sie zwei Buchungen.\r1.\tDie "
    "abzugsfähige Vorsteuer wird auf GKonto 679 gebucht. (Aufwand im\rlaufenden Jahr)\r2.\tDer "
    "Nettoanschaffungsbetrag  (Bruttoanschaffungskosten abzüglich\rabzugsfähige Vorsteuer)\r      wird auf GKonto "
    "990 ins Inventar zur Abschreibung über mehrere Jahre\rgebucht.");

} // namespace

// Puts the questions in a fixed order: notice, info dialog, changed counter account, attachments.
// The first refusal returns false, and as nothing has been written by then, there is nothing to
// undo.
bool TfrmBuchung::speichernFragen(TBuchungSpeicherAuftrag &a)
{
    const BuchungDTO &b = *a.buchung;
    // Applies to negative amounts on the investment account under the flat-rate scheme. It is a
    // notice with an OK button, so the save goes on afterwards.
    if (b.IsPauschal == 1 && b.GKontoNr == Kontenrollen::kInvestition && b.Betrag < 0)
        QVRUtils::ShowMessageDialog(kPauschalInvestition, QVRUtils::mtInformation, QVRUtils::mbOK);

    // The dialog is a replaceable function; where none is set, this step is skipped. Without a
    // visible, chosen cost centre it gets -1, an empty name and -1.
    if (dialoge().BuchungInfo) {
        const bool mitKostenstelle = grpKostenstelle->isVisible() && iKostenstelle;
        const int antwort = mitKostenstelle
                                ? dialoge().BuchungInfo(iKostenstelle->Nummer, iKostenstelle->Bezeichnung,
                                                        iKostenstelleBetrag)
                                : dialoge().BuchungInfo(-1, QString(), -1);
        if (antwort != 1)
            return false;
    }

    if (a.aendern && a.alt && a.alt->GKontoNr != b.GKontoNr) {
        if (Kontenrollen::kSpenden.enthaelt(a.alt->GKontoNr)
            && frage(QStringLiteral("Sie haben die Gegenkontonummer einer Spendenquittung geändert,\rdamit wird die "
                                    "entsprechende Spendenquittung auch geändert.\rWollen Sie die Änderung "
                                    "speichern?"),
                     QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
                   != QVRUtils::mrYes)
            return false;
        if (a.alt->GKontoNr == Kontenrollen::kInvestition
            && frage(QStringLiteral("Sie haben die Gegenkontonummer einer Inventarbuchung geändert,\rdamit wird das "
                                    "entsprechende Inventargut auch geändert.\rWollen Sie die Änderung speichern?"),
                     QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
                   != QVRUtils::mrYes)
            return false;
    }
    // Asked last, so an attachment queues its steps for a booking the user has already confirmed.
    // One refusal ends the loop, and later attachments are not asked.
    for (const auto &anhang : m_anhaenge) {
        if (!anhang->vorbereiten(*this, a))
            return false;
    }
    return true;
}

bool TfrmBuchung::speichern()
{
    if (!editierend())
        return false;
    if (!requitedField())
        return false;
    // Painted at the next turn of the event loop (the confirmation's, or the
    // one after the save), together with what the save changes: painting
    // here would draw the whole window twice, its large areas handed to
    // Qt's painting threads while the booking waits for them.
    update();
    // Must run before zeileAlsDTO, so that the copy handed to the save carries the computed
    // values.
    berechnen();

    TBuchungSpeicherAuftrag a;
    a.buchung = zeileAlsDTO();
    a.alt = iBuchung;
    a.aendern = cdsDaten->state() == TDataSetState::Edit;
    if (grpKostenstelle->isVisible() && iKostenstelle) {
        a.kostenstelleNummer = iKostenstelle->Nummer;
        a.kostenstelleBetrag = iKostenstelleBetrag;
        a.abrechnung = iAbrechnung;
    }
    if (!speichernFragen(a))
        return false;
    // Nothing has been written up to here; the transaction writes all or nothing.
    if (!BuchungSpeichern::schreiben(a))
        return false;

    // Read from the order, not from the form: a queued step may have changed the booking while it
    // was written, as a receipt does with the amount.
    const BuchungDTO &b = *a.buchung;
    iBuchung = a.buchung;
    iAbrechnung = a.abrechnung;
    iBelegNr = b.BelegNr;
    iDatum = b.Datum;
    if (splitten) {
        // Takes the booked part off the rest: 100.00 less 30.00 leaves 70.00, and booking those
        // 70.00 gives 0 and ends the splitting. Rounding to cents keeps a tiny binary remainder
        // from holding the mode open.
        splittenrest = QVRFormat::roundCents(splittenrest - b.Betrag);
        if (QVRFormat::cents(splittenrest) == 0)
            splitten = false;
    }
    for (const auto &anhang : m_anhaenge)
        anhang->gespeichert(*this, a);

    // The transaction has already stored the booking, so the dataset's own pending edit is
    // dropped; kept, it would be a second, unsaved copy of the same change. The attachments are
    // told before this, while the edited row still exists.
    cdsDaten->cancel();
    cdsDaten->cancelUpdates();
    // The full reload is the fallback for when the journal could not simply be brought up to date.
    if (!journalNachziehen(a))
        Aktualisieren();
    iState = 1;
    return true;
}
