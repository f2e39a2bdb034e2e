#include "app/kontenplan/U_Kontenauswaehlen.h"

#include "app/QVRApplication.h"
#include "app/U_Grid.h"
#include "app/kontenplan/KontenSuche.h"
#include "app/kontenplan/U_Kontenplan.h"
#include "app/kontenplan/U_KontoEroeffnen.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/SQLQuery.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>

namespace {
int vereinID() { return QVRVerein ? QVRVerein->ID : -1; }

// The lines of each group's query after " SELECT * FROM KONTO ".
QStringList gruppenBedingung(int pKontoGroup)
{
    switch (pKontoGroup) {
    case 7:
        return {QStringLiteral(" WHERE BEZEICHNUNG <> 'frei' "), QStringLiteral(" AND (((NUMMER >909 AND NUMMER <930) "),
                QStringLiteral("    OR(NUMMER >944 AND NUMMER <948) "), QStringLiteral("    OR(NUMMER >949 AND NUMMER <953)) "),
                QStringLiteral(" OR (NUMMER = 934 OR NUMMER = 940 OR NUMMER = -1)) ")};
    case 8:
        return {QStringLiteral(" WHERE BEZEICHNUNG <> 'frei'"), QStringLiteral(" AND ((NUMMER > 929 "),
                QStringLiteral(" AND NUMMER < 941 "), QStringLiteral(" AND NUMMER <> 939) "), QStringLiteral(" OR (NUMMER = -1))")};
    case 11:
        return {QStringLiteral(" WHERE ((NUMMER > 99 "), QStringLiteral(" AND NUMMER <900) "), QStringLiteral(" OR NUMMER = 990) "),
                QStringLiteral(" AND BEZEICHNUNG <> 'frei'")};
    case 12:
        return {QStringLiteral(" WHERE ((NUMMER > 199 "), QStringLiteral(" AND NUMMER <900) "), QStringLiteral(" OR NUMMER = 990) "),
                QStringLiteral(" AND BEZEICHNUNG <> 'frei'")};
    default:
        // An unknown group offers nothing rather than the whole chart.
        return {QStringLiteral(" WHERE 1 = 0 ")};
    }
}
} // namespace

TfrmKontenauswaehlen::TfrmKontenauswaehlen(int pKontoGroup, QWidget *parent)
    : TfrmCustomGridDialog(parent), iKontoGroup(pKontoGroup)
{
    setObjectName(QStringLiteral("frmKontenauswaehlen"));
    FormCaption = QStringLiteral("Konto auswählen");
    lblTitel->setText(QStringLiteral("Konto auswählen"));
    lblInhalt->setText(QStringLiteral(
        "Wählen Sie das Konto aus der Liste und klicken Sie auf \"OK\" oder doppelt auf die Zeile.\n\n"
        "Nur eröffnete Finanzkonten können bebucht werden: ein Konto, das noch nicht eröffnet ist, "
        "eröffnen Sie mit \"Konto eröffnen\".\n\n"
        "Ein neues Konto legen Sie über \"Kontenplan\" an.\n\n"
        "Mit der Lupe \"Suchen\" oben rechts suchen Sie ein Konto nach Nummer oder Bezeichnung."));
    fraGrid->grbGrid->setTitle(suchTitel(pKontoGroup));

    auto *knoepfe = new QHBoxLayout;
    const auto knopf = [this, knoepfe](const char *name, const QString &caption) {
        auto *b = new TQVRButton(panRight);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        knoepfe->addWidget(b);
        return b;
    };
    btnEroeffnen = knopf("btnEroeffnen", QStringLiteral("Konto &eröffnen"));
    btnKontenplan = knopf("btnKontenplan", QStringLiteral("&Kontenplan"));
    knoepfe->addStretch(1);
    panRightLayout->addLayout(knoepfe);
    connectClick(btnEroeffnen, [this] { btnEroeffnenClick(); });
    connectClick(btnKontenplan, [this] { btnKontenplanClick(); });

    cdsDaten->BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    connect(cdsDaten, &TClientDataSet::scrolled, this, [this] { zeileGewechselt(); });
    resize(760, 520);
}

QString TfrmKontenauswaehlen::suchTitel(int pKontoGroup)
{
    switch (pKontoGroup) {
    case 7:
        return QStringLiteral("USt Konto");
    case 8:
        return QStringLiteral("VSt Konto");
    default:
        return QStringLiteral("Gegenkonto");
    }
}

int TfrmKontenauswaehlen::DoIt(int pKontoGroup, int &pKontoNr)
{
    TfrmKontenauswaehlen frm(pKontoGroup, QApplication::activeWindow());
    frm.iKontoNr = pKontoNr;
    const int ergebnis = frm.exec();
    pKontoNr = ergebnis == 1 ? frm.iKontoNr : -1;
    return ergebnis == 1 ? 1 : 2;
}

void TfrmKontenauswaehlen::cdsDatenBeforeOpen()
{
    qryDaten->sql().clear();
    qryDaten->add(QStringLiteral(" SELECT * FROM KONTO "));
    for (const QString &zeile : gruppenBedingung(iKontoGroup))
        qryDaten->add(zeile);
    qryDaten->add(QStringLiteral(" AND VEREIN_ID = ") + QString::number(vereinID()));
    qryDaten->add(QStringLiteral(" ORDER BY NUMMER "));
}

void TfrmKontenauswaehlen::cdsDatenAfterOpen()
{
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NUMMER"), QStringLiteral("Konto Nr. "), 80},
                                   {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 330},
                                   {QStringLiteral("STATUS"), QStringLiteral("Status"), 160}});
    // keeps all columns in view: the dialog grows to them
    fraGrid->dbgDaten->setShowAllColumns(true);
    if (fZielNummer != -1)
        cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(fZielNummer));
    zeileGewechselt();
}

void TfrmKontenauswaehlen::FormShow()
{
    TfrmCustomGridDialog::FormShow();
    fZielNummer = iKontoNr;
    cdsDaten->open();
}

int TfrmKontenauswaehlen::nummer() const
{
    return cdsDaten->active() && !cdsDaten->isEmpty() ? cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger()
                                                       : -1;
}

bool TfrmKontenauswaehlen::offen() const
{
    return nummer() == -1 || cdsDaten->fieldByName(QStringLiteral("STATUS"))->asString().isEmpty();
}

void TfrmKontenauswaehlen::zeileGewechselt()
{
    btnOK->setEnabled(nummer() != -1);
    btnEroeffnen->setEnabled(!offen());
}

void TfrmKontenauswaehlen::neuLaden(int aNummer)
{
    fZielNummer = aNummer;
    cdsDaten->disableControls();
    cdsDaten->close();
    cdsDaten->open();
    cdsDaten->enableControls();
}

void TfrmKontenauswaehlen::btnEroeffnenClick()
{
    const int n = nummer();
    if (n == -1 || offen())
        return;
    if (TfrmKontoEroeffnen::DoIt(n) == 1)
        neuLaden(n);
}

void TfrmKontenauswaehlen::btnKontenplanClick()
{
    if (iKontoNr == -1)
        iKontoNr = nummer();
    if (TfrmKontenplan::DoIt(3, iKontoNr) == 1)
        neuLaden(iKontoNr);
}

void TfrmKontenauswaehlen::btnOKClick()
{
    const int n = nummer();
    if (n == -1)
        return;
    if (!offen()) {
        if (QVRUtils::ShowMessageDialog(QStringLiteral("Es können nur eröffnete Konten bebucht werden! \rDas Konto ")
                                            + QString::number(n) + QStringLiteral(" ist bisher nicht eröffnet.")
                                            + QStringLiteral("\r") + QStringLiteral("\r")
                                            + QStringLiteral("Wollen Sie nun es eröffnen ?"),
                                        QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
            == QVRUtils::mrYes)
            btnEroeffnenClick();
    }
    // The account asked about, whatever the answer.
    iKontoNr = n;
    done(1);
}

void TfrmKontenauswaehlen::btnAbbrechenClick()
{
    iKontoNr = -1;
    done(2);
}

void TfrmKontenauswaehlen::fraGriddbgDatenDblClick()
{
    TQVRApplication::deliverSafely([this] {
        btnOKClick();
        return true;
    });
}

void TfrmKontenauswaehlen::fraGridbtnSuchenClick()
{
    if (KontenSuche::suchen(cdsDaten, suchTitel(iKontoGroup), KontenSuche::kNichtGefundenAuswahl)
        == KontenSuche::TErgebnis::Neu)
        btnKontenplanClick();
}
