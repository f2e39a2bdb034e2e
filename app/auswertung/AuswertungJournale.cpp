// The evaluation window's entries of the booking journals and the tax lists.
#include "app/auswertung/U_Auswertung.h"

#include "app/auswertung/U_KontenZeitAuswahlen.h"
#include "app/auswertung/U_SachkontenAuswaehlen.h"
#include "reports/UD_FKontoJournal.h"
#include "reports/UD_Konstenverteilung.h"
#include "reports/UD_NichtabzugsfaehigVorsteuer.h"
#include "reports/UD_SKontoJournal.h"
#include "reports/UD_SteuerfreiUmsaetze.h"
#include "reports/UD_UKontoJournal.h"
#include "reports/UD_VKontoJournal.h"

#include <QAction>

void TfrmAuswertung::monatlich2Click(QAction *Sender)
{
    // An action without an art keeps the period kind already set, unlike monatlich1Click, which
    // falls back to the year.
    fZeitType = AuswertungMenue::art(Sender, fZeitType);
    int aKontoNr = 0;
    // The first argument tells the shared dialog which journal asks: 1 here, 2 in jhrlich4Click
    // and 3 in jhrlich3Click. The three handlers are otherwise alike except for the report form.
    if (TfrmKontenZeitAuswahlen::DoIt(1, fZeitType, aKontoNr, fZeitNr) != 1) {
        fVisible = 2;
        return;
    }
    // Runs after the dialog because the period depends on the kind and number settled there, and
    // before the form is created because the form takes the resulting dates. If the release is
    // then refused, the new period stays set.
    ZeitraumBerechnen();
    if (!ReportFormFreigeben())
        return;
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, aKontoNr, fZeitType, fBeginnDatum,
                                                                  fEndeDatum));
}

void TfrmAuswertung::mitZuteilung1Click(QAction *)
{
    int aKontoNr = -1;
    bool aZuteilen = false;
    // Uses the overload with a third argument, so the dialog can set aZuteilen too.
    if (TfrmSachkontoAuswaehlen::DoID(1, aKontoNr, aZuteilen) != 1) {
        fVisible = 2;
        return;
    }
    // The menu entry decides, not the dialog: whatever came back in aZuteilen is replaced, so this
    // entry prints with allocation every time.
    aZuteilen = true;
    ganzesJahr();
    if (!ReportFormFreigeben())
        return;
    ReportZeigen(
        TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, aKontoNr, aZuteilen, fBeginnDatum, fEndeDatum));
}

void TfrmAuswertung::ohneZuteilung1Click(QAction *)
{
    int aKontoNr = -1;
    bool aZuteilen = false;
    if (TfrmSachkontoAuswaehlen::DoID(1, aKontoNr, aZuteilen) != 1) {
        fVisible = 2;
        return;
    }
    // The counterpart of mitZuteilung1Click: the same dialog and the same form, with the flag
    // forced to false. A change to one handler usually belongs in the other as well.
    aZuteilen = false;
    ganzesJahr();
    if (!ReportFormFreigeben())
        return;
    ReportZeigen(
        TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, aKontoNr, aZuteilen, fBeginnDatum, fEndeDatum));
}

void TfrmAuswertung::Kostenverteilung6008991Click(QAction *)
{
    // No dialog comes first, so there is nothing to cancel and fVisible is left alone. The release
    // is asked for before the period changes; a refusal leaves the dates as they were.
    if (!ReportFormFreigeben())
        return;
    ganzesJahr();
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdKostenverteilung>(
        nullptr, QStringLiteral("Journal Kostenverteilung in die vier Vereinsbereiche I - V - Z - W Konten 200 - 899"),
        fBeginnDatum, fEndeDatum));
}

void TfrmAuswertung::jhrlich4Click(QAction *Sender)
{
    // Sets the kind before the dialog opens, so fZeitType keeps the new value even when the dialog
    // is cancelled.
    fZeitType = AuswertungMenue::art(Sender, fZeitType);
    int aKontoNr = 0;
    if (TfrmKontenZeitAuswahlen::DoIt(2, fZeitType, aKontoNr, fZeitNr) != 1) {
        fVisible = 2;
        return;
    }
    ZeitraumBerechnen();
    if (!ReportFormFreigeben())
        return;
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdUKontoJournal>(nullptr, aKontoNr, fZeitType, fBeginnDatum,
                                                                  fEndeDatum));
}

void TfrmAuswertung::jhrlich3Click(QAction *Sender)
{
    fZeitType = AuswertungMenue::art(Sender, fZeitType);
    int aKontoNr = 0;
    if (TfrmKontenZeitAuswahlen::DoIt(3, fZeitType, aKontoNr, fZeitNr) != 1) {
        fVisible = 2;
        return;
    }
    ZeitraumBerechnen();
    if (!ReportFormFreigeben())
        return;
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdVKontoJournal>(nullptr, aKontoNr, fZeitType, fBeginnDatum,
                                                                  fEndeDatum));
}

void TfrmAuswertung::nichtabzugfhigeVorsteuer1Click(QAction *)
{
    if (!ReportFormFreigeben())
        return;
    // The form takes the dates as arguments, so the whole year must be set first.
    ganzesJahr();
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdNichtabzugsfaehigVorsteuer>(
        nullptr, QStringLiteral("Nicht abzugsfähige Vorsteuer"), fBeginnDatum, fEndeDatum));
}

void TfrmAuswertung::steuerfreieUmstze1Click(QAction *)
{
    if (!ReportFormFreigeben())
        return;
    ganzesJahr();
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdSteuerfreiUmsaetze>(nullptr, QStringLiteral("Steuerfreie Umsätze"),
                                                                       fBeginnDatum, fEndeDatum));
}
