/*
 * Lets the user create, refill or remove budget plans of one cost centre for several years at
 * once. Years move as plain text between three lists: selectable, to be filled, and existing.
 * Nothing is stored while they move; btnOKClick reads the final position of the years, fetches the
 * source lines from a settlement or another plan, and passes everything to the business object in
 * one call. fPlanJahre keeps the years that had a plan at the start, which is how a plan about to
 * be lost is recognised later.
 */
#include "app/kosten/U_PlanungHinzufuegen.h"

#include "app/kosten/KostenListe.h"
#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Verein.h"
#include "common/ui/QVRSpeedButton.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"

#include <QApplication>
#include <QFrame>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the lists and buttons and connects them. The cost centre is not known yet, so the lists
// stay empty until FormShow.
TfrmPlanungHinzufuegen::TfrmPlanungHinzufuegen(QWidget *parent)
    : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmPlanungHinzufuegen"));
    FormCaption = QStringLiteral("Planung Hinzufügen");
    lblTitel->setText(QStringLiteral("Planung Jahre "));
    lblInhalt->setText(QStringLiteral("Planung Jahre fuer Kostenstelle hinzufuegen"));

    auto *kopf = new QHBoxLayout;
    kopf->addWidget(new QLabel(QStringLiteral("Kostenstelle:"), panRight));
    editKostenstelle = new QLineEdit(panRight);
    editKostenstelle->setObjectName(QStringLiteral("editKostenstelle"));
    QVRUtils::SetReadOnlyLook(editKostenstelle, true);
    kopf->addWidget(editKostenstelle, 1);
    panRightLayout->addLayout(kopf);

    auto *quelle = new QGroupBox(QStringLiteral("übernahmen von der"), panRight);
    auto *q = new QHBoxLayout(quelle);
    rbtAbrechnung = new QRadioButton(QStringLiteral("Abrechnung"), quelle);
    rbtAbrechnung->setObjectName(QStringLiteral("rbtAbrechnung"));
    // Set before the toggled handlers are connected, so it loads nothing; FormShow makes the first
    // call to quelleWaehlen.
    rbtAbrechnung->setChecked(true);
    rbtPlanung = new QRadioButton(QStringLiteral("Planung"), quelle);
    rbtPlanung->setObjectName(QStringLiteral("rbtPlanung"));
    q->addWidget(rbtAbrechnung);
    q->addWidget(rbtPlanung);
    q->addWidget(new QLabel(QStringLiteral("des Jahres "), quelle));
    cmbJahre = new QComboBox(quelle);
    cmbJahre->setObjectName(QStringLiteral("cmbJahre"));
    cmbJahre->setEditable(true);
    cmbJahre->setInsertPolicy(QComboBox::NoInsert);
    q->addWidget(cmbJahre);
    q->addStretch(1);
    panRightLayout->addWidget(quelle);

    auto liste = [this](const char *name) {
        auto *l = new QListWidget(panRight);
        l->setObjectName(QLatin1String(name));
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Sorting works on text, which for four-digit years equals the order by number. A year
        // moved back therefore returns to its place instead of the end.
        l->setSortingEnabled(true);
        return l;
    };
    auto knopf = [this](const char *name, const QString &caption) {
        auto *b = new TQVRSpeedButton(panRight);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        return b;
    };
    ListAvailableJahre = liste("ListAvailableJahre");
    ListUebnehmenPlanungen = liste("ListUebnehmenPlanungen");
    listActiveJahre = liste("listActiveJahre");
    sbtAddOne = knopf("sbtAddOne", QStringLiteral(">"));
    sbtAddAll = knopf("sbtAddAll", QStringLiteral(">>"));
    sbtRemoveOne = knopf("sbtRemoveOne", QStringLiteral("<"));
    sbtRemoveAll = knopf("sbtRemoveAll", QStringLiteral("<<"));
    sbtRemoveFromAcitve = knopf("sbtRemoveFromAcitve", QStringLiteral("<"));
    sbtRemoveAllFromActive = knopf("sbtRemoveAllFromActive", QStringLiteral("<<"));
    auto *raster = new QGridLayout;
    raster->addWidget(new QLabel(QStringLiteral("Auswählbare Planungen:"), panRight), 0, 0);
    raster->addWidget(new QLabel(QStringLiteral("Zu  übernehmende Planungen:"), panRight), 0, 2);
    raster->addWidget(new QLabel(QStringLiteral("Existierte Planungen:"), panRight), 0, 4);
    raster->addWidget(ListAvailableJahre, 1, 0);
    auto *links = new QVBoxLayout;
    for (TQVRSpeedButton *b : {sbtAddOne, sbtAddAll, sbtRemoveOne, sbtRemoveAll})
        links->addWidget(b);
    links->addStretch(1);
    raster->addLayout(links, 1, 1);
    raster->addWidget(ListUebnehmenPlanungen, 1, 2);
    auto *rechts = new QVBoxLayout;
    for (TQVRSpeedButton *b : {sbtRemoveFromAcitve, sbtRemoveAllFromActive})
        rechts->addWidget(b);
    rechts->addStretch(1);
    raster->addLayout(rechts, 1, 3);
    raster->addWidget(listActiveJahre, 1, 4);
    panRightLayout->addLayout(raster, 1);

    connect(sbtAddOne, &TQVRSpeedButton::clicked, this, [this] { verschieben(ListAvailableJahre, ListUebnehmenPlanungen, false); });
    connect(sbtAddAll, &TQVRSpeedButton::clicked, this, [this] { verschieben(ListAvailableJahre, ListUebnehmenPlanungen, true); });
    connect(sbtRemoveOne, &TQVRSpeedButton::clicked, this, [this] { verschieben(ListUebnehmenPlanungen, ListAvailableJahre, false); });
    connect(sbtRemoveAll, &TQVRSpeedButton::clicked, this, [this] { verschieben(ListUebnehmenPlanungen, ListAvailableJahre, true); });
    // Existing years go to the middle list, not straight to the left one. Removing a plan thus
    // takes two moves: 2025 from right to middle, then from middle to left.
    connect(sbtRemoveFromAcitve, &TQVRSpeedButton::clicked, this,
            [this] { verschieben(listActiveJahre, ListUebnehmenPlanungen, false); });
    connect(sbtRemoveAllFromActive, &TQVRSpeedButton::clicked, this,
            [this] { verschieben(listActiveJahre, ListUebnehmenPlanungen, true); });
    connect(ListAvailableJahre, &QListWidget::itemDoubleClicked, this,
            [this] { verschieben(ListAvailableJahre, ListUebnehmenPlanungen, false); });
    connect(ListUebnehmenPlanungen, &QListWidget::itemDoubleClicked, this,
            [this] { verschieben(ListUebnehmenPlanungen, ListAvailableJahre, false); });
    connect(listActiveJahre, &QListWidget::itemDoubleClicked, this,
            [this] { verschieben(listActiveJahre, ListUebnehmenPlanungen, false); });
    // Switching the source raises toggled on both buttons, once with false and once with true.
    // Reacting to true alone loads the years once.
    connect(rbtAbrechnung, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            quelleWaehlen(1);
    });
    connect(rbtPlanung, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            quelleWaehlen(2);
    });
    connect(cmbJahre, &QComboBox::textActivated, this, [this] { jahrGewechselt(); });
    connect(cmbJahre->lineEdit(), &QLineEdit::editingFinished, this, [this] { jahrGewechselt(); });
    // The lists take the spare height; the dialog buttons keep theirs.
    panBottom->setMinimumHeight(panBottom->sizeHint().height());
    resize(760, 460);
}

// Fills the lists for the cost centre set by DoIt and resets earlier moves, so each showing starts
// from the stored plans.
void TfrmPlanungHinzufuegen::FormShow()
{
    TfrmCustomDialog::FormShow();
    BetriebWirtschaftBO *bo = BetriebWirtschaftBO::getInstance();
    if (const auto k = bo->getKostenstelleByNummer(QVRVerein->ID, iKostenstelleNummer))
        editKostenstelle->setText(QString::number(k->Nummer) + QLatin1Char(' ') + k->Bezeichnung);
    fPlanJahre = bo->getPlanungJahrList(QVRVerein->ID, iKostenstelleNummer);
    listActiveJahre->clear();
    listActiveJahre->addItems(fPlanJahre);
    ListAvailableJahre->clear();
    // Offers 20 years from the register year on, without those already planned: from 2024 these
    // are 2024 to 2043, and with a plan for 2025 there are 19 left. An existing plan outside this
    // span still appears on the right.
    for (int jahr = QVRVerein->RegisterJahr; jahr < QVRVerein->RegisterJahr + 20; ++jahr)
        if (!fPlanJahre.contains(QString::number(jahr)))
            ListAvailableJahre->addItem(QString::number(jahr));
    if (listActiveJahre->count() > 0)
        listActiveJahre->item(0)->setSelected(true);
    if (ListAvailableJahre->count() > 0)
        ListAvailableJahre->item(0)->setSelected(true);
    ListUebnehmenPlanungen->clear();
    iSourceJahr = QVRVerein->RegisterJahr;
    if (rbtAbrechnung->isChecked())
        quelleWaehlen(1);
}

// Loads the years the source can offer: 1 takes the club-years, 2 the plan years of this cost
// centre. iSourceJahr survives the switch and stays displayed even if the new list lacks it;
// btnOKClick deals with a club-year that does not exist.
void TfrmPlanungHinzufuegen::quelleWaehlen(int pSource)
{
    iSource = pSource;
    fFuellen = true;
    cmbJahre->clear();
    cmbJahre->addItems(pSource == 1 ? VereinBO::getInstance()->getVereinJahrList(QVRVerein->Nummer, QVRVerein->VereinType->ID)
                                    : BetriebWirtschaftBO::getInstance()->getPlanungJahrList(QVRVerein->ID, iKostenstelleNummer));
    cmbJahre->setCurrentIndex(cmbJahre->findText(QString::number(iSourceJahr)));
    // Written after setCurrentIndex, which empties the edit line when findText returned -1.
    cmbJahre->setEditText(QString::number(iSourceJahr));
    fFuellen = false;
}

// Takes over the source year when the text is a number; otherwise the last valid year is written
// back, so iSourceJahr never holds unreadable input.
void TfrmPlanungHinzufuegen::jahrGewechselt()
{
    if (fFuellen)
        return;
    bool ok = false;
    const int jahr = cmbJahre->currentText().trimmed().toInt(&ok);
    if (ok)
        iSourceJahr = jahr;
    else
        cmbJahre->setEditText(QString::number(iSourceJahr));
}

// Moves the selected entries, or all of them with pAlle, from one list to the other.
void TfrmPlanungHinzufuegen::verschieben(QListWidget *pVon, QListWidget *pNach, bool pAlle)
{
    // The index advances only past an entry that stays. With 2024, 2025 and 2026 and the first two
    // selected, taking 2024 puts 2025 at index 0, where it is checked next; a plain count upwards
    // would skip it.
    for (int i = 0; i < pVon->count();) {
        QListWidgetItem *item = pVon->item(i);
        if (pAlle || item->isSelected()) {
            pNach->addItem(item->text());
            // takeItem hands ownership to the caller, so the entry has to be deleted here. Its
            // text has been copied to the target list before that.
            delete pVon->takeItem(i);
        } else {
            ++i;
        }
    }
}

// Turns the entries of a list back into numbers, in the order shown.
QList<int> TfrmPlanungHinzufuegen::jahre(const QListWidget *pListe)
{
    QList<int> out;
    for (int i = 0; i < pListe->count(); ++i)
        out << pListe->item(i)->text().toInt();
    return out;
}

// Checks, asks and fetches before anything is stored. A refused question or a missing club-year
// returns with the dialog still open and the lists as arranged.
void TfrmPlanungHinzufuegen::btnOKClick()
{
    // Picks up a source year that was typed but not yet confirmed by leaving the field.
    jahrGewechselt();
    // The whole left list goes along, including years that never had a plan. The question below
    // names just those in fPlanJahre: with 2025 moved back among 2026 and 2027, it mentions 2025
    // alone.
    const QList<int> loeschen = jahre(ListAvailableJahre);
    // A year moved back from the existing plans loses its plan: only after a yes.
    QStringList verloren;
    for (int jahr : loeschen)
        if (fPlanJahre.contains(QString::number(jahr)))
            verloren << QString::number(jahr);
    if (!verloren.isEmpty()
        && !QVRUtils::AskDelete(QStringLiteral("Die Planung der Jahre ") + verloren.join(QStringLiteral(", "))
                                + QStringLiteral(" wird gelöscht.\rWollen Sie die Planung wirklich löschen?")))
        return;
    BetriebWirtschaftBO *bo = BetriebWirtschaftBO::getInstance();
    const QList<int> ziele = jahre(ListUebnehmenPlanungen);
    TDTOList<PlanungDTO> quelle;
    // The source matters only when there are years to fill. A pure removal passes an empty list
    // and works even if the source year has no club-year.
    if (!ziele.isEmpty()) {
        if (iSource == 1) {
            const auto verein = VereinBO::getInstance()->getVerein(QVRVerein->Nummer, QVRVerein->VereinType->ID, iSourceJahr);
            if (!verein) {
                QVRUtils::ShowMessageDialog(QStringLiteral("Für das Jahr ") + QString::number(iSourceJahr)
                                                + QStringLiteral(" gibt es kein Vereinsjahr dieses Vereins."),
                                            QVRUtils::mtInformation, QVRUtils::mbOK);
                return;
            }
            // The two calls differ in how the year is given. A settlement is found through the ID
            // of its own club-year; a plan lies under the current club ID and needs iSourceJahr as
            // well.
            quelle = bo->getPlanungList(verein->ID, iKostenstelleNummer);
        } else {
            quelle = bo->getPlanungList(QVRVerein->ID, iKostenstelleNummer, iSourceJahr);
        }
    }
    bo->uebernehmenPlanung(QVRVerein->ID, iKostenstelleNummer, loeschen, ziele, quelle);
    // The result 1 tells the calling form that plans changed and a reload is due.
    done(1);
}

int TfrmPlanungHinzufuegen::DoIt(int pKostenstelleNummer)
{
    // The number must be set before exec, since FormShow reads the plans by it.
    TfrmPlanungHinzufuegen frm(QApplication::activeWindow());
    frm.iKostenstelleNummer = pKostenstelleNummer;
    return frm.exec();
}
