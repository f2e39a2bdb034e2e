/*
 * Drives the donor and receipt windows with simulated mouse and key input and then checks what was
 * stored, through SpendBO, BuchungBO and VereinBO. A test first arms a whenShown callback for the
 * window it expects and then calls DoID, DoIt or the navigator; these come back once the callback
 * has closed the window, so the checks after the call see the finished result. Where one window
 * opens another, the inner callback is armed before the click that opens it. The fixture supplies
 * the club-year 2015 with its tax number, plus helpers that insert donors, bookings and receipts
 * without any window. Two click helpers are used: klick sends the event to the button itself,
 * fensterKlick sends it through the top-level window.
 */
#include "CaptionCheck.h"
#include "ProgrammUmgebung.h"
#include "VereinAnlegen.h"
#include "SchemaDatabase.h"
#include "tests/app/ShellTestSupport.h"

#include "app/SectionNavigator.h"
#include "app/U_Grid.h"
#include "app/auswertung/AuswertungEintrag.h"
#include "app/spenden/SpendenAbschnitt.h"
#include "app/spenden/U_Spend.h"
#include "app/spenden/U_SpendVerwalten.h"
#include "app/spenden/U_Spender.h"
#include "app/spenden/U_SpenderList.h"
#include "app/spenden/U_SpenderSuchen.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BO_Verein.h"
#include "common/BetragInWorten.h"
#include "common/ui/QVRButton.h"
#include "common/QVRVariable.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_Verein.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

using QVRFormat::TDateTime;

// Arguments run year, month, day, as in QDate.
TDateTime tag(int j, int m, int t) { return QVRFormat::fromQDate(QDate(j, m, t)); }

// Sends the event straight to the button widget, so it arrives even where another widget covers
// the button. Tests that care about what a user can really hit use fensterKlick instead.
void klick(TQVRButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

// Googletest builds a new fixture object for each test, so donors, bookings and receipts of one
// test do not come from another. The helpers write through the same business objects that the
// tests later read from.
class SpendenFensterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set up ahead of the club and the business object calls below, which need the test
        // database to work on.
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        // A field that refuses its input fails the test, even if the test itself does not look for
        // it. The handler is global and stays until replaced; a test that expects a refusal
        // installs its own for that time.
        DBControls::setErrorHandler(
            [](QWidget *, const QString &text) { ADD_FAILURE() << "Feldfehler: " << text.toStdString(); });
        vereinAnlegen(kVerein, 2015, QStringLiteral("Förderverein Grundschule"));
        // The tax number has to be in the master data before the club is loaded into QVRVerein,
        // since a new receipt is later expected to carry it.
        auto s = VereinBO::getInstance()->getStammdaten(kVerein);
        s->SteuerNummer = "12/345/67890";
        VereinBO::getInstance()->updateStammdaten(kVerein, s);
        // Loaded after the update above. The long purpose set next changes this object in memory
        // only; nothing here writes it to the database.
        QVRVerein = VereinBO::getInstance()->getVerein(kVerein);
        // A club purpose longer than the receipt's column (read from an older file, say).
        QVRVerein->Stammdaten->Vereinszweck = QString(250, QChar('x'));
        spenden = SpendBO::getInstance();
    }

    // Inserts a donor together with the address it refers to and returns the donor's ID. The donor
    // number is built from the year and the ID: ID 3 in 2015 gives 201500003, which the search
    // test relies on.
    int spender(const QString &name, const QString &vorname)
    {
        auto s = std::make_shared<SpenderDTO>();
        s->ID = spenden->getNextSpenderID(kVerein);
        s->SpenderNr = SpendBO::getSpenderNummer(2015, s->ID);
        s->Name = name;
        s->Vorname = vorname;
        // The address ID is drawn first and used for both rows; with different IDs the donor would
        // point to an address that does not exist.
        s->AdresseID = VereinBO::getInstance()->getAdresseID();
        s->VereinID = kVerein;
        spenden->insertSpender(s);
        auto a = std::make_shared<AdresseDTO>();
        a->ID = s->AdresseID;
        a->PLZ = "12345";
        a->HAUSENUMMER = "1";
        a->ORT = "Musterstadt";
        VereinBO::getInstance()->insertAdresse(kVerein, a);
        return s->ID;
    }

    // Inserts a booking that no receipt belongs to yet. Tests compare voucher number 17, the date
    // 3 March 2015 and the remark with what the receipt window shows, so changing them here
    // changes those expectations too.
    std::shared_ptr<BuchungDTO> spendenBuchung(double betrag, const QString &bemerkung)
    {
        auto b = std::make_shared<BuchungDTO>();
        b->ID = BuchungBO::getInstance()->getNextBuchungID(kVerein);
        b->BelegNr = 17;
        b->Datum = tag(2015, 3, 3);
        b->Betrag = betrag;
        b->FKontoNr = 100;
        b->GKontoNr = 210;
        b->Bemerkung = bemerkung;
        // In these link fields -1 stands for no link. The first test expects the same value in
        // SpendenQuittungID once the receipt is deleted.
        b->FBuchungID = -1;
        b->InventarID = -1;
        b->SpendenQuittungID = -1;
        b->VereinID = kVerein;
        BuchungBO::getInstance()->insertBuchung(b);
        return b;
    }

    // Inserts a receipt directly, without the window. Kind 1 is money, kind 2 is in kind. Only the
    // receipt gets the booking's ID; the booking's own SpendenQuittungID is left alone, so the
    // link runs one way.
    int quittung(int spenderId, int art, int buchungId = -1)
    {
        auto q = std::make_shared<SpendQuittungDTO>();
        q->ID = spenden->getNextSpendQuittungID(kVerein);
        q->SpendArt = art;
        q->Datum = tag(2015, 4, 1);
        q->Betrag = 10;
        q->BuchungID = buchungId;
        q->SpenderID = spenderId;
        q->VereinID = kVerein;
        spenden->insertSpendQuittung(q);
        return q->ID;
    }

    static constexpr int kVerein = 15222222;
    // Declared before umgebung, which is built on its database: members are destroyed in reverse
    // order, so the environment goes first and the database after it.
    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
    SpendBO *spenden = nullptr;
};

// Chooses the donor of that name in the pick list the receipt window opens.
void spenderWaehlen(const QString &name)
{
    // This only arms the callback; the caller must click btnSpender afterwards to open the list.
    // The name is captured by value because the callback runs after this function has returned.
    whenShown<TfrmSpenderListe>([name](TfrmSpenderListe *l) {
        // EXPECT rather than ASSERT: a donor that is not found fails the test, but the list is
        // still closed with OK and the run goes on.
        EXPECT_TRUE(l->cdsDaten->locate("NAME", name));
        klick(l->btnOK);
    });
}

// Follows one receipt through its life: proposed from the booking, given a donor, saved with OK,
// linked from the booking's side, then deleted in a second window. The two windows are separate
// DoID calls, so the second one has to find the receipt as stored.
TEST_F(SpendenFensterTest, MoneyReceiptFromABookingIsLinkedBothWaysAndClearedOnDelete)
{
    spender("Schmidt", "Eva");
    const auto buchung = spendenBuchung(150, "Jugendarbeit");
    int quittungID = -1;
    whenShown<TfrmSpend>([](TfrmSpend *w) {
        ASSERT_TRUE(w->editing);
        // Speichern is disabled in this call, which passes true as its last argument; the receipt
        // is saved through OK below.
        EXPECT_FALSE(w->btnSpeichern->isEnabled());
        // The list index is one less than the stored kind: index 0 is saved as SpendArt 1, index 1
        // as SpendArt 2.
        EXPECT_EQ(w->cbxArt->currentIndex(), 0);
        EXPECT_DOUBLE_EQ(w->cdsDaten->fieldByName("BETRAG")->asFloat(), 150.0);
        EXPECT_EQ(w->cdsDaten->fieldByName("BEMERKUNG")->asString(), "Jugendarbeit");
        EXPECT_TRUE(w->panSpenderWaehlen->isVisible());
        spenderWaehlen("Schmidt");
        // klick would reach the button even if the layout had squeezed it flat, so its height is
        // checked separately.
        EXPECT_GT(w->btnSpender->height(), 10);
        klick(w->btnSpender);
        // SPENDER_ID holds -1 until a donor is taken over from the list.
        EXPECT_NE(w->cdsDaten->fieldByName("SPENDER_ID")->asInteger(), -1);
        EXPECT_FALSE(w->panSpenderWaehlen->isVisible());
        klick(w->btnOK);
    });
    // Goes in as -1 and comes back with the ID of the stored receipt. The result is 1 when the
    // window closes with OK; the call further down, closed with Abbrechen, gives 2.
    EXPECT_EQ(TfrmSpend::DoID(quittungID, buchung, TDataSetState::Insert, true), 1);
    ASSERT_NE(quittungID, -1);
    const auto q = spenden->getSpendQuittung(kVerein, quittungID);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->BuchungID, buchung->ID);
    EXPECT_EQ(q->SpendArt, 1);
    EXPECT_DOUBLE_EQ(q->Betrag, 150.0);
    // Nobody typed a date: it is the booking's, 3 March, not the 1 January that a receipt without
    // a booking starts with.
    EXPECT_EQ(QVRFormat::toQDate(q->Datum), QDate(2015, 3, 3));
    EXPECT_EQ(q->Steuernummer, "12/345/67890");
    EXPECT_EQ(q->VereinName, "Förderverein Grundschule");

    // The booking window takes the receipt's ID into the booking.
    buchung->SpendenQuittungID = quittungID;
    // The link has to be stored on the booking's side as well, or the deletion below would have
    // nothing to clear and the last check would pass for the wrong reason.
    BuchungBO::getInstance()->updateBuchung(buchung);

    // Deleting the receipt in the window clears the booking's link.
    whenShown<TfrmSpend>([](TfrmSpend *w) {
        EXPECT_FALSE(w->panNichtGebucht->isVisible());
        EXPECT_EQ(w->lblBelegNr->text(), "17");
        MessageBoxAnswerer ja("&Ja");
        klick(w->btnQuittungLoeschen);
        // It was the only receipt of the club-year, so the window's dataset is left without a row.
        EXPECT_TRUE(w->cdsDaten->isEmpty());
        klick(w->btnAbbrechen);
    });
    EXPECT_EQ(TfrmSpend::DoID(-1), 2);
    EXPECT_FALSE(spenden->getSpendQuittung(kVerein, quittungID));
    // Asks BuchungBO for the booking instead of looking at the local object, to which the test
    // itself assigned the receipt's ID.
    EXPECT_EQ(BuchungBO::getInstance()->getBuchung(kVerein, buchung->ID)->SpendenQuittungID, -1);
}

// A receipt made or changed from its booking shows that booking in its
// "Buchung Info", also the club-year's first receipt.
TEST_F(SpendenFensterTest, ReceiptOpenedFromItsBookingShowsThatBooking)
{
    const int eva = spender("Schmidt", "Eva");
    const auto buchung = spendenBuchung(150, "Jugendarbeit");
    // The Insert pass comes first and is closed without saving, so it runs while the club-year has
    // no receipt at all. The Edit pass then adds one through quittung() and opens that.
    for (const TDataSetState zustand : {TDataSetState::Insert, TDataSetState::Edit}) {
        SCOPED_TRACE(zustand == TDataSetState::Insert ? "new receipt" : "changed receipt");
        int quittungID = zustand == TDataSetState::Insert ? -1 : quittung(eva, 1, buchung->ID);
        // The checks live in the callback; without this flag a window that does not open would let
        // the test pass unnoticed.
        bool gezeigt = false;
        whenShown<TfrmSpend>([&](TfrmSpend *w) {
            gezeigt = true;
            EXPECT_TRUE(w->editing);
            EXPECT_FALSE(w->panNichtGebucht->isVisible());
            EXPECT_EQ(w->lblBelegNr->text(), "17");
            EXPECT_EQ(w->lblBuchungDatum->text(), "03.03.2015");
            EXPECT_EQ(w->lblBuchungBemerkung->text(), "Jugendarbeit");
            w->reject();
        });
        // Has to exist before DoID starts, because the question could come up while that call is
        // still running.
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));   // should closing ask to save
        TfrmSpend::DoID(quittungID, buchung, zustand, true);
        EXPECT_TRUE(gezeigt);
    }
}

// A receipt with no booking behind it: checks the proposed values, a save refused for want of a
// donor, a date outside the club-year, and finally the stored row.
TEST_F(SpendenFensterTest, InKindReceiptShowsTheGoodsAndCutsTheClubPurposeToItsColumn)
{
    spender("Weber", "Jan");
    int quittungID = -1;
    whenShown<TfrmSpend>([](TfrmSpend *w) {
        ASSERT_TRUE(w->editing);
        EXPECT_EQ(w->cbxArt->currentIndex(), 1);
        EXPECT_TRUE(w->grbSache->isVisible());
        EXPECT_FALSE(w->grbErstattung->isVisible());
        // A new receipt: 1 January, amount 0, notice and membership box ticked, refund "Nein".
        EXPECT_EQ(QVRFormat::toQDate(w->cdsDaten->fieldByName("DATUM")->asDateTime()), QDate(2015, 1, 1));
        EXPECT_TRUE(w->rbFoerderung1->isChecked());
        EXPECT_TRUE(w->rbErstattungNein->isChecked());
        // SetUp gave the club a purpose of 250 characters; the proposed remark keeps 200 of them,
        // and the same length is expected in the stored receipt at the end.
        EXPECT_EQ(w->cdsDaten->fieldByName("BEMERKUNG")->asString().size(), 200);

        // Saving without a donor is refused and stays in editing.
        MessageBoxAnswerer ok("OK");
        klick(w->btnSpeichern);
        EXPECT_TRUE(w->editing);
        // ASSERT, because the next line reads texts[0] and must not do so on an empty list.
        ASSERT_EQ(ok.texts.size(), 1);
        EXPECT_EQ(ok.texts[0], "Wählen Sie bitte den Spender aus!");

        tippen(w->editSachBezeichnung, "Drucker", w->editBetrag);
        tippen(w->editBetrag, "80,50", w->editBuchstaben);
        // A date in another year stays but is marked.
        tippen(w->medDatum, "05.05.2014", w->editBuchstaben);
        EXPECT_TRUE(w->medDatum->toolTip().endsWith("nur aktuelles Jahr möglich!"));
        // The date is put right before saving, so the stored receipt is expected to carry 5 May
        // 2015.
        tippen(w->medDatum, "05.05.2015", w->editBuchstaben);
        spenderWaehlen("Weber");
        klick(w->btnSpender);
        klick(w->btnSpeichern);
        EXPECT_FALSE(w->editing);
        klick(w->btnOK);
    });
    // This overload takes the kind, 2 for in kind, where the other one takes a booking. The stored
    // receipt therefore has BuchungID -1.
    EXPECT_EQ(TfrmSpend::DoID(quittungID, 2, TDataSetState::Insert, false), 1);
    const auto liste = spenden->getSpendQuittungListe(kVerein);
    ASSERT_EQ(liste.count(), 1);
    // A reference into the list's element, so liste must outlive q.
    const SpendQuittungDTO &q = *liste.begin()->second;
    EXPECT_EQ(q.SpendArt, 2);
    EXPECT_EQ(q.SachBezeichnung, "Drucker");
    EXPECT_DOUBLE_EQ(q.Betrag, 80.5);
    EXPECT_EQ(QVRFormat::toQDate(q.Datum), QDate(2015, 5, 5));
    EXPECT_EQ(q.BuchungID, -1);
    EXPECT_EQ(q.Bemerkung.size(), 200);
}

// Walks from the hub through the pick list to the receipts window in a single navigator call. Bert
// has two of the three receipts, so a filter that is missing or set to the wrong donor shows up in
// the row count.
TEST_F(SpendenFensterTest, DonorChosenInTheHubShowsThatDonorsReceipts)
{
    const int anna = spender("Albers", "Anna");
    const int bert = spender("Brandt", "Bert");
    quittung(anna, 1);
    quittung(bert, 1);
    quittung(bert, 2);

    int kommvon = 0;
    TSectionNavigator navigator(kommvon);
    // Puts the donation section's entries into the navigator before btnSpendClick needs them.
    SpendenAbschnitt::eintragen(navigator.entries());
    whenShown<TfrmSpendenVerwalten>([bert](TfrmSpendenVerwalten *hub) {
        whenShown<TfrmSpenderListe>([bert](TfrmSpenderListe *l) {
            EXPECT_TRUE(l->cdsDaten->locate("ID", bert));
            // Armed before the list is closed with OK, since the receipts window follows from that
            // choice.
            whenShown<TfrmSpend>([](TfrmSpend *w) {
                EXPECT_FALSE(w->cbAlleSpenden->isChecked());
                EXPECT_EQ(w->cdsDaten->recordCount(), 2);
                EXPECT_EQ(w->fraGrid->grbGrid->title(), "Spendenliste von Bert Brandt");
                EXPECT_EQ(w->lblSpenderName->text(), "Brandt");
                // All receipts at the press of a button.
                klick(w->btnSpenden);
                EXPECT_EQ(w->cdsDaten->recordCount(), 3);
                EXPECT_EQ(w->fraGrid->grbGrid->title(), "Spendenliste aller Spender");
                klick(w->btnEnden);
            });
            klick(l->btnOK);
        });
        klick(hub->btnSpnderAuswaehlen);
    });
    navigator.btnSpendClick();
    // Once Enden has closed the receipts window, the navigator is expected to stand at the main
    // menu again.
    EXPECT_EQ(navigator.AktForm, ncHauptmenue);
}

// At 1024 x 768 the receipt shows every field without scrolling, for money
// and in kind, shown and being changed; the list shows its values whole.
TEST_F(SpendenFensterTest, ReceiptShowsEveryFieldAtTenTwentyFourBySevenSixtyEight)
{
    const int eva = spender("Schmidt", "Eva");
    // A large amount makes for a long text in the booking's details, a harder case for the width
    // than a small one.
    const auto buchung = spendenBuchung(12345.67, "Jugendarbeit");
    quittung(eva, 1, buchung->ID);
    quittung(eva, 2);
    bool gezeigt = false;
    whenShown<TfrmSpend>([&](TfrmSpend *w) {
        gezeigt = true;
        w->resize(1024, 768);
        for (int art : {1, 2}) {
            // Each kind is measured twice, first as shown and then after Aendern. The rows are
            // told apart by kind, which works because there is exactly one receipt of each.
            ASSERT_TRUE(w->cdsDaten->locate(QStringLiteral("SPEND_ART"), QVariant(art)));
            for (const char *zustand : {"shown", "changed"}) {
                if (zustand == std::string("changed"))
                    klick(w->btnAendern);
                // Brings the geometry up to date after the change of mode; otherwise the
                // measurements below could still see the previous layout.
                w->layout()->activate();
                QApplication::processEvents();
                // A layout whose minimum size is larger would push the window beyond 1024 x 768,
                // and the checks below would then pass at the wrong size.
                ASSERT_EQ(w->size(), QSize(1024, 768));
                QStringList problems = cutOffControls(w->panBottom);
                problems << captionProblems(w) << cutCells(w->fraGrid->dbgDaten);
                EXPECT_TRUE(problems.isEmpty()) << "kind " << art << ", " << zustand << ":\n"
                                                << problems.join(QLatin1Char('\n')).toStdString();
            }
            // Leaves edit mode before the loop moves on to the receipt of the next kind.
            klick(w->btnVerwerfen);
        }
        klick(w->btnEnden);
    });
    TfrmSpend::DoID(-1);
    EXPECT_TRUE(gezeigt);
}

// "gültig ab" takes dates only: "2014" is refused with a message, the receipt
// is not saved with a made-up date, and Verwerfen is not held up by it.
TEST_F(SpendenFensterTest, ValidFromTakesOnlyADateAndNeverBlocksVerwerfen)
{
    const int id = quittung(spender("Schmidt", "Eva"), 1);
    QStringList fehler;
    // Replaces the fixture's handler, which would count the expected refusal as a failure, and
    // collects the messages instead.
    DBControls::setErrorHandler([&fehler](QWidget *, const QString &text) { fehler << text; });
    // Both flags start with the value that fails, so the test also fails if the window is not
    // shown.
    bool gespeichertTrotzFehler = true;
    bool verworfen = false;
    whenShown<TfrmSpend>([&](TfrmSpend *w) {
        klick(w->btnAendern);
        ASSERT_TRUE(w->editing);
        QApplication::setActiveWindow(w);
        w->dbeFreistellungGueltigtAb->setFocus();
        w->dbeFreistellungGueltigtAb->selectAll();
        // Typed key by key and the field is not left afterwards, so the invalid text is still
        // pending, as modified() confirms, when Speichern is clicked.
        QTest::keyClicks(w->dbeFreistellungGueltigtAb, "2014");
        EXPECT_EQ(w->dbeFreistellungGueltigtAb->text(), "2014");
        EXPECT_TRUE(w->dbeFreistellungGueltigtAb->modified());
        klick(w->btnSpeichern);
        gespeichertTrotzFehler = !w->editing;
        klick(w->btnVerwerfen);
        verworfen = !w->editing;
        klick(w->btnEnden);
    });
    TfrmSpend::DoID(-1);
    // The handler above refers to the local list fehler and must be gone before that list is. It
    // is replaced ahead of the ASSERT below, which could end the test early.
    DBControls::setErrorHandler(
        [](QWidget *, const QString &text) { ADD_FAILURE() << "Feldfehler: " << text.toStdString(); });
    EXPECT_FALSE(gespeichertTrotzFehler);
    EXPECT_TRUE(verworfen);
    ASSERT_FALSE(fehler.isEmpty());
    EXPECT_TRUE(fehler.first().startsWith("'2014' ist kein gültiges Datum.")) << fehler.first().toStdString();
    // 0.0 is the empty date the receipt was inserted with, so neither the refused text nor a
    // substitute date got into the database.
    EXPECT_EQ(spenden->getSpendQuittung(kVerein, id)->FreistellungGueltigtAb, 0.0);
}

TEST_F(SpendenFensterTest, PrintButtonHandsTheShownReceiptToTheEvaluation)
{
    QList<QPair<int, int>> auftraege;
    // The entry is global and this function refers to the local list auftraege, so it is emptied
    // again before the test ends.
    AuswertungEintrag::entry() = [&](int code, int id) {
        auftraege.append({code, id});
        return 1;
    };
    // Without the receipt report the button is disabled.
    AuswertungEintrag::spendenQuittungDruck() = false;
    // Starts as true, so that a window that is not shown fails the check for a disabled button.
    bool aktiv = true;
    whenShown<TfrmSpend>([&aktiv](TfrmSpend *w) {
        aktiv = w->btnDrucken->isEnabled();
        klick(w->btnEnden);
    });
    TfrmSpend::DoID(-1);
    EXPECT_FALSE(aktiv);

    AuswertungEintrag::spendenQuittungDruck() = true;
    // No receipt yet: a hint instead.
    whenShown<TfrmSpend>([](TfrmSpend *w) {
        MessageBoxAnswerer ok(QStringLiteral("OK"));
        klick(w->btnDrucken);
        // Retries for a while instead of comparing once, so a message that arrives a little after
        // the click still counts.
        QTRY_COMPARE(ok.texts, QStringList{"Bitte erstellen Sie zuerst die Spendenquittung!"});
        klick(w->btnEnden);
    });
    TfrmSpend::DoID(-1);
    EXPECT_TRUE(auftraege.isEmpty());

    const int id = quittung(spender("Schmidt", "Eva"), 1);
    whenShown<TfrmSpend>([](TfrmSpend *w) {
        klick(w->btnDrucken);
        klick(w->btnEnden);
    });
    TfrmSpend::DoID(-1);
    AuswertungEintrag::entry() = {};
    AuswertungEintrag::spendenQuittungDruck() = false;
    // Exactly one request in total: the click without a receipt added none.
    EXPECT_EQ(auftraege, (QList<QPair<int, int>>{{ncSpende, id}}));
}

// Creates a donor in the editor, first with a name of blanks only, which must be refused like an
// empty one, then with complete data that OK stores.
TEST_F(SpendenFensterTest, NewDonorGetsItsNumberAndNeedsNamePostcodeAndHouseNumber)
{
    // The code ncSpenderNeu in place of an ID asks for a new donor. DoIt is expected to overwrite
    // it with the ID under which the donor is then read back.
    int id = ncSpenderNeu;
    whenShown<TfrmSpender>([](TfrmSpender *w) {
        ASSERT_TRUE(w->editing);
        const int neu = w->cdsDaten->fieldByName("ID")->asInteger();
        // The number is already there before saving: year times 100000 plus ID, so ID 7 gives
        // 201500007.
        EXPECT_EQ(w->cdsDaten->fieldByName("NUMMER")->asInteger(), 2015 * 100000 + neu);
        MessageBoxAnswerer ok("OK");
        tippen(w->editName, "   ", w->editVorname);
        klick(w->btnSpeichern);
        ASSERT_EQ(ok.texts.size(), 1);
        EXPECT_EQ(ok.texts[0], "Bitte tragen Sie den Name ein!");
        tippen(w->editName, "Krueger", w->editVorname);
        tippen(w->editVorname, "Lena", w->editPLZ);
        tippen(w->editPLZ, "54321", w->editHausnummer);
        tippen(w->editHausnummer, "7a", w->editOrt);
        tippen(w->editOrt, "Neustadt", w->editStrasse);
        EXPECT_EQ(w->cdsDaten->fieldByName("PLZ")->asString(), "54321");
        klick(w->btnOK);
        // Still the one message from the blank name, so OK raised no further objection.
        EXPECT_EQ(ok.texts.size(), 1) << ok.texts.join("|").toStdString();
        // If OK was refused, the window is closed with code 2, so that DoIt returns and its check
        // fails instead of the run hanging.
        if (w->isVisible())
            w->done(2);
    });
    EXPECT_EQ(TfrmSpender::DoIt(id, 2), 1);
    const auto s = spenden->getSpender(kVerein, id);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Name, "Krueger");
    EXPECT_EQ(s->SpenderNr, 201500000 + id);
    const auto a = VereinBO::getInstance()->getAdresse(kVerein, s->AdresseID);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->PLZ, "54321");
    EXPECT_EQ(a->HAUSENUMMER, "7a");
}

// The database refuses the address: OK keeps the window open with the donor as
// entered, nothing is stored, and OK stores it once the cause is gone.
TEST_F(SpendenFensterTest, FailedSaveOnOKKeepsTheWindowOpenWithTheEnteredDonor)
{
    // The exception has to exist before the trigger that names it is created.
    db.exec(QStringLiteral("CREATE EXCEPTION TEST_ORT_GESPERRT 'Ort gesperrt'"));
    // Fires for the town 'Nirgendwo' only. The first OK is therefore refused by the database
    // itself, while the second one with 'Neustadt' goes through.
    db.exec(QStringLiteral("CREATE TRIGGER TEST_KEIN_ORT FOR ADRESSE BEFORE INSERT AS "
                           "BEGIN IF (NEW.ORT = 'Nirgendwo') THEN EXCEPTION TEST_ORT_GESPERRT; END"));
    // Counted beforehand because the refusal hits the address: a donor stored without its address
    // would raise this number.
    const int vorher = db.count(QStringLiteral("SELECT COUNT(*) FROM SPENDER"));
    int id = ncSpenderNeu;
    whenShown<TfrmSpender>([&](TfrmSpender *w) {
        MessageBoxAnswerer ok("OK");
        tippen(w->editName, "Krueger", w->editVorname);
        tippen(w->editPLZ, "54321", w->editHausnummer);
        tippen(w->editHausnummer, "7a", w->editOrt);
        tippen(w->editOrt, "Nirgendwo", w->editStrasse);
        klick(w->btnOK);
        ASSERT_EQ(ok.texts.size(), 1);
        EXPECT_TRUE(ok.texts[0].startsWith("Die Datenbank hat die Änderung in der Tabelle ADRESSE abgelehnt"))
            << ok.texts[0].toStdString();
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->editing);
        // The dataset is still inserting, so the next OK stores a new donor and has no half-saved
        // one to deal with.
        EXPECT_EQ(w->cdsDaten->state(), TDataSetState::Insert);
        EXPECT_EQ(w->editName->text(), "Krueger");
        EXPECT_EQ(w->editHausnummer->text(), "7a");
        EXPECT_EQ(w->editOrt->text(), "Nirgendwo");
        EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM SPENDER")), vorher);

        tippen(w->editOrt, "Neustadt", w->editStrasse);
        klick(w->btnOK);
        EXPECT_EQ(ok.texts.size(), 1) << ok.texts.join("|").toStdString();
        if (w->isVisible())
            w->done(2);
    });
    EXPECT_EQ(TfrmSpender::DoIt(id, 2), 1);
    const auto s = spenden->getSpender(kVerein, id);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Name, "Krueger");
    const auto a = VereinBO::getInstance()->getAdresse(kVerein, s->AdresseID);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ORT, "Neustadt");
}

// The same donor is deleted twice: refused while a receipt refers to it, then, with the receipt
// removed, carried out after a question.
TEST_F(SpendenFensterTest, DonorWithReceiptsIsNotDeleted)
{
    const int id = spender("Albers", "Anna");
    const int q = quittung(id, 1);
    // A separate variable, because DoIt writes to its argument; after Abbrechen it holds -1. The
    // test still needs the real ID in id and sets zeigen again before the second call.
    int zeigen = id;
    whenShown<TfrmSpender>([](TfrmSpender *w) {
        MessageBoxAnswerer ok("OK");
        klick(w->btnLoeschen);
        ASSERT_EQ(ok.texts.size(), 1);
        EXPECT_TRUE(ok.texts[0].startsWith("Die Spendquittung von diesem Spender ist nicht leer!"));
        klick(w->btnAbbrechen);
    });
    EXPECT_EQ(TfrmSpender::DoIt(zeigen, 0), 2);
    EXPECT_EQ(zeigen, -1);
    EXPECT_TRUE(spenden->getSpender(kVerein, id));

    // Takes away the only receipt, and with it the reason for the refusal.
    spenden->deleteSpendQuittung(kVerein, q);
    zeigen = id;
    whenShown<TfrmSpender>([](TfrmSpender *w) {
        MessageBoxAnswerer ja("&Ja");
        klick(w->btnLoeschen);
        EXPECT_EQ(ja.texts, QStringList{"Wollen Sie den gewählten Spender löschen ?"});
        EXPECT_TRUE(w->cdsDaten->isEmpty());
        klick(w->btnAbbrechen);
    });
    TfrmSpender::DoIt(zeigen, 0);
    EXPECT_FALSE(spenden->getSpender(kVerein, id));
}

// Runs the search window once per case, by name or by number, and compares the ID it hands back.
TEST_F(SpendenFensterTest, SearchFindsByNameOrNumber)
{
    spender("Albers", "Anna");
    const int bert = spender("Brandt", "Bert");
    // The number may be the bare ID or the full donor number: with ID 2, both 2 and 201500002 find
    // Bert. In the second case the surname exists but the first name belongs to someone else, so
    // nothing may be found; -1 stands for no match.
    const struct
    {
        bool nachNummer;
        QString name, vorname, nummer;
        int erwartet;
    } faelle[] = {
        {false, "Brandt", "Bert", {}, bert},
        {false, "Brandt", "Anna", {}, -1},
        {true, {}, {}, QString::number(bert), bert},
        {true, {}, {}, QString::number(201500000 + bert), bert},
        {true, {}, {}, "424242", -1},
    };
    for (const auto &f : faelle) {
        // Starts at 0, which differs from the -1 of a miss, so DoIt has to write its result even
        // when nothing is found.
        int id = 0;
        whenShown<TfrmSpenderSuchen>([&f](TfrmSpenderSuchen *w) {
            EXPECT_TRUE(w->rbName->isChecked());
            if (f.nachNummer) {
                w->rbNummer->setChecked(true);
                w->editNummer->setText(f.nummer);
            } else {
                w->editName->setText(f.name);
                w->editVorname->setText(f.vorname);
            }
            klick(w->btnOK);
        });
        // The result is 1 for OK in all cases, also without a match; callers have to look at the
        // ID.
        EXPECT_EQ(TfrmSpenderSuchen::DoIt(id), 1);
        EXPECT_EQ(id, f.erwartet) << f.name.toStdString() << f.nummer.toStdString();
    }
}

TEST_F(SpendenFensterTest, HubButtonsCloseWithTheirCodes)
{
    // Pairs each button, as a pointer to member, with the code the hub must return for it. Note
    // that btnOK stands for a new donor, not for a plain confirmation.
    const std::pair<TQVRButton *TfrmSpendenVerwalten::*, int> faelle[] = {
        {&TfrmSpendenVerwalten::btnSpnderAuswaehlen, ncSpenderAuswaehlen},
        {&TfrmSpendenVerwalten::btnSpenderAnzeigen, ncSpenderAnzeigen},
        {&TfrmSpendenVerwalten::btnGeldSpendenAnlegen, ncGeldSpendeAnlegen},
        {&TfrmSpendenVerwalten::btnSachSpendenAnlegen, ncSachSpendeAnlegen},
        {&TfrmSpendenVerwalten::btnSpendenAnzeigen, ncSpendenAnzeigen},
        {&TfrmSpendenVerwalten::btnOK, ncSpenderNeu},
        {&TfrmSpendenVerwalten::btnAbbrechen, 2},
    };
    for (const auto &[knopf, code] : faelle) {
        // The init capture copies the pointer under the same name, since C++17 does not let a
        // lambda capture a structured binding directly.
        whenShown<TfrmSpendenVerwalten>([knopf = knopf](TfrmSpendenVerwalten *w) { klick(w->*knopf); });
        EXPECT_EQ(TfrmSpendenVerwalten::DoIt(), code);
    }
}

// Picking the donor hides the red "Wählen Sie bitte den Spender aus!" panel:
// the receipt's fields stay where they are. The amount in words, where none
// were typed, reads as the printed receipt prints it and follows the amount.
TEST_F(SpendenFensterTest, FieldsStayInPlaceWhenTheDonorIsPickedAndTheWordsReadAsPrinted)
{
    spender("Schmidt", "Eva");
    const auto buchung = spendenBuchung(1234.56, "Jugendarbeit");
    int quittungID = -1;
    whenShown<TfrmSpend>([](TfrmSpend *w) {
        // Returns the positions of five controls relative to the window, after letting the layout
        // settle. Comparing two such lists shows whether any of them moved.
        auto lage = [w] {
            w->layout()->activate();
            QApplication::processEvents();
            QList<QPoint> punkte;
            for (QWidget *f : std::initializer_list<QWidget *>{w->editBetrag, w->editBuchstaben, w->medDatum,
                                                               w->editBemerkung, w->btnSpender})
                punkte << f->mapTo(w, QPoint());
            return punkte;
        };
        ASSERT_TRUE(w->panSpenderWaehlen->isVisible());
        // The size is fixed before the first measurement, so that a later difference can only come
        // from hiding the panel.
        w->resize(1024, 768);
        const QList<QPoint> vorher = lage();
        // The words are only a placeholder: the field itself stays empty until someone types into
        // it.
        EXPECT_TRUE(w->editBuchstaben->text().isEmpty());
        EXPECT_EQ(w->editBuchstaben->placeholderText(),
                  QStringLiteral("eintausendzweihundertvierunddreißig Euro und sechsundfünfzig Cent"));
        spenderWaehlen("Schmidt");
        klick(w->btnSpender);
        ASSERT_FALSE(w->panSpenderWaehlen->isVisible());
        EXPECT_EQ(lage(), vorher);
        tippen(w->editBetrag, "80,50", w->editBemerkung);
        EXPECT_EQ(w->editBuchstaben->placeholderText(), QStringLiteral("achtzig Euro und fünfzig Cent"));
        klick(w->btnOK);
    });
    ASSERT_EQ(TfrmSpend::DoID(quittungID, buchung, TDataSetState::Insert, true), 1);
    const auto q = spenden->getSpendQuittung(kVerein, quittungID);
    ASSERT_TRUE(q);
    // nothing typed, nothing stored: the printed receipt writes the same words
    EXPECT_TRUE(q->Buchstaben.isEmpty());
    // Empty words are replaced by the amount spelled out; words that were typed are printed as
    // they stand, as the next check shows with "50 Cent" in digits.
    EXPECT_EQ(BetragInWorten::aufQuittung(q->Buchstaben, q->Betrag), QStringLiteral("achtzig Euro und fünfzig Cent"));
    EXPECT_EQ(BetragInWorten::aufQuittung(QStringLiteral("achtzig Euro, 50 Cent"), q->Betrag),
              QStringLiteral("achtzig Euro, 50 Cent"));

    // A stored receipt shows the words it prints.
    whenShown<TfrmSpend>([](TfrmSpend *w) {
        EXPECT_EQ(w->editBuchstaben->placeholderText(), QStringLiteral("achtzig Euro und fünfzig Cent"));
        klick(w->btnAbbrechen);
    });
    TfrmSpend::DoID(-1);
}

} // namespace

namespace {

// A click as the window system delivers it, at a point of a widget.
void fensterKlick(QWidget *w, QPoint punkt)
{
    QWidget *oben = w->window();
    // The native window handle is missing until the window has been created. ASSERT leaves only
    // this function, so the caller carries on with its next step.
    ASSERT_TRUE(oben->windowHandle());
    // The event goes to the top-level window, and Qt looks up which widget lies under the point. A
    // button that is covered or has moved away therefore misses the click, unlike with klick.
    QTest::mouseClick(oben->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(oben, punkt));
}

// Aims at the middle of the widget; use the other overload where only a part of it reacts to
// clicks.
void fensterKlick(QWidget *w) { fensterKlick(w, w->rect().center()); }

// Clicks the grid row of the donor of that name.
void zeileKlicken(TDBGrid *grid, const QString &name)
{
    const QAbstractItemModel *m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == name) {
            // visualRect gives viewport coordinates, hence the click on the viewport and not on
            // the grid. The row has to be in view, since nothing here scrolls to it.
            const QRect zelle = grid->visualRect(m->index(r, 0));
            fensterKlick(grid->viewport(), zelle.center());
            return;
        }
    // Reached only if no row had that name in its first column; a match returns from inside the
    // loop.
    ADD_FAILURE() << "keine Zeile " << name.toStdString();
}

} // namespace

// The pick list takes the donor clicked in its grid, and after a donor is
// created through its "Spender" button, that new donor.
TEST_F(SpendenFensterTest, PickListReturnsTheDonorClickedAndTheDonorJustCreated)
{
    spender("Albers", "Anna");
    const int bert = spender("Brandt", "Bert");
    spender("Claasen", "Cora");
    // Begins with no donor chosen, so the ID checked below must come from the click.
    int id = -1;
    whenShown<TfrmSpenderListe>([](TfrmSpenderListe *l) {
        zeileKlicken(l->fraGrid->dbgDaten, "Brandt");
        fensterKlick(l->btnOK);
    });
    EXPECT_EQ(TfrmSpenderListe::DoIt(id), ncSpende);
    EXPECT_EQ(id, bert);

    // An in-kind receipt takes the donor clicked in the list it opens.
    int quittungID = -1;
    whenShown<TfrmSpend>([](TfrmSpend *w) {
        tippen(w->editSachBezeichnung, "Drucker", w->editBetrag);
        tippen(w->editBetrag, "80,50", w->editBuchstaben);
        whenShown<TfrmSpenderListe>([](TfrmSpenderListe *l) {
            zeileKlicken(l->fraGrid->dbgDaten, "Claasen");
            fensterKlick(l->btnOK);
        });
        fensterKlick(w->btnSpender);
        fensterKlick(w->btnSpeichern);
        EXPECT_FALSE(w->editing);
        fensterKlick(w->btnOK);
    });
    EXPECT_EQ(TfrmSpend::DoID(quittungID, 2, TDataSetState::Insert, false), 1);
    const auto quittungen = spenden->getSpendQuittungListe(kVerein);
    ASSERT_EQ(quittungen.count(), 1);
    EXPECT_EQ(spenden->getSpender(kVerein, quittungen.begin()->second->SpenderID)->Name, "Claasen");

    // The donor editor opened on the clicked donor and closed with Abbrechen
    // leaves the list on that donor. Donors created there are saved by OK
    // or by Speichern; the editor's list and then the pick list stand on the
    // one made last, whether the editor closes with OK or with Abbrechen.
    const struct
    {
        const char *name;
        QStringList neue;   // created in turn
        bool speichern;     // each with Speichern, else the last one by OK
        bool mitOK;
        const char *erwartet;
    } faelle[] = {
        {"Abbrechen", {}, false, false, "Claasen"},
        {"Neu, OK", {"Dorn"}, false, true, "Dorn"},
        {"Neu, Speichern, Abbrechen", {"Dorn"}, true, false, "Dorn"},
        {"Neu, Speichern, OK", {"Dorn"}, true, true, "Dorn"},
        {"zwei neu, Speichern, OK", {"Dorn", "Ehlers"}, true, true, "Ehlers"},
        {"zwei neu, Speichern, Abbrechen", {"Dorn", "Ehlers"}, true, false, "Ehlers"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Reset for each case, so that a donor left over from the previous one cannot pass as the
        // result.
        id = -1;
        whenShown<TfrmSpenderListe>([&](TfrmSpenderListe *l) {
            zeileKlicken(l->fraGrid->dbgDaten, "Claasen");
            whenShown<TfrmSpender>([&](TfrmSpender *w) {
                EXPECT_EQ(w->cdsDaten->fieldByName("NAME")->asString(), "Claasen");
                // Skipped when neue is empty. Without speichern the donor is still being edited
                // when the loop ends, and the OK below is what stores it.
                for (const QString &name : fall.neue) {
                    fensterKlick(w->btnNeu);
                    ASSERT_TRUE(w->editing);
                    tippen(w->editName, name, w->editVorname);
                    tippen(w->editPLZ, "54321", w->editHausnummer);
                    tippen(w->editHausnummer, "2", w->editOrt);
                    if (fall.speichern) {
                        fensterKlick(w->btnSpeichern);
                        EXPECT_FALSE(w->editing);
                        EXPECT_EQ(w->cdsDaten->fieldByName("NAME")->asString(), name);
                    }
                }
                fensterKlick(fall.mitOK ? w->btnOK : w->btnAbbrechen);
                EXPECT_FALSE(w->isVisible());
            });
            fensterKlick(l->btnSpender);
            // The dataset's current row and the grid's highlighted row are checked separately,
            // because the two could drift apart and the user sees only the second.
            EXPECT_EQ(l->cdsDaten->fieldByName("NAME")->asString(), fall.erwartet);
            EXPECT_EQ(l->fraGrid->dbgDaten->currentIndex().siblingAtColumn(0).data().toString(), fall.erwartet);
            fensterKlick(l->btnOK);
        });
        EXPECT_EQ(TfrmSpenderListe::DoIt(id), ncSpende);
        EXPECT_EQ(spenden->getSpender(kVerein, id)->Name, fall.erwartet);
        // Removes the donors made in this case. The names come back in later cases, and a leftover
        // "Dorn" could be taken for the new one.
        for (const auto &[schluessel, s] : spenden->getSpenderList(kVerein))
            if (fall.neue.contains(s->Name))
                spenden->deleteSpender(kVerein, s->ID);
    }
}

// One click on Speichern, as the window system delivers it, saves the
// receipt and ends edit mode, whatever field was touched last.
TEST_F(SpendenFensterTest, OneClickOnSpeichernSavesTheReceipt)
{
    spender("Weber", "Jan");
    const auto buchung = spendenBuchung(150, "Jugendarbeit");
    const int gebucht = quittung(spender("Schmidt", "Eva"), 1, buchung->ID);
    // Each case has a function that opens the window and one that fills it in. Both end on a check
    // box, so the focus sits there, and not on Speichern, when the click comes.
    const struct
    {
        const char *name;
        std::function<int()> oeffnen;
        std::function<void(TfrmSpend *)> eingeben;
    } faelle[] = {
        {"Sachzuwendung neu, zuletzt ein Kästchen",
         [] {
             int id = -1;
             return TfrmSpend::DoID(id, 2, TDataSetState::Insert, false);
         },
         [](TfrmSpend *w) {
             whenShown<TfrmSpenderListe>([](TfrmSpenderListe *l) {
                 zeileKlicken(l->fraGrid->dbgDaten, "Weber");
                 fensterKlick(l->btnOK);
             });
             fensterKlick(w->btnSpender);
             tippen(w->editSachBezeichnung, "Drucker", w->editBetrag);
             tippen(w->editBetrag, "80,50", w->editBuchstaben);
             // on the box itself: a check box takes clicks on its box and text only
             fensterKlick(w->cbEntnahme[1], QPoint(8, w->cbEntnahme[1]->height() / 2));
             // Confirms that the click hit the box itself; otherwise the case would not test what
             // its name says.
             EXPECT_TRUE(w->cbEntnahme[1]->isChecked());
         }},
        {"Geldzuwendung aus ihrer Buchung, geändert",
         [] { return TfrmSpend::DoID(-1); },
         [gebucht](TfrmSpend *w) {
             ASSERT_TRUE(w->cdsDaten->locate("ID", gebucht));
             fensterKlick(w->btnAendern);
             ASSERT_TRUE(w->editing);
             tippen(w->editBemerkung, "Jugend", w->editBetrag);
             fensterKlick(w->cbFoerderung3);
         }},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        bool gezeigt = false;
        whenShown<TfrmSpend>([&](TfrmSpend *w) {
            gezeigt = true;
            w->resize(1024, 768);
            QApplication::processEvents();
            fall.eingeben(w);
            ASSERT_TRUE(w->editing);
            // Remembers where the button was before the press. Press and release both go to this
            // point, as with a hand that holds still; if leaving the last field shifted the
            // layout, the release would miss the button.
            const QPoint vorher = w->btnSpeichern->mapTo(w, QPoint());
            // Answers whatever message appears with OK and records it, so that an unexpected one
            // ends up in the failure text instead of blocking the run.
            MessageBoxAnswerer keine([](const QString &) { return QStringLiteral("OK"); }, QStringLiteral("OK"));
            QTest::mousePress(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, vorher + w->btnSpeichern->rect().center());
            // a hand lets go later: what the press set off has happened
            QApplication::processEvents();
            const QPoint nachDemDruck = w->btnSpeichern->mapTo(w, QPoint());
            QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, vorher + w->btnSpeichern->rect().center());
            // Checked apart from the save itself, so a failure tells whether the button moved or
            // the save was refused.
            EXPECT_EQ(nachDemDruck, vorher);
            EXPECT_FALSE(w->editing) << keine.texts.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(w->btnSpeichern->isEnabled());
            EXPECT_TRUE(keine.texts.isEmpty()) << keine.texts.join(QLatin1Char('|')).toStdString();
            // Closes the window whether or not the save worked, so that the call in oeffnen
            // returns.
            w->done(2);
        });
        fall.oeffnen();
        EXPECT_TRUE(gezeigt);
    }
}
