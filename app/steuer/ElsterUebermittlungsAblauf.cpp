/*
 * Takes one declaration from the entry check to the saved printout as a chain of steps, where a
 * step that fails or is declined ends the run. The checks come first and may open dialogs; after
 * them the document is built and passed to the library while the waiting panel is up. The steps
 * share the current club-year, QVRVerein: certificate path and PIN are read from it only after the
 * certificate dialog has returned. The result code then decides between an error message and the
 * offer to keep the PDF.
 */
#include "app/steuer/ElsterUebermittlungsAblauf.h"

#include "app/QVRDateiDialog.h"
#include "app/steuer/U_ElsterStammdaten.h"
#include "app/steuer/U_ZertifikatPasswort.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTO_Verein.h"
#include "platform/system/OpenForUser.h"
#include "platform/system/Uhr.h"
#include "tax/BO_Elster.h"
#include "tax/ElsterZeichen.h"

#include <QFrame>
#include <QLabel>
#include <QDateTime>
#include <QFile>
#include <QWidget>

using namespace ElsterUebermittlung;

namespace {

// Shows the waiting panel at once and hides it again on every way out.
class TWartenAnzeige
{
public:
    // Centres the panel in its parent: a 300 wide panel in an 800 wide window lands at x = 250. A
    // null panel is allowed and makes the object do nothing.
    explicit TWartenAnzeige(QWidget *panel) : m_panel(panel)
    {
        if (m_panel) {
            if (QWidget *fenster = m_panel->parentWidget()) {
                m_panel->adjustSize();
                m_panel->move((fenster->width() - m_panel->width()) / 2, (fenster->height() - m_panel->height()) / 2);
            }
            m_panel->setVisible(true);
            m_panel->raise();
            // repaint draws immediately; a queued update would wait for the event loop, which does
            // not run again until the build and the library call are done.
            m_panel->repaint();
        }
    }
    ~TWartenAnzeige()
    {
        if (m_panel)
            m_panel->setVisible(false);
    }
    // Not copyable, since the destructor of a copy would hide the panel while the original still
    // needs it.
    TWartenAnzeige(const TWartenAnzeige &) = delete;
    TWartenAnzeige &operator=(const TWartenAnzeige &) = delete;

private:
    QWidget *m_panel;
};

int registerJahr() { return QVRVerein ? QVRVerein->RegisterJahr : 0; }

} // namespace

TElsterUebermittlungsAblauf::TDialoge &TElsterUebermittlungsAblauf::dialoge()
{
    // Created on the first call and handed out by reference, so a caller that replaces a function
    // changes it for every later run.
    static TDialoge d{[] { return TfrmElsterStammdaten::DoIt(); }, [] { return TfrmZertifkatPasswort::DoIt(); }};
    return d;
}

void TElsterUebermittlungsAblauf::ausfuehren(TErklaerung pErklaerung, TVorgang pVorgang, const TFenster &pFenster)
{
    if (const TMitglied *m = mitglied(pErklaerung, pVorgang))
        ausfuehren(*m, pFenster);
}

void TElsterUebermittlungsAblauf::ausfuehren(const TMitglied &pMitglied, const TFenster &pFenster)
{
    // Comes first because the window may save its master data here, and the checks below read the
    // club-year.
    if (pMitglied.eingabePruefen && pFenster.eingabe && !pFenster.eingabe())
        return;
    // Nothing is built, saved or sent with a text the document cannot carry
    // as it writes it.
    if (QVRVerein) {
        if (const QString fehler = ElsterZeichen::pruefen(*QVRVerein, dokumentArt(pMitglied.erklaerung));
            !fehler.isEmpty()) {
            QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtError, QVRUtils::mbOK);
            return;
        }
    }
    // The declaration is built (and its files written) only once every check has passed.
    if (pMitglied.stammdatenPruefen) {
        // An empty text means nothing is missing. Otherwise the run ends whatever the answer is:
        // even after the dialog saved (result 1) the user has to start the action again.
        const QString fehlt = ElsterBO::getInstance()->checkStammdaten();
        if (!fehlt.isEmpty()) {
            if (QVRUtils::ShowMessageDialog(fehlt, QVRUtils::mtConfirmation, QVRUtils::mbYesNo) == QVRUtils::mrYes
                && dialoge().Stammdaten && dialoge().Stammdaten() == 1 && pFenster.stammdatenGespeichert)
                pFenster.stammdatenGespeichert();
            return;
        }
    }
    // An unset dialog function counts as a refusal, just like any result other than 1.
    if (pMitglied.zertifikat && (!dialoge().Zertifikat || dialoge().Zertifikat() != 1))
        return;

    int code = 0;
    QString grund;
    {
        // The block ends before the first message below, so the panel is gone when a dialog
        // appears.
        TWartenAnzeige warten(pFenster.panWarten);
        const QByteArray dokument = pFenster.bauen(pMitglied.testmerker);
        QString pfad;
        GuardedPin pin;
        if (QVRVerein) {
            pfad = QVRVerein->Stammdaten->ElsterZertifikatPfad;
            pin = QVRVerein->Stammdaten->ElsterZertifikatPasswort;
        }
        code = uebergeben(pMitglied, dokument, registerJahr(), pfad, pin, &grund);
        // The PIN was given for this submission only, unless it is kept
        // ("Pin Speichern"): it is wiped as soon as the library is done.
        if (pMitglied.zertifikat && QVRVerein && QVRVerein->Stammdaten->IsZertifikatPinSpeihert != 1) {
            // Both the local PIN and the one in the club-year are dropped, before the code is
            // looked at and therefore after a failed call too.
            pin.release();
            QVRVerein->Stammdaten->ElsterZertifikatPasswort = GuardedPin();
        }
    }
    if (code != 0) {
        QVRUtils::ShowMessageDialog(fehlerMeldung(pMitglied, code, grund), QVRUtils::mtError, QVRUtils::mbOK);
        return;
    }
    const bool nurErsatz = ElsterBO::getInstance()->nurErsatzbibliothek();
    if (QVRUtils::ShowMessageDialog(erfolgsMeldung(pMitglied, nurErsatz), QVRUtils::mtConfirmation,
                                    QVRUtils::mbYesNo)
        == QVRUtils::mrYes)
        druckSpeichern(pMitglied, pFenster.fenster);
}

void TElsterUebermittlungsAblauf::druckSpeichern(const TMitglied &pMitglied, QWidget *pFenster)
{
    const QString vorschlag = dateiVorschlag(pMitglied, registerJahr(), Uhr::jetzt());
    const QString gewaehlt =
        QVRDateiDialog::speichern(pFenster, QStringLiteral("PDF Datei (*.pdf)|*.PDF"), vorschlag, QString());
    if (gewaehlt.isEmpty())
        return;
    const QString ziel = pdfZiel(gewaehlt);
    // Tests the name returned by pdfZiel, the one really written, not the one picked in the
    // dialog.
    if (QFile::exists(ziel)
        && QVRUtils::ShowMessageDialog(ueberschreibenFrage(ziel), QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
               != QVRUtils::mrYes)
        return;
    const QString fehler = druckKopieren(ziel);
    if (!fehler.isEmpty()) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Der Ausdruck wurde nicht gespeichert.\r") + fehler,
                                    QVRUtils::mtError, QVRUtils::mbOK);
        return;
    }
    QVRSystem::openForUser(ziel);
}
