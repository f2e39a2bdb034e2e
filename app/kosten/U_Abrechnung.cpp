/*
 * Shows and edits the shares of bookings assigned to one cost centre, beside the booking behind
 * the current share and the plan for its counter account. Three lists work together: cdsDaten
 * holds the shares, lstBuchung the bookings with what is already assigned, lstPlanung the plan
 * rows; moving in the share list positions the other two. Editing runs on a pending row of
 * cdsDaten, with iState 3 for a new share, 2 for a changed one and back to 1 afterwards. Storing
 * goes through BetriebWirtschaftBO, after which the lists are read again.
 */
#include "app/kosten/U_Abrechnung.h"

#include "app/SectionNavigator.h"
#include "app/U_Grid.h"
#include "app/kontenplan/U_Kostenstellen.h"
#include "app/kosten/KostenDialoge.h"
#include "app/kosten/KostenListe.h"
#include "app/kosten/KostenstelleWahl.h"
#include "app/kosten/U_AbrechnungAusBuchhaltung.h"
#include "app/kosten/U_AbrechnungManuell.h"
#include "app/kosten/U_Buchungliste.h"
#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVREdit.h"
#include "platform/format/QVRFormat.h"
#include "common/ui/QVRSpeedButton.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/AbrechnungZeilen.h"
#include "data/DTOA_Abrechnung.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString kVergleichNichtMoeglich = QStringLiteral("Vergleich nicht möglich");
QString vid() { return QString::number(QVRVerein->ID); }
} // namespace

TfrmAbrechnung::TfrmAbrechnung(QWidget *parent)
    : TfrmCustomMainForm(parent)
{
    setObjectName(QStringLiteral("frmAbrechnung"));
    FormCaption = QStringLiteral("Betr. wirtschftl. Abrechnung & Erstellung eines Haushaltsplanes");

    // Tool bar: the three buttons of this section in front of the help button.
    btnHaushaltsplanung = addToolButton("btnHaushaltsplanung", QStringLiteral("Haushalts-\r&planung"));
    btnBetraegeHinzufuegen = addToolButton("btnBetraegeHinzufuegen", QStringLiteral("Beträge\rhinzu&fügen"));
    btnKostenstellenVerwalten = addToolButton("btnKostenstellenVerwalten", QStringLiteral("&Kostenstellen\rverwalten"));
    // Planning is not opened from here: the window closes with ncPlanung and leaves the change to
    // its caller.
    connectClick(btnHaushaltsplanung, [this] { done(ncPlanung); });
    connectClick(btnBetraegeHinzufuegen, [this] { btnBetraegeHinzufuegenClick(); });
    connectClick(btnKostenstellenVerwalten, [] { TfrmKostenstellen::DoIt(); });

    // Cost centre above the list.
    auto *mittel = static_cast<QVBoxLayout *>(panMittel->layout());
    auto *kopf = new QHBoxLayout;
    const auto ks = KostenstelleWahl::anlegen(panMittel, kopf);
    mseKostenstelleNummer = ks.nummer;
    sbtKostenstelle = ks.auswahl;
    lblKostenstelleBez = ks.bezeichnung;
    sbtKostenstelle->setEnabled(bool(KostenDialoge::BKontoAuswaehlen()));
    kopf->addWidget(new QLabel(QStringLiteral("Aktueller Gesamtsaldo Kostenstelle:"), panMittel));
    medGesamtsaldo = new TQVREdit(panMittel);
    medGesamtsaldo->setObjectName(QStringLiteral("medGesamtsaldo"));
    QVRUtils::SetReadOnlyLook(medGesamtsaldo, true);
    kopf->addWidget(medGesamtsaldo);
    mittel->insertLayout(0, kopf);
    // The focus may leave in each case, since kostenstelleVerlassen has already put a wrong number
    // back.
    setExitCheck(mseKostenstelleNummer, [this] {
        kostenstelleVerlassen();
        return true;
    });
    connect(sbtKostenstelle, &TQVRSpeedButton::clicked, this, [this] { sbtKostenstelleClick(); });

    // Booking and plan boxes below the list.
    lstBuchung = new TKostenListe(QStringLiteral("cdsBuchung"), this);
    lstPlanung = new TKostenListe(QStringLiteral("cdsPlanung"), this);
    auto *unten = new QHBoxLayout;
    grbBuchung = new QGroupBox(QStringLiteral("Buchung Info:"), panMittel);
    grbBuchung->setObjectName(QStringLiteral("grbBuchung"));
    auto *info = new QFormLayout(grbBuchung);
    auto infoFeld = [this, info](const QString &titel, const QString &feld) {
        auto *t = new TDBText(grbBuchung);
        t->setObjectName(QStringLiteral("dbt") + feld);
        t->setDataSource(lstBuchung->dsc);
        t->setDataField(feld);
        info->addRow(titel, t);
    };
    infoFeld(QStringLiteral("Beleg Nr.:"), QStringLiteral("BELEG_NR"));
    infoFeld(QStringLiteral("Datum:"), QStringLiteral("DATUM"));
    infoFeld(QStringLiteral("Buchung Betrag:"), QStringLiteral("BUCHUNG_BETRAG"));
    infoFeld(QStringLiteral("Finanzkonto:"), QStringLiteral("F_KONTO_NR"));
    infoFeld(QString(), QStringLiteral("F_KONTO_BEZEICHNUNG"));
    infoFeld(QStringLiteral("Gegenkonto:"), QStringLiteral("G_KONTO_NR"));
    infoFeld(QString(), QStringLiteral("G_KONTO_BEZEICHNUNG"));
    infoFeld(QStringLiteral("Bemerkung:"), QStringLiteral("BUCHUNG_BEMERKUNG"));
    infoFeld(QStringLiteral("zugeteilter Anteil %:"), QStringLiteral("ZUGETEILT_ANTEIL"));
    unten->addWidget(grbBuchung, 1);
    grbPlanung = new QGroupBox(QStringLiteral("vorausgegangene Planung für diese Kostenstelle"), panMittel);
    grbPlanung->setObjectName(QStringLiteral("grbPlanung"));
    auto *plan = new QVBoxLayout(grbPlanung);
    dbgPlanung = new TDBGrid(grbPlanung);
    dbgPlanung->setObjectName(QStringLiteral("dbgPlanung"));
    dbgPlanung->setDataSource(lstPlanung->dsc);
    dbgPlanung->setColumns({{QStringLiteral("KONTO_NUMMER"), QStringLiteral("G. Konto Nr."), 80},
                            {QStringLiteral("BEZEICHNUNG"), QStringLiteral("G. Konto Bez."), 200},
                            {QStringLiteral("PLAN_BETRAG"), QStringLiteral("Planung Betrag"), 100},
                            {QStringLiteral("GEBUCHT_SALDO"), QStringLiteral("bisher gebucht"), 100},
                            {QStringLiteral("BEMERKUNG"), QStringLiteral("Bemerkung"), 160}});
    // more columns than a window is wide: the list scrolls sideways
    dbgPlanung->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    plan->addWidget(dbgPlanung);
    auto *abweichung = new QHBoxLayout;
    abweichung->addWidget(new QLabel(QStringLiteral("Planabweichung:"), grbPlanung));
    editAbweichung = new TQVREdit(grbPlanung);
    editAbweichung->setObjectName(QStringLiteral("editAbweichung"));
    editAbweichung->setMinimumWidth(160);
    QVRUtils::SetReadOnlyLook(editAbweichung, true);
    abweichung->addWidget(editAbweichung);
    abweichung->addStretch(1);
    plan->addLayout(abweichung);
    unten->addWidget(grbPlanung, 1);
    mittel->addLayout(unten);

    // The share being edited.
    auto *zeile = new QHBoxLayout;
    auto *form = new QFormLayout;
    dbeGKontoNr = new TDBEdit(panBottom);
    dbeGKontoNr->setObjectName(QStringLiteral("dbeGKontoNr"));
    dbeGKontoNr->setDataSource(dscDaten);
    dbeGKontoNr->setDataField(QStringLiteral("G_KONTO_NR"));
    dbtGKontoBez = new TDBText(panBottom);
    dbtGKontoBez->setObjectName(QStringLiteral("dbtGKontoBez"));
    dbtGKontoBez->setDataSource(dscDaten);
    dbtGKontoBez->setDataField(QStringLiteral("G_KONTO_BEZEICHNUNG"));
    auto *gkonto = new QHBoxLayout;
    gkonto->addWidget(dbeGKontoNr);
    gkonto->addWidget(dbtGKontoBez, 1);
    form->addRow(QStringLiteral("G. Konto Nr.:"), gkonto);
    dbeBetrag = new TDBEdit(panBottom);
    dbeBetrag->setObjectName(QStringLiteral("dbeBetrag"));
    dbeBetrag->setDataSource(dscDaten);
    dbeBetrag->setDataField(QStringLiteral("BETRAG"));
    form->addRow(QStringLiteral("Anteil Betrag:"), dbeBetrag);
    auto *anteil = new QHBoxLayout;
    editAnteil = new TQVREdit(panBottom);
    editAnteil->setObjectName(QStringLiteral("editAnteil"));
    anteil->addWidget(editAnteil);
    sbtPlus = new TQVRSpeedButton(panBottom);
    sbtPlus->setObjectName(QStringLiteral("sbtPlus"));
    sbtPlus->setCaption(QStringLiteral("+"));
    anteil->addWidget(sbtPlus);
    anteil->addStretch(1);
    form->addRow(QStringLiteral("Anteil %:"), anteil);
    dbeBemerkung = new TDBEdit(panBottom);
    dbeBemerkung->setObjectName(QStringLiteral("dbeBemerkung"));
    dbeBemerkung->setDataSource(dscDaten);
    dbeBemerkung->setDataField(QStringLiteral("BEMERKUNG"));
    form->addRow(QStringLiteral("Bemerkung:"), dbeBemerkung);
    zeile->addLayout(form, 1);
    auto *buchen = new QVBoxLayout;
    btnAusBuchhaltung = new TQVRButton(panBottom);
    btnAusBuchhaltung->setObjectName(QStringLiteral("btnAusBuchhaltung"));
    btnAusBuchhaltung->setCaption(QStringLiteral("Aus Buchhaltung\rhinzufügen"));
    btnManuell = new TQVRButton(panBottom);
    btnManuell->setObjectName(QStringLiteral("btnManuell"));
    btnManuell->setCaption(QStringLiteral("Manuell Beträge\rhinzufügen"));
    for (TQVRButton *b : {btnAusBuchhaltung, btnManuell}) {
        b->setFixedSize(130, 45);
        buchen->addWidget(b);
    }
    buchen->addStretch(1);
    zeile->addLayout(buchen);
    panBottomLayout->addLayout(zeile);
    connectClick(btnAusBuchhaltung, [this] { btnAusBuchhaltungClick(); });
    connectClick(btnManuell, [this] { btnManuellClick(); });
    connect(sbtPlus, &TQVRSpeedButton::clicked, this, [this] {
        if (checkFocusedField())
            sbtPlusClick();
    });
    // Neither exit check holds the focus: a wrong amount is marked red here, and speichern is
    // where it is refused.
    setExitCheck(dbeBetrag, [this] {
        betragVerlassen();
        return true;
    });
    setExitCheck(editAnteil, [this] {
        anteilVerlassen();
        return true;
    });
    QVRUtils::SignToFrontWhileTyping(dbeBetrag);

    // Lists.
    cdsDaten->addCalcField(QStringLiteral("ANTEIL"), TFieldType::Float);
    // ANTEIL is the share in percent of its booking, so 25.00 of 200.00 gives 12.5. It is derived
    // from the row and has no column in the statement; editAnteil shows a copy of it.
    cdsDaten->OnCalcFields = [](TClientDataSet &ds) {
        const double buchung = ds.fieldByName(QStringLiteral("BUCHUNG_BETRAG"))->asFloat();
        const double betrag = ds.fieldByName(QStringLiteral("BETRAG"))->asFloat();
        // no share of a booking of 0.00
        ds.fieldByName(QStringLiteral("ANTEIL"))->setAsFloat(buchung == 0 ? 0 : betrag / buchung * 100);
    };
    fraGrid->dbgDaten->setColumns({{QStringLiteral("G_KONTO_NR"), QStringLiteral("G. Konto Nr."), 80},
                                   {QStringLiteral("G_KONTO_BEZEICHNUNG"), QStringLiteral("G. Konto Bez."), 180},
                                   {QStringLiteral("BELEG_NR"), QStringLiteral("Beleg Nr."), 70},
                                   {QStringLiteral("DATUM"), QStringLiteral("Datum"), 80},
                                   {QStringLiteral("BUCHUNG_BETRAG"), QStringLiteral("Buchung Betrag"), 100},
                                   {QStringLiteral("ANTEIL"), QStringLiteral("Anteil %"), 70},
                                   {QStringLiteral("BETRAG"), QStringLiteral("Anteil Betrag"), 100},
                                   {QStringLiteral("F_KONTO_NR"), QStringLiteral("Finanzkonto"), 80},
                                   {QStringLiteral("BEMERKUNG"), QStringLiteral("Bemerkung"), 200}});
    cdsDaten->AfterOpen = [](TClientDataSet &ds) {
        for (TField *f : ds.fields()) {
            if (f->dataType() == TFieldType::Date || f->dataType() == TFieldType::DateTime)
                f->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
            else if (f->dataType() == TFieldType::Float || f->dataType() == TFieldType::BCD)
                f->setDisplayFormat(QString::fromLatin1(KostenFormate::betrag));
        }
    };
    // Keeps the booking and plan boxes on the current share; zeileGewechselt ignores moves made
    // while editing.
    connect(cdsDaten, &TClientDataSet::scrolled, this, [this] { zeileGewechselt(); });

    lstBuchung->cds->addCalcField(QStringLiteral("ZUGETEILT_ANTEIL"), TFieldType::Float);
    // ZUGETEILT is null for a booking without shares, which gives 0 percent. With shares, 150.00
    // of 200.00 gives 75, and a booking of 0.00 counts as 100 because it cannot be divided by.
    lstBuchung->cds->OnCalcFields = [](TClientDataSet &ds) {
        TField *zugeteilt = ds.fieldByName(QStringLiteral("ZUGETEILT"));
        const double buchung = ds.fieldByName(QStringLiteral("BUCHUNG_BETRAG"))->asFloat();
        double anteil = 0;
        if (!zugeteilt->isNull())
            anteil = buchung == 0 ? 100 : zugeteilt->asFloat() * 100 / buchung;
        ds.fieldByName(QStringLiteral("ZUGETEILT_ANTEIL"))->setAsFloat(anteil);
    };
    lstPlanung->cds->addCalcField(QStringLiteral("GEBUCHT_SALDO"), TFieldType::Float);
    // The booked balance is asked for each plan row with the cost centre in iKostenstelleNummer,
    // so that number has to be right before the plan is opened.
    lstPlanung->cds->OnCalcFields = [this](TClientDataSet &ds) {
        ds.fieldByName(QStringLiteral("GEBUCHT_SALDO"))
            ->setAsFloat(BetriebWirtschaftBO::getInstance()->getKostenstelleKontoGesamtSaldo(
                QVRVerein->ID, iKostenstelleNummer, ds.fieldByName(QStringLiteral("KONTO_NUMMER"))->asInteger()));
    };
    connect(lstPlanung->cds, &TClientDataSet::scrolled, this, [this] { planungZeileGewechselt(); });
}

TfrmAbrechnung::~TfrmAbrechnung() = default;

// DisableEdit comes second because it sets buttons and boxes by the rows that Aktualisieren has
// loaded.
void TfrmAbrechnung::FormShow()
{
    TfrmCustomMainForm::FormShow();
    Aktualisieren();
    DisableEdit();
}

// The share list is opened last: moving in it runs zeileGewechselt, which looks up rows in the
// plan and booking lists, so both have to belong to the new cost centre by then.
void TfrmAbrechnung::oeffnenListen()
{
    const QString v = vid();
    const QString ks = QString::number(iKostenstelleNummer);
    // Titles of the booking list's accounts through outer joins: a manual amount
    // on account 88 stays listed when the chart has no such account, its
    // Finanzkonto empty.
    const QString finanzkonto = AbrechnungZeilen::finanzkonto();
    // Plan rows of this cost centre for the register year; the inner join leaves out a plan row
    // whose account is not in the chart.
    lstPlanung->oeffnen({QStringLiteral(" SELECT P.*, K.BEZEICHNUNG FROM PLANUNG P "),
                         QStringLiteral(" JOIN KONTO K ON K.NUMMER = P.KONTO_NUMMER "),
                         QStringLiteral(" AND K.VEREIN_ID = ") + v, QStringLiteral(" WHERE P.VEREIN_ID = ") + v,
                         QStringLiteral(" AND P.KOSTENSTELLE_NUMMER = ") + ks,
                         QStringLiteral(" AND P.JAHR = ") + QString::number(QVRVerein->RegisterJahr)});
    // ZUGETEILT adds up the shares of a booking over all cost centres, not just this one, because
    // together they must not exceed the booking. The list is not limited to this cost centre
    // either, so that a booking without a share here can be found in it by ID.
    lstBuchung->oeffnen({QStringLiteral(" SELECT  B.ID, B.BELEG_NR, B.DATUM, B.BETRAG AS BUCHUNG_BETRAG, "),
                         QStringLiteral(" ") + finanzkonto + QStringLiteral(", K1.BEZEICHNUNG AS F_KONTO_BEZEICHNUNG, "),
                         QStringLiteral(" B.G_KONTO_NR, K2.BEZEICHNUNG AS G_KONTO_BEZEICHNUNG, "),
                         QStringLiteral(" B.BEMERKUNG AS BUCHUNG_BEMERKUNG, "),
                         QStringLiteral(" (SELECT SUM(A.BETRAG) FROM ABRECHNUNG A WHERE A.BUCHUNG_ID = B.ID AND A.VEREIN_ID = ")
                             + v + QStringLiteral(") AS ZUGETEILT "),
                         QStringLiteral(" FROM BUCHUNG B "),
                         QStringLiteral(" LEFT JOIN KONTO K1 ON B.F_KONTO_NR = K1.NUMMER AND K1.VEREIN_ID = ") + v,
                         QStringLiteral(" LEFT JOIN KONTO K2 ON B.G_KONTO_NR = K2.NUMMER AND K2.VEREIN_ID = ") + v,
                         QStringLiteral(" WHERE B.VEREIN_ID = ") + v});
    cdsDaten->close();
    qryDaten->setSQL(QStringList{
        QStringLiteral(" SELECT A.ID, A.NUMMER, A.KOSTENSTELLE_NUMMER, B.G_KONTO_NR, A.BETRAG, A.BEMERKUNG, "),
        QStringLiteral(" A.BUCHUNG_ID, A.VEREIN_ID, A.LAST_UPDATE_DATE, GK.BEZEICHNUNG AS G_KONTO_BEZEICHNUNG, "),
        QStringLiteral(" K.BEZEICHNUNG AS KOSTENSTELLE_BEZEICHNUNG, B.DATUM, B.BELEG_NR, B.BETRAG AS BUCHUNG_BETRAG, "),
        QStringLiteral(" ") + finanzkonto + QStringLiteral(", FK.BEZEICHNUNG AS F_KONTO_BEZEICHNUNG ")}
                     + AbrechnungZeilen::tabellen(QVRVerein->ID)
                     + QStringList{QStringLiteral(" WHERE A.VEREIN_ID = ") + v,
                                   QStringLiteral(" AND A.KOSTENSTELLE_NUMMER = ") + ks,
                                   QStringLiteral(" ORDER BY B.BELEG_NR, B.DATUM, B.G_KONTO_NR ")});
    cdsDaten->open();
}

// Reads everything again for iKostenstelleNummer and sets the controls by the result. It does not
// end an edit, so its callers here follow it with DisableEdit.
void TfrmAbrechnung::Aktualisieren()
{
    TfrmCustomMainForm::Aktualisieren();
    fraGrid->grbGrid->setTitle(QStringLiteral("In ") + QString::number(QVRVerein->RegisterJahr)
                               + QStringLiteral(" bisher gebuchte Umsätze"));
    iKostenstelle = BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(QVRVerein->ID, iKostenstelleNummer);
    oeffnenListen();
    const bool belegt = !cdsDaten->isEmpty();
    btnAendern->setEnabled(belegt);
    btnVerwerfen->setEnabled(belegt && editing);
    btnLoeschen->setEnabled(belegt);
    grbBuchung->setEnabled(belegt);
    medGesamtsaldo->setValue(BetriebWirtschaftBO::getInstance()->getKostenstelleGesamtSaldo(QVRVerein->ID, iKostenstelleNummer));
    lblKostenstelleBez->setText(iKostenstelle ? iKostenstelle->Bezeichnung : QString());
    mseKostenstelleNummer->setText(QString::number(iKostenstelleNummer));
    zeileGewechselt();
}

// A BUCHUNG_ID of -1 marks a new share whose booking has not been chosen yet; amounts and percents
// mean nothing until then.
bool TfrmAbrechnung::buchungGewaehlt() const
{
    return cdsDaten->active() && !cdsDaten->isEmpty()
        && cdsDaten->fieldByName(QStringLiteral("BUCHUNG_ID"))->asInteger() != -1;
}

double TfrmAbrechnung::buchungBetrag() const
{
    return cdsDaten->fieldByName(QStringLiteral("BUCHUNG_BETRAG"))->asFloat();
}

// Reads the current row of lstBuchung, so buchungAnzeigen or buchungUebernehmen must have put it
// on the share's booking first. The sum is the stored one: while a share is being changed it still
// contains the old amount.
double TfrmAbrechnung::zugeteilt() const
{
    return lstBuchung->leer() ? 0 : lstBuchung->cds->fieldByName(QStringLiteral("ZUGETEILT"))->asFloat();
}

double TfrmAbrechnung::zugeteiltAnteil() const
{
    return lstBuchung->leer() ? 0 : lstBuchung->cds->fieldByName(QStringLiteral("ZUGETEILT_ANTEIL"))->asFloat();
}

// The amount the share had before the change; 0 for a new share, because erzeugen clears
// iAbrechnung.
double TfrmAbrechnung::alterBetrag() const
{
    return iAbrechnung ? iAbrechnung->Betrag : 0;
}

void TfrmAbrechnung::buchungAnzeigen()
{
    if (!lstBuchung->leer())
        lstBuchung->cds->locate(QStringLiteral("ID"), QVariant(cdsDaten->fieldByName(QStringLiteral("BUCHUNG_ID"))->asInteger()));
}

// Runs on each move in the share list. While editing it returns without touching anything, so the
// preview that betragVerlassen put up stays; an empty list shows that no comparison is possible.
void TfrmAbrechnung::zeileGewechselt()
{
    if (editing || !cdsDaten->active() || cdsDaten->isEmpty()) {
        if (!editing) {
            editAbweichung->setText(kVergleichNichtMoeglich);
            grbPlanung->setEnabled(false);
        }
        return;
    }
    buchungAnzeigen();
    planungAnzeigen(0, false);
}

// The plan row of the share's counter account; pVorschau is the amount the
// share being edited adds to what has been assigned (shown, never stored).
void TfrmAbrechnung::planungAnzeigen(double pVorschau, bool pMitVorschau)
{
    TClientDataSet *plan = lstPlanung->cds;
    // An earlier preview goes first, so previews do not add up. With 300.00 booked and a share of
    // 50.00 the row shows 350.00; after a change to 70.00 it starts from 300.00 again and shows
    // 370.00.
    planVorschauVerwerfen();
    const int konto = cdsDaten->fieldByName(QStringLiteral("G_KONTO_NR"))->asInteger();
    if (lstPlanung->leer() || !plan->locate(QStringLiteral("KONTO_NUMMER"), QVariant(konto))) {
        editAbweichung->setText(kVergleichNichtMoeglich);
        grbPlanung->setEnabled(false);
        return;
    }
    grbPlanung->setEnabled(true);
    TField *gebucht = plan->fieldByName(QStringLiteral("GEBUCHT_SALDO"));
    if (pMitVorschau) {
        // The plan row shows the balance with the share being edited; the
        // row is never posted, so nothing of it is stored.
        const double saldo = gebucht->asFloat() + pVorschau;
        plan->edit();
        gebucht->setAsFloat(saldo);
    }
    // Above zero means more booked than planned: 370.00 booked against a plan of 500.00 shows
    // -130.00.
    editAbweichung->setValue(gebucht->asFloat() - plan->fieldByName(QStringLiteral("PLAN_BETRAG"))->asFloat());
}

// The state test makes this a plain no-op when no preview is up, so it can be called before each
// new preview, on discarding and before storing.
void TfrmAbrechnung::planVorschauVerwerfen()
{
    TClientDataSet *plan = lstPlanung->cds;
    if (plan->active() && plan->state() == TDataSetState::Edit)
        plan->cancel();
}

// Moving in the plan list shows the deviation of that row. An account without shares shows no
// comparison instead of the whole plan as a shortfall. While editing it returns, since
// planungAnzeigen moves the same cursor and sets the deviation itself.
void TfrmAbrechnung::planungZeileGewechselt()
{
    if (editing || lstPlanung->leer())
        return;
    const int konto = lstPlanung->cds->fieldByName(QStringLiteral("KONTO_NUMMER"))->asInteger();
    if (BetriebWirtschaftBO::getInstance()->getAbrechnungList(QVRVerein->ID, iKostenstelleNummer, konto).isEmpty()) {
        editAbweichung->setText(kVergleichNichtMoeglich);
        return;
    }
    editAbweichung->setValue(lstPlanung->cds->fieldByName(QStringLiteral("GEBUCHT_SALDO"))->asFloat()
                             - lstPlanung->cds->fieldByName(QStringLiteral("PLAN_BETRAG"))->asFloat());
}

// The share list and the cost-centre row are locked, because moving or reloading would leave the
// row being edited. The account is read-only, as it comes from the booking.
void TfrmAbrechnung::EnableEdit()
{
    TfrmCustomMainForm::EnableEdit();
    btnAusBuchhaltung->show();
    btnManuell->show();
    sbtPlus->show();
    fraGrid->setEnabled(false);
    grbBuchung->setEnabled(false);
    grbPlanung->setEnabled(false);
    mseKostenstelleNummer->setEnabled(false);
    sbtKostenstelle->setEnabled(false);
    QVRUtils::SetReadOnlyLook(dbeGKontoNr, true);
    QVRUtils::SetReadOnlyLook(editAnteil, false);
}

// Counterpart of EnableEdit, also run after Aktualisieren. The picker button is released only when
// a picker is registered, and the buttons for changing and deleting only when there is a share.
void TfrmAbrechnung::DisableEdit()
{
    TfrmCustomMainForm::DisableEdit();
    btnAusBuchhaltung->hide();
    btnManuell->hide();
    sbtPlus->hide();
    fraGrid->setEnabled(true);
    mseKostenstelleNummer->setEnabled(true);
    sbtKostenstelle->setEnabled(bool(KostenDialoge::BKontoAuswaehlen()));
    QVRUtils::SetReadOnlyLook(editAnteil, true);
    QVRUtils::MarkFieldRed(dbeBetrag, QString());
    const bool belegt = cdsDaten->active() && !cdsDaten->isEmpty();
    btnAendern->setEnabled(belegt);
    btnLoeschen->setEnabled(belegt);
    grbBuchung->setEnabled(belegt);
    // Percent and plan boxes were not kept up by cursor moves during editing, so both are read
    // from the current row again.
    anteilAnzeigen();
    zeileGewechselt();
}

// editAnteil is filled by hand, because typing into it changes BETRAG and not the calculated field
// ANTEIL.
void TfrmAbrechnung::anteilAnzeigen()
{
    if (cdsDaten->active() && !cdsDaten->isEmpty())
        editAnteil->setValue(cdsDaten->fieldByName(QStringLiteral("ANTEIL"))->asFloat());
    else
        editAnteil->setValue(0);
}

// Opens a new share without a booking. The -1 in BUCHUNG_ID makes buchungGewaehlt false and
// speichern refuse, until buchungUebernehmen fills in booking and amount.
void TfrmAbrechnung::erzeugen()
{
    iState = 3;
    grbBuchung->setEnabled(false);
    iAbrechnung.reset();
    cdsDaten->append();
    cdsDaten->fieldByName(QStringLiteral("ID"))->setAsInteger(BetriebWirtschaftBO::getInstance()->getNextAbrechnungID(QVRVerein->ID));
    cdsDaten->fieldByName(QStringLiteral("KOSTENSTELLE_NUMMER"))->setAsInteger(iKostenstelleNummer);
    if (iKostenstelle)
        cdsDaten->fieldByName(QStringLiteral("KOSTENSTELLE_BEZEICHNUNG"))->setAsString(iKostenstelle->Bezeichnung);
    cdsDaten->fieldByName(QStringLiteral("NUMMER"))->setAsInteger(-1);
    cdsDaten->fieldByName(QStringLiteral("BUCHUNG_ID"))->setAsInteger(-1);
    cdsDaten->fieldByName(QStringLiteral("VEREIN_ID"))->setAsInteger(QVRVerein->ID);
    cdsDaten->fieldByName(QStringLiteral("BETRAG"))->setAsFloat(0);
    grbPlanung->setEnabled(false);
    editAbweichung->setText(kVergleichNichtMoeglich);
    editAnteil->setValue(0);
    btnAusBuchhaltung->show();
    btnManuell->show();
}

// Nothing to change in an empty list. Otherwise the booking list is put on the share's booking,
// since the checks read the assigned sum there, and the stored share is fetched as iAbrechnung to
// keep its old amount.
void TfrmAbrechnung::aenderen()
{
    if (cdsDaten->isEmpty())
        return;
    buchungAnzeigen();
    iAbrechnung = BetriebWirtschaftBO::getInstance()->getAbrechung(QVRVerein->ID, cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    cdsDaten->edit();
    iState = 2;
    // A changed share keeps its booking.
    btnAusBuchhaltung->hide();
    btnManuell->hide();
    anteilAnzeigen();
}

// The pending rows of plan and share both go: the first was only a preview, and cancelUpdates also
// clears changes the dataset has logged.
void TfrmAbrechnung::verwerfen()
{
    planVorschauVerwerfen();
    if (cdsDaten->active()) {
        cdsDaten->cancel();
        cdsDaten->cancelUpdates();
    }
    grbBuchung->setEnabled(true);
    iState = 1;
}

// Fills the pending share from the booking. Without pManuell it gets what is still free, so a
// booking of 200.00 with 150.00 assigned proposes 50.00; with pManuell it gets the whole amount
// and the booking's remark. An ID not in lstBuchung leaves the share as it was.
void TfrmAbrechnung::buchungUebernehmen(int pBuchungID, bool pManuell)
{
    grbBuchung->setEnabled(true);
    if (!lstBuchung->cds->locate(QStringLiteral("ID"), QVariant(pBuchungID)))
        return;
    TClientDataSet *b = lstBuchung->cds;
    const double betrag = b->fieldByName(QStringLiteral("BUCHUNG_BETRAG"))->asFloat();
    cdsDaten->fieldByName(QStringLiteral("BUCHUNG_ID"))->setAsInteger(pBuchungID);
    cdsDaten->fieldByName(QStringLiteral("BUCHUNG_BETRAG"))->setAsFloat(betrag);
    cdsDaten->fieldByName(QStringLiteral("BETRAG"))->setAsFloat(pManuell ? betrag : QVRFormat::roundCents(betrag - zugeteilt()));
    for (const char *feld : {"G_KONTO_NR", "G_KONTO_BEZEICHNUNG", "F_KONTO_NR", "F_KONTO_BEZEICHNUNG", "BELEG_NR", "DATUM"})
        cdsDaten->fieldByName(QLatin1String(feld))->setAsVariant(b->fieldByName(QLatin1String(feld))->asVariant());
    if (pManuell)
        cdsDaten->fieldByName(QStringLiteral("BEMERKUNG"))->setAsString(b->fieldByName(QStringLiteral("BUCHUNG_BEMERKUNG"))->asString());
    // Fields set by code run no exit check, so mark, percent and plan preview are brought up to
    // date here.
    betragVerlassen();
}

void TfrmAbrechnung::btnAusBuchhaltungClick()
{
    int buchungID = -1;
    if (TfrmBuchungliste::DoIt(buchungID) == 1)
        buchungUebernehmen(buchungID, false);
}

void TfrmAbrechnung::btnManuellClick()
{
    // The dialog stores the information booking together with its share of
    // all of it to this cost centre; the pending row gives way to it.
    int buchungID = -1;
    if (TfrmAbrechnungManuell::DoIt(iKostenstelleNummer, iKostenstelle ? iKostenstelle->Bezeichnung : QString(), buchungID) != 1)
        return;
    // The base method first: the own DisableEdit reads the rows, which are still to be discarded
    // and loaded again. It follows after Aktualisieren, on the new list.
    TfrmCustomMainForm::DisableEdit();
    verwerfen();
    Aktualisieren();
    DisableEdit();
    cdsDaten->locate(QStringLiteral("BUCHUNG_ID"), QVariant(buchungID));
    medGesamtsaldo->setValue(BetriebWirtschaftBO::getInstance()->getKostenstelleGesamtSaldo(QVRVerein->ID, iKostenstelleNummer));
}

void TfrmAbrechnung::sbtPlusClick()
{
    if (!editing)
        return;
    if (buchungGewaehlt())
        cdsDaten->fieldByName(QStringLiteral("BETRAG"))->setAsFloat(QVRFormat::roundCents(buchungBetrag() - zugeteilt()));
    else
        cdsDaten->fieldByName(QStringLiteral("BETRAG"))->setAsFloat(0);
    betragVerlassen();
}

// Empty when the booking can bear the amount. The sum assigned already contains the old amount of
// a changed share, so that is taken off: booking 200.00, assigned 150.00 with 50.00 of it from
// this share, new amount 80.00 gives 180.00 and passes, 110.00 gives 210.00 and fails.
QString TfrmAbrechnung::betragPruefen() const
{
    const double betrag = cdsDaten->fieldByName(QStringLiteral("BETRAG"))->asFloat();
    const double rest = iState == 2 ? betrag + zugeteilt() - alterBetrag() : betrag + zugeteilt();
    // Absolute values let the same test serve a negative booking: -180.00 of -200.00 passes.
    // Comparing in cents keeps rounding noise in the doubles from failing an exact fit.
    if (QVRFormat::compareCents(std::fabs(rest), std::fabs(buchungBetrag())) > 0)
        return QStringLiteral("Der Betrag ist nicht möglich!");
    return QString();
}

// The common end of each way the amount changes: typed, by percent, by the plus button or with a
// chosen booking. It marks, recomputes the percent and renews the plan preview.
void TfrmAbrechnung::betragVerlassen()
{
    if (!editing || !buchungGewaehlt())
        return;
    dbeBetrag->updateRecord();
    QVRUtils::MarkFieldRed(dbeBetrag, betragPruefen());
    anteilAnzeigen();
    const double betrag = cdsDaten->fieldByName(QStringLiteral("BETRAG"))->asFloat();
    // The booked balance already holds the old amount of a changed share, so just the difference
    // is previewed: from 50.00 to 80.00 adds 30.00.
    planungAnzeigen(iState == 2 ? betrag - alterBetrag() : betrag, true);
}

// Turns the typed percent into an amount rounded to cents. The percent is then shown from that
// amount, so it can move: 33.33 of a booking of 10.00 gives 3.33 and shows 33.3.
void TfrmAbrechnung::anteilVerlassen()
{
    if (!editing || !buchungGewaehlt())
        return;
    const double anteil = editAnteil->value();
    cdsDaten->fieldByName(QStringLiteral("BETRAG"))->setAsFloat(QVRFormat::roundCents(anteil * buchungBetrag() / 100));
    betragVerlassen();
}

bool TfrmAbrechnung::requitedField()
{
    if (cdsDaten->fieldByName(QStringLiteral("BUCHUNG_ID"))->asInteger() == -1) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Bitte wählen Sie zuerst die Buchung aus!"), QVRUtils::mtWarning, QVRUtils::mbOK);
        return false;
    }
    return true;
}

// Checks run before anything is stored, and each failure returns false with the focus on the
// control to use next. After storing, the pending row is dropped and the lists are read again, so
// assigned sums and balances include the share.
bool TfrmAbrechnung::speichern()
{
    dbeBetrag->updateRecord();
    dbeBemerkung->updateRecord();
    if (cdsDaten->fieldByName(QStringLiteral("BUCHUNG_ID"))->asInteger() == -1) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Bitte wählen Sie zuerst die Buchung aus!"), QVRUtils::mtInformation, QVRUtils::mbOK);
        btnAusBuchhaltung->setFocus();
        return false;
    }
    const double buchung = buchungBetrag();
    const double anteil = cdsDaten->fieldByName(QStringLiteral("ANTEIL"))->asFloat();
    // A booking of 0.00 has no shares to check; its amount check below still holds.
    if (buchung != 0) {
        // Same reckoning as in betragPruefen, in percent. Booking 200.00, 75 percent assigned with
        // 25 from this share: a change to 40 gives 90 and passes, and the most allowed is 100 - 75
        // + 25 = 50. A new share is tested by its own percent here; the other shares come in
        // through betragPruefen below.
        const double alterAnteil = alterBetrag() / buchung * 100;
        const double gesamt = iState == 2 ? anteil + zugeteiltAnteil() - alterAnteil : anteil;
        // Compared in hundredths of a percent, so 10000 is 100.00. A new share whose sign differs
        // from its booking gives a negative percent and is refused.
        if (QVRFormat::cents(gesamt) < 0 || QVRFormat::cents(gesamt) > 10000) {
            const double hoechstens = iState == 2 ? 100 - zugeteiltAnteil() + alterAnteil : 100;
            QVRUtils::ShowMessageDialog(QStringLiteral("Der Anteil muss zwischen 0% und ")
                                            + QVRFormat::formatFloat(QStringLiteral("0.00"), hoechstens)
                                            + QStringLiteral("% liegen"),
                                        QVRUtils::mtError, QVRUtils::mbOK);
            editAnteil->setFocus();
            return false;
        }
    }
    if (!betragPruefen().isEmpty()) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Der Betrag ist nicht möglich!"), QVRUtils::mtError, QVRUtils::mbOK);
        dbeBetrag->setFocus();
        return false;
    }
    planVorschauVerwerfen();
    // Read before the cancel, which takes the pending row away; afterwards it finds the share
    // again in the reopened list.
    const int id = cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger();
    const auto abrechnung = AbrechnungDTOA::toAbrechnungDTO(*cdsDaten);
    if (iState == 2)
        BetriebWirtschaftBO::getInstance()->updateAbrechnung(abrechnung);
    else
        BetriebWirtschaftBO::getInstance()->insertAbrechnung(abrechnung);
    // The share is stored by the business object, so the dataset must not keep its own copy as a
    // pending change.
    cdsDaten->cancel();
    cdsDaten->cancelUpdates();
    iState = 1;
    iAbrechnung.reset();
    oeffnenListen();
    cdsDaten->locate(QStringLiteral("ID"), QVariant(id));
    medGesamtsaldo->setValue(BetriebWirtschaftBO::getInstance()->getKostenstelleGesamtSaldo(QVRVerein->ID, iKostenstelleNummer));
    return true;
}

// After the deletion the list may be empty; Aktualisieren and DisableEdit then switch off the
// buttons that need a share.
void TfrmAbrechnung::loeschen()
{
    if (cdsDaten->isEmpty())
        return;
    if (!QVRUtils::AskDelete(QStringLiteral("Wollen Sie die ausgewählte Buchung löschen?")))
        return;
    BetriebWirtschaftBO::getInstance()->deleteAbrechnung(QVRVerein->ID, cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    Aktualisieren();
    DisableEdit();
}

void TfrmAbrechnung::btnLoeschenClick()
{
    loeschen();
}

void TfrmAbrechnung::fraGriddbgDatenDblClick()
{
    if (cdsDaten->active() && !cdsDaten->isEmpty() && !editing)
        actAendern();
}

// The dialog's result is not used: the lists are read again in any case, as it may have added
// shares to this cost centre.
void TfrmAbrechnung::btnBetraegeHinzufuegenClick()
{
    TfrmAbrechnungAusBuchhaltung::DoIt(iKostenstelleNummer, -1);
    Aktualisieren();
    DisableEdit();
}

// The number is set first, because the statements and the booked balance of the plan rows are
// built from it.
void TfrmAbrechnung::wechseln(int pNummer)
{
    iKostenstelleNummer = pNummer;
    Aktualisieren();
    DisableEdit();
}

void TfrmAbrechnung::kostenstelleVerlassen()
{
    if (const auto nummer = KostenstelleWahl::getippt(mseKostenstelleNummer, iKostenstelleNummer))
        wechseln(*nummer);
}

void TfrmAbrechnung::sbtKostenstelleClick()
{
    if (editing)
        return;
    if (const auto nummer = KostenstelleWahl::gewaehlt(iKostenstelleNummer))
        wechseln(*nummer);
}

// The result and pkommvon go back to the caller together. After ncPlanung the origin is set to
// ncAbrechnung, so planning can tell where it was called from; any other end sets the main menu.
// The cost centre goes back too, so the next window can open on it.
int TfrmAbrechnung::DoIt(int &pkommvon, int &pKostenstelleNummer)
{
    TfrmAbrechnung frm(QApplication::activeWindow());
    frm.kommvon = pkommvon;
    frm.iKostenstelleNummer = pKostenstelleNummer;
    const int ergebnis = frm.exec();
    pkommvon = ergebnis == ncPlanung ? ncAbrechnung : ncHauptmenue;
    pKostenstelleNummer = frm.iKostenstelleNummer;
    return ergebnis;
}
