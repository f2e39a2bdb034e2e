/*
 * Lets the user browse, change, create and store the KONTO rows of the current club-year in a grid
 * with field editors. Opening the list builds its SQL, sets up the fields and moves to the row in
 * fZielNummer; moving between rows refreshes the controls that are not bound to a field. erzeugen
 * and aenderen set iState to 3 or 2, and speichern chooses insert or update by it. Leaving a field
 * derives dependent values or marks it red, while requitedField is what refuses a record. Storing
 * goes through BuchungBO, after which the dataset's own pending change is dropped and the list
 * read again.
 */
#include "app/kontenplan/U_Kontenplan.h"

#include "app/QVRApplication.h"
#include "app/U_Grid.h"
#include "app/kontenplan/KontenSuche.h"
#include "app/kontenplan/U_KontoEroeffnen.h"
#include "bookkeeping/BO_Buchung.h"
#include "data/Kontenrollen.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTOA_Konto.h"
#include "data/DTO_EUERKontoMap.h"
#include "data/DTO_Konto.h"
#include "data/DTO_Verein.h"
#include "platform/ui/DBControls.h"
#include "tax/BO_EUER.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// Title of a placeholder row, which counts as a free number in the checks below. The list query
// spells the same word in its SQL text, so both have to change together.
const QString kFrei = QStringLiteral("frei");

// Without a loaded club this gives -1, which keeps the SQL text well formed.
int vereinID() { return QVRVerein ? QVRVerein->ID : -1; }

// Numbers the chart accepts: cost centres and accounts up to 899, and the investments account.
bool istKontonummer(int n)
{
    // Cost centres pass here as well, so requitedField has to test for them beforehand. With the
    // chart ending at 899, 899 passes, 900 does not, and the investments account is let in
    // separately.
    return n >= Kontenrollen::kKostenstellen.von && (n <= Kontenrollen::kAufzuteilen.bis || n == Kontenrollen::kInvestition);
}

// The exit check passes the text as typed, the check at saving passes the stored number.
QString ustMeldung(const QString &text) { return QLatin1Char('"') + text + QStringLiteral("\" ist kein gültiges USt Konto!"); }
QString vstMeldung(const QString &text) { return QLatin1Char('"') + text + QStringLiteral("\" ist kein gültiges VSt Konto!"); }

// Covers a changed row and a new one alike. The exit checks return early when this is false, so
// tabbing through the fields while browsing alters nothing.
bool bearbeitet(const TClientDataSet *ds)
{
    return ds->state() == TDataSetState::Edit || ds->state() == TDataSetState::Insert;
}

} // namespace

const QString TfrmKontenplan::kNummerUngueltig = QStringLiteral(
    "Die von Ihnen eingegebe Kontonummer ist ungültig, es können nur Nummern kleiner als 899 vergeben werden.");
const QString TfrmKontenplan::kNummerKostenstelle = QStringLiteral(
    "Die Nummern 1 bis 99 sind Kostenstellen, keine Konten des Kontenplans.\r"
    "Eine Kostenstelle legen Sie bitte unter \"Kostenstellen verwalten\" an "
    "(Kontenpläne verwalten, Kostenstellenplan).");

// Builds the editors and hooks up the dataset but opens nothing; the list is loaded in FormShow,
// when the handlers set here are in place.
TfrmKontenplan::TfrmKontenplan(QWidget *parent)
    : TfrmCustomGridEditDialog(parent)
{
    setObjectName(QStringLiteral("frmKontenplan"));
    FormCaption = QStringLiteral("Kontenplan verwalten");
    lblTitel->setText(QStringLiteral("Kontenplan verwalten"));
    lblInhalt->setText(QStringLiteral(
        "Kontenbereiche:\n\nFinanzkonten 100 - 199\nideeller Vereinsbereich 200 - 259\n"
        "Vermögensverwaltung 260 - 279\nZweckbetriebsbereich 280 - 499\nwirtschaftlicher Bereich 500 - 598\n"
        "aufzuteilende Ausgabenkonten 610 - 899\nUmsatzsteuerkonten 909 - 954\nInvestitionskonto 990"));
    fraGrid->grbGrid->setTitle(QStringLiteral("Kontenliste"));
    grbInhalt->setTitle(QStringLiteral("Konto Inhalt"));

    auto *felder = new QGridLayout;
    auto *lblNummer = new QLabel(QStringLiteral("Konto Nr."), grbInhalt);
    editNummer = new TDBEdit(grbInhalt);
    editNummer->setObjectName(QStringLiteral("editNummer"));
    auto *lblBezeichnung = new QLabel(QStringLiteral("Bezeichnung"), grbInhalt);
    editBezeichnung = new TDBEdit(grbInhalt);
    editBezeichnung->setObjectName(QStringLiteral("editBezeichnung"));
    lblKontentype = new QLabel(grbInhalt);
    lblKontentype->setObjectName(QStringLiteral("lblKontentype"));
    cbxEigenerKontenplan = new QCheckBox(QStringLiteral("Eigener Kontenplan"), grbInhalt);
    cbxEigenerKontenplan->setObjectName(QStringLiteral("cbxEigenerKontenplan"));
    felder->addWidget(lblNummer, 0, 0);
    felder->addWidget(editNummer, 0, 1);
    felder->addWidget(new QLabel(QStringLiteral("Kontentype"), grbInhalt), 0, 2);
    felder->addWidget(lblKontentype, 0, 3);
    felder->addWidget(lblBezeichnung, 1, 0);
    felder->addWidget(editBezeichnung, 1, 1, 1, 3);
    felder->addWidget(cbxEigenerKontenplan, 2, 1);
    grbInhaltLayout->addLayout(felder);

    grbSteuer = new QGroupBox(QStringLiteral("Steuer"), grbInhalt);
    grbSteuer->setObjectName(QStringLiteral("grbSteuer"));
    auto *steuer = new QGridLayout(grbSteuer);
    editUStKonto = new TDBEdit(grbSteuer);
    editUStKonto->setObjectName(QStringLiteral("editUStKonto"));
    editUStProzent = new TDBEdit(grbSteuer);
    editUStProzent->setObjectName(QStringLiteral("editUStProzent"));
    editVStKonto = new TDBEdit(grbSteuer);
    editVStKonto->setObjectName(QStringLiteral("editVStKonto"));
    editVStProzent = new TDBEdit(grbSteuer);
    editVStProzent->setObjectName(QStringLiteral("editVStProzent"));
    steuer->addWidget(new QLabel(QStringLiteral("USt Konto"), grbSteuer), 0, 0);
    steuer->addWidget(editUStKonto, 0, 1);
    steuer->addWidget(new QLabel(QStringLiteral("USt %"), grbSteuer), 0, 2);
    steuer->addWidget(editUStProzent, 0, 3);
    steuer->addWidget(new QLabel(QStringLiteral("VSt Konto"), grbSteuer), 1, 0);
    steuer->addWidget(editVStKonto, 1, 1);
    steuer->addWidget(new QLabel(QStringLiteral("VSt %"), grbSteuer), 1, 2);
    steuer->addWidget(editVStProzent, 1, 3);
    grbInhaltLayout->addWidget(grbSteuer);

    const QList<QPair<TDBEdit *, const char *>> bindungen{
        {editNummer, "NUMMER"},         {editBezeichnung, "BEZEICHNUNG"}, {editUStKonto, "UST_KONTO_NUMMER"},
        {editUStProzent, "UST_PROZENT"}, {editVStKonto, "VST_KONTO_NUMMER"}, {editVStProzent, "VST_PROZENT"}};
    for (const auto &[edit, feld] : bindungen) {
        edit->setDataSource(dscDaten);
        edit->setDataField(QLatin1String(feld));
    }

    // The SQL is written anew at every open, so a reload follows the club that is current at that
    // moment.
    cdsDaten->BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    // Both signals run the same refresh, because the account type, the check box and the
    // visibility of the tax box do not follow the row through data binding.
    connect(cdsDaten, &TClientDataSet::scrolled, this, [this] { zeileGewechselt(); });
    connect(cdsDaten, &TClientDataSet::reset, this, [this] { zeileGewechselt(); });
    // clicked is emitted for user actions and not for setChecked, so showing another row does not
    // run the handler that writes to the database.
    connect(cbxEigenerKontenplan, &QCheckBox::clicked, this, [this](bool checked) {
        TQVRApplication::runSafely([&] { cbxEigenerKontenplanClick(checked); });
    });

    // These checks return true on every path: they mark a wrong entry red and let the user move
    // on. Refusing is left to requitedField.
    setExitCheck(editNummer, [this] { return editNummerExit(); });
    setExitCheck(editUStKonto, [this] { return editUStKontoExit(); });
    setExitCheck(editVStKonto, [this] { return editVStKontoExit(); });
    fraGrid->dbgDaten->setShowAllColumns(true);
    resize(820, 560);
}

int TfrmKontenplan::DoIt()
{
    int nummer = -1;
    return DoIt(1, nummer);
}

// iState and iKontoNummer have to be set before exec, because FormShow reads them to decide how
// the window starts. Afterwards iKontoNummer carries the answer back.
int TfrmKontenplan::DoIt(int pState, int &pKontoNr)
{
    // A fresh window per call: nothing of an earlier call's editing is left over.
    TfrmKontenplan frm(QApplication::activeWindow());
    frm.iState = pState;
    frm.iKontoNummer = pKontoNr;
    const int ergebnis = frm.exec();
    pKontoNr = frm.iKontoNummer;
    return ergebnis;
}

// Runs before each open and replaces the whole statement. Placeholders are filtered out here, so a
// number can look unused in the list and still have a row in KONTO.
void TfrmKontenplan::cdsDatenBeforeOpen()
{
    qryDaten->sql().clear();
    qryDaten->add(QStringLiteral(" SELECT * FROM KONTO "));
    qryDaten->add(QStringLiteral(" WHERE BEZEICHNUNG <> 'frei'"));
    qryDaten->add(QStringLiteral(" AND ") + Kontenrollen::sqlFinanzkonto(QStringLiteral("NUMMER")));
    qryDaten->add(QStringLiteral(" AND VEREIN_ID = ") + QString::number(vereinID()));
    qryDaten->add(QStringLiteral(" ORDER BY NUMMER"));
}

// Runs again after every reload, so labels, formats and columns are set here and not once in the
// constructor.
void TfrmKontenplan::cdsDatenAfterOpen()
{
    cdsDaten->fieldByName(QStringLiteral("ID"))->setInKey(true);
    cdsDaten->fieldByName(QStringLiteral("VEREIN_ID"))->setInKey(true);
    cdsDaten->fieldByName(QStringLiteral("VEREIN_ID"))->setRequired(true);
    cdsDaten->fieldByName(QStringLiteral("KONTO_GROUP_ID"))->setRequired(true);
    cdsDaten->fieldByName(QStringLiteral("NUMMER"))->setDisplayLabel(QStringLiteral("Konto Nr."));
    cdsDaten->fieldByName(QStringLiteral("BEZEICHNUNG"))->setDisplayLabel(QStringLiteral("Bezeichnung"));
    for (const char *feld : {"UST_PROZENT", "VST_PROZENT"})
        cdsDaten->fieldByName(QLatin1String(feld))->setDisplayFormat(QStringLiteral("###,##0.00"));
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NUMMER"), QStringLiteral("Konto Nr."), 80},
                                   {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 360}});
    // With -1 the cursor stays where the open left it. Locating comes before the refresh below,
    // which shows the type and tax box of the row then current.
    if (fZielNummer != -1)
        cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(fZielNummer));
    zeileGewechselt();
}

// Group titles and target number come before the reload, because cdsDatenAfterOpen uses both: it
// locates fZielNummer and looks up the title of that row. Only then are the start states 2 and 3
// acted on.
void TfrmKontenplan::FormShow()
{
    TfrmCustomGridEditDialog::FormShow();
    fGruppen = KontenSuche::gruppenTitel(QStringLiteral("KONTO_GROUP"));
    fZielNummer = iKontoNummer;
    listeNeuLaden();
    editing = false;
    if (iKontoNummer == -1)
        cdsDaten->first();
    disableEdit();
    // On an empty list state 2 has no row to change, and the window stays in browsing.
    if (iState == 2 && !cdsDaten->isEmpty()) {
        actAendern();
        btnSpeichern->setEnabled(false);
        btnVerwerfen->setEnabled(false);
    } else if (iState == 3) {
        // The query looks in the table and not in the list, since the list hides placeholders. A
        // real account is simply shown, as the reload has already located it. For a missing number
        // or a placeholder a new record is started with that number.
        const auto vorhanden = BuchungBO::getInstance()->getKontoByNummer(vereinID(), iKontoNummer);
        if (!vorhanden || vorhanden->Bezeichnung == kFrei) {
            actNeu();
            cdsDaten->fieldByName(QStringLiteral("NUMMER"))->setAsInteger(iKontoNummer);
            // The number was set by code, so no field is left and the check would not run by
            // itself. Calling it fills in the tax accounts, rates, status and group that belong to
            // the number.
            editNummerExit();
            editBezeichnung->setFocus(Qt::OtherFocusReason);
        }
        btnSpeichern->setEnabled(false);
        btnVerwerfen->setEnabled(false);
    }
}

// Closing and reopening runs the before-open and after-open handlers again. Set fZielNummer first
// if the cursor is to land on a certain account, and have no edit pending, since the rows are read
// afresh.
void TfrmKontenplan::listeNeuLaden()
{
    cdsDaten->disableControls();
    cdsDaten->close();
    cdsDaten->open();
    cdsDaten->enableControls();
}

// Gives 0 for a closed dataset, so a caller that needs the number has to ask before closing.
int TfrmKontenplan::nummer() const
{
    return cdsDaten->active() ? cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger() : 0;
}

// Brings the unbound controls in line with the current row. It is also called directly after the
// number check, because a new number can change the type and the tax box without any row change.
void TfrmKontenplan::zeileGewechselt()
{
    if (!cdsDaten->active())
        return;
    // A new record on an empty list counts as a row, so its type is shown while it is being
    // entered.
    const bool leer = cdsDaten->isEmpty() && !bearbeitet(cdsDaten);
    lblKontentype->setText(leer ? QString()
                                : fGruppen.value(cdsDaten->fieldByName(QStringLiteral("KONTO_GROUP_ID"))->asInteger()));
    // During editing the check box holds the user's choice, so the refresh leaves it alone.
    if (!editing) {
        const QSignalBlocker block(cbxEigenerKontenplan);
        cbxEigenerKontenplan->setChecked(!leer && cdsDaten->fieldByName(QStringLiteral("SOLLDRUCKEN"))->asInteger() == 1);
    }
    steuerboxZeigen();
}

// Financial accounts carry no tax data. With their range ending at 199, account 199 hides the box
// and 200 shows it. The minimum height follows, so that the panel does not keep space for a hidden
// box.
void TfrmKontenplan::steuerboxZeigen()
{
    const bool mitSteuer = nummer() > Kontenrollen::kFinanzkonten.bis;
    grbSteuer->setVisible(mitSteuer);
    grbInhalt->setMinimumHeight(mitSteuer ? 85 : 50);
}

void TfrmKontenplan::nummerSchuetzen()
{
    QVRUtils::SetReadOnlyLook(editNummer, true);
}

// Starts a new record with every column the editor relies on filled. The number stays 0 until one
// is typed, and editNummerExit then derives the tax fields, group and status from it.
void TfrmKontenplan::erzeugen()
{
    iKonto.reset();
    QVRUtils::MarkFieldRed(editNummer, QString());
    cdsDaten->append();
    const auto setze = [this](const char *feld, const QVariant &wert) {
        cdsDaten->fieldByName(QLatin1String(feld))->setAsVariant(wert);
    };
    setze("ID", BuchungBO::getInstance()->getNextKontoID(vereinID()));
    setze("NUMMER", 0);
    setze("BEZEICHNUNG", QString());
    setze("STATUS", QString());
    for (const char *feld : {"UST_KONTO_NUMMER", "VST_KONTO_NUMMER", "UST_PROZENT", "VST_PROZENT", "I_ANTEIL",
                             "V_ANTEIL", "Z_ANTEIL", "W_ANTEIL"})
        setze(feld, 0);
    setze("SOLLDRUCKEN", 1);
    setze("IST_MANUELL", 1);
    // Not stored as such: the number decides the group before saving.
    setze("KONTO_GROUP_ID", -1);
    setze("VEREIN_ID", vereinID());
    // Starting both at 0 matters: a refused first number falls back to 0, and the first
    // cost-centre number typed gets its message.
    fNummerVorher = 0;
    fKostenstelleGemeldet = 0;
    editing = true;
    iState = 3;
    editNummer->setFocus(Qt::OtherFocusReason);
}

// The number is locked because it identifies an existing account. With iState 2, editNummerExit
// accepts the account's own number and speichern updates instead of inserting.
void TfrmKontenplan::aenderen()
{
    cdsDaten->edit();
    nummerSchuetzen();
    iKonto = BuchungBO::getInstance()->getKontoByNummer(vereinID(), nummer());
    fNummerVorher = nummer();
    iState = 2;
}

// The red marks belong to the discarded entries, so they are cleared along with them.
void TfrmKontenplan::verwerfen()
{
    TfrmCustomGridEditDialog::verwerfen();
    QVRUtils::MarkFieldRed(editNummer, QString());
    QVRUtils::MarkFieldRed(editUStKonto, QString());
    QVRUtils::MarkFieldRed(editVStKonto, QString());
    editing = false;
}

// Handles a typed number in a fixed order: the account's own number, an existing account, then the
// defaults for the range it falls in. The first two return early, so an existing account keeps its
// stored tax values.
bool TfrmKontenplan::editNummerExit()
{
    if (!cdsDaten->active() || !bearbeitet(cdsDaten))
        return true;
    // The text has to reach the field first, since everything below reads the field and the check
    // can also run before a button acts, with the cursor still in the editor.
    editNummer->updateRecord();
    QVRUtils::MarkFieldRed(editNummer, QString());
    TField *fNummer = cdsDaten->fieldByName(QStringLiteral("NUMMER"));
    const int n = fNummer->asInteger();
    BuchungBO *bo = BuchungBO::getInstance();
    iKonto = bo->getKontoByNummer(vereinID(), n);

    // The account being changed is not a clash with itself, and its edits stay.
    if (iState == 2 && iKonto && iKonto->ID == cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger()) {
        cdsDaten->fieldByName(QStringLiteral("KONTO_GROUP_ID"))->setAsInteger(BuchungBO::getKontoGroupID(n));
        return true;
    }

    // A placeholder does not count as a clash, and neither does 0, the value a new record has
    // before a number is typed.
    if (iKonto && iKonto->Bezeichnung != kFrei && iKonto->Nummer != 0) {
        if (QVRUtils::ShowMessageDialog(QStringLiteral("Das Konto existiert bereits!\rWollen Sie das Konto ändern?"),
                                        QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
            == QVRUtils::mrYes) {
            // The half-entered new record has to go before the cursor moves to the existing
            // account. After that the window is in the same state as if the user had chosen to
            // change that account.
            cdsDaten->cancel();
            cdsDaten->cancelUpdates();
            cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(n));
            cdsDaten->edit();
            iState = 2;
            fNummerVorher = n;
            nummerSchuetzen();
        } else {
            // Falls back to the number accepted last. If 105 was taken and then 110 is refused as
            // existing, the field shows 105 again; on a first entry it shows 0.
            fNummer->setAsInteger(fNummerVorher);
            iKonto.reset();
        }
        steuerboxZeigen();
        return true;
    }
    // A placeholder "frei" gives its number to the new account when it is stored.

    // A cost centre is refused at once, said once for the number typed.
    if (Kontenrollen::kKostenstellen.enthaelt(n)) {
        QVRUtils::MarkFieldRed(editNummer, kNummerKostenstelle);
        // Only the last reported number is remembered: 50 left twice gives one message, while 50,
        // 51 and 50 again give three. The red mark is set each time.
        if (fKostenstelleGemeldet != n) {
            fKostenstelleGemeldet = n;
            QVRUtils::ShowMessageDialog(kNummerKostenstelle, QVRUtils::mtInformation, QVRUtils::mbOK);
        }
    }

    // Rates and status are preset for a new record only; in an existing one the accounts are set
    // again but the rates stay.
    const bool neu = cdsDaten->state() == TDataSetState::Insert;
    const auto setze = [this](const char *feld, const QVariant &wert) {
        cdsDaten->fieldByName(QLatin1String(feld))->setAsVariant(wert);
    };
    if (Kontenrollen::kKostenstellen.enthaelt(n) || Kontenrollen::kFinanzkonten.enthaelt(n)) {
        for (const char *feld : {"UST_KONTO_NUMMER", "VST_KONTO_NUMMER", "UST_PROZENT", "VST_PROZENT"})
            setze(feld, 0);
        // A status that is not empty is what makes speichern offer the opening balance.
        // TfrmKontoEroeffnen empties it once the opening booking is stored.
        if (Kontenrollen::kFinanzkonten.enthaelt(n) && neu)
            setze("STATUS", QStringLiteral("nicht eröffnet"));
    } else if (Kontenrollen::kBereiche[0].enthaelt(n)) {
        // This range is tested before istSachkonto, so its numbers get the tax-free account and a
        // rate of 0 even where the general test would accept them too.
        setze("UST_KONTO_NUMMER", Kontenrollen::kSteuerfrei);
        setze("VST_KONTO_NUMMER", 939);
        if (neu) {
            setze("UST_PROZENT", 0);
            setze("VST_PROZENT", 0);
        }
    } else if (Kontenrollen::istSachkonto(n)) {
        // Preset for the remaining ledger accounts: a new one starts with 910 and 930 at 19
        // percent, and the user can change all four fields afterwards.
        setze("UST_KONTO_NUMMER", 910);
        setze("VST_KONTO_NUMMER", 930);
        if (neu) {
            setze("UST_PROZENT", 19);
            setze("VST_PROZENT", 19);
        }
    } else {
        QVRUtils::MarkFieldRed(editNummer, kNummerUngueltig);
    }
    // Replaces the -1 from erzeugen, which has to happen before the refresh below because that
    // looks up the type's title by this field.
    setze("KONTO_GROUP_ID", BuchungBO::getKontoGroupID(n));
    fNummerVorher = n;
    zeileGewechselt();
    return true;
}

// The VAT account decides the rate: 910 and 913 set 19, 911 and 914 set 7. Other accepted accounts
// leave the rate as entered. An unknown account is marked red and also leaves it alone. Saving
// uses a different test of Kontenrollen, so passing here does not settle it.
bool TfrmKontenplan::editUStKontoExit()
{
    if (!cdsDaten->active() || !bearbeitet(cdsDaten))
        return true;
    editUStKonto->updateRecord();
    const int k = cdsDaten->fieldByName(QStringLiteral("UST_KONTO_NUMMER"))->asInteger();
    TField *prozent = cdsDaten->fieldByName(QStringLiteral("UST_PROZENT"));
    if (k == 910 || k == 913) {
        QVRUtils::MarkFieldRed(editUStKonto, QString());
        prozent->setAsFloat(19);
    } else if (k == 911 || k == 914) {
        QVRUtils::MarkFieldRed(editUStKonto, QString());
        prozent->setAsFloat(7);
    } else if (Kontenrollen::istUStKontoBeimVerlassen(k)) {
        QVRUtils::MarkFieldRed(editUStKonto, QString());
    } else {
        QVRUtils::MarkFieldRed(editUStKonto, ustMeldung(editUStKonto->text()));
    }
    return true;
}

// Unlike the VAT side no rate is derived from the account here; only the mark is set, or cleared
// with an empty text.
bool TfrmKontenplan::editVStKontoExit()
{
    if (!cdsDaten->active() || !bearbeitet(cdsDaten))
        return true;
    editVStKonto->updateRecord();
    const int k = cdsDaten->fieldByName(QStringLiteral("VST_KONTO_NUMMER"))->asInteger();
    QVRUtils::MarkFieldRed(editVStKonto, Kontenrollen::istVStKonto(k) ? QString() : vstMeldung(editVStKonto->text()));
    return true;
}

// Returns false so that a check can report, move the cursor to the field and refuse in one return
// statement. The focus is set after the message has been closed.
bool TfrmKontenplan::meldung(QWidget *feld, const QString &text)
{
    QVRUtils::ShowMessageDialog(text, QVRUtils::mtInformation, QVRUtils::mbOK);
    feld->setFocus(Qt::OtherFocusReason);
    return false;
}

// The first failing check ends the run, so the user sees one message at a time. Cost centres come
// before the general number test because that test accepts them: 50 gets the cost-centre text, 0
// the general one.
bool TfrmKontenplan::requitedField()
{
    if (!TfrmCustomGridEditDialog::requitedField(cdsDaten))
        return false;
    if (Kontenrollen::kKostenstellen.enthaelt(nummer()))
        return meldung(editNummer, kNummerKostenstelle);
    if (!istKontonummer(nummer()))
        return meldung(editNummer, kNummerUngueltig);
    if (cdsDaten->fieldByName(QStringLiteral("BEZEICHNUNG"))->asString().trimmed().isEmpty())
        return meldung(editBezeichnung, QStringLiteral("Die Kontobezeichung darf nicht leer sein!"));
    // These checks apply to financial accounts as well, whose two tax accounts editNummerExit sets
    // to 0.
    const int ust = cdsDaten->fieldByName(QStringLiteral("UST_KONTO_NUMMER"))->asInteger();
    if (!Kontenrollen::istUStKontoBeimSpeichern(ust))
        return meldung(editUStKonto, ustMeldung(QString::number(ust)));
    const int vst = cdsDaten->fieldByName(QStringLiteral("VST_KONTO_NUMMER"))->asInteger();
    if (!Kontenrollen::istVStKonto(vst))
        return meldung(editVStKonto, vstMeldung(QString::number(vst)));
    return true;
}

// Writes the record through the business objects, reloads the list on the stored account and, for
// a financial account not yet opened, offers the opening balance.
bool TfrmKontenplan::speichern()
{
    BuchungBO *bo = BuchungBO::getInstance();
    const int n = nummer();
    // Derived from the number once more, so the stored group matches it whatever the field held
    // before.
    cdsDaten->fieldByName(QStringLiteral("KONTO_GROUP_ID"))->setAsInteger(BuchungBO::getKontoGroupID(n));
    // The copy has to be taken before the cancel below, which throws the entered field values
    // away.
    const std::shared_ptr<KontoDTO> konto = KontoDTOA::toKontoDTO(*cdsDaten);
    if (iState == 3) {
        // Removing the placeholder and inserting the account belong in one transaction: the number
        // must not end up with neither row.
        BaseBO::inTransaktion([&] {
            const auto platzhalter = bo->getKontoByNummer(vereinID(), n);
            if (platzhalter && platzhalter->Bezeichnung == kFrei)
                bo->deleteKontoByNummer(vereinID(), n);
            bo->insertKonto(konto);
        });
        EuerBO::getInstance()->insertEuerKontoMap(
            std::make_shared<EUERKontoMapDTO>(QStringLiteral("6004901"), n, vereinID()));
    } else {
        bo->updateKonto(konto);
    }
    // The row is already in the table, so the dataset's own copy of the change is dropped and must
    // not be applied a second time.
    cdsDaten->cancel();
    cdsDaten->cancelUpdates();
    fZielNummer = n;
    listeNeuLaden();
    // The status survives an answer of Nein, so the question comes back at the next save of the
    // same account. The list is read again only when the opening dialog reports 1, because it has
    // then changed the status.
    if (Kontenrollen::kFinanzkonten.enthaelt(n) && !konto->Status.isEmpty()) {
        if (QVRUtils::ShowMessageDialog(QStringLiteral("Auf dem Finanzkonto \"") + QString::number(n)
                                            + QStringLiteral("\" wurde bisher nicht gebucht.\r\rSoll das Konto angelegt werden?"),
                                        QVRUtils::mtInformation, QVRUtils::mbYesNo)
                == QVRUtils::mrYes
            && TfrmKontoEroeffnen::DoIt(n) == 1)
            listeNeuLaden();
    }
    editing = false;
    return true;
}

bool TfrmKontenplan::ausstehend() const
{
    return cdsDaten->active() && bearbeitet(cdsDaten);
}

// The number is read while the dataset is still open, since nummer gives 0 after closing. If the
// pending entry cannot be stored, the window stays open.
void TfrmKontenplan::btnOKClick()
{
    if (cdsDaten->active())
        iKontoNummer = nummer();
    if (!protokoll().ok())
        return;
    cdsDaten->close();
    done(1);
}

void TfrmKontenplan::btnAbbrechenClick()
{
    iKontoNummer = -1;
    TfrmCustomGridEditDialog::btnAbbrechenClick();
}

void TfrmKontenplan::fraGridbtnSuchenClick()
{
    // A search moves the cursor, which must not happen while a record is being entered.
    if (editing)
        return;
    if (KontenSuche::suchen(cdsDaten, QStringLiteral("Konto"), KontenSuche::kNichtGefundenEditor)
        == KontenSuche::TErgebnis::Neu)
        actNeu();
}

// While a record is edited the flag goes into the field and is stored with the rest. While
// browsing, a click is stored at once: the row is edited just long enough to build the DTO, then
// the dataset change is dropped and the list reloaded on the same account.
void TfrmKontenplan::cbxEigenerKontenplanClick(bool checked)
{
    if (!cdsDaten->active() || (cdsDaten->isEmpty() && !bearbeitet(cdsDaten)))
        return;
    if (editing) {
        cdsDaten->fieldByName(QStringLiteral("SOLLDRUCKEN"))->setAsInteger(checked ? 1 : 0);
        return;
    }
    cdsDaten->edit();
    cdsDaten->fieldByName(QStringLiteral("SOLLDRUCKEN"))->setAsInteger(checked ? 1 : 0);
    BuchungBO::getInstance()->updateKonto(KontoDTOA::toKontoDTO(*cdsDaten));
    cdsDaten->cancel();
    cdsDaten->cancelUpdates();
    fZielNummer = nummer();
    listeNeuLaden();
}
