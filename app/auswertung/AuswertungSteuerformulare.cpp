// The evaluation window's official tax forms: the VAT pre-declaration, the
// filing extension and special prepayment, the income-surplus annexes and
// the income-surplus journal, by menu entry and by request.
#include "app/auswertung/AuswertungMenue.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_VormeldungZeitAuswaehlen.h"
#include "app/SectionNavigator.h"
#include "common/ui/QVRUtilsUi.h"
#include "app/auswertung/U_EUERJournalSelector.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "reports/UD_Dauerfristverlaengerung.h"
#include "reports/UD_EUERAnlage.h"
#include "reports/UD_EUERInventar.h"
#include "reports/UD_EUERJournal.h"
#include "reports/UD_USteuerVoranmeldung.h"
#include "tax/BO_EUER.h"
#include "tax/XDBA_Einnahmenueberschussrechnung.h"
#include "tax/XDBA_Sondervorauszahlung.h"

#include <QAction>

namespace {

// The form, unless the club-year lacks what it needs (then the reason is shown).
std::unique_ptr<TfrmCustomDruckForm> vatFormular(const TfrmAuswertung &w)
{
    // The form reads the window's period fields, so fBeginnDatum and fEndeDatum must be computed
    // before this runs. Both callers do that through ZeitraumBerechnen.
    auto form = TfrmCustomDruckForm::Erstellen<TfdUSteuerVoranmeldung>(nullptr, w.fBerichtigt, w.fZeitType, w.fZeitNr,
                                                                      w.fBeginnDatum, w.fEndeDatum);
    // The finished form itself reports what is missing, and an empty text means nothing is. On a
    // null result the callers skip ReportZeigen, so fReportNr does not move and a request opens no
    // preview.
    const QString fehlt = form->fehlendeAngaben();
    if (!fehlt.isEmpty()) {
        QVRUtils::ShowMessageDialog(fehlt, QVRUtils::mtWarning, QVRUtils::mbOK);
        return nullptr;
    }
    return form;
}

// The statement's forms are computed only when it can be; else the reason is shown.
bool euerBerechenbar()
{
    // An empty reason means the statement can be computed. Otherwise the user has already seen the
    // message when false comes back, so callers just return.
    const QString grund = EuerBO::nichtBerechenbar();
    if (grund.isEmpty())
        return true;
    QVRUtils::ShowMessageDialog(grund, QVRUtils::mtWarning, QVRUtils::mbOK);
    return false;
}

} // namespace

void TfrmAuswertung::jhrlich5Click(QAction *Sender)
{
    fZeitType = AuswertungMenue::art(Sender, 3);
    // The choice goes into a local first. fBerichtigt keeps its old value when the dialog is
    // cancelled or a running print refuses the new report.
    bool berichtigt = false;
    const int r = TfrmVormeldungZeitAuswaehlen::DoIt(fZeitType, fZeitNr, berichtigt);
    if (r != 1) {
        // DoIt(int, TBericht) sets fVisible to 1 before the request and returns it afterwards, so
        // its caller can tell a cancelled period dialog by the 2.
        if (kommvon == ncAuswertung)
            fVisible = 2;
        return;
    }
    if (!ReportFormFreigeben())
        return;
    fBerichtigt = berichtigt;
    // Has to come before vatFormular, which passes the computed dates to the form.
    ZeitraumBerechnen();
    if (auto form = vatFormular(*this))
        ReportZeigen(std::move(form));
}

// Shows the pre-declaration without asking for a period. The type, number and correction flag were
// put into the window by the DoIt overload that takes them, before anfrageBearbeiten gets here.
void TfrmAuswertung::UStVoranmeldungZeigen()
{
    if (!ReportFormFreigeben())
        return;
    ZeitraumBerechnen();
    if (auto form = vatFormular(*this))
        ReportZeigen(std::move(form));
}

void TfrmAuswertung::Dauerfristverlngerung1Click(QAction *)
{
    // Only the menu path loads here. A request calls DauerfristverlaengerungZeigen directly and so
    // prints from the shared object as it stands at that moment.
    DauerfristverlaengerungXDBA::getInstance()->load();
    DauerfristverlaengerungZeigen();
}

void TfrmAuswertung::Sondervorauszahlung1Click(QAction *)
{
    // Same split as for the extension: the menu entry loads, while a request goes straight to
    // SondervorauszahlungZeigen.
    SondervorauszahlungXDBA::getInstance()->load();
    SondervorauszahlungZeigen();
}

void TfrmAuswertung::DauerfristverlaengerungZeigen()
{
    if (!ReportFormFreigeben())
        return;
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdDauerfristverlaengerung>(nullptr));
}

void TfrmAuswertung::SondervorauszahlungZeigen()
{
    if (!ReportFormFreigeben())
        return;
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdSondervorauszahlung>(nullptr));
}

void TfrmAuswertung::AnlageERautomatik1Click(QAction *)
{
    EinnahmenueberschussrechnungXDBA::getInstance()->init();
    // The order matters: while a report is printing, the first test already returns and no message
    // about the statement appears. If the statement cannot be computed, the earlier report has
    // already been released and the preview stays empty.
    if (!ReportFormFreigeben() || !euerBerechenbar())
        return;
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfrmEUERAnlage>(nullptr));
}

void TfrmAuswertung::AnlageERmanuell1Click(QAction *)
{
    // the figures as last declared; a declaration that cannot be read is reported, not printed
    QStringList kennzahlen;
    // The field names of the three parts go into one list, so a single call to erklaerteFelder
    // covers the whole form.
    for (const char *teil : {"ANLAGE1", "ANLAGE2", "ANLAGE3"})
        kennzahlen << TfrmEUERFormular::felder(QLatin1String(teil));
    QHash<QString, double> erklaert;
    QString fehler;
    EinnahmenueberschussrechnungXDBA *b = EinnahmenueberschussrechnungXDBA::getInstance();
    // Reading comes before ReportFormFreigeben, so a failure leaves the report now in the preview
    // untouched.
    if (!b->erklaerteFelder(kennzahlen, erklaert, &fehler)) {
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtWarning, QVRUtils::mbOK);
        return;
    }
    b->load();
    if (!ReportFormFreigeben())
        return;
    // The same form class serves the automatic annex. Here it is also given the declared figures.
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfrmEUERAnlage>(nullptr, erklaert));
}

void TfrmAuswertung::AnlageSZE1Click(QAction *)
{
    EinnahmenueberschussrechnungXDBA::getInstance()->load();
    if (!ReportFormFreigeben() || !euerBerechenbar())
        return;
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdEUERSZE>(nullptr));
}

void TfrmAuswertung::AnlageAVE1Click(QAction *)
{
    EinnahmenueberschussrechnungXDBA::getInstance()->init();
    if (!ReportFormFreigeben() || !euerBerechenbar())
        return;
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfrmEUERInventar>(nullptr));
}

void TfrmAuswertung::AnlageER1Click(QAction *)
{
    EinnahmenueberschussrechnungXDBA *b = EinnahmenueberschussrechnungXDBA::getInstance();
    QString fehler;
    // There are two ways to fail, nothing stored or a failed load. The general text is used only
    // if load gave no reason of its own, so a specific message is not overwritten. Either way the
    // current preview stays.
    if (!b->hasManuell())
        fehler = QStringLiteral("Für das Vereinsjahr ist noch keine Einnahmenüberschussrechnung gespeichert.");
    else if (!b->load(&fehler) && fehler.isEmpty())
        fehler = QStringLiteral("Die gespeicherte Einnahmenüberschussrechnung ist nicht lesbar.");
    if (!fehler.isEmpty()) {
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtWarning, QVRUtils::mbOK);
        return;
    }
    if (!ReportFormFreigeben())
        return;
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfrmEUERInventar>(nullptr));
}

void TfrmAuswertung::ERJournal1Click(QAction *)
{
    int journal = 4;
    // Asked before the old report is released, so cancelling the selection keeps the preview as it
    // is.
    if (TfrmEuerJournalSelector::DoIt(journal) != 1)
        return;
    if (!ReportFormFreigeben())
        return;
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdEuerJournal>(nullptr, QStringLiteral("EÜR Journal"), journal));
}

// Sets which tax entries can be used. A request needs the manual entries enabled beforehand,
// because menueKlicken has no effect on a disabled action.
void TfrmAuswertung::SteuerMenueZustand(bool aFuerAnfrage)
{
    const bool manuell = aFuerAnfrage || EinnahmenueberschussrechnungXDBA::getInstance()->hasManuell();
    for (const TBericht b : {TBericht::AnlageEuerManuell, TBericht::AnlageAVEuerManuell})
        if (QAction *a = aktion(b))
            a->setEnabled(manuell);
    // A request leaves the visibility of the SZE entry alone, since menueKlicken can run a hidden
    // entry anyway.
    if (aFuerAnfrage)
        return;
    // Without a club or its master data the condition is false and the entry is hidden.
    const bool sze = QVRVerein && QVRVerein->Stammdaten && EuerBO::hatSonderRechtsform(QVRVerein->Stammdaten->RechtsformId);
    if (QAction *a = aktion(TBericht::AnlageSZE))
        a->setVisible(sze);
}
