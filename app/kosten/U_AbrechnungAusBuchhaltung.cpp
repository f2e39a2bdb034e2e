/*
 * Assigns bookings, whole or in parts, to cost centres in a modal dialog. One list, cdsDaten,
 * holds the club's bookings; the other, lstAbrechnung, holds the shares of them all and is
 * narrowed by a filter to the current booking. erzeugen and aenderen open a share row for editing,
 * the exit checks keep its amount and percentage in step, and speichern checks the row, passes it
 * to BetriebWirtschaftBO and reloads both lists. iState tells these phases apart: 1 at rest, 2
 * changing, 3 new. The shares have to be loaded before the bookings, because loading the bookings
 * ends by setting that filter.
 */
#include "app/kosten/U_AbrechnungAusBuchhaltung.h"

#include "app/U_Grid.h"
#include "app/kosten/KostenDialoge.h"
#include "app/kosten/KostenListe.h"
#include "app/kosten/KostenSql.h"
#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "data/Kontenrollen.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVREdit.h"
#include "platform/format/QVRFormat.h"
#include "common/ui/QVRSpeedButton.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTOA_Abrechnung.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QFrame>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {
} // namespace

// Builds the controls in code and wires them up, but loads no data; that waits for FormShow, after
// DoIt has set the cost centre and the booking to start on.
TfrmAbrechnungAusBuchhaltung::TfrmAbrechnungAusBuchhaltung(QWidget *parent)
    : TfrmCustomGridEditDialog(parent)
{
    setObjectName(QStringLiteral("frmAbrechnungAusBuchhaltung"));
    FormCaption = QStringLiteral("Buchungen betriebswirtschaftlich zuteilen");
    lblTitel->setText(QStringLiteral("Buchungen zuteilen"));
    lblInhalt->setText(QStringLiteral("Teilen Sie Buchungen oder Teile davon den Kostenstellen zu."));
    fraGrid->grbGrid->setTitle(QStringLiteral("Liste der Buchungen"));
    fraGrid->btnSuchen->hide();

    // Search and sort above the booking list.
    auto *suche = new QHBoxLayout;
    suche->addWidget(new QLabel(QStringLiteral("Finanzkonto:"), panRight));
    editFKonto = new QLineEdit(panRight);
    editFKonto->setObjectName(QStringLiteral("editFKonto"));
    editFKonto->setFixedWidth(60);
    suche->addWidget(editFKonto);
    sbtFKontoSort = new TQVRSpeedButton(panRight);
    sbtFKontoSort->setObjectName(QStringLiteral("sbtFKontoSort"));
    sbtFKontoSort->setCaption(QStringLiteral("sortieren"));
    suche->addWidget(sbtFKontoSort);
    suche->addWidget(new QLabel(QStringLiteral("Gegenkonto:"), panRight));
    editGKonto = new QLineEdit(panRight);
    editGKonto->setObjectName(QStringLiteral("editGKonto"));
    editGKonto->setFixedWidth(60);
    suche->addWidget(editGKonto);
    sbtGKontoSort = new TQVRSpeedButton(panRight);
    sbtGKontoSort->setObjectName(QStringLiteral("sbtGKontoSort"));
    sbtGKontoSort->setCaption(QStringLiteral("sortieren"));
    suche->addWidget(sbtGKontoSort);
    chkNichtZugeteilt = new QCheckBox(QStringLiteral("nicht zugeteilte Buchungen"), panRight);
    chkNichtZugeteilt->setObjectName(QStringLiteral("chkNichtZugeteilt"));
    // Set before the toggled signal is connected further down, so this initial tick does not start
    // a load.
    chkNichtZugeteilt->setChecked(true);
    suche->addWidget(chkNichtZugeteilt);
    suche->addStretch(1);
    panRightLayout->insertLayout(0, suche);
    // Return moves on to the next field (the base's Enter-as-Tab): leaving a
    // search edit with a typed number searches, whichever way it is left.
    const auto sucheBeimVerlassen = [this](QLineEdit *edit, int sortArt) {
        // Serves both the exit check and returnPressed. Clearing the modified flag first means
        // that whichever of the two comes second finds nothing to do, so one typed number leads to
        // one search. setText also clears the flag, so an account number filled in by
        // buchungGewechselt does not count as typed.
        const auto suche = [this, edit, sortArt] {
            if (edit->isModified()) {
                edit->setModified(false);
                suchen(sortArt);
            }
            return true;
        };
        setExitCheck(edit, suche);
        connect(edit, &QLineEdit::returnPressed, this, suche);
    };
    sucheBeimVerlassen(editFKonto, 1);
    sucheBeimVerlassen(editGKonto, 2);
    // One group: the sort in force stays shown pressed.
    sbtFKontoSort->setGroupIndex(1);
    sbtGKontoSort->setGroupIndex(1);
    connect(sbtFKontoSort, &TQVRSpeedButton::clicked, this, [this] { suchen(1); });
    connect(sbtGKontoSort, &TQVRSpeedButton::clicked, this, [this] { suchen(2); });
    // The reload loses the current row, so its ID is kept and looked up again afterwards. An empty
    // list gives -1 as the ID to look for.
    connect(chkNichtZugeteilt, &QCheckBox::toggled, this, [this] {
        const int buchung = cdsDaten->isEmpty() ? -1 : cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger();
        buchungenLaden();
        cdsDaten->locate(QStringLiteral("ID"), QVariant(buchung));
    });

    cdsDaten->addCalcField(QStringLiteral("restAnteil"), TFieldType::Float);
    // The open percentage of a booking: 40 assigned leaves 60. A null ZUGETEILT_ANTEIL counts as
    // nothing assigned and gives 100.
    cdsDaten->OnCalcFields = [](TClientDataSet &ds) {
        TField *anteil = ds.fieldByName(QStringLiteral("ZUGETEILT_ANTEIL"));
        ds.fieldByName(QStringLiteral("restAnteil"))->setAsFloat(anteil->isNull() ? 100 : 100 - anteil->asFloat());
    };
    // Each move to another booking narrows the share list to it, unless buchungGewechselt finds a
    // load or an edit under way.
    connect(cdsDaten, &TClientDataSet::scrolled, this, [this] { buchungGewechselt(); });

    // The shares of the current booking.
    lstAbrechnung = new TKostenListe(QStringLiteral("cdsAbrechnung"), this);
    lstAbrechnung->cds->addCalcField(QStringLiteral("ANTEIL"), TFieldType::Float);
    // ANTEIL is derived from the two amounts and is not stored: 50.00 of a booking of 200.00 gives
    // 25, and so does -50.00 of -200.00.
    lstAbrechnung->cds->OnCalcFields = [](TClientDataSet &ds) {
        const double buchung = ds.fieldByName(QStringLiteral("BUCHUNG_BETRAG"))->asFloat();
        TField *anteil = ds.fieldByName(QStringLiteral("ANTEIL"));
        // A booking of zero has no meaningful percentage; clearing the field also avoids the
        // division by zero.
        if (buchung == 0)
            anteil->clear();
        else
            anteil->setAsFloat(ds.fieldByName(QStringLiteral("BETRAG"))->asFloat() / buchung * 100);
    };
    auto *grbAbrechnung = new QGroupBox(QStringLiteral("Betr. wirtschftl. Abrechnung"), panRight);
    grbAbrechnung->setObjectName(QStringLiteral("grbAbrechnung"));
    auto *abrechnung = new QVBoxLayout(grbAbrechnung);
    dbgAbrechnung = new TDBGrid(grbAbrechnung);
    dbgAbrechnung->setObjectName(QStringLiteral("dbgAbrechnung"));
    dbgAbrechnung->setDataSource(lstAbrechnung->dsc);
    dbgAbrechnung->setColumns({{QStringLiteral("KOSTENSTELLE_NUMMER"), QStringLiteral("Kostenstelle Nr."), 90},
                               {QStringLiteral("KOSTENSTELLE_BEZEICHNUNG"), QStringLiteral("Kostenstelle Bez."), 160},
                               {QStringLiteral("G_KONTO_NR"), QStringLiteral("Gegenkonto"), 80},
                               {QStringLiteral("G_KONTO_BEZEICHNUNG"), QStringLiteral("Gegenkonto Bez."), 160},
                               {QStringLiteral("ANTEIL"), QStringLiteral("Anteil %"), 70},
                               {QStringLiteral("BETRAG"), QStringLiteral("Betrag"), 90},
                               {QStringLiteral("BEMERKUNG"), QStringLiteral("Bemerkung"), 160}});
    // more columns than a window is wide: the list scrolls sideways
    dbgAbrechnung->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    abrechnung->addWidget(dbgAbrechnung);
    panRightLayout->insertWidget(panRightLayout->indexOf(grbInhalt), grbAbrechnung, 1);
    // A double click starts changing the share under it. With no share there is nothing to change,
    // and during an edit a second start must not happen.
    connect(dbgAbrechnung, &TDBGrid::rowDoubleClicked, this, [this] {
        if (!editing && !lstAbrechnung->leer())
            actAendern();
    });

    auto *form = new QFormLayout;
    auto *ks = new QHBoxLayout;
    dbeKostenstelle = new TDBEdit(grbInhalt);
    dbeKostenstelle->setObjectName(QStringLiteral("dbeKostenstelle"));
    // The edits share the data source of the share grid, so they show and change the row that is
    // current there.
    dbeKostenstelle->setDataSource(lstAbrechnung->dsc);
    dbeKostenstelle->setDataField(QStringLiteral("KOSTENSTELLE_NUMMER"));
    ks->addWidget(dbeKostenstelle);
    sbtKostenstelle = new TQVRSpeedButton(grbInhalt);
    sbtKostenstelle->setObjectName(QStringLiteral("sbtKostenstelle"));
    sbtKostenstelle->setCaption(QStringLiteral("..."));
    ks->addWidget(sbtKostenstelle);
    dbtKostenstelleBez = new TDBText(grbInhalt);
    dbtKostenstelleBez->setObjectName(QStringLiteral("dbtKostenstelleBez"));
    dbtKostenstelleBez->setDataSource(lstAbrechnung->dsc);
    dbtKostenstelleBez->setDataField(QStringLiteral("KOSTENSTELLE_BEZEICHNUNG"));
    ks->addWidget(dbtKostenstelleBez, 1);
    form->addRow(QStringLiteral("Kostenstelle:"), ks);
    dbeBetrag = new TDBEdit(grbInhalt);
    dbeBetrag->setObjectName(QStringLiteral("dbeBetrag"));
    dbeBetrag->setDataSource(lstAbrechnung->dsc);
    dbeBetrag->setDataField(QStringLiteral("BETRAG"));
    form->addRow(QStringLiteral("Betrag:"), dbeBetrag);
    // Not bound to the dataset, because ANTEIL is a calculated field. anteilAnzeigen has to fill
    // it, and anteilVerlassen turns an entry back into an amount.
    editAnteil = new TQVREdit(grbInhalt);
    editAnteil->setObjectName(QStringLiteral("editAnteil"));
    form->addRow(QStringLiteral("Anteil %:"), editAnteil);
    dbeBemerkung = new TDBEdit(grbInhalt);
    dbeBemerkung->setObjectName(QStringLiteral("dbeBemerkung"));
    dbeBemerkung->setDataSource(lstAbrechnung->dsc);
    dbeBemerkung->setDataField(QStringLiteral("BEMERKUNG"));
    form->addRow(QStringLiteral("Bemerkung:"), dbeBemerkung);
    grbInhaltLayout->addLayout(form);
    TfrmBasicForm::disableEdit(grbInhalt);

    btnLoeschen = new TQVRButton(panRight);
    btnLoeschen->setObjectName(QStringLiteral("btnLoeschen"));
    btnLoeschen->setCaption(QStringLiteral("&Löschen"));
    // Takes the last item of the layout to be the row of dialog buttons and puts the delete button
    // before that row's last item. If the last item is not a horizontal layout, the button stays
    // outside any layout.
    if (auto *knoepfe = qobject_cast<QHBoxLayout *>(panRightLayout->itemAt(panRightLayout->count() - 1)->layout()))
        knoepfe->insertWidget(knoepfe->count() - 1, btnLoeschen);
    connectClick(btnLoeschen, [this] { btnLoeschenClick(); });

    // These three checks return true even after a wrong entry: the field is only marked red and
    // can be left. What stops a wrong share from being stored is the repeated check in speichern.
    setExitCheck(dbeKostenstelle, [this] {
        kostenstelleVerlassen();
        return true;
    });
    setExitCheck(dbeBetrag, [this] {
        betragVerlassen();
        return true;
    });
    setExitCheck(editAnteil, [this] {
        anteilVerlassen();
        return true;
    });
    // A value still being typed in the focused field is checked first, and the selection opens
    // only if that check passes.
    connect(sbtKostenstelle, &TQVRSpeedButton::clicked, this, [this] {
        if (checkFocusedField())
            sbtKostenstelleClick();
    });
    QVRUtils::SignToFrontWhileTyping(dbeBetrag);
    // The lists take the spare height; the dialog buttons keep theirs.
    panBottom->setMinimumHeight(panBottom->sizeHint().height());
    resize(1000, 680);
}

// The order matters: buchungenLaden ends in buchungGewechselt, which gives up while the share list
// is not open. An iBuchungID of -1 means no particular booking is asked for, and the list stays
// where the load left it. disableEdit comes last, so that the buttons match the booking finally
// selected.
void TfrmAbrechnungAusBuchhaltung::FormShow()
{
    TfrmCustomGridEditDialog::FormShow();
    iSortArt = 1;
    abrechnungenLaden();
    buchungenLaden();
    if (iBuchungID != -1)
        cdsDaten->locate(QStringLiteral("ID"), QVariant(iBuchungID));
    disableEdit();
}

// Reads the bookings again with the current sort and checkbox setting, then brings the share list
// into line. The current row is lost; callers that want to keep it look up its ID afterwards.
void TfrmAbrechnungAusBuchhaltung::buchungenLaden()
{
    const QString id = QString::number(QVRVerein->ID);
    // The club condition on ABRECHNUNG belongs to the join and not to WHERE, so a booking without
    // shares still yields a row, with ZUGETEILT null. The grouping folds several shares into one
    // row: shares of 30.00 and 20.00 give one booking with ZUGETEILT 50.00.
    QStringList sql{QStringLiteral(" SELECT B.ID,B.BELEG_NR,B.DATUM,B.BETRAG,B.F_KONTO_NR,B.G_KONTO_NR, "),
                    QStringLiteral(" B.BEMERKUNG, K1.BEZEICHNUNG AS GKONTOBEZ, K2.BEZEICHNUNG AS FKONTOBEZ, ")
                        + KostenSql::zugeteiltAnteil(QStringLiteral("ZUGETEILT_ANTEIL"))
                        + QStringLiteral(", SUM(A.BETRAG) AS ZUGETEILT "),
                    QStringLiteral(" FROM BUCHUNG B LEFT JOIN ABRECHNUNG A ON B.ID = A.BUCHUNG_ID "),
                    QStringLiteral(" AND A.VEREIN_ID = ") + id,
                    QStringLiteral(" LEFT JOIN KONTO K1 ON B.G_KONTO_NR = K1.NUMMER "),
                    QStringLiteral(" AND K1.VEREIN_ID = ") + id,
                    QStringLiteral(" LEFT JOIN KONTO K2 ON B.F_KONTO_NR = K2.NUMMER "),
                    QStringLiteral(" AND K2.VEREIN_ID = ") + id,
                    QStringLiteral(" WHERE ") + Kontenrollen::sqlIn(Kontenrollen::kSachkonten, QStringLiteral("G_KONTO_NR")),
                    QStringLiteral(" AND B.VEREIN_ID = ") + id,
                    KostenSql::zuteilbar(),
                    QStringLiteral(" GROUP BY B.ID,B.BELEG_NR,B.DATUM,B.BETRAG,B.F_KONTO_NR,B.G_KONTO_NR, "),
                    QStringLiteral(" B.BEMERKUNG, K1.BEZEICHNUNG, K2.BEZEICHNUNG ")};
    // This condition is appended after GROUP BY and before ORDER BY, so it has to be a clause that
    // SQL accepts in that place, such as HAVING.
    if (chkNichtZugeteilt->isChecked())
        sql << KostenSql::nichtZugeteilt();
    sql << (iSortArt == 1 ? QStringLiteral(" ORDER BY F_KONTO_NR, BELEG_NR,DATUM,G_KONTO_NR")
                          : QStringLiteral(" ORDER BY G_KONTO_NR, BELEG_NR,DATUM,F_KONTO_NR"));
    const QList<TDBGridColumn> finanz{{QStringLiteral("F_KONTO_NR"), QStringLiteral("Finanzkonto"), 80},
                                      {QStringLiteral("FKONTOBEZ"), QStringLiteral("Bezeichnung"), 140}};
    const QList<TDBGridColumn> gegen{{QStringLiteral("G_KONTO_NR"), QStringLiteral("Gegenkonto"), 80},
                                     {QStringLiteral("GKONTOBEZ"), QStringLiteral("Bezeichnung"), 160}};
    // The account sorted by comes first, together with its name, so the leading column shows the
    // order of the rows.
    QList<TDBGridColumn> spalten = iSortArt == 1 ? finanz + gegen : gegen + finanz;
    spalten += {{QStringLiteral("BELEG_NR"), QStringLiteral("Beleg Nr."), 70},
                {QStringLiteral("DATUM"), QStringLiteral("Datum"), 80},
                {QStringLiteral("BETRAG"), QStringLiteral("Betrag"), 90},
                {QStringLiteral("restAnteil"), QStringLiteral("nicht zugeteilte Anteil %"), 90},
                {QStringLiteral("BEMERKUNG"), QStringLiteral("Bemerkung"), 180}};
    fraGrid->dbgDaten->setColumns(spalten);
    // more columns than a window is wide: the list scrolls sideways
    fraGrid->dbgDaten->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sbtFKontoSort->setDown(iSortArt == 1);
    sbtGKontoSort->setDown(iSortArt == 2);
    // Closing and opening can move the cursor and so emit scrolled. The flag keeps
    // buchungGewechselt from working on a half-loaded list; the one call after the load makes up
    // for the skipped ones.
    fLaden = true;
    cdsDaten->close();
    qryDaten->setSQL(sql);
    cdsDaten->open();
    fLaden = false;
    buchungGewechselt();
}

// Formats go by field type and not by name, so a column added to the query is covered without a
// change here.
void TfrmAbrechnungAusBuchhaltung::cdsDatenAfterOpen()
{
    for (TField *f : cdsDaten->fields()) {
        if (f->dataType() == TFieldType::Date || f->dataType() == TFieldType::DateTime)
            f->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        else if (f->dataType() == TFieldType::Float || f->dataType() == TFieldType::BCD)
            f->setDisplayFormat(QString::fromLatin1(KostenFormate::betrag));
    }
}

// Loads the shares of all bookings of the club in one query, so that moving through the bookings
// needs just a new filter. The inner join drops a share whose booking is not found in this club,
// while a missing account or cost centre merely leaves its name empty. BUCHUNG_BETRAG is fetched
// because the ANTEIL calculation divides by it.
void TfrmAbrechnungAusBuchhaltung::abrechnungenLaden()
{
    const QString id = QString::number(QVRVerein->ID);
    lstAbrechnung->oeffnen(
        {QStringLiteral(" SELECT A.*, K.BEZEICHNUNG AS KOSTENSTELLE_BEZEICHNUNG, B.G_KONTO_NR, "
                        "GK.BEZEICHNUNG AS G_KONTO_BEZEICHNUNG, B.BETRAG AS BUCHUNG_BETRAG "),
         QStringLiteral(" FROM ABRECHNUNG A "),
         QStringLiteral(" JOIN BUCHUNG B ON B.ID = A.BUCHUNG_ID AND B.VEREIN_ID = ") + id,
         QStringLiteral(" LEFT JOIN KONTO GK ON GK.NUMMER=B.G_KONTO_NR AND GK.VEREIN_ID=") + id,
         QStringLiteral(" LEFT JOIN KOSTENSTELLE K ON K.NUMMER = A.KOSTENSTELLE_NUMMER AND K.VEREIN_ID = ") + id,
         QStringLiteral(" WHERE A.VEREIN_ID = ") + id});
    // Hides the shares until buchungGewechselt sets the real booking. Any caller must therefore
    // let buchungenLaden follow, or the list stays empty.
    lstAbrechnung->cds->setFilter(QStringLiteral("BUCHUNG_ID = -1"));
    lstAbrechnung->cds->setFiltered(true);
}

void TfrmAbrechnungAusBuchhaltung::buchungGewechselt()
{
    // During an edit the filter has to stay on the booking whose share is open. speichern
    // therefore drops the editing flag for its reload.
    if (fLaden || !lstAbrechnung->cds->active() || editing)
        return;
    const int buchung = cdsDaten->active() && !cdsDaten->isEmpty() ? cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger() : -1;
    lstAbrechnung->cds->setFilter(QStringLiteral("BUCHUNG_ID = ") + QString::number(buchung));
    lstAbrechnung->cds->refresh();
    // Without a current booking the search fields keep their text, so a number that led to an
    // empty list remains visible.
    if (buchung != -1) {
        editFKonto->setText(cdsDaten->fieldByName(QStringLiteral("F_KONTO_NR"))->asString());
        editGKonto->setText(cdsDaten->fieldByName(QStringLiteral("G_KONTO_NR"))->asString());
    }
    knoepfeFreigeben();
    anteilAnzeigen();
}

// Change and delete need a share, a new share needs a booking with something left to assign.
// During an edit the buttons belong to enableEdit, hence the early return.
void TfrmAbrechnungAusBuchhaltung::knoepfeFreigeben()
{
    if (editing)
        return;
    const bool abrechnungen = !lstAbrechnung->leer();
    btnLoeschen->setEnabled(abrechnungen);
    btnAendern->setEnabled(abrechnungen);
    // The comparison goes through cents so that a tiny floating-point remainder, as three thirds
    // may leave, does not count as an open share.
    btnNeu->setEnabled(cdsDaten->active() && !cdsDaten->isEmpty() && QVRFormat::cents(restAnteil()) != 0);
}

double TfrmAbrechnungAusBuchhaltung::buchungBetrag() const
{
    return cdsDaten->isEmpty() ? 0 : cdsDaten->fieldByName(QStringLiteral("BETRAG"))->asFloat();
}

double TfrmAbrechnungAusBuchhaltung::zugeteilt() const
{
    return cdsDaten->isEmpty() ? 0 : cdsDaten->fieldByName(QStringLiteral("ZUGETEILT"))->asFloat();
}

// A percentage, unlike buchungBetrag and zugeteilt, which are amounts. All three give 0 when there
// is no booking.
double TfrmAbrechnungAusBuchhaltung::restAnteil() const
{
    return cdsDaten->isEmpty() ? 0 : cdsDaten->fieldByName(QStringLiteral("restAnteil"))->asFloat();
}

void TfrmAbrechnungAusBuchhaltung::enableEdit()
{
    TfrmCustomGridEditDialog::enableEdit();
    btnLoeschen->setEnabled(false);
    dbgAbrechnung->setEnabled(false);
    // The selection dialog is a replaceable callback; without one the button has nothing to open.
    // The sort buttons are not switched off here, but suchen refuses to run during an edit.
    sbtKostenstelle->setEnabled(bool(KostenDialoge::BKontoAuswaehlen()));
    editFKonto->setEnabled(false);
    editGKonto->setEnabled(false);
    chkNichtZugeteilt->setEnabled(false);
}

void TfrmAbrechnungAusBuchhaltung::disableEdit()
{
    TfrmCustomGridEditDialog::disableEdit();
    dbgAbrechnung->setEnabled(true);
    sbtKostenstelle->setEnabled(false);
    editFKonto->setEnabled(true);
    editGKonto->setEnabled(true);
    chkNichtZugeteilt->setEnabled(true);
    // An empty message removes the red mark, so a rejected entry does not stay marked after the
    // edit has ended.
    QVRUtils::MarkFieldRed(dbeBetrag, QString());
    QVRUtils::MarkFieldRed(dbeKostenstelle, QString());
    knoepfeFreigeben();
    anteilAnzeigen();
}

void TfrmAbrechnungAusBuchhaltung::anteilAnzeigen()
{
    if (lstAbrechnung->leer())
        editAnteil->setValue(0);
    else
        editAnteil->setValue(lstAbrechnung->cds->fieldByName(QStringLiteral("ANTEIL"))->asFloat());
}

// cancel drops the row being edited, cancelUpdates any change already posted to the local dataset.
// The database is not touched, as only speichern and btnLoeschenClick write there.
void TfrmAbrechnungAusBuchhaltung::verwerfen()
{
    TClientDataSet *a = lstAbrechnung->cds;
    if (a->active()) {
        a->cancel();
        a->cancelUpdates();
    }
    iState = 1;
}

void TfrmAbrechnungAusBuchhaltung::erzeugen()
{
    // Without a booking there is nothing to share out, so the edit mode is ended again at once.
    if (cdsDaten->isEmpty()) {
        disableEdit();
        return;
    }
    iState = 3;
    // A new share has no earlier amount, so one left from a previous change must not enter
    // betragPruefen.
    iAbrechnung.reset();
    TClientDataSet *a = lstAbrechnung->cds;
    a->append();
    a->fieldByName(QStringLiteral("ID"))->setAsInteger(BetriebWirtschaftBO::getInstance()->getNextAbrechnungID(QVRVerein->ID));
    a->fieldByName(QStringLiteral("NUMMER"))->setAsInteger(-1);
    a->fieldByName(QStringLiteral("KOSTENSTELLE_NUMMER"))->setAsInteger(iKostenstelleNummer);
    // The number comes from the caller of DoIt and may not exist; the name then stays unset and
    // kostenstellePruefen rejects the number on saving.
    iKostenstelle = BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(QVRVerein->ID, iKostenstelleNummer);
    if (iKostenstelle)
        a->fieldByName(QStringLiteral("KOSTENSTELLE_BEZEICHNUNG"))->setAsString(iKostenstelle->Bezeichnung);
    // Proposes all that is still open: a booking of 250.00 with 100.00 assigned gives 150.00.
    a->fieldByName(QStringLiteral("BETRAG"))->setAsFloat(QVRFormat::roundCents(buchungBetrag() - zugeteilt()));
    a->fieldByName(QStringLiteral("BEMERKUNG"))->setAsString(QString());
    // These values normally come from the joins and must be copied by hand for a new row.
    // BUCHUNG_ID ties it to the filtered booking, and without BUCHUNG_BETRAG the ANTEIL
    // calculation would have nothing to divide by.
    a->fieldByName(QStringLiteral("BUCHUNG_ID"))->setAsInteger(cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    a->fieldByName(QStringLiteral("BUCHUNG_BETRAG"))->setAsFloat(buchungBetrag());
    a->fieldByName(QStringLiteral("G_KONTO_NR"))->setAsInteger(cdsDaten->fieldByName(QStringLiteral("G_KONTO_NR"))->asInteger());
    a->fieldByName(QStringLiteral("G_KONTO_BEZEICHNUNG"))->setAsString(cdsDaten->fieldByName(QStringLiteral("GKONTOBEZ"))->asString());
    a->fieldByName(QStringLiteral("VEREIN_ID"))->setAsInteger(QVRVerein->ID);
    editAnteil->setValue(restAnteil());
}

void TfrmAbrechnungAusBuchhaltung::aenderen()
{
    if (lstAbrechnung->leer()) {
        disableEdit();
        return;
    }
    TClientDataSet *a = lstAbrechnung->cds;
    // Keeps the share as stored. betragPruefen needs its old amount, because the dataset field
    // changes as soon as the user edits it.
    iAbrechnung = BetriebWirtschaftBO::getInstance()->getAbrechung(QVRVerein->ID, a->fieldByName(QStringLiteral("ID"))->asInteger());
    iKostenstelle = BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(
        QVRVerein->ID, a->fieldByName(QStringLiteral("KOSTENSTELLE_NUMMER"))->asInteger());
    iState = 2;
    a->edit();
    anteilAnzeigen();
}

// Returns the message to show, or an empty string when the number is usable. Empty or non-numeric
// text fails the conversion and gets the range message; a number in range must also exist in this
// club.
QString TfrmAbrechnungAusBuchhaltung::kostenstellePruefen(const QString &pNummer)
{
    bool ok = false;
    const int nummer = pNummer.trimmed().toInt(&ok);
    if (!ok || !Kontenrollen::kKostenstellen.enthaelt(nummer))
        return QStringLiteral("Die Kostenstelle muss zwischen 1 und 99 liegen!");
    if (!BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(QVRVerein->ID, nummer))
        return QStringLiteral("Die Kostenstelle ") + pNummer.trimmed() + QStringLiteral(" existiert noch nicht! ");
    return QString();
}

void TfrmAbrechnungAusBuchhaltung::kostenstelleVerlassen()
{
    if (!editing)
        return;
    const QString text = dbeKostenstelle->text();
    const QString fehler = kostenstellePruefen(text);
    QVRUtils::MarkFieldRed(dbeKostenstelle, fehler);
    if (!fehler.isEmpty())
        return;
    // Written to the dataset only after the check, so a rejected number stays in the edit and the
    // row keeps its former one. The lookup below repeats the one the check has just made, which is
    // why the name is read without a null test.
    dbeKostenstelle->updateRecord();
    iKostenstelle = BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(QVRVerein->ID, text.trimmed().toInt());
    lstAbrechnung->cds->fieldByName(QStringLiteral("KOSTENSTELLE_BEZEICHNUNG"))->setAsString(iKostenstelle->Bezeichnung);
}

void TfrmAbrechnungAusBuchhaltung::sbtKostenstelleClick()
{
    if (!editing || !KostenDialoge::BKontoAuswaehlen())
        return;
    int nummer = lstAbrechnung->cds->fieldByName(QStringLiteral("KOSTENSTELLE_NUMMER"))->asInteger();
    // The current number goes in as the starting point. Any result other than 1 leaves the row as
    // it was.
    if (KostenDialoge::BKontoAuswaehlen()(1, nummer) != 1)
        return;
    lstAbrechnung->cds->fieldByName(QStringLiteral("KOSTENSTELLE_NUMMER"))->setAsInteger(nummer);
    iKostenstelle = BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(QVRVerein->ID, nummer);
    lstAbrechnung->cds->fieldByName(QStringLiteral("KOSTENSTELLE_BEZEICHNUNG"))
        ->setAsString(iKostenstelle ? iKostenstelle->Bezeichnung : QString());
    QVRUtils::MarkFieldRed(dbeKostenstelle, kostenstellePruefen(QString::number(nummer)));
}

// Checks the amount in the dataset, not the text in the edit, so callers must write the edit back
// first. Returns an empty string when the amount fits.
QString TfrmAbrechnungAusBuchhaltung::betragPruefen() const
{
    const double b = buchungBetrag();
    const double betrag = lstAbrechnung->cds->fieldByName(QStringLiteral("BETRAG"))->asFloat();
    const double alt = iState == 2 && iAbrechnung ? iAbrechnung->Betrag : 0;
    // zugeteilt still contains the stored amount of a share being changed, so that is taken out.
    // For a booking of 100.00 with 60.00 assigned, 20.00 of it by this share, 70.00 gives 70 + 60
    // - 20 = 110 and is refused, while 60.00 gives exactly 100 and passes. Absolute values make
    // the same limit work for negative bookings.
    const double summe = betrag + zugeteilt() - alt;
    // A share has the booking's sign and never exceeds what is left of it.
    if (QVRFormat::cents(std::fabs(summe)) > QVRFormat::cents(std::fabs(b)) || QVRFormat::cents(betrag) * QVRFormat::cents(b) < 0)
        return QStringLiteral("Der Betrag ist nicht möglich!");
    return QString();
}

void TfrmAbrechnungAusBuchhaltung::betragVerlassen()
{
    if (!editing)
        return;
    dbeBetrag->updateRecord();
    const QString fehler = betragPruefen();
    QVRUtils::MarkFieldRed(dbeBetrag, fehler);
    // After a refused amount the percentage keeps its last value.
    if (fehler.isEmpty())
        anteilAnzeigen();
}

// The opposite direction to betragVerlassen: 25 % of a booking of 80.00 sets the amount to 20.00.
// The percentage itself is not stored, so a wrong one shows up as a red mark on the amount.
void TfrmAbrechnungAusBuchhaltung::anteilVerlassen()
{
    if (!editing)
        return;
    lstAbrechnung->cds->fieldByName(QStringLiteral("BETRAG"))
        ->setAsFloat(QVRFormat::roundCents(editAnteil->value() * buchungBetrag() / 100));
    const QString fehler = betragPruefen();
    QVRUtils::MarkFieldRed(dbeBetrag, fehler);
}

// Returns false, with the message shown and the focus on the first wrong field, while the edit
// stays open. On success both lists are read anew and set to the saved share.
bool TfrmAbrechnungAusBuchhaltung::speichern()
{
    // A field that has not been left yet still holds its text in the edit alone, so all three are
    // written back before the checks read the dataset.
    for (TDBEdit *e : {dbeKostenstelle, dbeBetrag, dbeBemerkung})
        e->updateRecord();
    TClientDataSet *a = lstAbrechnung->cds;
    QString fehler = kostenstellePruefen(a->fieldByName(QStringLiteral("KOSTENSTELLE_NUMMER"))->asString());
    QWidget *feld = dbeKostenstelle;
    if (fehler.isEmpty()) {
        fehler = betragPruefen();
        feld = dbeBetrag;
    }
    if (!fehler.isEmpty()) {
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtError, QVRUtils::mbOK);
        QVRUtils::MarkFieldRed(feld, fehler);
        feld->setFocus();
        return false;
    }
    // Copies the row while it is still there; the cancel below discards it. The local row is not
    // posted, since the reload fetches the stored one.
    const auto abrechnung = AbrechnungDTOA::toAbrechnungDTO(*a);
    if (iState == 2)
        BetriebWirtschaftBO::getInstance()->updateAbrechnung(abrechnung);
    else
        BetriebWirtschaftBO::getInstance()->insertAbrechnung(abrechnung);
    a->cancel();
    a->cancelUpdates();
    iState = 1;
    iAbrechnung.reset();
    // buchungGewechselt does nothing while editing is set, and the share list would then stay on
    // the filter that hides every row. The flag is cleared for the reload and the lookups, then
    // set again so the caller finds the state it had.
    editing = false;
    abrechnungenLaden();
    buchungenLaden();
    cdsDaten->locate(QStringLiteral("ID"), QVariant(abrechnung->BuchungID));
    // Comes after the booking lookup, as the share can be found only once the filter shows that
    // booking's shares.
    lstAbrechnung->cds->locate(QStringLiteral("ID"), QVariant(abrechnung->ID));
    editing = true;
    return true;
}

void TfrmAbrechnungAusBuchhaltung::gespeichert()
{
    // the save left both lists on the saved share
}

void TfrmAbrechnungAusBuchhaltung::btnLoeschenClick()
{
    if (editing || lstAbrechnung->leer())
        return;
    if (!QVRUtils::AskDelete(QStringLiteral("Wollen Sie die gewählte Abrechnung löschen ?")))
        return;
    // Read before the reload, which loses the current row. The bookings are reloaded too, because
    // the deletion changes their open percentage.
    const int buchung = cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger();
    BetriebWirtschaftBO::getInstance()->deleteAbrechnung(QVRVerein->ID, lstAbrechnung->cds->fieldByName(QStringLiteral("ID"))->asInteger());
    abrechnungenLaden();
    buchungenLaden();
    cdsDaten->locate(QStringLiteral("ID"), QVariant(buchung));
}

// Sorts by the finance account for 1 and by the contra account otherwise, then goes to the first
// match of the number in that search field. Without a valid number it only sorts.
void TfrmAbrechnungAusBuchhaltung::suchen(int pSortArt)
{
    if (editing)
        return;
    iSortArt = pSortArt;
    bool ok = false;
    // Has to be read before the reload: buchungenLaden ends in buchungGewechselt, which overwrites
    // both search fields with the accounts of the current booking.
    const int konto = (pSortArt == 1 ? editFKonto : editGKonto)->text().trimmed().toInt(&ok);
    buchungenLaden();
    if (ok)
        cdsDaten->locate(pSortArt == 1 ? QStringLiteral("F_KONTO_NR") : QStringLiteral("G_KONTO_NR"), QVariant(konto));
}

// Both values must be set before exec, as FormShow reads the booking and erzeugen proposes the
// cost centre. The dialog's result code is passed on unchanged; shares saved meanwhile are already
// stored whatever it says.
int TfrmAbrechnungAusBuchhaltung::DoIt(int pKostenstelleNummer, int pBuchungID)
{
    TfrmAbrechnungAusBuchhaltung frm(QApplication::activeWindow());
    frm.iKostenstelleNummer = pKostenstelleNummer;
    frm.iBuchungID = pBuchungID;
    return frm.exec();
}
