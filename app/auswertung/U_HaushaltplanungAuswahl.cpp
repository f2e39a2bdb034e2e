/*
 * Lets the user choose a cost centre in a grid and, beside it, the plan years to print. Selecting
 * another row refills the list of available years, and the buttons or a double click move years
 * between that list and the one to print. OK collects the second list together with the current
 * cost centre, while the button for all closes the dialog with -1 and no list. DoIt passes the
 * number and the ownership of the list to its caller.
 */
#include "app/auswertung/U_HaushaltplanungAuswahl.h"

#include "app/U_Grid.h"
#include "app/auswertung/BerichtDialoge.h"
#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRSpeedButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/SQLQuery.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TfrmHaushaltplanungAuswahl::TfrmHaushaltplanungAuswahl(QWidget *parent) : TfrmCustomGridDialog(parent)
{
    setObjectName(QStringLiteral("frmHaushaltplanungAuswahl"));
    FormCaption = QStringLiteral("Haushaltspläne");
    lblTitel->setText(QStringLiteral("Haushaltspläne"));
    lblInhalt->setText(QStringLiteral("Bitte wählen Sie zuerst die Kostenstelle und das Jahr aus und klicken Sie dann "
                                      "auf Planung und Jahr hinzufügen."));
    fraGrid->grbGrid->setTitle(QStringLiteral("Kostenstellen"));
    fraGrid->btnSuchen->hide();

    // the grid on the left, the plan years on the right
    panRightLayout->removeWidget(fraGrid);
    auto *zeile = new QHBoxLayout;
    zeile->addWidget(fraGrid, 1);
    auto *grbPlanungen = new QGroupBox(QStringLiteral("Planungen"), panRight);
    grbPlanungen->setObjectName(QStringLiteral("grbPlanungen"));
    auto *gl = new QGridLayout(grbPlanungen);
    // Both lists sort themselves, so a year that is moved back returns to its place. The order is
    // by text, which suits years of four digits: "2023" comes before "2024". Extended selection
    // allows several years to be moved in one go.
    const auto liste = [grbPlanungen](const char *aName) {
        auto *l = new QListWidget(grbPlanungen);
        l->setObjectName(QLatin1String(aName));
        l->setSortingEnabled(true);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setMinimumWidth(110);
        return l;
    };
    lstAuswaehlbar = liste("lstAuswaehlbar");
    lstDrucken = liste("lstDrucken");
    gl->addWidget(new QLabel(QStringLiteral("Auswählbare Planungen:"), grbPlanungen), 0, 0);
    gl->addWidget(new QLabel(QStringLiteral("Zu  druckende Planungen:"), grbPlanungen), 0, 2);
    gl->addWidget(lstAuswaehlbar, 1, 0);
    gl->addWidget(lstDrucken, 1, 2);
    auto *knoepfe = new QVBoxLayout;
    // Each call appends its button to the same column, so the order of the calls is the order from
    // top to bottom.
    const auto knopf = [grbPlanungen, knoepfe](const char *aName, const QString &aCaption) {
        auto *b = new TQVRButton(grbPlanungen);
        b->setObjectName(QLatin1String(aName));
        b->setCaption(aCaption);
        b->setDesignedSize(QSize(40, 25));
        knoepfe->addWidget(b);
        return b;
    };
    btnHinzu = knopf("btnHinzu", QStringLiteral(">"));
    btnAlleHinzu = knopf("btnAlleHinzu", QStringLiteral(">>"));
    btnWeg = knopf("btnWeg", QStringLiteral("<"));
    btnAlleWeg = knopf("btnAlleWeg", QStringLiteral("<<"));
    knoepfe->addStretch(1);
    gl->addLayout(knoepfe, 1, 1);
    zeile->addWidget(grbPlanungen);
    panRightLayout->addLayout(zeile, 1);

    connectClick(btnHinzu, [this] { verschieben(lstAuswaehlbar, lstDrucken); });
    connect(lstAuswaehlbar, &QListWidget::itemDoubleClicked, this, [this] { verschieben(lstAuswaehlbar, lstDrucken); });
    // verschieben moves selected entries only, hence the selectAll before it.
    connectClick(btnAlleHinzu, [this] {
        lstAuswaehlbar->selectAll();
        verschieben(lstAuswaehlbar, lstDrucken);
    });
    connectClick(btnWeg, [this] { verschieben(lstDrucken, lstAuswaehlbar); });
    connect(lstDrucken, &QListWidget::itemDoubleClicked, this, [this] { verschieben(lstDrucken, lstAuswaehlbar); });
    connectClick(btnAlleWeg, [this] { verschieben(lstDrucken, lstAuswaehlbar); });

    btnAlle = BerichtDialoge::alleKnopf(this);
    // Closes with 1 without going through btnOKClick, so the check for an empty print list does
    // not apply. The reset makes sure that the caller receives a null list.
    connectClick(btnAlle, [this] {
        iKostenstelleNummer = -1;
        iJahrList.reset();
        done(1);
    });
    // The statement is rebuilt on each open with the club ID valid at that moment. DISTINCT is
    // needed because the join yields one row per plan: a cost centre with three plans would
    // otherwise appear three times. Both tables are limited to the club, since the join itself
    // compares nothing but the cost centre number.
    cdsDaten->BeforeOpen = [this](TClientDataSet &) {
        const QString id = BerichtDialoge::vereinID();
        qryDaten->sql().clear();
        qryDaten->add(QStringLiteral(" SELECT DISTINCT K.NUMMER, K.BEZEICHNUNG "));
        qryDaten->add(QStringLiteral(" FROM KOSTENSTELLE K "));
        qryDaten->add(QStringLiteral(" JOIN PLANUNG P ON P.KOSTENSTELLE_NUMMER = K.NUMMER "));
        qryDaten->add(QStringLiteral(" AND P.VEREIN_ID = ") + id);
        qryDaten->add(QStringLiteral(" AND K.VEREIN_ID = ") + id);
        qryDaten->add(QStringLiteral(" ORDER BY K.NUMMER "));
    };
    // Reacts only when the signal carries no field. A change to a single field must not reload the
    // lists, because reloading throws away the years already picked.
    connect(dscDaten, &TDataSource::dataChanged, this, [this](TField *field) {
        if (!field)
            kostenstelleGewechselt();
    });
    resize(860, 480);
}

int TfrmHaushaltplanungAuswahl::DoIt(int &pKostenstelleNummer, std::unique_ptr<QStringList> &pJahrList)
{
    TfrmHaushaltplanungAuswahl frm(QApplication::activeWindow());
    const int ergebnis = frm.exec();
    // Cancelling leaves the initial -1 and null list, the same values the button for all delivers,
    // so the caller has to look at the result first.
    pKostenstelleNummer = frm.iKostenstelleNummer;
    pJahrList = std::move(frm.iJahrList);
    return ergebnis;
}

void TfrmHaushaltplanungAuswahl::FormShow()
{
    TfrmCustomGridDialog::FormShow();
    // The close forces the open to run the query again through BeforeOpen.
    cdsDaten->close();
    cdsDaten->open();
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NUMMER"), QStringLiteral("Nummer"), 70},
                                   {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 220}});
    // keeps all columns in view: the dialog grows to them
    fraGrid->dbgDaten->setShowAllColumns(true);
    // Fills the years for the first row whether or not opening has already signalled it; a second
    // run does no harm, as the lists are cleared first.
    kostenstelleGewechselt();
}

// Empties both lists before loading the years of the current row. This keeps the years to print
// tied to the cost centre selected in the grid, which btnOKClick depends on when it reads the two
// separately.
void TfrmHaushaltplanungAuswahl::kostenstelleGewechselt()
{
    lstAuswaehlbar->clear();
    lstDrucken->clear();
    // Without an open, filled dataset or a club both lists stay empty, and OK then answers with
    // its message.
    if (!cdsDaten->active() || cdsDaten->isEmpty() || !QVRVerein)
        return;
    lstAuswaehlbar->addItems(BetriebWirtschaftBO::getInstance()->getPlanungJahrList(
        QVRVerein->ID, cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger()));
}

// Moves the selected entries without copying them: takeItem gives up ownership and addItem hands
// it to the target list. selectedItems returns its own list of pointers, so taking entries out
// does not disturb the loop. The row is looked up anew for each entry because rows shift: with
// rows 0 and 2 selected, the second entry is at row 1 once the first is gone.
void TfrmHaushaltplanungAuswahl::verschieben(QListWidget *aVon, QListWidget *aNach)
{
    for (QListWidgetItem *item : aVon->selectedItems())
        aNach->addItem(aVon->takeItem(aVon->row(item)));
}

void TfrmHaushaltplanungAuswahl::btnOKClick()
{
    // With no year to print the dialog stays open and its result fields remain untouched.
    if (lstDrucken->count() == 0) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Bitte wählen Sie zuerst die Kostenstelle und das Jahr aus\rund "
                                                   "klicken Sie dann auf Planung und Jahr hinzufügen"),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
        return;
    }
    // Takes every entry of the print list, selected or not, in its sorted order.
    iJahrList = std::make_unique<QStringList>();
    for (int i = 0; i < lstDrucken->count(); ++i)
        *iJahrList << lstDrucken->item(i)->text();
    iKostenstelleNummer = cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger();
    done(1);
}
