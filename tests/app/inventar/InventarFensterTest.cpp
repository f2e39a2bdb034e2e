/*
 * Drives the asset register, its action dialog and the distribution dialog with mouse and
 * keyboard, and checks the amounts they show, hand back and store. A test first registers its
 * steps with whenShown and then calls DoIt, which blocks until those steps close the window.
 * Results come back through the return value and the reference arguments, and stored records are
 * read again through the business objects. The windows take their club and year from the global
 * QVRVerein, which the fixture sets to 2015; tests about a carried asset switch it to 2016 before
 * they open a window.
 */
#include "ProgrammUmgebung.h"
#include "VereinAnlegen.h"
#include "SchemaDatabase.h"
#include "tests/app/ShellTestSupport.h"

#include "app/SectionNavigator.h"
#include "app/auswertung/AuswertungEintrag.h"
#include "app/inventar/U_Inventar.h"
#include "app/inventar/U_InventarVerteilen.h"
#include "app/inventar/U_Inventarliste.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Verein.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVREdit.h"
#include "common/QVRVariable.h"
#include "data/DTO_Inventar.h"
#include "data/DTO_Verein.h"
#include "platform/ui/DBControls.h"
#include "reports/UD_Gewinnermittlung.h"
#include "reports/UD_Jahresabschluss.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using QVRFormat::TDateTime;

// Takes year, month and day, in that order.
TDateTime tag(int j, int m, int t) { return QVRFormat::fromQDate(QDate(j, m, t)); }

// Sends mouse press and release to the button instead of calling click(), so it goes through the
// same event handling as a user's click.
void klick(TQVRButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

// Prepares one club in two consecutive years, so that an asset can be bought in the first and
// carried into the second.
class InventarFensterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The environment has to stand on the test database before the clubs are created and the
        // business objects are used.
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        verein(kVerein2015, 2015);
        verein(kVerein2016, 2016);
        // The default for tests that do not choose a year; SetUp sets it anew for each test.
        QVRVerein = VereinBO::getInstance()->getVerein(kVerein2015);
        bo = InventarBO::getInstance();
    }

    // One club is stored as a separate record per year, each with its own id.
    static void verein(int id, int jahr)
    {
        vereinAnlegen(id, jahr, QStringLiteral("Musikverein"));
    }

    // EDV-Hardware (220: 3 years, linear) bought 1 July 2015 for 1200, carried into 2016 at 1000.
    std::shared_ptr<InventarDTO> uebernommen2016()
    {
        // Bypasses the window and stores the record directly. The returned object is the one
        // inserted, so a test can change it and pass it to updateInventar.
        auto i = std::make_shared<InventarDTO>();
        i->ID = bo->getInventarID(kVerein2016);
        i->Nummer = 220;
        i->TeilNr = 1;
        i->Beschreibung = "Notebook";
        i->AFA = 33.33;
        i->Jahre = 3;
        i->AbschreibungArt = 1;
        i->ABetrag = 1200;
        i->ADatum = tag(2015, 7, 1);
        // The book value after the first year: 6 of 36 months take 1200 * 6 / 36 = 200 off the
        // 1200.
        i->BBetrag = 1000;
        i->BDatum = tag(2016, 1, 1);
        i->EDatum = tag(2016, 12, 31);
        // Any value other than -1 serves here: new assets carry -1, as the first test checks.
        i->InventarAltID = 4;
        i->InventarGroupID = 7;
        i->VereinID = kVerein2016;
        // Must precede the insert, so that the stored record already holds the derived amounts,
        // such as the 400 depreciation for 2016.
        bo->calculateInventar(i, 2016);
        bo->insertInventar(i);
        return i;
    }

    static constexpr int kVerein2015 = 15111111;
    static constexpr int kVerein2016 = 16111111;
    // Declared before umgebung, which is built on its database. Members are destroyed in reverse
    // order, so the environment goes before the database does.
    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
    // Points to the shared instance and is not owned by the fixture.
    InventarBO *bo = nullptr;
};

TEST_F(InventarFensterTest, NewAssetTypedInTheRegisterDepreciatesFromItsMonth)
{
    int kommvon = 0;
    whenShown<TfrmInventar>([](TfrmInventar *w) {
        EXPECT_FALSE(w->editing);
        klick(w->btnNeu);
        ASSERT_TRUE(w->editing);
        tippen(w->editNummer, "220", w->editBeschreibung);
        // The number alone fills in the rest: part number 1, as the register is still empty, and
        // the description that belongs to 220.
        EXPECT_EQ(w->cdsDaten->fieldByName("TEIL_NR")->asInteger(), 1);
        EXPECT_EQ(w->cdsDaten->fieldByName("BESCHREIBUNG")->asString(), "EDV-Hardware");
        tippen(w->medADatum, "01.07.2015", w->editABetrag);
        tippen(w->editABetrag, "1200", w->editZBetrag);
        // Bought this year: the acquisition is the year's addition; 6 of 36 months.
        EXPECT_DOUBLE_EQ(w->cdsDaten->fieldByName("Z_BETRAG")->asFloat(), 1200.0);
        EXPECT_DOUBLE_EQ(w->cdsDaten->fieldByName("ABSCHREIBUNG")->asFloat(), 200.0);
        EXPECT_DOUBLE_EQ(w->cdsDaten->fieldByName("E_BETRAG")->asFloat(), 1000.0);
        klick(w->btnSpeichern);
        EXPECT_FALSE(w->editing);
        klick(w->btnOK);
    });
    // OK answers 1, and the caller code passed in as 0 comes back as ncInventar.
    EXPECT_EQ(TfrmInventar::DoIt(kommvon), 1);
    EXPECT_EQ(kommvon, ncInventar);

    // Read again from the business object, to check what was stored and not just what the window
    // showed.
    const auto liste = bo->getInventarList(kVerein2015);
    ASSERT_EQ(liste.count(), 1);
    const InventarDTO &i = *liste.begin()->second;
    EXPECT_EQ(i.Nummer, 220);
    EXPECT_EQ(i.InventarAltID, -1);
    EXPECT_DOUBLE_EQ(i.ABetrag, 1200.0);
    EXPECT_DOUBLE_EQ(i.Abschreibung, 200.0);
    EXPECT_DOUBLE_EQ(i.EBetrag, 1000.0);
    // The date of the addition was never typed; it follows the acquisition date.
    EXPECT_EQ(QVRFormat::toQDate(i.ZDatum), QDate(2015, 7, 1));
}

// After Speichern the window browses: Speichern and Verwerfen are disabled,
// the picker too, and the focus is on Neu for the next asset, whether the
// record was new or changed and wherever the focus was when Speichern was
// clicked.
TEST_F(InventarFensterTest, AfterSpeichernTheWindowBrowsesWithTheFocusOnNeu)
{
    int kommvon = 0;
    whenShown<TfrmInventar>([](TfrmInventar *w) {
        // Shared by both saves below, so a new and a changed record are held to the same state.
        // The name passed in shows up in a failure message.
        const auto gespeichert = [w](const char *fall) {
            SCOPED_TRACE(fall);
            EXPECT_FALSE(w->editing);
            EXPECT_FALSE(w->btnSpeichern->isEnabled());
            EXPECT_FALSE(w->btnVerwerfen->isEnabled());
            EXPECT_FALSE(w->sbtInventarNr->isEnabled());
            EXPECT_TRUE(w->btnAendern->isEnabled());
            EXPECT_EQ(QApplication::focusWidget(), w->btnNeu)
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        };
        // Qt reports a focus widget just for the active window, so without this the focus check
        // could find none.
        QApplication::setActiveWindow(w);
        klick(w->btnNeu);
        tippen(w->editNummer, "220", w->editBeschreibung);
        tippen(w->medADatum, "01.07.2015", w->editABetrag);
        tippen(w->editABetrag, "1200", w->editZBetrag);
        klick(w->btnSpeichern);
        gespeichert("new asset");
        klick(w->btnAendern);
        ASSERT_TRUE(w->editing);
        // Places the focus in a text field on purpose, to show that Speichern moves it to Neu from
        // there too.
        w->editBeschreibung->setFocus();
        QTest::keyClicks(w->editBeschreibung, " neu");
        klick(w->btnSpeichern);
        gespeichert("changed asset");
        klick(w->btnOK);
    });
    TfrmInventar::DoIt(kommvon);
}

// The acquisition date and amount of a new asset are typed over what they
// show, whether they take the focus by a click or by Tab.
TEST_F(InventarFensterTest, AcquisitionDateAndAmountTypedReplaceWhatTheyShow)
{
    int kommvon = 0;
    whenShown<TfrmInventar>([](TfrmInventar *w) {
        // An ASSERT leaves only the function it stands in. Inside this inner lambda it skips the
        // remaining typing, but the lines after it still run and close the window.
        [w] {
            klick(w->btnNeu);
            ASSERT_TRUE(w->editing);
            tippen(w->editNummer, "220", w->editBeschreibung);
            // The second round types other values over those of the first, so leftovers of the old
            // text would show up in the comparison.
            for (const FokusWeg weg : {FokusWeg::Klick, FokusWeg::Tab}) {
                SCOPED_TRACE(fokusWegName(weg));
                const bool mitKlick = weg == FokusWeg::Klick;
                // the mask takes the digits, its points stay
                fokusUndTippen(w->medADatum, weg, mitKlick ? QStringLiteral("01072015") : QStringLiteral("01082015"));
                EXPECT_EQ(w->medADatum->text(), mitKlick ? QStringLiteral("01.07.2015") : QStringLiteral("01.08.2015"));
                fokusUndTippen(w->editABetrag, weg, mitKlick ? QStringLiteral("1200") : QStringLiteral("1300,50"));
                // Compared as whole cents, which avoids rounding noise: 1300,50 becomes 130050.
                EXPECT_EQ(QVRFormat::cents(w->cdsDaten->fieldByName("A_BETRAG")->asFloat()), mitKlick ? 120000 : 130050);
            }
        }();
        // Leaves edit mode before closing, whether or not the steps above got through.
        if (w->editing)
            klick(w->btnVerwerfen);
        w->done(2);
    });
    TfrmInventar::DoIt(kommvon);
}

// The rate follows the useful life (5 years: 20 % a year) and stays shown
// beside its caption once the asset is saved.
TEST_F(InventarFensterTest, RateFollowsTheYearsAndStaysShownAfterTheSave)
{
    int kommvon = 0;
    whenShown<TfrmInventar>([](TfrmInventar *w) {
        klick(w->btnNeu);
        tippen(w->editNummer, "220", w->editBeschreibung);
        tippen(w->medADatum, "01.07.2015", w->editABetrag);
        tippen(w->editABetrag, "1200", w->editJahre);
        tippen(w->editJahre, "5", w->editZBetrag);
        // Typing the years is enough to change the rate: 100 / 5 = 20,00 replaces the one that
        // came with the number.
        EXPECT_EQ(w->editAfa->text(), QStringLiteral("20,00"));
        // 1200 over 60 months, 6 of them in 2015
        EXPECT_DOUBLE_EQ(w->cdsDaten->fieldByName("ABSCHREIBUNG")->asFloat(), 120.0);
        klick(w->btnSpeichern);
        ASSERT_FALSE(w->editing);
        EXPECT_TRUE(w->editAfa->isVisible());
        EXPECT_EQ(w->editAfa->text(), QStringLiteral("20,00"));
        klick(w->btnOK);
    });
    TfrmInventar::DoIt(kommvon);
    const auto liste = bo->getInventarList(kVerein2015);
    ASSERT_EQ(liste.count(), 1);
    // The rate is compared in rounded hundredths, 20.00 becoming 2000, so a small deviation in the
    // stored double does not matter.
    EXPECT_EQ(QVRFormat::roundHalfEven(liste.begin()->second->AFA * 100), 2000);
    EXPECT_EQ(liste.begin()->second->Jahre, 5);
}

TEST_F(InventarFensterTest, AcquisitionFromANewBookingIsHandedBack)
{
    // -1 stands for no asset yet; the window replaces it with the id of the record it creates.
    int id = -1;
    // A purchase reaches the window as a negative amount. It is shown, stored and handed back
    // without the sign.
    double betrag = -1200;
    QString bemerkung = "Notebook Vorstand";
    whenShown<TfrmInventar>([](TfrmInventar *w) {
        // Called from a booking, the window opens already editing the new record. Speichern is
        // disabled there, and OK does the saving.
        ASSERT_TRUE(w->editing);
        EXPECT_FALSE(w->btnSpeichern->isEnabled());
        EXPECT_DOUBLE_EQ(w->cdsDaten->fieldByName("A_BETRAG")->asFloat(), 1200.0);
        EXPECT_DOUBLE_EQ(w->cdsDaten->fieldByName("Z_BETRAG")->asFloat(), 1200.0);
        tippen(w->editNummer, "220", w->editAfa);
        // A description from the booking survives the number.
        EXPECT_EQ(w->cdsDaten->fieldByName("BESCHREIBUNG")->asString(), "Notebook Vorstand");
        EXPECT_DOUBLE_EQ(w->cdsDaten->fieldByName("ABSCHREIBUNG")->asFloat(), 200.0);
        klick(w->btnOK);
    });
    // This overload is the way in from a booking. Id and amount are written back for the booking
    // to use, while the text is expected to return as it went in.
    EXPECT_EQ(TfrmInventar::DoIt(TfrmInventar::kvNeueBuchung, id, TfrmInventar::igNeu, betrag, QDate(2015, 7, 1),
                                 bemerkung),
              1);
    ASSERT_NE(id, -1);
    EXPECT_DOUBLE_EQ(betrag, 1200.0);
    EXPECT_EQ(bemerkung, "Notebook Vorstand");
    const auto i = bo->getInventar(kVerein2015, id);
    ASSERT_TRUE(i);
    // 1200 less 6 of 36 months, 200, leaves 1000 at the end of 2015.
    EXPECT_DOUBLE_EQ(i->EBetrag, 1000.0);
}

TEST_F(InventarFensterTest, SaleInTheNextYearTakesTheBookValueOfMay)
{
    QVRVerein = VereinBO::getInstance()->getVerein(kVerein2016);
    const auto alt = uebernommen2016();
    int id = alt->ID;
    // The proceeds of the sale. On return the variable holds the book value that left the
    // register, not these 900.
    double betrag = 900;
    QString bemerkung;
    whenShown<TfrmInventar>([](TfrmInventar *w) {
        ASSERT_TRUE(w->editing);
        // The sale is ticked before the user does anything, and the number of the existing asset
        // cannot be changed.
        EXPECT_TRUE(w->cbVerkauft->isChecked());
        EXPECT_TRUE(w->editNummer->isReadOnly());
        klick(w->btnOK);
    });
    EXPECT_EQ(TfrmInventar::DoIt(TfrmInventar::kvNeueBuchung, id, TfrmInventar::igVerkauf, betrag, QDate(2016, 5, 20),
                                 bemerkung),
              1);
    // 5 months of 30 left: Round(5 * 1000 * 100 / 30) = 16667 -> 166.67; 1000 - 166.67 leaves.
    EXPECT_DOUBLE_EQ(betrag, 833.33);
    // The stored record must add up: 166.67 depreciation and 833.33 disposal use up the opening
    // 1000, so nothing is left at the end.
    const auto i = bo->getInventar(kVerein2016, id);
    EXPECT_EQ(i->Verkauft, 1);
    EXPECT_DOUBLE_EQ(i->Abschreibung, 166.67);
    EXPECT_DOUBLE_EQ(i->VBetrag, 833.33);
    EXPECT_DOUBLE_EQ(i->EBetrag, 0.0);
    EXPECT_EQ(QVRFormat::toQDate(i->VDatum), QDate(2016, 5, 20));
}

// OK on a sale booking whose asset was unticked asks first: No leaves the asset
// unsold and closes as cancelled, Yes sells it and hands the amount back.
TEST_F(InventarFensterTest, SaleBookingAsksBeforeSellingAnUntickedAsset)
{
    QVRVerein = VereinBO::getInstance()->getVerein(kVerein2016);
    const auto alt = uebernommen2016();
    // No has to come first: it leaves the asset unsold, so the run with Yes starts from the same
    // record. The other way round the asset would already be sold.
    for (const QString &antwort : {QStringLiteral("&Nein"), QStringLiteral("&Ja")}) {
        SCOPED_TRACE(antwort.toStdString());
        const bool ja = antwort == QStringLiteral("&Ja");
        // Set again in each run, because DoIt writes to these variables.
        int id = alt->ID;
        double betrag = 900;
        QString bemerkung;
        MessageBoxAnswerer antworten(antwort);
        whenShown<TfrmInventar>([](TfrmInventar *w) {
            ASSERT_TRUE(w->cbVerkauft->isChecked());
            // Takes back the tick the window set for the sale booking, which is what makes OK ask.
            w->cbVerkauft->click();
            klick(w->btnOK);
            // Closes a window that OK left open, so the test cannot hang. The result 0 is neither
            // of the two expected answers and makes the run fail.
            if (w->isVisible())
                w->done(0);
        });
        EXPECT_EQ(TfrmInventar::DoIt(TfrmInventar::kvNeueBuchung, id, TfrmInventar::igVerkauf, betrag,
                                     QDate(2016, 5, 20), bemerkung),
                  ja ? 1 : 2);
        EXPECT_EQ(antworten.texts,
                  QStringList{"Das Inventargut ist noch nicht verkauft!\nwollen Sie dieses Inventargut verkaufen?"});
        const auto i = bo->getInventar(kVerein2016, id);
        ASSERT_TRUE(i);
        // The stored record shows the answer too: after No neither the sale mark nor a disposal
        // amount may remain.
        EXPECT_EQ(i->Verkauft, ja ? 1 : 0);
        // unticked, the sale date went: the whole year's 1200 / 3 = 400 comes off the 1000
        EXPECT_DOUBLE_EQ(i->VBetrag, ja ? 600.0 : 0.0);
        if (ja) {
            EXPECT_DOUBLE_EQ(betrag, 600.0);
        }
    }
}

TEST_F(InventarFensterTest, AdditionFromAChangedBookingIsReversed)
{
    QVRVerein = VereinBO::getInstance()->getVerein(kVerein2016);
    auto alt = uebernommen2016();
    // The state after an addition of 300 was booked: 1200 + 300 = 1500.
    alt->ABetrag = 1500;
    alt->ZBetrag = 300;
    alt->ZDatum = tag(2016, 7, 1);
    bo->updateInventar(alt);
    int id = alt->ID;
    double betrag = -300;
    QString bemerkung;
    whenShown<TfrmInventar>([](TfrmInventar *w) {
        // The reversal happens as the window opens, before any input: the addition of 300 goes to
        // 0 and the acquisition from 1500 back to 1200. OK then stores it.
        EXPECT_DOUBLE_EQ(w->cdsDaten->fieldByName("Z_BETRAG")->asFloat(), 0.0);
        EXPECT_DOUBLE_EQ(w->cdsDaten->fieldByName("A_BETRAG")->asFloat(), 1200.0);
        klick(w->btnOK);
    });
    EXPECT_EQ(TfrmInventar::DoIt(TfrmInventar::kvGeaenderteBuchung, id, TfrmInventar::igZugang, betrag,
                                 QDate(2016, 7, 1), bemerkung),
              1);
    EXPECT_DOUBLE_EQ(bo->getInventar(kVerein2016, id)->ABetrag, 1200.0);
}

TEST_F(InventarFensterTest, FromTheMainWindowTheCallerCodeNeverMeansABooking)
{
    // The planning window leaves 2 in the caller code; the register still opens for browsing.
    int kommvon = TfrmInventar::kvNeueBuchung;
    whenShown<TfrmInventar>([](TfrmInventar *w) {
        EXPECT_FALSE(w->editing);
        EXPECT_TRUE(w->btnNeu->isEnabled());
        klick(w->btnAbbrechen);
    });
    // Abbrechen answers 2, yet the caller code is still set to ncInventar.
    EXPECT_EQ(TfrmInventar::DoIt(kommvon), 2);
    EXPECT_EQ(kommvon, ncInventar);
    EXPECT_EQ(bo->getInventarList(kVerein2015).count(), 0);
}

TEST_F(InventarFensterTest, PrintButtonAsksTheEvaluationForTheWholeList)
{
    int kommvon = 0;
    // The handler is shared by the whole program. With none set, the window has nobody to print
    // for and disables its button.
    AuswertungEintrag::entry() = {};
    whenShown<TfrmInventar>([](TfrmInventar *w) {
        EXPECT_FALSE(w->btnDrucken->isEnabled());
        klick(w->btnAbbrechen);
    });
    TfrmInventar::DoIt(kommvon);

    QList<QPair<int, int>> auftraege;
    // Records the orders in a local variable captured by reference, so the handler must be removed
    // before the test ends.
    AuswertungEintrag::entry() = [&](int code, int id) {
        auftraege.append({code, id});
        return 1;
    };
    whenShown<TfrmInventar>([](TfrmInventar *w) {
        klick(w->btnDrucken);
        klick(w->btnAbbrechen);
    });
    TfrmInventar::DoIt(kommvon);
    // Clears the shared handler before auftraege goes out of scope, and leaves none behind for
    // later tests.
    AuswertungEintrag::entry() = {};
    // One click gives one order: the code of the register, with -1 in place of a single asset's
    // id.
    EXPECT_EQ(auftraege, (QList<QPair<int, int>>{{ncInventar, -1}}));
}

// Amounts show without sign, as the register formats them, also after the
// window's show; a negative useful life is answered with Yes alone.
TEST_F(InventarFensterTest, AmountsShowWithoutSignAndANegativeLifeIsAnsweredWithYes)
{
    QVRVerein = VereinBO::getInstance()->getVerein(kVerein2016);
    uebernommen2016();
    QStringList knoepfe;
    QStringList texte;
    // The answer comes from a function here, since the message's buttons can be inspected just
    // while it is open. The function notes text and captions, then names the button to press.
    MessageBoxAnswerer antwort([&](const QString &text) {
        texte << text;
        for (TQVRButton *b : QVRMessageDialog->findChildren<TQVRButton *>())
            knoepfe << b->caption();
        return QStringLiteral("&Ja");
    });
    int kommvon = 0;
    whenShown<TfrmInventar>([](TfrmInventar *w) {
        // 2016 from 1000 with 30 of 36 months left: 12 * 1000 / 30 = 400.
        EXPECT_EQ(w->editAbschreibung->text(), QStringLiteral("400,00"));
        EXPECT_EQ(w->editABetrag->text(), QStringLiteral("1.200,00"));
        EXPECT_EQ(w->editAfa->text(), QStringLiteral("33,33"));
        klick(w->btnAendern);
        ASSERT_TRUE(w->editing);
        // The sign is accepted while typing and refused at Speichern. The window stays in edit
        // mode, so Verwerfen is needed before it can be left.
        tippen(w->editJahre, "-3", w->editBeschreibung);
        klick(w->btnSpeichern);
        EXPECT_TRUE(w->editing);
        klick(w->btnVerwerfen);
        klick(w->btnEnden);
    });
    TfrmInventar::DoIt(kommvon);
    EXPECT_EQ(texte, QStringList{QStringLiteral("Die Nutzungsdauer darf kein Minuszeichen beinhalten!")});
    // A single caption in the list means that the message appeared once and offered no second
    // button.
    EXPECT_EQ(knoepfe, QStringList{QStringLiteral("&Ja")});
}

TEST_F(InventarFensterTest, NumberOutsideTheRangeIsMarkedAndDeletingTakesTheBookings)
{
    QVRVerein = VereinBO::getInstance()->getVerein(kVerein2016);
    const auto alt = uebernommen2016();
    auto b = std::make_shared<BuchungDTO>();
    b->ID = BuchungBO::getInstance()->getNextBuchungID(kVerein2016);
    b->Betrag = -1200;
    b->FKontoNr = 100;
    b->GKontoNr = 990;
    b->FBuchungID = -1;
    b->SpendenQuittungID = -1;
    // Ties the booking to the asset. This link is what lets the deletion below find it.
    b->InventarID = alt->ID;
    b->InventarZweck = 1;
    b->VereinID = kVerein2016;
    BuchungBO::getInstance()->insertBuchung(b);

    int kommvon = 0;
    whenShown<TfrmInventar>([](TfrmInventar *w) {
        klick(w->btnNeu);
        // 99 is refused through the tool tip of the field, without a message box, so no answer has
        // to be prepared at this point.
        tippen(w->editNummer, "99", w->editBeschreibung);
        EXPECT_FALSE(w->editNummer->toolTip().isEmpty());
        EXPECT_TRUE(w->editNummer->toolTip().startsWith("Diese Inventarnummer ist nicht möglich!"));
        klick(w->btnVerwerfen);
        ASSERT_FALSE(w->editing);
        // Answers the question that deleting asks. It is created here and not earlier, so it
        // covers just the steps from the deletion on.
        MessageBoxAnswerer ja("&Ja");
        klick(w->btnLoeschen);
        EXPECT_TRUE(w->cdsDaten->isEmpty());
        klick(w->btnEnden);
    });
    // Enden leads to the main menu and answers ncHauptmenue, unlike OK with 1 and Abbrechen with
    // 2.
    EXPECT_EQ(TfrmInventar::DoIt(kommvon), ncHauptmenue);
    EXPECT_FALSE(bo->getInventar(kVerein2016, alt->ID));
    // The linked booking must be gone together with the asset.
    EXPECT_FALSE(BuchungBO::getInstance()->getBuchung(kVerein2016, b->ID));
}

// A negative amount is money spent and offers a new or an existing asset; a positive one is money
// received and offers selling.
TEST_F(InventarFensterTest, ActionDialogOffersByTheSignOfTheBooking)
{
    int id = 0, gang = 0;
    double betrag = -1000;
    whenShown<TfrmInventarliste>([](TfrmInventarliste *w) {
        EXPECT_TRUE(w->btnOK->isVisible());
        EXPECT_TRUE(w->btnBestehend->isVisible());
        EXPECT_FALSE(w->btnSonderabgang->isVisible());
        EXPECT_FALSE(w->btnVerkaufen->isVisible());
        klick(w->btnOK);
    });
    // Both variables start at 0, so the -1 for a new asset and the action 1 were written by the
    // dialog.
    EXPECT_EQ(TfrmInventarliste::DoIt(id, gang, betrag), 1);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(gang, 1);

    // Proceeds with an empty register: the warning, then only Abbrechen helps.
    betrag = 500;
    MessageBoxAnswerer ok("OK");
    whenShown<TfrmInventarliste>([](TfrmInventarliste *w) {
        EXPECT_FALSE(w->btnOK->isVisible());
        // Selling is shown but disabled, because there is no asset to sell.
        EXPECT_FALSE(w->btnVerkaufen->isEnabled());
        klick(w->btnAbbrechen);
    });
    EXPECT_EQ(TfrmInventarliste::DoIt(id, gang, betrag), 2);
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_TRUE(ok.texts[0].startsWith("In der Inventarliste steht noch kein Inventar"));
}

TEST_F(InventarFensterTest, LowValueAssetIsNotSoldThroughTheRegister)
{
    QVRVerein = VereinBO::getInstance()->getVerein(kVerein2016);
    auto gwg = uebernommen2016();
    // The number alone turns the carried notebook into a low-value asset; its amounts stay as they
    // were.
    gwg->Nummer = 5000;
    bo->updateInventar(gwg);
    int id = 0, gang = 0;
    double betrag = 50;
    MessageBoxAnswerer ok("OK");
    whenShown<TfrmInventarliste>([](TfrmInventarliste *w) {
        // The asset exists, so the button can be clicked. The refusal comes as a message, and the
        // dialog stays open for another choice.
        klick(w->btnVerkaufen);
        EXPECT_TRUE(w->isVisible());
        klick(w->btnAbbrechen);
    });
    EXPECT_EQ(TfrmInventarliste::DoIt(id, gang, betrag), 2);
    ASSERT_EQ(ok.texts.size(), 1);
    // Checks just the part that names the account to book on instead, so the rest of the wording
    // may change.
    EXPECT_TRUE(ok.texts[0].contains("\"881 AO Ertrag\""));
}

TEST_F(InventarFensterTest, DistributionGivesTheCentToTheLargestShareAndIsStored)
{
    // Year total 10.00: depreciation 6.00 + disposal 3.00 + special depreciation 1.00.
    auto i = std::make_shared<InventarDTO>();
    i->ID = bo->getInventarID(kVerein2015);
    i->Nummer = 220;
    i->Abschreibung = 6;
    i->VBetrag = 3;
    i->SBetrag = 1;
    i->InventarAltID = -1;
    i->VereinID = kVerein2015;
    bo->insertInventar(i);

    whenShown<TfrmInventarverteilen>([](TfrmInventarverteilen *w) {
        // The total is already summed when the dialog opens, from all three kinds of reduction.
        EXPECT_DOUBLE_EQ(w->iAbschreibung, 10.0);
        klick(w->btnAendern);
        const double prozente[4] = {33.33, 33.33, 33.33, 0.01};
        // The index (b + 1) % 4 names the field that follows, and after the last one, 3, goes back
        // to 0.
        for (int b = 0; b < 4; ++b)
            tippen(w->editProzent[b], QVRFormat::formatFloat("0.00", prozente[b]), w->editProzent[(b + 1) % 4]);
        // 3.33 each for I, V, Z and 0.00 for W; the remainder 0.01 goes to Z.
        EXPECT_DOUBLE_EQ(w->editBetrag[0]->value(), 3.33);
        EXPECT_DOUBLE_EQ(w->editBetrag[1]->value(), 3.33);
        EXPECT_DOUBLE_EQ(w->editBetrag[2]->value(), 3.34);
        EXPECT_DOUBLE_EQ(w->editBetrag[3]->value(), 0.0);
        EXPECT_DOUBLE_EQ(w->editDBetrag->value(), 0.0);
        // At exactly 100 % nothing is missing, so the buttons that would fill a gap are hidden.
        EXPECT_FALSE(w->sbtBereich[0]->isVisible());

        // 99.99 %: the buttons offer the missing part.
        tippen(w->editProzent[3], "0", w->editProzent[0]);
        EXPECT_DOUBLE_EQ(w->editDPozent->value(), 0.01);
        EXPECT_TRUE(w->sbtBereich[3]->isVisible());
        EXPECT_EQ(w->sbtBereich[3]->caption(), "+");
        // Adds the missing part to the area whose button is clicked: W goes from 0 to 0.01 and the
        // sum is 100 again.
        klick(w->sbtBereich[3]);
        EXPECT_DOUBLE_EQ(w->editProzent[3]->value(), 0.01);
        klick(w->btnOK);
    });
    EXPECT_EQ(TfrmInventarverteilen::DoIt(), 1);
    // Checked twice: in the stored record and in the club already loaded, which would otherwise go
    // on using old shares.
    const auto s = VereinBO::getInstance()->getStammdaten(kVerein2015);
    EXPECT_DOUBLE_EQ(s->ZProzent, 33.33);
    EXPECT_DOUBLE_EQ(s->WProzent, 0.01);
    EXPECT_DOUBLE_EQ(QVRVerein->Stammdaten->WProzent, 0.01);
}

// The dialog and the year-end reports split the year total alike: 122,21 at
// 25 % each is 30,5525 per area, 30,55 three times and the remaining cent in
// W, the last of the tied largest shares.
TEST_F(InventarFensterTest, DistributionDialogAndYearEndReportsPutTheRemainingCentInTheSameArea)
{
    auto i = std::make_shared<InventarDTO>();
    i->ID = bo->getInventarID(kVerein2015);
    i->Nummer = 220;
    i->Abschreibung = 122.21;
    i->InventarAltID = -1;
    i->VereinID = kVerein2015;
    bo->insertInventar(i);

    // Order of the areas: I, V, Z, W. The sum is 3 * 30.55 + 30.56 = 122.21, so no cent is lost.
    const double erwartet[4] = {30.55, 30.55, 30.55, 30.56};
    whenShown<TfrmInventarverteilen>([&erwartet](TfrmInventarverteilen *w) {
        klick(w->btnAendern);
        for (int b = 0; b < 4; ++b)
            tippen(w->editProzent[b], QStringLiteral("25,00"), w->editProzent[(b + 1) % 4]);
        for (int b = 0; b < 4; ++b)
            EXPECT_DOUBLE_EQ(w->editBetrag[b]->value(), erwartet[b]) << b;
        EXPECT_DOUBLE_EQ(w->editDBetrag->value(), 0.0);
        klick(w->btnOK);
    });
    ASSERT_EQ(TfrmInventarverteilen::DoIt(), 1);
    // The reports below depend on these shares. If the dialog did not store them, comparing the
    // amounts would say nothing, so the test stops here.
    ASSERT_DOUBLE_EQ(QVRVerein->Stammdaten->WProzent, 25.0);

    const QDate beginn(2015, 1, 1), ende(2015, 12, 31);
    auto abschluss = TfrmCustomDruckForm::Erstellen<TfdJahresabschluss>(nullptr, QStringLiteral("J"), beginn, ende);
    auto ermittlung = TfrmCustomDruckForm::Erstellen<TfdGewinnErmittlung>(nullptr, QStringLiteral("G"), beginn, ende);
    // Both reports are reached through their common base class, so one loop checks the same fields
    // in each.
    for (const TfrmAbschlussForm *f : {static_cast<TfrmAbschlussForm *>(abschluss.get()),
                                       static_cast<TfrmAbschlussForm *>(ermittlung.get())}) {
        EXPECT_EQ(f->maxID, 5);
        // Listed in the same order as the expected amounts, so one index serves both.
        const double anteile[4] = {f->IAbschreibung, f->VAbschreibung, f->ZAbschreibung, f->WAbschreibung};
        for (int b = 0; b < 4; ++b)
            EXPECT_DOUBLE_EQ(anteile[b], erwartet[b]) << b;
    }
}

} // namespace
