// The parts of the booking window kept by windows of their own: the
// cost-centre panel, the amount split, the donation receipt and the asset,
// each written through the window's one save.

#include "ProgrammUmgebung.h"
#include "VereinAnlegen.h"
#include "SchemaDatabase.h"
#include "tests/app/ShellTestSupport.h"
#include "BuchungTestSupport.h"

#include "app/buchung/U_Buchung.h"
#include "app/buchung/U_BuchungKostenstelle.h"
#include "app/kontenplan/U_BKontoAuswaehlen.h"
#include "app/kontenplan/U_Kostenstellen.h"
#include "app/inventar/U_Inventar.h"
#include "app/inventar/U_Inventarliste.h"
#include "app/spenden/U_Spend.h"
#include "app/spenden/U_SpenderList.h"
#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVREdit.h"
#include "data/DTO_Adresse.h"
#include "data/DTO_Inventar.h"
#include "data/DTO_SpendQuittung.h"
#include "data/DTO_Spender.h"
#include "data/DTO_Verein.h"
#include "data/DTO_VereinType.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/format/QVRFormat.h"
#include "platform/ui/DBControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

constexpr int kVerein = 15456789;

// Qt ignores a mouse click on a disabled button, so a test would go on as if it had been pressed.
// The check reports that by name. A failed ASSERT leaves only this function, not the test that
// called it.
void klick(TQVRButton *b)
{
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

class BuchungTeileTest : public ::testing::Test
{
protected:
    // Gives each test an open club-year for 2015 on a database of its own. The environment comes
    // first because the club and the accounts are written through it.
    void SetUp() override
    {
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        // An error raised by a data-bound field fails the test at once, with its text. Tests that
        // type wrong input thus also prove that the input raises nothing.
        DBControls::setErrorHandler(
            [](QWidget *, const QString &text) { ADD_FAILURE() << "Feldfehler: " << text.toStdString(); });
        QVRVerein = vereinAnlegen(kVerein, 2015, QStringLiteral("Sportfreunde Nord"));
        bo = BuchungBO::getInstance();
        auto konto = bo->getKontoByNummer(kVerein, 110);
        konto->Status.clear();
        bo->updateKonto(konto);
        // The replaceable dialogs are static and outlive a test, so they are emptied before and
        // after each one. A replacement may hold references to local variables of its test and
        // must not be called once that test has ended.
        TfrmBuchung::dialoge() = {};
    }

    void TearDown() override
    {
        TfrmBuchung::dialoge() = {};
        umgebung.reset();
    }

    // Opens the booking window on account 110. The account is set before the window is shown. The
    // caller owns the window, which is destroyed at the end of the test body and so before
    // TearDown ends the environment.
    std::unique_ptr<TfrmBuchung> fenster()
    {
        auto f = std::make_unique<TfrmBuchung>();
        f->iFKonto = bo->getKontoByNummer(kVerein, 110);
        showActive(*f);
        return f;
    }

    void kostenstelle(int nummer, const QString &bezeichnung)
    {
        BetriebWirtschaftBO *bw = BetriebWirtschaftBO::getInstance();
        bw->insertKostenstelle(std::make_shared<KostenstelleDTO>(bw->getNextKostenstelleID(kVerein), nummer,
                                                                 bezeichnung, 0, 0, -1, -1, kVerein));
    }

    // Writes an allocation past the window, as if it had been made elsewhere. An open window shows
    // it only after Aktualisieren or when it reads the allocations again itself.
    void abrechnung(int buchungID, int kostenstelle, double betrag)
    {
        BetriebWirtschaftBO *bw = BetriebWirtschaftBO::getInstance();
        bw->insertAbrechnung(std::make_shared<AbrechnungDTO>(bw->getNextAbrechnungID(kVerein), kostenstelle,
                                                             QString(), buchungID, betrag, kVerein));
    }

    int spender(const QString &name) { return spenderAnlegen(kVerein, 2015, name); }

    // The bookings of the club-year on 110 without the opening booking, by ID.
    QList<std::shared_ptr<BuchungDTO>> buchungen()
    {
        QList<std::shared_ptr<BuchungDTO>> result;
        const TDTOList<BuchungDTO> liste = bo->getBuchungList(kVerein);
        for (int i = 0; i < liste.count(); ++i) {
            const auto &b = liste.object(i);
            // The opening booking is recognised by its counter account 999. Rows marked as info
            // are left out too, so the counts in the tests cover just what the window booked.
            if (b->FKontoNr == 110 && b->GKontoNr != 999 && b->IsInfo != 1)
                result << b;
        }
        // The tests take the first element for the booking saved first and rely on IDs that rise
        // with each save.
        std::sort(result.begin(), result.end(), [](const auto &x, const auto &y) { return x->ID < y->ID; });
        return result;
    }

    // Members are destroyed in reverse order, so the database declared first outlives the
    // environment that uses it.
    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
    BuchungBO *bo = nullptr;
};

// In the receipt window opened from a booking: choose the donor, optionally
// change the amount, OK.
void quittungAusfuellen(const QString &spenderName, const QString &betrag = {})
{
    // This only registers the handler, so the function has to be called before the click that
    // opens the receipt window. The name and the amount are captured by value because the function
    // has returned by the time the handler runs.
    whenShown<TfrmSpend>([spenderName, betrag](TfrmSpend *w) {
        ASSERT_TRUE(w->editing);
        // The handler for the donor list must be in place before the click on btnSpender, since
        // that click opens the list.
        whenShown<TfrmSpenderListe>([spenderName](TfrmSpenderListe *l) {
            EXPECT_TRUE(l->cdsDaten->locate(QStringLiteral("NAME"), spenderName));
            klick(l->btnOK);
        });
        klick(w->btnSpender);
        // Without an amount the receipt keeps the one it was opened with.
        if (!betrag.isEmpty())
            tippen(w->editBetrag, betrag);
        klick(w->btnOK);
    });
}

// --- cost-centre panel ---------------------------------------------------------------

TEST_F(BuchungTeileTest, CostCentreChecksMarkTheFieldsAndNeverRaise)
{
    // Number 5 is the only cost centre in this test. Number 10 lies in the allowed range but does
    // not exist, which gives a different message from 0 or "x1".
    kostenstelle(5, QStringLiteral("Jugendabteilung"));
    struct Fall
    {
        const char *name;
        const char *nummer;
        const char *betrag;
        // An empty text means that the field must carry no error mark.
        QString nummerMeldung;
        QString betragMeldung;
    };
    const QString unkorrekt = QStringLiteral("Unkorrekte Kontonummer! Sie müssen ein Konto zwischen 1 und 99 wählen.");
    const Fall faelle[] = {
        {"0 mit Betrag", "0", "-20", unkorrekt, QString()},
        {"ohne Kostenstelle", "10", "-20", QStringLiteral("Auf diesem Konto \"10\" wurde bisher nicht gebucht."),
         QString()},
        {"keine Zahl", "x1", "-20", unkorrekt, QString()},
        {"0 ohne Betrag", "0", "0", QString(), QString()},
        {"positiv auf Ausgabe", "5", "20", QString(), QStringLiteral("Der Betrag ist nicht möglich!")},
        {"mehr als gebucht", "5", "-120", QString(), QStringLiteral("Der Betrag ist nicht möglich!")},
        {"passt", "5", "-40", QString(), QString()},
    };
    // Stays in place for the whole loop and collects the text of any message box. The check at the
    // end expects none, as wrong input may only mark the field.
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    auto f = fenster();
    TBuchungKostenstelle *k = f->panKostenstelle;
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Every case starts from a new expense of -100. An allocation must have the same sign and
        // not exceed it: -40 fits, 20 has the wrong sign and -120 is too much.
        neueBuchung(*f, "1", "0101", "-100", "620");
        ASSERT_TRUE(f->grpKostenstelle->isVisible());
        EXPECT_FALSE(k->editNummer->isReadOnly());
        // The amount is typed before the number because the check of the number depends on it: 0
        // is wrong with -20 but allowed with 0.
        tippen(k->editBetrag, QString::fromUtf8(fall.betrag));
        tippen(k->editNummer, QString::fromUtf8(fall.nummer));
        // The amount is checked after the number (which puts the rest into it).
        tippen(k->editBetrag, QString::fromUtf8(fall.betrag));
        EXPECT_EQ(k->editNummer->toolTip(), fall.nummerMeldung);
        EXPECT_EQ(k->editBetrag->toolTip(), fall.betragMeldung);
        // "0 ohne Betrag" gives no message either, yet it selects no cost centre. So the absence
        // of a message is not enough, and the number has to be 5 as well.
        EXPECT_EQ(f->iKostenstelle != nullptr, fall.nummerMeldung.isEmpty() && QByteArray(fall.nummer) == "5");
        klick(f->btnVerwerfen);
    }
    EXPECT_TRUE(ok.texts.isEmpty()) << ok.texts.join("|").toStdString();
    // After the last discard nothing is being edited, so the number is locked again.
    EXPECT_TRUE(k->editNummer->isReadOnly());
}

TEST_F(BuchungTeileTest, FirstAllocationIsSavedAndTheShareLeftIsShown)
{
    kostenstelle(5, QStringLiteral("Jugendabteilung"));
    kostenstelle(6, QStringLiteral("Senioren"));
    kostenstelle(7, QStringLiteral("Fest"));
    auto f = fenster();
    TBuchungKostenstelle *k = f->panKostenstelle;
    // A new booking has no amount to divide by yet, and the status shows a plain 100% without
    // decimals.
    klick(f->btnNeu);
    EXPECT_EQ(f->pnlStatus[1]->text(), QStringLiteral("Betriebsw. Bereich noch zu verteilen: 100%"));
    klick(f->btnVerwerfen);
    neueBuchung(*f, "1", "0101", "-200", "620");
    tippen(k->editNummer, "5");
    // The whole amount is still to allocate.
    EXPECT_EQ(k->lblBezeichnung->text(), QStringLiteral("Jugendabteilung"));
    EXPECT_EQ(k->editBetrag->text(), QStringLiteral("-200,00"));
    // Overwrites the -200,00 that choosing the number put in, so that a part stays open.
    tippen(k->editBetrag, "-50");
    klick(f->btnSpeichern);
    EXPECT_FALSE(f->editing);

    const auto zeilen = buchungen();
    ASSERT_EQ(zeilen.size(), 1);
    BetriebWirtschaftBO *bw = BetriebWirtschaftBO::getInstance();
    // The allocation is read back from the bookkeeping layer by the ID of the booking, which shows
    // that the one save wrote both.
    const TDTOList<AbrechnungDTO> liste = bw->getAbrechnungListByBuchungID(kVerein, zeilen[0]->ID);
    ASSERT_EQ(liste.count(), 1);
    EXPECT_EQ(liste.object(0)->KostenstelleNummer, 5);
    EXPECT_EQ(QVRFormat::cents(liste.object(0)->Betrag), -5000);
    // -50 of -200: 75 % left.
    EXPECT_EQ(f->pnlStatus[1]->text(), QStringLiteral("Betriebsw. Bereich noch zu verteilen: 75,00%"));

    // Two more allocations made elsewhere: -50 - 70 of -200 leaves 40 %; the second slot shows.
    abrechnung(zeilen[0]->ID, 6, -70);
    f->Aktualisieren();
    EXPECT_EQ(f->pnlStatus[1]->text(), QStringLiteral("Betriebsw. Bereich noch zu verteilen: 40,00%"));
    EXPECT_TRUE(k->weitere[0].zeile->isVisible());
    EXPECT_EQ(k->weitere[0].lblNummer->text(), QStringLiteral("6"));
    EXPECT_EQ(k->weitere[0].lblBetrag->text(), QStringLiteral("-70,00"));
    EXPECT_FALSE(k->weitere[1].zeile->isVisible());
    // The three allocations now add up to -220 of -200. Instead of a negative share the status
    // shows a message.
    abrechnung(zeilen[0]->ID, 7, -100);
    f->Aktualisieren();
    EXPECT_EQ(f->pnlStatus[1]->text(),
              QStringLiteral("Die Verteilungsprozente 100 % im Betriebsw. Bereich wurden überschritten !"));

    // Changing the first allocation's amount replaces it; the others stay.
    klick(f->btnAendern);
    EXPECT_EQ(k->editNummer->text(), QStringLiteral("5"));
    // -30 replaces -50, so the sum is -30 - 70 - 100 = -200. Had the change been added as a new
    // allocation, there would be four rows with a sum of -250.
    tippen(k->editBetrag, "-30");
    klick(f->btnSpeichern);
    const TDTOList<AbrechnungDTO> danach = bw->getAbrechnungListByBuchungID(kVerein, zeilen[0]->ID);
    ASSERT_EQ(danach.count(), 3);
    qint64 summe = 0;
    for (int i = 0; i < danach.count(); ++i)
        summe += QVRFormat::cents(danach.object(i)->Betrag);
    EXPECT_EQ(summe, -20000);
}

// A number that names no cost centre is refused when the booking is saved,
// also before an amount was allocated, and the typed number stays.
TEST_F(BuchungTeileTest, AnUnknownCostCentreIsRefusedNotSavedAsNone)
{
    kostenstelle(5, QStringLiteral("Jugendabteilung"));
    auto f = fenster();
    TBuchungKostenstelle *k = f->panKostenstelle;
    neueBuchung(*f, "1", "0101", "-100", "620");
    tippen(k->editNummer, "10");
    const QString meldung = QStringLiteral("Auf diesem Konto \"10\" wurde bisher nicht gebucht.");
    EXPECT_EQ(k->editNummer->toolTip(), meldung);
    {
        // The answerer lives only for this one save. The message must be the same text that
        // already marks the field.
        MessageBoxAnswerer ok(QStringLiteral("OK"));
        klick(f->btnSpeichern);
        EXPECT_EQ(ok.texts, QStringList{meldung});
    }
    // The refused save leaves the window in edit mode with the typed number, so the user can
    // correct it. The rest of the test goes on from there.
    EXPECT_TRUE(f->editing);
    EXPECT_EQ(k->editNummer->text(), QStringLiteral("10"));
    EXPECT_TRUE(buchungen().isEmpty());

    // The cost centre that exists takes the whole amount.
    tippen(k->editNummer, "5");
    // No amount was typed in this test. The -100,00 found below comes from choosing the number,
    // which takes over the whole amount.
    klick(f->btnSpeichern);
    EXPECT_FALSE(f->editing);
    const auto zeilen = buchungen();
    ASSERT_EQ(zeilen.size(), 1);
    const TDTOList<AbrechnungDTO> liste = BetriebWirtschaftBO::getInstance()->getAbrechnungListByBuchungID(kVerein, zeilen[0]->ID);
    ASSERT_EQ(liste.count(), 1);
    EXPECT_EQ(liste.object(0)->KostenstelleNummer, 5);
    EXPECT_EQ(QVRFormat::cents(liste.object(0)->Betrag), -10000);
}

// The picker opened from the booking lists the cost centre made through its
// own "Kontenplan" button at once, however the editor was closed.
TEST_F(BuchungTeileTest, TheCostCentrePickerListsWhatItsEditorMade)
{
    kostenstelle(5, QStringLiteral("Jugendabteilung"));
    // SetUp emptied the replaceable dialogs, so the real picker has to be put in here. It hands
    // the chosen number back through the reference.
    TfrmBuchung::dialoge().BKontoAuswaehlen = [](int pArt, int &pNummer) {
        return TfrmBKontoAuswaehlen::DoIt(pArt, pNummer);
    };
    // The ways to close the cost-centre editor. Each follows a save, so the new cost centre exists
    // even when the editor is left with cancel or by closing the window.
    enum class Weg { OK, Abbrechen, Schliessfeld };
    const struct
    {
        Weg weg;
        int nummer;
    } faelle[] = {{Weg::OK, 12}, {Weg::Abbrechen, 13}, {Weg::Schliessfeld, 14}};
    // The window serves all three cases, so each one needs a number not used before.
    auto f = fenster();
    TBuchungKostenstelle *k = f->panKostenstelle;
    for (const auto &fall : faelle) {
        const QString nummer = QString::number(fall.nummer);
        SCOPED_TRACE(nummer.toStdString());
        neueBuchung(*f, "1", "0101", "-100", "620");
        bool gelistet = false;
        // The windows open inside each other, and each handler is registered before the click that
        // opens its window. Capturing by reference works because all of them run within the click
        // on sbtNummer below, while the local variables still exist.
        whenShown<TfrmBKontoAuswaehlen>([&](TfrmBKontoAuswaehlen *picker) {
            whenShown<TfrmKostenstellen>([&](TfrmKostenstellen *editor) {
                klick(editor->btnNeu);
                tippen(editor->editNummer, nummer);
                tippen(editor->editBezeichnung, QStringLiteral("Fest ") + nummer);
                klick(editor->btnSpeichern);
                switch (fall.weg) {
                case Weg::OK: klick(editor->btnOK); break;
                case Weg::Abbrechen: klick(editor->btnAbbrechen); break;
                case Weg::Schliessfeld: editor->close(); break;
                }
                // If the chosen way did not close the editor, it is ended here. Otherwise the
                // modal window would stay open and the test would hang instead of failing.
                if (editor->isVisible())
                    editor->done(2);
            });
            klick(picker->btnKontenplan);
            // Looks for the number directly after the editor has closed, without a refresh by the
            // test. If it is missing, the picker is ended with 2 so that the check after the click
            // can report it.
            gelistet = picker->cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(fall.nummer));
            if (gelistet)
                klick(picker->btnOK);
            else
                picker->done(2);
        });
        klick(k->sbtNummer);
        EXPECT_TRUE(gelistet);
        EXPECT_EQ(k->editNummer->text(), nummer);
        EXPECT_EQ(k->lblBezeichnung->text(), QStringLiteral("Fest ") + nummer);
        klick(f->btnVerwerfen);
    }
}

TEST_F(BuchungTeileTest, DistributeButtonOpensTheAssignmentAndShowsItsResult)
{
    kostenstelle(5, QStringLiteral("Jugendabteilung"));
    auto f = fenster();
    neueBuchung(*f, "1", "0101", "-200", "620");
    klick(f->btnSpeichern);
    // The allocation refers to a saved booking, so the ID is read after the save and compared with
    // the one the button passes on.
    const int id = buchungen().at(0)->ID;
    int aufrufe = 0;
    // Takes the place of the assignment window. It writes an allocation over the full -200 and
    // returns 1, after which the window must show number 5 and 0,00% by itself, without a call of
    // Aktualisieren.
    TfrmBuchung::dialoge().AbrechnungAusBuchhaltung = [&](int kostenstelleNr, int buchungID) {
        ++aufrufe;
        EXPECT_EQ(kostenstelleNr, -1);
        EXPECT_EQ(buchungID, id);
        abrechnung(buchungID, 5, -200);
        return 1;
    };
    klick(f->btnBWVerteilen);
    EXPECT_EQ(aufrufe, 1);
    EXPECT_EQ(f->panKostenstelle->editNummer->text(), QStringLiteral("5"));
    EXPECT_EQ(f->pnlStatus[1]->text(), QStringLiteral("Betriebsw. Bereich noch zu verteilen: 0,00%"));
}

TEST_F(BuchungTeileTest, PanelFollowsTheRowTheCursorRestsOn)
{
    kostenstelle(5, QStringLiteral("Jugendabteilung"));
    kostenstelle(6, QStringLiteral("Senioren"));
    auto f = fenster();
    // Three equal bookings of -100, told apart by their allocations: the first goes wholly to 5,
    // the second has -40 on 6 and the third has none.
    for (const char *beleg : {"1", "2", "3"}) {
        neueBuchung(*f, beleg, "0101", "-100", "620");
        klick(f->btnSpeichern);
    }
    const auto zeilen = buchungen();
    ASSERT_EQ(zeilen.size(), 3);
    abrechnung(zeilen[0]->ID, 5, -100);
    abrechnung(zeilen[1]->ID, 6, -40);
    f->Aktualisieren();
    TBuchungKostenstelle *k = f->panKostenstelle;
    // Last row first: no allocation.
    EXPECT_EQ(k->editNummer->text(), QStringLiteral("00"));

    // Several moves in one go: the panel ends on the row the cursor rests on.
    ASSERT_TRUE(f->cdsDaten->locate(QStringLiteral("ID"), zeilen[0]->ID));
    // From the first row the cursor goes to the second, the third and back to the second, so the
    // panel must end on number 6 with 60 % left.
    f->cdsDaten->next();
    f->cdsDaten->next();
    f->cdsDaten->prior();
    // The panel may follow the cursor with a delay. QTRY_COMPARE lets the event loop run and
    // repeats the comparison until it holds or the time is up.
    QTRY_COMPARE(k->editNummer->text(), QStringLiteral("6"));
    EXPECT_EQ(k->lblBezeichnung->text(), QStringLiteral("Senioren"));
    EXPECT_EQ(k->editBetrag->text(), QStringLiteral("-40,00"));
    EXPECT_EQ(f->pnlStatus[1]->text(), QStringLiteral("Betriebsw. Bereich noch zu verteilen: 60,00%"));

    // Changing right after moves edits the allocation of the row changed.
    f->cdsDaten->next();
    f->cdsDaten->prior();
    f->cdsDaten->prior();
    klick(f->btnAendern);
    EXPECT_EQ(k->editNummer->text(), QStringLiteral("5"));
    // Ends the test if no allocation is loaded, because the next line dereferences it.
    ASSERT_TRUE(f->iAbrechnung);
    EXPECT_EQ(f->iAbrechnung->BuchungID, zeilen[0]->ID);
    klick(f->btnVerwerfen);
}

// --- amount split ----------------------------------------------------------------------

TEST_F(BuchungTeileTest, SplitOf100_30Into50_10And50_20EndsAtZeroCents)
{
    auto f = fenster();
    neueBuchung(*f, "8", "0302", "-100,30", "620");
    // Starts the split with the amount typed so far as the proposed total. Saving is locked from
    // here on, and the parts are booked with btnNeu.
    klick(f->btnSplitten);
    ASSERT_TRUE(f->splitten);
    EXPECT_TRUE(f->editSplitten->isVisible());
    EXPECT_FALSE(f->btnSpeichern->isEnabled());
    EXPECT_EQ(QVRFormat::cents(f->editSplitten->value()), -10030);
    // Entering the total fixes it: the field becomes read-only and from then on shows what is
    // left.
    tippen(f->editSplitten, "-100,30");
    EXPECT_TRUE(f->editSplitten->isReadOnly());
    EXPECT_EQ(QVRFormat::cents(f->splittenrest), -10030);

    // The first part; the split edit shows what is still to book.
    tippen(f->editBetrag, "-50,10");
    EXPECT_EQ(QVRFormat::cents(f->editSplitten->value()), -5020);
    klick(f->btnNeu);   // saves and starts the next part
    ASSERT_TRUE(f->splitten);
    EXPECT_EQ(QVRFormat::cents(f->splittenrest), -5020);
    // The next part takes over the voucher number and gets the rest as its amount. The counter
    // account is entered again below.
    EXPECT_EQ(f->feld("BELEG_NR")->asInteger(), 8);
    EXPECT_EQ(QVRFormat::cents(f->betrag()), -5020);
    EXPECT_FALSE(f->btnSpeichern->isEnabled());
    tippen(f->editGKonto, "620");
    klick(f->btnNeu);
    // 100.30 - 50.10 - 50.20 is not exactly 0 in floating point, but 0 in cents.
    EXPECT_FALSE(f->splitten);
    // The last btnNeu ended the split and opened an ordinary new booking, which is thrown away so
    // that only the two parts remain.
    klick(f->btnVerwerfen);

    const auto zeilen = buchungen();
    ASSERT_EQ(zeilen.size(), 2);
    EXPECT_EQ(QVRFormat::cents(zeilen[0]->Betrag), -5010);
    EXPECT_EQ(QVRFormat::cents(zeilen[1]->Betrag), -5020);
    EXPECT_EQ(zeilen[0]->BelegNr, 8);
    EXPECT_EQ(zeilen[1]->BelegNr, 8);
}

TEST_F(BuchungTeileTest, CancelledConfirmationKeepsTheRestAndVerwerfenEndsTheSplit)
{
    // Captured by reference, so the same replacement first refuses the booking with 2 and later
    // confirms it with 1.
    int antwort = 2;
    TfrmBuchung::dialoge().BuchungInfo = [&](int, const QString &, double) { return antwort; };
    auto f = fenster();
    neueBuchung(*f, "3", "0302", "300", "200");
    klick(f->btnSplitten);
    tippen(f->editSplitten, "300");
    tippen(f->editBetrag, "100");
    klick(f->btnNeu);
    EXPECT_TRUE(f->editing);
    // The refused part was not booked, so the rest must still be the full 300 and not 200.
    EXPECT_EQ(QVRFormat::cents(f->splittenrest), 30000);
    EXPECT_TRUE(buchungen().isEmpty());
    antwort = 1;
    klick(f->btnNeu);
    EXPECT_EQ(QVRFormat::cents(f->splittenrest), 20000);
    EXPECT_EQ(QVRFormat::cents(f->betrag()), 20000);
    // Discarding ends the split with 200 still open. The part of 100 already confirmed stays
    // booked.
    klick(f->btnVerwerfen);
    EXPECT_FALSE(f->splitten);
    EXPECT_EQ(buchungen().size(), 1);
}

// --- donation receipt --------------------------------------------------------------------

TEST_F(BuchungTeileTest, ReceiptMadeWhileSavingIsLinkedBothWaysAndSetsTheAmount)
{
    spender(QStringLiteral("Schmidt"));
    // Answers the question about the receipt and stays in place for the whole save.
    MessageBoxAnswerer ja(QStringLiteral("&Ja"));
    auto f = fenster();
    neueBuchung(*f, "4", "0303", "50", "211");
    tippen(f->editBemerkung, "Spende Jugend");
    // The amount is lowered from 50 to 45 in the receipt, so the checks can tell which of the two
    // figures ends up in the booking.
    quittungAusfuellen(QStringLiteral("Schmidt"), QStringLiteral("45"));
    klick(f->btnSpeichern);
    ASSERT_FALSE(f->editing);
    ASSERT_FALSE(ja.texts.isEmpty());
    EXPECT_EQ(ja.texts[0], QStringLiteral("Wollen Sie eine Spendenquittung für die aktuelle Buchung erstellen?"));

    const auto zeilen = buchungen();
    ASSERT_EQ(zeilen.size(), 1);
    const BuchungDTO &b = *zeilen[0];
    EXPECT_EQ(QVRFormat::cents(b.Betrag), 4500);
    // The share in IBetrag has to follow the new amount too and must not stay at 50.
    EXPECT_EQ(QVRFormat::cents(b.IBetrag), 4500);
    // -1 means that the booking has no receipt. The link is checked from both sides, here and
    // through the BuchungID of the receipt.
    ASSERT_NE(b.SpendenQuittungID, -1);
    const auto q = SpendBO::getInstance()->getSpendQuittung(kVerein, b.SpendenQuittungID);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->BuchungID, b.ID);
    EXPECT_EQ(QVRFormat::cents(q->Betrag), 4500);
    EXPECT_EQ(q->Bemerkung, QStringLiteral("Spende Jugend"));
    // A saved donation shows the receipt button.
    EXPECT_TRUE(f->btnQuittung->isVisible());
}

TEST_F(BuchungTeileTest, CancelledReceiptWindowSavesNeitherBookingNorReceipt)
{
    spender(QStringLiteral("Schmidt"));
    // Ja to the receipt, Nein to saving what the receipt window began
    MessageBoxAnswerer ja([](const QString &text) {
        return text.contains(QStringLiteral("noch nicht gespeichert")) ? QStringLiteral("&Nein") : QStringLiteral("&Ja");
    });
    auto f = fenster();
    neueBuchung(*f, "4", "0303", "50", "211");
    bool gezeigt = false;
    whenShown<TfrmSpend>([&gezeigt](TfrmSpend *w) {
        gezeigt = true;
        klick(w->btnAbbrechen);
    });
    klick(f->btnSpeichern);
    // Proves that the receipt window really opened and that the empty lists below result from
    // cancelling it.
    ASSERT_TRUE(gezeigt) << ja.texts.join("|").toStdString();
    EXPECT_TRUE(f->editing);
    EXPECT_TRUE(buchungen().isEmpty());
    EXPECT_TRUE(SpendBO::getInstance()->getSpendQuittungListe(kVerein).isEmpty());
    klick(f->btnVerwerfen);
}

TEST_F(BuchungTeileTest, ReceiptButtonMakesTheReceiptAndChangesTheBookingAtOnce)
{
    spender(QStringLiteral("Schmidt"));
    auto f = fenster();
    {
        // Declines the receipt during the save, which leaves a booking without one. The block ends
        // before the receipt button is used.
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        neueBuchung(*f, "5", "0303", "50", "210");
        klick(f->btnSpeichern);
    }
    ASSERT_FALSE(f->editing);
    EXPECT_EQ(buchungen().at(0)->SpendenQuittungID, -1);
    ASSERT_TRUE(f->btnQuittung->isVisible());

    // The handler is registered anew before each click that opens the receipt window, here and
    // again below.
    quittungAusfuellen(QStringLiteral("Schmidt"), QStringLiteral("45"));
    klick(f->btnQuittung);
    const auto b = buchungen().at(0);
    EXPECT_EQ(QVRFormat::cents(b->Betrag), 4500);
    ASSERT_NE(b->SpendenQuittungID, -1);
    EXPECT_EQ(SpendBO::getInstance()->getSpendQuittung(kVerein, b->SpendenQuittungID)->BuchungID, b->ID);
    // The open window must show the new amount too, not just the stored booking.
    EXPECT_EQ(QVRFormat::cents(f->betrag()), 4500);

    // Again: the same receipt is edited, not a second one made.
    quittungAusfuellen(QStringLiteral("Schmidt"), QStringLiteral("40"));
    klick(f->btnQuittung);
    EXPECT_EQ(SpendBO::getInstance()->getSpendQuittungListe(kVerein).count(), 1);
    EXPECT_EQ(QVRFormat::cents(buchungen().at(0)->Betrag), 4000);
    EXPECT_EQ(buchungen().at(0)->SpendenQuittungID, b->SpendenQuittungID);
}

// --- asset ---------------------------------------------------------------------------------

TEST_F(BuchungTeileTest, AssetPurchaseChangeAndCancelGoThroughTheRegister)
{
    InventarBO *inventar = InventarBO::getInstance();
    auto f = fenster();

    // A cancelled register writes neither the asset nor the booking.
    neueBuchung(*f, "6", "0107", "-1200", "990");
    // Typed over the account chosen by the booking helper. The same input stays in the window
    // after the cancelled save and is used again for the purchase.
    tippen(f->editSKonto, "0");
    // Saving opens the asset list, and its OK button opens the window for the asset itself. Both
    // handlers have to be in place before the save.
    whenShown<TfrmInventarliste>([](TfrmInventarliste *l) {
        whenShown<TfrmInventar>([](TfrmInventar *w) {
            // Lives inside the handler and answers the question that cancelling may raise, so that
            // the new asset is dropped.
            MessageBoxAnswerer nein(QStringLiteral("&Nein"));
            klick(w->btnAbbrechen);
        });
        klick(l->btnOK);
    });
    klick(f->btnSpeichern);
    EXPECT_TRUE(f->editing);
    EXPECT_TRUE(buchungen().isEmpty());
    EXPECT_EQ(inventar->getInventarList(kVerein).count(), 0);

    // The purchase: EDV-Hardware (3 years) from July, 6 of 36 months: 1200 / 36 * 6 = 200.
    whenShown<TfrmInventarliste>([](TfrmInventarliste *l) {
        whenShown<TfrmInventar>([](TfrmInventar *w) {
            tippen(w->editNummer, "220");
            klick(w->btnOK);
        });
        klick(l->btnOK);
    });
    // The cancelled save left the window in edit mode, so the booking is saved now without being
    // typed again.
    klick(f->btnSpeichern);
    ASSERT_FALSE(f->editing);
    auto b = buchungen().at(0);
    EXPECT_EQ(b->InventarZweck, 1);
    // The booking keeps the sign of the expense, while the register holds the asset as a positive
    // value: -1200 here and 1200 there.
    EXPECT_EQ(QVRFormat::cents(b->InventarBetrag), -120000);
    auto gut = inventar->getInventar(kVerein, b->InventarID);
    ASSERT_TRUE(gut);
    EXPECT_EQ(QVRFormat::cents(gut->ABetrag), 120000);
    EXPECT_EQ(QVRFormat::cents(gut->Abschreibung), 20000);
    // The value at the end is what the depreciation leaves: 1200 - 200 = 1000.
    EXPECT_EQ(QVRFormat::cents(gut->EBetrag), 100000);

    // A dearer invoice: the register takes the difference of 300 as part of the acquisition.
    klick(f->btnAendern);
    tippen(f->editBetrag, "-1500");
    // The booking already has its asset, so the change opens the asset window directly and not the
    // list.
    whenShown<TfrmInventar>([](TfrmInventar *w) {
        EXPECT_EQ(QVRFormat::cents(w->cdsDaten->fieldByName("Z_BETRAG")->asFloat()), 150000);
        klick(w->btnOK);
    });
    klick(f->btnSpeichern);
    ASSERT_FALSE(f->editing);
    // Both objects are fetched again after the save, so the checks do not rest on those read
    // before the change.
    b = buchungen().at(0);
    EXPECT_EQ(QVRFormat::cents(b->InventarBetrag), -150000);
    gut = inventar->getInventar(kVerein, b->InventarID);
    EXPECT_EQ(QVRFormat::cents(gut->ZBetrag), 150000);
    // 1500 / 36 * 6 = 250.
    EXPECT_EQ(QVRFormat::cents(gut->Abschreibung), 25000);
}

} // namespace
