/*
 * Lets the user choose one account or one cost centre, or all of them, for a printout. The form
 * type set by DoID decides in cdsDatenBeforeOpen which of the two the grid lists; both queries
 * return the same two columns, so the rest of the dialog works alike for either. The closing
 * handlers put the number into fKontoNr, and DoID reads it after exec.
 */
#include "app/auswertung/U_SachkontenAuswaehlen.h"

#include "app/U_Grid.h"
#include "app/auswertung/BerichtDialoge.h"
#include "data/Kontenrollen.h"
#include "common/ui/QVRButton.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/SQLQuery.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

TfrmSachkontoAuswaehlen::TfrmSachkontoAuswaehlen(QWidget *parent) : TfrmCustomGridDialog(parent)
{
    setObjectName(QStringLiteral("frmSachkontoAuswaehlen"));
    FormCaption = QStringLiteral("Sachkonten auswählen");
    lblTitel->setText(QStringLiteral("Sachkonten auswählen"));
    lblInhalt->setText(QStringLiteral("Bitte wählen Sie im Rollbalken das zum Ausdrucken gewünschte Konto aus und "
                                      "bestätigen Sie mit OK."));
    fraGrid->grbGrid->setTitle(QStringLiteral("Kontenliste"));
    chkZuteilung = new QCheckBox(QStringLiteral("mit Zuteilung"), panRight);
    chkZuteilung->setObjectName(QStringLiteral("chkZuteilung"));
    chkZuteilung->hide();
    panRightLayout->addWidget(chkZuteilung);
    btnAlle = BerichtDialoge::alleKnopf(this);
    // Here -1 means all; 0 is what OK gives when the list has no row.
    connectClick(btnAlle, [this] {
        fKontoNr = -1;
        done(1);
    });
    cdsDaten->BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    resize(640, 480);
}

// For callers with no interest in the check box; its state ends up in a local variable and is
// dropped.
int TfrmSachkontoAuswaehlen::DoID(int aFormType, int &aKontoNr)
{
    bool zuteilen = false;
    return DoID(aFormType, aKontoNr, zuteilen);
}

int TfrmSachkontoAuswaehlen::DoID(int aFormType, int &aKontoNr, bool &aZuteilen)
{
    TfrmSachkontoAuswaehlen frm(QApplication::activeWindow());
    // Must be set before exec, because the query is composed while the dialog is being shown.
    frm.fFormType = aFormType;
    const int ergebnis = frm.exec();
    aKontoNr = frm.fKontoNr;
    aZuteilen = frm.chkZuteilung->isChecked();
    return ergebnis;
}

void TfrmSachkontoAuswaehlen::FormShow()
{
    TfrmCustomGridDialog::FormShow();
    // Closing first makes the open run BeforeOpen and the query again.
    cdsDaten->close();
    cdsDaten->open();
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NUMMER"), QStringLiteral("Nummer"), 80},
                                   {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 350}});
    // keeps all columns in view: the dialog grows to them
    fraGrid->dbgDaten->setShowAllColumns(true);
}

void TfrmSachkontoAuswaehlen::cdsDatenBeforeOpen()
{
    const QString id = BerichtDialoge::vereinID();
    qryDaten->sql().clear();
    // Lists accounts that appear in G_KONTO_NR of a booking and that pass the account condition
    // from Kontenrollen. DISTINCT gives one row per account, however many bookings it has.
    if (fFormType == 1) {
        qryDaten->add(QStringLiteral(" SELECT DISTINCT K.NUMMER, K.BEZEICHNUNG "));
        qryDaten->add(QStringLiteral(" FROM KONTO K, BUCHUNG B "));
        qryDaten->add(QStringLiteral(" WHERE K.NUMMER = B.G_KONTO_NR "));
        qryDaten->add(QStringLiteral(" AND ") + Kontenrollen::sqlSachkonto(QStringLiteral("B.G_KONTO_NR")));
        qryDaten->add(QStringLiteral(" AND K.VEREIN_ID = ") + id);
        qryDaten->add(QStringLiteral(" ORDER BY NUMMER "));
    } else {
        qryDaten->add(QStringLiteral(" SELECT DISTINCT K.NUMMER, K.BEZEICHNUNG "));
        qryDaten->add(QStringLiteral(" FROM ABRECHNUNG A "));
        // The full join keeps cost centres found in just one of the two tables and fills the
        // columns of the other with NULL. That is why KOSTENSTELLE is joined through either side:
        // for a cost centre with a plan but no settlement the comparison with A fails on NULL, and
        // the one with P finds it. An inner join would list only those having both.
        qryDaten->add(QStringLiteral(" FULL JOIN PLANUNG P ON A.KOSTENSTELLE_NUMMER = P.KOSTENSTELLE_NUMMER "));
        qryDaten->add(QStringLiteral(" AND A.VEREIN_ID = P.VEREIN_ID "));
        qryDaten->add(QStringLiteral(" JOIN KOSTENSTELLE K ON (K.NUMMER = A.KOSTENSTELLE_NUMMER "));
        qryDaten->add(QStringLiteral(" AND K.VEREIN_ID = A.VEREIN_ID ) "));
        qryDaten->add(QStringLiteral(" OR (K.NUMMER = P.KOSTENSTELLE_NUMMER "));
        qryDaten->add(QStringLiteral(" AND K.VEREIN_ID = P.VEREIN_ID ) "));
        // Filtering K is enough here, because each half of the join above ties the club of K to
        // that of A or P.
        qryDaten->add(QStringLiteral(" WHERE K.VEREIN_ID = ") + id);
        qryDaten->add(QStringLiteral(" ORDER BY K.NUMMER "));
    }
}

void TfrmSachkontoAuswaehlen::btnOKClick()
{
    // An empty or closed dataset has no current row to read, so the number becomes 0.
    fKontoNr = cdsDaten->active() && !cdsDaten->isEmpty() ? cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger() : 0;
    done(1);
}

// Leaves the same -1 as the button for all; only the result, 2 instead of 1, tells the two apart.
void TfrmSachkontoAuswaehlen::btnAbbrechenClick()
{
    fKontoNr = -1;
    done(2);
}

void TfrmSachkontoAuswaehlen::fraGriddbgDatenDblClick() { btnOKClick(); }
