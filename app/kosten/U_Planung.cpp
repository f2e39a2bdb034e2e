/*
 * Shows and edits the budget plan of one cost centre and year beside the amounts settled on it in
 * a separately chosen club-year. cdsDaten holds the plan lines, lstSaldo the settled sums per
 * counter account, and vergleichen matches them by account number for the current line.
 * Aktualisieren reloads both lists, while a change of one year reopens just the list it concerns.
 * An edited line stays in cdsDaten until speichern turns it into a DTO, passes it to the business
 * object, drops the local change and reads the plan again. iState tells speichern which way to
 * store: 3 inserts, anything else updates; 1 is the state at rest.
 */
#include "app/kosten/U_Planung.h"

#include "app/SectionNavigator.h"
#include "app/U_Grid.h"
#include "app/kontenplan/U_Kostenstellen.h"
#include "app/kosten/KostenDialoge.h"
#include "app/kosten/KostenListe.h"
#include "app/kosten/KostenstelleWahl.h"
#include "app/kosten/U_PlanungHinzufuegen.h"
#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "data/Kontenrollen.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVREdit.h"
#include "platform/format/QVRFormat.h"
#include "common/ui/QVRSpeedButton.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTOA_Planung.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QString vid() { return QString::number(QVRVerein->ID); }
} // namespace

// Builds the controls first and connects the handlers last, so filling and configuring them here
// triggers no reload. No data is read yet: DoIt sets the cost centre after construction, and
// FormShow loads it.
TfrmPlanung::TfrmPlanung(QWidget *parent)
    : TfrmCustomMainForm(parent)
{
    setObjectName(QStringLiteral("frmPlanung"));
    FormCaption = QStringLiteral("Betr. wirtschftl. Abrechnung & Erstellung eines Haushaltsplanes");
    // Both years start at the register year but move independently afterwards, so a plan for 2025
    // can be compared with the bookings of 2023.
    iPlanungJahr = QVRVerein->RegisterJahr;
    iSaldoJahr = QVRVerein->RegisterJahr;

    btnAbrechnung->hide();
    btnBetriebswirtschaft = addToolButton("btnBetriebswirtschaft", QStringLiteral("Betriebs-\r&wirtschaft"));
    btnPlanungHinzufuegen = addToolButton("btnPlanungHinzufuegen", QStringLiteral("Planung/Jahr\rhinzu&fügen"));
    btnKostenstellenVerwalten = addToolButton("btnKostenstellenVerwalten", QStringLiteral("&Kostenstellen\rverwalten"));
    // The result code closes the window and also tells DoIt which pKommvon to hand back.
    connectClick(btnBetriebswirtschaft, [this] { done(ncAbrechnung); });
    connectClick(btnPlanungHinzufuegen, [this] { jahrHinzufuegen(); });
    connectClick(btnKostenstellenVerwalten, [] { TfrmKostenstellen::DoIt(); });

    // Cost centre, plan year and register year of the comparison.
    auto *mittel = static_cast<QVBoxLayout *>(panMittel->layout());
    grbKostenstelle = new QGroupBox(QStringLiteral("Veranstaltung"), panMittel);
    grbKostenstelle->setObjectName(QStringLiteral("grbKostenstelle"));
    // two rows: cost centre and plan year; the compared year and the total balance
    auto *zeilen = new QVBoxLayout(grbKostenstelle);
    auto *box = new QHBoxLayout;
    auto *jahre = new QHBoxLayout;
    zeilen->addLayout(box);
    zeilen->addLayout(jahre);
    const auto ks = KostenstelleWahl::anlegen(grbKostenstelle, box);
    mseKostenstelleNummer = ks.nummer;
    sbtKostenstelle = ks.auswahl;
    lblKostenstelleBez = ks.bezeichnung;
    box->addWidget(new QLabel(QStringLiteral("Planung Jahr"), grbKostenstelle));
    cmbPlanungJahr = new QComboBox(grbKostenstelle);
    cmbPlanungJahr->setObjectName(QStringLiteral("cmbPlanungJahr"));
    cmbPlanungJahr->setEditable(true);
    // Typed text must not become a list entry: a year without a plan may be typed, and the
    // handlers decide what counts as a year.
    cmbPlanungJahr->setInsertPolicy(QComboBox::NoInsert);
    cmbPlanungJahr->setMinimumWidth(170);
    box->addWidget(cmbPlanungJahr);
    lblSaldoJahrListe = new QLabel(grbKostenstelle);
    lblSaldoJahrListe->setObjectName(QStringLiteral("lblSaldoJahrListe"));
    jahre->addWidget(lblSaldoJahrListe);
    cmbSaldoJahr = new QComboBox(grbKostenstelle);
    cmbSaldoJahr->setObjectName(QStringLiteral("cmbSaldoJahr"));
    cmbSaldoJahr->setEditable(true);
    cmbSaldoJahr->setInsertPolicy(QComboBox::NoInsert);
    jahre->addWidget(cmbSaldoJahr);
    jahre->addStretch(1);
    jahre->addWidget(new QLabel(QStringLiteral("Gesamtsaldo:"), grbKostenstelle));
    medGesamtsaldo = new TQVREdit(grbKostenstelle);
    medGesamtsaldo->setObjectName(QStringLiteral("medGesamtsaldo"));
    QVRUtils::SetReadOnlyLook(medGesamtsaldo, true);
    // wide enough for a seven-digit balance with its sign
    medGesamtsaldo->setMinimumWidth(medGesamtsaldo->fontMetrics().horizontalAdvance(QStringLiteral("-9.999.999,99")) + 16);
    jahre->addWidget(medGesamtsaldo);
    mittel->insertWidget(0, grbKostenstelle);

    // The plan grid beside the settled amounts.
    fraGrid->grbGrid->setTitle(QStringLiteral("Planung"));
    // A widget sits in one layout at a time, so the grid leaves the vertical layout before it
    // joins the balance list in the horizontal one.
    mittel->removeWidget(fraGrid);
    auto *listen = new QHBoxLayout;
    listen->addWidget(fraGrid, 1);
    grbSaldo = new QGroupBox(QStringLiteral("Saldo"), panMittel);
    grbSaldo->setObjectName(QStringLiteral("grbSaldo"));
    auto *saldo = new QVBoxLayout(grbSaldo);
    saldo->setContentsMargins(4, 4, 4, 4);
    lstSaldo = new TKostenListe(QStringLiteral("cdsSaldo"), this);
    dbgSaldo = new TDBGrid(grbSaldo);
    dbgSaldo->setObjectName(QStringLiteral("dbgSaldo"));
    dbgSaldo->setDataSource(lstSaldo->dsc);
    dbgSaldo->setColumns({{QStringLiteral("G_KONTO_NR"), QStringLiteral("Gegenkonto"), 80},
                          {QStringLiteral("G_KONTO_BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 160},
                          {QStringLiteral("SALDO"), QStringLiteral("Saldo"), 90}});
    // beside the plan grid in the smallest window: the list scrolls sideways
    dbgSaldo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    saldo->addWidget(dbgSaldo);
    listen->addWidget(grbSaldo, 1);
    mittel->addLayout(listen, 1);
    fraGrid->dbgDaten->setColumns({{QStringLiteral("KONTO_NUMMER"), QStringLiteral("Gegenkonto"), 80},
                                   {QStringLiteral("G_KONTO_BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 160},
                                   {QStringLiteral("PLAN_BETRAG"), QStringLiteral("Planwert"), 90},
                                   {QStringLiteral("BEMERKUNG"), QStringLiteral("Bemerkung"), 140}});
    // the two lists share the width by what their columns need, so on a
    // screen of 1024 both show every column
    listen->setSpacing(4);
    // Room a list needs besides its columns: both frame edges, a vertical scroll bar and 12 pixels
    // to spare. With a frame of 1 and a bar of 16 that is 2 + 16 + 12 = 30.
    const int rand = 2 * fraGrid->dbgDaten->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
    // Stretch factors are proportions, not pixel sizes. If the columns need 470 and 330 and rand
    // is 30, the lists share the width as 500 plus the up/down panel to 360. Columns added to
    // either list shift the ratio by themselves.
    listen->setStretch(0, fraGrid->dbgDaten->allColumnsWidth() + rand + fraGrid->panUpDown->sizeHint().width());
    listen->setStretch(1, dbgSaldo->allColumnsWidth() + rand);

    // The plan line.
    grbAbrechnung = new QGroupBox(QStringLiteral("Plandaten"), panBottom);
    grbAbrechnung->setObjectName(QStringLiteral("grbAbrechnung"));
    auto *zeile = new QHBoxLayout(grbAbrechnung);
    auto *form = new QFormLayout;
    auto *konto = new QHBoxLayout;
    dbeGKontoNummer = new TDBEdit(grbAbrechnung);
    dbeGKontoNummer->setObjectName(QStringLiteral("dbeGKontoNummer"));
    dbeGKontoNummer->setDataSource(dscDaten);
    dbeGKontoNummer->setDataField(QStringLiteral("KONTO_NUMMER"));
    konto->addWidget(dbeGKontoNummer);
    sbtGegenKonto = new TQVRSpeedButton(grbAbrechnung);
    sbtGegenKonto->setObjectName(QStringLiteral("sbtGegenKonto"));
    sbtGegenKonto->setCaption(QStringLiteral("..."));
    // The account picker is a replaceable callback; without one the button stays disabled and the
    // number has to be typed.
    sbtGegenKonto->setEnabled(bool(KostenDialoge::Kontenauswaehlen()));
    konto->addWidget(sbtGegenKonto);
    dbtGKontoBezeichnung = new TDBText(grbAbrechnung);
    dbtGKontoBezeichnung->setObjectName(QStringLiteral("dbtGKontoBezeichnung"));
    dbtGKontoBezeichnung->setDataSource(dscDaten);
    dbtGKontoBezeichnung->setDataField(QStringLiteral("G_KONTO_BEZEICHNUNG"));
    konto->addWidget(dbtGKontoBezeichnung, 1);
    form->addRow(QStringLiteral("Gegenkonto:"), konto);
    lblPlanungJahr = new QLabel(grbAbrechnung);
    lblPlanungJahr->setObjectName(QStringLiteral("lblPlanungJahr"));
    dbePlanungWert = new TDBEdit(grbAbrechnung);
    dbePlanungWert->setObjectName(QStringLiteral("dbePlanungWert"));
    dbePlanungWert->setDataSource(dscDaten);
    dbePlanungWert->setDataField(QStringLiteral("PLAN_BETRAG"));
    form->addRow(lblPlanungJahr, dbePlanungWert);
    dbeBemerkung = new TDBEdit(grbAbrechnung);
    dbeBemerkung->setObjectName(QStringLiteral("dbeBemerkung"));
    dbeBemerkung->setDataSource(dscDaten);
    dbeBemerkung->setDataField(QStringLiteral("BEMERKUNG"));
    form->addRow(QStringLiteral("Bemerkung: "), dbeBemerkung);
    zeile->addLayout(form, 2);
    auto *vergleich = new QFormLayout;
    lblSaldoJahr = new QLabel(grbAbrechnung);
    lblSaldoJahr->setObjectName(QStringLiteral("lblSaldoJahr"));
    editSaldo = new TQVREdit(grbAbrechnung);
    editSaldo->setObjectName(QStringLiteral("editSaldo"));
    editSaldo->setMinimumWidth(160);
    vergleich->addRow(lblSaldoJahr, editSaldo);
    editAbweichung = new TQVREdit(grbAbrechnung);
    editAbweichung->setObjectName(QStringLiteral("editAbweichung"));
    editAbweichung->setMinimumWidth(160);
    vergleich->addRow(QStringLiteral("Planabweichung"), editAbweichung);
    zeile->addLayout(vergleich, 1);
    panBottomLayout->addWidget(grbAbrechnung);

    // These exit checks return true in every case, so focus can leave the field even with a bad
    // entry. A wrong counter account is just marked red here; speichern is the place that refuses
    // it.
    setExitCheck(mseKostenstelleNummer, [this] {
        kostenstelleVerlassen();
        return true;
    });
    setExitCheck(dbeGKontoNummer, [this] {
        gegenkontoVerlassen();
        return true;
    });
    // Writes the typed amount to the row as soon as the field is left, rounded to cents. The state
    // test keeps a mere walk through the field from writing to a row that is not being edited.
    setExitCheck(dbePlanungWert, [this] {
        if (cdsDaten->state() == TDataSetState::Edit || cdsDaten->state() == TDataSetState::Insert)
            cdsDaten->fieldByName(QStringLiteral("PLAN_BETRAG"))
                ->setAsFloat(QVRFormat::roundCents(QVRUtils::TextToFloat(dbePlanungWert->text())));
        return true;
    });
    QVRUtils::SignToFrontWhileTyping(dbePlanungWert);
    connect(sbtKostenstelle, &TQVRSpeedButton::clicked, this, [this] { sbtKostenstelleClick(); });
    connect(sbtGegenKonto, &TQVRSpeedButton::clicked, this, [this] { sbtGegenKontoClick(); });
    // Picking from the list and finishing typed input arrive as separate signals, and one change
    // can raise both. The second call then finds the year already equal to iPlanungJahr and
    // reloads nothing.
    connect(cmbPlanungJahr, &QComboBox::textActivated, this, [this](const QString &t) { planungJahrGewechselt(t); });
    connect(cmbPlanungJahr->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { planungJahrGewechselt(cmbPlanungJahr->currentText()); });
    connect(cmbSaldoJahr, &QComboBox::textActivated, this, [this](const QString &t) { saldoJahrGewechselt(t); });
    connect(cmbSaldoJahr->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { saldoJahrGewechselt(cmbSaldoJahr->currentText()); });
    // The comparison belongs to the current plan line, so it is worked out again whenever the
    // cursor moves.
    connect(cdsDaten, &TClientDataSet::scrolled, this, [this] { vergleichen(); });
    // The format and the text conversion hang on the field object, so they are set after each
    // opening rather than once. findField instead of fieldByName lets a result without PLAN_BETRAG
    // pass.
    cdsDaten->AfterOpen = [](TClientDataSet &ds) {
        if (TField *f = ds.findField(QStringLiteral("PLAN_BETRAG"))) {
            f->setDisplayFormat(QString::fromLatin1(KostenFormate::betrag));
            // Text entered through the bound control gets the same conversion and rounding to
            // cents as in the exit check, so both ways into the field store the same value.
            f->OnSetText = [](TField &feld, const QString &text) {
                feld.setAsFloat(QVRFormat::roundCents(QVRUtils::TextToFloat(text)));
            };
        }
    };
    lstSaldo->nachOeffnen = [this] { vergleichen(); };
}

TfrmPlanung::~TfrmPlanung() = default;

void TfrmPlanung::FormShow()
{
    TfrmCustomMainForm::FormShow();
    // A refresh closes cdsDaten and would throw away a line being entered, so showing the form
    // again during an edit leaves the data alone.
    if (cdsDaten->state() != TDataSetState::Edit && cdsDaten->state() != TDataSetState::Insert)
        Aktualisieren();
}

// Puts the current years into the labels. It has to run after every accepted change of
// iPlanungJahr or iSaldoJahr, otherwise the captions name a year the lists no longer show.
void TfrmPlanung::beschriften()
{
    lblPlanungJahr->setText(QStringLiteral("Planung in Jahr ") + QString::number(iPlanungJahr) + QStringLiteral(":"));
    lblSaldoJahr->setText(QStringLiteral("Saldo in Jahr ") + QString::number(iSaldoJahr) + QStringLiteral(":"));
    lblSaldoJahrListe->setText(QStringLiteral("Auf Kostenstelle in ") + QString::number(iSaldoJahr)
                               + QStringLiteral(" aktuell gebucht"));
}

// Reads the plan lines of the current cost centre and plan year. The club ID is that of the
// current club-year whatever the plan year is; the planned year is told apart by JAHR alone. The
// inner join leaves out a line whose account is missing from this club-year's accounts.
void TfrmPlanung::planungOeffnen()
{
    const QString v = vid();
    cdsDaten->close();
    qryDaten->setSQL(QStringList{
        QStringLiteral(" SELECT P.*, K.BEZEICHNUNG AS G_KONTO_BEZEICHNUNG "), QStringLiteral(" FROM PLANUNG P "),
        QStringLiteral(" JOIN KONTO K ON K.NUMMER = P.KONTO_NUMMER AND K.VEREIN_ID = ") + v,
        QStringLiteral(" WHERE P.VEREIN_ID = ") + v, QStringLiteral(" AND P.JAHR = ") + QString::number(iPlanungJahr),
        QStringLiteral(" AND P.KOSTENSTELLE_NUMMER = ") + QString::number(iKostenstelleNummer)});
    cdsDaten->open();
}

// Sums the amounts assigned to the cost centre per counter account for iSaldoJahr. On failure
// lstSaldo is left untouched, so the caller decides whether old figures may stay:
// saldoJahrGewechselt keeps them, Aktualisieren has closed the list beforehand.
bool TfrmPlanung::saldoOeffnen()
{
    // A club-year has its own ID, so the year is first resolved through club number and type. With
    // 2024 registered and 2023 chosen, allocations, bookings and accounts must all be read under
    // the ID of 2023, not QVRVerein->ID.
    const auto verein = VereinBO::getInstance()->getVerein(QVRVerein->Nummer, QVRVerein->VereinType->ID, iSaldoJahr);
    if (!verein) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Für das Jahr ") + QString::number(iSaldoJahr)
                                        + QStringLiteral(" gibt es kein Vereinsjahr dieses Vereins."),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
        return false;
    }
    const QString s = QString::number(verein->ID);
    // The left join keeps sums whose counter account has no entry among the accounts; they appear
    // with an empty name instead of vanishing from the list.
    lstSaldo->oeffnen({QStringLiteral(" SELECT SUM(A.BETRAG) AS SALDO, B.G_KONTO_NR, K.BEZEICHNUNG AS G_KONTO_BEZEICHNUNG "),
                       QStringLiteral(" FROM ABRECHNUNG A "),
                       QStringLiteral(" JOIN BUCHUNG B ON A.BUCHUNG_ID = B.ID AND B.VEREIN_ID = ") + s,
                       QStringLiteral(" LEFT JOIN KONTO K ON B.G_KONTO_NR = K.NUMMER AND K.VEREIN_ID = ") + s,
                       QStringLiteral(" WHERE A.VEREIN_ID = ") + s,
                       QStringLiteral(" AND A.KOSTENSTELLE_NUMMER = ") + QString::number(iKostenstelleNummer),
                       QStringLiteral(" GROUP BY B.G_KONTO_NR, K.BEZEICHNUNG ")});
    return true;
}

// Fills the balance and deviation fields for the current plan line. It does nothing during an
// edit, when the line is still changing; gespeichert runs it again after saving.
void TfrmPlanung::vergleichen()
{
    if (editing || !cdsDaten->active())
        return;
    // The balance list is closed when the chosen year has no club-year, so there is nothing to
    // search.
    if (!lstSaldo->cds->active()) {
        editAbweichung->setText(QStringLiteral("Vergleich nicht möglich"));
        return;
    }
    // With no plan line there is no account to read; -1 is a placeholder, and the next condition
    // stops on the empty list before it is looked up.
    const int konto = cdsDaten->isEmpty() ? -1 : cdsDaten->fieldByName(QStringLiteral("KONTO_NUMMER"))->asInteger();
    // locate also moves the cursor of the balance list to the matching account, which is why SALDO
    // can be read straight from the current row below.
    if (cdsDaten->isEmpty() || !lstSaldo->cds->locate(QStringLiteral("G_KONTO_NR"), QVariant(konto))) {
        editAbweichung->setText(QStringLiteral("Vergleich nicht möglich"));
        editSaldo->setText(QStringLiteral("Nicht zugeteilet"));
        return;
    }
    const double saldo = lstSaldo->cds->fieldByName(QStringLiteral("SALDO"))->asFloat();
    // Settled minus planned: 1.200,00 settled against 1.000,00 planned gives 200,00, and 800,00
    // gives -200,00.
    editAbweichung->setValue(saldo - cdsDaten->fieldByName(QStringLiteral("PLAN_BETRAG"))->asFloat());
    editSaldo->setValue(saldo);
}

// Puts iPlanungJahr back into the combo box. fFuellen is set meanwhile so that
// planungJahrGewechselt ignores the change.
void TfrmPlanung::planungJahrZeigen()
{
    fFuellen = true;
    const int i = cmbPlanungJahr->findText(QString::number(iPlanungJahr));
    if (i >= 0)
        cmbPlanungJahr->setCurrentIndex(i);
    // Comes after setCurrentIndex, which writes the entry's text into the edit line. A year
    // without a plan is not in the list, findText returns -1, and this line alone shows it.
    cmbPlanungJahr->setEditText(QString::number(iPlanungJahr));
    fFuellen = false;
}

// Reloads everything that depends on the cost centre. It ends the edit state of the form too, so
// it must not be called while a line is being entered.
void TfrmPlanung::Aktualisieren()
{
    formCaption = QStringLiteral("Betr. wirtschftl. Abrechnung & Erstellung eines Haushaltsplanes");
    TfrmCustomMainForm::Aktualisieren();
    BetriebWirtschaftBO *bo = BetriebWirtschaftBO::getInstance();
    iKostenstelle = bo->getKostenstelleByNummer(QVRVerein->ID, iKostenstelleNummer);
    fFuellen = true;
    cmbPlanungJahr->clear();
    cmbPlanungJahr->addItems(bo->getPlanungJahrList(QVRVerein->ID, iKostenstelleNummer));
    // The last entry is an action, not a year; planungJahrGewechselt recognises it by this exact
    // text and opens the dialog.
    cmbPlanungJahr->addItem(kJahrHinzufuegen);
    cmbSaldoJahr->clear();
    cmbSaldoJahr->addItems(VereinBO::getInstance()->getVereinJahrList(QVRVerein->Nummer, QVRVerein->VereinType->ID));
    cmbSaldoJahr->setCurrentIndex(cmbSaldoJahr->findText(QString::number(iSaldoJahr)));
    cmbSaldoJahr->setEditText(QString::number(iSaldoJahr));
    fFuellen = false;
    planungJahrZeigen();
    if (iKostenstelle) {
        // Closed before the new query so that, if the year has no club-year, vergleichen reports
        // that no comparison is possible instead of using the amounts of the cost centre shown
        // before.
        lstSaldo->cds->close();
        saldoOeffnen();
        planungOeffnen();
        lblKostenstelleBez->setText(iKostenstelle->Bezeichnung);
        mseKostenstelleNummer->setText(QString::number(iKostenstelle->Nummer));
    }
    medGesamtsaldo->setValue(bo->getKostenstelleGesamtSaldo(QVRVerein->ID, iKostenstelleNummer));
    beschriften();
    DisableEdit();
    // Stands after DisableEdit because vergleichen returns at once while the form is in edit mode.
    vergleichen();
}

// Handles three kinds of text. A number switches the plan year, even one with no plan yet: the
// list is then empty and a first line can be added. The action entry opens the dialog for adding
// years. Anything else is replaced by the year in force.
void TfrmPlanung::planungJahrGewechselt(const QString &pText)
{
    if (fFuellen)
        return;
    bool ok = false;
    const int jahr = pText.trimmed().toInt(&ok);
    if (ok) {
        if (jahr != iPlanungJahr) {
            iPlanungJahr = jahr;
            beschriften();
            // Bound controls are held still while the list is closed and reopened, and released
            // before the buttons and the comparison are updated from the new rows.
            cdsDaten->disableControls();
            planungOeffnen();
            cdsDaten->enableControls();
            DisableEdit();
            vergleichen();
        }
        return;
    }
    if (pText == kJahrHinzufuegen) {
        jahrHinzufuegen();
        return;
    }
    planungJahrZeigen();
}

void TfrmPlanung::jahrHinzufuegen()
{
    if (TfrmPlanungHinzufuegen::DoIt(iKostenstelleNummer) == 1)
        Aktualisieren();
    // Needed after a cancelled dialog as well: the combo box may still show the action entry
    // instead of a year.
    planungJahrZeigen();
}

// Changes the compared year; the plan lines stay as they are, so cdsDaten is not reopened.
void TfrmPlanung::saldoJahrGewechselt(const QString &pText)
{
    if (fFuellen)
        return;
    bool ok = false;
    const int jahr = pText.trimmed().toInt(&ok);
    // Unreadable input and an unchanged year both end here, and the text is written back clean: "
    // 2023 " becomes "2023".
    if (!ok || jahr == iSaldoJahr) {
        fFuellen = true;
        cmbSaldoJahr->setEditText(QString::number(iSaldoJahr));
        fFuellen = false;
        return;
    }
    // saldoOeffnen reads iSaldoJahr, so the new year is set before the call and the old one kept
    // for the case that it fails.
    const int vorher = iSaldoJahr;
    iSaldoJahr = jahr;
    if (!saldoOeffnen()) {
        // No club-year of the club in that year: the comparison stays as it was.
        iSaldoJahr = vorher;
        fFuellen = true;
        cmbSaldoJahr->setEditText(QString::number(iSaldoJahr));
        fFuellen = false;
        return;
    }
    beschriften();
    vergleichen();
}

// Returns the message to show, or an empty string for an accepted account. The field exit and
// speichern share it, so both apply the same rule.
QString TfrmPlanung::gegenkontoPruefen(int pKontoNummer)
{
    const auto konto = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, pKontoNummer);
    const QString nummer = QString::number(pKontoNummer);
    // An account named "frei" counts as not existing, just like a failed lookup or the number 0.
    if (!konto || konto->Nummer == 0 || konto->Bezeichnung == QLatin1String("frei"))
        return QStringLiteral("Das Konto \"") + nummer + QStringLiteral("\" existiert noch nicht.");
    // An existing account is still refused when its number lies outside the set kSachkonten.
    if (!Kontenrollen::kSachkonten.enthaelt(konto->Nummer))
        return QStringLiteral("\"") + nummer + QStringLiteral("\" ist kein gültiges Konto.");
    return QString();
}

// Checks the typed account, marks the field and fills in the account's name. Outside edit mode it
// returns first, since it writes to the current row.
void TfrmPlanung::gegenkontoVerlassen()
{
    if (!editing)
        return;
    // Carries the typed text into the row first; the check below reads the row, not the control.
    dbeGKontoNummer->updateRecord();
    const int nummer = cdsDaten->fieldByName(QStringLiteral("KONTO_NUMMER"))->asInteger();
    const QString fehler = gegenkontoPruefen(nummer);
    QVRUtils::MarkFieldRed(dbeGKontoNummer, fehler);
    // An empty message means the lookup found an account, which is what allows the result to be
    // dereferenced here. The name is set by hand because the join supplies it only when the list
    // is read.
    if (fehler.isEmpty())
        cdsDaten->fieldByName(QStringLiteral("G_KONTO_BEZEICHNUNG"))
            ->setAsString(BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, nummer)->Bezeichnung);
}

void TfrmPlanung::sbtGegenKontoClick()
{
    if (!editing || !KostenDialoge::Kontenauswaehlen())
        return;
    bool ok = false;
    // The number serves as the picker's starting value and receives its choice. Text that is no
    // number starts it at 0.
    int nummer = dbeGKontoNummer->text().trimmed().toInt(&ok);
    if (!ok)
        nummer = 0;
    if (KostenDialoge::Kontenauswaehlen()(12, nummer) != 1)
        return;
    cdsDaten->fieldByName(QStringLiteral("KONTO_NUMMER"))->setAsInteger(nummer);
    // The chosen account takes the same check, marking and naming as a typed one.
    gegenkontoVerlassen();
}

// Stores the current line. When the account is refused it returns false before anything is stored
// or cancelled, so the input remains in the row for correction.
bool TfrmPlanung::speichern()
{
    // A control that still has the focus may hold text not yet in the row, for example after a
    // shortcut key, so the three fields are carried over first.
    for (TDBEdit *e : {dbeGKontoNummer, dbePlanungWert, dbeBemerkung})
        e->updateRecord();
    const QString fehler = gegenkontoPruefen(cdsDaten->fieldByName(QStringLiteral("KONTO_NUMMER"))->asInteger());
    if (!fehler.isEmpty()) {
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtError, QVRUtils::mbOK);
        QVRUtils::MarkFieldRed(dbeGKontoNummer, fehler);
        dbeGKontoNummer->setFocus();
        return false;
    }
    // Taken before the cancel below, which discards the row these values come from.
    iPlanung = PlanungDTOA::toPlanungDTO(*cdsDaten);
    if (iState == 3)
        BetriebWirtschaftBO::getInstance()->insertPlanung(iPlanung);
    else
        BetriebWirtschaftBO::getInstance()->updatePlanung(iPlanung);
    // The business object has done the storing, so the data set's own pending change is dropped
    // and the stored line is read back. Reopening loses the cursor; locate returns to the line by
    // its ID.
    cdsDaten->cancel();
    cdsDaten->cancelUpdates();
    planungOeffnen();
    cdsDaten->locate(QStringLiteral("ID"), QVariant(iPlanung->ID));
    iState = 1;
    return true;
}

// Starts a new line and fills in the keys the user never enters: ID, club, cost centre and year.
// The year matters most, since planungOeffnen filters by it and a line with another year would not
// reappear after saving.
void TfrmPlanung::erzeugen()
{
    iState = 3;
    iPlanung.reset();
    cdsDaten->append();
    cdsDaten->fieldByName(QStringLiteral("ID"))->setAsInteger(BetriebWirtschaftBO::getInstance()->getNextPlanungID(QVRVerein->ID));
    cdsDaten->fieldByName(QStringLiteral("VEREIN_ID"))->setAsInteger(QVRVerein->ID);
    cdsDaten->fieldByName(QStringLiteral("KOSTENSTELLE_NUMMER"))
        ->setAsInteger(iKostenstelle ? iKostenstelle->Nummer : iKostenstelleNummer);
    cdsDaten->fieldByName(QStringLiteral("JAHR"))->setAsInteger(iPlanungJahr);
}

// Reads the stored line again before changing it. If the list is empty or the line no longer
// exists, the edit becomes a new line through erzeugen, so speichern inserts instead of updating.
void TfrmPlanung::aenderen()
{
    if (!cdsDaten->isEmpty())
        iPlanung = BetriebWirtschaftBO::getInstance()->getPlanung(QVRVerein->ID, cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    else
        iPlanung.reset();
    if (!iPlanung) {
        erzeugen();
        return;
    }
    iState = 2;
    cdsDaten->edit();
}

// Drops the unsaved line, new or changed, and takes the red mark off the account field, which
// would otherwise stay for the next line shown.
void TfrmPlanung::verwerfen()
{
    iState = 1;
    if (cdsDaten->active()) {
        cdsDaten->cancel();
        cdsDaten->cancelUpdates();
    }
    QVRUtils::MarkFieldRed(dbeGKontoNummer, QString());
}

void TfrmPlanung::loeschen()
{
    if (cdsDaten->isEmpty())
        return;
    // a stored line is never gone by one key
    if (!QVRUtils::AskDelete(QStringLiteral("Wollen Sie die gewählte Planzeile löschen ?")))
        return;
    BetriebWirtschaftBO::getInstance()->deletePlanung(QVRVerein->ID, cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    planungOeffnen();
    // Runs after the reload because deleting the last line leaves an empty list, and the change
    // and delete buttons must then go off.
    DisableEdit();
    vergleichen();
}

void TfrmPlanung::btnLoeschenClick()
{
    loeschen();
}

// Locks whatever could move away from the open line: the grid, and the group with cost centre and
// years, since a change there reopens cdsDaten. Balance and deviation are computed, so they stay
// read-only even now.
void TfrmPlanung::EnableEdit()
{
    TfrmCustomMainForm::EnableEdit();
    QVRUtils::SetReadOnlyLook(editSaldo, true);
    QVRUtils::SetReadOnlyLook(editAbweichung, true);
    btnNeu->setEnabled(false);
    btnAendern->setEnabled(false);
    btnLoeschen->setEnabled(false);
    fraGrid->setEnabled(false);
    btnSpeichern->setEnabled(true);
    btnVerwerfen->setEnabled(true);
    grbKostenstelle->setEnabled(false);
}

// Counterpart of EnableEdit. Changing and deleting need a line, so in an empty plan just the
// button for a new one is active. Callers reopen the list first, because the row test reads its
// current content.
void TfrmPlanung::DisableEdit()
{
    TfrmCustomMainForm::DisableEdit();
    QVRUtils::SetReadOnlyLook(editSaldo, true);
    QVRUtils::SetReadOnlyLook(editAbweichung, true);
    fraGrid->setEnabled(true);
    btnNeu->setEnabled(true);
    const bool zeilen = cdsDaten->active() && !cdsDaten->isEmpty();
    btnAendern->setEnabled(zeilen);
    btnLoeschen->setEnabled(zeilen);
    btnSpeichern->setEnabled(false);
    btnVerwerfen->setEnabled(false);
    grbKostenstelle->setEnabled(true);
    sbtKostenstelle->setEnabled(bool(KostenDialoge::BKontoAuswaehlen()));
}

// Runs on leaving the number field. Aktualisieren is reached only when getippt yields a number, so
// leaving the field without one costs no reload.
void TfrmPlanung::kostenstelleVerlassen()
{
    if (const auto nummer = KostenstelleWahl::getippt(mseKostenstelleNummer, iKostenstelleNummer)) {
        iKostenstelleNummer = *nummer;
        Aktualisieren();
    }
}

void TfrmPlanung::sbtKostenstelleClick()
{
    if (editing)
        return;
    if (const auto nummer = KostenstelleWahl::gewaehlt(iKostenstelleNummer)) {
        iKostenstelleNummer = *nummer;
        Aktualisieren();
    }
}

// Runs the window and reports back through both references. The cost centre has to be set before
// exec, because FormShow already loads by it; afterwards the number may differ from the one passed
// in.
int TfrmPlanung::DoIt(int &pKommvon, int &pKostenstelleNummer)
{
    TfrmPlanung frm(QApplication::activeWindow());
    frm.kommvon = pKommvon;
    frm.iKostenstelleNummer = pKostenstelleNummer;
    const int ergebnis = frm.exec();
    pKommvon = ergebnis == ncAbrechnung ? ncPlanung : ncHauptmenue;
    pKostenstelleNummer = frm.iKostenstelleNummer;
    return ergebnis;
}
