/*
 * Maintains the cost centres of one club-year in a list with an edit panel. Rows are read through
 * cdsDaten but written through BetriebWirtschaftBO: speichern turns the pending row into a DTO,
 * passes it on, then drops the dataset's own change and reloads the list. The number sits in an
 * edit without data binding, so nummerZeigen copies it from the row to the edit, and
 * editNummerExit and speichern copy it back. iKontoNr carries a number into the dialog and out
 * again.
 */
#include "app/kontenplan/U_Kostenstellen.h"

#include "app/U_Grid.h"
#include "app/kontenplan/KontenSuche.h"
#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "data/Kontenrollen.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTOA_Kostenstelle.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/system/Uhr.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

int vereinID() { return QVRVerein ? QVRVerein->ID : -1; }

bool bearbeitet(const TClientDataSet *ds)
{
    return ds->state() == TDataSetState::Edit || ds->state() == TDataSetState::Insert;
}

} // namespace

const QString TfrmKostenstellen::kNummerUngueltig = QStringLiteral(
    "Die von Ihnen eingegebe Kontonummer ist ungültig, es können nur Nummern zwischen 1 und 99 vergeben werden.");
const QString TfrmKostenstellen::kNummerVorhanden =
    QStringLiteral("Die von Ihnen eingegebe Kontonummer existiert bereits!");
const QString TfrmKostenstellen::kAbrechnungNichtLeer =
    QStringLiteral("Die Betriebswirtschaftliche Abrechnung von dieser Kostenstelle ist nicht leer!\r"
                   "Bitte zuerst die Abrechnung löschen!");

TfrmKostenstellen::TfrmKostenstellen(QWidget *parent)
    : TfrmCustomGridEditDialog(parent)
{
    setObjectName(QStringLiteral("frmKostenstellen"));
    FormCaption = QStringLiteral("Betriebswirtschaftliche Abrechnung Kostenstellenrechnung");
    lblTitel->setText(QStringLiteral("Kostenstellen verwalten"));
    lblInhalt->setText(QStringLiteral("Kostenstellen:\n\nNummern 1 - 99"));
    fraGrid->grbGrid->setTitle(QStringLiteral("Kostenstellenliste:"));
    grbInhalt->setTitle(QStringLiteral("Kostenstelle"));

    auto *felder = new QGridLayout;
    editNummer = new QLineEdit(grbInhalt);
    editNummer->setObjectName(QStringLiteral("editNummer"));
    editBezeichnung = new TDBEdit(grbInhalt);
    editBezeichnung->setObjectName(QStringLiteral("editBezeichnung"));
    editBezeichnung->setDataSource(dscDaten);
    editBezeichnung->setDataField(QStringLiteral("BEZEICHNUNG"));
    felder->addWidget(new QLabel(QStringLiteral("Nummer"), grbInhalt), 0, 0);
    felder->addWidget(editNummer, 0, 1);
    felder->addWidget(new QLabel(QStringLiteral("Bezeichnung"), grbInhalt), 1, 0);
    felder->addWidget(editBezeichnung, 1, 1);
    grbInhaltLayout->addLayout(felder);

    auto *zeile = new QHBoxLayout;
    btnLoeschen = new TQVRButton(panRight);
    btnLoeschen->setObjectName(QStringLiteral("btnLoeschen"));
    btnLoeschen->setCaption(QStringLiteral("&Löschen"));
    zeile->addWidget(btnLoeschen);
    zeile->addStretch(1);
    panRightLayout->addLayout(zeile);

    connectClick(btnLoeschen, [this] { btnLoeschenClick(); });

    // The statement is built anew before each open, so it picks up the club-year current at that
    // moment.
    cdsDaten->BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    // A bound control would follow the dataset by itself; this edit needs all three signals to
    // stay in step with the row.
    connect(cdsDaten, &TClientDataSet::scrolled, this, [this] { nummerZeigen(); });
    connect(cdsDaten, &TClientDataSet::reset, this, [this] { nummerZeigen(); });
    connect(cdsDaten, &TClientDataSet::stateChanged, this, [this] { nummerZeigen(); });
    setExitCheck(editNummer, [this] { return editNummerExit(); });
    resize(720, 520);
}

int TfrmKostenstellen::DoIt()
{
    int nummer = -1;
    return DoIt(nummer);
}

// iKontoNr is handed back whatever the result; erzeugen and aenderen change it as well as
// btnOKClick, so after a cancel pKontoNr may differ from the value passed in.
int TfrmKostenstellen::DoIt(int &pKontoNr)
{
    TfrmKostenstellen frm(QApplication::activeWindow());
    frm.iKontoNr = pKontoNr;
    const int ergebnis = frm.exec();
    pKontoNr = frm.iKontoNr;
    return ergebnis;
}

void TfrmKostenstellen::cdsDatenBeforeOpen()
{
    qryDaten->sql().clear();
    qryDaten->add(QStringLiteral(" SELECT * FROM KOSTENSTELLE "));
    qryDaten->add(QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(vereinID()));
    qryDaten->add(QStringLiteral(" ORDER BY NUMMER "));
}

void TfrmKostenstellen::cdsDatenAfterOpen()
{
    cdsDaten->fieldByName(QStringLiteral("ID"))->setInKey(true);
    cdsDaten->fieldByName(QStringLiteral("VEREIN_ID"))->setInKey(true);
    cdsDaten->fieldByName(QStringLiteral("VEREIN_ID"))->setRequired(true);
    cdsDaten->fieldByName(QStringLiteral("NUMMER"))->setDisplayLabel(QStringLiteral("Nummer"));
    cdsDaten->fieldByName(QStringLiteral("BEZEICHNUNG"))->setDisplayLabel(QStringLiteral("Bezeichnung"));
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NUMMER"), QStringLiteral("Nummer"), 80},
                                   {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 360}});
    // keeps all columns in view: the dialog grows to them
    fraGrid->dbgDaten->setShowAllColumns(true);
    loeschenFreigeben();
    nummerZeigen();
}

// DoIt sets iKontoNr after construction, so the wanted row can be looked up here but not yet in
// the constructor.
void TfrmKostenstellen::FormShow()
{
    TfrmCustomGridEditDialog::FormShow();
    disableEdit();
    listeNeuLaden(iKontoNr);
}

// Closing and opening runs the query again. A positive pNummer puts the cursor back on that cost
// centre; 0 or -1 leaves it where the open put it.
void TfrmKostenstellen::listeNeuLaden(int pNummer)
{
    cdsDaten->disableControls();
    cdsDaten->close();
    cdsDaten->open();
    if (pNummer > 0)
        cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(pNummer));
    cdsDaten->enableControls();
    nummerZeigen();
}

// 0 means no row. A newly appended row counts even when the dataset still calls itself empty.
int TfrmKostenstellen::nummer() const
{
    return cdsDaten->active() && !(cdsDaten->isEmpty() && !bearbeitet(cdsDaten))
               ? cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger()
               : 0;
}

void TfrmKostenstellen::nummerZeigen()
{
    if (!cdsDaten->active() || (cdsDaten->isEmpty() && !bearbeitet(cdsDaten))) {
        editNummer->clear();
        return;
    }
    editNummer->setText(QString::number(nummer()));
}

void TfrmKostenstellen::loeschenFreigeben()
{
    btnLoeschen->setEnabled(cdsDaten->active() && !cdsDaten->isEmpty());
}

void TfrmKostenstellen::disableEdit()
{
    TfrmCustomGridEditDialog::disableEdit();
    QVRUtils::MarkFieldRed(editNummer, QString());
}

// The new row starts with number 0, which lies outside 1 to 99, so speichern refuses it until a
// number is typed.
void TfrmKostenstellen::erzeugen()
{
    iKontoNr = 0;
    cdsDaten->append();
    const auto setze = [this](const char *feld, const QVariant &wert) {
        cdsDaten->fieldByName(QLatin1String(feld))->setAsVariant(wert);
    };
    setze("ID", BetriebWirtschaftBO::getInstance()->getNextKostenstelleID(vereinID()));
    setze("NUMMER", 0);
    setze("BEZEICHNUNG", QString());
    cdsDaten->fieldByName(QStringLiteral("DATUM_START"))->setAsDate(Uhr::heute());
    cdsDaten->fieldByName(QStringLiteral("DATUM_ENDE"))->setAsDate(Uhr::heute());
    setze("G_KOSTENSTELLE_NUMMER", -1);
    setze("G_VEREIN_ID", -1);
    setze("VEREIN_ID", vereinID());
    // append changed the state before NUMMER had its value, so the edit is filled again here.
    nummerZeigen();
    editNummer->setFocus(Qt::OtherFocusReason);
}

// Settlement and plan rows refer to a cost centre by its number, so the number is locked while the
// rest can be changed.
void TfrmKostenstellen::aenderen()
{
    iKontoNr = nummer();
    cdsDaten->edit();
    QVRUtils::SetReadOnlyLook(editNummer, true);
}

// Cancelling the row does not reset the unbound number edit or its red mark, so both are put right
// here.
void TfrmKostenstellen::verwerfen()
{
    TfrmCustomGridEditDialog::verwerfen();
    QVRUtils::MarkFieldRed(editNummer, QString());
    nummerZeigen();
}

// Range first, then duplicates: "abc" and "100" give kNummerUngueltig, " 5 " is read as 5 and
// gives kNummerVorhanden when a new row meets an existing cost centre 5.
QString TfrmKostenstellen::nummerFehler() const
{
    bool zahl = false;
    const int n = editNummer->text().trimmed().toInt(&zahl);
    if (!zahl || !Kontenrollen::kKostenstellen.enthaelt(n))
        return kNummerUngueltig;
    // A cost centre being changed keeps its own number.
    if (cdsDaten->state() != TDataSetState::Edit
        && BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(vereinID(), n))
        return kNummerVorhanden;
    return QString();
}

// Returns true in each case, so a wrong number is marked but does not hold the focus; speichern is
// what refuses it. A whole number goes into the row even when it is out of range, such as 100,
// while other text leaves NUMMER as it was.
bool TfrmKostenstellen::editNummerExit()
{
    if (editNummer->isReadOnly() || !cdsDaten->active() || !bearbeitet(cdsDaten))
        return true;
    const QString fehler = nummerFehler();
    QVRUtils::MarkFieldRed(editNummer, fehler);
    bool zahl = false;
    const int n = editNummer->text().trimmed().toInt(&zahl);
    if (zahl)
        cdsDaten->fieldByName(QStringLiteral("NUMMER"))->setAsInteger(n);
    return true;
}

bool TfrmKostenstellen::speichern()
{
    const QString fehler = nummerFehler();
    if (!fehler.isEmpty()) {
        QVRUtils::MarkFieldRed(editNummer, fehler);
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtError, QVRUtils::mbOK);
        editNummer->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // OK can be reached by key with the cursor still in the edit, so its text is fetched before
    // the DTO is built.
    editBezeichnung->updateRecord();
    cdsDaten->fieldByName(QStringLiteral("NUMMER"))->setAsInteger(editNummer->text().trimmed().toInt());
    const std::shared_ptr<KostenstelleDTO> kostenstelle = KostenstelleDTOA::toKostenstelleDTO(*cdsDaten);
    BetriebWirtschaftBO *bo = BetriebWirtschaftBO::getInstance();
    if (cdsDaten->state() == TDataSetState::Edit)
        bo->updateKostenstelle(kostenstelle);
    else
        bo->insertKostenstelle(kostenstelle);
    // The business object has stored the row; the pending copy is dropped so that the reload
    // starts without open changes.
    cdsDaten->cancel();
    cdsDaten->cancelUpdates();
    // Takes the number from the DTO, because nummer() no longer refers to the stored row after the
    // cancel.
    listeNeuLaden(kostenstelle->Nummer);
    return true;
}

void TfrmKostenstellen::gespeichert()
{
    // the list shows the stored cost centre
    listeNeuLaden(nummer());
}

bool TfrmKostenstellen::ausstehend() const
{
    return bearbeitet(cdsDaten);
}

// A refused save keeps the window open. iKontoNr is read afterwards, when the cursor is on the
// stored row.
void TfrmKostenstellen::btnOKClick()
{
    if (!protokoll().ok())
        return;
    iKontoNr = nummer();
    done(1);
}

// A cost centre with settlement rows is kept, as those rows point to its number. The -1 at the end
// asks for no particular row, the deleted one being gone.
void TfrmKostenstellen::btnLoeschenClick()
{
    if (editing || !cdsDaten->active() || cdsDaten->isEmpty())
        return;
    const int n = nummer();
    BetriebWirtschaftBO *bo = BetriebWirtschaftBO::getInstance();
    if (!bo->getAbrechnungListByKostenstelleNr(vereinID(), n).isEmpty()) {
        QVRUtils::ShowMessageDialog(kAbrechnungNichtLeer, QVRUtils::mtInformation, QVRUtils::mbOK);
        return;
    }
    if (!QVRUtils::AskDelete(QStringLiteral("Wollen Sie die gewählte Kostenstelle löschen ?")))
        return;
    bo->deleteKostenstelle(vereinID(), cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    listeNeuLaden(-1);
}

void TfrmKostenstellen::fraGridbtnSuchenClick()
{
    if (editing)
        return;
    if (KontenSuche::suchen(cdsDaten, QStringLiteral("Konto"), KontenSuche::kNichtGefundenEditor)
        == KontenSuche::TErgebnis::Neu)
        actNeu();
}
