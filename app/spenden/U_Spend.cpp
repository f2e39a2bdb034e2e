/*
 * Lists the club's donation receipts above a form in which they are created, changed and deleted.
 * Three client datasets work together: the receipts in cdsDaten look up booking and donor data in
 * the other two, which must therefore be open first and be deleted last. The DoID functions store
 * the request and run the window, and FormShow turns it into browsing, editing or inserting. Input
 * goes into the current record of cdsDaten, and speichern writes it through SpendBO and reloads.
 * While editing is false the input handlers write nothing; fAnzeigen mutes the scroll handler
 * during a reload.
 */
#include "app/spenden/U_Spend.h"
#include "app/GanzerBereich.h"

#include "app/auswertung/AuswertungEintrag.h"
#include "app/spenden/U_SpenderList.h"
#include "app/SectionNavigator.h"
#include "app/U_Grid.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/Vereinsjahr.h"
#include "common/BetragInWorten.h"
#include "common/ui/QVRButton.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTOA_SpendQuittung.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_SpendQuittung.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/GanzAuswahl.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

using QVRFormat::TDateTime;

namespace {

const QString kDatumFormat = QStringLiteral("dd.mm.yyyy");
// Groups thousands and keeps two decimals and at least one digit before them, so half a euro shows
// its leading zero.
const QString kBetragFormat = QStringLiteral("###,##0.00");

// Without a loaded club the id is -1, so queries and SpendBO calls get a number instead of a null
// pointer being followed.
int vereinID() { return QVRVerein ? QVRVerein->ID : -1; }
int vereinJahr() { return Vereinsjahr::registerJahr(); }

// Index i ties the column to check box cbEntnahme[i] and to its caption in formularAnlegen. A
// change of order has to be made in both places, or a tick lands in the wrong column.
const char *const kEntnahme[4] = {"ENTNAHME1", "ENTNAHME2", "ENTNAHME3", "ENTNAHME4"};

} // namespace

// The order of the steps matters. felderAnlegen hands cdsBuchung and cdsSpender to the lookup
// fields, so both datasets are created before it, and formularAnlegen creates the widgets that the
// handlers further down reach.
TfrmSpend::TfrmSpend(QWidget *parent)
    : TfrmCustomMainForm(parent)
{
    setObjectName(QStringLiteral("frmSpend"));
    FormID = 12;
    FormCaption = QStringLiteral("Spendenliste");
    // The BeforeOpen hooks capture this value, so the lists stay with the club that was current
    // when the window was built.
    const int verein = vereinID();

    // Query, provider and client dataset form a chain on the same database connection as the
    // receipts. The first two belong to smart pointers, the dataset to this window; the destructor
    // has to respect that difference.
    qryBuchung = std::make_unique<TSQLQuery>(qryDaten->database());
    dspBuchung = std::make_unique<TDataSetProvider>(qryBuchung.get());
    cdsBuchung = new TClientDataSet(this);
    cdsBuchung->setObjectName(QStringLiteral("cdsBuchung"));
    cdsBuchung->setProvider(dspBuchung.get());
    // The SQL is set anew on each opening. The inner join supplies the account name for the
    // booking box; a booking without a matching account is missing from the result, and
    // zeigeQuittung then shows its receipt as not booked.
    cdsBuchung->BeforeOpen = [this, verein](TClientDataSet &) {
        qryBuchung->setSQL(QStringList{QStringLiteral(" SELECT B.*, K.BEZEICHNUNG FROM BUCHUNG B, KONTO K "),
                                       QStringLiteral(" WHERE B.G_KONTO_NR = K.NUMMER "),
                                       QStringLiteral(" AND K.VEREIN_ID = B.VEREIN_ID "),
                                       QStringLiteral(" AND B.VEREIN_ID = ") + QString::number(verein)});
    };
    qrySpender = std::make_unique<TSQLQuery>(qryDaten->database());
    dspSpender = std::make_unique<TDataSetProvider>(qrySpender.get());
    cdsSpender = new TClientDataSet(this);
    cdsSpender->setObjectName(QStringLiteral("cdsSpender"));
    cdsSpender->setProvider(dspSpender.get());
    // Again an inner join: a donor whose ADRESSE_ID has no address in the same club does not
    // appear here and cannot be located.
    cdsSpender->BeforeOpen = [this, verein](TClientDataSet &) {
        qrySpender->setSQL(QStringList{QStringLiteral(" SELECT * FROM SPENDER S, ADRESSE A "),
                                       QStringLiteral(" WHERE S.ADRESSE_ID = A.ID "),
                                       QStringLiteral(" AND S.VEREIN_ID = A.VEREIN_ID "),
                                       QStringLiteral(" AND S.VEREIN_ID = ") + QString::number(verein)});
    };
    // Sorting by date is what makes last() in Aktualisieren land on a receipt with the latest
    // date.
    cdsDaten->BeforeOpen = [this, verein](TClientDataSet &) {
        qryDaten->setSQL(QStringList{QStringLiteral(" SELECT SQ.* FROM SPEND_QUITTUNG SQ"),
                                     QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(verein),
                                     QStringLiteral(" ORDER BY DATUM")});
    };
    felderAnlegen();
    formularAnlegen();

    btnSpend->hide();
    btnDrucken = addToolButton("btnDrucken", QStringLiteral("Quittung\rdruc&ken"));
    btnErstellen = addToolButton("btnErstellen", QStringLiteral("Quittung\rerstelle&n"));
    btnQuittungLoeschen = addToolButton("btnQuittungLoeschen", QStringLiteral("Quittung&\r &löschen"));
    connectClick(btnDrucken, [this] {
        // Without this test the ID further down would be read from a list that has no record.
        if (cdsDaten->isEmpty()) {
            QVRUtils::ShowMessageDialog(QStringLiteral("Bitte erstellen Sie zuerst die Spendenquittung!"),
                                        QVRUtils::mtInformation, QVRUtils::mbOK);
            return;
        }
        AuswertungEintrag::oeffnen(ncSpende, cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    });
    // printing waits for the receipt report
    btnDrucken->setEnabled(AuswertungEintrag::spendenQuittungDruckbar());
    // Ignored during an edit, because erzeugen appends a record and would do so on top of the one
    // still open.
    connectClick(btnErstellen, [this] {
        if (editing)
            return;
        EnableEdit();
        erzeugen();
    });
    connectClick(btnQuittungLoeschen, [this] { btnLoeschenClick(); });

    // Cursor moves are followed only while browsing. During an edit the form belongs to the open
    // record, and during a reload the datasets are partly closed.
    connect(cdsDaten, &TClientDataSet::scrolled, this, [this] {
        if (!editing && !fAnzeigen)
            zeigeQuittung();
    });
    // A null field is taken as a change of the whole record; apart from that, only a new amount
    // alters the words.
    connect(dscDaten, &TDataSource::dataChanged, this, [this](TField *f) {
        if (!f || f->fieldName() == QLatin1String("BETRAG"))
            buchstabenZeigen();
    });
}

// Shows the amount in words as placeholder text, not as content, so the field BUCHSTABEN stays as
// it is until the user types words of their own. Typed words cover the placeholder.
void TfrmSpend::buchstabenZeigen()
{
    // A freshly appended record counts as present even when the dataset still reports itself as
    // empty, hence the test of editing.
    const bool vorhanden = cdsDaten && cdsDaten->active() && (!cdsDaten->isEmpty() || editing);
    editBuchstaben->setPlaceholderText(
        vorhanden ? BetragInWorten::aufQuittung(QString(), cdsDaten->fieldByName(QStringLiteral("BETRAG"))->asFloat())
                  : QString());
}

// The datasets are deleted by hand because the smart-pointer members, and with them the providers,
// die before QObject deletes its children. Left to QObject, the datasets would for a while point
// to providers that no longer exist.
TfrmSpend::~TfrmSpend()
{
    // The receipts look up bookings and donors: they go first.
    delete dscDaten;
    // Cleared so that no later code of the base class sees a pointer to a deleted object; the same
    // holds for cdsDaten.
    dscDaten = nullptr;
    delete cdsDaten;
    cdsDaten = nullptr;
    delete cdsBuchung;
    delete cdsSpender;
}

// Declares the fields of cdsDaten before its first opening, then adds the lookup and calculated
// fields and the grid columns. The text widths given here are also the limits that passend cuts
// to, so they have to match the database columns.
void TfrmSpend::felderAnlegen()
{
    struct Feld
    {
        const char *name;
        TFieldType typ;
        // Width in characters for strings and number of decimals for BCD, thus 2 for BETRAG; the
        // other types carry 0.
        int groesse;
    };
    const Feld felder[] = {
        {"ID", TFieldType::Integer, 0},
        {"SPEND_ART", TFieldType::Integer, 0},
        {"DATUM", TFieldType::Date, 0},
        {"BETRAG", TFieldType::BCD, 2},
        {"BUCHSTABEN", TFieldType::String, 500},
        {"VEREIN_NAME", TFieldType::String, 100},
        {"VORSITZENDE", TFieldType::String, 150},
        {"STEUERNUMMER", TFieldType::String, 50},
        {"FINANZAMT", TFieldType::String, 100},
        {"FREISTELLUNG_ERSTELLT_AM", TFieldType::Date, 0},
        {"FREISTELLUNG_GUELTIGT_AB", TFieldType::Date, 0},
        {"FREISTELLUNG_GUELTIGT_FOR", TFieldType::String, 100},
        {"FOERDERUNG1", TFieldType::Integer, 0},
        {"FOERDERUNG2", TFieldType::Integer, 0},
        {"FOERDERUNG3", TFieldType::Integer, 0},
        {"ENTNAHME1", TFieldType::Integer, 0},
        {"ENTNAHME2", TFieldType::Integer, 0},
        {"ENTNAHME3", TFieldType::Integer, 0},
        {"ENTNAHME4", TFieldType::Integer, 0},
        {"ERSTATTUNG", TFieldType::Integer, 0},
        {"SACHBEZEICHNUNG", TFieldType::String, 70},
        {"BEMERKUNG", TFieldType::String, 200},
        {"BUCHUNG_ID", TFieldType::Integer, 0},
        {"SPENDER_ID", TFieldType::Integer, 0},
        {"VEREIN_ID", TFieldType::Integer, 0},
        {"LAST_UPDATE_DATE", TFieldType::Date, 0},
    };
    for (const Feld &f : felder) {
        TField *feld = cdsDaten->addField(QLatin1String(f.name), f.typ, f.groesse);
        if (f.typ == TFieldType::BCD) {
            feld->setDisplayFormat(kBetragFormat);
            // Amounts are typed as text in the user's notation, so TextToFloat does the conversion
            // in place of the field's own.
            feld->OnSetText = [](TField &fd, const QString &text) { fd.setAsFloat(QVRUtils::TextToFloat(text)); };
        } else if (f.typ == TFieldType::Date) {
            feld->setDisplayFormat(kDatumFormat);
        }
    }
    // A receipt is identified by its ID together with its club, just as the SpendBO calls take
    // both numbers.
    cdsDaten->fieldByName(QStringLiteral("ID"))->setInKey(true);
    cdsDaten->fieldByName(QStringLiteral("VEREIN_ID"))->setInKey(true);
    // Each lookup takes the number in the receipt, seeks it in the ID of the other dataset and
    // returns a column from there. Receipt number and donor name can therefore be shown only if
    // cdsBuchung and cdsSpender are open.
    cdsDaten->addLookupField(QStringLiteral("BELEG_NR"), TFieldType::Integer, 0, cdsBuchung, QStringLiteral("BUCHUNG_ID"),
                             QStringLiteral("ID"), QStringLiteral("BELEG_NR"));
    cdsDaten->addLookupField(QStringLiteral("SPENDER_VORNAME"), TFieldType::String, 50, cdsSpender,
                             QStringLiteral("SPENDER_ID"), QStringLiteral("ID"), QStringLiteral("VORNAME"));
    cdsDaten->addLookupField(QStringLiteral("SPENDER_NAME"), TFieldType::String, 50, cdsSpender,
                             QStringLiteral("SPENDER_ID"), QStringLiteral("ID"), QStringLiteral("NAME"));
    // Every flag column gets a hidden Boolean twin, for instance ENTNAHME1BOOL for ENTNAHME1. The
    // list has to agree with the one in OnCalcFields, which fills the twins by the same names.
    for (const char *n : {"ENTNAHME1", "ENTNAHME2", "ENTNAHME3", "ENTNAHME4", "FOERDERUNG1", "FOERDERUNG2", "FOERDERUNG3"})
        cdsDaten->addCalcField(QLatin1String(n) + QStringLiteral("BOOL"), TFieldType::Boolean)->setVisible(false);
    cdsDaten->OnCalcFields = [](TClientDataSet &ds) {
        for (const char *n :
             {"ENTNAHME1", "ENTNAHME2", "ENTNAHME3", "ENTNAHME4", "FOERDERUNG1", "FOERDERUNG2", "FOERDERUNG3"}) {
            const QString name = QLatin1String(n);
            // Only the number 1 gives true, the same test that flagsAusFeldern uses for the check
            // boxes.
            ds.fieldByName(name + QStringLiteral("BOOL"))->setAsBoolean(ds.fieldByName(name)->asInteger() == 1);
        }
    };
    fraGrid->dbgDaten->setColumns({{QStringLiteral("BELEG_NR"), QStringLiteral("Beleg Nr.")},
                                   {QStringLiteral("DATUM"), QStringLiteral("Datum")},
                                   {QStringLiteral("BETRAG"), QStringLiteral("Betrag")},
                                   {QStringLiteral("SPENDER_VORNAME"), QStringLiteral("Vorname")},
                                   {QStringLiteral("SPENDER_NAME"), QStringLiteral("Name")},
                                   {QStringLiteral("BUCHSTABEN"), QStringLiteral("Buchstaben")},
                                   {QStringLiteral("VEREIN_NAME"), QStringLiteral("Vereinsname")},
                                   {QStringLiteral("BEMERKUNG"), QStringLiteral("Bemerkung")},
                                   {QStringLiteral("SACHBEZEICHNUNG"), QStringLiteral("Sachbezeichnung")}});
}

// Builds the form once. The TDBEdit fields read and write cdsDaten through dscDaten on their own.
// Combo box, radio buttons, check boxes and masked dates have no such link: the handlers at the
// end of this method write them into the record, and zeigeQuittung, flagsAusFeldern, erzeugen and
// aenderen set them from it. A new widget of the second kind needs both directions.
void TfrmSpend::formularAnlegen()
{
    fraGrid->grbGrid->setTitle(QStringLiteral("Spendenliste:"));
    // Donor above booking on the left, the receipt on the right in a scroll
    // area of its own that scrolls only where the window is too small.
    auto *bereich = new QHBoxLayout;
    bereich->setSpacing(4);
    panBottomLayout->addLayout(bereich);
    auto *info = new QVBoxLayout;
    info->setSpacing(2);
    bereich->addLayout(info);

    // The donor.
    auto *grbSpender = new QGroupBox(QStringLiteral("Info des Zuwendenden: "), panBottom);
    grbSpender->setObjectName(QStringLiteral("grbSpender"));
    auto *gs = new QGridLayout(grbSpender);
    gs->setContentsMargins(6, 2, 6, 4);
    gs->setVerticalSpacing(2);
    // Places a caption in column 0 and an empty value label in column 1 of the row and returns the
    // value label, which zeigeSpender or zeigeQuittung fills later.
    auto infoLabel = [](QWidget *parent, QGridLayout *g, int zeile, const QString &titel, const char *name) {
        g->addWidget(new QLabel(titel, parent), zeile, 0);
        auto *l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        g->addWidget(l, zeile, 1);
        return l;
    };
    lblSpenderName = infoLabel(grbSpender, gs, 0, QStringLiteral("Name"), "lblSpenderName");
    lblSpenderVorname = infoLabel(grbSpender, gs, 1, QStringLiteral("Vorname"), "lblSpenderVorname");
    lblSpenderStrasse = infoLabel(grbSpender, gs, 2, QStringLiteral("Strasse"), "lblSpenderStrasse");
    lblSpenderHausnummer = infoLabel(grbSpender, gs, 3, QStringLiteral("Hausnummer"), "lblSpenderHausnummer");
    lblSpenderPLZ = infoLabel(grbSpender, gs, 4, QStringLiteral("PLZ"), "lblSpenderPLZ");
    lblSpenderOrt = infoLabel(grbSpender, gs, 5, QStringLiteral("Ort"), "lblSpenderOrt");
    lblSpenderTelefon = infoLabel(grbSpender, gs, 6, QStringLiteral("Telefon"), "lblSpenderTelefon");
    // This box holds the list mode: checked lists the receipts of all donors, unchecked those of
    // one. btnSpenden switches the same box, and its caption names the mode a click would lead to.
    cbAlleSpenden = new QCheckBox(QStringLiteral("Alle Spenden anzeigen"), grbSpender);
    cbAlleSpenden->setObjectName(QStringLiteral("cbAlleSpenden"));
    btnSpenden = new TQVRButton(grbSpender);
    btnSpenden->setObjectName(QStringLiteral("btnSpenden"));
    btnSpenden->setCaption(QStringLiteral("Alle Spenden anzeigen"));
    btnSpenden->setMinimumWidth(260);
    btnSpender = new TQVRButton(grbSpender);
    btnSpender->setObjectName(QStringLiteral("btnSpender"));
    btnSpender->setCaption(QStringLiteral("Alle Spender anzeigen"));
    btnSpender->setMinimumWidth(180);
    panSpenderWaehlen = new QLabel(QStringLiteral("Wählen Sie bitte den Spender aus!"), grbSpender);
    panSpenderWaehlen->setObjectName(QStringLiteral("panSpenderWaehlen"));
    panSpenderWaehlen->setStyleSheet(QStringLiteral("background: red; color: white; padding: 4px;"));
    panSpenderWaehlen->hide();
    // the panels keep their room when hidden: the fields below and beside
    // them stay where they are while the receipt is typed
    for (QLabel *panel : {panSpenderWaehlen}) {
        QSizePolicy sp = panel->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        panel->setSizePolicy(sp);
    }
    gs->addWidget(cbAlleSpenden, 7, 0, 1, 2);
    gs->addWidget(btnSpenden, 8, 0, 1, 2);
    gs->addWidget(btnSpender, 9, 0, 1, 2);
    gs->addWidget(panSpenderWaehlen, 10, 0, 1, 2);
    info->addWidget(grbSpender);

    // The booking.
    auto *grbBuchung = new QGroupBox(QStringLiteral("Buchung Info:"), panBottom);
    grbBuchung->setObjectName(QStringLiteral("grbBuchung"));
    auto *gb = new QGridLayout(grbBuchung);
    gb->setContentsMargins(6, 2, 6, 4);
    gb->setVerticalSpacing(2);
    lblBelegNr = infoLabel(grbBuchung, gb, 0, QStringLiteral("Beleg Nr."), "lblBelegNr");
    lblBuchungDatum = infoLabel(grbBuchung, gb, 1, QStringLiteral("Datum"), "lblBuchungDatum");
    lblBuchungBetrag = infoLabel(grbBuchung, gb, 2, QStringLiteral("Betrag"), "lblBuchungBetrag");
    lblGegenkonto = infoLabel(grbBuchung, gb, 3, QStringLiteral("Gegenkonto"), "lblGegenkonto");
    lblBuchungBemerkung = infoLabel(grbBuchung, gb, 4, QStringLiteral("Bemerkung"), "lblBuchungBemerkung");
    panNichtGebucht = new QLabel(QStringLiteral("Spende noch nicht gebucht!"), grbBuchung);
    panNichtGebucht->setObjectName(QStringLiteral("panNichtGebucht"));
    panNichtGebucht->setStyleSheet(QStringLiteral("background: red; color: white; padding: 4px;"));
    {
        // Keeps its room when hidden, like the donor notice, so the boxes do not jump while the
        // user moves between booked and unbooked receipts.
        QSizePolicy sp = panNichtGebucht->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        panNichtGebucht->setSizePolicy(sp);
    }
    gb->addWidget(panNichtGebucht, 5, 0, 1, 2);
    info->addWidget(grbBuchung);
    info->addStretch(1);

    // The receipt.
    grbQuittung = new QGroupBox(QStringLiteral("Zuwendungsbestätigung"), panBottom);
    grbQuittung->setObjectName(QStringLiteral("grbQuittung"));
    auto *g = new QGridLayout(grbQuittung);
    g->setContentsMargins(6, 2, 6, 4);
    g->setVerticalSpacing(3);
    // A length of 0 leaves the editor without a limit. The other lengths repeat the widths in
    // felderAnlegen, for example 200 for BEMERKUNG, and have to be changed together with them.
    auto dbEdit = [this](const char *name, const char *feld, int laenge = 0) {
        auto *e = new TDBEdit(grbQuittung);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(dscDaten);
        e->setDataField(QLatin1String(feld));
        if (laenge > 0)
            e->setMaxLength(laenge);
        return e;
    };
    // Makes the masked date editor that takes the place of a data-aware date while editing. It
    // starts hidden, and EnableEdit and DisableEdit swap the pair. With nothing typed, its text()
    // consists of the two dots only, a case freistellungVerlassen has to recognise.
    auto maske = [this](const char *name) {
        auto *e = new QLineEdit(grbQuittung);
        e->setObjectName(QLatin1String(name));
        e->setInputMask(QStringLiteral("99.99.9999;_"));
        new TGanzAuswahl(e);
        e->hide();
        return e;
    };
    auto label = [this](const QString &t) { return new QLabel(t, grbQuittung); };
    editBetrag = dbEdit("editBetrag", "BETRAG");
    editBuchstaben = dbEdit("editBuchstaben", "BUCHSTABEN", 500);
    {
        // words not typed show as the receipt prints them, in the text colour
        QPalette pal = editBuchstaben->palette();
        // Qt paints placeholders paler than text by default; here the words should look like real
        // content.
        pal.setColor(QPalette::PlaceholderText, pal.color(QPalette::Text));
        editBuchstaben->setPalette(pal);
    }
    dbeDatum = dbEdit("dbeDatum", "DATUM");
    medDatum = maske("medDatum");
    // The entries' positions 0 and 1 stand for SPEND_ART 1 and 2. Inserting an entry before them
    // would shift the stored kinds.
    cbxArt = new QComboBox(grbQuittung);
    cbxArt->setObjectName(QStringLiteral("cbxArt"));
    cbxArt->addItems({QStringLiteral("Geldzuwendung"), QStringLiteral("Sachzuwendung")});
    editVereinName = dbEdit("editVereinName", "VEREIN_NAME", 100);
    editVorsitzende = dbEdit("editVorsitzende", "VORSITZENDE", 150);
    editSteuernummer = dbEdit("editSteuernummer", "STEUERNUMMER", 50);
    editFinanzamt = dbEdit("editFinanzamt", "FINANZAMT", 100);
    dbeFreistellungErstelltAm = dbEdit("dbeFreistellungErstelltAm", "FREISTELLUNG_ERSTELLT_AM");
    medFreistellungErstelltAm = maske("medFreistellungErstelltAm");
    dbeFreistellungGueltigtAb = dbEdit("dbeFreistellungGueltigtAb", "FREISTELLUNG_GUELTIGT_AB");
    editFreistellungGueltigtFor = dbEdit("editFreistellungGueltigtFor", "FREISTELLUNG_GUELTIGT_FOR", 100);
    rbFoerderung1 = new QRadioButton(QStringLiteral("Wir sind wegen Förderung steuerbegünstigter Zwecke nach dem\n"
                                                    "letzten uns zugegangenen Freistellungsbescheid befreit"),
                                     grbQuittung);
    rbFoerderung1->setObjectName(QStringLiteral("rbFoerderung1"));
    rbFoerderung2 = new QRadioButton(QStringLiteral("Wir sind durch vorläufige Bescheinigung des Finanzamtes als\n"
                                                    "steuerbegünstigten Zwecken dienend anerkannt"),
                                     grbQuittung);
    rbFoerderung2->setObjectName(QStringLiteral("rbFoerderung2"));
    cbFoerderung3 = new QCheckBox(QStringLiteral("Es wird bestätigt, dass es sich nicht um einen Mitgliedsbeitrag "
                                                 "handelt"),
                                  grbQuittung);
    cbFoerderung3->setObjectName(QStringLiteral("cbFoerderung3"));
    grbErstattung = new QGroupBox(QStringLiteral("Es handelt sich um den Verzicht auf Erstattung von Aufwendungen"),
                                  grbQuittung);
    grbErstattung->setObjectName(QStringLiteral("grbErstattung"));
    auto *erst = new QHBoxLayout(grbErstattung);
    erst->setContentsMargins(6, 0, 6, 2);
    // Qt makes radio buttons with the same parent exclusive. With grbErstattung as their parent,
    // Ja and Nein form a group apart from the two Foerderung buttons, which are children of
    // grbQuittung.
    rbErstattungJa = new QRadioButton(QStringLiteral("Ja"), grbErstattung);
    rbErstattungJa->setObjectName(QStringLiteral("rbErstattungJa"));
    rbErstattungNein = new QRadioButton(QStringLiteral("Nein"), grbErstattung);
    rbErstattungNein->setObjectName(QStringLiteral("rbErstattungNein"));
    erst->addWidget(rbErstattungJa);
    erst->addWidget(rbErstattungNein);
    editBemerkung = dbEdit("editBemerkung", "BEMERKUNG", 200);
    grbSache = new QGroupBox(QStringLiteral("Sachzuwendung"), grbQuittung);
    grbSache->setObjectName(QStringLiteral("grbSache"));
    auto *sg = new QGridLayout(grbSache);
    sg->setContentsMargins(6, 2, 6, 2);
    sg->setVerticalSpacing(2);
    editSachBezeichnung = new TDBEdit(grbSache);
    editSachBezeichnung->setObjectName(QStringLiteral("editSachBezeichnung"));
    editSachBezeichnung->setDataSource(dscDaten);
    editSachBezeichnung->setDataField(QStringLiteral("SACHBEZEICHNUNG"));
    editSachBezeichnung->setMaxLength(70);
    sg->addWidget(new QLabel(QStringLiteral("Bezeichnung der Sache"), grbSache), 0, 0);
    sg->addWidget(editSachBezeichnung, 0, 1);
    const char *const herkunft[4] = {"Betriebsvermögen (Entnahmewert mit Umsatzsteuer)", "Privatvermögen",
                                     "Keine Angaben des Zuwendenden zur Herkunft",
                                     "Unterlagen zur Wertermittlung liegen vor"};
    // Box i goes into row i + 1, below the name of the item: box 0 sits in row 1 and writes
    // ENTNAHME1. The signal clicked comes from the user only, so setChecked in flagsAusFeldern
    // does not write back into the record.
    for (int i = 0; i < 4; ++i) {
        cbEntnahme[i] = new QCheckBox(QString::fromUtf8(herkunft[i]), grbSache);
        cbEntnahme[i]->setObjectName(QStringLiteral("cbEntnahme%1").arg(i + 1));
        sg->addWidget(cbEntnahme[i], i + 1, 0, 1, 2);
        connect(cbEntnahme[i], &QCheckBox::clicked, this, [this, i](bool an) {
            if (editing)
                cdsDaten->fieldByName(QLatin1String(kEntnahme[i]))->setAsInteger(an ? 1 : 0);
        });
    }
    grbSache->hide();

    // Display field and mask share one grid cell. As one of them is hidden at a time, swapping
    // them does not move the rest of the row.
    auto *datum = new QHBoxLayout;
    datum->addWidget(dbeDatum);
    datum->addWidget(medDatum);
    auto *freistellung = new QHBoxLayout;
    freistellung->addWidget(dbeFreistellungErstelltAm);
    freistellung->addWidget(medFreistellungErstelltAm);
    // z is the current grid row. Rows of several widgets raise it on a line of its own; further
    // down, the last widget of a row raises it with z++ in the call.
    int z = 0;
    g->addWidget(label(QStringLiteral("Betrag")), z, 0);
    g->addWidget(editBetrag, z, 1);
    g->addWidget(label(QStringLiteral("Datum")), z, 2);
    g->addLayout(datum, z, 3);
    g->addWidget(cbxArt, z, 4);
    ++z;
    g->addWidget(label(QStringLiteral("in Buchstaben")), z, 0);
    g->addWidget(editBuchstaben, z, 1, 1, 4);
    ++z;
    g->addWidget(label(QStringLiteral("Verein")), z, 0);
    g->addWidget(editVereinName, z, 1);
    g->addWidget(label(QStringLiteral("Vorsitzende(r)")), z, 2);
    g->addWidget(editVorsitzende, z, 3, 1, 2);
    ++z;
    g->addWidget(label(QStringLiteral("Steuernummer")), z, 0);
    g->addWidget(editSteuernummer, z, 1);
    g->addWidget(label(QStringLiteral("Finanzamt")), z, 2);
    g->addWidget(editFinanzamt, z, 3, 1, 2);
    ++z;
    g->addWidget(label(QStringLiteral("Freistellungsbescheid vom")), z, 0);
    g->addLayout(freistellung, z, 1);
    g->addWidget(label(QStringLiteral("gültig ab")), z, 2);
    g->addWidget(dbeFreistellungGueltigtAb, z, 3);
    ++z;
    g->addWidget(label(QStringLiteral("für den letzten Veranlagungszeitraum")), z, 0);
    g->addWidget(editFreistellungGueltigtFor, z, 1, 1, 4);
    ++z;
    g->addWidget(rbFoerderung1, z++, 0, 1, 5);
    g->addWidget(rbFoerderung2, z++, 0, 1, 5);
    g->addWidget(cbFoerderung3, z++, 0, 1, 5);
    g->addWidget(grbErstattung, z++, 0, 1, 5);
    g->addWidget(label(QStringLiteral("Spende für Förderung")), z, 0);
    g->addWidget(editBemerkung, z++, 1, 1, 4);
    g->addWidget(grbSache, z++, 0, 1, 5);
    auto *rollen = new TGanzerBereich(panBottom);
    rollen->setObjectName(QStringLiteral("scrQuittung"));
    rollen->setWidgetResizable(true);
    rollen->setFrameShape(QFrame::NoFrame);
    rollen->setWidget(grbQuittung);
    bereich->addWidget(rollen, 1);

    // The check answers true for a wrong date as well: datumVerlassen reports it by a red mark and
    // does not hold the user in the field.
    setExitCheck(medDatum, [this] {
        if (editing)
            datumVerlassen();
        return true;
    });
    setExitCheck(medFreistellungErstelltAm, [this] {
        if (editing)
            freistellungVerlassen();
        return true;
    });
    // The signal activated comes only with a choice by the user, so the setCurrentIndex in
    // zeigeQuittung does not call this handler again.
    connect(cbxArt, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (!editing)
            return;
        cdsDaten->fieldByName(QStringLiteral("SPEND_ART"))->setAsInteger(index + 1);
        // The new kind swaps the box for waived expenses against the box for donated goods, which
        // zeigeQuittung does from the field just set.
        zeigeQuittung();
    });
    // The numbers run against the order of the buttons: ERSTATTUNG 0 means Ja and 1 means Nein.
    // flagsAusFeldern reads them the same way.
    connect(rbErstattungJa, &QRadioButton::clicked, this, [this] {
        if (editing)
            cdsDaten->fieldByName(QStringLiteral("ERSTATTUNG"))->setAsInteger(0);
    });
    connect(rbErstattungNein, &QRadioButton::clicked, this, [this] {
        if (editing)
            cdsDaten->fieldByName(QStringLiteral("ERSTATTUNG"))->setAsInteger(1);
    });
    // Two columns store one choice, so each handler writes both; otherwise a change from one
    // button to the other would leave both at 1.
    connect(rbFoerderung1, &QRadioButton::clicked, this, [this] {
        if (!editing)
            return;
        cdsDaten->fieldByName(QStringLiteral("FOERDERUNG1"))->setAsInteger(1);
        cdsDaten->fieldByName(QStringLiteral("FOERDERUNG2"))->setAsInteger(0);
    });
    connect(rbFoerderung2, &QRadioButton::clicked, this, [this] {
        if (!editing)
            return;
        cdsDaten->fieldByName(QStringLiteral("FOERDERUNG1"))->setAsInteger(0);
        cdsDaten->fieldByName(QStringLiteral("FOERDERUNG2"))->setAsInteger(1);
    });
    connect(cbFoerderung3, &QCheckBox::clicked, this, [this](bool an) {
        if (editing)
            cdsDaten->fieldByName(QStringLiteral("FOERDERUNG3"))->setAsInteger(an ? 1 : 0);
    });
    connect(cbAlleSpenden, &QCheckBox::clicked, this, [this] { alleSpendenGeklickt(); });
    connectClick(btnSpenden, [this] {
        // setChecked does not emit clicked, so the handler of the check box has to be called
        // explicitly to reload the list.
        cbAlleSpenden->setChecked(!cbAlleSpenden->isChecked());
        alleSpendenGeklickt();
    });
    connectClick(btnSpender, [this] { btnSpenderClick(); });
}

// --- entry points ----------------------------------------------------------------

int TfrmSpend::DoID(int pSpenderId)
{
    // Browses without a preset receipt. A donor id of 0 or more opens that donor's list and a
    // negative one the list of all donors, as FormShow decides.
    TfrmSpend frm(QApplication::activeWindow());
    frm.iSpenderId = pSpenderId;
    frm.iState = TDataSetState::Browse;
    frm.iReturn = false;
    return frm.exec();
}

// Opens the window on a receipt by its id, or on a new one of the given kind. pReturn ends up in
// iReturn, which makes EnableEdit lock the new, save and discard buttons.
int TfrmSpend::DoID(int &pSpendQuittungID, int pSpendQuittungArt, TDataSetState pState, bool pReturn)
{
    TfrmSpend frm(QApplication::activeWindow());
    frm.iSpendQuittungID = pSpendQuittungID;
    frm.iSpendQuittungArt = pSpendQuittungArt;
    frm.iState = pState;
    frm.iReturn = pReturn;
    // -1 means that there is no receipt yet. Otherwise the receipt is loaded beforehand, because
    // Aktualisieren places the cursor by iSpendQuittung; if it is not found, the donor stays
    // undetermined as well.
    if (pSpendQuittungID != -1) {
        frm.iSpendQuittung = SpendBO::getInstance()->getSpendQuittung(vereinID(), pSpendQuittungID);
        frm.iSpenderId = frm.iSpendQuittung ? frm.iSpendQuittung->SpenderID : -1;
    }
    return frm.exec();
}

// Opens the window for the receipt of a booking, whose amount, date and note FormShow copies into
// the record. A new receipt starts as a money donation, while an existing one brings its own kind
// and donor.
int TfrmSpend::DoID(int &pSpendQuittungID, const std::shared_ptr<BuchungDTO> &pBuchung, TDataSetState pState,
                    bool pReturn)
{
    TfrmSpend frm(QApplication::activeWindow());
    frm.iSpendQuittungID = pSpendQuittungID;
    frm.iState = pState;
    frm.iReturn = pReturn;
    frm.iBuchung = pBuchung;
    frm.iSpendQuittungArt = 1;
    if (pSpendQuittungID != -1) {
        frm.iSpendQuittung = SpendBO::getInstance()->getSpendQuittung(vereinID(), pSpendQuittungID);
        if (frm.iSpendQuittung) {
            frm.iSpenderId = frm.iSpendQuittung->SpenderID;
            frm.iSpendQuittungArt = frm.iSpendQuittung->SpendArt;
        }
    }
    const int ergebnis = frm.exec();
    // speichern puts the id of the written receipt into iSpendQuittungID, so the caller can link
    // it to the booking. If nothing was saved, the caller gets its own number back.
    pSpendQuittungID = frm.iSpendQuittungID;
    return ergebnis;
}

// --- opening ------------------------------------------------------------------------

void TfrmSpend::FormShow()
{
    // The window is first made read-only and loaded, and only then is the requested state applied:
    // aenderen and erzeugen need open datasets, and aenderen works on the record Aktualisieren has
    // selected.
    TfrmCustomMainForm::FormShow();
    DisableEdit();
    Aktualisieren();
    switch (iState) {
    case TDataSetState::Edit:
        // The mode is set without a reload, since setChecked emits no clicked. The cursor thus
        // stays on the chosen receipt, and zeigeQuittung takes the donor from it.
        cbAlleSpenden->setChecked(true);
        aenderen();
        EnableEdit();
        if (iBuchung) {
            // The booking has priority over what the receipt held. These values are only in the
            // open record until the user saves.
            cdsDaten->fieldByName(QStringLiteral("BETRAG"))->setAsFloat(iBuchung->Betrag);
            cdsDaten->fieldByName(QStringLiteral("DATUM"))->setAsDateTime(iBuchung->Datum);
            // The mask is not linked to the field and would otherwise go on showing the date
            // aenderen put there.
            medDatum->setText(QVRFormat::dateToStr(iBuchung->Datum));
            if (!iBuchung->Bemerkung.isEmpty())
                cdsDaten->fieldByName(QStringLiteral("BEMERKUNG"))->setAsString(passend("BEMERKUNG", iBuchung->Bemerkung));
        }
        break;
    case TDataSetState::Insert:
        erzeugen();
        EnableEdit();
        // erzeugen has filled in a money donation, so the requested kind is set afterwards. Only 2
        // gives goods; 1 and any other number become 1.
        cbxArt->setCurrentIndex(iSpendQuittungArt == 2 ? 1 : 0);
        cdsDaten->fieldByName(QStringLiteral("SPEND_ART"))->setAsInteger(iSpendQuittungArt == 2 ? 2 : 1);
        zeigeQuittung();
        if (iBuchung) {
            cdsDaten->fieldByName(QStringLiteral("BETRAG"))->setAsFloat(iBuchung->Betrag);
            cdsDaten->fieldByName(QStringLiteral("DATUM"))->setAsDateTime(iBuchung->Datum);
            medDatum->setText(QVRFormat::dateToStr(iBuchung->Datum));
            // The club's purpose stays when the booking names none.
            if (!iBuchung->Bemerkung.isEmpty())
                cdsDaten->fieldByName(QStringLiteral("BEMERKUNG"))->setAsString(passend("BEMERKUNG", iBuchung->Bemerkung));
            // Replaces the -1 from erzeugen. The zeigeQuittung that follows then finds the booking
            // and fills its box in place of the red notice.
            cdsDaten->fieldByName(QStringLiteral("BUCHUNG_ID"))->setAsInteger(iBuchung->ID);
            zeigeQuittung();
        }
        break;
    default:
        // A donor chosen beforehand shows that donor's receipts; without one every receipt shows.
        cbAlleSpenden->setChecked(iSpenderId < 0);
        alleSpendenGeklickt();
        break;
    }
}

// --- editing protocol ------------------------------------------------------------

void TfrmSpend::Aktualisieren()
{
    TfrmCustomMainForm::Aktualisieren();
    // Closing, opening and locating move the cursor. Without the flag the scroll handler would
    // call zeigeQuittung in between and, in the mode for all donors, overwrite iSpenderId before
    // the right receipt is found.
    fAnzeigen = true;
    cdsDaten->disableControls();
    // The receipts are closed first and opened last, because their lookup fields read the two
    // other datasets.
    cdsDaten->close();
    cdsBuchung->close();
    cdsBuchung->open();
    cdsSpender->close();
    cdsSpender->open();
    // The wanted donor is sought first. If it is missing, the donor the cursor stands on after
    // opening serves for filter and captions, while iSpenderId keeps its value. With no donors at
    // all the filter asks for SPENDER_ID -1.
    bool gefunden = iSpenderId >= 0 && cdsSpender->locate(QStringLiteral("ID"), iSpenderId);
    if (!gefunden && !cdsSpender->isEmpty())
        gefunden = true; // the donor under the cursor
    const int spender = gefunden ? cdsSpender->fieldByName(QStringLiteral("ID"))->asInteger() : -1;
    const QString name = gefunden ? cdsSpender->fieldByName(QStringLiteral("VORNAME"))->asString() + QStringLiteral(" ")
                                        + cdsSpender->fieldByName(QStringLiteral("NAME"))->asString()
                                  : QString(QStringLiteral(" "));
    // The filter text is set in both modes; setFiltered decides whether it takes effect.
    cdsDaten->setFilter(QStringLiteral("SPENDER_ID = ") + QString::number(spender));
    if (cbAlleSpenden->isChecked()) {
        cdsDaten->setFiltered(false);
        fraGrid->grbGrid->setTitle(QStringLiteral("Spendenliste aller Spender"));
        btnSpenden->setCaption(QStringLiteral("Spendenliste von ") + name + QStringLiteral(" anzeigen"));
    } else {
        cdsDaten->setFiltered(true);
        fraGrid->grbGrid->setTitle(QStringLiteral("Spendenliste von ") + name);
        btnSpenden->setCaption(QStringLiteral("Alle Spenden anzeigen"));
    }
    cdsDaten->open();
    // Returns to the receipt selected before the reload. If it was deleted or the filter hides it,
    // the last one in date order becomes current and iSpendQuittung follows; an empty list leaves
    // it null.
    if (!(iSpendQuittung && cdsDaten->locate(QStringLiteral("ID"), iSpendQuittung->ID))) {
        cdsDaten->last();
        iSpendQuittung = cdsDaten->isEmpty() ? nullptr
                                             : SpendBO::getInstance()->getSpendQuittung(
                                                   vereinID(), cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    }
    cdsDaten->enableControls();
    fAnzeigen = false;
    const bool leer = cdsDaten->isEmpty();
    // During an edit these buttons are left as EnableEdit set them.
    if (!editing) {
        btnAendern->setEnabled(!leer);
        btnLoeschen->setEnabled(!leer);
    }
    if (leer) {
        cbxArt->setCurrentIndex(0);
        grbSache->hide();
        grbErstattung->show();
    }
    zeigeSpender();
    zeigeQuittung();
}

// Shows donor data only if cdsSpender stands exactly on iSpenderId and blanks the labels
// otherwise, so the address of a different donor does not appear. Callers have to locate the donor
// first.
void TfrmSpend::zeigeSpender()
{
    const bool da = cdsSpender->active() && !cdsSpender->isEmpty() && iSpenderId >= 0
                    && cdsSpender->fieldByName(QStringLiteral("ID"))->asInteger() == iSpenderId;
    auto text = [this, da](const char *feld) {
        return da ? cdsSpender->fieldByName(QLatin1String(feld))->asString() : QString();
    };
    lblSpenderName->setText(text("NAME"));
    lblSpenderVorname->setText(text("VORNAME"));
    lblSpenderStrasse->setText(text("STRASSE"));
    // trimmed removes the joining blank when one part is missing: number 12 without a suffix gives
    // "12", not "12 ".
    lblSpenderHausnummer->setText((text("HAUSENUMMER") + QStringLiteral(" ") + text("HAUSENUMMER_ZUSATZ")).trimmed());
    lblSpenderPLZ->setText(text("PLZ"));
    lblSpenderOrt->setText(text("ORT"));
    lblSpenderTelefon->setText((text("TELEFON_VORWAHL") + QStringLiteral(" ") + text("TELEFON_NUMMER")).trimmed());
}

// Copies the flag columns of the current record into buttons and boxes. Without a record it
// returns early and leaves them unchanged.
void TfrmSpend::flagsAusFeldern()
{
    if (!cdsDaten->active() || (cdsDaten->isEmpty() && !editing))
        return;
    auto an = [this](const char *feld) { return cdsDaten->fieldByName(QLatin1String(feld))->asInteger() == 1; };
    // Qt ignores setChecked(false) on the chosen button of an exclusive group. A change from the
    // first to the second button happens in the following line, where checking rbFoerderung2
    // releases rbFoerderung1.
    rbFoerderung1->setChecked(an("FOERDERUNG1"));
    rbFoerderung2->setChecked(an("FOERDERUNG2"));
    cbFoerderung3->setChecked(an("FOERDERUNG3"));
    for (int i = 0; i < 4; ++i)
        cbEntnahme[i]->setChecked(an(kEntnahme[i]));
    // 1 means Nein here; 0 selects Ja.
    if (an("ERSTATTUNG"))
        rbErstattungNein->setChecked(true);
    else
        rbErstattungJa->setChecked(true);
}

// Brings everything that is not linked to a field in line with the current record: kind, booking
// box, donor, flags and words. It may also be called with a closed or empty dataset, and then
// shows an unbooked money donation.
void TfrmSpend::zeigeQuittung()
{
    const bool vorhanden = cdsDaten->active() && (!cdsDaten->isEmpty() || editing);
    const int art = vorhanden ? cdsDaten->fieldByName(QStringLiteral("SPEND_ART"))->asInteger() : 1;
    cbxArt->setCurrentIndex(art == 2 ? 1 : 0);
    grbErstattung->setVisible(art != 2);
    grbSache->setVisible(art == 2);
    // -1 marks a receipt without a booking, as erzeugen writes it. The locate that follows also
    // moves cdsBuchung to the booking from which the labels are read.
    const int buchung = vorhanden ? cdsDaten->fieldByName(QStringLiteral("BUCHUNG_ID"))->asInteger() : -1;
    // also the first receipt, made from its booking
    if (buchung != -1 && cdsBuchung->locate(QStringLiteral("ID"), buchung)) {
        lblBelegNr->setText(cdsBuchung->fieldByName(QStringLiteral("BELEG_NR"))->asString());
        lblBuchungDatum->setText(QVRFormat::dateToStr(cdsBuchung->fieldByName(QStringLiteral("DATUM"))->asDateTime()));
        lblBuchungBetrag->setText(
            QVRFormat::formatFloat(kBetragFormat, cdsBuchung->fieldByName(QStringLiteral("BETRAG"))->asFloat()));
        lblGegenkonto->setText(cdsBuchung->fieldByName(QStringLiteral("G_KONTO_NR"))->asString() + QStringLiteral(" ")
                               + cdsBuchung->fieldByName(QStringLiteral("BEZEICHNUNG"))->asString());
        lblBuchungBemerkung->setText(cdsBuchung->fieldByName(QStringLiteral("BEMERKUNG"))->asString());
        panNichtGebucht->hide();
    } else {
        for (QLabel *l : {lblBelegNr, lblBuchungDatum, lblBuchungBetrag, lblGegenkonto, lblBuchungBemerkung})
            l->clear();
        panNichtGebucht->show();
    }
    // In the mode for all donors the donor follows the receipt under the cursor. Because
    // iSpenderId moves along, switching the mode afterwards lists the receipts of exactly this
    // donor.
    if (cbAlleSpenden->isChecked() && vorhanden && !cdsDaten->isEmpty()) {
        iSpenderId = cdsDaten->fieldByName(QStringLiteral("SPENDER_ID"))->asInteger();
        if (cdsSpender->locate(QStringLiteral("ID"), iSpenderId))
            btnSpenden->setCaption(QStringLiteral("Spendenliste von ")
                                   + cdsSpender->fieldByName(QStringLiteral("VORNAME"))->asString() + QStringLiteral(" ")
                                   + cdsSpender->fieldByName(QStringLiteral("NAME"))->asString()
                                   + QStringLiteral(" anzeigen"));
        zeigeSpender();
    }
    flagsAusFeldern();
    buchstabenZeigen();
}

// Extends the base class by the widgets without a field link and swaps the date fields for their
// masks. Whatever is enabled here has its counterpart in DisableEdit.
void TfrmSpend::EnableEdit()
{
    TfrmCustomMainForm::EnableEdit();
    // The grid is locked so that a click in it cannot move the cursor away from the record being
    // edited.
    fraGrid->setEnabled(false);
    for (auto [anzeige, maske] : {std::pair{dbeDatum, medDatum}, std::pair{dbeFreistellungErstelltAm, medFreistellungErstelltAm}}) {
        anzeige->hide();
        maske->show();
    }
    for (QWidget *w : {static_cast<QWidget *>(cbxArt), static_cast<QWidget *>(rbFoerderung1),
                       static_cast<QWidget *>(rbFoerderung2), static_cast<QWidget *>(cbFoerderung3),
                       static_cast<QWidget *>(rbErstattungJa), static_cast<QWidget *>(rbErstattungNein),
                       static_cast<QWidget *>(btnSpender)})
        w->setEnabled(true);
    for (QCheckBox *c : cbEntnahme)
        c->setEnabled(true);
    // Both controls reload the list, which closes cdsDaten and would lose the open record.
    cbAlleSpenden->setEnabled(false);
    btnSpenden->setEnabled(false);
    if (iReturn) {
        btnNeu->setEnabled(false);
        btnSpeichern->setEnabled(false);
        btnVerwerfen->setEnabled(false);
    }
}

void TfrmSpend::DisableEdit()
{
    TfrmCustomMainForm::DisableEdit();
    fraGrid->setEnabled(true);
    for (auto [anzeige, maske] : {std::pair{dbeDatum, medDatum}, std::pair{dbeFreistellungErstelltAm, medFreistellungErstelltAm}}) {
        maske->hide();
        anzeige->show();
        // An empty message takes the red mark off; otherwise an old error would reappear with the
        // mask at the next edit.
        QVRUtils::MarkFieldRed(maske, QString());
    }
    for (QWidget *w : {static_cast<QWidget *>(cbxArt), static_cast<QWidget *>(rbFoerderung1),
                       static_cast<QWidget *>(rbFoerderung2), static_cast<QWidget *>(cbFoerderung3),
                       static_cast<QWidget *>(rbErstattungJa), static_cast<QWidget *>(rbErstattungNein)})
        w->setEnabled(false);
    for (QCheckBox *c : cbEntnahme)
        c->setEnabled(false);
    cbAlleSpenden->setEnabled(true);
    btnSpenden->setEnabled(true);
    // A donor can be chosen only while the list shows a single one, since in the other mode the
    // receipt under the cursor determines the donor.
    btnSpender->setEnabled(!cbAlleSpenden->isChecked());
}

// cancel drops the record being typed and cancelUpdates the changes the dataset still holds. The
// database needs no undoing, because receipts are written only in speichern. The form is then
// redrawn from the record that is current again.
void TfrmSpend::verwerfen()
{
    if (cdsDaten->active()) {
        cdsDaten->cancel();
        cdsDaten->cancelUpdates();
    }
    panSpenderWaehlen->hide();
    zeigeQuittung();
}

QString TfrmSpend::passend(const char *feld, const QString &text) const
{
    // Texts copied onto the receipt are cut to their column.
    const int breite = cdsDaten->fieldByName(QLatin1String(feld))->size();
    // A text of 60 characters for STEUERNUMMER, width 50, keeps its first 50; a field of width 0
    // takes the text whole.
    return breite > 0 ? text.left(breite) : text;
}

// Appends a receipt and fills it with defaults, mostly from the club's master data. The record
// exists only in cdsDaten until speichern; switching the form to editing is left to the caller.
void TfrmSpend::erzeugen()
{
    const bool alle = cbAlleSpenden->isChecked();
    // The donor is preset only in the list of a single donor, and only if cdsSpender really stands
    // on it. In other cases -1 goes into the record, which requitedField refuses, so the user has
    // to choose.
    const int spender = !alle && !cdsSpender->isEmpty() && iSpenderId >= 0
                                && cdsSpender->fieldByName(QStringLiteral("ID"))->asInteger() == iSpenderId
                            ? iSpenderId
                            : -1;
    cdsDaten->append();
    auto setzen = [this](const char *feld, const QVariant &wert) {
        cdsDaten->fieldByName(QLatin1String(feld))->setAsVariant(wert);
    };
    const int verein = vereinID();
    setzen("ID", SpendBO::getInstance()->getNextSpendQuittungID(verein));
    // The first day of the register year is a date datumVerlassen accepts: for the year 2024 the
    // receipt starts with 01.01.2024.
    cdsDaten->fieldByName(QStringLiteral("DATUM"))->setAsDateTime(QVRFormat::fromQDate(QDate(vereinJahr(), 1, 1)));
    setzen("BETRAG", 0.0);
    setzen("SPEND_ART", 1);
    // Without a loaded club these fields stay empty and are left to the user.
    if (QVRVerein) {
        const VereinDTO &v = *QVRVerein;
        setzen("VEREIN_NAME", passend("VEREIN_NAME", v.Name));
        setzen("STEUERNUMMER", passend("STEUERNUMMER", v.Stammdaten->SteuerNummer));
        setzen("FINANZAMT", passend("FINANZAMT", v.Finanzamt->Bezeichnung));
        const QString vorsitz = QStringList{v.Vorsetzende->NameVorsatz, v.Vorsetzende->Vorname, v.Vorsetzende->Name}
                                    .join(QLatin1Char(' '));
        setzen("VORSITZENDE", passend("VORSITZENDE", vorsitz));
        // 0 stands for a date that was not entered. The field then stays null instead of receiving
        // the zero day of the calendar.
        if (v.Stammdaten->FreistellungErstelltAm != 0)
            cdsDaten->fieldByName(QStringLiteral("FREISTELLUNG_ERSTELLT_AM"))->setAsDateTime(v.Stammdaten->FreistellungErstelltAm);
        if (v.Stammdaten->FreistellungGueltigtAb != 0)
            cdsDaten->fieldByName(QStringLiteral("FREISTELLUNG_GUELTIGT_AB"))->setAsDateTime(v.Stammdaten->FreistellungGueltigtAb);
        setzen("FREISTELLUNG_GUELTIGT_FOR", passend("FREISTELLUNG_GUELTIGT_FOR", v.Stammdaten->FreistellungGueltigtFor));
        setzen("BEMERKUNG", passend("BEMERKUNG", v.Stammdaten->Vereinszweck));
    }
    setzen("BUCHUNG_ID", -1);
    // The usual case is preset: notice of exemption, no membership fee, no details on the origin
    // of goods and, with ERSTATTUNG 1, no waiver of expenses.
    setzen("FOERDERUNG1", 1);
    setzen("FOERDERUNG2", 0);
    setzen("FOERDERUNG3", 1);
    for (const char *e : kEntnahme)
        setzen(e, 0);
    setzen("ERSTATTUNG", 1);
    setzen("VEREIN_ID", verein);
    setzen("SPENDER_ID", spender);
    // The masks are filled by hand. The second one is cleared first, as it may still hold the date
    // of a receipt edited earlier.
    medDatum->setText(QVRFormat::dateToStr(cdsDaten->fieldByName(QStringLiteral("DATUM"))->asDateTime()));
    medFreistellungErstelltAm->clear();
    if (QVRVerein && QVRVerein->Stammdaten->FreistellungErstelltAm != 0)
        medFreistellungErstelltAm->setText(QVRFormat::dateToStr(QVRVerein->Stammdaten->FreistellungErstelltAm));
    // A donor id of 0 counts as not chosen too, in agreement with the test in speichern.
    panSpenderWaehlen->setVisible(spender == -1 || spender == 0);
    zeigeQuittung();
}

// Opens the current receipt for editing and fills the masks, which have no link to the record.
// iSpendQuittung is read again so that a later Aktualisieren returns to this receipt.
void TfrmSpend::aenderen()
{
    if (cdsDaten->isEmpty())
        return;
    cdsDaten->edit();
    iSpendQuittung =
        SpendBO::getInstance()->getSpendQuittung(vereinID(), cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    auto maske = [this](const char *feld, QLineEdit *m) {
        TField *f = cdsDaten->fieldByName(QLatin1String(feld));
        m->clear();
        // A null or zero date leaves the mask empty.
        if (!f->isNull() && f->asDateTime() != 0)
            m->setText(QVRFormat::dateToStr(f->asDateTime()));
    };
    maske("DATUM", medDatum);
    maske("FREISTELLUNG_ERSTELLT_AM", medFreistellungErstelltAm);
    flagsAusFeldern();
}

// Asks first, then deletes in the database through SpendBO. cdsDaten keeps showing the record
// until the caller reloads, as btnLoeschenClick does.
void TfrmSpend::loeschen()
{
    if (cdsDaten->isEmpty())
        return;
    if (!QVRUtils::AskDelete(
            QStringLiteral("Wollen Sie die ausgewählte Spendenquittung  mit den eingebenen Daten löschen?")))
        return;
    // The booking of a booked receipt loses its link as well.
    SpendBO::getInstance()->deleteSpendQuittung(vereinID(), cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    // With the pointer reset, Aktualisieren goes straight to the last receipt instead of seeking
    // the deleted one.
    iSpendQuittung.reset();
}

// A reminder only: it reports a donor still at -1 but changes nothing and returns no verdict.
void TfrmSpend::KetteRel()
{
    if (cdsDaten->active() && !cdsDaten->isEmpty() && cdsDaten->fieldByName(QStringLiteral("SPENDER_ID"))->asInteger() == -1)
        QVRUtils::ShowMessageDialog(QStringLiteral("Wählen Sie bitte zuerst den Zuwendenden aus!"),
                                    QVRUtils::mtInformation, QVRUtils::mbOK);
}

// The check of the base class comes first, then the donor. Here -1 is caught, the value erzeugen
// writes; speichern catches 0, which an empty field yields as a number.
bool TfrmSpend::requitedField()
{
    if (!TfrmCustomMainForm::requitedField(cdsDaten))
        return false;
    if (cdsDaten->fieldByName(QStringLiteral("SPENDER_ID"))->asInteger() == -1) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Wählen Sie bitte den Spender aus!"), QVRUtils::mtError,
                                    QVRUtils::mbOK);
        return false;
    }
    return true;
}

// Saves past the provider: the open record becomes a DTO, SpendBO writes it, and the list is read
// again from the database. Returns false without writing when no donor is set.
bool TfrmSpend::speichern()
{
    if (cdsDaten->fieldByName(QStringLiteral("SPENDER_ID"))->asInteger() == 0) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Wählen Sie bitte den Spender aus!"), QVRUtils::mtError,
                                    QVRUtils::mbOK);
        return false;
    }
    // The state has to be read while the record is still open, because the cancel further down
    // ends it. Edit leads to an update, a record from erzeugen to an insert.
    const bool aendern = cdsDaten->state() == TDataSetState::Edit;
    iSpendQuittung = SpendQuittungDTOA::toSpendQuittungDTO(*cdsDaten);
    if (aendern)
        SpendBO::getInstance()->updateSpendQuittung(iSpendQuittung);
    else
        SpendBO::getInstance()->insertSpendQuittung(iSpendQuittung);
    // Both values are kept for afterwards: DoID may hand the id to its caller, and Aktualisieren
    // filters by the donor.
    iSpendQuittungID = iSpendQuittung->ID;
    iSpenderId = iSpendQuittung->SpenderID;
    // Has to be false before the reload, since Aktualisieren sets the change and delete buttons
    // only outside an edit, and zeigeQuittung takes editing as a sign of an open record.
    editing = false;
    // SpendBO has already stored the receipt. The local copy is dropped so that it does not remain
    // in the dataset as a pending change.
    cdsDaten->cancel();
    cdsDaten->cancelUpdates();
    Aktualisieren();
    cdsDaten->locate(QStringLiteral("ID"), iSpendQuittungID);
    return true;
}

// --- handlers -------------------------------------------------------------------------

void TfrmSpend::datumVerlassen()
{
    // An unreadable date is marked red and the field keeps its old value. A readable one is
    // stored, but a year other than the register year is marked as well: with register year 2024,
    // 15.03.2023 goes into DATUM and the mask turns red.
    const QString text = medDatum->text();
    bool ok = false;
    const TDateTime datum = QVRFormat::strToDateTime(text.trimmed(), &ok);
    const QString kein = QStringLiteral("Die Eingabe \"") + text + QStringLiteral("\" ist kein gültiges Datum. ");
    if (!ok || datum == 0) {
        QVRUtils::MarkFieldRed(medDatum, kein);
    } else {
        cdsDaten->fieldByName(QStringLiteral("DATUM"))->setAsDateTime(datum);
        if (QVRFormat::toQDate(datum).year() != vereinJahr())
            QVRUtils::MarkFieldRed(medDatum, kein + QStringLiteral("\r") + QStringLiteral("nur aktuelles Jahr möglich!"));
        else
            QVRUtils::MarkFieldRed(medDatum, QString());
    }
    // The mask finally shows what the field holds. After an unreadable entry the previous date
    // returns, while the message still quotes what was typed.
    TField *f = cdsDaten->fieldByName(QStringLiteral("DATUM"));
    if (!f->isNull() && f->asDateTime() != 0)
        medDatum->setText(QVRFormat::dateToStr(f->asDateTime()));
}

void TfrmSpend::freistellungVerlassen()
{
    const QString text = medFreistellungErstelltAm->text();
    // An untouched mask consists of dots alone. This date is optional, so an empty entry clears
    // the field and is not treated as an error.
    if (QString(text).remove(QLatin1Char('.')).trimmed().isEmpty()) {
        cdsDaten->fieldByName(QStringLiteral("FREISTELLUNG_ERSTELLT_AM"))->clear();
        QVRUtils::MarkFieldRed(medFreistellungErstelltAm, QString());
        return;
    }
    bool ok = false;
    const TDateTime datum = QVRFormat::strToDateTime(text.trimmed(), &ok);
    // Unlike in datumVerlassen, the wrong entry stays in the mask for correction, and the field
    // keeps its previous value.
    if (!ok || datum == 0) {
        QVRUtils::MarkFieldRed(medFreistellungErstelltAm,
                               QStringLiteral("Die Eingabe \"") + text + QStringLiteral("\" ist kein gültiges Datum. "));
        return;
    }
    QVRUtils::MarkFieldRed(medFreistellungErstelltAm, QString());
    cdsDaten->fieldByName(QStringLiteral("FREISTELLUNG_ERSTELLT_AM"))->setAsDateTime(datum);
}

void TfrmSpend::alleSpendenGeklickt()
{
    // Remembers the receipt under the cursor so that the reload finds it again in the new mode,
    // provided the new list contains it.
    if (!cdsDaten->isEmpty() && !editing)
        iSpendQuittung = SpendBO::getInstance()->getSpendQuittung(
            vereinID(), cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    btnSpender->setEnabled(!cbAlleSpenden->isChecked());
    Aktualisieren();
}

void TfrmSpend::btnSpenderClick()
{
    // The list window receives the present donor and returns the choice in the same variable. A
    // negative id means that no donor was chosen and leaves everything as it was.
    int id = iSpenderId;
    TfrmSpenderListe::DoIt(id);
    if (id < 0)
        return;
    iSpenderId = id;
    if (!editing && !cdsDaten->isEmpty())
        iSpendQuittung = SpendBO::getInstance()->getSpendQuittung(
            vereinID(), cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    // During an edit only the donor number in the record changes, because Aktualisieren would
    // close cdsDaten and lose the input. cdsSpender is reopened to read the current donor data and
    // placed on the donor, as zeigeSpender requires.
    if (editing) {
        cdsDaten->fieldByName(QStringLiteral("SPENDER_ID"))->setAsInteger(id);
        cdsSpender->close();
        cdsSpender->open();
        cdsSpender->locate(QStringLiteral("ID"), id);
        zeigeSpender();
    } else {
        Aktualisieren();
    }
    panSpenderWaehlen->hide();
}

// --- buttons -----------------------------------------------------------------------------

void TfrmSpend::btnLoeschenClick()
{
    // Deleting is refused during an edit. The reload runs even if the user declines the question.
    if (editing)
        return;
    loeschen();
    Aktualisieren();
}
