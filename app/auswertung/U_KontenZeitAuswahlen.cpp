/*
 * Lets the user choose an account and a period for a journal. DoIt stores the account kind and the
 * period kind before exec, because FormShow fills the period box from one and cdsDatenBeforeOpen
 * picks the account query by the other. OK and a double click return the current account, and the
 * button for all returns 0 in its place. The period number is the index in the box plus 1, which
 * turns into 0 when the box is empty.
 */
#include "app/auswertung/U_KontenZeitAuswahlen.h"

#include "app/U_Grid.h"
#include "app/auswertung/BerichtDialoge.h"
#include "data/Kontenrollen.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRSpeedButton.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/SQLQuery.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmKontenZeitAuswahlen::TfrmKontenZeitAuswahlen(QWidget *parent) : TfrmCustomGridDialog(parent)
{
    setObjectName(QStringLiteral("frmKontenZeitAuswahlen"));
    FormCaption = QStringLiteral("Journal auswählen");
    lblTitel->setText(QStringLiteral("Journal auswählen"));
    lblInhalt->setText(
        QStringLiteral("Bitte wählen Sie den Zeitraum und das entsprechende Konto oder alle Konten aus."));
    fraGrid->grbGrid->setTitle(QStringLiteral("Kontenliste:"));
    fraGrid->btnSuchen->hide();

    auto *zeile = new QHBoxLayout;
    lblZeit = new QLabel(panRight);
    lblZeit->setObjectName(QStringLiteral("lblZeit"));
    cmbZeit = new QComboBox(panRight);
    cmbZeit->setObjectName(QStringLiteral("cmbZeit"));
    cmbZeit->setMinimumWidth(160);
    zeile->addWidget(lblZeit);
    zeile->addWidget(cmbZeit);
    zeile->addStretch(1);
    // Index 0 puts the period row above the account grid.
    panRightLayout->insertLayout(0, zeile);

    btnAlle = BerichtDialoge::alleKnopf(this);
    // The chosen period still counts here; only the account is replaced by 0.
    connectClick(btnAlle, [this] {
        fKontoNr = 0;
        fZeitNr = cmbZeit->currentIndex() + 1;
        done(1);
    });
    cdsDaten->BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    resize(640, 480);
}

int TfrmKontenZeitAuswahlen::DoIt(int aKontoType, int afZeit, int &aKontoNr, int &aZeitNr)
{
    TfrmKontenZeitAuswahlen frm(QApplication::activeWindow());
    // Both kinds have to be in place before exec, since the dialog evaluates them while it is
    // being shown.
    frm.fKontoType = aKontoType;
    frm.fZeit = afZeit;
    const int ergebnis = frm.exec();
    aKontoNr = frm.fKontoNr;
    aZeitNr = frm.fZeitNr;
    return ergebnis;
}

void TfrmKontenZeitAuswahlen::FormShow()
{
    TfrmCustomGridDialog::FormShow();
    fKontoNr = -1;
    cmbZeit->clear();
    // Kind 1 offers months and kind 2 quarters; with any other value the box stays empty and
    // hidden, and the label alone says that the whole year is meant.
    if (fZeit == 1) {
        lblZeit->setText(QStringLiteral("Monat"));
        cmbZeit->addItems(BerichtDialoge::monate());
    } else if (fZeit == 2) {
        lblZeit->setText(QStringLiteral("Quartal"));
        cmbZeit->addItems(BerichtDialoge::quartale());
    } else {
        lblZeit->setText(QStringLiteral("jährlich"));
    }
    cmbZeit->setVisible(fZeit == 1 || fZeit == 2);
    // An empty box gets index -1, so the later + 1 gives period 0 for the year; the third month,
    // index 2, gives 3.
    cmbZeit->setCurrentIndex(cmbZeit->count() > 0 ? 0 : -1);
    cdsDaten->close();
    cdsDaten->open();
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NUMMER"), QStringLiteral("Konto Nr."), 80},
                                   {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 350}});
    // keeps all columns in view: the dialog grows to them
    fraGrid->dbgDaten->setShowAllColumns(true);
}

// Composes the account query for the kind in fKontoType each time the dataset opens. Every branch
// supplies NUMMER and BEZEICHNUNG, which the grid columns and btnOKClick need.
void TfrmKontenZeitAuswahlen::cdsDatenBeforeOpen()
{
    const QString id = BerichtDialoge::vereinID();
    qryDaten->sql().clear();
    // Reads the accounts directly, without joining bookings, so a financial account with no
    // booking is listed too. Entries named 'frei' are left out.
    if (fKontoType == 1) {
        qryDaten->add(QStringLiteral(" SELECT * FROM KONTO "));
        qryDaten->add(QStringLiteral(" WHERE ") + Kontenrollen::sqlIn(Kontenrollen::kFinanzkonten, QStringLiteral("NUMMER")));
        qryDaten->add(QStringLiteral(" AND BEZEICHNUNG <> 'frei' "));
        // an account written without a status counts as opened, as in the accounts list
        qryDaten->add(QStringLiteral(" AND COALESCE(STATUS, '') = ''"));
        qryDaten->add(QStringLiteral(" AND VEREIN_ID = ") + id);
        qryDaten->add(QStringLiteral(" ORDER BY NUMMER "));
    } else if (fKontoType == 2) {
        // The inner join keeps only accounts that occur in S_KONTO_NR of a booking, and DISTINCT
        // reduces an account with many bookings to one row.
        qryDaten->add(QStringLiteral(" SELECT DISTINCT K.NUMMER, K.BEZEICHNUNG FROM KONTO K"));
        qryDaten->add(QStringLiteral(" JOIN BUCHUNG B ON K.NUMMER = B.S_KONTO_NR "));
        // The club conditions belong to the join and not to the WHERE below. AND binds tighter
        // than OR, so at the end of that chain they would limit just its last alternative and let
        // accounts of other clubs through.
        qryDaten->add(QStringLiteral(" AND B.VEREIN_ID = ") + id);
        qryDaten->add(QStringLiteral(" AND K.VEREIN_ID = ") + id);
        // 909 to 929 without 925, 944 to 948, 950 to 954 and 939
        qryDaten->add(QStringLiteral(" WHERE (%1 AND NUMMER <> %2)").arg(Kontenrollen::sqlIn(Kontenrollen::kUmsatzsteuer)).arg(Kontenrollen::kSteuerfrei));
        qryDaten->add(QStringLiteral(" OR %1 ").arg(Kontenrollen::sqlIn(Kontenrollen::kEmpfaengerSteuer)));
        qryDaten->add(QStringLiteral(" OR %1 ").arg(Kontenrollen::sqlIn(Kontenrollen::kSonderumsatz)));
        qryDaten->add(QStringLiteral(" OR (NUMMER = %1) ").arg(Kontenrollen::kNichtAbzugsfaehig));
        qryDaten->add(QStringLiteral(" ORDER BY NUMMER "));
    } else {
        // Reached for every kind other than 1 and 2.
        qryDaten->add(QStringLiteral(" SELECT DISTINCT K.NUMMER,K.BEZEICHNUNG FROM KONTO K "));
        qryDaten->add(QStringLiteral(" JOIN BUCHUNG B ON K.NUMMER = B.S_KONTO_NR "));
        qryDaten->add(QStringLiteral(" AND B.VEREIN_ID = ") + id);
        qryDaten->add(QStringLiteral(" AND K.VEREIN_ID = ") + id);
        // 930 to 940 without 939
        qryDaten->add(QStringLiteral(" WHERE ") + Kontenrollen::sqlIn(Kontenrollen::kVorsteuer));
        // This account is offered under kind 2 instead, where it is added explicitly.
        qryDaten->add(QStringLiteral(" AND NUMMER <> %1 ").arg(Kontenrollen::kNichtAbzugsfaehig));
        qryDaten->add(QStringLiteral(" ORDER BY NUMMER "));
    }
}

void TfrmKontenZeitAuswahlen::btnOKClick()
{
    fZeitNr = cmbZeit->currentIndex() + 1;
    // With no row to read the account becomes 0, the value that also stands for all accounts.
    fKontoNr = cdsDaten->active() && !cdsDaten->isEmpty() ? cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger() : 0;
    done(1);
}

// Sets both numbers to -1, so that a cancelled dialog cannot be mistaken for account 0 or period
// 0.
void TfrmKontenZeitAuswahlen::btnAbbrechenClick()
{
    fKontoNr = -1;
    fZeitNr = -1;
    done(2);
}

void TfrmKontenZeitAuswahlen::fraGriddbgDatenDblClick() { btnOKClick(); }
