/*
 * Checks the rules for entering an asset and for its values in the club-year, without any
 * database. A TEingabe goes through pruefen, which returns nothing for valid input or else the
 * first fault with its field, text and question. An InventarDTO goes through berechnen, which
 * returns start value, depreciation, disposal and end value. Both sides work in whole cents, so
 * several cases sit half a cent around a limit.
 */
#include "bookkeeping/InventarRegeln.h"

#include "common/QVRUtils.h"
#include "platform/format/QVRFormat.h"

#include <gtest/gtest.h>

using namespace InventarRegeln;

namespace {

QVRFormat::TDateTime tag(int j, int m, int t) { return QVRFormat::fromQDate(QDate(j, m, t)); }

// A valid asset of 2015: each case spoils one value.
TEingabe gut()
{
    TEingabe e;
    e.nummer = 620;
    e.jahre = 5;
    e.afa = 20;
    e.a = 1000;
    e.b = 800;
    e.abschreibung = 200;
    // Bought before the club-year 2015, which is allowed; a purchase in a later year is a fault.
    // Additions, special depreciation and disposals are left unset, so their dates are not looked
    // at.
    e.aJahr = 2013;
    e.jahr = 2015;
    return e;
}

} // namespace

// The order of the checks is part of the rule: with two faults the earlier field is reported, such
// as the number before the years. Dates of addition, special depreciation and sale count only if
// the amount is at least a cent, whereas a missing purchase date is accepted.
TEST(InventarRegeln, SaveChecksReportTheFirstFaultWithItsField)
{
    EXPECT_FALSE(pruefen(gut()));
    const struct
    {
        const char *name;
        void (*verderben)(TEingabe &);
        // Empty where the changed input has to remain valid.
        std::optional<TFeld> feld;
    } faelle[] = {
        {"Nummer 99", [](TEingabe &e) { e.nummer = 99; }, TFeld::Nummer},
        {"Nummer 10000", [](TEingabe &e) { e.nummer = 10000; }, TFeld::Nummer},
        {"Nummer 9999", [](TEingabe &e) { e.nummer = 9999; }, std::nullopt},
        {"Jahre -1", [](TEingabe &e) { e.jahre = -1; }, TFeld::Jahre},
        {"AfA 100,004", [](TEingabe &e) { e.afa = 100.004; }, std::nullopt},
        {"AfA 100,01", [](TEingabe &e) { e.afa = 100.01; }, TFeld::Afa},
        {"AfA -0,01", [](TEingabe &e) { e.afa = -0.01; }, TFeld::Afa},
        {"A negativ", [](TEingabe &e) { e.a = -0.01; }, TFeld::ABetrag},
        {"A-Datum im Folgejahr", [](TEingabe &e) { e.aJahr = 2016; }, TFeld::ADatum},
        {"ohne A-Datum", [](TEingabe &e) { e.aJahr = 0; }, std::nullopt},
        {"Abschreibung negativ", [](TEingabe &e) { e.abschreibung = -1; }, TFeld::Abschreibung},
        {"Z negativ", [](TEingabe &e) { e.z = -5; }, TFeld::ZBetrag},
        {"Z im Vorjahr", [](TEingabe &e) { e.z = 5, e.zJahr = 2014; }, TFeld::ZDatum},
        {"Z ohne Datum", [](TEingabe &e) { e.z = 5; }, TFeld::ZDatum},
        {"Z 0 im Vorjahr", [](TEingabe &e) { e.zJahr = 2014; }, std::nullopt},
        {"Z unter einem halben Cent", [](TEingabe &e) { e.z = 0.004; }, std::nullopt},
        {"S negativ", [](TEingabe &e) { e.s = -5; }, TFeld::SBetrag},
        {"S im Vorjahr", [](TEingabe &e) { e.s = 5, e.sJahr = 2014; }, TFeld::SDatum},
        {"V negativ", [](TEingabe &e) { e.v = -5; }, TFeld::VBetrag},
        {"V im Folgejahr", [](TEingabe &e) { e.v = 5, e.vJahr = 2016; }, TFeld::VDatum},
        {"Nummer vor Jahren", [](TEingabe &e) { e.nummer = 50, e.jahre = -1; }, TFeld::Nummer},
        {"A vor Z", [](TEingabe &e) { e.a = -1, e.z = -1; }, TFeld::ABetrag},
    };
    for (const auto &f : faelle) {
        TEingabe e = gut();
        f.verderben(e);
        const TPruefung p = pruefen(e);
        // Stops the test on a mismatch, so below both optionals are filled or both are empty and
        // *f.feld can be read.
        ASSERT_EQ(p.has_value(), f.feld.has_value()) << f.name;
        if (p) {
            EXPECT_EQ(p->feld, *f.feld) << f.name;
        }
    }
}

// Bought in full this year (no start value, addition = acquisition), the
// special depreciation may not exceed the acquisition amount.
TEST(InventarRegeln, SpecialDepreciationAboveTheBookValueOfAnAssetBoughtThisYear)
{
    EXPECT_TRUE(pruefeSonderbetrag(500, 0, 500, 600));
    // The limit is exact to the cent: 500.01 is refused, while 500.004 further down rounds to
    // 500.00 and passes.
    EXPECT_TRUE(pruefeSonderbetrag(500, 0, 500, 500.01));
    EXPECT_FALSE(pruefeSonderbetrag(500, 0, 500, 500));
    EXPECT_FALSE(pruefeSonderbetrag(500, 0, 500, 500.004));
    // A start value, or an addition that differs from the acquisition amount as in the next line,
    // switches this limit off.
    EXPECT_FALSE(pruefeSonderbetrag(500, 100, 500, 600));
    EXPECT_FALSE(pruefeSonderbetrag(500, 0, 400, 600));

    const TPruefung p = pruefeSonderbetrag(500, 0, 500, 600);
    EXPECT_EQ(p->text, QStringLiteral("Der Sonder-AfA-Betrag darf nicht höher als der Buchwert sein"));
    EXPECT_EQ(p->frage, p->text + QStringLiteral("!"));
    // A minus sign is refused first and with a text of its own, whatever the other amounts are.
    EXPECT_EQ(pruefeSonderbetrag(0, 0, 0, -1)->text,
              QStringLiteral("Der Sonder-AfA-Betrag darf mit keinem Minuszeichen versehen sein!"));
}

// Marked while typing, asked when saving: the texts differ where the save
// offers more.
TEST(InventarRegeln, NumberAndLifeAskDifferentlyWhenSaving)
{
    const TPruefung n = pruefeNummer(99);
    EXPECT_EQ(n->text, QStringLiteral("Diese Inventarnummer ist nicht möglich!\rDie Inventarnummer muss zwischen 100 "
                                      "und 9999 liegen"));
    // The question repeats the text and adds an offer to choose from the chart of accounts, hence
    // the yes and no buttons.
    EXPECT_EQ(n->frage, n->text + QStringLiteral(".\rWollen Sie eine Inventarnummer aus dem Kontenplan auswählen? "));
    EXPECT_EQ(n->knoepfe, QVRUtils::mbYesNo);
    const TPruefung j = pruefeJahre(-1);
    EXPECT_EQ(j->text, QStringLiteral("Die Nutzungsdauer muss größer als null sein!"));
    EXPECT_EQ(j->frage, QStringLiteral("Die Nutzungsdauer darf kein Minuszeichen beinhalten!"));
    EXPECT_EQ(j->typ, QVRUtils::mtInformation);
    EXPECT_EQ(j->knoepfe, QVRUtils::mbYes);
    EXPECT_FALSE(pruefeJahre(0));
    // A purchase in the club-year itself is allowed.
    EXPECT_FALSE(pruefeAnschaffungsjahr(2015, 2015));
    EXPECT_TRUE(pruefeZugangsjahr(2016, 2015));
}

// The book value limits the depreciation: start value + addition - special depreciation. What
// remains is the disposal if the asset is sold, otherwise the end value.
TEST(InventarRegeln, DepreciationStaysWithinTheBookValueInCents)
{
    const struct
    {
        const char *name;
        int nummer;
        // Decides on its own that the entered amount stands; AbschreibungArt is 1 in all rows,
        // even in those by hand.
        bool vonHand;
        double a, b, z, s, abschreibung;
        int verkauft;
        double erwAbschreibung, erwAbgang, erwEnde;
    } faelle[] = {
        // 1000 + 200 - 100 = 1100 is all there is to write off.
        {"von Hand über dem Buchwert", 620, true, 1000, 1000, 200, 100, 1500, 0, 1100, 0, 0},
        {"von Hand", 620, true, 1000, 1000, 0, 0, 250.5, 0, 250.5, 0, 749.5},
        // 0,125 is a tie: 12 cents; 0,135 too: 14 cents.
        {"halber Cent zum Geraden", 620, true, 10, 10, 0, 0, 0.125, 0, 0.12, 0, 9.88},
        {"halber Cent aufwärts zum Geraden", 620, true, 10, 10, 0, 0, 0.135, 0, 0.14, 0, 9.86},
        {"verkauft: der Restwert ist der Abgang", 620, true, 1000, 500, 0, 0, 100, 1, 100, 400, 0},
        {"Sonder-AfA über dem Wert", 620, true, 1000, 100, 0, 300, 50, 0, 0, 0, -200},
        // Low-value assets: a fifth of 1234,56 = 246,912, to 246,91; 1000 - 246,91.
        {"geringwertig", 5000, false, 1234.56, 1000, 0, 0, 0, 0, 246.91, 0, 753.09},
        // A fifth of 1000 is 200, but only 100 are left.
        {"geringwertig am Ende", 5500, false, 1000, 100, 0, 0, 0, 0, 100, 0, 0},
    };
    for (const auto &f : faelle) {
        InventarDTO i;
        i.Nummer = f.nummer;
        i.ABetrag = f.a;
        i.ADatum = tag(2010, 1, 1);
        i.BBetrag = f.b;
        i.BDatum = tag(2015, 1, 1);
        i.ZBetrag = f.z;
        i.SBetrag = f.s;
        i.Abschreibung = f.abschreibung;
        i.Verkauft = f.verkauft;
        i.InventarAltID = 7; // carried over: the start value stands
        i.AbschreibungArt = 1;
        i.Jahre = 5;
        // The second argument is the acquisition amount without this year's addition and before
        // the special depreciation: for the first row 1000 - 200 + 100 = 900.
        const TWerte w = berechnen(i, f.a - f.z + f.s, f.vonHand, 2015);
        EXPECT_DOUBLE_EQ(w.beginn, f.b) << f.name;
        // Not rounded here, so berechnen itself must return whole cents.
        EXPECT_DOUBLE_EQ(w.abschreibung, f.erwAbschreibung) << f.name;
        EXPECT_DOUBLE_EQ(w.abgang, f.erwAbgang) << f.name;
        EXPECT_DOUBLE_EQ(w.ende, f.erwEnde) << f.name;
    }
}

// Bought in March of the club-year at 1000 on a rate account (20 %): ten
// months, 1000 * 20 * 10 / 12 = 16666,67 to 16667 cents.
TEST(InventarRegeln, AssetBoughtThisYearIsWrittenOffFromItsAcquisitionAmount)
{
    InventarDTO i;
    i.Nummer = 130;
    i.AFA = 20;
    i.Jahre = 5;
    i.AbschreibungArt = 1;
    i.ABetrag = 1000;
    i.ADatum = tag(2015, 3, 10);
    i.BDatum = tag(2015, 1, 1);
    // Equal to ABetrag and dated the same day: the whole purchase is this year's addition.
    i.ZBetrag = 1000;
    i.ZDatum = tag(2015, 3, 10);
    i.InventarAltID = -1;
    // 0 because nothing of the acquisition amount dates from before this addition.
    const TWerte w = berechnen(i, 0, false, 2015);
    EXPECT_DOUBLE_EQ(w.beginn, 0);
    EXPECT_DOUBLE_EQ(w.abschreibung, 166.67);
    EXPECT_DOUBLE_EQ(w.ende, 833.33);
}

// Covers the small yes-or-no rules at their limits. An asset counts as sold by its mark alone or
// by a disposal of at least one cent.
TEST(InventarRegeln, SaleAndTheAutomaticAddition)
{
    EXPECT_TRUE(verkauft(true, 0));
    EXPECT_TRUE(verkauft(false, 0.01));
    EXPECT_FALSE(verkauft(false, 0.004));
    EXPECT_FALSE(verkauft(false, 0));
    EXPECT_TRUE(endeNull(true, 3));
    EXPECT_FALSE(endeNull(true, 1));
    EXPECT_FALSE(endeNull(false, 3));

    const double d = tag(2015, 4, 1);
    // The addition is the purchase itself if it equals acquisition amount less special
    // depreciation, 1000 - 100 = 900, and both dates agree.
    EXPECT_TRUE(zugangIstAnschaffung(900, 1000, 100, d, d));
    // 0.1 + 0.2 is not exactly 0.3 in binary, so the amounts cannot be compared with a plain ==.
    EXPECT_TRUE(zugangIstAnschaffung(0.3, 0.1 + 0.2, 0, d, d));
    EXPECT_FALSE(zugangIstAnschaffung(900, 1000, 100, d, d + 1));
    EXPECT_FALSE(zugangIstAnschaffung(900.01, 1000, 100, d, d));
    EXPECT_TRUE(geringwertig(5000));
    EXPECT_FALSE(geringwertig(4999));
    // The rate range includes both of its ends, 120 and 149.
    EXPECT_TRUE(nachSatz(120));
    EXPECT_TRUE(nachSatz(149));
    EXPECT_FALSE(nachSatz(150));
}
