#include "app/kontenplan/U_Kontenauswaehlen.h"

#include "app/U_Grid.h"
#include "app/kontenplan/KontenSuche.h"
#include "app/kontenplan/U_Kontenplan.h"
#include "app/kontenplan/U_KontoEroeffnen.h"
#include "data/Kontenrollen.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "platform/dataset/ClientDataSet.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>

namespace {
namespace K = Kontenrollen;

// The lines of each group's query after " SELECT * FROM KONTO ".
QStringList gruppenBedingung(int pKontoGroup)
{
    switch (pKontoGroup) {
    case 7: {
        // VAT accounts: 910 to 929, 945 to 947, 950 to 952, 934, 940 and -1 (none)
        const K::TKonten ust{K::kUmsatzsteuer.von + 1, K::kUmsatzsteuer.bis};
        const K::TKonten empfaenger{K::kEmpfaengerSteuer.von + 1, K::kEmpfaengerSteuer.bis - 1};
        const K::TKonten sonder{K::kSonderumsatz.von, K::kSonderumsatz.bis - 2};
        return {QStringLiteral(" WHERE BEZEICHNUNG <> 'frei' "), QStringLiteral(" AND (%1 ").arg(K::sqlIn(ust)),
                QStringLiteral("    OR %1 ").arg(K::sqlIn(empfaenger)), QStringLiteral("    OR %1 ").arg(K::sqlIn(sonder)),
                QStringLiteral(" OR NUMMER = %1 OR NUMMER = %2 OR NUMMER = -1) ")
                    .arg(K::kVStBerichtigung)
                    .arg(K::kSondervorauszahlung)};
    }
    case 8:
        // input-tax accounts: 930 to 940 without 939, and -1 (none)
        return {QStringLiteral(" WHERE BEZEICHNUNG <> 'frei'"), QStringLiteral(" AND ((%1 ").arg(K::sqlIn(K::kVorsteuer)),
                QStringLiteral(" AND NUMMER <> %1) ").arg(K::kNichtAbzugsfaehig), QStringLiteral(" OR (NUMMER = -1))")};
    case 11:
        return {QStringLiteral(" WHERE (%1 OR %2) ")
                    .arg(Kontenrollen::sqlIn(Kontenrollen::kFinanzkonten, QStringLiteral("NUMMER")),
                         Kontenrollen::sqlSachkonto(QStringLiteral("NUMMER"))),
                QStringLiteral(" AND BEZEICHNUNG <> 'frei'")};
    case 12:
        return {QStringLiteral(" WHERE ") + Kontenrollen::sqlSachkonto(QStringLiteral("NUMMER")),
                QStringLiteral(" AND BEZEICHNUNG <> 'frei'")};
    default:
        // An unknown group offers nothing rather than the whole chart.
        return {QStringLiteral(" WHERE 1 = 0 ")};
    }
}
} // namespace

TfrmKontenauswaehlen::TfrmKontenauswaehlen(int pKontoGroup, QWidget *parent)
    : TKontenlisteDialog(QStringLiteral("Konto Nr. "), parent), iKontoGroup(pKontoGroup)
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

    btnEroeffnen = addKnopf("btnEroeffnen", QStringLiteral("Konto &eröffnen"));
    btnKontenplan = addKnopf("btnKontenplan", QStringLiteral("&Kontenplan"));
    connectClick(btnEroeffnen, [this] { btnEroeffnenClick(); });
    connectClick(btnKontenplan, [this] { btnKontenplanClick(); });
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

QStringList TfrmKontenauswaehlen::kontenBedingung() const
{
    return gruppenBedingung(iKontoGroup);
}

void TfrmKontenauswaehlen::FormShow()
{
    TfrmCustomGridDialog::FormShow();
    fZielNummer = iKontoNr;
    cdsDaten->open();
}

bool TfrmKontenauswaehlen::offen() const
{
    return nummer() == -1 || eroeffnet();
}

void TfrmKontenauswaehlen::zeileGewechselt()
{
    btnOK->setEnabled(nummer() != -1);
    btnEroeffnen->setEnabled(!offen());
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

void TfrmKontenauswaehlen::fraGridbtnSuchenClick()
{
    if (KontenSuche::suchen(cdsDaten, suchTitel(iKontoGroup), KontenSuche::kNichtGefundenAuswahl)
        == KontenSuche::TErgebnis::Neu)
        btnKontenplanClick();
}
