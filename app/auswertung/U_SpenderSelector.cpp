/*
 * Lets the user choose the donor for a collective donation certificate, or all donors. FormShow
 * opens the dataset, whose hook writes a query joining donors with their addresses. OK returns a
 * list with the ID of the current donor, while the button for all returns a null list; both close
 * with 1. DoIt moves the list out of the dialog, so the caller owns it after the dialog is gone.
 */
#include "app/auswertung/U_SpenderSelector.h"

#include "app/U_Grid.h"
#include "app/auswertung/BerichtDialoge.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/SQLQuery.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QGroupBox>

TfrmSpenderSelector::TfrmSpenderSelector(QWidget *parent) : TfrmCustomGridDialog(parent)
{
    setObjectName(QStringLiteral("frmSpenderSelector"));
    FormCaption = QStringLiteral("Sammelspendenbescheinigung");
    lblTitel->setText(QStringLiteral("Sammelspendenbescheinigung"));
    lblInhalt->setText(QStringLiteral(
        "können mehrere Spenden einer Person im Kalenderjahr zusammengefasst  und auf einer Spendenbescheinigung, mit "
        "dem amtlich vorgeschriebenen Formular, als ein Betrag bescheinigt werden.\n"
        "Die Einzelspenden im Kalenderjahr müssen in einer Liste mit\n\n Beleg, Datum, Betrag  aufgelistet sein.\n\n"
        "Diese Liste mit den einzelnen Spenden können im nächsten  Button ausgewählt  und ausgedruckt werden.\n"
        "Wenn möglich sollte diese Liste auf die Rückseite der  amtlichen Spendenbescheinigung gedruckt werden. Die "
        "Liste kann jedoch auch als zweites Blatt der Spendenbescheinigung beigelegt werden."));
    fraGrid->grbGrid->setTitle(QStringLiteral("Spender"));
    btnAlle = BerichtDialoge::alleKnopf(this);
    // The null list, and not an empty one, marks the choice of all donors. This way also skips the
    // check in btnOKClick, so it closes with 1 even when the grid has no rows.
    connectClick(btnAlle, [this] {
        iSpenderListe.reset();
        done(1);
    });
    // The club ID is fetched again on each open. The inner join on ADRESSE_ID drops donors with no
    // matching address in the same club, so they cannot be picked here. Sorting by street after
    // both names gives donors of the same name a fixed order.
    cdsDaten->BeforeOpen = [this](TClientDataSet &) {
        const QString id = BerichtDialoge::vereinID();
        qryDaten->sql().clear();
        qryDaten->add(QStringLiteral(" SELECT S.ID, S.NAME_VORSATZ, S.NAME, S.VORNAME, "));
        qryDaten->add(QStringLiteral(" A.STRASSE, A.HAUSENUMMER, A.HAUSENUMMER_ZUSATZ, "));
        qryDaten->add(QStringLiteral(" A.PLZ, A.ORT "));
        qryDaten->add(QStringLiteral(" FROM SPENDER S, ADRESSE A "));
        qryDaten->add(QStringLiteral(" WHERE S.ADRESSE_ID = A.ID "));
        qryDaten->add(QStringLiteral(" AND S.VEREIN_ID = ") + id);
        qryDaten->add(QStringLiteral(" AND A.VEREIN_ID = ") + id);
        qryDaten->add(QStringLiteral(" ORDER BY S.NAME, S.VORNAME, A.STRASSE"));
    };
    resize(900, 520);
}

// Returns the dialog result and replaces whatever list the caller passed in. The caller has to
// test the result before the pointer, and the pointer before using it, because null is a regular
// answer together with 1.
int TfrmSpenderSelector::DoIt(std::unique_ptr<QStringList> &fSpenderListe)
{
    TfrmSpenderSelector frm(QApplication::activeWindow());
    const int ergebnis = frm.exec();
    // The dialog is a local object, so the list must be moved out before it is destroyed on
    // return.
    fSpenderListe = std::move(frm.iSpenderListe);
    return ergebnis;
}

void TfrmSpenderSelector::FormShow()
{
    TfrmCustomGridDialog::FormShow();
    // An open dataset has to be closed first, or open would not run the hook and the query again.
    cdsDaten->close();
    cdsDaten->open();
    // ID is selected by the query but not shown; btnOKClick reads it from the current row.
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NAME_VORSATZ"), QStringLiteral("Vorsatz"), 60},
                                   {QStringLiteral("NAME"), QStringLiteral("Name"), 120},
                                   {QStringLiteral("VORNAME"), QStringLiteral("Vorname"), 100},
                                   {QStringLiteral("STRASSE"), QStringLiteral("Straße"), 140},
                                   {QStringLiteral("HAUSENUMMER"), QStringLiteral("Hause Nr."), 70},
                                   {QStringLiteral("HAUSENUMMER_ZUSATZ"), QStringLiteral("Nr. Zusatz"), 70},
                                   {QStringLiteral("PLZ"), QStringLiteral("PLZ"), 60},
                                   {QStringLiteral("ORT"), QStringLiteral("Ort"), 120}});
    // more columns than the dialog is wide: the list scrolls sideways
    fraGrid->dbgDaten->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// Accepts the current row of the grid as the donor. With no row it shows a message and returns
// without calling done, so the dialog stays open and the button for all and cancelling remain
// available.
void TfrmSpenderSelector::btnOKClick()
{
    // without a donor in the list there is nothing to certify
    if (!cdsDaten->active() || cdsDaten->isEmpty()) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Es ist kein Spender ausgewählt. Bitte legen Sie zuerst einen "
                                                   "Spender an."),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
        return;
    }
    // The list gets exactly one entry, the ID as decimal text: a donor with ID 17 gives "17".
    iSpenderListe = std::make_unique<QStringList>();
    *iSpenderListe << QString::number(cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    // Comes last, since DoIt collects the list as soon as the dialog has ended.
    done(1);
}
