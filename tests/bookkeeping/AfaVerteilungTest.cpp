#include "bookkeeping/AfaVerteilung.h"

#include <gtest/gtest.h>

namespace {

using B = TAfaVerteilung;

// Each share rounded to the cent (halves to even), what is left over to the
// largest percentage, W before Z before I before V on ties; figures by hand.
TEST(AfaVerteilungTest, RoundedSharesAndTheRemainderToTheLargestPercentage)
{
    struct Fall
    {
        const char *name;
        double betrag;
        std::array<double, 4> prozent;
        int rest;
        std::array<qint64, 4> anteil;
    };
    const Fall faelle[] = {
        // 30,5525 each: 30,55 four times, the cent left over to W
        {"four equal shares", 122.21, {25, 25, 25, 25}, B::W, {3055, 3055, 3055, 3056}},
        // 2.401,07 + 480,21 + 1.440,64 + 480,21 = 4.802,13: the cent to I, not to Z
        {"largest share first", 4802.14, {50, 10, 30, 10}, B::I, {240108, 48021, 144064, 48021}},
        // 3,33 three times, W 0,00: Z goes before I and V
        {"tie of three", 10.00, {33.33, 33.33, 33.33, 0.01}, B::Z, {333, 333, 334, 0}},
        // 33,33 + 33,33 + 33,34 = 100,00 of 100,01: the cent to Z
        {"one largest", 100.01, {33.33, 33.33, 33.34, 0}, B::Z, {3333, 3333, 3335, 0}},
        // 0,125 rounds to 0,12 twice: the cent to I, the first of the tie of I and V
        {"tie of I and V", 0.25, {50, 50, 0, 0}, B::I, {13, 12, 0, 0}},
        // every share rounds to 0,00: the whole cent to I
        {"one cent", 0.01, {40, 30, 20, 10}, B::I, {1, 0, 0, 0}},
        // a negative amount keeps its sign in every share
        {"negative amount", -122.21, {25, 25, 25, 25}, B::W, {-3055, -3055, -3055, -3056}},
        {"nothing to split", 0, {50, 10, 30, 10}, B::I, {0, 0, 0, 0}},
    };
    for (const Fall &f : faelle) {
        const TAfaVerteilung v = TAfaVerteilung::berechnen(f.betrag, f.prozent);
        EXPECT_EQ(v.restBereich, f.rest) << f.name;
        EXPECT_EQ(v.anteil, f.anteil) << f.name;
        EXPECT_TRUE(v.vollstaendig) << f.name;
        EXPECT_EQ(v.differenz(), 0) << f.name;
    }
}

// Percentages that do not add up to 100 leave what they miss undistributed,
// as the distribution dialog shows it in its difference row.
TEST(AfaVerteilungTest, PercentagesShortOfOneHundredLeaveTheDifference)
{
    const TAfaVerteilung knapp = TAfaVerteilung::berechnen(10.00, {33.33, 33.33, 33.33, 0});
    EXPECT_FALSE(knapp.vollstaendig);
    EXPECT_EQ(knapp.anteil, (std::array<qint64, 4>{333, 333, 333, 0}));
    EXPECT_EQ(knapp.differenz(), 1);
    // a club that never distributed: nothing lands in any area
    const TAfaVerteilung keine = TAfaVerteilung::berechnen(1000.04, {0, 0, 0, 0});
    EXPECT_EQ(keine.anteil, (std::array<qint64, 4>{0, 0, 0, 0}));
    EXPECT_EQ(keine.differenz(), 100004);
    const TAfaVerteilung mehr = TAfaVerteilung::berechnen(100.00, {50, 50, 0.5, 0});
    EXPECT_FALSE(mehr.vollstaendig);
    EXPECT_EQ(mehr.differenz(), -50);
}

// The part of chosen areas is the sum of their shares, the remainder included
// where it went to one of them.
TEST(AfaVerteilungTest, PartOfChosenAreasAddsTheirShares)
{
    const TAfaVerteilung v = TAfaVerteilung::berechnen(122.21, {25, 25, 25, 25});
    EXPECT_EQ(v.teil({false, false, false, true}), 3056);
    EXPECT_EQ(v.teil({true, false, false, false}), 3055);
    EXPECT_EQ(v.teil({false, true, true, true}), 9166);
    EXPECT_EQ(v.teil({true, true, true, true}), 12221);
    EXPECT_EQ(v.teil({false, false, false, false}), 0);
}

} // namespace
