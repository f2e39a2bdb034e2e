/*
 * Shows the journal of one financial account with its balances and edits its bookings, including
 * the spread of an amount over the areas I, V, Z and W. cdsDaten holds the row; the controls write
 * into it and berechnen recomputes the dependent figures on a BuchungDTO and writes them back. The
 * edit protocol drives erzeugen, aenderen and verwerfen, while EnableEdit and DisableEdit switch
 * the controls. Cursor moves arrive through dataChanged and end in zeileZeigen. The parts in
 * m_anhaenge are told when the row or the mode changes.
 */
#include "app/buchung/U_Buchung.h"

#include "app/GanzerBereich.h"
#include "app/SectionNavigator.h"
#include "app/U_Grid.h"
#include "app/buchung/U_BuchungInventar.h"
#include "app/buchung/U_BuchungKostenstelle.h"
#include "app/buchung/U_BuchungQuittung.h"
#include "app/inventar/U_Inventar.h"
#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BuchungBerechnung.h"
#include "data/Kontenrollen.h"
#include "bookkeeping/Vereinsjahr.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVREdit.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTOA_Buchung.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/GanzAuswahl.h"
#include "tax/SteuerAufteilung.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScopedValueRollback>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The booking window created last. The destructor clears it only while it still points to the
// window being destroyed, so a newer window stays reachable.
TfrmBuchung *gInstance = nullptr;

// The sections stand for positive, negative and zero values: a positive amount carries a plus sign
// and zero is shown as a bare 0.
const QString kBetragFormat = QStringLiteral("+###,##0.00;-###,##0.00;0");
const QString kZahlFormat = QStringLiteral("###,##0.00");
// The order fixes the area index used throughout: 0 is I, 1 is V, 2 is Z and 3 is W. Field names
// are built from these letters, such as V_ANTEIL, and bereich[] uses the same index, so the order
// must not change in one place alone.
const char *const kBereichBuchstabe[4] = {"I", "V", "Z", "W"};
// The journal's last rows read at once: one more than the grid's rows that
// the tallest screen holds; the others follow.
int ersteZeilen(const QTableView &pRaster)
{
    int hoehe = 0;
    for (const QScreen *schirm : QGuiApplication::screens())
        hoehe = std::max(hoehe, schirm->geometry().height());
    // A screen 1080 pixels high with rows of 24 pixels gives 45 + 1 = 46 rows. The lower bound of
    // 1 keeps a section size of 0 from dividing by zero.
    return hoehe / std::max(1, pRaster.verticalHeader()->defaultSectionSize()) + 1;
}

// Calls a function whenever a widget receives the focus.
class TEintrittsFilter : public QObject
{
public:
    TEintrittsFilter(QObject *parent, std::function<void(QWidget *)> beiEintritt)
        : QObject(parent), m_beiEintritt(std::move(beiEintritt)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The test for a widget makes the static_cast valid, since an event filter can be
        // installed on any QObject.
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            m_beiEintritt(static_cast<QWidget *>(watched));
        // The event is merely observed: returning false lets the widget go on to handle its focus
        // itself.
        return false;
    }

private:
    std::function<void(QWidget *)> m_beiEintritt;
};

// Both ends belong to the range: 918 and 921 lie within 918 to 921.
bool zwischen(int wert, int von, int bis)
{
    return wert >= von && wert <= bis;
}

// A width of 0 leaves the button's size to its layout; a positive one fixes it, as for the narrow
// "..." buttons.
TQVRButton *knopf(QWidget *parent, const char *name, const QString &caption, int breite = 0)
{
    auto *b = new TQVRButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setCaption(caption);
    if (breite > 0)
        b->setFixedWidth(breite);
    return b;
}

QLabel *beschriftung(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    return l;
}

} // namespace

// Created at the first call and shared by all booking windows, so the dialogs can be registered
// before any window exists. An entry may be empty; the places that open a dialog test it first and
// then do nothing.
TBuchungDialoge &TfrmBuchung::dialoge()
{
    static TBuchungDialoge eintraege;
    return eintraege;
}

TfrmBuchung *TfrmBuchung::instance()
{
    return gInstance;
}

int TfrmBuchung::DoIt(int &pKommvon, int pFKontoNr)
{
    TfrmBuchung frm(QApplication::activeWindow());
    // Set before exec, because FormShow reads the journal of this account. The account may be null
    // when the number is not found, so methods that use iFKonto test it.
    frm.iFKonto = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, pFKontoNr);
    frm.kommvon = pKommvon;
    const int result = frm.exec();
    // Set whatever the result, so the caller's next step knows it was reached from the booking
    // window.
    pKommvon = ncBuchung;
    return result;
}

TfrmBuchung::TfrmBuchung(QWidget *parent, const QSqlDatabase &db)
    : TfrmCustomMainForm(parent, db)
{
    gInstance = this;
    FormCaption = QStringLiteral("Laufende Buchhaltung");
    FormID = 10;

    // The chart rows of the club-year, for the two account titles.
    qryKontenplan = std::make_unique<TSQLQuery>(qryDaten->database());
    dspKontenplan = std::make_unique<TDataSetProvider>(qryKontenplan.get());
    cdsKontenplan = new TClientDataSet(this);
    cdsKontenplan->setObjectName(QStringLiteral("cdsKontenplan"));
    cdsKontenplan->setProvider(dspKontenplan.get());
    // The query is put together at each opening and not once, so a chart opened again follows the
    // club that is current then. Without a club the condition asks for club 0.
    cdsKontenplan->BeforeOpen = [this](TClientDataSet &) {
        qryKontenplan->sql().clear();
        qryKontenplan->add(QStringLiteral(" SELECT * FROM KONTO "));
        qryKontenplan->add(QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(QVRVerein ? QVRVerein->ID : 0));
    };

    // The order counts: buildKopf takes the column titles from the fields and buildBuchung binds
    // edits to them, so the fields come first. connectHandlers needs the widgets of both.
    defineFields();
    buildKopf();
    buildBuchung();
    connectHandlers();

    // The parts kept by windows of their own; each writes through the save's transaction.
    auto kostenstelle = std::make_unique<TBuchungKostenstelle>(*this);
    // The plain pointer stays valid after the move below: the object keeps its address, and
    // m_anhaenge owns it as long as the window lives.
    panKostenstelle = kostenstelle.get();
    addAnhang(std::move(kostenstelle));
    addAnhang(std::make_unique<TBuchungQuittung>(*this));
    addAnhang(std::make_unique<TBuchungInventar>());

    btnBuchung->hide();
    btnFunction1->setCaption(QStringLiteral("Finanzkonto\reröffnen"));
    btnFunction2->setCaption(QStringLiteral("&Kontenplan\rverwalten"));
    btnFunction3->setCaption(QStringLiteral("&Verteilung\rändern"));
    setWerkzeugAktion(btnFunction1, [this] { finanzkontoWechseln(); });
    setWerkzeugAktion(btnFunction2, [] {
        if (dialoge().Kontenplan) {
            // The number is there for the signature alone. The chart is opened here to manage
            // accounts, and no choice goes back into the booking.
            int nummer = -1;
            dialoge().Kontenplan(1, nummer);
        }
    });
    setWerkzeugAktion(btnFunction3, [this] {
        if (dialoge().Kostenverteilen) {
            dialoge().Kostenverteilen();
            Aktualisieren();
        }
    });
    // the save runs the checks itself (speichern), once
    protokoll().setPruefungImSpeichern(true);
    protokoll().setUngespeichertFrage(
        QStringLiteral("Die Buchung ist noch nicht gespeichert.\r\rWollen Sie die Buchung speichern?"));
}

TfrmBuchung::~TfrmBuchung()
{
    if (gInstance == this)
        gInstance = nullptr;
    // Deleted by hand although the window is its parent. Qt destroys child objects after the
    // members of this class, and by then the provider and the query this dataset is attached to
    // would be gone.
    delete cdsKontenplan;
}

// Takes over the part. Parts are called in the order in which they were added: cost centre,
// receipt, asset.
void TfrmBuchung::addAnhang(std::unique_ptr<TAnhang> anhang)
{
    m_anhaenge.push_back(std::move(anhang));
}

// The result is used without a test in this class, so the name must be one of those set up in
// defineFields.
TField *TfrmBuchung::feld(const char *name) const
{
    return cdsDaten->fieldByName(QLatin1String(name));
}

void TfrmBuchung::defineFields()
{
    struct Def
    {
        const char *name;
        TFieldType typ;
        int groesse;
        bool pflicht;
        // The title decides two things in the loop below: a field with one is visible and comes
        // with every row, a field without one is hidden and is fetched when needed.
        const char *titel;
    };
    using T = TFieldType;
    // The grid's ten columns first, in their order.
    const Def defs[] = {
        {"ID", T::Integer, 0, true, nullptr},
        {"BELEG_NR", T::Integer, 0, false, "Beleg Nr."},
        {"DATUM", T::Date, 0, false, "Datum"},
        {"F_KONTO_NR", T::Integer, 0, true, "Finanzkonto"},
        {"G_KONTO_NR", T::Integer, 0, true, "Gegenkonto"},
        {"BETRAG", T::BCD, 20, false, "Betrag"},
        {"BEMERKUNG", T::String, 50, false, "Bemerkung zum Buchungssatz"},
        {"S_KONTO_NR", T::Integer, 0, true, "USt./VSt. Konto"},
        {"S_BETRAG", T::BCD, 20, false, "USt./VSt."},
        {"S_PROZENT", T::BCD, 20, false, "USt./VSt. Prozentsatz"},
        {"I_ANTEIL", T::BCD, 20, false, nullptr},
        {"V_ANTEIL", T::BCD, 20, false, nullptr},
        {"Z_ANTEIL", T::BCD, 20, false, nullptr},
        {"W_ANTEIL", T::BCD, 20, false, nullptr},
        {"I_BETRAG", T::BCD, 20, false, nullptr},
        {"V_BETRAG", T::BCD, 20, false, nullptr},
        {"Z_BETRAG", T::BCD, 20, false, nullptr},
        {"W_BETRAG", T::BCD, 20, false, nullptr},
        {"I_STEUER", T::BCD, 20, false, nullptr},
        {"V_STEUER", T::BCD, 20, false, nullptr},
        {"Z_STEUER", T::BCD, 20, false, nullptr},
        {"W_STEUER", T::BCD, 20, false, nullptr},
        {"IS_I_ABZUGFAEHIG", T::Integer, 0, false, nullptr},
        {"IS_V_ABZUGFAEHIG", T::Integer, 0, false, nullptr},
        {"IS_Z_ABZUGFAEHIG", T::Integer, 0, false, nullptr},
        {"INVENTAR_ZWECK", T::Integer, 0, false, nullptr},
        {"INVENTAR_BETRAG", T::BCD, 20, false, nullptr},
        {"INVENTAR_ID", T::Integer, 0, true, nullptr},
        {"MIT_VST_ABZUG", T::Integer, 0, false, nullptr},
        {"FBUCHUNG_ID", T::Integer, 0, true, nullptr},
        {"SPENDQUITTUNG_ID", T::Integer, 0, true, nullptr},
        {"VEREIN_ID", T::Integer, 0, true, nullptr},
        {"BEMESSUNGS_GRUNDLAGE", T::BCD, 20, false, nullptr},
        {"UST_BETRAG", T::BCD, 20, false, nullptr},
        {"VST_BETRAG", T::BCD, 20, false, nullptr},
        {"IS_MANUELL", T::Integer, 0, false, nullptr},
        {"LAST_UPDATE_DATE", T::Date, 0, false, nullptr},
        {"IS_INFO", T::Integer, 0, false, nullptr},
        {"UST_ID_NR", T::String, 100, false, nullptr},
        {"IS_PAUSCHAL", T::Integer, 0, false, nullptr},
    };
    for (const Def &d : defs) {
        TField *f = cdsDaten->addField(QLatin1String(d.name), d.typ, d.groesse, d.pflicht);
        f->setVisible(d.titel != nullptr);
        // Only the grid's columns come with every row; the others of a row
        // when it is shown (the keys always come).
        f->setFetchOnDemand(d.titel == nullptr);
        if (d.titel)
            f->setDisplayLabel(QString::fromUtf8(d.titel));
    }
    // Booking IDs are handed out per club, so a row is identified by the ID together with the
    // club.
    feld("ID")->setInKey(true);
    feld("VEREIN_ID")->setInKey(true);
    // Not a column of BUCHUNG: the text is looked up in the chart by the number in G_KONTO_NR and
    // follows when that number changes.
    TField *gBez = cdsDaten->addLookupField(QStringLiteral("G_KONTO_BEZ"), TFieldType::String, 50, cdsKontenplan,
                                            QStringLiteral("G_KONTO_NR"), QStringLiteral("NUMMER"),
                                            QStringLiteral("BEZEICHNUNG"));
    gBez->setDisplayLabel(QStringLiteral("Text des Kontos"));
    TField *sBez = cdsDaten->addLookupField(QStringLiteral("S_KONTO_BEZ"), TFieldType::String, 45, cdsKontenplan,
                                            QStringLiteral("S_KONTO_NR"), QStringLiteral("NUMMER"),
                                            QStringLiteral("BEZEICHNUNG"));
    // Hidden in the grid but still needed, because lblSKontoBez in the editor is bound to it.
    sBez->setVisible(false);
    // A typed amount is rounded to cents once, here, by the rule the
    // calculation uses: the stored amount and its areas always add up.
    feld("BETRAG")->OnSetText = [](TField &f, const QString &text) {
        f.setAsFloat(QVRFormat::roundCents(QVRUtils::TextToFloat(text)));
    };
    feld("S_BETRAG")->OnSetText = [](TField &f, const QString &text) {
        f.setAsFloat(QVRFormat::roundCents(QVRUtils::TextToFloat(text)));
    };

    // The journal's order (ID, BELEG_NR, DATUM, G_KONTO_NR) is the dataset's
    // own index. ID alone gives it, being unique in a club-year, and lets the
    // database hand over the last rows through its journal index without
    // sorting all of them first.
    cdsDaten->setIndexFieldNames(QStringLiteral("ID"));
    // The window shows the last rows first; the others are read behind.
    cdsDaten->setReadFromEnd(ersteZeilen(*fraGrid->dbgDaten));
    cdsDaten->BeforeOpen = [this](TClientDataSet &) {
        // A new opening may show another account, so the running sums, the database's total and a
        // request still under way are dropped together. Keeping one of them could show the balance
        // of the account before.
        m_saldoGueltig = false;
        m_gesamtDatenbank.reset();
        m_saldoNebenher.reset();
        journalAbfrage(*qryDaten);
    };
    cdsDaten->BeforeRefresh = [this](TClientDataSet &) {
        // A refresh can bring other rows, so the balances are dropped as at opening. The query
        // text is still right and is not built again.
        m_saldoGueltig = false;
        m_gesamtDatenbank.reset();
        m_saldoNebenher.reset();
    };
}

// The journal's rows: the counted bookings of the Finanzkonto.
void TfrmBuchung::journalAbfrage(TSQLQuery &query) const
{
    // Used for the whole journal and for a single row: journalNachziehen appends another AND, so
    // the text has to end inside the WHERE clause. Without an account the condition asks for
    // number -1; leaving it out would mix the bookings of every account.
    query.sql().clear();
    query.add(QStringLiteral(" SELECT * FROM BUCHUNG "));
    query.add(QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(QVRVerein->ID));
    query.add(QStringLiteral(" AND F_KONTO_NR = ") + QString::number(iFKonto ? iFKonto->Nummer : -1));
    // A missing value counts as 0. In SQL the comparison with 0 is not true for NULL, so such
    // bookings would otherwise drop out of the journal and its balance.
    query.add(QStringLiteral(" AND ((IS_INFO IS NULL) OR (IS_INFO = 0)) "));
}

void TfrmBuchung::buildKopf()
{
    auto *kopf = new QFrame(panMittel);
    kopf->setObjectName(QStringLiteral("panKopf"));
    // year and account on the left, both balances on the right, in two rows
    auto *raster = new QGridLayout(kopf);
    raster->setContentsMargins(0, 0, 0, 0);
    raster->setVerticalSpacing(2);
    raster->addWidget(beschriftung(kopf, QStringLiteral("Aktuelles Buchungsjahr:")), 0, 0);
    lblJahr = new QLabel(kopf);
    lblJahr->setObjectName(QStringLiteral("lblJahr"));
    raster->addWidget(lblJahr, 0, 1, 1, 3);
    raster->addWidget(beschriftung(kopf, QStringLiteral("Aufgerufenes Finanzkonto:")), 1, 0);
    editFKonto = new QLineEdit(kopf);
    editFKonto->setObjectName(QStringLiteral("editFKonto"));
    editFKonto->setInputMask(QStringLiteral("000"));
    editFKonto->setFixedWidth(50);
    raster->addWidget(editFKonto, 1, 1);
    sbtFKonto = knopf(kopf, "sbtFKonto", QStringLiteral("..."), 25);
    raster->addWidget(sbtFKonto, 1, 2);
    lblFKontoBez = new QLabel(kopf);
    lblFKontoBez->setObjectName(QStringLiteral("lblFKontoBez"));
    raster->addWidget(lblFKontoBez, 1, 3);
    raster->setColumnStretch(3, 1);
    raster->setColumnMinimumWidth(4, 20);
    raster->addWidget(beschriftung(kopf, QStringLiteral("Saldo bis zur aktuellen Zeile:")), 0, 5);
    lblZeilenSaldo = new QLabel(kopf);
    lblZeilenSaldo->setObjectName(QStringLiteral("lblZeilenSaldo"));
    lblZeilenSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    raster->addWidget(lblZeilenSaldo, 0, 6);
    raster->addWidget(beschriftung(kopf, QStringLiteral("Gesamtsaldo:")), 1, 5);
    lblGesamtSaldo = new QLabel(kopf);
    lblGesamtSaldo->setObjectName(QStringLiteral("lblGesamtSaldo"));
    lblGesamtSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    raster->addWidget(lblGesamtSaldo, 1, 6);
    // room for the balances while a long journal's sum is read: nothing moves when they come
    raster->setColumnMinimumWidth(6, lblGesamtSaldo->fontMetrics().horizontalAdvance(saldoText(-9999999.99)));
    // Index 0 puts the header above the grid. The cast relies on panMittel having a QVBoxLayout.
    static_cast<QVBoxLayout *>(panMittel->layout())->insertWidget(0, kopf);

    fraGrid->setWindowTitle(QStringLiteral("Liste der Buchungen"));
    QList<TDBGridColumn> spalten;
    // The order of the names is the order of the columns. Titles come from the field definitions,
    // so a column added here needs its field and title in defineFields.
    for (const char *name : {"BELEG_NR", "DATUM", "F_KONTO_NR", "G_KONTO_NR", "BETRAG", "G_KONTO_BEZ", "BEMERKUNG",
                             "S_KONTO_NR", "S_BETRAG", "S_PROZENT"}) {
        TDBGridColumn c;
        c.fieldName = QLatin1String(name);
        c.title = cdsDaten->fieldByName(c.fieldName)->displayLabel();
        spalten << c;
    }
    fraGrid->dbgDaten->setColumns(spalten);

    // Panel 0 shows the mode or the message of a red field, panel 2 what is left to distribute
    // over the areas. Panel 0 does not stretch, so the others share the remaining width.
    for (int i = 0; i < 3; ++i) {
        pnlStatus[i] = new QLabel(stbBottom);
        pnlStatus[i]->setObjectName(QStringLiteral("pnlStatus%1").arg(i));
        stbBottom->addWidget(pnlStatus[i], i == 0 ? 0 : 1);
    }
    pnlStatus[0]->setMinimumWidth(200);
}

void TfrmBuchung::buildBuchung()
{
    // The editor asks for its whole size; where the window is smaller it scrolls
    // and the journal gives way down to a few rows.
    sbxBuchung = new TGanzerBereich(panBottom);
    sbxBuchung->setObjectName(QStringLiteral("sbxBuchung"));
    sbxBuchung->setWidgetResizable(true);
    sbxBuchung->setFrameShape(QFrame::NoFrame);
    sbxBuchung->viewport()->setAutoFillBackground(false);
    panEditor = new QWidget;
    panEditor->setObjectName(QStringLiteral("panEditor"));
    auto *editor = new QVBoxLayout(panEditor);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(2);
    // Created without a parent, since the scroll area takes ownership of it here.
    sbxBuchung->setWidget(panEditor);
    panBottomLayout->addWidget(sbxBuchung);
    // Room for about eight lines of text stays with the journal when the editor below wants more
    // space.
    fraGrid->setMinimumHeight(fraGrid->fontMetrics().height() * 8);

    auto *mitte = new QHBoxLayout;
    mitte->setSpacing(4);
    editor->addLayout(mitte);

    grpBuchung = new QGroupBox(QStringLiteral("Buchung:"), panEditor);
    grpBuchung->setObjectName(QStringLiteral("grpBuchung"));
    auto *spalte = new QVBoxLayout(grpBuchung);
    spalte->setContentsMargins(4, 2, 4, 4);
    spalte->setSpacing(4);

    auto *knoepfe = new QHBoxLayout;
    // Kept for the split display. Item 0 is the leading stretch: with factor 1 the buttons stand
    // in the middle, with 0 they move to the left and leave room for the total.
    m_knoepfe = knoepfe;
    btnBWVerteilen = knopf(grpBuchung, "btnBWVerteilen", QStringLiteral("Betriebwirtschaftl. verteilen"));
    btnVerteilungHinterlegen =
        knopf(grpBuchung, "btnVerteilungHinterlegen", QStringLiteral("I-V-Z-W Verteilung hinterlegen"));
    btnSplitten = knopf(grpBuchung, "btnSplitten", QStringLiteral("Betrag splitten"));
    knoepfe->addStretch(1);
    knoepfe->addWidget(btnBWVerteilen);
    knoepfe->addWidget(btnVerteilungHinterlegen);
    knoepfe->addWidget(btnSplitten);
    lblSplitten = beschriftung(grpBuchung, QStringLiteral("gesamter Betrag: "));
    editSplitten = new TQVREdit(grpBuchung);
    editSplitten->setObjectName(QStringLiteral("editSplitten"));
    editSplitten->setDec(2);
    knoepfe->addWidget(lblSplitten);
    knoepfe->addWidget(editSplitten);
    knoepfe->addStretch(1);
    lblSplitten->hide();
    editSplitten->hide();
    spalte->addLayout(knoepfe);

    auto *raster = new QGridLayout;
    spalte->addLayout(raster);
    // Binds an edit to a field of the current row by name. Its text goes into the dataset and from
    // there into the calculation, which reads the row and not the edits.
    auto dbEdit = [this](const char *name, const char *feldName) {
        auto *e = new TDBEdit(grpBuchung);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(dscDaten);
        e->setDataField(QLatin1String(feldName));
        return e;
    };
    auto dbText = [this](QWidget *parent, const char *name, const char *feldName) {
        auto *t = new TDBText(parent);
        t->setObjectName(QLatin1String(name));
        t->setDataSource(dscDaten);
        t->setDataField(QLatin1String(feldName));
        return t;
    };
    editBelegNr = dbEdit("editBelegNr", "BELEG_NR");
    // a voucher number is digits only: nothing else can be typed
    editBelegNr->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), editBelegNr));
    // A plain edit without a data binding. The dataChanged handler in connectHandlers fills it and
    // can leave a half-typed date alone.
    editDatum = new QLineEdit(grpBuchung);
    editDatum->setObjectName(QStringLiteral("editDatum"));
    new TGanzAuswahl(editDatum);
    editBetrag = dbEdit("editBetrag", "BETRAG");
    editGKonto = dbEdit("editGKonto", "G_KONTO_NR");
    sbtGKonto = knopf(grpBuchung, "sbtGKonto", QStringLiteral("..."), 25);
    lblGKontoBez = dbText(grpBuchung, "lblGKontoBez", "G_KONTO_BEZ");
    editSKonto = dbEdit("editSKonto", "S_KONTO_NR");
    sbtSKonto = knopf(grpBuchung, "sbtSKonto", QStringLiteral("..."), 25);
    lblSKontoBez = dbText(grpBuchung, "lblSKontoBez", "S_KONTO_BEZ");
    editSProzent = dbEdit("editSProzent", "S_PROZENT");
    editSBetrag = dbEdit("editSBetrag", "S_BETRAG");
    editBemerkung = dbEdit("editBemerkung", "BEMERKUNG");
    chkPauschal = new TDBCheckBox(grpBuchung);
    chkPauschal->setObjectName(QStringLiteral("chkPauschal"));
    chkPauschal->setText(QStringLiteral("Pauschalierung"));
    chkPauschal->setDataSource(dscDaten);
    chkPauschal->setDataField(QStringLiteral("IS_PAUSCHAL"));
    chkPauschal->setValueChecked(QStringLiteral("1"));
    chkPauschal->setValueUnchecked(QStringLiteral("0"));
    chkPauschal->hide();
    btnQuittung = knopf(grpBuchung, "btnQuittung", QStringLiteral("Quittung\rerstellen"));
    btnQuittung->hide();

    // Four rows: voucher, date and amount; Gegenkonto; tax account with rate
    // and tax amount; remark. The receipt button and the flat-rate box sit at
    // the right end and take room only when they are shown.
    const auto kopfzeile = new QHBoxLayout;
    kopfzeile->addWidget(editBelegNr);
    kopfzeile->addSpacing(8);
    kopfzeile->addWidget(beschriftung(grpBuchung, QStringLiteral("Datum")));
    kopfzeile->addWidget(editDatum);
    kopfzeile->addSpacing(8);
    kopfzeile->addWidget(beschriftung(grpBuchung, QStringLiteral("Betrag")));
    kopfzeile->addWidget(editBetrag);
    kopfzeile->addStretch(1);
    const int ziffer = editBetrag->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int rand = 3 * ziffer;   // frame and text margins of an edit
    // Widths are counted in digits of the current font. With a digit 8 pixels wide the voucher
    // number gets 9 * 8 + 3 * 8 = 96 pixels.
    editBelegNr->setFixedWidth(9 * ziffer + rand);
    editDatum->setFixedWidth(10 * ziffer + rand);
    editBetrag->setFixedWidth(13 * ziffer + rand);
    editGKonto->setFixedWidth(5 * ziffer + rand);
    editSKonto->setFixedWidth(5 * ziffer + rand);
    editSProzent->setFixedWidth(5 * ziffer + rand);
    editSBetrag->setFixedWidth(10 * ziffer + rand);
    raster->setVerticalSpacing(4);
    int r = 0;
    raster->addWidget(beschriftung(grpBuchung, QStringLiteral("Beleg Nr.")), r, 0);
    raster->addLayout(kopfzeile, r, 1, 1, 7);
    ++r;
    raster->addWidget(beschriftung(grpBuchung, QStringLiteral("Gegenkonto")), r, 0);
    raster->addWidget(editGKonto, r, 1);
    raster->addWidget(sbtGKonto, r, 2);
    raster->addWidget(lblGKontoBez, r, 3, 1, 5);
    ++r;
    raster->addWidget(beschriftung(grpBuchung, QStringLiteral("USt./VSt. Konto")), r, 0);
    raster->addWidget(editSKonto, r, 1);
    raster->addWidget(sbtSKonto, r, 2);
    raster->addWidget(lblSKontoBez, r, 3);
    raster->addWidget(beschriftung(grpBuchung, QStringLiteral("USt/VSt %")), r, 4);
    raster->addWidget(editSProzent, r, 5);
    raster->addWidget(beschriftung(grpBuchung, QStringLiteral("USt/VSt Betrag")), r, 6);
    raster->addWidget(editSBetrag, r, 7);
    ++r;
    raster->addWidget(beschriftung(grpBuchung, QStringLiteral("Bemerkung")), r, 0);
    raster->addWidget(editBemerkung, r, 1, 1, 7);
    raster->addWidget(btnQuittung, 0, 8, 2, 1, Qt::AlignTop);
    raster->addWidget(chkPauschal, 2, 8, 2, 1);
    raster->setColumnStretch(3, 1);

    // tight margins: the four boxes share the width of the smallest window;
    // each in three rows: share and amount, tax, deductibility
    auto *bereiche = new QHBoxLayout;
    bereiche->setSpacing(2);
    spalte->addLayout(bereiche);
    const char *titel[4] = {"Ideeller Bereich (200)", "Vermögensverwaltung (260)", "Zweckbetrieb (280)",
                            "W. Geschäftsbetrieb (500)"};
    for (int i = 0; i < 4; ++i) {
        TBereich &b = bereich[i];
        // Object and field names come from this letter: for V they are grpV, btnVAnteil, V_ANTEIL
        // and IS_V_ABZUGFAEHIG. The field names must match those in defineFields.
        const QString x = QLatin1String(kBereichBuchstabe[i]);
        b.box = new QGroupBox(QString::fromUtf8(titel[i]), grpBuchung);
        b.box->setObjectName(QStringLiteral("grp") + x);
        auto *g = new QGridLayout(b.box);
        g->setContentsMargins(4, 2, 4, 2);
        g->setVerticalSpacing(2);
        g->setHorizontalSpacing(2);
        b.btnAnteil = knopf(b.box, "", QStringLiteral("Anteil %"));
        b.btnAnteil->setObjectName(QStringLiteral("btn") + x + QStringLiteral("Anteil"));
        b.btnAnteil->setFixedWidth(b.btnAnteil->minimumSizeHint().width() + 6);
        b.editAnteil = new TDBEdit(b.box);
        b.editAnteil->setObjectName(QStringLiteral("edit") + x + QStringLiteral("Anteil"));
        b.editAnteil->setDataSource(dscDaten);
        b.editAnteil->setDataField(x + QStringLiteral("_ANTEIL"));
        b.editAnteil->setFixedWidth(4 * ziffer + rand);
        b.lblBetrag = new TDBText(b.box);
        b.lblBetrag->setObjectName(QStringLiteral("lbl") + x + QStringLiteral("Betrag"));
        b.lblBetrag->setDataSource(dscDaten);
        b.lblBetrag->setDataField(x + QStringLiteral("_BETRAG"));
        b.lblBetrag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The amount makes no claim on the width, so the boxes keep their proportions when a
        // figure gets longer.
        b.lblBetrag->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        b.lblSteuerText = beschriftung(b.box, QStringLiteral("nicht abzugsfähige USt / VSt"));
        b.lblSteuerText->setWordWrap(true);
        b.lblSteuerText->setMinimumWidth(b.lblSteuerText->fontMetrics().horizontalAdvance(QStringLiteral("abzugsfähige")));
        QSizePolicy umbruch = b.lblSteuerText->sizePolicy();   // keeps height for width
        umbruch.setHorizontalPolicy(QSizePolicy::Ignored);
        b.lblSteuerText->setSizePolicy(umbruch);
        b.lblSteuer = new TDBText(b.box);
        b.lblSteuer->setObjectName(QStringLiteral("lbl") + x + QStringLiteral("Steuer"));
        b.lblSteuer->setDataSource(dscDaten);
        b.lblSteuer->setDataField(x + QStringLiteral("_STEUER"));
        b.lblSteuer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(b.btnAnteil, 0, 0);
        g->addWidget(b.editAnteil, 0, 1);
        g->addWidget(b.lblBetrag, 0, 2, 1, 2);
        g->addWidget(b.lblSteuerText, 1, 0, 1, 3);
        g->addWidget(b.lblSteuer, 1, 3);
        g->setColumnStretch(2, 1);
        // Only I, V and Z have a flag field. Code that handles the check boxes therefore stops at
        // index 3 or tests the pointer.
        if (i < 3) {
            b.chkAbzug = new TDBCheckBox(b.box);
            b.chkAbzug->setObjectName(QStringLiteral("chk") + x);
            b.chkAbzug->setText(QStringLiteral("USt / VSt berechnen"));
            b.chkAbzug->setDataSource(dscDaten);
            b.chkAbzug->setDataField(QStringLiteral("IS_") + x + QStringLiteral("_ABZUGFAEHIG"));
            b.chkAbzug->setValueChecked(QStringLiteral("1"));
            b.chkAbzug->setValueUnchecked(QStringLiteral("0"));
            g->addWidget(b.chkAbzug, 2, 0, 1, 4);
        } else {
            // W has no check box: its rows line up with the others all the same
            g->setRowMinimumHeight(2, bereich[0].chkAbzug->sizeHint().height());
        }
        bereiche->addWidget(b.box);
    }
    // The caption of W does not depend on a row, so once is enough. Those of the other three are
    // set again by zeileZeigen for the row shown.
    bereichSchrift(3);
    mitte->addWidget(grpBuchung, 1);

    grpUStVA = new QGroupBox(panEditor);
    grpUStVA->setObjectName(QStringLiteral("grpUStVA"));
    auto *va = new QGridLayout(grpUStVA);
    lblBMG = dbText(grpUStVA, "lblBMG", "BEMESSUNGS_GRUNDLAGE");
    lblUSt = dbText(grpUStVA, "lblUSt", "UST_BETRAG");
    lblVSt = dbText(grpUStVA, "lblVSt", "VST_BETRAG");
    editUstIdNr = new TDBEdit(grpUStVA);
    editUstIdNr->setObjectName(QStringLiteral("editUstIdNr"));
    editUstIdNr->setDataSource(dscDaten);
    editUstIdNr->setDataField(QStringLiteral("UST_ID_NR"));
    chkManuell = new TDBCheckBox(grpUStVA);
    chkManuell->setObjectName(QStringLiteral("chkManuell"));
    chkManuell->setText(QStringLiteral("Daten vom Benutzer geändert!"));
    chkManuell->setDataSource(dscDaten);
    chkManuell->setDataField(QStringLiteral("IS_MANUELL"));
    chkManuell->setValueChecked(QStringLiteral("1"));
    chkManuell->setValueUnchecked(QStringLiteral("0"));
    btnManuell = knopf(grpUStVA, "btnManuell", QStringLiteral("&Ändern"));
    // narrow: each caption above its figure, the long one broken after "Umsatzsteuer-"
    va->setContentsMargins(4, 2, 4, 4);
    va->setVerticalSpacing(1);
    auto *bmg = beschriftung(grpUStVA, QStringLiteral("Umsatzsteuer- bemessungsgrundlage (Euro)"));
    bmg->setWordWrap(true);
    for (QLabel *wert : {static_cast<QLabel *>(lblBMG), static_cast<QLabel *>(lblUSt), static_cast<QLabel *>(lblVSt)})
        wert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // the panel's title in two lines, as wide as its figures
    auto *vaTitel = beschriftung(grpUStVA, QStringLiteral("Eintragungen in der Umsatzsteuervoranmeldung"));
    vaTitel->setObjectName(QStringLiteral("lblUStVATitel"));
    vaTitel->setWordWrap(true);
    QFont fett = vaTitel->font();
    fett.setBold(true);
    vaTitel->setFont(fett);
    va->addWidget(vaTitel, 0, 0);
    va->addWidget(bmg, 1, 0);
    va->addWidget(lblBMG, 2, 0);
    va->addWidget(beschriftung(grpUStVA, QStringLiteral("USt Betrag (Euro)")), 3, 0);
    va->addWidget(lblUSt, 4, 0);
    va->addWidget(beschriftung(grpUStVA, QStringLiteral("abzugsfähige Vorsteuer (Euro)")), 5, 0);
    va->addWidget(lblVSt, 6, 0);
    va->addWidget(beschriftung(grpUStVA, QStringLiteral("USt Id Nr.")), 7, 0);
    va->addWidget(editUstIdNr, 8, 0);
    va->addWidget(chkManuell, 9, 0);
    va->addWidget(btnManuell, 10, 0, Qt::AlignRight);
    va->setRowStretch(11, 1);
    btnManuell->hide();
    mitte->addWidget(grpUStVA);

    grpKostenstelle = new QGroupBox(QStringLiteral("betriebswirtschaftl. Abrechnung "), panEditor);
    grpKostenstelle->setObjectName(QStringLiteral("grpKostenstelle"));
    (new QVBoxLayout(grpKostenstelle))->setContentsMargins(6, 2, 6, 2);
    // its room stays when it is hidden: the editor above does not jump
    QSizePolicy platz = grpKostenstelle->sizePolicy();
    platz.setRetainSizeWhenHidden(true);
    grpKostenstelle->setSizePolicy(platz);
    editor->addWidget(grpKostenstelle);

    btnKopien = knopf(panButton, "btnKopien", QStringLiteral("&Kopien"), 110);
    // The position counts the entries the base class has put into panButton; it has to be adjusted
    // when those change.
    static_cast<QHBoxLayout *>(panButton->layout())->insertWidget(5, btnKopien);
}

void TfrmBuchung::connectHandlers()
{
    connect(dscDaten, &TDataSource::dataChanged, this, [this](TField *f) {
        if (!cdsDaten->active())
            return;
        TField *datum = feld("DATUM");
        // The date is renewed when the whole row changed (no field given) or DATUM itself did, but
        // not while the user is typing in the edit, whose text would be lost. An empty journal
        // shows no date unless a new row is being entered.
        if ((!f || f == datum) && !(editDatum->hasFocus() && editDatum->isModified()))
            editDatum->setText(cdsDaten->isEmpty() && !editierend() ? QString() : datum->displayText());
        // A change of the whole row outside an edit is treated as a cursor move. Aktualisieren
        // sets the flag to suppress this, because it shows the row itself afterwards.
        if (!f && !editing && !m_zeileZeigtAktualisieren)
            cursorBewegt();
    });
    m_anhangRuhe = new QTimer(this);
    m_anhangRuhe->setSingleShot(true);
    // With an interval of 0 the timer fires as soon as the events already waiting are handled.
    // cursorBewegt restarts it at every move, so a held arrow key does not load the parts for each
    // row passed.
    m_anhangRuhe->setInterval(0);
    connect(m_anhangRuhe, &QTimer::timeout, this, [this] {
        // Nothing is outstanding after a single move, whose parts were shown at once. During an
        // edit the parts are left alone, since showing them again could replace what is being
        // entered.
        if (m_anhangAusstehend && !editierend())
            anhaengeAnzeigen();
        m_anhangAusstehend = false;
    });
    // Wraps an exit handler so that it runs only while the row can be written. The answer is true
    // in any case, so these fields do not hold the focus back.
    auto exitCheck = [this](QWidget *w, void (TfrmBuchung::*handler)()) {
        setExitCheck(w, [this, handler] {
            if (editierend())
                (this->*handler)();
            return true;
        });
    };
    exitCheck(editBelegNr, &TfrmBuchung::belegNrExit);
    exitCheck(editDatum, &TfrmBuchung::datumExit);
    exitCheck(editBetrag, &TfrmBuchung::betragExit);
    exitCheck(editGKonto, &TfrmBuchung::gKontoExit);
    exitCheck(editSKonto, &TfrmBuchung::sKontoExit);
    exitCheck(editSProzent, &TfrmBuchung::prozentExit);
    setExitCheck(editSBetrag, [this] {
        if (editierend()) {
            // The typed text must be in the dataset before the calculation, which reads the row;
            // otherwise it would work with the tax amount from before.
            editSBetrag->updateRecord();
            berechnen();
        }
        return true;
    });
    for (int i = 0; i < 4; ++i) {
        setExitCheck(bereich[i].editAnteil, [this, i] {
            if (editierend()) {
                bereich[i].editAnteil->updateRecord();
                berechnen();
            }
            return true;
        });
        connectClick(bereich[i].btnAnteil, [this, i] { anteilButtonClick(i); });
        if (bereich[i].chkAbzug)
            connect(bereich[i].chkAbzug, &QCheckBox::clicked, this, [this, i] { abzugClick(i); });
    }
    connect(chkPauschal, &QCheckBox::clicked, this, [this] {
        if (!editierend())
            return;
        VisibleBySKonto();
        berechnen();
    });
    QVRUtils::SignToFrontWhileTyping(editBetrag);
    connect(editDatum, &QLineEdit::textEdited, this, [this](const QString &text) { datumGetippt(text); });

    // Must exist before the loop, because feldBeobachten installs this one filter on every field
    // in the list.
    m_eintritt = new TEintrittsFilter(this, [this](QWidget *w) { feldEnter(w); });
    for (QWidget *w : std::initializer_list<QWidget *>{editBelegNr, editDatum, editBetrag, editGKonto, editSKonto,
                                                       editSProzent, editSBetrag, editBemerkung, editUstIdNr})
        feldBeobachten(w);
    connectClick(btnSplitten, [this] { btnSplittenClick(); });
    setExitCheck(editSplitten, [this] { return splittenExit(); });

    connectClick(sbtGKonto, [this] { gKontoPicker(); });
    connectClick(sbtSKonto, [this] { sKontoPicker(); });
    connectClick(sbtFKonto, [this] { finanzkontoWechseln(); });
    connectClick(btnKopien, [this] { btnKopienClick(); });
    connectClick(btnManuell, [this] { btnManuellClick(); });
    connectClick(btnVerteilungHinterlegen, [this] { btnVerteilungHinterlegenClick(); });
    connect(editFKonto, &QLineEdit::editingFinished, this, [this] { finanzkontoExit(); });
}

// --- window start, journal and balances ----------------------------------------

void TfrmBuchung::FormShow()
{
    TfrmCustomMainForm::FormShow();
    // A booking already being entered when the window is shown is left alone: Aktualisieren closes
    // the dataset and would take the row away.
    if (!editierend()) {
        DisableEdit();
        Aktualisieren();
    }
    // Shares, rate and tax amounts are shown without a plus sign, the booking and area amounts
    // below with one.
    for (const char *name : {"S_PROZENT", "S_BETRAG", "I_ANTEIL", "V_ANTEIL", "Z_ANTEIL", "W_ANTEIL", "I_STEUER",
                             "V_STEUER", "Z_STEUER", "W_STEUER"})
        feld(name)->setDisplayFormat(kZahlFormat);
    for (const char *name : {"BETRAG", "I_BETRAG", "V_BETRAG", "Z_BETRAG", "W_BETRAG", "BEMESSUNGS_GRUNDLAGE",
                             "UST_BETRAG", "VST_BETRAG", "INVENTAR_BETRAG"})
        feld(name)->setDisplayFormat(kBetragFormat);
    feld("DATUM")->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    // Starting values for the next new booking, read by erzeugen: today's date fitted to the
    // club's year, and the voucher number of the row shown, or 0 in an empty journal.
    iDatum = QVRFormat::fromQDate(Vereinsjahr::heute(QVRVerein->RegisterJahr));
    iBelegNr = cdsDaten->active() && !cdsDaten->isEmpty() ? feld("BELEG_NR")->asInteger() : 0;
}

// Reads the chart and the journal again and shows one row. A booking in iBuchung stays the current
// one if the journal still has it; callers that change the account or delete a booking reset
// iBuchung first, which leads to the last row.
void TfrmBuchung::Aktualisieren()
{
    lblJahr->setText(QString::number(QVRVerein->RegisterJahr));
    TfrmCustomMainForm::Aktualisieren();
    statusText(0, QStringLiteral("Daten anzeigen"));
    statusText(2, QString());
    // The chart is opened before the journal, because the journal's account titles are looked up
    // in it.
    cdsKontenplan->close();
    cdsKontenplan->open();
    cdsDaten->close();
    // The controls and the window follow the journal once it stands on its
    // row, not on the first row read on the way there: each would read that
    // row's later columns and its parts.
    cdsDaten->disableControls();
    try {
        cdsDaten->open();
        if (!(iBuchung && cdsDaten->locate(QStringLiteral("ID"), iBuchung->ID)))
            cdsDaten->last();
    } catch (...) {
        // Controls switched off must come on again when opening fails, or the window would stay
        // dead after the error message.
        cdsDaten->enableControls();
        throw;
    }
    {
        // Switching the controls on reports the row through dataChanged. The flag keeps that
        // report from running cursorBewegt; zeileAnzeigen below shows the row and its parts once.
        // The rollback clears it also when an exception passes.
        const QScopedValueRollback<bool> selbst(m_zeileZeigtAktualisieren, true);
        cdsDaten->enableControls();
    }
    btnLoeschen->setEnabled(!editing && !nurEineZeile());
    if (iFKonto) {
        // Three places with leading zeros, as the input mask has three: account 70 appears as 070.
        editFKonto->setText(QStringLiteral("%1").arg(iFKonto->Nummer, 3, 10, QLatin1Char('0')));
        lblFKontoBez->setText(iFKonto->Bezeichnung);
    }
    zeileAnzeigen();
}

QString TfrmBuchung::saldoText(double pSaldo)
{
    // Rounded before the sign is chosen, so a leftover of 0.004 becomes 0 and gets no plus. A
    // value of 12.50 gets "+ " in front, and a negative one has its minus from the format.
    const double saldo = QVRFormat::roundCents(pSaldo);
    const QString text = QVRFormat::formatFloat(kZahlFormat, saldo);
    return QVRFormat::cents(saldo) > 0 ? QStringLiteral("+ ") + text : text;
}

// The journal holds exactly the bookings both balances add (the counted ones
// of the Finanzkonto), so they are read from its rows: one pass after the
// journal was read, then each row's balance without adding from the start.
void TfrmBuchung::laufenderSaldoLesen()
{
    // The field positions are looked up once and the values then read by row number, which leaves
    // the cursor of the journal where it is.
    const int id = feld("ID")->index();
    const int betrag = feld("BETRAG")->index();
    std::vector<std::pair<int, double>> buchungen;
    buchungen.reserve(size_t(cdsDaten->recordCount()));
    for (int row = 0; row < cdsDaten->recordCount(); ++row)
        buchungen.emplace_back(cdsDaten->valueAt(row, id).toInt(), cdsDaten->valueAt(row, betrag).toDouble());
    m_saldo.setzen(std::move(buchungen));
    // From here on the balances come from m_saldo, until the next opening or refresh clears the
    // flag. journalNachziehen adds a saved booking to it in the meantime.
    m_saldoGueltig = true;
}

// Exactly one booking in the journal (it cannot be deleted); with rows still
// to read there are more.
bool TfrmBuchung::nurEineZeile() const
{
    return cdsDaten->allRowsRead() && cdsDaten->recordCount() == 1;
}

// While the journal's rows are still being read (from its end), the total
// comes from the database's sum, and a row's balance is the total less the
// rows after it, which are all read. Until the sum is read both are blank.
void TfrmBuchung::saldenAnzeigen()
{
    if (!iFKonto)
        return;
    // changeCount passes all rows: only asked while the balances are to be read
    if (!m_saldoGueltig && cdsDaten->active() && cdsDaten->state() == TDataSetState::Browse && !cdsDaten->filtered()
        && cdsDaten->changeCount() == 0) {
        if (!cdsDaten->allRowsRead()) {
            // While the total is on its way both labels are cleared, so no balance of the row or
            // account before is left standing. gesamtSaldoGelesen calls this method again when the
            // answer is there.
            if (!m_gesamtDatenbank && !gesamtSaldoAnfordern()) {
                lblGesamtSaldo->clear();
                lblZeilenSaldo->clear();
                return;
            }
            const int betrag = feld("BETRAG")->index();
            qint64 danach = 0;
            // Added in whole cents, so no rounding error builds up over many rows. With a total of
            // 500.00 and 20.00 and -5.50 after the cursor, danach is 1450 and the row's balance
            // 485.50.
            for (int row = cdsDaten->currentRow() + 1; row < cdsDaten->viewRowCount(); ++row)
                danach += QVRFormat::cents(cdsDaten->valueAt(row, betrag).toDouble());
            lblGesamtSaldo->setText(saldoText(*m_gesamtDatenbank));
            lblZeilenSaldo->setText(saldoText(*m_gesamtDatenbank - double(danach) / 100.0));
            return;
        }
        laufenderSaldoLesen();
    }
    const bool zeile = cdsDaten->active() && !cdsDaten->isEmpty();
    // The rows give both balances. In an empty journal there is no ID to ask for, and the row's
    // balance is 0.
    if (m_saldoGueltig) {
        lblGesamtSaldo->setText(saldoText(m_saldo.gesamt()));
        lblZeilenSaldo->setText(saldoText(zeile ? m_saldo.bis(feld("ID")->asInteger()) : 0.0));
        return;
    }
    // Reached when the rows cannot be used and were not added before, for example with a filter
    // set or during an edit. The database then adds both balances for this one display.
    BuchungBO *bo = BuchungBO::getInstance();
    lblGesamtSaldo->setText(saldoText(bo->getGesamteSaldo(QVRVerein->ID, iFKonto->Nummer)));
    lblZeilenSaldo->setText(
        saldoText(zeile ? bo->getLineSaldo(QVRVerein->ID, iFKonto->Nummer, feld("ID")->asInteger()) : 0.0));
}

// The sum of a long journal takes longer than showing its last rows: it is
// read on a connection of its own meanwhile, and shown when it is read (false
// until then). Where there is no such connection it is read here (true).
bool TfrmBuchung::gesamtSaldoAnfordern()
{
    // One request at a time is enough: saldenAnzeigen comes here again at each cursor move until
    // the total is known.
    if (m_saldoNebenher)
        return false;
    BuchungBO *bo = BuchungBO::getInstance();
    // delivered to this window on its thread; dropped when the window or
    // the request goes first (a journal read again resets it)
    m_saldoNebenher = bo->getGesamteSaldoNebenher(QVRVerein->ID, iFKonto->Nummer, this,
                                                  [this](std::optional<double> pSaldo) { gesamtSaldoGelesen(pSaldo); });
    if (m_saldoNebenher)
        return false;
    m_gesamtDatenbank = bo->getGesamteSaldo(QVRVerein->ID, iFKonto->Nummer);
    return true;
}

// The total of the journal read now; not taken when every row gives it by now.
void TfrmBuchung::gesamtSaldoGelesen(std::optional<double> pSaldo)
{
    // The request is finished. If it were kept, gesamtSaldoAnfordern would go on waiting for an
    // answer that has already come.
    m_saldoNebenher.reset();
    if (m_saldoGueltig)
        return;
    // An answer without a value is replaced by reading the sum here, which takes the window's time
    // but leaves no label blank.
    m_gesamtDatenbank = pSaldo ? *pSaldo : BuchungBO::getInstance()->getGesamteSaldo(QVRVerein->ID, iFKonto->Nummer);
    saldenAnzeigen();
}

void TfrmBuchung::saldenAbwarten()
{
    if (m_saldoNebenher)
        m_saldoNebenher->abwarten();
}

// After a save: the saved booking read into the journal in place of reading
// the whole journal again. False when more may have changed (parts of their
// own wrote with the booking, or it is not a row of this journal).
bool TfrmBuchung::journalNachziehen(const TBuchungSpeicherAuftrag &a)
{
    const BuchungDTO &b = *a.buchung;
    // A booking for account 80 saved while the journal of 70 is shown ends here, as does an
    // information booking: neither is a row of this journal. The dataset must also be at rest,
    // without a filter or open changes, to take in a single row.
    if (!iFKonto || !a.verknuepfungen.empty() || b.FKontoNr != iFKonto->Nummer || b.IsInfo == 1
        || !cdsDaten->active() || cdsDaten->state() != TDataSetState::Browse || cdsDaten->changeCount() > 0
        || cdsDaten->filtered())
        return false;
    TSQLQuery zeile(qryDaten->database());
    journalAbfrage(zeile);
    zeile.add(QStringLiteral(" AND ID = ") + QString::number(b.ID));
    // The row is read with the journal's own conditions plus its ID. Anything but one row means it
    // does not belong here, and the window has not been touched yet.
    if (cdsDaten->mergeRows(zeile) != 1)
        return false;
    if (m_saldoGueltig)
        m_saldo.buchen(b.ID, feld("BETRAG")->asFloat());
    // From here the steps are those of Aktualisieren without reading chart and journal again. A
    // change to what that method shows belongs here too, or the window would look different after
    // a save.
    lblJahr->setText(QString::number(QVRVerein->RegisterJahr));
    TfrmCustomMainForm::Aktualisieren();
    statusText(0, QStringLiteral("Daten anzeigen"));
    statusText(2, QString());
    if (!cdsDaten->locate(QStringLiteral("ID"), b.ID))
        cdsDaten->last();
    btnLoeschen->setEnabled(!editing && !nurEineZeile());
    zeileAnzeigen();
    return true;
}

void TfrmBuchung::zeileAnzeigen()
{
    zeileZeigen(true);
}

// The row under the cursor changed: what the window shows itself follows at
// once; the parts follow once per burst of moves (see m_anhangRuhe).
void TfrmBuchung::cursorBewegt()
{
    // Asked before the timer is started again. Of three quick moves the first shows its parts at
    // once, the second and third only mark them as outstanding, and the timer then shows those of
    // the third row.
    const bool ersteBewegung = !m_anhangRuhe->isActive();
    m_anhangRuhe->start();
    m_anhangAusstehend = !ersteBewegung;
    zeileZeigen(ersteBewegung);
}

void TfrmBuchung::zeileZeigen(bool mitAnhaengen)
{
    if (!cdsDaten->active())
        return;
    // The captions of I, V and Z depend on flags of the row, so they follow each move; W is fixed.
    for (int i = 0; i < 3; ++i)
        bereichSchrift(i);
    VisibleByGKonto();
    VisibleBySKonto();
    // The opening booking is not offered for copying. The test for an empty journal comes first,
    // since gKonto reads the current row.
    if (!cdsDaten->isEmpty())
        btnKopien->setEnabled(!editing && gKonto() != Kontenrollen::kEroeffnung);
    if (mitAnhaengen)
        anhaengeAnzeigen();
    saldenAnzeigen();
}

void TfrmBuchung::anhaengeAnzeigen()
{
    // Cleared so that a timer still running does not show the same parts a second time.
    m_anhangAusstehend = false;
    for (const auto &anhang : m_anhaenge)
        anhang->zeileAnzeigen(*this);
}

void TfrmBuchung::finanzkontoWechseln()
{
    if (!dialoge().Finanzkonten)
        return;
    int nummer = iFKonto ? iFKonto->Nummer : -1;
    // Only ncBuchung counts as a choice. A number without an account in the chart keeps the
    // present account, and the journal is read again in either case.
    if (dialoge().Finanzkonten(nummer) == ncBuchung) {
        if (auto konto = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, nummer)) {
            iFKonto = konto;
            // The remembered booking belongs to the account before. Without it Aktualisieren goes
            // to the last row of the new journal.
            iBuchung.reset();
        }
        Aktualisieren();
    }
}

// Checks the typed number step by step: unchanged, outside the financial accounts, not in the
// chart, not yet opened. A refusal puts the number of the present account back, so the edit agrees
// with the journal shown.
void TfrmBuchung::finanzkontoExit()
{
    if (editing)
        return;
    const QString text = editFKonto->text().trimmed();
    const int nummer = text.toInt();
    auto zurueck = [this] {
        if (iFKonto)
            editFKonto->setText(QStringLiteral("%1").arg(iFKonto->Nummer, 3, 10, QLatin1Char('0')));
    };
    // The numbers are compared, not the texts: 70 and 070 are the same account. Leaving the field
    // unchanged therefore does not read the journal again.
    if (iFKonto && nummer == iFKonto->Nummer)
        return;
    if (!Kontenrollen::kFinanzkonten.enthaelt(nummer)) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Beim aufgerufenen Konto handelt es sich um kein Finanzkonto."),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
        zurueck();
        return;
    }
    std::shared_ptr<KontoDTO> konto = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, nummer);
    const QString dq = QStringLiteral("\"");
    if (!konto) {
        if (frage(dq + text + dq + QStringLiteral(" ist kein gültiges Konto. ") + QStringLiteral("\r\r")
                      + QStringLiteral("Wollen Sie das Konto aus dem Kontenplan auswählen?"),
                  QVRUtils::mtConfirmation, QVRUtils::mbYesNo) == QVRUtils::mrYes) {
            // The old number goes back before the list opens, so it is right also when the user
            // leaves the list without a choice.
            zurueck();
            finanzkontoWechseln();
        } else {
            zurueck();
        }
        return;
    }
    if (!konto->Status.isEmpty()) {
        const bool ja = frage(dq + text + dq + QStringLiteral(" ist noch nicht eröffnet. ") + QStringLiteral("\r\r")
                                  + QStringLiteral("Wollen Sie das Konto eröffnen ?."),
                              QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
                        == QVRUtils::mrYes;
        if (!(ja && dialoge().KontoEroeffnen && dialoge().KontoEroeffnen(nummer) == 1)) {
            zurueck();
            return;
        }
        // Read again, because opening the account changed it after it was first read; iFKonto
        // should carry the new state.
        konto = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, nummer);
    }
    iFKonto = konto;
    iBuchung.reset();
    Aktualisieren();
}

// --- protocol ---------------------------------------------------------------

bool TfrmBuchung::editierend() const
{
    // Asks the dataset and not the protocol's editing flag, because a field may be written only in
    // the states Edit and Insert. The exit handlers and clicks test this before they touch the
    // row.
    const TDataSetState s = cdsDaten->state();
    return s == TDataSetState::Edit || s == TDataSetState::Insert;
}

void TfrmBuchung::EnableEdit()
{
    TfrmCustomMainForm::EnableEdit();
    TfrmBasicForm::enableEdit(panEditor);   // the base stops at the scroll area
    // Grid and account choice are locked together, so the cursor cannot leave the row and the
    // journal cannot be changed under an open edit.
    fraGrid->setEnabled(false);
    sbtFKonto->setEnabled(false);
    editFKonto->setReadOnly(true);
    for (TQVRButton *b : {sbtGKonto, sbtSKonto, btnSplitten})
        b->setEnabled(true);
    btnBWVerteilen->setEnabled(false);
    statusText(0, QStringLiteral("Daten editieren"));
    for (int i = 0; i < 3; ++i)
        bereich[i].chkAbzug->show();
    // The flat-rate box appears only for a club whose master data allow it; the master data may be
    // missing.
    chkPauschal->setVisible(QVRVerein->Stammdaten && QVRVerein->Stammdaten->IsPauschal == 1);
    btnManuell->show();
    btnKopien->setEnabled(false);
    // Opened whatever state the row before left them in; the same goes for the area boxes below.
    for (QWidget *w : std::initializer_list<QWidget *>{editSKonto, editSProzent, editSBetrag})
        w->setEnabled(true);
    for (const TBereich &b : bereich) {
        b.box->setEnabled(true);
        b.editAnteil->setEnabled(true);
    }
    // The computed figures are shown, never typed.
    editUstIdNr->setReadOnly(true);
    chkManuell->setReadOnly(true);
    for (const auto &anhang : m_anhaenge)
        anhang->editModus(*this, true);
}

void TfrmBuchung::DisableEdit()
{
    TfrmCustomMainForm::DisableEdit();
    TfrmBasicForm::disableEdit(panEditor);
    for (QWidget *w : std::initializer_list<QWidget *>{editSKonto, editSProzent, editSBetrag})
        w->setEnabled(true);
    fraGrid->setEnabled(true);
    sbtFKonto->setEnabled(true);
    editFKonto->setReadOnly(false);
    for (TQVRButton *b : {sbtGKonto, sbtSKonto, btnSplitten})
        b->setEnabled(false);
    // The split display ends with the edit, whether it was saved or dropped, and the stretch moves
    // the buttons back to the middle.
    lblSplitten->hide();
    editSplitten->hide();
    m_knoepfe->setStretch(0, 1);
    btnBWVerteilen->setEnabled(true);
    statusText(0, QStringLiteral("Daten anzeigen"));
    statusText(2, QString());
    // The order of the tests matters: the account number can be read only from an open journal
    // with a row in it.
    btnKopien->setEnabled(cdsDaten->active() && !cdsDaten->isEmpty() && gKonto() != Kontenrollen::kEroeffnung);
    btnManuell->hide();
    chkPauschal->hide();
    btnLoeschen->setEnabled(cdsDaten->active() && !nurEineZeile());
    for (const auto &anhang : m_anhaenge)
        anhang->editModus(*this, false);
}

void TfrmBuchung::btnNeuClick()
{
    TfrmCustomMainForm::btnNeuClick();
    // A locked field has the read-only flag and a background of its own, so both are undone. Date
    // and Gegenkonto must be open in a new booking, whatever the row before allowed.
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{editDatum, editGKonto}) {
        e->setReadOnly(false);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        e->setPalette(pal);
    }
}

// A save started from the keyboard leaves the focus in the field. Moving it to the matching button
// makes the field run its exit check, which brings the typed value into the row.
bool TfrmBuchung::vorSpeichern(EditProtokoll::Anlass pAnlass)
{
    // the field being left gives up its value before the checks
    if (pAnlass == EditProtokoll::Anlass::Speichern)
        btnSpeichern->setFocus();
    else if (pAnlass == EditProtokoll::Anlass::SpeichernNeu)
        btnNeu->setFocus();
    return true;
}

void TfrmBuchung::btnLoeschenClick()
{
    loeschen();
    saldenAnzeigen();
}

void TfrmBuchung::btnAbbrechenClick()
{
    // a booking being entered is not thrown away unasked
    if (eingabeVerlassen())
        done(ncHauptmenue);
}

// Starts a new booking: drops what belongs to the row before, appends a row and gives its fields a
// defined starting value. During a split it prepares the next part instead of an independent
// booking.
void TfrmBuchung::erzeugen()
{
    btnQuittung->hide();
    btnVerteilungHinterlegen->setEnabled(false);
    if (QVRVerein->Importiert == 1)
        QVRUtils::ShowMessageDialog(QStringLiteral("Achtung! \r\rSie arbeiten in einem importierten Verein!"),
                                    QVRUtils::mtWarning, QVRUtils::mbOK);
    // These objects describe the booking edited last. Left standing, they would be taken for those
    // of the new row.
    iBuchung.reset();
    iAbrechnung.reset();
    iKostenstelle.reset();
    iKostenstelleBetrag = 0;
    iGKonto.reset();
    iSKonto.reset();
    iBetrag = 0;
    // iState is 3 for a new booking, 2 for a changed one (aenderen) and 1 after an edit was
    // dropped (verwerfen).
    iState = 3;

    const std::shared_ptr<StammdatenDTO> stamm = QVRVerein->Stammdaten;
    cdsDaten->append();
    setzeInt("ID", BuchungBO::getInstance()->getNextBuchungID(QVRVerein->ID));
    setzeInt("G_KONTO_NR", 0);
    setzeInt("BELEG_NR", iBelegNr);
    feld("DATUM")->setAsDateTime(iDatum);
    // setzeWert also writes when the field is null, so these amounts hold a real 0 and the
    // calculation does not meet missing values.
    for (const char *name : {"BETRAG", "I_ANTEIL", "V_ANTEIL", "Z_ANTEIL", "W_ANTEIL", "I_BETRAG", "V_BETRAG",
                             "Z_BETRAG", "W_BETRAG", "I_STEUER", "V_STEUER", "Z_STEUER", "W_STEUER", "S_PROZENT",
                             "S_BETRAG", "INVENTAR_BETRAG", "BEMESSUNGS_GRUNDLAGE", "UST_BETRAG", "VST_BETRAG"})
        setzeWert(name, 0);
    setzeInt("S_KONTO_NR", 0);
    // -1 stands for no link; loeschen tests the linked booking and the asset against it.
    for (const char *name : {"FBUCHUNG_ID", "INVENTAR_ZWECK", "INVENTAR_ID", "SPENDQUITTUNG_ID"})
        setzeInt(name, -1);
    setzeInt("F_KONTO_NR", iFKonto ? iFKonto->Nummer : 0);
    // The area flags start from the club's master data and can be changed in the booking. Without
    // master data they are 0.
    setzeInt("IS_V_ABZUGFAEHIG", stamm ? stamm->IsVAbzugfaehig : 0);
    setzeInt("IS_Z_ABZUGFAEHIG", stamm ? stamm->IsZAbzugfaehig : 0);
    setzeInt("IS_I_ABZUGFAEHIG", stamm ? stamm->IsIAbzugfaehig : 0);
    setzeInt("VEREIN_ID", QVRVerein->ID);
    setzeInt("IS_MANUELL", 0);
    setzeInt("IS_INFO", 0);
    setzeInt("MIT_VST_ABZUG", 0);
    feld("UST_ID_NR")->setAsString(QString());
    setzeInt("IS_PAUSCHAL", stamm ? stamm->IsPauschal : 0);

    // The next part keeps the voucher number of the split and proposes the rest as its amount. The
    // focus goes to the date, as the voucher number is already given.
    if (splitten) {
        btnSpeichern->setEnabled(false);
        setzeInt("BELEG_NR", splittenBelegNr);
        setzeWert("BETRAG", splittenrest);
        btnSplitten->setEnabled(false);
        editSplitten->setValue(0);
        editDatum->setFocus();
    } else {
        editBelegNr->setFocus();
        btnSpeichern->setEnabled(true);
        lblSplitten->hide();
        editSplitten->hide();
        m_knoepfe->setStretch(0, 1);
    }
    statusText(1, QString());
    statusText(2, QStringLiteral("In die Bereiche I-V-Z-W noch zu verteilen: 100%"));
    for (int i = 0; i < 3; ++i)
        bereichSchrift(i);
    VisibleBySKonto();
    anhaengeAnzeigen();
}

void TfrmBuchung::aenderen()
{
    // The parts of the row being changed must show it before editing starts.
    if (m_anhangAusstehend)
        anhaengeAnzeigen();
    // The amount before the change, kept because the field itself is about to be overwritten.
    iBetrag = betrag();
    iState = 2;
    btnSplitten->setEnabled(false);   // only a new booking is split
    cdsDaten->edit();
    BuchungBO *bo = BuchungBO::getInstance();
    const int verein = feld("VEREIN_ID")->asInteger();
    // Read from the database, so iBuchung holds the saved state and stays unaffected by what is
    // typed. Aktualisieren also uses its ID to come back to this row.
    iBuchung = bo->getBuchung(verein, feld("ID")->asInteger());
    iGKonto = bo->getKontoByNummer(verein, gKonto());
    iSKonto = bo->getKontoByNummer(verein, sKonto());
    iKostenstelle = iAbrechnung
                        ? BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(verein,
                                                                                      iAbrechnung->KostenstelleNummer)
                        : nullptr;
    for (int i = 0; i < 3; ++i)
        bereichSchrift(i);
    EnableEditByGKonto();
    EnableEditBySKonto();
    // Run once before anything is typed, so the distribution text in the status bar and the button
    // for storing the shares match this row.
    berechnen();
}

// cancel drops what was typed into the open row, and cancelUpdates then drops changes already
// posted but not yet written to the database. The open row has to be closed first. A split ends
// here as well.
void TfrmBuchung::verwerfen()
{
    if (editierend())
        cdsDaten->cancel();
    cdsDaten->cancelUpdates();
    iState = 1;
    splitten = false;
}

// Deletes the current booking in one of two ways: together with its asset, when the booking
// carries the asset itself, or alone, after an asset movement has been undone. Number, links and
// account are read at the start, while the cursor is still on the row.
void TfrmBuchung::loeschen()
{
    if (!cdsDaten->active() || cdsDaten->isEmpty())
        return;
    if (!QVRUtils::AskDelete(QStringLiteral("Wollen Sie die gewählte Buchung löschen ?")))
        return;
    const int g = gKonto();
    const int verein = QVRVerein->ID;
    const int id = feld("ID")->asInteger();
    const int fBuchung = feld("FBUCHUNG_ID")->asInteger();
    BuchungBO *bo = BuchungBO::getInstance();

    // Asked only for a donation account whose booking has a receipt. A no ends the whole deletion,
    // with nothing removed so far.
    if (Kontenrollen::kSpenden.enthaelt(g) && SpendBO::getInstance()->getSpendQuittungByBuchungID(verein, id)) {
        if (!QVRUtils::AskDelete(QStringLiteral("Für die gewählte Buchung wurde schon eine Spendenquittung erstellt.\r "
                                                "Wollen Sie die entsprechende Spendenquittung auch löschen ?")))
            return;
    }
    if (g == Kontenrollen::kEroeffnung) {
        QVRUtils::ShowMessageDialog(
            QStringLiteral("Die Eröffnungsbuchung kann nicht gelöscht werden. \rBei Bedarf kann mit der Funktion "
                           "\"Buchung ändern\" der richtige Eröffnungssaldo eingegeben werden."),
            QVRUtils::mtInformation, QVRUtils::mbOK);
        return;
    }
    if (g == Kontenrollen::kInvestition && feld("INVENTAR_ZWECK")->asInteger() == 1) {
        const int inventar = feld("INVENTAR_ID")->asInteger();
        // The asset goes with all its bookings: say so before anything is removed.
        const int andere = std::max(0, bo->getBuchungListeByInventarID(verein, inventar).count() - 1);
        if (andere > 0
            && !QVRUtils::AskDelete(
                QStringLiteral("Mit dieser Buchung wird das Inventargut gelöscht, und mit ihm ") + QString::number(andere)
                + (andere == 1 ? QStringLiteral(" weitere Buchung") : QStringLiteral(" weitere Buchungen"))
                + QStringLiteral(" des Inventargutes.\rWollen Sie fortfahren?")))
            return;
        // The linked booking, the asset and the booking form one transaction, so a failure in
        // between does not leave an asset without its booking.
        BaseBO::inTransaktion([&] {
            if (fBuchung != -1)
                bo->deleteBuchung(verein, fBuchung);
            InventarBO::getInstance()->deleteInventar(verein, inventar);
            bo->deleteBuchung(verein, id);
        });
        iBuchung.reset();
        Aktualisieren();
        fokusAufNeuenEintrag();
        return;
    }
    const int inventar = feld("INVENTAR_ID")->asInteger();
    const int gang = feld("INVENTAR_ZWECK")->asInteger();
    // The exception is the way out of the transaction when the asset window is not confirmed. It
    // is caught without a message, and the journal is not read again because the booking stays.
    try {
        BaseBO::inTransaktion([&] {
            // Any other asset movement is undone in the register first; the
            // booking goes only when the asset window confirms it.
            if (g == Kontenrollen::kInvestition && inventar != -1 && gang != -1) {
                int inventarID = inventar;
                double betrag = feld("INVENTAR_BETRAG")->asFloat();
                QString bemerkung = feld("BEMERKUNG")->asString();
                if (TfrmInventar::DoIt(TfrmInventar::kvGeaenderteBuchung, inventarID, gang, betrag,
                                       feld("DATUM")->asDate(), bemerkung)
                    != 1)
                    throw EBuchungAbbruch();
            }
            if (fBuchung != -1)
                bo->deleteBuchung(verein, fBuchung);
            bo->deleteBuchung(verein, id);
        });
    } catch (const EBuchungAbbruch &) {
        return;
    }
    // Cleared before Aktualisieren, which would otherwise look for the booking just deleted.
    iBuchung.reset();
    Aktualisieren();
    cdsDaten->last();
    fokusAufNeuenEintrag();
}

void TfrmBuchung::btnKopienClick()
{
    if (!cdsDaten->active() || cdsDaten->isEmpty())
        return;
    BuchungBO *bo = BuchungBO::getInstance();
    // Read before btnNeuClick, which moves the cursor to a new row with another ID.
    std::shared_ptr<BuchungDTO> kopie = bo->getBuchung(QVRVerein->ID, feld("ID")->asInteger());
    if (!kopie)
        return;
    btnNeuClick();
    // Without a row in Edit or Insert there is nothing to fill, so the copy is given up.
    if (!editierend())
        return;
    // The copy takes the ID of the new row, so it does not replace the original. The links are set
    // to -1, because receipt, asset and linked booking belong to the original alone.
    kopie->ID = feld("ID")->asInteger();
    kopie->FBuchungID = -1;
    kopie->SpendenQuittungID = -1;
    kopie->InventarID = -1;
    kopie->InventarZweck = -1;
    kopie->InventarBetrag = 0;
    BuchungDTOA::toBuchungEO(kopie, *cdsDaten);
}

// --- helpers ------------------------------------------------------------------

double TfrmBuchung::betrag() const
{
    return feld("BETRAG")->asFloat();
}

int TfrmBuchung::gKonto() const
{
    return feld("G_KONTO_NR")->asInteger();
}

int TfrmBuchung::sKonto() const
{
    return feld("S_KONTO_NR")->asInteger();
}

void TfrmBuchung::setzeInt(const char *name, int value)
{
    // An equal value is not written, which spares the dataset a change and the controls an update.
    // A null field counts as different, so a 0 is really stored.
    TField *f = feld(name);
    if (f->isNull() || f->asInteger() != value)
        f->setAsInteger(value);
}

void TfrmBuchung::setzeWert(const char *name, double value)
{
    TField *f = feld(name);
    // Compared in cents: a field holding 12.341 is left as it is when 12.344 is to be set, since
    // both are 12.34.
    if (f->isNull() || !QVRFormat::sameCents(f->asFloat(), value))
        f->setAsFloat(value);
}

void TfrmBuchung::statusText(int panel, const QString &text)
{
    pnlStatus[panel]->setText(text);
}

void TfrmBuchung::markRot(QWidget *field, const QString &message)
{
    QVRUtils::MarkFieldRed(field, message);
    // Remembers the red mark for feldEnter, which shows the field's tooltip in the status bar
    // while it is set. An empty message clears it.
    field->setProperty("qvrRot", !message.isEmpty());
}

void TfrmBuchung::markGelb(QWidget *field, const QString &message)
{
    QVRUtils::MarkFieldYellow(field, message);
    // A yellow field is not treated as red, so a mark left from before is taken back and entering
    // the field shows no message.
    field->setProperty("qvrRot", false);
}

int TfrmBuchung::frage(const QString &text, int kind, int buttons)
{
    return QVRUtils::ShowMessageDialog(text, kind, buttons);
}

void TfrmBuchung::feldBeobachten(QWidget *field)
{
    field->installEventFilter(m_eintritt);
}

void TfrmBuchung::feldEnter(QWidget *field)
{
    statusText(0, field->property("qvrRot").toBool() ? field->toolTip() : QString());
    // The split is offered once the amount is entered in a new booking, and not again while one is
    // running.
    if (field == editBetrag && cdsDaten->state() == TDataSetState::Insert && !splitten)
        btnSplitten->setEnabled(true);
}

// --- amount split -------------------------------------------------------------------

void TfrmBuchung::btnSplittenClick()
{
    // Starts a split. From an amount of 100.00, splittenrest becomes 100 and the amount 0, and the
    // total can be corrected in editSplitten. Leaving that field puts the total back into the
    // amount as a proposal; when the amount then becomes 30, berechnen shows 70 as the rest.
    if (cdsDaten->state() != TDataSetState::Insert || splitten)
        return;
    splitten = true;
    btnSpeichern->setEnabled(false);
    const double gesamt = QVRFormat::roundCents(betrag());
    editSplitten->setValue(gesamt);
    splittenrest = gesamt;
    splittenBelegNr = feld("BELEG_NR")->asInteger();
    btnSplitten->setEnabled(false);
    lblSplitten->show();
    editSplitten->show();
    setzeWert("BETRAG", 0);
    berechnen();
    editSplitten->setValue(gesamt);
    editSplitten->setReadOnly(false);
    QPalette pal = editSplitten->palette();
    pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    editSplitten->setPalette(pal);
    m_knoepfe->setStretch(0, 0);
    editSplitten->setFocus();
}

bool TfrmBuchung::splittenExit()
{
    // A read-only field means the total was already taken, so leaving it again must not start the
    // split anew.
    if (!splitten || editSplitten->isReadOnly() || !editierend())
        return true;
    // The total typed; the parts are typed into the amount one after the other.
    const QString getippt = editSplitten->text().trimmed();
    const double gesamt = QVRFormat::roundCents(editSplitten->value());
    if (!QVRFormat::fitsExactDigits(gesamt, 2)) {
        // refused as the amount itself is, naming the text as typed
        DBControls::reportError(editSplitten, QVRFormat::tooManyDigitsText(getippt, feld("BETRAG")->displayLabel()));
        // The refused entry is replaced by the last total, and the false below keeps the focus in
        // the field.
        editSplitten->setValue(splittenrest);
        return false;
    }
    splittenrest = gesamt;
    setzeWert("BETRAG", gesamt);
    // Locked from here on: the field now shows the rest that berechnen works out and no longer
    // takes input.
    editSplitten->setReadOnly(true);
    QPalette pal = editSplitten->palette();
    pal.setColor(QPalette::Base, QVRUtils::DelphiColor(QVRUtils::clQVRBackground));
    editSplitten->setPalette(pal);
    berechnen();
    editBetrag->setFocus();
    return true;
}

std::shared_ptr<BuchungDTO> TfrmBuchung::zeileAlsDTO() const
{
    return BuchungDTOA::toBuchungDTO(*cdsDaten);
}

// Writes back the figures the calculation may change. Shares, account numbers and area flags are
// its input and are left out. Equal values are skipped by the setters, so a repeated calculation
// leaves the row as it is.
void TfrmBuchung::zeileSetzen(const BuchungDTO &b)
{
    setzeWert("S_PROZENT", b.SProzent);
    setzeWert("S_BETRAG", b.SBetrag);
    setzeWert("BETRAG", b.Betrag);
    setzeWert("I_BETRAG", b.IBetrag);
    setzeWert("V_BETRAG", b.VBetrag);
    setzeWert("Z_BETRAG", b.ZBetrag);
    setzeWert("W_BETRAG", b.WBetrag);
    setzeWert("I_STEUER", b.ISteuer);
    setzeWert("V_STEUER", b.VSteuer);
    setzeWert("Z_STEUER", b.ZSteuer);
    setzeWert("W_STEUER", b.WSteuer);
    setzeWert("BEMESSUNGS_GRUNDLAGE", b.BemessungsGrundlage);
    setzeWert("UST_BETRAG", b.USTBetrag);
    setzeWert("VST_BETRAG", b.VSTBetrag);
    setzeInt("IS_MANUELL", b.IsManuell);
    if (feld("UST_ID_NR")->asString() != b.UstIdNr)
        feld("UST_ID_NR")->setAsString(b.UstIdNr);
}

void TfrmBuchung::berechnen()
{
    if (!editierend() || m_rechnet)
        return;
    // Blocks a second run while the results are written, since a changed field can lead back here
    // through its handlers. The calculation itself works on the copy b, so the row is not read
    // half updated.
    m_rechnet = true;
    BuchungDTO b = *zeileAlsDTO();
    const BuchungBerechnung::TErgebnis r = BuchungBerechnung::berechnen(b);
    zeileSetzen(b);
    btnVerteilungHinterlegen->setEnabled(r.vollstaendig);
    // The text for the distribution changes only when the areas were calculated; otherwise the
    // last one stays.
    if (r.bereicheBerechnet)
        statusText(2, BuchungBerechnung::verteilungText(r.anteilSumme));
    // The rest follows the amount: 100.00 to split and 30.00 in this part show 70.00. splittenrest
    // itself is not reduced here, so correcting the amount gives the right rest again.
    if (splitten)
        editSplitten->setValue(QVRFormat::roundCents(splittenrest - b.Betrag));
    m_rechnet = false;
}

void TfrmBuchung::btnManuellClick()
{
    if (!editierend() || !dialoge().AuslaendischBuchung)
        return;
    // The dialog works on these copies. They reach the row only with result 1, so leaving it
    // otherwise changes nothing.
    double bmg = feld("BEMESSUNGS_GRUNDLAGE")->asFloat();
    double ust = feld("UST_BETRAG")->asFloat();
    double vst = feld("VST_BETRAG")->asFloat();
    bool manuell = feld("IS_MANUELL")->asInteger() == 1;
    QString ustId = feld("UST_ID_NR")->asString();
    const int s = sKonto();
    if (dialoge().AuslaendischBuchung(bmg, ust, vst, manuell, ustId, !zwischen(s, 918, 921)) != 1)
        return;
    BuchungDTO b = *zeileAlsDTO();
    BuchungBerechnung::manuelleWerte(b, bmg, ust, vst, manuell, ustId);
    // Held during the writing, so a calculation set off by one field cannot run before the others
    // are in place. It runs once below, on the complete set.
    m_rechnet = true;
    zeileSetzen(b);
    m_rechnet = false;
    berechnen();
}

void TfrmBuchung::btnVerteilungHinterlegenClick()
{
    BuchungBO *bo = BuchungBO::getInstance();
    // The account is read fresh and only its four shares are replaced, so its other values go back
    // as they are stored. berechnen enables the button for this only when the distribution is
    // complete.
    std::shared_ptr<KontoDTO> konto = bo->getKontoByNummer(QVRVerein->ID, gKonto());
    if (!konto)
        return;
    konto->IAnteil = feld("I_ANTEIL")->asFloat();
    konto->VAnteil = feld("V_ANTEIL")->asFloat();
    konto->ZAnteil = feld("Z_ANTEIL")->asFloat();
    konto->WAnteil = feld("W_ANTEIL")->asFloat();
    bo->updateKonto(konto);
}

void TfrmBuchung::anteilButtonClick(int area)
{
    if (!editierend())
        return;
    // One area gets 100 and the others 0, so the shares add up to 100: the button of V gives I 0,
    // V 100, Z 0 and W 0.
    for (int i = 0; i < 4; ++i)
        setzeWert((QByteArray(kBereichBuchstabe[i]) + "_ANTEIL").constData(), i == area ? 100 : 0);
    bereich[area].editAnteil->setFocus();
    berechnen();
}

void TfrmBuchung::bereichSchrift(int area)
{
    // The flags can be read only from an open dataset. W needs none, which lets buildBuchung set
    // its caption before anything is opened.
    if (area < 3 && !cdsDaten->active())
        return;
    // W has no flag: it always deducts
    const bool abzug = area == 3
        || SteuerAufteilung::flagAbzugsfaehig(
            feld((QByteArray("IS_") + kBereichBuchstabe[area] + "_ABZUGFAEHIG").constData())->asInteger());
    QFont font = bereich[area].lblSteuer->font();
    // Bold type marks an area whose tax counts as deductible, along with the changed caption
    // below.
    font.setBold(abzug);
    bereich[area].lblSteuer->setFont(font);
    bereich[area].lblSteuerText->setText(abzug ? QStringLiteral("abzugsfähige USt / VSt")
                                               : QStringLiteral("nicht abzugsfähige USt / VSt"));
}

void TfrmBuchung::abzugClick(int area)
{
    if (!editierend())
        return;
    const bool abzug = bereich[area].chkAbzug->isChecked();
    // Written here so that the caption and the calculation below see the new state, whenever the
    // bound check box passes on its own.
    setzeInt((QByteArray("IS_") + kBereichBuchstabe[area] + "_ABZUGFAEHIG").constData(), abzug ? 1 : 0);
    bereichSchrift(area);
    // The tax account follows only for a positive amount and only in the area the Gegenkonto
    // belongs to. Without deduction it becomes the tax-free account at 0 percent. With deduction
    // the Gegenkonto's own tax account and rate return, but only in place of the tax-free one, so
    // an account chosen by hand stays.
    if (Kontenrollen::bereich(gKonto()) == area && betrag() > 0) {
        if (!abzug) {
            setzeInt("S_KONTO_NR", Kontenrollen::kSteuerfrei);
            setzeWert("S_PROZENT", 0);
        } else if (sKonto() == Kontenrollen::kSteuerfrei && iGKonto) {
            setzeInt("S_KONTO_NR", iGKonto->USTKonto);
            setzeWert("S_PROZENT", iGKonto->USTProzent);
        }
    }
    if (area == 0)
        VisibleBySKonto();
    berechnen();
}

void TfrmBuchung::gKontoPicker()
{
    if (!editierend() || !dialoge().Kontenauswaehlen)
        return;
    int nummer = gKonto();
    if (dialoge().Kontenauswaehlen(11, nummer) != 1)
        return;
    // The chart is read again, so the title of the chosen account is found also when the dialog
    // changed the chart.
    cdsKontenplan->close();
    cdsKontenplan->open();
    setzeInt("G_KONTO_NR", nummer);
    // The chosen number then goes through the same steps as a typed one.
    gKontoExit();
}

void TfrmBuchung::sKontoPicker()
{
    if (!editierend() || !dialoge().Kontenauswaehlen)
        return;
    int nummer = sKonto();
    // The sign of the amount selects the group offered: 7 for zero and positive amounts, 8 for
    // negative ones. The amount should therefore be entered before the tax account is picked.
    if (dialoge().Kontenauswaehlen(betrag() >= 0 ? 7 : 8, nummer) != 1)
        return;
    setzeInt("S_KONTO_NR", nummer);
    pruefeSKonto(false);
}
