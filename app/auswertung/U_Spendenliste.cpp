/*
 * Shows the donation receipts of the club with their donors and returns the ID of the chosen one.
 * The hook set in the constructor writes the query when FormShow opens the dataset, and a
 * calculated field adds the kind of donation as text. The state of the check box lives in a global
 * variable, so it outlasts the dialog: FormShow restores it and each toggle writes it back. DoIt
 * reads both results once exec has returned.
 */
#include "app/auswertung/U_Spendenliste.h"

#include "app/U_Grid.h"
#include "app/auswertung/BerichtDialoge.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRSpeedButton.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/SQLQuery.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QScreen>
#include <QVBoxLayout>

TfrmSpendenliste::TfrmSpendenliste(QWidget *parent) : TfrmCustomGridDialog(parent)
{
    setObjectName(QStringLiteral("frmSpendenliste"));
    lblTitel->setText(QStringLiteral("Spenden verwalten"));
    lblInhalt->setText(QStringLiteral(
        "Hier können Spenden(Zuwendungen) verwaltet und Zuwendungsbescheinigungen erstellt werden.\n\nHinweis:\n"
        "Wer vorsätzlich oder grob fahrlässig eine unrichtige Zuwendungsbestätigung erstellt oder wer veranlasst, dass "
        "Zuwendungen nicht zu dem in der Zuwendungsbestätigung angegebenen steuerbegünstigten Zweck verwendet, haftet "
        "für die Steuer, die dem Fiskus durch einen etwaigen Abzug der Zuwendungen beim Zuwendenden entgeht."));
    fraGrid->grbGrid->setTitle(QStringLiteral("Spendenliste:"));
    fraGrid->btnSuchen->hide();
    chkHacken = new QCheckBox(QStringLiteral("Haken manuell einsetzen"), panRight);
    chkHacken->setObjectName(QStringLiteral("chkHacken"));
    chkHacken->hide();
    panRightLayout->addWidget(chkHacken);
    // Takes effect at once and not on OK, so cancelling does not undo a change.
    connect(chkHacken, &QCheckBox::toggled, this, [](bool an) { QVRSpendquittungManuellHacken = an; });

    // Receipts and donors are matched by an inner join, so a receipt whose donor is not found in
    // the same club is left out. The order is by donor name, not by date.
    cdsDaten->BeforeOpen = [this](TClientDataSet &) {
        const QString id = BerichtDialoge::vereinID();
        qryDaten->sql().clear();
        qryDaten->add(QStringLiteral(" SELECT * FROM SPEND_QUITTUNG SQ, SPENDER S "));
        qryDaten->add(QStringLiteral(" WHERE S.ID = SQ.SPENDER_ID "));
        qryDaten->add(QStringLiteral(" AND S.VEREIN_ID = ") + id);
        qryDaten->add(QStringLiteral(" AND SQ.VEREIN_ID = ") + id);
        qryDaten->add(QStringLiteral(" ORDER BY S.NAME, S.VORNAME "));
    };
    // The query does not deliver this column; OnCalcFields fills it for each record, and the grid
    // shows it in place of the bare number. The 15 characters hold the longest text, "Sach Spend"
    // with 10.
    cdsDaten->addCalcField(QStringLiteral("SPEND_ART_BEZEICHNUNG"), TFieldType::String, 15);
    cdsDaten->OnCalcFields = [](TClientDataSet &ds) {
        // findField may return null where fieldByName expects the field to exist; a missing
        // SPEND_ART then counts as 0 and gives an empty text.
        TField *art = ds.findField(QStringLiteral("SPEND_ART"));
        ds.fieldByName(QStringLiteral("SPEND_ART_BEZEICHNUNG"))
            ->setAsString(spendArtBezeichnung(art ? art->asInteger() : 0));
    };
    resize(900, 520);
}

QString TfrmSpendenliste::spendArtBezeichnung(int aArt)
{
    return aArt == 1 ? QStringLiteral("Geld Spend") : aArt == 2 ? QStringLiteral("Sach Spend") : QString();
}

int TfrmSpendenliste::DoIt(int &aSpendID, bool &aHacken)
{
    TfrmSpendenliste frm(QApplication::activeWindow());
    const int ergebnis = frm.exec();
    // After cancelling, the ID is still the initial 0.
    aSpendID = frm.fSpendID;
    aHacken = frm.chkHacken->isChecked();
    return ergebnis;
}

void TfrmSpendenliste::FormShow()
{
    FormCaption = QStringLiteral("Spendenverwaltung");
    TfrmCustomGridDialog::FormShow();
    // Centres the dialog in the part of the screen left free by task bars. For a free area of 1920
    // x 1040 at the origin and a dialog of 900 x 520 this is (959, 519) - (449, 259), so the
    // corner goes to (510, 260). Without a screen the position stays as it is.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Reopening runs the query again, so the list shows the current receipts.
    cdsDaten->close();
    cdsDaten->open();
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NAME"), QStringLiteral("Name"), 120},
                                   {QStringLiteral("VORNAME"), QStringLiteral("Vorname"), 100},
                                   {QStringLiteral("SPEND_ART_BEZEICHNUNG"), QStringLiteral("Spend Art"), 90},
                                   {QStringLiteral("DATUM"), QStringLiteral("Datum"), 80},
                                   {QStringLiteral("BETRAG"), QStringLiteral("Betrag"), 80},
                                   {QStringLiteral("BEMERKUNG"), QStringLiteral("Bemerkung"), 160},
                                   {QStringLiteral("SACHBEZEICHNUNG"), QStringLiteral("Sachbezeichnung"), 160}});
    // more columns than the dialog is wide: the list scrolls sideways
    fraGrid->dbgDaten->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A changed state fires toggled, which just writes the same value back into the global
    // variable.
    chkHacken->setChecked(QVRSpendquittungManuellHacken);
    QVRSpendquittungManuellHacken = chkHacken->isChecked();
}

void TfrmSpendenliste::btnOKClick()
{
    // Falls back to 0 when there is no row. That equals the ID after cancelling, but here the
    // result is 1.
    fSpendID = cdsDaten->active() && !cdsDaten->isEmpty() ? cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger() : 0;
    done(1);
}

// A double click on a row is a shortcut for selecting it and pressing OK.
void TfrmSpendenliste::fraGriddbgDatenDblClick() { btnOKClick(); }
