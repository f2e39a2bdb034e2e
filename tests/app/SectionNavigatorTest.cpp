/*
 * Checks how the navigator moves from one section window to the next, without opening real ones. A
 * fake fills the navigator's table of entry functions; a test scripts result codes by window name,
 * triggers button handlers and compares the recorded calls with the expected route. The test and
 * the navigator share the int kommvon, and several fake windows overwrite it as they close, so the
 * value the next window receives shows which one ran before. Scripts must be in place before the
 * click, because the handler runs its whole chain before it returns.
 */
#include "app/SectionNavigator.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <gtest/gtest.h>

namespace {

// Fake section windows: each call is recorded with its arguments and answers
// with the next scripted result of its window (2 when the script is used up).
class FakeSections
{
public:
    QStringList calls;
    // Keyed by the name passed to answer(), which for some Elster entries is shorter than the
    // entry's own name.
    std::map<QString, std::deque<int>> results;
    // Takes effect only for windows that pass ref to answer(), which are BKonten and SpenderListe.
    std::map<QString, std::function<void(int &)>> sideEffects;

    // The caller has already turned the arguments into text, so the record shows the values that
    // came in even when the side effect then changes ref.
    int answer(const QString &window, const QString &args, int *ref = nullptr)
    {
        calls << window + QLatin1Char('(') + args + QLatin1Char(')');
        // The count() check keeps operator[] from inserting an empty function, whose call would
        // throw. The side effect runs even when no result is scripted.
        if (ref && sideEffects.count(window))
            sideEffects[window](*ref);
        auto &queue = results[window];
        if (queue.empty())
            return ncHauptmenue;
        const int r = queue.front();
        queue.pop_front();
        return r;
    }

    // The entries keep this and a reference to kommvonSeen, so both must outlive every click on
    // nav. Entries that write kommvon do so after answer(), each with its own code, so the next
    // window's recorded argument names its predecessor.
    void install(TSectionNavigator &nav, int &kommvonSeen)
    {
        TSectionEntries &e = nav.entries();
        e.Finanzkonten = [this](int &konto) {
            const int r = answer("Finanzkonten", QString::number(konto));
            // A fixed account that differs from the incoming -1, so Buchung(0,120) proves the
            // picked account was handed on.
            konto = 120;
            return r;
        };
        e.Buchung = [this, &kommvonSeen](int &kommvon, int konto) {
            kommvonSeen = kommvon;
            const int r = answer("Buchung", QString::number(kommvon) + "," + QString::number(konto));
            kommvon = 100;
            return r;
        };
        e.BKonten = [this](int &ks) { return answer("BKonten", QString::number(ks), &ks); };
        e.Abrechnung = [this](int &kommvon, int &ks) {
            const int r = answer("Abrechnung", QString::number(kommvon) + "," + QString::number(ks));
            kommvon = 101;
            return r;
        };
        e.Planung = [this](int &kommvon, int &ks) {
            const int r = answer("Planung", QString::number(kommvon) + "," + QString::number(ks));
            // The code left behind depends on the way out: a result of 101 leaves 102 for the
            // settlement window, any other result leaves 2.
            kommvon = r == ncAbrechnung ? 102 : 2;
            return r;
        };
        e.Inventar = [this](int &kommvon) {
            const int r = answer("Inventar", QString::number(kommvon));
            kommvon = 103;
            return r;
        };
        e.Stammdaten = [this](int &kommvon) {
            const int r = answer("Stammdaten", QString::number(kommvon));
            kommvon = 107;
            return r;
        };
        e.SpendenVerwalten = [this] { return answer("SpendenVerwalten", {}); };
        e.SpendAnzeigen = [this](int spender) { return answer("SpendAnzeigen", QString::number(spender)); };
        e.SpendNeu = [this](int &id, int art) {
            return answer("SpendNeu", QString::number(id) + "," + QString::number(art));
        };
        e.Spender = [this](int &id, int state) {
            return answer("Spender", QString::number(id) + "," + QString::number(state));
        };
        e.SpenderListe = [this](int &id) { return answer("SpenderListe", QString::number(id), &id); };
        e.Daten = [this] { return answer("Daten", {}); };
        e.DatenSichern = [this] { return answer("DatenSichern", {}); };
        e.DatenZuruecksichern = [this] { return answer("DatenZuruecksichern", {}); };
        e.DatenUebernehmen = [this] { return answer("DatenUebernehmen", {}); };
        e.DatenImportieren = [this] { return answer("DatenImportieren", {}); };
        e.DatenExportieren = [this] { return answer("DatenExportieren", {}); };
        e.Elster = [this] { return answer("Elster", {}); };
        e.ElsterUStVoranmeldung = [this] { return answer("UStVoranmeldung", {}); };
        e.EUER = [this] { return answer("EUER", {}); };
        e.ElsterSondervorauszahlung = [this] { return answer("Sondervorauszahlung", {}); };
        e.ElsterDauerfristverlaengerung = [this] { return answer("Dauerfristverlaengerung", {}); };
        e.ElsterStammdaten = [this] { return answer("ElsterStammdaten", {}); };
    }
};

class SectionNavigatorTest : public ::testing::Test
{
protected:
    int kommvon = 0;
    // Starts at a value no fake window writes, so a test can tell that the bookings window was
    // reached.
    int kommvonSeenByBuchung = -99;
    int refreshes = 0;
    // Must stay below kommvon, since members are initialised in declaration order and the
    // navigator works on that variable.
    TSectionNavigator nav{kommvon};
    FakeSections fake;

    void SetUp() override
    {
        fake.install(nav, kommvonSeenByBuchung);
        nav.setAktualisieren([this] { ++refreshes; });
    }
};

TEST_F(SectionNavigatorTest, ChainMovesThroughSectionsHandingKommvonOn)
{
    fake.results["Finanzkonten"] = {100};
    fake.results["Buchung"] = {103};
    fake.results["Inventar"] = {107};
    fake.results["Stammdaten"] = {100};
    // Queued behind the 100, so the second visit to the account picker gets 2 and ends the chain.
    fake.results["Finanzkonten"].push_back(2);

    nav.btnBuchhaltungClick();

    EXPECT_EQ(fake.calls, QStringList({"Finanzkonten(-1)", "Buchung(0,120)", "Inventar(100)",
                                       "Stammdaten(103)", "Finanzkonten(-1)"}));
    EXPECT_EQ(kommvonSeenByBuchung, 0);
    EXPECT_EQ(nav.AktForm, 2);
    // Left by Stammdaten; the account picker that closes the chain gets no kommvon and cannot
    // change it.
    EXPECT_EQ(kommvon, 107);
    EXPECT_EQ(refreshes, 1) << "master data was part of the chain";
}

TEST_F(SectionNavigatorTest, MasterDataReturningToMenuStillRefreshesMainWindow)
{
    nav.btnStammdatenClick();
    EXPECT_EQ(fake.calls, QStringList({"Stammdaten(0)"}));
    EXPECT_EQ(nav.AktForm, ncHauptmenue);
    EXPECT_EQ(refreshes, 1);

    nav.btnInventarClick();
    EXPECT_EQ(refreshes, 1) << "no refresh without master data";
}

// The picker runs once and sets 7. Planung then answers 101 and leaves kommvon at 102, so
// Abrechnung(102,7) follows directly, and its 102 leads back to Planung(101,7).
TEST_F(SectionNavigatorTest, PlanningBackToSettlementSkipsPickerAndKeepsCostCentre)
{
    fake.results["BKonten"] = {102};
    fake.sideEffects["BKonten"] = [](int &ks) { ks = 7; };
    fake.results["Planung"] = {101};
    fake.results["Abrechnung"] = {102};
    fake.results["Planung"].push_back(2);

    nav.btnAbrechnungClick();

    EXPECT_EQ(fake.calls, QStringList({"BKonten(0)", "Planung(0,7)", "Abrechnung(102,7)", "Planung(101,7)"}));
    EXPECT_EQ(nav.fBKontoNr, 7);
    EXPECT_EQ(nav.AktForm, 2);
}

TEST_F(SectionNavigatorTest, CostCentreSurvivesBetweenVisits)
{
    fake.results["BKonten"] = {101, 2};
    // Picks 4 only on the first visit, so BKonten(4) on the second must come from the navigator's
    // stored number.
    fake.sideEffects["BKonten"] = [](int &ks) { if (ks == 0) ks = 4; };
    nav.btnAbrechnungClick();   // picker, settlement window closes with 2 (kommvon 101 now)
    kommvon = 0;                // another section left its own code
    nav.btnAbrechnungClick();   // picker again, cancelled
    EXPECT_EQ(fake.calls, QStringList({"BKonten(0)", "Abrechnung(0,4)", "BKonten(4)"}));
    EXPECT_EQ(nav.fBKontoNr, 4);
}

TEST_F(SectionNavigatorTest, PlanningCodeIsFollowedOnlyFromSettlement)
{
    fake.results["Inventar"] = {102};
    nav.btnInventarClick();
    EXPECT_EQ(fake.calls, QStringList({"Inventar(0)"}));
    // The code stays in AktForm although no planning window opened for it.
    EXPECT_EQ(nav.AktForm, 102);
}

TEST_F(SectionNavigatorTest, AccountPickerCancelledOpensNoBookings)
{
    fake.results["Finanzkonten"] = {2};
    nav.btnBuchhaltungClick();
    EXPECT_EQ(fake.calls, QStringList({"Finanzkonten(-1)"}));
    EXPECT_EQ(nav.AktForm, 2);
}

// Each row maps one hub result to the window it opens and its arguments. For -120 the hub code
// itself arrives as the id; for -121 the donor list comes between, and only its 104 leads on, with
// the chosen id 33.
TEST_F(SectionNavigatorTest, DonationHubActions)
{
    struct Case {
        int hub;
        int spenderListe;   // result of the donor list where it opens
        QStringList calls;
    };
    const std::vector<Case> cases = {
        {-125, 0, {"SpendenVerwalten()", "SpendAnzeigen(-1)"}},
        {-124, 0, {"SpendenVerwalten()", "SpendNeu(-1,2)"}},
        {-123, 0, {"SpendenVerwalten()", "SpendNeu(-1,1)"}},
        {-122, 0, {"SpendenVerwalten()", "Spender(-1,0)"}},
        {-121, 104, {"SpendenVerwalten()", "SpenderListe(-1)", "SpendAnzeigen(33)"}},
        {-121, 2, {"SpendenVerwalten()", "SpenderListe(-1)"}},
        {-120, 0, {"SpendenVerwalten()", "Spender(-120,2)"}},
        {2, 0, {"SpendenVerwalten()"}},
    };
    for (const Case &c : cases) {
        fake.calls.clear();
        fake.results.clear();
        fake.results["SpendenVerwalten"] = {c.hub};
        fake.results["SpenderListe"] = {c.spenderListe};
        fake.sideEffects["SpenderListe"] = [&c](int &id) { id = c.spenderListe == 104 ? 33 : -1; };
        // Set to something other than the expected 1, so the check below proves that the click
        // itself writes it in each round.
        kommvon = 100;
        nav.btnSpendClick();
        EXPECT_EQ(fake.calls, c.calls) << "hub result " << c.hub;
        EXPECT_EQ(kommvon, 1) << "hub result " << c.hub;
    }
}

TEST_F(SectionNavigatorTest, DonationWindowResultIsFollowed)
{
    // The 104 from the donation window reopens the hub, whose second answer, 2, ends the loop.
    fake.results["SpendenVerwalten"] = {-125, 2};
    fake.results["SpendAnzeigen"] = {104};
    nav.btnSpendClick();
    EXPECT_EQ(fake.calls, QStringList({"SpendenVerwalten()", "SpendAnzeigen(-1)", "SpendenVerwalten()"}));
}

TEST_F(SectionNavigatorTest, DataAndDeclarationHubsOpenTheChosenDialogOnly)
{
    const std::vector<std::pair<int, QString>> daten = {
        {111, "DatenSichern()"}, {112, "DatenZuruecksichern()"}, {113, "DatenUebernehmen()"},
        {114, "DatenImportieren()"}, {119, "DatenExportieren()"}};
    for (const auto &[code, window] : daten) {
        fake.calls.clear();
        fake.results["Daten"] = {code};
        // chopped(2) cuts the "()" to get the script key. If 100 were followed, the account picker
        // would show up in the calls.
        fake.results[window.chopped(2)] = {100};   // a result these dialogs give is not followed
        nav.btnSicherungClick();
        EXPECT_EQ(fake.calls, QStringList({"Daten()", window}));
    }
    // The last two rows have no window: 2 and 1 must open nothing after the hub.
    const std::vector<std::pair<int, QString>> elster = {
        {126, "UStVoranmeldung()"}, {127, "EUER()"}, {128, "Sondervorauszahlung()"},
        {129, "Dauerfristverlaengerung()"}, {130, "ElsterStammdaten()"}, {2, QString()}, {1, QString()}};
    for (const auto &[code, window] : elster) {
        fake.calls.clear();
        fake.results["Elster"] = {code};
        nav.btnElsterClick();
        QStringList expected{"Elster()"};
        if (!window.isEmpty())
            expected << window;
        EXPECT_EQ(fake.calls, expected) << code;
    }
}

// Uses a bare navigator without the fixture, so no refresh callback is set either. Stammdaten
// answers with the inventory code, which has no entry: the chain stops there, yet AktForm keeps
// that code.
TEST(SectionNavigator, UnregisteredSectionsAreUnavailableAndEndTheChain)
{
    int kommvon = 0;
    TSectionNavigator nav(kommvon);
    EXPECT_FALSE(nav.isAvailable(TSectionNavigator::TSection::Inventar));
    QStringList calls;
    nav.entries().Stammdaten = [&](int &) { calls << "Stammdaten"; return int(ncInventar); };
    EXPECT_TRUE(nav.isAvailable(TSectionNavigator::TSection::Stammdaten));
    EXPECT_FALSE(nav.isAvailable(TSectionNavigator::TSection::Buchhaltung));

    nav.btnStammdatenClick();
    nav.btnInventarClick();
    EXPECT_EQ(calls, QStringList({"Stammdaten"}));
    EXPECT_EQ(nav.AktForm, ncInventar);
}

} // namespace
