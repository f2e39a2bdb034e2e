/*
 * Lists the club's cost centres with a flag telling whether settlements exist for each, and closes
 * with the code of the section the user wants next. Showing the dialog runs Aktualisieren, which
 * reads the table again and sets the buttons. The two section buttons and the double click all end
 * in waehlen, which keeps the number of the current row before it closes the dialog, so DoIt can
 * read it from the finished form. The search and the detour to the account plan only move or
 * reload the list and leave the dialog open.
 */
#include "app/kosten/U_BKonten.h"

#include "app/SectionNavigator.h"
#include "app/U_Grid.h"
#include "app/U_Suchen.h"
#include "app/kontenplan/U_Kostenstellen.h"
#include "app/kontenplan/U_Kostenstellen.h"
#include "app/kontenplan/U_Kostenstellen.h"
#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRKnopfZeile.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QVBoxLayout>

TfrmBKonten::TfrmBKonten(QWidget *parent)
    : TfrmCustomGridDialog(parent)
{
    setObjectName(QStringLiteral("frmBKonten"));
    FormCaption = QStringLiteral("Konto auswählen");
    lblTitel->setText(QStringLiteral("Kostenstellen"));
    lblInhalt->setText(QStringLiteral("Wählen Sie eine Kostenstelle aus und öffnen Sie ihre betriebswirtschaftliche "
                                      "Abrechnung oder ihre Haushaltspläne."));
    fraGrid->grbGrid->setTitle(QStringLiteral("Kostenstellen"));

    cdsDaten->addCalcField(QStringLiteral("isBelegt"), TFieldType::String, 20);
    // Runs a settlement lookup for the row's cost centre in the current club, so it needs
    // QVRVerein to be set. One settlement is enough for "schon belegt"; an empty list gives "nicht
    // belegt".
    cdsDaten->OnCalcFields = [](TClientDataSet &ds) {
        const int nummer = ds.fieldByName(QStringLiteral("NUMMER"))->asInteger();
        const bool belegt = !BetriebWirtschaftBO::getInstance()->getAbrechnungListByKostenstelleNr(QVRVerein->ID, nummer).isEmpty();
        ds.fieldByName(QStringLiteral("isBelegt"))->setAsString(belegt ? QStringLiteral("schon belegt")
                                                                        : QStringLiteral("nicht belegt"));
    };
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NUMMER"), QStringLiteral("Nummer"), 70},
                                   {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 260},
                                   {QStringLiteral("isBelegt"), QStringLiteral("belegt"), 110}});
    // keeps all columns in view: the dialog grows to them
    fraGrid->dbgDaten->setShowAllColumns(true);

    TQVRKnopfZeile knoepfe(panRight, panRightLayout);
    btnKontenplan = knoepfe.add("btnKontenplan", QStringLiteral("&Kontenplan"));
    btnAbrechnung = knoepfe.add("btnAbrechnung", QStringLiteral("&Betrieb. Abrechnung"));
    btnPlanung = knoepfe.add("btnPlanung", QStringLiteral("&Haushaltspläne"));
    // The dialog is left through waehlen, whose codes name the next section; a plain OK could not
    // say which one is meant.
    btnOK->hide();
    connectClick(btnKontenplan, [this] { btnKontenplanClick(); });
    connectClick(btnAbrechnung, [this] { waehlen(ncAbrechnung); });
    connectClick(btnPlanung, [this] { waehlen(ncPlanung); });
    // The lists take the spare height; the dialog buttons keep theirs.
    panBottom->setMinimumHeight(panBottom->sizeHint().height());
    resize(720, 480);
}

void TfrmBKonten::FormShow()
{
    TfrmCustomGridDialog::FormShow();
    Aktualisieren();
    // Zero, the default, means no preselection. A positive number must be looked up after
    // Aktualisieren, because there are no rows to search before the list is open.
    if (iKostenstelleNummer > 0)
        cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(iKostenstelleNummer));
}

void TfrmBKonten::Aktualisieren()
{
    cdsDaten->close();
    qryDaten->setSQL(QStringList{QStringLiteral(" SELECT * FROM KOSTENSTELLE"),
                                 QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(QVRVerein->ID),
                                 QStringLiteral(" ORDER BY NUMMER ")});
    cdsDaten->open();
    // Has to follow the open, since it looks at the rows just read.
    knoepfeFreigeben();
}

void TfrmBKonten::knoepfeFreigeben()
{
    const bool daten = !cdsDaten->isEmpty();
    btnAbrechnung->setEnabled(daten);
    btnPlanung->setEnabled(daten);
}

void TfrmBKonten::waehlen(int code)
{
    // A double click arrives here without passing the buttons' enabled state, so the empty list is
    // caught again before a field is read.
    if (!cdsDaten->active() || cdsDaten->isEmpty())
        return;
    iKostenstelleNummer = cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger();
    done(code);
}

void TfrmBKonten::fraGriddbgDatenDblClick()
{
    waehlen(ncAbrechnung);
}

void TfrmBKonten::btnKontenplanClick()
{
    // With no current row the number the dialog was opened with, or zero, is passed on instead.
    int nummer = cdsDaten->isEmpty() ? iKostenstelleNummer : cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger();
    TfrmKostenstellen::DoIt(nummer);
    Aktualisieren();
    // The reload loses the old position, so the row is found again by its number.
    cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(nummer));
}

void TfrmBKonten::fraGridbtnSuchenClick()
{
    for (;;) {
        bool nachNr = false;
        bool nachBez = false;
        int nummer = 0;
        QString text;
        // Leaving the search dialog with any other result ends the search and keeps the dialog
        // open.
        if (TfrmSuchen::DoIt(QStringLiteral("Konstenstelle"), nachNr, nachBez, nummer, text) != 1)
            return;
        bool gefunden = false;
        if (nachNr && nachBez) {
            // both by their beginnings
            cdsDaten->first();
            while (!cdsDaten->eof() && !gefunden) {
                // The number is compared as text: 12 with "Ver" accepts 12, 120 or 1205 if the
                // name starts with "Ver", in the same upper and lower case. The cursor moves on
                // only after a miss, so it stays on the first hit.
                gefunden = cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asString().startsWith(QString::number(nummer))
                           && cdsDaten->fieldByName(QStringLiteral("BEZEICHNUNG"))->asString().startsWith(text);
                if (!gefunden)
                    cdsDaten->next();
            }
        } else if (nachNr) {
            // A number alone must match in full, unlike the combined search: 12 does not find 120.
            gefunden = cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(nummer));
        } else if (nachBez) {
            gefunden = cdsDaten->locate(QStringLiteral("BEZEICHNUNG"), QVariant(text), loPartialKey);
        }
        if (gefunden)
            return;
        const int antwort = QVRUtils::ShowMessageDialog(
            QStringLiteral("Das gesuchte Konto wurde nicht gefunden!\r\rWenn Sie weiter suchen wollen, klicken Sie "
                           "bitte \"Ja\".\rWenn Sie ein neues Konto anlegen wollen, klicken Sie bitte \"Nein\"."),
            QVRUtils::mtInformation, QVRUtils::mbYesNoCancel);
        if (antwort == QVRUtils::mrYes)
            continue;
        // No opens the account plan and then ends the search; Cancel ends it at once. Only Yes
        // asks for new search terms.
        if (antwort == QVRUtils::mrNo)
            btnKontenplanClick();
        return;
    }
}

int TfrmBKonten::DoIt(int &pKostenstelleNummer)
{
    TfrmBKonten frm(QApplication::activeWindow());
    frm.iKostenstelleNummer = pKostenstelleNummer;
    const int ergebnis = frm.exec();
    // The caller's number changes only with a real choice. Called with 12, choosing 30 for the
    // budget plans returns ncPlanung and 30; closing the dialog returns ncHauptmenue and leaves
    // 12.
    if (ergebnis == ncAbrechnung || ergebnis == ncPlanung)
        pKostenstelleNummer = frm.iKostenstelleNummer;
    return ergebnis == ncAbrechnung || ergebnis == ncPlanung ? ergebnis : ncHauptmenue;
}
