// The evaluation window's entries of the year-end statements, the
// settlements and budget plans and the donation documents.
#include "app/auswertung/U_Auswertung.h"

#include "app/auswertung/U_GVZeitauswaehlen.h"
#include "app/auswertung/U_SpenderSelector.h"
#include "app/auswertung/U_Spendenliste.h"
#include "common/ui/QVRUtilsUi.h"
#include "reports/UD_GVRechnung.h"
#include "reports/UD_Gewinnermittlung.h"
#include "reports/UD_Jahresabschluss.h"
#include "reports/UD_Kostenzusammenstellung.h"
#include "reports/UD_Sammelspendenbescheinigung.h"
#include "reports/UD_SpendQuittung.h"
#include "reports/UD_Spenderliste.h"
#include "reports/UD_Vermoegensaufstellung.h"

#include <QAction>

void TfrmAuswertung::Kontenzusammenstellung1Click(QAction *)
{
    if (!ReportFormFreigeben())
        return;
    ganzesJahr();
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdKostenzusammenstellung>(
        nullptr, QStringLiteral("Zusammenstellung Einnahmen und Ausgaben"), fBeginnDatum, fEndeDatum));
}

void TfrmAuswertung::Jahresabschluss1Click(QAction *)
{
    if (!ReportFormFreigeben())
        return;
    ganzesJahr();
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdJahresabschluss>(
        nullptr, QStringLiteral("Jahresabschluss für gemeinnützige Vereine"), fBeginnDatum, fEndeDatum));
}

void TfrmAuswertung::monatlich1Click(QAction *Sender)
{
    const QString art = Sender ? AuswertungMenue::ohneMarken(Sender->text()) : QString();
    fZeitType = art == QStringLiteral("monatlich") ? 1 : art == QStringLiteral("vierteljährlich") ? 2 : 3;
    if (fZeitType == 1 || fZeitType == 2) {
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
    QVRUtils::ShowMessageDialog(
        QStringLiteral("Achtung! \r\rDieser Jahresabschluss kann nicht für\rgemeinnützige Vereine verwendet werden."),
        QVRUtils::mtWarning, QVRUtils::mbOK);
    if (!ReportFormFreigeben())
        return;
    ganzesJahr();
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdGewinnErmittlung>(
        nullptr, QStringLiteral("Gewinnermittlung nach § 4 Abs. 3 EStG"), fBeginnDatum, fEndeDatum));
}

void TfrmAuswertung::Vermgensaufstellung1Click(QAction *)
{
    if (!ReportFormFreigeben())
        return;
    ganzesJahr();
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdVermoegensaufstellung>(
        nullptr, QStringLiteral("Vermögensaufstellung Kalenderjahr ") + QString::number(TfrmCustomDruckForm::registerJahr()),
        fBeginnDatum, fEndeDatum));
}

namespace {
// Shows the receipt, or says that there is none instead of an empty page.
bool quittungPruefen(const TfdSpendQuittung &aQuittung)
{
    if (aQuittung.vorhanden())
        return true;
    QVRUtils::ShowMessageDialog(QStringLiteral("Die Spendenquittung wurde nicht gefunden."), QVRUtils::mtWarning,
                                QVRUtils::mbOK);
    return false;
}
} // namespace

void TfrmAuswertung::Spenderliste1Click(QAction *)
{
    if (!ReportFormFreigeben())
        return;
    ganzesJahr();
    ReportZeigen(
        TfrmCustomDruckForm::Erstellen<TfdSpendenliste>(nullptr, QStringLiteral("Spendenliste"), fBeginnDatum, fEndeDatum));
}

void TfrmAuswertung::Spendenquittung1Click(QAction *)
{
    int spendID = 0;
    bool hacken = false;
    if (TfrmSpendenliste::DoIt(spendID, hacken) != 1) {
        fVisible = 2;
        return;
    }
    if (!ReportFormFreigeben())
        return;
    auto quittung = TfrmCustomDruckForm::Erstellen<TfdSpendQuittung>(nullptr, spendID, hacken);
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
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdSammelspendenbescheinigung>(nullptr, spender.get()));
}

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
