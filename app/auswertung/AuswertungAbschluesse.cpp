// The evaluation window's entries of the year-end statements, the
// settlements and budget plans and the donation documents.
#include "app/auswertung/U_Auswertung.h"

#include "app/auswertung/U_GVZeitauswaehlen.h"
#include "app/auswertung/U_HaushaltplanungAuswahl.h"
#include "app/auswertung/U_SachkontenAuswaehlen.h"
#include "app/auswertung/U_SpenderSelector.h"
#include "app/auswertung/U_Spendenliste.h"
#include "common/ui/QVRUtilsUi.h"
#include "reports/UD_Abrechnung.h"
#include "reports/UD_AbrechnungVergleich.h"
#include "reports/UD_GVRechnung.h"
#include "reports/UD_Gewinnermittlung.h"
#include "reports/UD_Haushaltplanung.h"
#include "reports/UD_Jahresabschluss.h"
#include "reports/UD_Kostenzusammenstellung.h"
#include "reports/UD_Sammelspendenbescheinigung.h"
#include "reports/UD_SpendQuittung.h"
#include "reports/UD_Spenderliste.h"
#include "reports/UD_Vermoegensaufstellung.h"

#include <QAction>

namespace {
// free; year; the form with title and the whole year
template <class T>
void jahresBericht(TfrmAuswertung &w, const QString &aTitel)
{
    // The release can be refused; then neither the period nor the report shown changes.
    if (!w.ReportFormFreigeben())
        return;
    // Has to come before the form is created, because fBeginnDatum and fEndeDatum are read as its
    // arguments.
    w.ganzesJahr();
    w.ReportZeigen(TfrmCustomDruckForm::Erstellen<T>(nullptr, aTitel, w.fBeginnDatum, w.fEndeDatum));
}
} // namespace

void TfrmAuswertung::Kontenzusammenstellung1Click(QAction *)
{
    jahresBericht<TfdKostenzusammenstellung>(*this, QStringLiteral("Zusammenstellung Einnahmen und Ausgaben"));
}

void TfrmAuswertung::Jahresabschluss1Click(QAction *)
{
    jahresBericht<TfdJahresabschluss>(*this, QStringLiteral("Jahresabschluss für gemeinnützige Vereine"));
}

void TfrmAuswertung::monatlich1Click(QAction *Sender)
{
    // The three period entries share this handler and differ only in the art of the action: 1
    // month, 2 quarter, 3 year. An action without one counts as the year.
    fZeitType = AuswertungMenue::art(Sender, 3);
    if (fZeitType == 1 || fZeitType == 2) {
        // Month and quarter need a number from the user, the year does not. Cancelling sets
        // fVisible to 2 and leaves before ReportFormFreigeben, as in the other handlers with a
        // selection dialog.
        if (TfrmGVZeitAuswaehlen::DoIt(fZeitType, fZeitNr) != 1) {
            fVisible = 2;
            return;
        }
        ZeitraumBerechnen();
    } else {
        ganzesJahr();
    }
    if (!ReportFormFreigeben())
        return;
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdGVRrechnung>(nullptr, fZeitType, fBeginnDatum, fEndeDatum));
}

void TfrmAuswertung::nichtgemeinntzigerJahresabschluss1Click(QAction *)
{
    // The warning has only an OK button and its result is not read, so the report follows in every
    // case.
    QVRUtils::ShowMessageDialog(
        QStringLiteral("Achtung! \r\rDieser Jahresabschluss kann nicht für\rgemeinnützige Vereine verwendet werden."),
        QVRUtils::mtWarning, QVRUtils::mbOK);
    jahresBericht<TfdGewinnErmittlung>(*this, QStringLiteral("Gewinnermittlung nach § 4 Abs. 3 EStG"));
}

void TfrmAuswertung::Vermgensaufstellung1Click(QAction *)
{
    // The year is part of the title: a registerJahr of 2023 gives "Vermögensaufstellung
    // Kalenderjahr 2023".
    jahresBericht<TfdVermoegensaufstellung>(
        *this, QStringLiteral("Vermögensaufstellung Kalenderjahr ") + QString::number(TfrmCustomDruckForm::registerJahr()));
}

namespace {
// Shows the receipt, or says that there is none instead of an empty page.
bool quittungPruefen(TfdSpendQuittung &aQuittung)
{
    // Can only be asked once the form has been created, since the form itself knows whether its
    // receipt exists. Showing it is left to the callers, which pass the form to ReportZeigen only
    // on true.
    if (aQuittung.vorhanden())
        return true;
    QVRUtils::ShowMessageDialog(QStringLiteral("Die Spendenquittung wurde nicht gefunden."), QVRUtils::mtWarning,
                                QVRUtils::mbOK);
    return false;
}
} // namespace

void TfrmAuswertung::Spenderliste1Click(QAction *)
{
    jahresBericht<TfdSpendenliste>(*this, QStringLiteral("Spendenliste"));
}

void TfrmAuswertung::Spendenquittung1Click(QAction *)
{
    int spendID = 0;
    bool hacken = false;
    // The dialog fills both variables; their starting values are not used, because any result
    // other than 1 leaves the handler.
    if (TfrmSpendenliste::DoIt(spendID, hacken) != 1) {
        fVisible = 2;
        return;
    }
    if (!ReportFormFreigeben())
        return;
    auto quittung = TfrmCustomDruckForm::Erstellen<TfdSpendQuittung>(nullptr, spendID, hacken);
    // On false the form is not handed on and goes away with the local variable.
    if (quittungPruefen(*quittung))
        ReportZeigen(std::move(quittung));
}

void TfrmAuswertung::Sammelspendenbescheinigung1Click(QAction *)
{
    std::unique_ptr<QStringList> spender;
    if (TfrmSpenderSelector::DoIt(spender) != 1) {
        fVisible = 2;
        return;
    }
    if (!ReportFormFreigeben())
        return;
    // The form gets only a borrowed pointer: the list stays owned by spender and is freed when
    // this handler returns. Compare Haushaltplnedrucken1Click, which gives its list away.
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdSammelspendenbescheinigung>(nullptr, spender.get()));
}

// Shows the receipt already named by fSpendID, without the selection dialog that
// Spendenquittung1Click opens first. When there is none, reject is queued, so it runs from the
// event loop and not inside this call.
void TfrmAuswertung::SpendQuittungAnzeigen()
{
    if (!ReportFormFreigeben())
        return;
    auto quittung = TfrmCustomDruckForm::Erstellen<TfdSpendQuittung>(nullptr, fSpendID, false);
    if (quittungPruefen(*quittung)) {
        ReportZeigen(std::move(quittung));
        return;
    }
    // nothing to preview: the modal window closes again
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TfrmAuswertung::AbrechnungnachEinzelbuchungen1Click(QAction *Sender)
{
    // the sort kind follows the entry: by voucher and date, or by counter account
    const int sortArt = AuswertungMenue::art(Sender, 1);
    int kontoNr = -1;
    if (TfrmSachkontoAuswaehlen::DoID(5, kontoNr) != 1) {
        fVisible = 2;
        return;
    }
    // Here the period is set before the release is asked for, so it stays on the whole year even
    // if the release is refused.
    ganzesJahr();
    if (!ReportFormFreigeben())
        return;
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdAbrechnung>(nullptr, sortArt, kontoNr, fBeginnDatum, fEndeDatum));
}

void TfrmAuswertung::VergleichszahlenEinzelkonto1Click(QAction *)
{
    int kontoNr = -1;
    if (TfrmSachkontoAuswaehlen::DoID(5, kontoNr) != 1) {
        fVisible = 2;
        return;
    }
    ganzesJahr();
    if (!ReportFormFreigeben())
        return;
    ReportZeigen(
        TfrmCustomDruckForm::Erstellen<TfdAbrechnungVergleich>(nullptr, kontoNr, fBeginnDatum, fEndeDatum));
}

void TfrmAuswertung::Haushaltplnedrucken1Click(QAction *)
{
    int kostenstelle = -1;
    std::unique_ptr<QStringList> jahre;
    if (TfrmHaushaltplanungAuswahl::DoIt(kostenstelle, jahre) != 1) {
        fVisible = 2;
        return;
    }
    ganzesJahr();
    if (!ReportFormFreigeben())
        return;
    // Ownership of the list of years moves into the form, so jahre is empty after this call and
    // must not be used again.
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdHaushaltplanung>(nullptr, kostenstelle, std::move(jahre)));
}
