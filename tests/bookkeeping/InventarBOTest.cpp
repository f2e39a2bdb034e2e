/*
 * Checks how assets are depreciated, from a single amount up to assets stored in a database. The
 * first tables call static functions of InventarBO: the depreciation of one amount for one year,
 * the start value that results from several such years, and the recalculation that joins start
 * value, addition, special depreciation and sale in one InventarDTO. The fixture InventarBOTest
 * then needs a database, two clubs and the global QVRVerein, in that order, because several of the
 * calls it tests name no club and work on the current one.
 */
#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Verein.h"
#include "platform/format/QVRFormat.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Verein.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using QVRFormat::TDateTime;

// Takes year, month, day in that order. In the tables below a plain 0 stands where an asset has no
// sale date.
TDateTime tag(int j, int m, int t) { return QVRFormat::fromQDate(QDate(j, m, t)); }

// Both edges of the ranges are listed, so a limit moved by one shows up at once. Numbers below 110
// share group 1, but -1 does not join them: it lands in group 10 together with everything from
// 5000 on.
TEST(InventarGroupTest, GroupsByAssetNumber)
{
    const struct
    {
        int nummer;
        int gruppe;
    } faelle[] = {{0, 1},   {109, 1},  {110, 2},  {119, 2},  {120, 3},   {129, 3},   {130, 4},   {149, 4},
                  {150, 5}, {189, 5},  {190, 6},  {199, 6},  {200, 7},   {899, 7},   {900, 8},   {999, 8},
                  {1000, 9}, {4999, 9}, {5000, 10}, {9999, 10}, {-1, 10}};
    for (const auto &f : faelle)
        EXPECT_EQ(InventarBO::getInventarGroupID(f.nummer), f.gruppe) << "Nummer " << f.nummer;
}

// --- depreciation of one amount ------------------------------------------------

struct AbschreibungsFall
{
    const char *name;
    int nummer;
    double betrag;
    // Date of purchase. Together with beginn it gives the months left: (jahre - years passed) * 12
    // + purchase month - begin month.
    TDateTime anschaffung;
    // First day the amount counts in the year. Its month sets the months charged: 13 - month, so
    // 12 from January and 6 from July.
    TDateTime beginn;
    int jahre;
    // 1 is linear, 2 degressive, 3 by hand. For 3 and for unknown kinds the function answers -1 as
    // long as there is a useful life; without one the answer is 0.
    int art;
    double afa;
    bool verkauft;
    TDateTime verkauftAm;
    // Tells which amount is asked for: 1 the yearly step, 2 the base amount, 3 an addition. It
    // matters once the useful life is over: 1 and 2 then give 0, while an addition is written off
    // whole.
    int flag;
    // A result of -1 means that no depreciation was computed, so callers must not book it as an
    // amount.
    double erwartet;
};

// Covers the linear, rate and degressive rules plus the cases where nothing may be charged.
// Numbers such as 130 and 149 go by their rate even with kind 1, so changing kind or number in a
// case can switch the rule.
TEST(InventarAbschreibungTest, OneAmountForOneYear)
{
    const AbschreibungsFall faelle[] = {
        // rest = 3*12 + 7 - 7 = 36, m = 13 - 7 = 6: 6 * 1200 / 36 = 200
        {"linear, first half year", 400, 1200, tag(2014, 7, 1), tag(2014, 7, 1), 3, 1, 0, false, 0, 2, 200.00},
        // rest = (3 - 1) * 12 + 7 - 1 = 30, m = 12: 12 * 1000 / 30 = 400
        {"linear, next year on the rest", 400, 1000, tag(2014, 7, 1), tag(2015, 1, 1), 3, 1, 0, false, 0, 2, 400.00},
        // by rate: m = 10, Round(1000 * 20 * 10 / 12) = Round(16666.67) = 16667 -> 166.67
        {"rate number from March", 130, 1000, tag(2015, 3, 1), tag(2015, 3, 1), 5, 1, 20, false, 0, 2, 166.67},
        // rate numbers ignore the useful life beyond 0: a whole year at 20 % of 1000
        {"rate number, later year", 149, 1000, tag(2012, 3, 1), tag(2015, 1, 1), 5, 1, 20, false, 0, 2, 200.00},
        // sold in May: m = 5 - 1 + 1 = 5; rest = 2 * 12 = 24: 5 * 1200 / 24 = 250
        {"sold in May", 400, 1200, tag(2014, 1, 1), tag(2015, 1, 1), 3, 1, 0, true, tag(2015, 5, 20), 2, 250.00},
        {"no useful life", 400, 1200, tag(2014, 7, 1), tag(2014, 7, 1), 0, 1, 20, false, 0, 3, 0.0},
        {"no useful life, kind 3", 400, 1200, tag(2014, 7, 1), tag(2014, 7, 1), 0, 3, 0, false, 0, 2, 0.0},
        // rest = (3 - 5) * 12 = -24: life over
        {"life over, base amount", 400, 300, tag(2010, 1, 1), tag(2015, 1, 1), 3, 1, 0, false, 0, 2, 0.0},
        {"life over, yearly step", 400, 300, tag(2010, 1, 1), tag(2015, 1, 1), 3, 1, 0, false, 0, 1, 0.0},
        // sold in May, the amount begins in July: no month, no negative depreciation
        {"sale before the begin month", 400, 300, tag(2014, 1, 1), tag(2015, 7, 1), 3, 1, 0, true, tag(2015, 5, 20), 3, 0.0},
        {"life over, addition", 400, 300, tag(2010, 1, 1), tag(2015, 6, 1), 3, 1, 0, false, 0, 3, 300.00},
        // rest = 12 + 8 - 12 = 8, m = 1: 100 / 8 = 12.5 -> 12 and 300 / 8 = 37.5 -> 38 (halves to even)
        {"tie rounds down to even", 400, 1.00, tag(2014, 8, 1), tag(2014, 12, 1), 1, 1, 0, false, 0, 2, 0.12},
        {"tie rounds up to even", 400, 3.00, tag(2014, 8, 1), tag(2014, 12, 1), 1, 1, 0, false, 0, 2, 0.38},
        // degressive 25 %: R = 4; 2014 + 10 - 4 + 1 = 2021 > 2015: by rate, 1000 * 25 % = 250
        {"degressive by rate", 400, 1000, tag(2014, 1, 1), tag(2015, 1, 1), 10, 2, 25, false, 0, 2, 250.00},
        // from 2021 on the rest rule: rest = (10 - 7) * 12 = 36, 12 * 300 / 36 = 100
        {"degressive, rest rule", 400, 300, tag(2014, 1, 1), tag(2021, 1, 1), 10, 2, 25, false, 0, 2, 100.00},
        {"degressive without rate", 400, 1000, tag(2014, 1, 1), tag(2015, 1, 1), 10, 2, 0, false, 0, 2, 0.0},
        {"by hand", 400, 1000, tag(2014, 1, 1), tag(2015, 1, 1), 3, 3, 0, false, 0, 2, -1.0},
        {"unknown kind", 400, 1000, tag(2014, 1, 1), tag(2015, 1, 1), 3, 0, 0, false, 0, 2, -1.0},
    };
    for (const auto &f : faelle) {
        // Compared without rounding, unlike the tests further down: the function itself has to
        // deliver whole cents, with ties going to the even cent.
        EXPECT_DOUBLE_EQ(InventarBO::getAbschreibung(f.nummer, f.betrag, f.anschaffung, f.beginn, f.jahre, f.art,
                                                     f.afa, f.verkauft, f.verkauftAm, f.flag),
                         f.erwartet)
            << f.name;
    }
}

// The value on 1 January of jahr is the purchase amount less one depreciation for each year before
// it, beginning with the partial year of purchase. Linear steps work on the remaining value, rate
// numbers on the acquisition amount.
TEST(InventarAbschreibungTest, StartValueOfALaterYear)
{
    const struct
    {
        const char *name;
        int nummer;
        double betrag;
        TDateTime anschaffung;
        // The year whose opening value is wanted; its own depreciation is not yet taken off. In
        // the year of purchase the value is 0, since there was nothing on 1 January.
        int jahr;
        int jahre;
        int art;
        double afa;
        double erwartet;
    } faelle[] = {
        {"bought in the year itself", 400, 1200, tag(2015, 7, 1), 2015, 3, 1, 0, 0.0},
        // 1200 - 200 (Jul-Dec 2014) - 400 (2015, rest 30) = 600
        {"two steps", 400, 1200, tag(2014, 7, 1), 2016, 3, 1, 0, 600.00},
        // 600 - 400 (2016, rest 18) = 200
        {"three steps", 400, 1200, tag(2014, 7, 1), 2017, 3, 1, 0, 200.00},
        // 200 - 400 (2017: rest 6 but 12 months) = -200 -> 0
        {"driven below zero", 400, 1200, tag(2014, 7, 1), 2018, 3, 1, 0, 0.0},
        // by rate on the acquisition amount: 1000 - 166.67 - 200 - 200 = 433.33
        {"rate number", 130, 1000, tag(2012, 3, 1), 2015, 5, 1, 20, 433.33},
        // ... - 200 - 200 - 200 = -166.67 -> 0
        {"rate number below zero", 130, 1000, tag(2012, 3, 1), 2018, 5, 1, 20, 0.0},
        {"by hand: steps change nothing", 400, 1200, tag(2014, 7, 1), 2016, 3, 3, 0, 1200.00},
        // 150 % declining: 2014 takes 1500 of 1000 -> 0; 2015 from 0 takes nothing (never climbs back to 250)
        {"every step stops at zero", 400, 1000, tag(2014, 1, 1), 2016, 5, 2, 150, 0.0},
    };
    for (const auto &f : faelle) {
        const double wert = InventarBO::getBeginnWert(f.nummer, f.betrag, f.anschaffung, f.jahr, f.jahre, f.art, f.afa);
        // Repeated subtraction leaves binary fractions behind, hence the rounding before the
        // comparison.
        EXPECT_DOUBLE_EQ(QVRFormat::roundCents(wert), f.erwartet) << f.name;
        // Tests the unrounded value, because a tiny negative remainder would round to 0 and slip
        // through the line above.
        EXPECT_GE(wert, 0.0) << f.name;
    }
}

// --- recalculation of a whole asset --------------------------------------------

// Linear asset 400, 1200 bought 1 July 2015, 3 years; the club-year 2016 with
// the value carried from 2015 (1000).
std::shared_ptr<InventarDTO> uebernommen()
{
    auto i = std::make_shared<InventarDTO>();
    i->ID = 11;
    i->Nummer = 400;
    i->Jahre = 3;
    i->AbschreibungArt = 1;
    i->ABetrag = 1200;
    i->ADatum = tag(2015, 7, 1);
    // 1200 less six of 36 months: 1200 - 200 = 1000.
    i->BBetrag = 1000;
    i->BDatum = tag(2016, 1, 1);
    i->EDatum = tag(2016, 12, 31);
    // An ID here marks an asset carried over from an earlier year, so its BBetrag is taken as it
    // stands. Cases that set -1 have the start value worked out from the purchase instead.
    i->InventarAltID = 5;
    return i;
}

struct Erwartet
{
    // The four results are tied together: start value + addition - special depreciation -
    // abschreibung = eBetrag + vBetrag. For an asset bought in the year itself, the acquisition
    // amount takes the place of start value and addition.
    double bBetrag;
    double abschreibung;
    double eBetrag;
    // What is left of the asset when it is sold; it moves here from eBetrag, so one of the two is
    // 0 in these cases.
    double vBetrag;
};

// Compares in whole cents, since the recalculated fields may carry fractions. The name identifies
// the failing table row.
void pruefe(const InventarDTO &i, const Erwartet &e, const char *name)
{
    EXPECT_DOUBLE_EQ(QVRFormat::roundCents(i.BBetrag), e.bBetrag) << name;
    EXPECT_DOUBLE_EQ(QVRFormat::roundCents(i.Abschreibung), e.abschreibung) << name;
    EXPECT_DOUBLE_EQ(QVRFormat::roundCents(i.EBetrag), e.eBetrag) << name;
    EXPECT_DOUBLE_EQ(QVRFormat::roundCents(i.VBetrag), e.vBetrag) << name;
}

// Each case starts from the carried asset, changes the fields that make it special and
// recalculates it for its year. The amounts are capped, so no case ends below zero.
TEST(InventarBerechnungTest, RecalculatesAssetInPlace)
{
    const struct
    {
        const char *name;
        int jahr;
        // Receives the fresh asset and may change anything in it; the empty lambda of the first
        // case leaves it as carried.
        std::function<void(InventarDTO &)> aendern;
        Erwartet erwartet;
    } faelle[] = {
        // 1000 over rest 30, 12 months: 400
        {"carried", 2016, [](InventarDTO &) {}, {1000, 400, 600, 0}},
        // entered in 2016: start value 1200 - 200 = 1000 as above
        {"entered a year later", 2016, [](InventarDTO &i) { i.InventarAltID = -1; i.BBetrag = 0; },
         {1000, 400, 600, 0}},
        // bought this year as an addition: 200 on the addition (rest 36, 6 months), EBetrag = ABetrag - 200
        {"bought this year", 2015,
         [](InventarDTO &i) {
             i.InventarAltID = -1;
             i.BBetrag = 0;
             i.BDatum = tag(2015, 1, 1);
             // The whole purchase counts as an addition of the year, which is why it equals
             // ABetrag and the start value stays 0.
             i.ZBetrag = 1200;
             i.ZDatum = tag(2015, 7, 1);
         },
         {0, 200, 1000, 0}},
        // addition of 300 on 1 July 2016: rest 24, 6 months -> 75; 1000 + 300 - 475 = 825
        {"with addition", 2016,
         [](InventarDTO &i) {
             // ABetrag includes the addition: 1200 + 300.
             i.ABetrag = 1500;
             i.ZBetrag = 300;
             i.ZDatum = tag(2016, 7, 1);
         },
         {1000, 475, 825, 0}},
        // special depreciation of 300 on 1 January: 400 - 120 = 280; 1000 - 300 - 280 = 420
        {"with special depreciation", 2016,
         [](InventarDTO &i) {
             // ABetrag is already reduced by the special depreciation: 1200 - 300.
             i.ABetrag = 900;
             i.SBetrag = 300;
             // The date decides how much regular depreciation falls away with the 300: from
             // January 12 * 300 / 30 = 120, a later month would give less.
             i.SDatum = tag(2016, 1, 1);
         },
         {1000, 280, 420, 0}},
        // sold 20 May: 5 months, Round(5 * 1000 * 100 / 30) = 16667 -> 166.67; 833.33 leaves
        {"sold in May", 2016,
         [](InventarDTO &i) {
             i.Verkauft = 1;
             // The month of sale counts in full, so 20 May gives five months, January to May.
             i.VDatum = tag(2016, 5, 20);
         },
         {1000, 166.67, 0, 833.33}},
        // 2018: rest 6 but 12 months gives 400 on 200: capped at 200
        {"capped at what is left", 2018,
         [](InventarDTO &i) {
             // What 2016 and 2017 leave over: 1000 - 400 = 600, then with 18 months left 12 * 600
             // / 18 = 400, so 200.
             i.BBetrag = 200;
             i.BDatum = tag(2018, 1, 1);
         },
         {200, 200, 0, 0}},
        // life over in 2020: the base gives 0, the addition of 250 goes whole
        {"addition after the life", 2020,
         [](InventarDTO &i) {
             i.BBetrag = 0;
             i.BDatum = tag(2020, 1, 1);
             i.ABetrag = 1450;
             i.ZBetrag = 250;
             i.ZDatum = tag(2020, 6, 1);
         },
         {0, 250, 0, 0}},
        // rate number: 20 % of the acquisition amount (240), not of the start value 1080
        {"rate number", 2016,
         [](InventarDTO &i) {
             i.Nummer = 130;
             i.AFA = 20;
             i.Jahre = 5;
             // Half a year at 20 % has gone in 2015: 1200 - 120 = 1080.
             i.BBetrag = 1080;
         },
         {1080, 240, 840, 0}},
        // low-value asset: 0.2 * 1200 whatever the rule gives
        {"low-value asset", 2016, [](InventarDTO &i) { i.Nummer = 5000; }, {1000, 240, 760, 0}},
        {"low-value asset, capped", 2016, [](InventarDTO &i) { i.Nummer = 5100; i.BBetrag = 50; }, {50, 50, 0, 0}},
        // bought this year: 0.2 * 450 = 90 of 450
        {"low-value asset bought this year", 2015,
         [](InventarDTO &i) {
             // The yearly fifth is not cut down by months: bought in July, the asset still loses
             // the full 90.
             i.Nummer = 5000;
             i.InventarAltID = -1;
             i.BBetrag = 0;
             i.ABetrag = 450;
             i.ZBetrag = 450;
             i.ZDatum = tag(2015, 7, 1);
         },
         {0, 90, 360, 0}},
        {"used asset keeps its depreciation", 2016,
         [](InventarDTO &i) {
             i.Gebraucht = 1;
             // For a used asset this amount is input, not result: the recalculation leaves it
             // alone and derives the end value from it, 1000 - 150.
             i.Abschreibung = 150;
         },
         {1000, 150, 850, 0}},
        // by hand, bought this year: 2000 capped at the acquisition amount
        {"by hand, capped at acquisition", 2015,
         [](InventarDTO &i) {
             i.AbschreibungArt = 3;
             i.Abschreibung = 2000;
             i.InventarAltID = -1;
             // Neither start value nor addition is set here, so the cap has to come from ABetrag.
             i.BBetrag = 0;
         },
         {0, 1200, 0, 0}},
        {"by hand and sold", 2016,
         [](InventarDTO &i) {
             i.AbschreibungArt = 3;
             // An amount entered by hand is not shortened to the months before the sale; 1000 -
             // 100 = 900 leaves with it.
             i.Abschreibung = 100;
             i.Verkauft = 1;
             i.VDatum = tag(2016, 3, 1);
         },
         {1000, 100, 0, 900}},
        // a kind the model does not compute depreciates nothing
        {"unknown kind", 2016, [](InventarDTO &i) { i.AbschreibungArt = 0; i.Abschreibung = 77; }, {1000, 0, 1000, 0}},
        // 2018, rest 6: base 12 * 200 / 6 = 400, special 150 on 1 January: 12 * 150 / 6 = 300 -> 100;
        // only 200 - 150 = 50 is left, so 50 and the year ends at 0 (not -50)
        {"special depreciation inside the cap", 2018,
         [](InventarDTO &i) {
             i.BBetrag = 200;
             i.BDatum = tag(2018, 1, 1);
             i.ABetrag = 1050;
             i.SBetrag = 150;
             i.SDatum = tag(2018, 1, 1);
         },
         {200, 50, 0, 0}},
        // sold 20 May, addition dated 1 July: the addition's months are max(0, 5 - 7 + 1) = 0;
        // base 166.67 as above; 1000 + 300 - 166.67 = 1133.33 leaves with the sale
        {"sale before the addition's month", 2016,
         [](InventarDTO &i) {
             i.ABetrag = 1500;
             i.ZBetrag = 300;
             i.ZDatum = tag(2016, 7, 1);
             i.Verkauft = 1;
             // Without the floor at 0 the addition would count -1 month and give back 300 / 24 =
             // 12.50.
             i.VDatum = tag(2016, 5, 20);
         },
         {1000, 166.67, 0, 1133.33}},
    };
    for (const auto &f : faelle) {
        // A new asset each time, because the calculation writes its results into the object it is
        // given.
        auto i = uebernommen();
        f.aendern(*i);
        InventarBO::calculateInventar(i, f.jahr);
        pruefe(*i, f.erwartet, f.name);
    }
}

// Verkauft is not set, so a left-over disposal of 50 has to be cleared together with its date. It
// must not lower the end value either: 1000 - 400 = 600.
TEST(InventarBerechnungTest, UnsoldAssetLosesDisposalAndEmptyReferenceIsIgnored)
{
    auto i = uebernommen();
    i->VBetrag = 50;
    i->VDatum = tag(2016, 4, 1);
    InventarBO::calculateInventar(i, 2016);
    EXPECT_EQ(i->VBetrag, 0.0);
    EXPECT_EQ(i->VDatum, 0.0);
    EXPECT_DOUBLE_EQ(i->EBetrag, 600.0);

    // Passes if the call simply returns.
    InventarBO::calculateInventar(nullptr, 2016);
}

// --- with a database -----------------------------------------------------------

class InventarBOTest : public ::testing::Test
{
protected:
    // The environment has to exist before the business objects write to the database, and the
    // clubs have to be stored before one is read back into QVRVerein. GoogleTest builds a new
    // fixture for each test, so no data carries over between tests.
    void SetUp() override
    {
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        verein(kVerein, 2015);
        verein(kAnderer, 2015, "99-9999-99");
        QVRVerein = VereinBO::getInstance()->getVerein(kVerein);
        bo = InventarBO::getInstance();
    }

    void TearDown() override
    {
        // Ends the environment while its database is still open.
        umgebung.reset();
    }

    static void verein(int id, int jahr, const QString &nummer = "12-3456-78")
    {
        auto v = std::make_shared<VereinDTO>();
        v->ID = id;
        v->Name = "Turnverein Süd";
        v->Nummer = nummer;
        v->RegisterJahr = jahr;
        // Type 1 has a template of asset accounts; the reload test at the end depends on that.
        v->VereinType = std::make_shared<VereinTypeDTO>(1, QString());
        VereinBO::getInstance()->insertVerein(v);
    }

    // Stores one asset with the amounts given and returns the same object, so a test can change it
    // and pass it to updateInventar. Nothing is recalculated here: the totals test reads back just
    // these amounts.
    std::shared_ptr<InventarDTO> anlegen(int vereinID, int nummer, double afa, double abschreibung, double v,
                                         double s)
    {
        auto i = std::make_shared<InventarDTO>();
        i->ID = bo->getInventarID(vereinID);
        i->Nummer = nummer;
        // Every asset starts as part 1; a test that needs other part numbers sets them afterwards.
        i->TeilNr = 1;
        i->AFA = afa;
        i->Abschreibung = abschreibung;
        i->VBetrag = v;
        i->SBetrag = s;
        i->InventarAltID = -1;
        i->VereinID = vereinID;
        bo->insertInventar(i);
        return i;
    }

    static constexpr int kVerein = 15345678;
    static constexpr int kAnderer = 15999999;
    // Declared before umgebung, so it is created first and destroyed last.
    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
    InventarBO *bo = nullptr;
};

// The amounts differ in their digits, so a row counted wrongly or left out changes the sum.
TEST_F(InventarBOTest, YearTotalsOverTheCurrentClubYear)
{
    anlegen(kVerein, 400, 20, 100.50, 0, 20);
    anlegen(kVerein, 130, 20.01, 200.25, 300, 0); // rates are stored with two decimals
    anlegen(kVerein, 5000, 20, 90, 0, 5);
    anlegen(kAnderer, 400, 20, 1000, 1000, 1000); // another club-year counts nowhere

    // No club is passed: the 1000 of the other club would show up here if the filter on the
    // current one were missing.
    EXPECT_DOUBLE_EQ(bo->getAbgaenge(), 300.0);
    EXPECT_DOUBLE_EQ(bo->getSonderAfA(), 25.0);
    // 100.50 + 200.25
    EXPECT_DOUBLE_EQ(bo->getAfA({"400", "130"}), 300.75);
    // 130 has 20.01 %: 100.50 + 90
    EXPECT_DOUBLE_EQ(bo->getAfA({"400", "130", "5000"}, 20), 190.50);
    // Account numbers match as a whole; 4000 must not pick up the asset 400. No match gives 0.
    EXPECT_DOUBLE_EQ(bo->getAfA({"4000"}), 0.0);
    // (100.50 + 200.25 + 90) + 300 + 25
    EXPECT_DOUBLE_EQ(bo->getJahresabschluss(kVerein), 715.75);
}

TEST_F(InventarBOTest, CalculationUsesTheCurrentClubYear)
{
    // Bought 1 July 2013, entered in the current club-year 2015:
    // 1200 - 200 (2013) - 400 (2014, rest 30) = 600 at 1 January; 2015: rest 18, 12 months -> 400.
    auto i = uebernommen();
    i->InventarAltID = -1;
    i->ADatum = tag(2013, 7, 1);
    i->BBetrag = 0;
    i->BDatum = tag(2015, 1, 1);
    // The overload without a year takes it from the current club. BBetrag was set to 0, so the
    // expected 600 proves that the start value is worked out anew.
    bo->calculateInventar(i);
    pruefe(*i, {600, 400, 200, 0}, "current year 2015");
}

TEST_F(InventarBOTest, DeletingAnAssetTakesItsBookingsAlong)
{
    BuchungBO *buchungen = BuchungBO::getInstance();
    const auto inventar = anlegen(kVerein, 400, 0, 0, 0, 0);
    const auto anderes = anlegen(kVerein, 410, 0, 0, 0, 0);
    // Two bookings of the asset to be deleted, one of another asset and one without any asset
    // (-1).
    for (int inventarID : {inventar->ID, inventar->ID, anderes->ID, -1}) {
        auto b = std::make_shared<BuchungDTO>();
        b->ID = buchungen->getNextBuchungID(kVerein);
        b->Datum = tag(2015, 2, 1);
        b->Betrag = 100;
        b->FKontoNr = 100;
        b->GKontoNr = 990;
        b->InventarID = inventarID;
        b->InventarZweck = inventarID < 0 ? -1 : 1;
        b->FBuchungID = -1;
        b->SpendenQuittungID = -1;
        b->VereinID = kVerein;
        buchungen->insertBuchung(b);
    }

    bo->deleteInventar(kVerein, inventar->ID);

    EXPECT_FALSE(bo->getInventar(kVerein, inventar->ID));
    EXPECT_TRUE(bo->getInventar(kVerein, anderes->ID));
    EXPECT_EQ(buchungen->getBuchungListeByInventarID(kVerein, inventar->ID).count(), 0);
    EXPECT_EQ(buchungen->getBuchungListeByInventarID(kVerein, anderes->ID).count(), 1);
    // The two left are the booking of the other asset and the one without an asset. The count over
    // the whole club also shows that the others were deleted, not just detached.
    EXPECT_EQ(buchungen->getBuchungList(kVerein).count(), 2);
}

// The next part is the highest number plus one: after 1, 2 and 4 comes 5, and the gap at 3 stays
// open. Counting the parts would give 4, which is taken. A number without assets starts at 1.
TEST_F(InventarBOTest, NextPartNumberIsFree)
{
    EXPECT_EQ(bo->getInventarTeilNr(kVerein, 400), 1);
    for (int teil : {1, 2, 4}) {
        auto i = anlegen(kVerein, 400, 0, 0, 0, 0);
        i->TeilNr = teil;
        // anlegen has stored part 1, so the real part number needs this second write.
        bo->updateInventar(i);
    }
    EXPECT_EQ(bo->getInventarTeilNr(kVerein, 400), 5);
    EXPECT_EQ(bo->getInventarTeilNr(kVerein, 410), 1);
}

// Data from a file version below 23 gets the accounts of the club type's template in place of its
// own. The self-made account 444 serves as a marker: it survives where nothing is replaced and is
// gone afterwards.
TEST_F(InventarBOTest, ReloadOfOlderDataReplacesAccountsOnlyFromATemplate)
{
    auto konto = std::make_shared<InventarKontoDTO>();
    konto->ID = bo->getNextInventarKontoID(kVerein);
    konto->InventarNr = 444;
    konto->Bezeichnung = "Eigenes Konto";
    konto->VereinID = kVerein;
    bo->insertInventarKonto(konto);
    const int vorher = bo->getInventarKontoList(kVerein).count();

    // A club type without a template keeps the accounts.
    QVRVerein->VereinType = std::make_shared<VereinTypeDTO>(999, QString());
    bo->updateInventarKontoTable(22);
    EXPECT_EQ(bo->getInventarKontoList(kVerein).count(), vorher);
    EXPECT_TRUE(bo->getInventarKontoByInventarNummer(kVerein, 444));

    // From file version 23 on nothing changes.
    QVRVerein->VereinType = std::make_shared<VereinTypeDTO>(1, QString());
    bo->updateInventarKontoTable(23);
    EXPECT_EQ(bo->getInventarKontoList(kVerein).count(), vorher);

    const int vorlage = bo->getInventarKontoListe(kVerein, 1).count();
    // With an empty template the last two checks would also hold after a mere deletion, so the
    // test stops here.
    ASSERT_GT(vorlage, 0);
    bo->updateInventarKontoTable(22);
    EXPECT_EQ(bo->getInventarKontoList(kVerein).count(), vorlage);
    EXPECT_FALSE(bo->getInventarKontoByInventarNummer(kVerein, 444));
}

} // namespace

// The rate shown beside the useful life: 100 / years for linear depreciation
// over the years, the asset's own rate where the rate depreciates.
TEST(InventarAfaTest, ShownRateFollowsTheYearsWhereTheYearsDepreciate)
{
    struct Fall
    {
        // A rate derived from the years needs all three: a number outside the rate and low-value
        // ranges, kind 1 and at least one year. With 0 years the own rate is returned, so nothing
        // is divided by zero.
        int nummer, art, jahre;
        double afa;
        qint64 erwartet;   // cents of a percent
    };
    const Fall faelle[] = {
        {300, 1, 5, 11.11, 2000},    // a lawn mower over 5 years, not the account's 9
        {300, 1, 9, 20.00, 1111},
        {210, 1, 7, 0.00, 1429},
        {130, 1, 5, 25.00, 2500},    // 120 to 149 depreciate by their rate
        {300, 2, 5, 30.00, 3000},    // degressive: the rate is entered
        {300, 3, 5, 12.00, 1200},    // by hand
        {5000, 1, 5, 10.00, 1000},
        {300, 1, 0, 11.11, 1111},    // no years yet
    };
    // Comparing whole hundredths of a percent avoids repeating fractions: 100 / 7 = 14.2857
    // becomes 1429.
    for (const Fall &f : faelle)
        EXPECT_EQ(QVRFormat::roundHalfEven(InventarBO::afaNachJahren(f.nummer, f.art, f.jahre, f.afa) * 100), f.erwartet)
            << f.nummer << " art " << f.art << " jahre " << f.jahre;
}
