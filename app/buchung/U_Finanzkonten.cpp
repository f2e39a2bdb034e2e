#include "app/buchung/U_Finanzkonten.h"

#include "app/QVRApplication.h"
#include "app/SectionNavigator.h"
#include "app/U_Grid.h"
#include "app/kontenplan/KontenSuche.h"
#include "app/kontenplan/U_Kontenplan.h"
#include "app/kontenplan/U_KontoEroeffnen.h"
#include "bookkeeping/BO_Buchung.h"
#include "common/ui/QVRButton.h"
#include "platform/format/QVRFormat.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTO_Konto.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>

namespace {
int vereinID() { return QVRVerein ? QVRVerein->ID : -1; }
const QString kNichtEroeffnet = QStringLiteral("nicht eröffnet");
} // namespace

TfrmFinanzkonten::TfrmFinanzkonten(QWidget *parent)
    : TfrmCustomGridDialog(parent)
{
    setObjectName(QStringLiteral("frmFinanzkonten"));
    FormCaption = QStringLiteral("Finanzkonten");
    lblTitel->setText(QStringLiteral("Finanzkonten verwalten"));
    lblInhalt->setText(QStringLiteral(
        "Es können nur eröffnete\nFinanzkonten bebucht werden.\n\nUm ein Finanzkonto zu eröffnen,\nmarkieren Sie es "
        "im Auswahlfenster\nund klicken Sie anschließend auf\nden Button \" Konto eröffnen\".\n\nWählen Sie ein "
        "eröffnetes\nFinanzkonto aus und klicken Sie\ndanach auf den Button \" Konto\nbebuchen \", um Buchungen "
        "auf\ndem ausgewählten Finanzkonto\nvornehmen zu können.\n\nUm neue Finanzkonten\nhinzuzufügen oder den "
        "Namen\nbestehender Konten zu ändern,\nklicken Sie bitte auf den Button\n\"Kontenplan\".\n\nWenn Sie das "
        "Konto suchen wollen, klicken Sie bitte auf das Icon mit der Lupe \"Suchen\" oben rechts."));
    fraGrid->grbGrid->setTitle(QStringLiteral("Liste der Finanzkonten"));
    btnOK->setCaption(QStringLiteral("Konto &bebuchen"));

    auto *knoepfe = new QHBoxLayout;
    const auto knopf = [this, knoepfe](const char *name, const QString &caption) {
        auto *b = new TQVRButton(panRight);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        knoepfe->addWidget(b);
        return b;
    };
    btnEroeffnen = knopf("btnEroeffnen", QStringLiteral("Konto &eröffnen"));
    btnSchliessen = knopf("btnSchliessen", QStringLiteral("Konto &schließen"));
    btnKontenplan = knopf("btnKontenplan", QStringLiteral("&Kontenplan"));
    knoepfe->addStretch(1);
    panRightLayout->addLayout(knoepfe);
    connectClick(btnEroeffnen, [this] { btnEroeffnenClick(); });
    connectClick(btnSchliessen, [this] { btnSchliessenClick(); });
    connectClick(btnKontenplan, [this] { btnKontenplanClick(); });

    cdsDaten->BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    connect(cdsDaten, &TClientDataSet::scrolled, this, [this] { zeileGewechselt(); });
    fraGrid->dbgDaten->setShowAllColumns(true);
    resize(760, 520);
}

int TfrmFinanzkonten::DoIt(int &aFKontoNr)
{
    TfrmFinanzkonten frm(QApplication::activeWindow());
    const int ergebnis = frm.exec();
    aFKontoNr = frm.iFKontoNr;
    return ergebnis;
}

void TfrmFinanzkonten::cdsDatenBeforeOpen()
{
    qryDaten->sql().clear();
    qryDaten->add(QStringLiteral(" SELECT * FROM KONTO "));
    qryDaten->add(QStringLiteral(" WHERE BEZEICHNUNG <> 'frei' "));
    qryDaten->add(QStringLiteral(" AND NUMMER > 99 "));
    qryDaten->add(QStringLiteral(" AND NUMMER < 200 "));
    qryDaten->add(QStringLiteral(" AND VEREIN_ID = ") + QString::number(vereinID()));
    qryDaten->add(QStringLiteral(" ORDER BY NUMMER "));
}

void TfrmFinanzkonten::cdsDatenAfterOpen()
{
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NUMMER"), QStringLiteral("Konto Nr."), 80},
                                   {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 330},
                                   {QStringLiteral("STATUS"), QStringLiteral("Status"), 160}});
    if (fZielNummer != -1)
        cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(fZielNummer));
    zeileGewechselt();
}

void TfrmFinanzkonten::FormShow()
{
    TfrmCustomGridDialog::FormShow();
    cdsDaten->open();
}

void TfrmFinanzkonten::done(int result)
{
    TfrmCustomGridDialog::done(result);
    if (cdsDaten->active())
        cdsDaten->close();
}

int TfrmFinanzkonten::nummer() const
{
    return cdsDaten->active() && !cdsDaten->isEmpty() ? cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger()
                                                       : -1;
}

bool TfrmFinanzkonten::offen() const
{
    return cdsDaten->fieldByName(QStringLiteral("STATUS"))->asString().isEmpty();
}

void TfrmFinanzkonten::zeileGewechselt()
{
    const bool konto = nummer() != -1;
    btnOK->setEnabled(konto);
    btnKontenplan->setEnabled(cdsDaten->active());
    btnEroeffnen->setVisible(konto && !offen());
    btnSchliessen->setVisible(konto && offen());
}

void TfrmFinanzkonten::neuLaden(int aNummer)
{
    fZielNummer = aNummer;
    cdsDaten->disableControls();
    cdsDaten->close();
    cdsDaten->open();
    cdsDaten->enableControls();
}

void TfrmFinanzkonten::btnEroeffnenClick()
{
    const int n = nummer();
    if (n == -1)
        return;
    if (TfrmKontoEroeffnen::DoIt(n) != 1)
        return;
    BuchungBO *bo = BuchungBO::getInstance();
    if (const auto konto = bo->getKontoByNummer(vereinID(), n)) {
        konto->SollDrucken = 1;
        bo->updateKonto(konto);
    }
    neuLaden(n);
}

void TfrmFinanzkonten::btnSchliessenClick()
{
    const int n = nummer();
    if (n == -1)
        return;
    BuchungBO *bo = BuchungBO::getInstance();
    // Compared in whole cents: a balance that rounds to 0,00 is no balance.
    if (QVRFormat::roundHalfAway(bo->getGesamteSaldo(vereinID(), n) * 100.0) != 0) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Das Finanzkonto ") + QString::number(n)
                                        + QStringLiteral(" muss einen Saldo von Null ausweisen!"),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
        return;
    }
    if (const auto konto = bo->getKontoByNummer(vereinID(), n)) {
        konto->Status = kNichtEroeffnet;
        bo->updateKonto(konto);
    }
    neuLaden(n);
}

void TfrmFinanzkonten::btnKontenplanClick()
{
    iFKontoNr = nummer();
    TfrmKontenplan::DoIt(1, iFKontoNr);
    neuLaden(iFKontoNr);
}

void TfrmFinanzkonten::btnOKClick()
{
    const int n = nummer();
    if (n == -1)
        return;
    if (!offen()) {
        const QString nr = QString::number(n);
        if (QVRUtils::ShowMessageDialog(QStringLiteral("Es können nur eröffnete Konten bebucht werden! \rDas Konto ")
                                            + nr + QStringLiteral(" ist bisher nicht eröffnet.") + QStringLiteral("\r")
                                            + QStringLiteral("\r") + QStringLiteral("Wollen Sie das Konto ") + nr
                                            + QStringLiteral(" eröffnen ?"),
                                        QVRUtils::mtInformation, QVRUtils::mbYesNo)
            == QVRUtils::mrYes)
            btnEroeffnenClick();
        if (nummer() != n || !offen())
            return;
    }
    iFKontoNr = n;
    done(ncBuchung);
}

void TfrmFinanzkonten::fraGriddbgDatenDblClick()
{
    TQVRApplication::deliverSafely([this] {
        btnOKClick();
        return true;
    });
}

void TfrmFinanzkonten::fraGridbtnSuchenClick()
{
    if (KontenSuche::suchen(cdsDaten, QStringLiteral("Konto"), KontenSuche::kNichtGefundenEditor)
        == KontenSuche::TErgebnis::Neu)
        btnKontenplanClick();
}
