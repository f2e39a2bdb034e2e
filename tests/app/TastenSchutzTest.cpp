// One key never loses the treasurer's work, in every window that edits
// records: after Speichern and after Verwerfen the next Enter deletes
// nothing, Escape asks before typed work goes, and a store the database
// refuses leaves the window editing with what was typed.
#include "KostenrechnungUmgebung.h"
#include "ShellTestSupport.h"

#include "app/U_BasicForm.h"
#include "app/buchung/U_AuslaendischBuchung.h"
#include "app/buchung/U_Buchung.h"
#include "app/inventar/U_Inventar.h"
#include "app/kontenplan/U_Inventarplan.h"
#include "app/kontenplan/U_Kontenplan.h"
#include "app/kontenplan/U_KontoEroeffnen.h"
#include "app/kontenplan/U_Kostenstellen.h"
#include "app/kosten/U_Abrechnung.h"
#include "app/kosten/U_AbrechnungAusBuchhaltung.h"
#include "app/kosten/U_AbrechnungManuell.h"
#include "app/kosten/U_Kostenverteilen.h"
#include "app/kosten/U_Planung.h"
#include "app/spenden/U_Spend.h"
#include "app/spenden/U_Spender.h"
#include "app/stammdaten/U_Stammdaten.h"
#include "app/steuer/U_EUER.h"
#include "app/steuer/U_EUERKonto.h"
#include "app/inventar/U_InventarVerteilen.h"
#include "bookkeeping/BO_Spend.h"
#include "tax/BO_EUER.h"
#include "common/QVRUtils.h"
#include "common/ui/QVREdit.h"
#include "data/DTO_Adresse.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Spender.h"
#include "data/DTO_SpendQuittung.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSqlQuery>
#include <QToolButton>
#include <QTabBar>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using U = TKostenrechnungUmgebung;

// A failed ASSERT here leaves this helper alone and not the step that called it, so callers check
// the state they need after the click.
void klick(QWidget *b)
{
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// A button of the window by its name (the line buttons of the income
// statement are tool buttons).
QWidget *knopf(QWidget *w, const char *name) { return w->findChild<QWidget *>(QLatin1String(name)); }

// A window that edits records, opened as the program opens it.
struct Fenster
{
    // Label in the failure traces and also the key by which nach() finds the entry, so it has to
    // stay unique across both lists.
    const char *name;
    // imFenster compares this with the Qt class name of the window that appeared, since the
    // entries cast the window to their own type with static_cast.
    const char *klasse;
    const char *tabelle;   // the table its Speichern writes; none where it hands its values back
    // Has to return after the window has closed: imFenster checks right after this call whether
    // the window was shown.
    std::function<void()> oeffnen;
    // Starts an entry and types into its fields as the user does; the field
    // typed last, which keeps the focus.
    std::function<QWidget *(TfrmBasicForm *)> eingeben;
    // The defaults let an entry end after eingeben. An entry that names other buttons gives both
    // values, as in "btnOK", nullptr.
    const char *speichern = "btnSpeichern";
    const char *verwerfen = "btnVerwerfen";   // none where Abbrechen discards
    // What a window without a table handed back to its caller, as text.
    std::function<std::string()> zurueck = {};
};

// Runs act on the window as soon as it is shown; a window act left open is
// closed without a question, so that a failure never blocks the run.
void imFenster(const Fenster &f, const std::function<void(TfrmBasicForm *)> &act)
{
    // Stays false when the opening call returns without showing a window. Without this flag such a
    // run would pass although act and its checks never ran.
    bool gezeigt = false;
    // Set up before oeffnen is called, because that call keeps control while the window is open
    // and act has to run inside it.
    whenShown<TfrmBasicForm>([&](TfrmBasicForm *w) {
        gezeigt = true;
        showActive(*w);
        EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()), QString::fromLatin1(f.klasse));
        act(w);
        // Also the ordinary way out where act leaves the window open, for example after the answer
        // Abbrechen in an entry without a discard button. The result 2 differs from the 1 that
        // UStZahlen takes as OK.
        if (w->isVisible())
            w->done(2);
    });
    f.oeffnen();
    EXPECT_TRUE(gezeigt) << f.name;
}

// What the field holds as entered: an amount the field shows formatted once
// it is left ("1200" as "1.200,00") counts as the same, a box its tick.
std::string eingabe(const QWidget *feld)
{
    if (const auto *box = qobject_cast<const QAbstractButton *>(feld))
        return box->isChecked() ? "angekreuzt" : "leer";
    // Whatever is not a button must be a line edit here, because the result of the cast is used at
    // once.
    const QString text = qobject_cast<const QLineEdit *>(feld)->text();
    bool zahl = false;
    // The points are removed from a copy, so text keeps them for the fallback. "1.200,00" becomes
    // "1200,00" and then "1200.00", and a plain "1200" gives "1200.00" too. "Zeltmiete" does not
    // parse and is returned as typed.
    const double wert = QLocale(QLocale::German).toDouble(QString(text).remove(QLatin1Char('.')), &zahl);
    return (zahl ? QString::number(wert, 'f', 2) : text).toStdString();
}

// Confirms the next message box: the notice a window shows as it opens.
void hinweisBestaetigen()
{
    // The box does not exist yet when this is called, and the call that opens it blocks. So a
    // timer looks for it every 10 ms from inside the event loop, and it deletes itself once it has
    // found one.
    auto *uhr = new QTimer;
    uhr->setInterval(10);
    QObject::connect(uhr, &QTimer::timeout, [uhr] {
        // Read anew at each tick, since the box may appear at any time after the timer has
        // started.
        QDialog *box = QVRMessageDialog;
        if (!box || !box->isVisible())
            return;
        // Stopped before the box is answered, so that a further tick cannot confirm a second box.
        uhr->stop();
        uhr->deleteLater();
        // The box is closed in the next pass of the event loop and not inside the timer's own
        // call. With box as the context object, Qt drops the call if the box is destroyed first.
        QTimer::singleShot(0, box, [box] { box->done(QVRUtils::mrOk); });
    });
    uhr->start();
}

// The window edits a record: its Speichern can be pressed.
bool bearbeitet(TfrmBasicForm *w, const Fenster &f)
{
    // A missing button counts as not editing, and so does a closed window, because its children
    // are no longer visible.
    QWidget *speichern = knopf(w, f.speichern);
    return speichern && speichern->isVisible() && speichern->isEnabled();
}

// Tells a delete button by its type and object name. No widget at all gives false, so the result
// of focusWidget() can be passed in directly.
bool loeschKnopf(const QWidget *w)
{
    // The first letter is left out of the search text so that both "btnLoeschen" and a name
    // starting with "loeschen" match in this case-sensitive comparison.
    return w && qobject_cast<const TQVRButton *>(w) && w->objectName().contains(QLatin1String("oeschen"));
}

// SetUp fills the database with one record or more for the windows to work on and describes the
// windows in two lists, which the tests walk through. Within one test the windows share the same
// database, so what one of them stores is still there when the next one opens.
class TastenSchutzTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuchungBO *buchungen = BuchungBO::getInstance();
        auto kasse = buchungen->getKontoByNummer(U::kVerein, 100);
        kasse->Status.clear();
        buchungen->updateKonto(kasse);
        k.buchung(1000, 999);   // the opening balance
        // all in the ideal area, as the booking window stores it
        auto zelt = k.buchung(-200, 650);
        zelt->IAnteil = 100;
        zelt->IBetrag = zelt->Betrag;
        zelt->BemessungsGrundlage = zelt->Betrag;
        buchungen->updateBuchung(zelt);
        // The entry for the booking window finds its row by this ID. The lambda reads the member
        // when it runs, long after SetUp has ended.
        buchung = zelt->ID;
        // A local of SetUp, so the entry that needs it captures it by value; a reference would
        // dangle by the time the window opens. Of the -100 a part of -60 is assigned.
        const int geteilt = k.buchung(-100, 650)->ID;
        k.zuteilen(geteilt, 1, -60);
        // The row for account 650 that the delete test later looks up and removes in the planning
        // window.
        k.planen(2015, 650, -300);
        QVRVerein = VereinBO::getInstance()->getVerein(U::kVerein);
        StammdatenDTO &stamm = *QVRVerein->Stammdaten;
        stamm.SteuerNummer = QStringLiteral("12/345/67890");
        // all four areas count in the income statement: it opens without asking
        stamm.IsEuerIZugeordnet = stamm.IsEuerVZugeordnet = stamm.IsEuerZZugeordnet = stamm.IsEuerWZugeordnet = 1;
        VereinBO::getInstance()->updateVerein(QVRVerein);
        EuerBO::getInstance()->refresh();
        // The donor comes before the receipt, which stores the donor's ID.
        spender = spenderAnlegen(QStringLiteral("Schmidt"));
        quittung(spender);
        // The dialog functions are shared state that outlives the fixture, so they are reset here
        // and again in TearDown. Otherwise the replacement below would reach into later tests.
        TfrmBuchung::dialoge() = {};
        // Returns 1 at once in place of a dialog that would wait for an answer.
        TfrmBuchung::dialoge().BuchungInfo = [](int, const QString &, double) { return 1; };

        // The entries of this list keep the default button names, and the Enter test relies on
        // that: it presses f.verwerfen without checking it for null. A window without a discard
        // button belongs in the other list.
        fenster = {
            {"Laufende Buchhaltung", "TfrmBuchung", "BUCHUNG",
             [] {
                 int kommvon = 0;
                 TfrmBuchung::DoIt(kommvon, 100);
             },
             [this](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmBuchung *>(w);
                 // Moves to the booking made in SetUp first, because btnAendern works on the
                 // current row and the list holds further bookings.
                 EXPECT_TRUE(f->cdsDaten->locate(QStringLiteral("ID"), QVariant(buchung)));
                 klick(f->btnAendern);
                 // What an entry types must differ from what is stored. The answer Ja expects the
                 // table to have changed, and the same text again would fail there.
                 einfuegen(f->editBemerkung, QStringLiteral("Zeltmiete"));
                 return f->editBemerkung;
             }},
            {"Inventar", "TfrmInventar", "INVENTAR",
             [] {
                 int kommvon = 0;
                 TfrmInventar::DoIt(kommvon);
             },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmInventar *>(w);
                 klick(f->btnNeu);
                 tippen(f->editNummer, QStringLiteral("220"), f->editBeschreibung);
                 tippen(f->medADatum, QStringLiteral("01.07.2015"), f->editABetrag);
                 // The amount goes in last and the field is not left afterwards, so the focus
                 // stays where the leaving test asserts it to be.
                 einfuegen(f->editABetrag, QStringLiteral("1200"));
                 return f->editABetrag;
             }},
            {"Abrechnung", "TfrmAbrechnung", "ABRECHNUNG",
             [] {
                 int kommvon = 0;
                 int nummer = 1;
                 TfrmAbrechnung::DoIt(kommvon, nummer);
             },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmAbrechnung *>(w);
                 klick(f->btnAendern);
                 einfuegen(f->dbeBemerkung, QStringLiteral("Zelt"));
                 return f->dbeBemerkung;
             }},
            {"Abrechnung aus der Buchhaltung", "TfrmAbrechnungAusBuchhaltung", "ABRECHNUNG",
             [geteilt] { TfrmAbrechnungAusBuchhaltung::DoIt(1, geteilt); },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmAbrechnungAusBuchhaltung *>(w);
                 klick(f->btnAendern);
                 einfuegen(f->dbeBemerkung, QStringLiteral("Zeltmiete"));
                 return f->dbeBemerkung;
             }},
            {"Planung", "TfrmPlanung", "PLANUNG",
             [] {
                 int kommvon = 0;
                 int nummer = 1;
                 TfrmPlanung::DoIt(kommvon, nummer);
             },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmPlanung *>(w);
                 klick(f->btnAendern);
                 // Differs from the -300 planned in SetUp, so that storing it changes the row.
                 einfuegen(f->dbePlanungWert, QStringLiteral("250,00-"));
                 return f->dbePlanungWert;
             }},
            {"Spendenquittung", "TfrmSpend", "SPEND_QUITTUNG", [] { TfrmSpend::DoID(-1); },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmSpend *>(w);
                 klick(f->btnAendern);
                 einfuegen(f->editBemerkung, QStringLiteral("Jugendarbeit"));
                 return f->editBemerkung;
             }},
            {"Kostenstellen", "TfrmKostenstellen", "KOSTENSTELLE", [] { TfrmKostenstellen::DoIt(); },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmKostenstellen *>(w);
                 klick(f->btnAendern);
                 einfuegen(f->editBezeichnung, QStringLiteral("Sommerfest am See"));
                 return f->editBezeichnung;
             }},
            {"Spender", "TfrmSpender", "SPENDER",
             [this] {
                 // A copy, so that the member keeps the donor's ID for the next opening whatever
                 // DoIt does with its argument.
                 int id = spender;
                 TfrmSpender::DoIt(id, 0);
             },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmSpender *>(w);
                 klick(f->btnAendern);
                 einfuegen(f->editName, QStringLiteral("Schmidt-Lange"));
                 return f->editName;
             }},
        };
        // Here an entry may set verwerfen to null. Tests that run over this list check the pointer
        // before they press the button.
        ohneLoeschen = {
            {"Stammdaten", "TfrmStammdaten", "ADRESSE",
             [] {
                 int kommvon = 0;
                 TfrmStammdaten::DoIt(kommvon);
             },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmStammdaten *>(w);
                 klick(f->btnAendern);
                 // a change in one field, then the cursor in the next
                 einfuegen(f->findChild<TDBEdit *>(QStringLiteral("dbeHAUSENUMMER")), QStringLiteral("3a"));
                 auto *zusatz = f->findChild<TDBEdit *>(QStringLiteral("dbeHAUSENUMMER_ZUSATZ"));
                 // The focus ends in the second field while the first one already holds a finished
                 // change. Leaving must therefore count a change in a field that has lost the
                 // focus as well.
                 einfuegen(zusatz, QStringLiteral("b"));
                 return zusatz;
             }},
            {"Kontenplan", "TfrmKontenplan", "KONTO", [] { TfrmKontenplan::DoIt(); },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmKontenplan *>(w);
                 // Account 650 is the one the bookings and the plan of SetUp use.
                 EXPECT_TRUE(f->cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(650)));
                 klick(f->btnAendern);
                 einfuegen(f->editBezeichnung, QStringLiteral("Zeltmiete"));
                 return f->editBezeichnung;
             }},
            {"Inventarplan", "TfrmInventarplan", "INVENTAR_KONTO", [] { TfrmInventarplan::DoIt(); },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmInventarplan *>(w);
                 klick(f->btnAendern);
                 einfuegen(f->editBezeichnung, QStringLiteral("Rechner"));
                 return f->editBezeichnung;
             }},
            {"Kosten verteilen", "TfrmKostenverteilen", "KONTO", [] { TfrmKostenverteilen::DoIt(); },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmKostenverteilen *>(w);
                 EXPECT_TRUE(f->cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(650)));
                 klick(f->btnAendern);
                 // The four shares add up to 100 (40 + 0 + 0 + 60). The last one typed is
                 // returned, as it keeps the focus.
                 einfuegen(f->dbeAnteil[0], QStringLiteral("40"));
                 einfuegen(f->dbeAnteil[1], QStringLiteral("0"));
                 einfuegen(f->dbeAnteil[2], QStringLiteral("0"));
                 einfuegen(f->dbeAnteil[3], QStringLiteral("60"));
                 return f->dbeAnteil[3];
             }},
            {"Verteilung der Abschreibung", "TfrmInventarverteilen", "STAMMDATEN", [] { TfrmInventarverteilen::DoIt(); },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmInventarverteilen *>(w);
                 klick(f->btnAendern);
                 // The first element gives the pair's type, int and const char *, and the braces
                 // after it take that type over.
                 for (const auto &[bereich, prozent] : {std::pair{0, "40"}, {1, "0"}, {2, "0"}, {3, "60"}})
                     einfuegen(f->editProzent[bereich], QString::fromLatin1(prozent));
                 return f->editProzent[3];
             },
             "btnSpeichern", nullptr},
            {"EÜR Zeile", "TfrmEuerKonto", "EUER_KONTO", [] { TfrmEuerKonto::DoIt(QStringLiteral("6004304")); },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmEuerKonto *>(w);
                 klick(f->btnAendern);
                 // A check box has no text to type, so the space key toggles it as a user would.
                 // The state is thereby the opposite of the stored one, and eingabe reports it as
                 // "angekreuzt" or "leer".
                 f->chbVZuordnung->setFocus();
                 QTest::keyClick(f->chbVZuordnung, Qt::Key_Space);
                 return f->chbVZuordnung;
             }},
            {"EÜR", "TfrmEUER", "EUER_KONTO",
             [] {
                 // Has to come before DoIt, which does not return while the notice is open.
                 hinweisBestaetigen();
                 TfrmEUER::DoIt();
             },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmEUER *>(w);
                 // The page is turned first, because knopf finds a button on a hidden page as well
                 // and the click is meant for a visible one.
                 f->TabEuer->setCurrentIndex(2);
                 // The number in the name picks the line of the statement. The edit field and the
                 // two button names at the end of this entry carry the same number and have to
                 // change together.
                 klick(knopf(f, "btnAendern6006401"));
                 auto *betrag = f->findChild<TQVREdit *>(QStringLiteral("Edit6006401"));
                 einfuegen(betrag, QStringLiteral("777"));
                 return betrag;
             },
             "btnSpeichern6006401", "btnVerwerfen6006401"},
            // OK stores the dialog's one record; Abbrechen discards it.
            {"Manuelle Eingabe", "TfrmAbrechnungManuell", "BUCHUNG",
             [] {
                 int id = -1;
                 TfrmAbrechnungManuell::DoIt(1, QStringLiteral("Sommerfest"), id);
             },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmAbrechnungManuell *>(w);
                 // There is no click on btnAendern before this: typing can start as soon as the
                 // dialog is open.
                 einfuegen(f->dbeBetrag, QStringLiteral("75,00-"));
                 einfuegen(f->dbeGKontoNr, QStringLiteral("650"));
                 einfuegen(f->dbeBemerkung, QStringLiteral("Getränke aus dem Vorjahr"));
                 return f->dbeBemerkung;
             },
             "btnOK", nullptr},
            // OK stores the opening balance of the cash account; Abbrechen discards it.
            {"Eröffnungssaldo", "TfrmKontoEroeffnen", "BUCHUNG", [] { TfrmKontoEroeffnen::DoIt(100); },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmKontoEroeffnen *>(w);
                 // Differs from the opening balance of 1000 booked in SetUp. Both "1.250,00" and
                 // "1250" compare as "1250.00" in eingabe.
                 einfuegen(f->editSaldo, QStringLiteral("1.250,00"));
                 return f->editSaldo;
             },
             "btnOK", nullptr},
            // OK hands the figures back to the booking.
            {"USt-Zahlen von Hand", "TfrmAuslaendischBuchung", nullptr, [this] { ustZahlen.oeffnen(); },
             [](TfrmBasicForm *w) -> QWidget * {
                 auto *f = static_cast<TfrmAuslaendischBuchung *>(w);
                 // Differs from the 100 that UStZahlen starts with, so text() changes once OK
                 // hands the figures back.
                 einfuegen(f->editBemessungsgrundlage, QStringLiteral("250"));
                 return f->editBemessungsgrundlage;
             },
             "btnOK", nullptr, [this] { return ustZahlen.text(); }},
        };
    }

    void TearDown() override { TfrmBuchung::dialoge() = {}; }

    // The leading :: reaches the free function of the same name. Without it the lookup would stop
    // at this member, which takes a single argument.
    static int spenderAnlegen(const QString &name) { return ::spenderAnlegen(U::kVerein, 2015, name); }

    // Stores one receipt over 10 for the donor, so that the receipt window has a record to change.
    // The ID is fetched first, and -1 stands where a booking's ID would go.
    void quittung(int spenderId)
    {
        SpendBO *spenden = SpendBO::getInstance();
        auto q = std::make_shared<SpendQuittungDTO>();
        q->ID = spenden->getNextSpendQuittungID(U::kVerein);
        q->SpendArt = 1;
        q->Datum = QVRFormat::fromQDate(QDate(2015, 4, 1));
        q->Betrag = 10;
        q->BuchungID = -1;
        q->SpenderID = spenderId;
        q->VereinID = U::kVerein;
        spenden->insertSpendQuittung(q);
    }

    // Every row the club-year holds in the table, as text, to see whether a window wrote it.
    std::string inhalt(const char *tabelle)
    {
        QSqlQuery q(k.db.database());
        q.setForwardOnly(true);
        // A table name cannot be bound as a query value, so it is put into the text. The table
        // needs a VEREIN_ID column. If the query fails, the failure is recorded and the result is
        // empty.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 WHERE VEREIN_ID = %2").arg(QLatin1String(tabelle)).arg(U::kVerein)))
            << tabelle;
        const int spalten = q.record().count();
        QStringList zeilen;
        while (q.next()) {
            QStringList werte;
            // NULL and an empty string both become empty text, so a change from one to the other
            // does not show in the comparison.
            for (int i = 0; i < spalten; ++i)
                werte << q.value(i).toString();
            zeilen << werte.join(QLatin1Char('|'));
        }
        // The query sets no order, so the rows are sorted here. Otherwise the same rows delivered
        // in another order would look like a write.
        zeilen.sort();
        return zeilen.join(QLatin1Char('\n')).toStdString();
    }

    // Gives the entry with this name from either list. The reference points into the fixture's
    // list and holds as long as that list is not changed.
    const Fenster &nach(const char *name) const
    {
        for (const QList<Fenster> *liste : {&fenster, &ohneLoeschen})
            for (const Fenster &f : *liste)
                if (QLatin1String(f.name) == QLatin1String(name))
                    return f;
        // There is no entry to refer to for an unknown name. The exception ends the test as failed
        // and carries the name.
        throw std::logic_error(name);
    }

    // Counts the rows of the whole table and not just those of the club, unlike inhalt. That is
    // enough to see a delete.
    int zeilen(const char *tabelle) { return k.db.count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabelle)); }

    // The figures of a booking's VAT pre-declaration as the booking window
    // hands them to their dialog and takes them back: the dialog's figures
    // after OK (result 1), else its own.
    struct UStZahlen
    {
        double bmg = 100, ust = 19, vst = 0;
        bool manuell = false;
        QString ustId = QStringLiteral("ATU12345678");

        // The reset comes before the dialog opens, so a state read while it is shown holds the
        // starting figures and not those of an earlier run.
        void oeffnen()
        {
            *this = {};
            // The dialog works on a separate copy. With a result other than 1 the copy is dropped,
            // and text() still gives the starting figures.
            UStZahlen z;
            if (TfrmAuslaendischBuchung::DoIt(z.bmg, z.ust, z.vst, z.manuell, z.ustId, true) == 1)
                *this = z;
        }
        std::string text() const
        {
            // The starting figures read "100|19|0|0|ATU12345678"; with the entry's 250 taken over,
            // the first part changes.
            return QStringLiteral("%1|%2|%3|%4|%5").arg(bmg).arg(ust).arg(vst).arg(manuell).arg(ustId).toStdString();
        }
    };

    // What the window wrote: its table's rows, or what it handed back.
    std::string stand(const Fenster &f) { return f.zurueck ? f.zurueck() : inhalt(f.tabelle); }

    // GoogleTest builds a new fixture object for each test, so this environment is constructed
    // anew before SetUp runs.
    U k;
    UStZahlen ustZahlen;
    int buchung = -1;
    int spender = -1;
    // Set by the delete test alone; it stays -1 elsewhere.
    int weitererSpender = -1;
    QList<Fenster> fenster;        // the windows with a delete button
    QList<Fenster> ohneLoeschen;   // the other windows that edit records
};

} // namespace

// After Speichern and after Verwerfen the focus rests where a new entry
// starts, never on a delete button: the next Enter deletes nothing. Every
// question is answered Ja, so a delete that Enter reached would go through.
TEST_F(TastenSchutzTest, AfterSpeichernOrVerwerfenEnterDeletesNothing)
{
    for (const Fenster &f : fenster) {
        for (const char *knopfName : {"btnSpeichern", "btnVerwerfen"}) {
            SCOPED_TRACE(std::string(f.name) + " / " + knopfName);
            Antworten ja;
            imFenster(f, [&](TfrmBasicForm *w) {
                ASSERT_TRUE(f.eingeben(w));
                // The loop's name merely chooses between the two roles. The button pressed is the
                // one the entry names for that role.
                klick(knopf(w, knopfName == std::string("btnSpeichern") ? f.speichern : f.verwerfen));
                // Checks that the click ended the editing; otherwise Enter would act on an open
                // entry. The messages shown so far are printed as a hint to the cause.
                ASSERT_FALSE(bearbeitet(w, f)) << ja.texte.join(QLatin1Char('|')).toStdString();
                // Counted after the click, because Speichern may itself add a row, as the new
                // inventory item does. That row belongs to the starting count.
                const int vorher = zeilen(f.tabelle);
                QWidget *fokus = QApplication::focusWidget();
                // loeschKnopf is false for null, so the message, which is built on failure alone,
                // can use fokus.
                EXPECT_FALSE(loeschKnopf(fokus)) << fokus->objectName().toStdString();
                // Forgets the questions asked while storing or discarding, so that the check below
                // sees just those that Enter caused.
                ja.texte.clear();
                QTest::keyClick(fokus ? fokus : w, Qt::Key_Return);
                // Enter may have pressed the button that starts an entry. That entry is discarded
                // before the rows are counted.
                if (bearbeitet(w, f))
                    klick(knopf(w, f.verwerfen));
                EXPECT_EQ(zeilen(f.tabelle), vorher);
                EXPECT_TRUE(ja.texte.filter(QStringLiteral("lösch")).isEmpty())
                    << ja.texte.join(QLatin1Char('|')).toStdString();
                EXPECT_FALSE(loeschKnopf(QApplication::focusWidget()));
            });
        }
    }
}

// Every delete that a key can reach asks first, with Nein as the answer of Enter.
TEST_F(TastenSchutzTest, EveryDeleteAsksAndEnterAnswersNo)
{
    // A donor of its own for the delete, since the receipt made in SetUp belongs to Schmidt. It is
    // created before the table below, which copies the ID.
    weitererSpender = spenderAnlegen(QStringLiteral("Weber"));
    const struct
    {
        const char *fenster;
        const char *zeile;   // the row to delete: field and value
        int wert;
        const char *frage;
    } faelle[] = {
        {"Planung", "KONTO_NUMMER", 650, "Wollen Sie die gewählte Planzeile löschen ?"},
        {"Kostenstellen", "NUMMER", 2, "Wollen Sie die gewählte Kostenstelle löschen ?"},
        {"Spender", "ID", weitererSpender, "Wollen Sie den gewählten Spender löschen ?"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.fenster);
        const Fenster &f = nach(fall.fenster);
        imFenster(f, [&](TfrmBasicForm *w) {
            auto *liste = w->findChild<TClientDataSet *>(QStringLiteral("cdsDaten"));
            ASSERT_TRUE(liste->locate(QLatin1String(fall.zeile), QVariant(fall.wert)));
            const int vorher = zeilen(f.tabelle);
            {
                // Its block ends before the Ja answerer is created, so that the two never wait for
                // the same box.
                EnterTaste enter;
                klick(knopf(w, "btnLoeschen"));
                EXPECT_EQ(enter.texte, QStringList{QString::fromUtf8(fall.frage)});
                // The button text includes the & of its shortcut, so it is compared in that form.
                EXPECT_EQ(enter.gedrueckt, QStringList{QStringLiteral("&Nein")});
            }
            EXPECT_EQ(zeilen(f.tabelle), vorher);
            // Ja still deletes
            MessageBoxAnswerer ja(QStringLiteral("&Ja"));
            // The row is looked up again, so the second delete does not depend on where the first
            // attempt left the cursor.
            ASSERT_TRUE(liste->locate(QLatin1String(fall.zeile), QVariant(fall.wert)));
            klick(knopf(w, "btnLoeschen"));
            EXPECT_EQ(zeilen(f.tabelle), vorher - 1);
        });
    }
}

namespace {

// The three ways to leave a window without OK.
enum class Weg { Escape, Schliessfeld, Abbrechen };

// Text for the failure traces. The parameter names of the test suite need plain ASCII and are
// built separately below.
const char *wegName(Weg weg)
{
    switch (weg) {
    case Weg::Escape: return "Escape";
    case Weg::Schliessfeld: return "Schließfeld";
    case Weg::Abbrechen: return "Abbrechen";
    }
    // The switch handles the three values. This return is for the compiler, which may assume that
    // an enum can hold others.
    return "";
}

// Leaves the window in the given way. feld receives the Escape key as if typed there, and without
// a field the window gets it; the other two ways ignore feld.
void verlassen(TfrmBasicForm *w, QWidget *feld, Weg weg)
{
    switch (weg) {
    case Weg::Escape: QTest::keyClick(feld ? feld : w, Qt::Key_Escape); break;
    case Weg::Schliessfeld: w->close(); break;
    case Weg::Abbrechen: klick(knopf(w, "btnAbbrechen")); break;
    }
}

// Escape, the close box and Abbrechen with typed work ask whether to save:
// Abbrechen keeps the window and the typed text, Nein closes without a
// write, Ja stores and closes. Without typed work the window closes at once.
class TastenSchutzWegTest : public TastenSchutzTest, public ::testing::WithParamInterface<Weg>
{
};

} // namespace

TEST_P(TastenSchutzWegTest, LeavingWithTypedWorkAsksToSaveDiscardOrStay)
{
    const Weg weg = GetParam();
    {
        // With 18 windows and four openings for each, one way of leaving makes 72 openings on the
        // same database.
        for (const Fenster &f : fenster + ohneLoeschen) {
            {
                SCOPED_TRACE(std::string(f.name) + " / " + wegName(weg) + " / nichts getippt");
                imFenster(f, [&](TfrmBasicForm *w) {
                    // Should a question come after all, Abbrechen would keep the window open, so
                    // both checks below would fail instead of one hiding the other.
                    MessageBoxAnswerer frage([](const QString &) { return QStringLiteral("Abbrechen"); },
                                             QStringLiteral("OK"));
                    verlassen(w, QApplication::focusWidget(), weg);
                    EXPECT_FALSE(w->isVisible());
                    EXPECT_EQ(frage.texts, QStringList());
                });
            }
            // Ja has to come last: it stores the typed text, and after that typing the same text
            // again would change nothing.
            for (const QString &antwort : {QStringLiteral("Abbrechen"), QStringLiteral("&Nein"), QStringLiteral("&Ja")}) {
                SCOPED_TRACE(std::string(f.name) + " / " + wegName(weg) + " / " + antwort.toStdString());
                // Lives outside the lambda, because it is compared after the window has closed.
                std::string vorher;
                imFenster(f, [&](TfrmBasicForm *w) {
                    // Read with the window already open and before typing, so whatever opening
                    // does, such as the reset in UStZahlen, is part of the starting state.
                    vorher = stand(f);
                    QWidget *feld = f.eingeben(w);
                    ASSERT_TRUE(feld);
                    // Escape is sent to this field, so the case is real only if the cursor is
                    // still in it.
                    ASSERT_EQ(QApplication::focusWidget(), feld);
                    const std::string getippt = eingabe(feld);
                    // Created after the typing, so texts holds just what leaving the window asks,
                    // and exactly one question is expected.
                    MessageBoxAnswerer frage([&](const QString &) { return antwort; }, QStringLiteral("OK"));
                    verlassen(w, feld, weg);
                    ASSERT_EQ(frage.texts.size(), 1) << frage.texts.join(QLatin1Char('|')).toStdString();
                    EXPECT_TRUE(frage.texts.first().contains(QStringLiteral("noch nicht gespeichert")))
                        << frage.texts.first().toStdString();
                    if (antwort == QStringLiteral("Abbrechen")) {
                        EXPECT_TRUE(w->isVisible());
                        EXPECT_TRUE(bearbeitet(w, f));
                        EXPECT_EQ(eingabe(feld), getippt);
                        // Ends the editing through the window's own button. Where there is none,
                        // imFenster closes the window with done().
                        if (f.verwerfen)
                            klick(knopf(w, f.verwerfen));
                    } else {
                        EXPECT_FALSE(w->isVisible());
                    }
                });
                // Compared after the window has closed, so a write during closing is noticed too.
                if (antwort == QStringLiteral("&Nein")) {
                    EXPECT_EQ(stand(f), vorher);
                } else if (antwort == QStringLiteral("&Ja")) {
                    EXPECT_NE(stand(f), vorher);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Wege, TastenSchutzWegTest, ::testing::Values(Weg::Escape, Weg::Schliessfeld, Weg::Abbrechen),
                         [](const ::testing::TestParamInfo<Weg> &info) {
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so the close box gets a name without the ß that wegName uses.
                             return std::string(info.param == Weg::Escape         ? "Escape"
                                                : info.param == Weg::Schliessfeld ? "CloseBox"
                                                                                  : "Abbrechen");
                         });

// A store the database refuses is shown, and the window stays editing with
// what was typed; nothing is written.
TEST_F(TastenSchutzTest, ARefusedStoreLeavesTheWindowEditingWithTheTypedText)
{
    // Works as a switch: while the table is empty the triggers let writes through, and one row in
    // it makes them refuse. The windows can thus open and start an entry normally.
    k.db.exec(QStringLiteral("CREATE TABLE TEST_SPERRE (AN INTEGER)"));
    k.db.exec(QStringLiteral("CREATE EXCEPTION TEST_GESPERRT 'gesperrt'"));
    // Has to contain the table of each entry that names one. For a table missing here the store
    // would succeed and the test would fail.
    for (const char *tabelle : {"BUCHUNG", "INVENTAR", "ABRECHNUNG", "PLANUNG", "SPEND_QUITTUNG", "KOSTENSTELLE",
                                "SPENDER", "ADRESSE", "STAMMDATEN", "KONTO", "INVENTAR_KONTO", "EUER_KONTO"})
        k.db.exec(QStringLiteral("CREATE TRIGGER TEST_SPERRE_%1 FOR %1 BEFORE INSERT OR UPDATE OR DELETE AS BEGIN "
                                 "IF (EXISTS (SELECT 1 FROM TEST_SPERRE)) THEN EXCEPTION TEST_GESPERRT; END")
                      .arg(QLatin1String(tabelle)));
    for (const Fenster &f : fenster + ohneLoeschen) {
        if (!f.tabelle)
            continue;   // nothing is written that a database could refuse
        SCOPED_TRACE(f.name);
        std::string vorher;
        imFenster(f, [&](TfrmBasicForm *w) {
            vorher = inhalt(f.tabelle);
            QWidget *feld = f.eingeben(w);
            ASSERT_TRUE(feld);
            const std::string getippt = eingabe(feld);
            // Locked after the typing and just before Speichern, so the store is what meets the
            // refusal and not the start of the entry.
            k.db.exec(QStringLiteral("INSERT INTO TEST_SPERRE (AN) VALUES (1)"));
            {
                // Confirms the message about the refusal, which would otherwise wait for a user.
                MessageBoxAnswerer ok([](const QString &) { return QStringLiteral("OK"); }, QStringLiteral("&OK"));
                klick(knopf(w, f.speichern));
                EXPECT_FALSE(ok.texts.isEmpty());
            }
            // Unlocked before the discard and before the next window, which need a database that
            // accepts writes again.
            k.db.exec(QStringLiteral("DELETE FROM TEST_SPERRE"));
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(bearbeitet(w, f));
            EXPECT_EQ(eingabe(feld), getippt);
            EXPECT_TRUE(knopf(w, f.speichern)->isVisible());
            if (f.verwerfen)
                klick(knopf(w, f.verwerfen));
        });
        // Checked after the lock is gone and the window has closed, so a store repeated late would
        // show as a changed row.
        EXPECT_EQ(inhalt(f.tabelle), vorher);
    }
}
