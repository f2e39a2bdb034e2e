#include "app/kontenplan/U_BKontoAuswaehlen.h"

#include "app/QVRApplication.h"
#include "app/U_Grid.h"
#include "app/kontenplan/KontenSuche.h"
#include "app/kontenplan/U_Kostenstellen.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRKnopfZeile.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/SQLQuery.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {
int vereinID() { return QVRVerein ? QVRVerein->ID : -1; }
} // namespace

TfrmBKontoAuswaehlen::TfrmBKontoAuswaehlen(int aFormType, QWidget *parent)
    : TfrmCustomGridDialog(parent), fFormType(aFormType)
{
    setObjectName(QStringLiteral("frmBKontoAuswaehlen"));
    FormCaption = QStringLiteral("Auswahlfenster Kostenstelle für betriebswirtschaftliche Abrechnungen");
    lblTitel->setText(QStringLiteral("Kostenstelle auswählen"));
    lblInhalt->setText(QStringLiteral(
        "Wählen Sie die Kostenstelle aus der Liste und klicken Sie auf \"OK\" oder doppelt auf die Zeile.\n\n"
        "Eine neue Kostenstelle legen Sie über \"Kontenplan\" an.\n\n"
        "Mit der Lupe \"Suchen\" oben rechts suchen Sie eine Kostenstelle nach Nummer oder Bezeichnung."));
    fraGrid->grbGrid->setTitle(QStringLiteral("Kostenstellen"));

    btnKontenplan = TQVRKnopfZeile(panRight, panRightLayout).add("btnKontenplan", QStringLiteral("&Kontenplan"));
    btnKontenplan->hide();
    connectClick(btnKontenplan, [this] { btnKontenplanClick(); });

    cdsDaten->BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    resize(700, 500);
}

int TfrmBKontoAuswaehlen::DoIt(int aFormType, int &aBKontoNr)
{
    TfrmBKontoAuswaehlen frm(aFormType, QApplication::activeWindow());
    const int ergebnis = frm.exec();
    aBKontoNr = frm.fBKontoNr;
    return ergebnis;
}

void TfrmBKontoAuswaehlen::cdsDatenBeforeOpen()
{
    qryDaten->sql().clear();
    qryDaten->add(QStringLiteral(" SELECT * FROM KOSTENSTELLE "));
    qryDaten->add(QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(vereinID()));
    qryDaten->add(QStringLiteral(" ORDER BY NUMMER "));
}

void TfrmBKontoAuswaehlen::cdsDatenAfterOpen()
{
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NUMMER"), QStringLiteral("Konto Nr."), 80},
                                   {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 330}});
    // keeps all columns in view: the dialog grows to them
    fraGrid->dbgDaten->setShowAllColumns(true);
    if (fZielNummer != -1)
        cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(fZielNummer));
    okFreigeben();
}

void TfrmBKontoAuswaehlen::FormShow()
{
    TfrmCustomGridDialog::FormShow();
    btnKontenplan->setVisible(fFormType == 1);
    cdsDaten->open();
}

void TfrmBKontoAuswaehlen::okFreigeben()
{
    btnOK->setEnabled(cdsDaten->active() && !cdsDaten->isEmpty());
}

void TfrmBKontoAuswaehlen::btnKontenplanClick()
{
    int nummer = fBKontoNr;
    // What the editor stored is listed however it was closed; the list
    // moves to the cost centre it ended on only after OK.
    const int vorher = cdsDaten->active() && !cdsDaten->isEmpty()
                           ? cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger()
                           : -1;
    if (TfrmKostenstellen::DoIt(nummer) == 1) {
        fBKontoNr = nummer;
        fZielNummer = nummer;
    } else {
        fZielNummer = vorher;
    }
    cdsDaten->disableControls();
    cdsDaten->close();
    cdsDaten->open();
    cdsDaten->enableControls();
}

void TfrmBKontoAuswaehlen::btnOKClick()
{
    if (!cdsDaten->active() || cdsDaten->isEmpty())
        return;
    fBKontoNr = cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger();
    done(1);
}

void TfrmBKontoAuswaehlen::fraGriddbgDatenDblClick()
{
    TQVRApplication::runSafely([this] { btnOKClick(); });
}

void TfrmBKontoAuswaehlen::fraGridbtnSuchenClick()
{
    if (KontenSuche::suchen(cdsDaten, QStringLiteral("Kostenstelle"), KontenSuche::kNichtGefundenEditor)
        == KontenSuche::TErgebnis::Neu)
        btnKontenplanClick();
}
