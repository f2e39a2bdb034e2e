// The split of a booking's tax over the areas and the tax accounts of the
// printed lists, on bookings given directly; figures worked out by hand.
#include "tax/SteuerAufteilung.h"

#include <gtest/gtest.h>

using namespace SteuerAufteilung;

namespace {

// Office supplies, -238,00 at 19 % on 930: I 50 % V 10 % Z 30 % W 10 %,
// amounts -119,00 / -23,80 / -71,40 / -23,80, taxes -19,00 / -3,80 / -11,40 /
// -3,80; only V deducts (I and Z flag 0).
TBereiche buerobedarf()
{
    TBereiche b;
    b.betrag = {-11900, -2380, -7140, -2380};
    b.steuer = {-1900, -380, -1140, -380};
    b.anteil = {5000, 1000, 3000, 1000};
    b.abzug = {0, 1, 0};
    return b;
}

} // namespace

TEST(SteuerAufteilung, AreasSplitIntoDeductibleAndNonDeductible)
{
    const struct
    {
        const char *fall;
        std::array<int, 3> abzug;
        TTeil ja, nein;
    } faelle[] = {
        // V and W: -23,80 - 23,80 = -47,60, tax -3,80 - 3,80 = -7,60, shares 10 + 10
        // I and Z: -119,00 - 71,40 = -190,40, tax -19,00 - 11,40 = -30,40, shares 50 + 30
        {"nur V", {0, 1, 0}, {-4760, -760, 2000}, {-19040, -3040, 8000}},
        {"alle", {1, 1, 1}, {-23800, -3800, 10000}, {0, 0, 0}},
        // W always deducts
        {"keiner", {0, 0, 0}, {-2380, -380, 1000}, {-21420, -3420, 9000}},
        // a flag other than 1 (a missing one reads 0) does not deduct
        {"I mit 2", {2, 1, 1}, {-11900, -1900, 5000}, {-11900, -1900, 5000}},
    };
    for (const auto &f : faelle) {
        TBereiche b = buerobedarf();
        b.abzug = f.abzug;
        EXPECT_EQ(abzugsfaehig(b), f.ja) << f.fall;
        EXPECT_EQ(nichtAbzugsfaehig(b), f.nein) << f.fall;
        const TTeil ja = abzugsfaehig(b), nein = nichtAbzugsfaehig(b);
        EXPECT_EQ(ja.betrag + nein.betrag, -23800) << f.fall;
        EXPECT_EQ(ja.steuer + nein.steuer, -3800) << f.fall;
    }
}

TEST(SteuerAufteilung, OutputTaxJournalRowsTakeTheTaxableAreasInTheColumnOfTheirRate)
{
    // 910 at 19 %: W 100,00 / 15,97 and I 50,00 / 7,98
    TBereiche b;
    b.betrag = {5000, 0, 0, 10000};
    b.steuer = {798, 0, 0, 1597};
    const struct
    {
        const char *fall;
        int konto;
        qint64 prozent;
        int abzugI;
        TUStZeile zeile;
    } faelle[] = {
        {"I steuerfrei", 910, 1900, 0, {10000, 1597, 1}},
        {"I steuerpflichtig", 910, 1900, 1, {15000, 2395, 1}},
        {"7 %", 911, 700, 1, {15000, 2395, 0}},
        {"16 %", 909, 1600, 1, {15000, 2395, 2}},
        {"0 %", 950, 0, 1, {15000, 2395, 2}},
        // the recipient's tax: base 100,00 and tax 19,00 as entered, under "andere %"
        {"946", 946, 1900, 1, {10000, 1900, 2}},
        {"948", 948, 700, 0, {10000, 1900, 2}},
    };
    for (const auto &f : faelle) {
        b.abzug = {f.abzugI, 0, 0};
        EXPECT_EQ(umsatzsteuerZeile(f.konto, f.prozent, b, 10000, 1900), f.zeile) << f.fall;
    }
}

TEST(SteuerAufteilung, TaxFreeAndNonDeductibleListsCountTheirAccountsWhole)
{
    // I 30,00 without the flag, V 70,00 with it, shares 30 and 70
    TBereiche b;
    b.betrag = {3000, 7000, 0, 0};
    b.anteil = {3000, 7000, 0, 0};
    b.abzug = {0, 1, 1};
    const struct
    {
        int konto;
        qint64 einnahme;
    } frei[] = {{925, 20000}, {950, 20000}, {953, 20000}, {954, 20000}, {910, 3000}, {955, 3000}, {924, 3000}};
    for (const auto &f : frei)
        EXPECT_EQ(steuerfreieEinnahme(f.konto, 20000, b), f.einnahme) << f.konto;
    EXPECT_EQ(nichtAbzugsfaehig(b).anteil, 3000);

    // 939: the booking's tax -19,00 at 100 %; 930: the areas I and Z
    EXPECT_EQ(nichtAbzugsfaehigeSteuer(939, -1900, buerobedarf()), -1900);
    EXPECT_EQ(nichtAbzugsfaehigerAnteil(939, buerobedarf()), 10000);
    EXPECT_EQ(nichtAbzugsfaehigeSteuer(930, -3800, buerobedarf()), -3040);
    EXPECT_EQ(nichtAbzugsfaehigerAnteil(930, buerobedarf()), 8000);
}

TEST(SteuerAufteilung, SachkontenAllocationOfIncomeExpensesAndTheSpecialAccounts)
{
    // beverage sales 119,00 on 910, W 100 %: tax 19,00, net 100,00
    TBereiche verkauf;
    verkauf.betrag = {0, 0, 0, 11900};
    verkauf.steuer = {0, 0, 0, 1900};
    const struct
    {
        const char *fall;
        int konto;
        bool einnahme;
        qint64 sBetrag;
        qint64 verknuepft;
        TBereiche bereiche;
        TZuteilungBetraege zuteilung;
    } faelle[] = {
        {"Ausgabe 930", 930, false, -3800, 0, buerobedarf(), {-760, -3040}},
        {"Einnahme 910", 910, true, 1900, 0, verkauf, {1900, 10000}},
        {"steuerfrei", 925, true, 0, 0, verkauf, {0, 0}},
        // 939 at -59,50: the whole tax -9,50 cannot be deducted
        {"939", 939, false, -950, 0, buerobedarf(), {0, -950}},
        // the reverse charge shows the asset amount 19,00 of its linked booking
        {"946", 946, false, 0, 1900, buerobedarf(), {-760, 1900}},
        {"948", 948, false, 0, 1900, buerobedarf(), {-760, -3040}},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(zuteilung(f.konto, f.einnahme, f.sBetrag, f.verknuepft, f.bereiche), f.zuteilung) << f.fall;
}

TEST(SteuerAufteilung, AccountRangesOfTheJournals)
{
    for (int k : {909, 910, 915, 926, 929, 944, 948, 950, 954})
        EXPECT_TRUE(imUmsatzsteuerJournal(k)) << k;
    for (int k : {908, 925, 930, 943, 949, 955})
        EXPECT_FALSE(imUmsatzsteuerJournal(k)) << k;
    for (int k : {909, 915, 929, 944, 948})
        EXPECT_TRUE(inUmsatzsteuerZusammenstellung(k)) << k;
    for (int k : {925, 926, 950, 954})
        EXPECT_FALSE(inUmsatzsteuerZusammenstellung(k)) << k;
    EXPECT_EQ(Kontenrollen::kSonderumsatzSachkonten.liste(), QStringLiteral("950, 951, 952"));
    EXPECT_EQ(Kontenrollen::kSonderumsatz.liste(), QStringLiteral("950, 951, 952, 953, 954"));
    EXPECT_TRUE(Kontenrollen::kVorsteuer.enthaelt(940));
    EXPECT_FALSE(Kontenrollen::kEmpfaengerVerknuepft.enthaelt(948));
}
