/*
 * Maintains a club's assets and recomputes their values for the year while the user types. The
 * window runs either as a section of its own or for a booking, which hands in amount, date and
 * kind of movement and gets asset, text and amount back. Leaving a field reads it, checks it with
 * InventarRegeln, adjusts dependent dates and amounts and usually ends in berechneInventar. That
 * step needs iInventarKonto, so a valid number comes first, and it starts from iAnschaffungswert,
 * the part of the acquisition value not added this year. InventarBO does the storing; the
 * dataset's own edit is then dropped and the rows are read again.
 */
#include "app/inventar/U_Inventar.h"

#include "app/auswertung/AuswertungEintrag.h"
#include "app/inventar/U_InventarVerteilen.h"
#include "app/SectionNavigator.h"
#include "app/U_Grid.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/InventarRegeln.h"
#include "bookkeeping/Vereinsjahr.h"
#include "common/ui/QVRButton.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTOA_Inventar.h"
#include "data/DTO_Inventar.h"
#include "data/DTO_InventarKonto.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/GanzAuswahl.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

using QVRFormat::TDateTime;

namespace {

const QString kBetragFormat = QStringLiteral("###,##0.00");
const QString kDatumFormat = QStringLiteral("dd.mm.yyyy");
// Nine marks a digit place and the underscore an empty one. The two dots are fixed, so an
// untouched field still yields text; maskeLesen allows for that.
const QString kDatumMaske = QStringLiteral("99.99.9999;_");

int vereinJahr() { return Vereinsjahr::registerJahr(); }
// Without a loaded club the ID is -1, and the queries below are then built with that number
// instead of failing on a null pointer.
int vereinID() { return QVRVerein ? QVRVerein->ID : -1; }

// The invalid-input message of the date edits.
QString ungueltig(const QString &text, const QString &schluss)
{
    return QStringLiteral("Die Eingabe \"") + text + QStringLiteral("\"ist ungültig, es können nur Zahlen als ") + schluss;
}

// Marks the field red with the finding's hint, or clears it.
void markRot(QWidget *feld, const InventarRegeln::TPruefung &p)
{
    QVRUtils::MarkFieldRed(feld, p ? p->text : QString());
}

} // namespace

// One function slot shared by all windows of this class, returned by reference so it can be set
// from outside. Until that has happened it is empty, and calling it would throw, so the callers
// test it or disable their button.
std::function<int(int &)> &TfrmInventar::inventarplanEntry()
{
    static std::function<int(int &)> entry;
    return entry;
}

// The order counts: cdsPlan must exist before felderAnlegen builds the lookup field on it, and the
// widgets must exist before handlerVerbinden attaches handlers to them.
TfrmInventar::TfrmInventar(QWidget *parent)
    : TfrmCustomMainForm(parent)
{
    setObjectName(QStringLiteral("frmInventar"));
    FormID = 11;
    FormCaption = QStringLiteral("Inventar verwalten");

    // The account plan gets its own query on the same database as the assets, passed through a
    // provider into cdsPlan.
    qryPlan = std::make_unique<TSQLQuery>(qryDaten->database());
    dspPlan = std::make_unique<TDataSetProvider>(qryPlan.get());
    cdsPlan = new TClientDataSet(this);
    cdsPlan->setObjectName(QStringLiteral("cdsPlan"));
    cdsPlan->setProvider(dspPlan.get());
    dscPlan = new TDataSource(cdsPlan, this);
    // The SQL is built at each opening, not once here, so closing and reopening the dataset picks
    // up the current club.
    cdsPlan->BeforeOpen = [this](TClientDataSet &) {
        qryPlan->setSQL(QStringList{QStringLiteral(" SELECT * FROM INVENTAR_KONTO "),
                                    QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(vereinID())});
    };
    cdsDaten->BeforeOpen = [this](TClientDataSet &) {
        qryDaten->setSQL(QStringList{QStringLiteral(" SELECT * FROM INVENTAR"),
                                     QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(vereinID()),
                                     QStringLiteral(" ORDER BY NUMMER, TEIL_NR ")});
    };
    felderAnlegen();
    formularAnlegen();
    handlerVerbinden();

    // Tool buttons of this section.
    btnInventar->hide();
    btnInventarplan = addToolButton("btnInventarplan", QStringLiteral("Inventar-\r&kontenplan"));
    btnDrucken = addToolButton("btnDrucken", QStringLiteral("Inventar&liste\rdrucken"));
    btnVerteilen = addToolButton("btnVerteilen", QStringLiteral("AfA\r&verteilen"));
    // Tested once, at construction: an entry registered later would leave this button disabled
    // until the window is built anew.
    btnInventarplan->setEnabled(bool(inventarplanEntry()));
    btnDrucken->setEnabled(AuswertungEintrag::eingetragen());
    connectClick(btnInventarplan, [this] {
        // With an edit open or no row there is no settled number, and 0 is passed. The plan is
        // reopened before the assets are reloaded, because the title shown for each asset is
        // looked up in it.
        int nummer = editing || cdsDaten->isEmpty() ? 0 : cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger();
        inventarplanEntry()(nummer);
        cdsPlan->close();
        cdsPlan->open();
        Aktualisieren();
    });
    connectClick(btnDrucken, [] { AuswertungEintrag::oeffnen(ncInventar, -1); });
    connectClick(btnVerteilen, [] { TfrmInventarverteilen::DoIt(); });
}

// Both are children of the window, but Qt would delete them after the members qryPlan and dspPlan
// are gone. Deleting them here, the data source first, keeps cdsPlan from outliving its provider.
TfrmInventar::~TfrmInventar()
{
    delete dscPlan;
    delete cdsPlan;
}

// Describes the dataset's columns in one table and derives format, visibility and key from it. The
// names must match the columns of INVENTAR, as the query selects all of them; lookup and
// calculated fields follow separately.
void TfrmInventar::felderAnlegen()
{
    struct Feld
    {
        const char *name;
        TFieldType typ;
        int groesse;
        const char *titel;
        bool sichtbar;
    };
    const Feld felder[] = {
        {"NUMMER", TFieldType::Integer, 0, "Inventar Nr.", true},
        {"TEIL_NR", TFieldType::Integer, 0, "Teile Nr.", true},
        {"BESCHREIBUNG", TFieldType::String, 50, "Beschreibung", true},
        {"AFA", TFieldType::BCD, 2, "AfA", true},
        {"JAHRE", TFieldType::Integer, 0, "Jahre", true},
        {"A_BETRAG", TFieldType::BCD, 2, "Anschaffungsbetrag", true},
        {"B_BETRAG", TFieldType::BCD, 2, "Wert Jahresbeginn", true},
        {"E_BETRAG", TFieldType::BCD, 2, "Wert Jahresende", true},
        {"Z_BETRAG", TFieldType::BCD, 2, "Zugangsbetrag", true},
        {"V_BETRAG", TFieldType::BCD, 2, "Abgangsbetrag", true},
        {"S_BETRAG", TFieldType::BCD, 2, "S-AfA Betrag", true},
        {"ABSCHREIBUNG", TFieldType::BCD, 2, "ABSCHREIBUNG", true},
        {"A_DATUM", TFieldType::Date, 0, "Anschaffungsdatum", false},
        {"B_DATUM", TFieldType::Date, 0, "B_DATUM", false},
        {"E_DATUM", TFieldType::Date, 0, "E_DATUM", false},
        {"Z_DATUM", TFieldType::Date, 0, "Z_DATUM", false},
        {"S_DATUM", TFieldType::Date, 0, "S_DATUM", false},
        {"V_DATUM", TFieldType::Date, 0, "V_DATUM", false},
        {"GEBRAUCHT", TFieldType::Integer, 0, "GEBRAUCHT", false},
        {"GEAENDERT", TFieldType::Integer, 0, "GEAENDERT", false},
        {"VERKAUFT", TFieldType::Integer, 0, "VERKAUFT", false},
        {"ID", TFieldType::Integer, 0, "ID", false},
        {"ABSCHREIBUNG_ART", TFieldType::Integer, 0, "ABSCHREIBUNG_ART", false},
        {"INVENTAR_ALT_ID", TFieldType::Integer, 0, "INVENTAR_ALT_ID", false},
        {"INVENTAR_GROUP_ID", TFieldType::Integer, 0, "INVENTAR_GROUP_ID", false},
        {"VEREIN_ID", TFieldType::Integer, 0, "VEREIN_ID", false},
        {"LAST_UPDATE_DATE", TFieldType::Date, 0, "LAST_UPDATE_DATE", false},
    };
    for (const Feld &f : felder) {
        const QString name = QString::fromLatin1(f.name);
        TField *feld = cdsDaten->addField(name, f.typ, f.groesse, name == QLatin1String("NUMMER") || name == QLatin1String("VEREIN_ID"));
        feld->setDisplayLabel(QString::fromUtf8(f.titel));
        feld->setVisible(f.sichtbar);
        if (f.typ == TFieldType::BCD) {
            feld->setDisplayFormat(kBetragFormat);
            // Typed amounts: empty or invalid text stores 0.
            feld->OnSetText = [](TField &fd, const QString &text) { fd.setAsFloat(QVRUtils::TextToFloat(text)); };
        } else if (f.typ == TFieldType::Date) {
            feld->setDisplayFormat(kDatumFormat);
        }
        // A row is identified by club and ID together; new IDs are requested per club in erzeugen.
        if (name == QLatin1String("ID") || name == QLatin1String("VEREIN_ID"))
            feld->setInKey(true);
    }
    // The title is not stored with the asset. It is found through NUMMER in cdsPlan, which
    // therefore has to be open and current wherever the title is shown.
    TField *bez = cdsDaten->addLookupField(QStringLiteral("BEZEICHNUNG"), TFieldType::String, 50, cdsPlan,
                                           QStringLiteral("NUMMER"), QStringLiteral("NUMMER"),
                                           QStringLiteral("BEZEICHNUNG"));
    bez->setDisplayLabel(QStringLiteral("Bezeichnung"));
    // Boolean views of the three integer flags, recalculated by the handler below. A flag counts
    // as set at exactly 1; other values give false.
    for (const char *n : {"GEBRAUCHTBOOL", "GEAENDERTBOOL", "VERKAUFTBOOL"})
        cdsDaten->addCalcField(QString::fromLatin1(n), TFieldType::Boolean)->setVisible(false);
    cdsDaten->OnCalcFields = [](TClientDataSet &ds) {
        for (const char *n : {"GEBRAUCHT", "GEAENDERT", "VERKAUFT"}) {
            const QString name = QString::fromLatin1(n);
            ds.fieldByName(name + QStringLiteral("BOOL"))->setAsBoolean(ds.fieldByName(name)->asInteger() == 1);
        }
    };

    // The grid has its own column list, so a new field in the table above does not appear here by
    // itself, while BEZEICHNUNG, which is not in that table, does.
    fraGrid->dbgDaten->setColumns({
        {QStringLiteral("NUMMER"), QStringLiteral("Inventar Nr.")},
        {QStringLiteral("TEIL_NR"), QStringLiteral("Teile Nr.")},
        {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung")},
        {QStringLiteral("BESCHREIBUNG"), QStringLiteral("Beschreibung")},
        {QStringLiteral("AFA"), QStringLiteral("AfA")},
        {QStringLiteral("JAHRE"), QStringLiteral("Jahre")},
        {QStringLiteral("A_BETRAG"), QStringLiteral("Anschaffungsbetrag")},
        {QStringLiteral("B_BETRAG"), QStringLiteral("Wert Jahresbeginn")},
        {QStringLiteral("E_BETRAG"), QStringLiteral("Wert Jahresende")},
        {QStringLiteral("Z_BETRAG"), QStringLiteral("Zugangsbetrag")},
        {QStringLiteral("V_BETRAG"), QStringLiteral("Abgangsbetrag")},
        {QStringLiteral("S_BETRAG"), QStringLiteral("S-AfA Betrag")},
        {QStringLiteral("ABSCHREIBUNG"), QStringLiteral("ABSCHREIBUNG")},
    });
}

// Builds the lower form from top to bottom. Amounts and plain fields are bound to cdsDaten,
// whereas the four editable dates have two widgets each: a bound one for showing and a masked one
// for typing.
void TfrmInventar::formularAnlegen()
{
    grbInventar = new QGroupBox(QStringLiteral("Inventar"), panBottom);
    grbInventar->setObjectName(QStringLiteral("grbInventar"));
    panBottomLayout->addWidget(grbInventar);
    auto *g = new QGridLayout(grbInventar);

    auto dbEdit = [this](const char *name, const char *feld) {
        auto *e = new TDBEdit(grbInventar);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(dscDaten);
        e->setDataField(QLatin1String(feld));
        return e;
    };
    // Not bound to the dataset: whoever changes a date has to write field and mask, which
    // setzeDatum and leereDatum do together. Hidden until EnableEdit swaps it in.
    auto maske = [this](const char *name) {
        auto *e = new QLineEdit(grbInventar);
        e->setObjectName(QLatin1String(name));
        e->setInputMask(kDatumMaske);
        new TGanzAuswahl(e);
        e->hide();
        return e;
    };
    auto label = [this](const QString &text) { return new QLabel(text, grbInventar); };

    editNummer = dbEdit("editNummer", "NUMMER");
    sbtInventarNr = new TQVRButton(grbInventar);
    sbtInventarNr->setObjectName(QStringLiteral("sbtInventarNr"));
    sbtInventarNr->setCaption(QStringLiteral("..."));
    sbtInventarNr->setFixedSize(24, 21);
    editTeilNr = dbEdit("editTeilNr", "TEIL_NR");
    editBezeichnung = dbEdit("editBezeichnung", "BEZEICHNUNG");
    editBeschreibung = dbEdit("editBeschreibung", "BESCHREIBUNG");
    editBeschreibung->setMaxLength(50);
    editAfa = dbEdit("editAfa", "AFA");
    editJahre = dbEdit("editJahre", "JAHRE");

    g->addWidget(label(QStringLiteral("Inventar Nr.")), 0, 0);
    auto *nr = new QHBoxLayout;
    nr->addWidget(editNummer);
    nr->addWidget(sbtInventarNr);
    g->addLayout(nr, 0, 1);
    g->addWidget(label(QStringLiteral("Teile Nr.")), 0, 2);
    g->addWidget(editTeilNr, 0, 3);
    g->addWidget(label(QStringLiteral("Bezeichnung")), 1, 0);
    g->addWidget(editBezeichnung, 1, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Beschreibung")), 2, 0);
    g->addWidget(editBeschreibung, 2, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Afa in  %")), 3, 0);
    g->addWidget(editAfa, 3, 1);
    lblJahre = label(QStringLiteral("Jahre"));
    g->addWidget(lblJahre, 3, 2);
    g->addWidget(editJahre, 3, 3);

    rbLinear = new QRadioButton(QStringLiteral("linear"), grbInventar);
    rbLinear->setObjectName(QStringLiteral("rbLinear"));
    rbDegressiv = new QRadioButton(QStringLiteral("degressiv"), grbInventar);
    rbDegressiv->setObjectName(QStringLiteral("rbDegressiv"));
    // Hidden but kept, because a stored ABSCHREIBUNG_ART of 2 still has to be shown as a state and
    // carried through an edit.
    rbDegressiv->hide();
    rbManuell = new QRadioButton(QStringLiteral("manuell"), grbInventar);
    rbManuell->setObjectName(QStringLiteral("rbManuell"));
    auto *arten = new QHBoxLayout;
    arten->addWidget(rbLinear);
    arten->addWidget(rbDegressiv);
    arten->addWidget(rbManuell);
    arten->addStretch(1);
    g->addLayout(arten, 4, 0, 1, 4);

    editABetrag = dbEdit("editABetrag", "A_BETRAG");
    editBBetrag = dbEdit("editBBetrag", "B_BETRAG");
    editZBetrag = dbEdit("editZBetrag", "Z_BETRAG");
    editSBetrag = dbEdit("editSBetrag", "S_BETRAG");
    editVBetrag = dbEdit("editVBetrag", "V_BETRAG");
    editEBetrag = dbEdit("editEBetrag", "E_BETRAG");
    editAbschreibung = dbEdit("editAbschreibung", "ABSCHREIBUNG");
    dbeADatum = dbEdit("dbeADatum", "A_DATUM");
    dbeBDatum = dbEdit("dbeBDatum", "B_DATUM");
    dbeZDatum = dbEdit("dbeZDatum", "Z_DATUM");
    dbeSDatum = dbEdit("dbeSDatum", "S_DATUM");
    dbeVDatum = dbEdit("dbeVDatum", "V_DATUM");
    dbeEDatum = dbEdit("dbeEDatum", "E_DATUM");
    medADatum = maske("medADatum");
    medZDatum = maske("medZDatum");
    medSDatum = maske("medSDatum");
    medVDatum = maske("medVDatum");

    g->addWidget(label(QStringLiteral("Betrag")), 5, 1);
    g->addWidget(label(QStringLiteral("Datum")), 5, 2);
    // One entry per line of amount and date. A null mask marks the two lines for the start and end
    // of the year, whose dates come from the club year and are not typed.
    const struct
    {
        const char *titel;
        TDBEdit *betrag;
        TDBEdit *datum;
        QLineEdit *maske;
    } zeilen[] = {
        {"Anschaffung", editABetrag, dbeADatum, medADatum},
        {"Jahresbeginn", editBBetrag, dbeBDatum, nullptr},
        {"Zugang", editZBetrag, dbeZDatum, medZDatum},
        {"Sonderabschreibung", editSBetrag, dbeSDatum, medSDatum},
        {"Abgang", editVBetrag, dbeVDatum, medVDatum},
        {"Jahresende", editEBetrag, dbeEDatum, nullptr},
    };
    // Rows 0 to 5 hold the fields, the radio buttons and the headings. The six lines fill 6 to 11,
    // the depreciation goes to 12 and the check boxes to 13 and 14.
    int zeile = 6;
    for (const auto &z : zeilen) {
        g->addWidget(label(QString::fromUtf8(z.titel)), zeile, 0);
        g->addWidget(z.betrag, zeile, 1);
        auto *datum = new QHBoxLayout;
        datum->addWidget(z.datum);
        if (z.maske)
            datum->addWidget(z.maske);
        g->addLayout(datum, zeile, 2);
        ++zeile;
    }
    g->addWidget(label(QStringLiteral("Abschreibung")), zeile, 0);
    g->addWidget(editAbschreibung, zeile, 1);
    ++zeile;

    cbGebraucht = new QCheckBox(QStringLiteral("Gebrauchtes WG"), grbInventar);
    cbGebraucht->setObjectName(QStringLiteral("cbGebraucht"));
    cbGeaendert = new QCheckBox(QStringLiteral("Daten vom Benutzer geändert!"), grbInventar);
    cbGeaendert->setObjectName(QStringLiteral("cbGeaendert"));
    cbVerkauft = new QCheckBox(QStringLiteral("Inventar wurde verkauft/gelöscht!"), grbInventar);
    cbVerkauft->setObjectName(QStringLiteral("cbVerkauft"));
    g->addWidget(cbGebraucht, zeile, 0, 1, 2);
    g->addWidget(cbGeaendert, zeile, 2, 1, 2);
    g->addWidget(cbVerkauft, zeile + 1, 0, 1, 2);

    // Always read-only.
    for (QWidget *w : {static_cast<QWidget *>(editTeilNr), static_cast<QWidget *>(editBezeichnung),
                       static_cast<QWidget *>(editBBetrag), static_cast<QWidget *>(editEBetrag),
                       static_cast<QWidget *>(dbeBDatum), static_cast<QWidget *>(dbeEDatum)})
        QVRUtils::SetReadOnlyLook(w, true);
}

void TfrmInventar::handlerVerbinden()
{
    // Runs the handler during an edit and reports true whatever it found. A bad value is thus
    // marked red without holding the focus; requitedField checks the entries again before saving.
    auto beimVerlassen = [this](QWidget *w, std::function<void()> f) {
        setExitCheck(w, [this, f = std::move(f)] {
            if (editing)
                f();
            return true;
        });
    };
    beimVerlassen(editNummer, [this] { nummerVerlassen(); });
    beimVerlassen(editABetrag, [this] { anschaffungsbetragVerlassen(); });
    beimVerlassen(medADatum, [this] { anschaffungsdatumVerlassen(); });
    beimVerlassen(editZBetrag, [this] { zugangsbetragVerlassen(); });
    beimVerlassen(medZDatum, [this] { zugangsdatumVerlassen(); });
    beimVerlassen(editSBetrag, [this] { sonderbetragVerlassen(); });
    beimVerlassen(medSDatum, [this] { sonderdatumVerlassen(); });
    beimVerlassen(editVBetrag, [this] { abgangsbetragVerlassen(); });
    beimVerlassen(medVDatum, [this] { abgangsdatumVerlassen(); });
    beimVerlassen(editJahre, [this] { jahreVerlassen(); });
    // The typed rate is stored for every kind, but a recalculation follows just for kind 2.
    beimVerlassen(editAfa, [this] {
        editAfa->updateRecord();
        if (cdsDaten->fieldByName(QStringLiteral("ABSCHREIBUNG_ART"))->asInteger() == 2)
            berechneInventar();
    });
    beimVerlassen(editAbschreibung, [this] { abschreibungVerlassen(); });

    // Connected to clicked, which Qt sends for the user's click and not for setChecked. Code may
    // therefore set a button to show a state without starting a calculation, and has to call the
    // handler itself where it wants one.
    for (QRadioButton *rb : {rbLinear, rbDegressiv, rbManuell})
        connect(rb, &QRadioButton::clicked, this, [this] {
            if (editing)
                artGeklickt();
        });
    connect(cbGeaendert, &QCheckBox::clicked, this, [this] {
        if (editing)
            geaendertGeklickt();
    });
    connect(cbVerkauft, &QCheckBox::clicked, this, [this] {
        if (editing)
            verkauftGeklickt();
    });
    connectClick(sbtInventarNr, [this] { sbtInventarNrClick(); });

    // Entering an edit of the form: its mark in the status bar, the acquisition base taken.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *jetzt) {
        if (!jetzt || !grbInventar->isAncestorOf(jetzt) || !cdsDaten->active())
            return;
        // A marked edit carries its message as tool tip.
        stbBottom->showMessage(jetzt->toolTip());
        if (editing)
            anschaffungswertMerken();
    });
    // During an edit the display must not be rebuilt from the row, as that would reset check boxes
    // whose state is not yet in the fields.
    connect(cdsDaten, &TClientDataSet::scrolled, this, [this] {
        if (!editing)
            zeigeZeile();
    });
}

// --- entry points ------------------------------------------------------------------

int TfrmInventar::DoIt(int &pKommvon)
{
    TfrmInventar frm(QApplication::activeWindow());
    frm.kommvon = pKommvon;
    frm.iAufruf = TAufruf::Abschnitt;
    const int ergebnis = frm.exec();
    // Set whatever the result, so the caller afterwards knows this section as the place it comes
    // from.
    pKommvon = ncInventar;
    return ergebnis;
}

// Runs the window for a booking. An asset ID of -1 means there is no asset yet. ID, text and
// amount are written back even after a cancel, so the result has to be looked at before they are
// used.
int TfrmInventar::DoIt(int pKommvon, int &pInventarID, int pInventarGang, double &pBuchBetrag, const QDate &pBuchDatum,
                       QString &pBemerkung)
{
    TfrmInventar frm(QApplication::activeWindow());
    frm.kommvon = pKommvon;
    frm.iAufruf = pKommvon == kvGeaenderteBuchung ? TAufruf::GeaenderteBuchung : TAufruf::NeueBuchung;
    frm.iInventarID = pInventarID;
    // Besides giving the old amounts, iInventar tells Aktualisieren which row to mark, so the
    // booking's changes land on the right asset.
    frm.iInventar = pInventarID == -1 ? nullptr : InventarBO::getInstance()->getInventar(vereinID(), pInventarID);
    frm.iInventarGang = pInventarGang;
    frm.iBuchBetrag = pBuchBetrag;
    frm.iBuchBemerkung = pBemerkung;
    frm.iBuchDatum = pBuchDatum;
    const int ergebnis = frm.exec();
    pInventarID = frm.iInventarID;
    pBemerkung = frm.iBuchBemerkung;
    pBuchBetrag = frm.iBuchBetrag;
    return ergebnis;
}

// --- opening -------------------------------------------------------------------------

void TfrmInventar::FormShow()
{
    TfrmCustomMainForm::FormShow();
    // Amounts without sign ("66,67"), where the base puts its signed form.
    QVRUtils::SetFieldFormats(this, kDatumFormat, kBetragFormat);
    // If the window is shown again during an edit, the rest is skipped, since reloading would
    // throw the entries away.
    if (editing)
        return;
    DisableEdit();
    if (!cdsPlan->active())
        cdsPlan->open();
    Aktualisieren();
    if (iAufruf == TAufruf::Abschnitt)
        return;
    // Follows Aktualisieren, because the changes work on the current row and that has to be the
    // booking's asset.
    buchungUebernehmen();
    // Done last, after buchungUebernehmen has switched to editing. What remains for a booking is
    // to confirm or leave; saving in between or adding another asset would break its link to this
    // one.
    btnSpeichern->setEnabled(false);
    btnVerwerfen->setEnabled(false);
    btnNeu->setEnabled(false);
}

// Turns the booking into an edit of the asset. A new booking counts by its size without sign; a
// changed one brings a signed correction. After changing an amount the matching field handler is
// called directly, as no focus change does it here.
void TfrmInventar::buchungUebernehmen()
{
    TField *zBetrag = cdsDaten->fieldByName(QStringLiteral("Z_BETRAG"));
    TField *sBetrag = cdsDaten->fieldByName(QStringLiteral("S_BETRAG"));
    const TDateTime datum = QVRFormat::fromQDate(iBuchDatum);
    if (iAufruf == TAufruf::NeueBuchung) {
        switch (iInventarGang) {
        case igNeu:
            actNeu();
            cdsDaten->fieldByName(QStringLiteral("BESCHREIBUNG"))->setAsString(iBuchBemerkung.left(50));
            // Bought this year, the asset counts as acquisition and as addition: a booking of
            // -1200 gives 1200 in both. Nothing is calculated yet, because erzeugen has dropped
            // the account and the number is still to be entered.
            setzeDatum("A_DATUM", medADatum, datum);
            setzeDatum("Z_DATUM", medZDatum, datum);
            cdsDaten->fieldByName(QStringLiteral("A_BETRAG"))->setAsFloat(std::fabs(iBuchBetrag));
            zBetrag->setAsFloat(std::fabs(iBuchBetrag));
            break;
        case igZugang:
            actAendern();
            // The booking's date goes in first; otherwise zugangsbetragVerlassen would fill an
            // empty date with today's.
            setzeDatum("Z_DATUM", medZDatum, datum);
            // Has to happen before Z_BETRAG grows. With A 1000, Z 200 and S 0 the base is 800; a
            // booking of 300 makes Z 500, and the handler then sets A to 1300.
            anschaffungswertMerken();
            zBetrag->setAsFloat(zBetrag->asFloat() + std::fabs(iBuchBetrag));
            zugangsbetragVerlassen();
            break;
        case igSonderabschreibung:
            actAendern();
            setzeDatum("S_DATUM", medSDatum, datum);
            anschaffungswertMerken();
            sBetrag->setAsFloat(sBetrag->asFloat() + std::fabs(iBuchBetrag));
            sonderbetragVerlassen();
            break;
        case igVerkauf:
            actAendern();
            // setChecked does not send clicked, so the handler is called by hand. It enters
            // today's date, which is why the booking's date is set after it.
            cbVerkauft->setChecked(true);
            verkauftGeklickt();
            setzeDatum("V_DATUM", medVDatum, datum);
            berechneInventar();
            // The asset being sold is fixed by the booking, so its number is locked.
            QVRUtils::SetReadOnlyLook(editNummer, true);
            QVRUtils::SetReadOnlyLook(editTeilNr, true);
            break;
        default:
            break;
        }
        return;
    }
    // A changed booking: the signed amount corrects the asset.
    switch (iInventarGang) {
    // New asset and addition are corrected alike, through the addition: a Z of 500 and a
    // correction of -50 give 450, and the acquisition amount follows.
    case igNeu:
    case igZugang:
        actAendern();
        anschaffungswertMerken();
        zBetrag->setAsFloat(zBetrag->asFloat() + iBuchBetrag);
        zugangsbetragVerlassen();
        break;
    case igSonderabschreibung:
        actAendern();
        anschaffungswertMerken();
        sBetrag->setAsFloat(sBetrag->asFloat() + iBuchBetrag);
        sonderbetragVerlassen();
        break;
    case igVerkauf:
        actAendern();
        QVRUtils::ShowMessageDialog(QStringLiteral("Der Verkauf wurde rückgängig gemacht!"), QVRUtils::mtWarning,
                                    QVRUtils::mbOK);
        // The flag has to be 0 before the calculation, which then also clears the date of
        // disposal.
        cdsDaten->fieldByName(QStringLiteral("VERKAUFT"))->setAsInteger(0);
        cbVerkauft->setChecked(false);
        berechneInventar();
        break;
    default:
        break;
    }
}

// --- editing protocol ------------------------------------------------------------

void TfrmInventar::Aktualisieren()
{
    TfrmCustomMainForm::Aktualisieren();
    // Controls are held still while the dataset is closed and reopened, so they do not show the
    // states in between.
    cdsDaten->disableControls();
    cdsDaten->close();
    cdsDaten->open();
    // Returns to the known asset. Without one, or if it is no longer in the list, the last row is
    // taken, which by the sort order has the highest number and part.
    if (!(iInventar && cdsDaten->locate(QStringLiteral("ID"), iInventar->ID)))
        cdsDaten->last();
    cdsDaten->enableControls();
    const bool leer = cdsDaten->isEmpty();
    if (!editing) {
        btnAendern->setEnabled(!leer);
        btnLoeschen->setEnabled(!leer);
    }
    zeigeZeile();
}

void TfrmInventar::EnableEdit()
{
    TfrmCustomMainForm::EnableEdit();
    // The grid is locked during an edit; moving to another row would pull the record away from
    // under the form.
    fraGrid->setEnabled(false);
    sbtInventarNr->setEnabled(bool(inventarplanEntry()));
    // Swaps each date from its bound display to the typing mask. The masks' texts are filled
    // elsewhere, by erzeugen, aenderen and setzeDatum.
    for (auto [anzeige, maske] : {std::pair{dbeADatum, medADatum}, std::pair{dbeZDatum, medZDatum},
                                  std::pair{dbeSDatum, medSDatum}, std::pair{dbeVDatum, medVDatum}}) {
        anzeige->hide();
        maske->show();
        QVRUtils::SetReadOnlyLook(maske, false);
    }
    for (QWidget *w : {static_cast<QWidget *>(rbLinear), static_cast<QWidget *>(rbDegressiv),
                       static_cast<QWidget *>(rbManuell), static_cast<QWidget *>(cbGebraucht),
                       static_cast<QWidget *>(cbGeaendert), static_cast<QWidget *>(cbVerkauft)})
        w->setEnabled(true);
    // Locked after the base has switched to editing, so these calculated or derived values stay
    // closed to typing.
    for (QWidget *w : {static_cast<QWidget *>(editTeilNr), static_cast<QWidget *>(editBezeichnung),
                       static_cast<QWidget *>(editBBetrag), static_cast<QWidget *>(editEBetrag),
                       static_cast<QWidget *>(dbeBDatum), static_cast<QWidget *>(dbeEDatum)})
        QVRUtils::SetReadOnlyLook(w, true);
    editNummer->setFocus();
}

// The reverse of EnableEdit. Red marks and the status line are cleared as well, or messages about
// a finished edit would stay on the form.
void TfrmInventar::DisableEdit()
{
    TfrmCustomMainForm::DisableEdit();
    fraGrid->setEnabled(true);
    sbtInventarNr->setEnabled(false);
    for (auto [anzeige, maske] : {std::pair{dbeADatum, medADatum}, std::pair{dbeZDatum, medZDatum},
                                  std::pair{dbeSDatum, medSDatum}, std::pair{dbeVDatum, medVDatum}}) {
        maske->hide();
        anzeige->show();
        QVRUtils::MarkFieldRed(maske, QString());
    }
    for (QWidget *w : {static_cast<QWidget *>(rbLinear), static_cast<QWidget *>(rbDegressiv),
                       static_cast<QWidget *>(rbManuell), static_cast<QWidget *>(cbGebraucht),
                       static_cast<QWidget *>(cbGeaendert), static_cast<QWidget *>(cbVerkauft)})
        w->setEnabled(false);
    for (QWidget *w : grbInventar->findChildren<QLineEdit *>())
        QVRUtils::MarkFieldRed(w, QString());
    stbBottom->clearMessage();
}

// cancel drops the row being edited, cancelUpdates the changes the dataset still holds. Both are
// local; the database is not touched. The form is then filled again from the remaining row.
void TfrmInventar::verwerfen()
{
    if (cdsDaten->active()) {
        cdsDaten->cancel();
        cdsDaten->cancelUpdates();
    }
    zeigeZeile();
}

void TfrmInventar::erzeugen()
{
    cdsDaten->append();
    const int jahr = vereinJahr();
    cdsDaten->fieldByName(QStringLiteral("VEREIN_ID"))->setAsInteger(vereinID());
    // The ID is fixed now and not at saving, so that a booking can be given it and the row can be
    // found again afterwards.
    cdsDaten->fieldByName(QStringLiteral("ID"))->setAsInteger(InventarBO::getInstance()->getInventarID(vereinID()));
    cdsDaten->fieldByName(QStringLiteral("B_DATUM"))->setAsDateTime(Vereinsjahr::beginn(jahr));
    cdsDaten->fieldByName(QStringLiteral("E_DATUM"))->setAsDateTime(Vereinsjahr::ende(jahr));
    cdsDaten->fieldByName(QStringLiteral("INVENTAR_ALT_ID"))->setAsInteger(-1);
    for (const char *n : {"GEBRAUCHT", "GEAENDERT", "VERKAUFT"})
        cdsDaten->fieldByName(QLatin1String(n))->setAsInteger(0);
    // The masks are unbound and would go on showing the dates of the asset displayed before.
    for (QLineEdit *m : {medADatum, medZDatum, medSDatum, medVDatum})
        m->clear();
    // Without an account berechneInventar returns at once, so a new asset gets no calculated
    // values until nummerVerlassen has accepted a number. The base starts at 0, as nothing is
    // carried over from earlier years.
    iInventarKonto.reset();
    iAnschaffungswert = 0;
    checkBoxenAusFeldern();
    // Sets the button alone; the field ABSCHREIBUNG_ART is filled from the account when the number
    // is accepted.
    rbLinear->setChecked(true);
}

void TfrmInventar::aenderen()
{
    cdsDaten->edit();
    iInventarKonto = InventarBO::getInstance()->getInventarKontoByInventarNummer(
        vereinID(), cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger());
    // The asset as stored, kept beside the edited row: vorSpeichern subtracts its amounts to find
    // what this edit has added.
    iInventar = InventarBO::getInstance()->getInventar(vereinID(), cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    const std::pair<const char *, QLineEdit *> daten[] = {
        {"A_DATUM", medADatum}, {"Z_DATUM", medZDatum}, {"S_DATUM", medSDatum}, {"V_DATUM", medVDatum}};
    // Fills the unbound masks from the fields. The display format dd.mm.yyyy fits the mask place
    // by place; an empty date leaves its mask blank.
    for (const auto &[feld, maske] : daten) {
        maske->clear();
        if (!datumLeer(feld))
            maske->setText(cdsDaten->fieldByName(QLatin1String(feld))->displayText());
    }
    checkBoxenAusFeldern();
    anschaffungswertMerken();
}

void TfrmInventar::loeschen()
{
    if (cdsDaten->isEmpty())
        return;
    const QString nummer = cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asString();
    if (!QVRUtils::AskDelete(QStringLiteral("Wollen Sie das Inventar ") + nummer
                             + QStringLiteral(" mit den eingebenen Daten löschen?")))
        return;
    InventarBO::getInstance()->deleteInventar(vereinID(), cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    // Forgotten before the reload, as the deleted asset cannot be located any more; the last row
    // is then marked.
    iInventar.reset();
    Aktualisieren();
}

// Brings check boxes and flags into the fields, copies the row into a DTO and lets InventarBO
// store it. The order matters: a field set after the copy would not be saved.
bool TfrmInventar::speichern()
{
    cdsDaten->fieldByName(QStringLiteral("GEBRAUCHT"))->setAsInteger(cbGebraucht->isChecked() ? 1 : 0);
    cdsDaten->fieldByName(QStringLiteral("GEAENDERT"))->setAsInteger(cbGeaendert->isChecked() ? 1 : 0);
    // The rule decides from check box and amount together, so the stored flag may differ from the
    // box alone.
    const bool verkauft = InventarRegeln::verkauft(cbVerkauft->isChecked(), betrag("V_BETRAG"));
    cdsDaten->fieldByName(QStringLiteral("VERKAUFT"))->setAsInteger(verkauft ? 1 : 0);
    if (InventarRegeln::endeNull(verkauft, cdsDaten->fieldByName(QStringLiteral("ABSCHREIBUNG_ART"))->asInteger()))
        cdsDaten->fieldByName(QStringLiteral("E_BETRAG"))->setAsFloat(0);
    const auto dto = InventarDTOA::toInventarDTO(*cdsDaten);
    // An existing row in edit is updated; the other state that gets here is a new row, which is
    // inserted.
    if (cdsDaten->state() == TDataSetState::Edit)
        InventarBO::getInstance()->updateInventar(dto);
    else
        InventarBO::getInstance()->insertInventar(dto);
    // Remembered before the reload, which uses it to mark the saved asset again, and for the
    // booking that receives the ID.
    iInventar = dto;
    iInventarID = dto->ID;
    // Cleared before Aktualisieren, which enables the change and delete buttons just outside an
    // edit. The dataset's copy of the change is then dropped, because InventarBO has already
    // stored it.
    editing = false;
    cdsDaten->cancel();
    cdsDaten->cancelUpdates();
    Aktualisieren();
    return true;
}

// The last check before saving: first the base's test of the dataset, then the rules over all
// entries. One finding is reported at a time, and the focus goes to its field.
bool TfrmInventar::requitedField()
{
    if (!TfrmCustomMainForm::requitedField(cdsDaten))
        return false;
    const auto befund = InventarRegeln::pruefen(eingabe());
    if (!befund)
        return true;
    const int antwort = QVRUtils::ShowMessageDialog(befund->frage, befund->typ, befund->knoepfe);
    // A finding about the number can be answered with Yes to choose one from the plan; any other
    // answer drops the account and so stops the calculations. Either way false is returned, and
    // the user has to save again.
    if (befund->feld == InventarRegeln::TFeld::Nummer) {
        if (antwort == QVRUtils::mrYes)
            sbtInventarNrClick();
        else
            iInventarKonto.reset();
    }
    feldWidget(befund->feld)->setFocus();
    return false;
}

// Collects the entries for the rules as plain values, amounts in whole cents and dates as years.
// An empty date gives year 0.
InventarRegeln::TEingabe TfrmInventar::eingabe() const
{
    InventarRegeln::TEingabe e;
    e.nummer = cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger();
    e.jahre = cdsDaten->fieldByName(QStringLiteral("JAHRE"))->asInteger();
    e.afa = betrag("AFA");
    e.a = betrag("A_BETRAG");
    e.b = betrag("B_BETRAG");
    e.z = betrag("Z_BETRAG");
    e.s = betrag("S_BETRAG");
    e.v = betrag("V_BETRAG");
    e.abschreibung = betrag("ABSCHREIBUNG");
    e.aJahr = jahrVon("A_DATUM");
    e.zJahr = jahrVon("Z_DATUM");
    e.sJahr = jahrVon("S_DATUM");
    e.vJahr = jahrVon("V_DATUM");
    e.jahr = vereinJahr();
    return e;
}

// For dates the mask is returned, not the bound edit, as the latter is hidden during an edit and
// could not take the focus.
QWidget *TfrmInventar::feldWidget(InventarRegeln::TFeld pFeld) const
{
    using F = InventarRegeln::TFeld;
    switch (pFeld) {
    case F::Nummer: return editNummer;
    case F::Jahre: return editJahre;
    case F::Afa: return editAfa;
    case F::ABetrag: return editABetrag;
    case F::ADatum: return medADatum;
    case F::Abschreibung: return editAbschreibung;
    case F::ZBetrag: return editZBetrag;
    case F::ZDatum: return medZDatum;
    case F::SBetrag: return editSBetrag;
    case F::SDatum: return medSDatum;
    case F::VBetrag: return editVBetrag;
    case F::VDatum: return medVDatum;
    }
    return nullptr;
}

// --- buttons ---------------------------------------------------------------------------

void TfrmInventar::btnLoeschenClick()
{
    loeschen();
    Aktualisieren();
}

// Works when a booking's window is confirmed with OK; other occasions pass straight through. False
// stops the confirmation.
bool TfrmInventar::vorSpeichern(EditProtokoll::Anlass pAnlass)
{
    if (pAnlass != EditProtokoll::Anlass::OK || iAufruf == TAufruf::Abschnitt)
        return true;
    // OK from a booking hands the asset and the amount that went into it back
    iInventarID = cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger();
    iBuchBemerkung = cdsDaten->fieldByName(QStringLiteral("BESCHREIBUNG"))->asString();
    const double z = betrag("Z_BETRAG"), s = betrag("S_BETRAG");
    switch (iInventarGang) {
    case igNeu: iBuchBetrag = z; break;
    // The booking gets the part added in this edit: with 200 stored and 500 now it is 300. Without
    // a stored asset the whole amount counts. The special depreciation below works the same way.
    case igZugang: iBuchBetrag = z - (iInventar ? iInventar->ZBetrag : 0); break;
    case igSonderabschreibung: iBuchBetrag = s - (iInventar ? iInventar->SBetrag : 0); break;
    case igVerkauf:
        // Asked for new bookings alone: after a changed booking the sale may have been undone on
        // purpose by buchungUebernehmen.
        if (iAufruf == TAufruf::NeueBuchung && !cbVerkauft->isChecked()) {
            if (QVRUtils::ShowMessageDialog(
                    QStringLiteral("Das Inventargut ist noch nicht verkauft!\rwollen Sie dieses Inventargut verkaufen?"),
                    QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
                != QVRUtils::mrYes) {
                // Tells btnOKClick that the user declined, so this false can be told apart from a
                // failed check.
                fVerkaufAbgelehnt = true;
                return false;
            }
            // The calculation has to run once more with the asset marked as sold, since the amount
            // handed back below is read from its result.
            cbVerkauft->setChecked(true);
            cdsDaten->fieldByName(QStringLiteral("VERKAUFT"))->setAsInteger(1);
            berechneInventar();
        }
        iBuchBetrag = betrag("V_BETRAG");
        break;
    default: break;
    }
    return true;
}

// The base runs checks and saving and gets to vorSpeichern on the way. The flag is reset first, or
// a refusal from an earlier click would close the window now. The result 2 ends it without a sale.
void TfrmInventar::btnOKClick()
{
    fVerkaufAbgelehnt = false;
    TfrmCustomMainForm::btnOKClick();
    // not sold after all: the booking gets no asset, the entry goes
    if (fVerkaufAbgelehnt)
        done(2);
}

// --- display -------------------------------------------------------------------------

double TfrmInventar::betrag(const char *feld) const
{
    // Rounded to whole cents, so that sums such as A - Z + S and comparisons with 0 are not upset
    // by binary fractions.
    return QVRFormat::roundCents(cdsDaten->fieldByName(QLatin1String(feld))->asFloat());
}

// Day number 0 counts as empty like null, so a date stored as 0 is not taken for a real day.
bool TfrmInventar::datumLeer(const char *feld) const
{
    TField *f = cdsDaten->fieldByName(QLatin1String(feld));
    return f->isNull() || f->asDateTime() == 0;
}

int TfrmInventar::jahrVon(const char *feld) const
{
    // Year 0 stands for no date, which spares the rules a separate flag.
    return datumLeer(feld) ? 0 : QVRFormat::toQDate(cdsDaten->fieldByName(QLatin1String(feld))->asDateTime()).year();
}

// Keeps field and unbound mask in step. The mask may be null; then just the field is set.
void TfrmInventar::setzeDatum(const char *feld, QLineEdit *maske, TDateTime wert)
{
    cdsDaten->fieldByName(QLatin1String(feld))->setAsDateTime(wert);
    if (maske)
        maske->setText(QVRFormat::dateToStr(wert));
}

void TfrmInventar::leereDatum(const char *feld, QLineEdit *maske)
{
    cdsDaten->fieldByName(QLatin1String(feld))->clear();
    if (maske)
        maske->clear();
}

// Needed because the boxes are not bound to the fields. Without a current row all three are
// cleared, so none keeps the state of an earlier asset.
void TfrmInventar::checkBoxenAusFeldern()
{
    if (!cdsDaten->active() || cdsDaten->isEmpty()) {
        for (QCheckBox *c : {cbGebraucht, cbGeaendert, cbVerkauft})
            c->setChecked(false);
        return;
    }
    cbGebraucht->setChecked(cdsDaten->fieldByName(QStringLiteral("GEBRAUCHT"))->asInteger() == 1);
    cbGeaendert->setChecked(cdsDaten->fieldByName(QStringLiteral("GEAENDERT"))->asInteger() == 1);
    cbVerkauft->setChecked(cdsDaten->fieldByName(QStringLiteral("VERKAUFT"))->asInteger() == 1);
}

// Remembers the part of the acquisition value that does not come from this year's movements: A
// 1300, Z 500 and S 0 give 800. The amount handlers turn this round with A = Z + base - S, so
// taking it again after them gives the same value. Outside an edit the old base stays.
void TfrmInventar::anschaffungswertMerken()
{
    if (cdsDaten->state() == TDataSetState::Edit || cdsDaten->state() == TDataSetState::Insert)
        iAnschaffungswert = betrag("A_BETRAG") - betrag("Z_BETRAG") + betrag("S_BETRAG");
}

void TfrmInventar::zeigeZeile()
{
    checkBoxenAusFeldern();
    if (!cdsDaten->active() || cdsDaten->isEmpty())
        return;
    const int nummer = cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger();
    // the rate stays shown beside its caption for assets with a useful life
    // too: it follows their years (5 years: 20 %)
    const bool jahre = nummer >= 100 && nummer <= 4999;
    // Years are shown for numbers from 100 to 4999, both included; 99 or 5000 hides field and
    // caption.
    editJahre->setVisible(jahre);
    lblJahre->setVisible(jahre);
    editAfa->setVisible(true);
    rbDegressiv->hide();
    // Kinds 2 and 3 have their own button, and any other value, 0 included, is shown as linear.
    // Setting the buttons here does not write the field.
    switch (cdsDaten->fieldByName(QStringLiteral("ABSCHREIBUNG_ART"))->asInteger()) {
    case 2:
        rbDegressiv->setChecked(true);
        editAfa->setVisible(true);
        break;
    case 3: rbManuell->setChecked(true); break;
    default: rbLinear->setChecked(true); break;
    }
    const std::pair<const char *, TDBEdit *> reihen[] = {
        {"Z_DATUM", editZBetrag}, {"S_DATUM", editSBetrag}, {"V_DATUM", editVBetrag}};
    const std::pair<const char *, TDBEdit *> daten[] = {{"Z_DATUM", dbeZDatum}, {"S_DATUM", dbeSDatum}, {"V_DATUM", dbeVDatum}};
    // Without a date there was no such movement, so its amount is shown blank instead of as a
    // zero. This changes the shown text; the fields are not written here.
    for (int i = 0; i < 3; ++i) {
        if (datumLeer(reihen[i].first)) {
            reihen[i].second->setText(QString());
            daten[i].second->setText(QString());
        }
    }
}

// --- field handlers ---------------------------------------------------------------------

void TfrmInventar::nummerVerlassen()
{
    // Moves the typed text into the field first; the code below reads the field and would
    // otherwise see the old number.
    editNummer->updateRecord();
    InventarBO *bo = InventarBO::getInstance();
    const bool neu = cdsDaten->state() == TDataSetState::Insert;
    TField *beschreibung = cdsDaten->fieldByName(QStringLiteral("BESCHREIBUNG"));
    // Old description and old title are taken now, because the account is replaced a few lines on
    // and both are needed to judge the description.
    const QString alteBeschreibung = neu ? beschreibung->asString() : (iInventar ? iInventar->Beschreibung : QString());
    const QString alterTitel = iInventarKonto ? iInventarKonto->Bezeichnung : QString();

    const int nummer = cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger();
    // An invalid number also drops the account, so no later handler calculates with the rate of
    // the previous number. A number without an account has the same effect through the null result
    // below.
    if (const auto p = InventarRegeln::pruefeNummer(nummer)) {
        QVRUtils::MarkFieldRed(editNummer, p->text);
        iInventarKonto.reset();
        return;
    }
    iInventarKonto = bo->getInventarKontoByInventarNummer(vereinID(), nummer);
    if (!iInventarKonto) {
        QVRUtils::MarkFieldRed(editNummer, QStringLiteral("Die Inventarnummer existiert noch nicht!\rBitte legen Sie "
                                                          "die Inventarnummer unter Inventarkontenplan neu an."));
        return;
    }
    // The account's rate, years and kind are taken over whenever a valid number is left, so values
    // typed for them before are replaced.
    cdsDaten->fieldByName(QStringLiteral("AFA"))->setAsFloat(iInventarKonto->AFA);
    cdsDaten->fieldByName(QStringLiteral("JAHRE"))->setAsInteger(iInventarKonto->Jahre);
    cdsDaten->fieldByName(QStringLiteral("ABSCHREIBUNG_ART"))->setAsInteger(iInventarKonto->Art);
    cdsDaten->fieldByName(QStringLiteral("INVENTAR_GROUP_ID"))->setAsInteger(InventarBO::getInventarGroupID(nummer));
    QVRUtils::MarkFieldRed(editNummer, QString());
    // Removing the red mark must not make a locked number look open; buchungUebernehmen locks it
    // for a sale.
    if (editNummer->isReadOnly())
        QVRUtils::SetReadOnlyLook(editNummer, true);
    stbBottom->clearMessage();
    // A new asset gets its part number for this account; an existing one keeps its part number
    // even if the account changes.
    if (neu)
        cdsDaten->fieldByName(QStringLiteral("TEIL_NR"))->setAsInteger(bo->getInventarTeilNr(vereinID(), nummer));
    const QString jetzt = beschreibung->asString();
    // Replaces an empty description or one that is still the old account's title. If the title was
    // "Tisch" and the new one is "Stuhl", then "Tisch" becomes "Stuhl", but "Tisch im Büro" stays
    // as the user's own text.
    if (jetzt.isEmpty() || jetzt == alterTitel || (!neu && jetzt == alteBeschreibung && alteBeschreibung == alterTitel))
        beschreibung->setAsString(iInventarKonto->Bezeichnung.left(50));
    switch (iInventarKonto->Art) {
    case 2: rbDegressiv->setChecked(true); break;
    case 3: rbManuell->setChecked(true); break;
    default: rbLinear->setChecked(true); break;
    }
    berechneInventar();
}

void TfrmInventar::sbtInventarNrClick()
{
    if (!editing || !inventarplanEntry())
        return;
    int nummer = cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger();
    if (inventarplanEntry()(nummer) != 1)
        return;
    // A result of 1 means a number was chosen, possibly of an account just added. The plan is
    // therefore read again before the number is set, so the title can be found.
    cdsPlan->close();
    cdsPlan->open();
    cdsDaten->fieldByName(QStringLiteral("NUMMER"))->setAsInteger(nummer);
    nummerVerlassen();
}

// A refused amount is marked red here but the steps go on, unlike in the handlers for addition and
// special depreciation, which stop.
void TfrmInventar::anschaffungsbetragVerlassen()
{
    editABetrag->updateRecord();
    const int jahr = vereinJahr();
    markRot(editABetrag, InventarRegeln::pruefeAnschaffungsbetrag(betrag("A_BETRAG")));
    if (datumLeer("A_DATUM"))
        setzeDatum("A_DATUM", medADatum, QVRFormat::fromQDate(Vereinsjahr::heute(jahr)));
    // Bought this year, the whole purchase is this year's addition. A holds the value after
    // special depreciation, so S is added back: A 900 and S 100 give Z 1000, and the base becomes
    // 900 - 1000 + 100 = 0.
    if (jahrVon("A_DATUM") == jahr) {
        setzeDatum("Z_DATUM", medZDatum, cdsDaten->fieldByName(QStringLiteral("A_DATUM"))->asDateTime());
        cdsDaten->fieldByName(QStringLiteral("Z_BETRAG"))->setAsFloat(betrag("A_BETRAG") + betrag("S_BETRAG"));
    }
    // The base follows the typed acquisition amount.
    iAnschaffungswert = betrag("A_BETRAG") - betrag("Z_BETRAG") + betrag("S_BETRAG");
    berechneInventar();
}

// True means wert holds a usable date. On false, leer tells an untouched mask, which callers pass
// over, from a text that is no date, which they may mark red.
bool TfrmInventar::maskeLesen(QLineEdit *maske, TDateTime &wert, bool &leer) const
{
    const QString text = maske->text().trimmed();
    // The mask's fixed dots remain in an empty field, so they are taken off a copy before testing;
    // the text with its dots is still needed for the conversion.
    leer = QString(text).remove(QLatin1Char('.')).trimmed().isEmpty();
    if (leer)
        return false;
    bool ok = false;
    wert = QVRFormat::strToDateTime(text, &ok);
    return ok && wert != 0;
}

// Moving the purchase between this year and an earlier one changes whether it counts as addition.
// An empty or unreadable mask ends the handler, and the stored date stays.
void TfrmInventar::anschaffungsdatumVerlassen()
{
    TDateTime datum = 0;
    bool leer = false;
    if (!maskeLesen(medADatum, datum, leer)) {
        if (!leer)
            QVRUtils::MarkFieldRed(medADatum, ungueltig(medADatum->text(), QStringLiteral("Anschaffungsdatum eingegeben werden.")));
        return;
    }
    const int jahr = vereinJahr();
    const int y = QVRFormat::toQDate(datum).year();
    // A refused year is marked, yet the date is still stored below; eingabe hands its year to the
    // check before saving.
    if (const auto p = InventarRegeln::pruefeAnschaffungsjahr(y, jahr)) {
        markRot(medADatum, p);
    } else if (y < jahr) {
        QVRUtils::MarkFieldRed(medADatum, QString());
        // If the addition merely mirrored the purchase, it has to go when the purchase moves to an
        // earlier year: A 1000 with Z 1000 becomes A 1000 without an addition, and the base rises
        // from 0 to 1000. A separate addition stays.
        if (InventarRegeln::zugangIstAnschaffung(betrag("A_BETRAG"), betrag("Z_BETRAG"), betrag("S_BETRAG"),
                                                 cdsDaten->fieldByName(QStringLiteral("A_DATUM"))->asDateTime(),
                                                 cdsDaten->fieldByName(QStringLiteral("Z_DATUM"))->asDateTime())) {
            leereDatum("Z_DATUM", medZDatum);
            cdsDaten->fieldByName(QStringLiteral("Z_BETRAG"))->clear();
        }
    } else {
        QVRUtils::MarkFieldRed(medADatum, QString());
        cdsDaten->fieldByName(QStringLiteral("Z_BETRAG"))->setAsFloat(betrag("A_BETRAG") + betrag("S_BETRAG"));
        setzeDatum("Z_DATUM", medZDatum, datum);
    }
    // Stored after the comparison above, which has to see the old acquisition date beside the
    // addition's date.
    cdsDaten->fieldByName(QStringLiteral("A_DATUM"))->setAsDateTime(datum);
    iAnschaffungswert = betrag("A_BETRAG") - betrag("Z_BETRAG") + betrag("S_BETRAG");
    berechneInventar();
}

// An amount the rule refuses is marked and ends the handler with false, before dates, acquisition
// amount or results are touched.
bool TfrmInventar::zugangsbetragVerlassen()
{
    editZBetrag->updateRecord();
    const auto fehler = InventarRegeln::pruefeZugangsbetrag(betrag("Z_BETRAG"));
    markRot(editZBetrag, fehler);
    if (fehler)
        return false;
    // Keeps amount and date together: an amount without a date gets today's within the club year,
    // and an amount of 0 clears the date. A missing acquisition date is taken from the addition.
    if (QVRFormat::cents(betrag("Z_BETRAG")) != 0) {
        if (datumLeer("Z_DATUM"))
            setzeDatum("Z_DATUM", medZDatum, QVRFormat::fromQDate(Vereinsjahr::heute(vereinJahr())));
        if (datumLeer("A_DATUM"))
            setzeDatum("A_DATUM", medADatum, cdsDaten->fieldByName(QStringLiteral("Z_DATUM"))->asDateTime());
    } else {
        leereDatum("Z_DATUM", medZDatum);
    }
    // The base stays fixed while the addition changes, so correcting Z twice does not add up: with
    // base 800, Z 300 gives A 1100, and Z changed to 250 gives 1050.
    cdsDaten->fieldByName(QStringLiteral("A_BETRAG"))->setAsFloat(betrag("Z_BETRAG") + iAnschaffungswert - betrag("S_BETRAG"));
    berechneInventar();
    return true;
}

void TfrmInventar::zugangsdatumVerlassen()
{
    TDateTime datum = 0;
    bool leer = false;
    if (!maskeLesen(medZDatum, datum, leer)) {
        // Unreadable text is marked just when there is an amount that needs the date; without one
        // it is passed over.
        if (!leer && QVRFormat::cents(betrag("Z_BETRAG")) != 0)
            QVRUtils::MarkFieldRed(medZDatum, ungueltig(medZDatum->text(), QStringLiteral("Datum eingegeben werden.")));
        return;
    }
    const auto fehler = InventarRegeln::pruefeZugangsjahr(QVRFormat::toQDate(datum).year(), vereinJahr());
    markRot(medZDatum, fehler);
    if (fehler)
        return;
    // Equal dates mean that the purchase itself is the addition, so the acquisition date moves
    // along. The comparison needs the old addition date, hence the new one is stored afterwards.
    TField *a = cdsDaten->fieldByName(QStringLiteral("A_DATUM"));
    if (a->asDateTime() == cdsDaten->fieldByName(QStringLiteral("Z_DATUM"))->asDateTime())
        setzeDatum("A_DATUM", medADatum, datum);
    cdsDaten->fieldByName(QStringLiteral("Z_DATUM"))->setAsDateTime(datum);
    berechneInventar();
}

// Works like the handler for the addition, but the rule also gets acquisition, opening and
// addition amounts to judge the special depreciation against.
bool TfrmInventar::sonderbetragVerlassen()
{
    editSBetrag->updateRecord();
    const double a = betrag("A_BETRAG"), b = betrag("B_BETRAG"), z = betrag("Z_BETRAG"), s = betrag("S_BETRAG");
    const auto fehler = InventarRegeln::pruefeSonderbetrag(a, b, z, s);
    markRot(editSBetrag, fehler);
    if (fehler)
        return false;
    if (QVRFormat::cents(s) != 0) {
        if (datumLeer("S_DATUM"))
            setzeDatum("S_DATUM", medSDatum, QVRFormat::fromQDate(Vereinsjahr::heute(vereinJahr())));
    } else {
        leereDatum("S_DATUM", medSDatum);
    }
    // Special depreciation lowers the acquisition amount shown: with Z 0 and base 1000, an S of
    // 300 gives 700. Taking S back to 0 gives 1000 again.
    cdsDaten->fieldByName(QStringLiteral("A_BETRAG"))->setAsFloat(z + iAnschaffungswert - s);
    berechneInventar();
    return true;
}

// Checks the year and stores the date; unlike the addition's date it does not touch the
// acquisition date.
void TfrmInventar::sonderdatumVerlassen()
{
    TDateTime datum = 0;
    bool leer = false;
    if (!maskeLesen(medSDatum, datum, leer)) {
        if (!leer && QVRFormat::cents(betrag("S_BETRAG")) != 0)
            QVRUtils::MarkFieldRed(medSDatum, ungueltig(medSDatum->text(), QStringLiteral("Datum eingegeben werden.")));
        return;
    }
    const auto fehler = InventarRegeln::pruefeSonderjahr(QVRFormat::toQDate(datum).year(), vereinJahr());
    markRot(medSDatum, fehler);
    if (fehler)
        return;
    cdsDaten->fieldByName(QStringLiteral("S_DATUM"))->setAsDateTime(datum);
    berechneInventar();
}

// The disposal does not enter the acquisition amount. The calculation at the end writes V_BETRAG
// anew and clears the date again unless VERKAUFT is 1.
void TfrmInventar::abgangsbetragVerlassen()
{
    editVBetrag->updateRecord();
    const auto fehler = InventarRegeln::pruefeAbgangsbetrag(betrag("V_BETRAG"));
    markRot(editVBetrag, fehler);
    if (fehler)
        return;
    if (QVRFormat::cents(betrag("V_BETRAG")) != 0) {
        if (datumLeer("V_DATUM"))
            setzeDatum("V_DATUM", medVDatum, QVRFormat::fromQDate(Vereinsjahr::heute(vereinJahr())));
    } else {
        leereDatum("V_DATUM", medVDatum);
    }
    berechneInventar();
}

void TfrmInventar::abgangsdatumVerlassen()
{
    TDateTime datum = 0;
    bool leer = false;
    if (!maskeLesen(medVDatum, datum, leer)) {
        if (!leer && QVRFormat::cents(betrag("V_BETRAG")) != 0)
            QVRUtils::MarkFieldRed(medVDatum, ungueltig(medVDatum->text(), QStringLiteral("Datum eingegeben werden.")));
        return;
    }
    const auto fehler = InventarRegeln::pruefeAbgangsjahr(QVRFormat::toQDate(datum).year(), vereinJahr());
    markRot(medVDatum, fehler);
    if (fehler)
        return;
    cdsDaten->fieldByName(QStringLiteral("V_DATUM"))->setAsDateTime(datum);
    berechneInventar();
}

// A valid number of years sets the rate as well as the results. The rate is written first, because
// the calculation copies the row as it stands.
void TfrmInventar::jahreVerlassen()
{
    editJahre->updateRecord();
    const auto fehler = InventarRegeln::pruefeJahre(cdsDaten->fieldByName(QStringLiteral("JAHRE"))->asInteger());
    markRot(editJahre, fehler);
    if (!fehler) {
        // the rate shown follows the useful life
        TField *afa = cdsDaten->fieldByName(QStringLiteral("AFA"));
        afa->setAsFloat(InventarBO::afaNachJahren(cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger(),
                                                  cdsDaten->fieldByName(QStringLiteral("ABSCHREIBUNG_ART"))->asInteger(),
                                                  cdsDaten->fieldByName(QStringLiteral("JAHRE"))->asInteger(),
                                                  afa->asFloat()));
        berechneInventar();
    }
}

// The typed depreciation is checked and kept, without a recalculation here that would write the
// field anew.
void TfrmInventar::abschreibungVerlassen()
{
    editAbschreibung->updateRecord();
    markRot(editAbschreibung, InventarRegeln::pruefeAbschreibung(betrag("ABSCHREIBUNG")));
}

// Manual is tested first, then degressive, and whatever is left becomes linear, so the field gets
// 1, 2 or 3. These are the values zeigeZeile reads back.
void TfrmInventar::artGeklickt()
{
    const int art = rbManuell->isChecked() ? 3 : rbDegressiv->isChecked() ? 2 : 1;
    cdsDaten->fieldByName(QStringLiteral("ABSCHREIBUNG_ART"))->setAsInteger(art);
    berechneInventar();
}

// Links the box to the kind: set means manual, cleared means linear, whatever kind was chosen
// before. setChecked does not send clicked, so the kind is stored by calling artGeklickt.
void TfrmInventar::geaendertGeklickt()
{
    if (cbGeaendert->isChecked())
        rbManuell->setChecked(true);
    else
        rbLinear->setChecked(true);
    artGeklickt();
}

// Flag and date go into the fields before the calculation, which takes its copy from there.
// Clearing the box removes the date of disposal too.
void TfrmInventar::verkauftGeklickt()
{
    const bool verkauft = cbVerkauft->isChecked();
    cdsDaten->fieldByName(QStringLiteral("VERKAUFT"))->setAsInteger(verkauft ? 1 : 0);
    if (verkauft)
        setzeDatum("V_DATUM", medVDatum, QVRFormat::fromQDate(Vereinsjahr::heute(vereinJahr())));
    else
        leereDatum("V_DATUM", medVDatum);
    berechneInventar();
}

// Central step of the field handlers: copies the row, lets InventarRegeln compute opening value,
// depreciation, disposal and closing value for the club year, and writes these four back into the
// edited row.
void TfrmInventar::berechneInventar()
{
    // Leaves without an account, as there is nothing to calculate by yet, and also when called
    // from within itself, should writing a field below lead back here.
    if (!iInventarKonto || fImBerechnen)
        return;
    fImBerechnen = true;
    const auto i = InventarDTOA::toInventarDTO(*cdsDaten);
    // The acquisition base comes from the member, not from the row. The flag is true for used
    // goods as well as for the manual kind.
    const auto w = InventarRegeln::berechnen(*i, iAnschaffungswert, cbGebraucht->isChecked() || rbManuell->isChecked(),
                                             vereinJahr());
    cdsDaten->fieldByName(QStringLiteral("B_BETRAG"))->setAsFloat(w.beginn);
    cdsDaten->fieldByName(QStringLiteral("ABSCHREIBUNG"))->setAsFloat(w.abschreibung);
    cdsDaten->fieldByName(QStringLiteral("V_BETRAG"))->setAsFloat(w.abgang);
    // An asset not marked as sold has no date of disposal, in field or mask. The flag is read from
    // the copy, so callers set VERKAUFT before calling.
    if (i->Verkauft != 1)
        leereDatum("V_DATUM", medVDatum);
    cdsDaten->fieldByName(QStringLiteral("E_BETRAG"))->setAsFloat(w.ende);
    // Has to be reached on every way out after the flag is set; an early return added above would
    // block all later calculations of this window.
    fImBerechnen = false;
}
