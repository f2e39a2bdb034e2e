/*
 * Shows the accounts of the finance range and lets the user open, close or pick one for booking.
 * kontenBedingung narrows the list the base dialog loads, and zeileGewechselt fits the buttons to
 * the marked account. Opening, closing and the chart of accounts each end in neuLaden with the
 * account number, so the list shows the new state. Picking an open account stores its number in
 * iFKontoNr and ends the dialog with ncBuchung; DoIt hands both to the caller.
 */
#include "app/buchung/U_Finanzkonten.h"

#include "app/SectionNavigator.h"
#include "app/U_Grid.h"
#include "app/kontenplan/KontenSuche.h"
#include "app/kontenplan/U_Kontenplan.h"
#include "app/kontenplan/U_KontoEroeffnen.h"
#include "bookkeeping/BO_Buchung.h"
#include "data/Kontenrollen.h"
#include "common/ui/QVRButton.h"
#include "platform/format/QVRFormat.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTO_Konto.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>

namespace {
// Written into the account's Status on closing, so it is stored data and not just a display text.
const QString kNichtEroeffnet = QStringLiteral("nicht eröffnet");
} // namespace

TfrmFinanzkonten::TfrmFinanzkonten(QWidget *parent)
    : TKontenlisteDialog(QStringLiteral("Konto Nr."), parent)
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
    // The explanation's lines are broken for a column of this width: narrower,
    // each would wrap once more and the window grow beyond a small screen.
    setLinkeSpalteBreite(240);
    fraGrid->grbGrid->setTitle(QStringLiteral("Liste der Finanzkonten"));
    btnOK->setCaption(QStringLiteral("Konto &bebuchen"));

    btnEroeffnen = addKnopf("btnEroeffnen", QStringLiteral("Konto &eröffnen"));
    btnSchliessen = addKnopf("btnSchliessen", QStringLiteral("Konto &schließen"));
    btnKontenplan = addKnopf("btnKontenplan", QStringLiteral("&Kontenplan"));
    connectClick(btnEroeffnen, [this] { btnEroeffnenClick(); });
    connectClick(btnSchliessen, [this] { btnSchliessenClick(); });
    connectClick(btnKontenplan, [this] { btnKontenplanClick(); });
    fraGrid->dbgDaten->setShowAllColumns(true);
    resize(760, 520);
}

// The number is handed out whatever the result. After a cancel it is -1, or the account last
// marked when the chart of accounts was opened, so the caller has to look at the result first.
int TfrmFinanzkonten::DoIt(int &aFKontoNr)
{
    TfrmFinanzkonten frm(QApplication::activeWindow());
    const int ergebnis = frm.exec();
    aFKontoNr = frm.iFKontoNr;
    return ergebnis;
}

// The parts are joined in this order: the second begins with AND and needs the WHERE of the first.
// Accounts named 'frei' are left out.
QStringList TfrmFinanzkonten::kontenBedingung() const
{
    return {QStringLiteral(" WHERE BEZEICHNUNG <> 'frei' "), QStringLiteral(" AND ") + Kontenrollen::sqlIn(Kontenrollen::kFinanzkonten, QStringLiteral("NUMMER"))};
}

void TfrmFinanzkonten::FormShow()
{
    TfrmCustomGridDialog::FormShow();
    cdsDaten->open();
}

void TfrmFinanzkonten::done(int result)
{
    TfrmCustomGridDialog::done(result);
    // Closed after the base has ended the dialog; the account number must be in iFKontoNr by then,
    // as no row can be read any more.
    if (cdsDaten->active())
        cdsDaten->close();
}

// A number of -1 means no account is marked. Of the open and close buttons at most one is visible.
// btnOK stays enabled for an unopened account too, because btnOKClick then offers to open it.
void TfrmFinanzkonten::zeileGewechselt()
{
    const bool konto = nummer() != -1;
    btnOK->setEnabled(konto);
    btnKontenplan->setEnabled(cdsDaten->active());
    btnEroeffnen->setVisible(konto && !eroeffnet());
    btnSchliessen->setVisible(konto && eroeffnet());
}

void TfrmFinanzkonten::btnEroeffnenClick()
{
    const int n = nummer();
    if (n == -1)
        return;
    if (TfrmKontoEroeffnen::DoIt(n) != 1)
        return;
    BuchungBO *bo = BuchungBO::getInstance();
    // Fetched after the opening dialog has closed, so the update builds on the account as that
    // dialog left it and does not write back an older state.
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
    // A balance of half a cent or more either way counts (0,005 is refused,
    // 0,004 is none), so the tie rounds away from zero here.
    if (QVRFormat::roundHalfAway(bo->getGesamteSaldo(vereinID(), n) * 100.0) != 0) {
        // A refused closing leaves before anything is changed, so the account keeps its status.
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
    // Kept in the member, not in a local, because it is also the number DoIt hands out if the user
    // then leaves without picking an account.
    iFKontoNr = nummer();
    TfrmKontenplan::DoIt(1, iFKontoNr);
    neuLaden(iFKontoNr);
}

void TfrmFinanzkonten::btnOKClick()
{
    const int n = nummer();
    if (n == -1)
        return;
    if (!eroeffnet()) {
        const QString nr = QString::number(n);
        if (QVRUtils::ShowMessageDialog(QStringLiteral("Es können nur eröffnete Konten bebucht werden! \rDas Konto ")
                                            + nr + QStringLiteral(" ist bisher nicht eröffnet.") + QStringLiteral("\r")
                                            + QStringLiteral("\r") + QStringLiteral("Wollen Sie das Konto ") + nr
                                            + QStringLiteral(" eröffnen ?"),
                                        QVRUtils::mtInformation, QVRUtils::mbYesNo)
            == QVRUtils::mrYes)
            btnEroeffnenClick();
        // Checked again because the user may have declined or broken off the opening, and because
        // reloading may have left another row marked. Booking goes on with the same account n or
        // not at all.
        if (nummer() != n || !eroeffnet())
            return;
    }
    iFKontoNr = n;
    done(ncBuchung);
}

void TfrmFinanzkonten::fraGridbtnSuchenClick()
{
    // The search can end with the wish for a new account; that case leads on to the chart of
    // accounts, the other results need nothing more.
    if (KontenSuche::suchen(cdsDaten, QStringLiteral("Konto"), KontenSuche::kNichtGefundenEditor)
        == KontenSuche::TErgebnis::Neu)
        btnKontenplanClick();
}
