#include "bookkeeping/BuchungBerechnung.h"
#include "platform/format/QVRFormat.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using BuchungBerechnung::berechnen;

// Input of one case: amount, counter account, tax account, rate, shares
// I/V/Z/W and the deductibility flags I/V/Z.
struct Eingabe
{
    double betrag;
    int gKonto;
    int sKonto;
    double prozent;
    std::array<double, 4> anteile;
    std::array<int, 3> abzug = {1, 1, 1};
    int pauschal = 0;
};

// Expected figures, worked out by hand from the rules.
struct Erwartung
{
    double prozent;
    double sBetrag;
    std::array<double, 4> betraege;
    std::array<double, 4> steuern;
    double bmg;
    double ust;
    double vst;
    bool vollstaendig = true;
};

struct Fall
{
    const char *name;
    Eingabe ein;
    Erwartung aus;
};

BuchungDTO buchung(const Eingabe &e)
{
    BuchungDTO b;
    b.Betrag = e.betrag;
    b.GKontoNr = e.gKonto;
    b.FKontoNr = 110;
    b.SKontoNR = e.sKonto;
    b.SProzent = e.prozent;
    b.IAnteil = e.anteile[0];
    b.VAnteil = e.anteile[1];
    b.ZAnteil = e.anteile[2];
    b.WAnteil = e.anteile[3];
    b.ISIAbzugfaehig = e.abzug[0];
    b.ISVAbzugfaehig = e.abzug[1];
    b.ISZAbzugfaehig = e.abzug[2];
    b.IsPauschal = e.pauschal;
    return b;
}

void pruefe(const Fall &f)
{
    SCOPED_TRACE(f.name);
    BuchungDTO b = buchung(f.ein);
    const BuchungBerechnung::TErgebnis r = berechnen(b);
    EXPECT_EQ(QVRFormat::cents(b.SProzent), QVRFormat::cents(f.aus.prozent));
    EXPECT_EQ(QVRFormat::cents(b.SBetrag), QVRFormat::cents(f.aus.sBetrag));
    const double betraege[4] = {b.IBetrag, b.VBetrag, b.ZBetrag, b.WBetrag};
    const double steuern[4] = {b.ISteuer, b.VSteuer, b.ZSteuer, b.WSteuer};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QVRFormat::cents(betraege[i]), QVRFormat::cents(f.aus.betraege[size_t(i)])) << "Bereichsbetrag " << i;
        EXPECT_EQ(QVRFormat::cents(steuern[i]), QVRFormat::cents(f.aus.steuern[size_t(i)])) << "Bereichssteuer " << i;
    }
    EXPECT_EQ(QVRFormat::cents(b.BemessungsGrundlage), QVRFormat::cents(f.aus.bmg));
    EXPECT_EQ(QVRFormat::cents(b.USTBetrag), QVRFormat::cents(f.aus.ust));
    EXPECT_EQ(QVRFormat::cents(b.VSTBetrag), QVRFormat::cents(f.aus.vst));
    EXPECT_EQ(r.vollstaendig, f.aus.vollstaendig);
}

// Each row: what the treasurer typed, and the figures worked out by hand.
const Fall kFaelle[] = {
    // 100 x 19 x 100 / 119 = 1596.64 cents -> 15.97; base 100 - 15.97.
    {"19 % enthalten, Bereich I abzugsfähig", {100.00, 620, 910, 0, {100, 0, 0, 0}},
     {19, 15.97, {100, 0, 0, 0}, {15.97, 0, 0, 0}, 84.03, 15.97, 0}},
    // I not deductible: deductible share 0, so no VAT figure.
    {"19 % enthalten, Bereich I nicht abzugsfähig", {100.00, 620, 910, 0, {100, 0, 0, 0}, {0, 1, 1}},
     {19, 15.97, {100, 0, 0, 0}, {15.97, 0, 0, 0}, 84.03, 0, 0}},
    // Tax on top with the opposite sign: -(Round(-50 x 19) / 100) = +9.50.
    {"913 innergemeinschaftlicher Erwerb", {-50.00, 500, 913, 19, {0, 0, 0, 100}},
     {19, 9.50, {0, 0, 0, -50}, {0, 0, 0, 9.50}, -50, 9.50, 9.50}},
    // 10 x 33.33 = 333.3 -> 3.33 each, 10 x 33.34 -> 3.33; 1 cent left goes to I.
    {"Centrest zum ersten größten Bereich", {10.00, 620, 0, 0, {33.33, 33.33, 33.34, 0}, {0, 0, 0}},
     {0, 0, {3.34, 3.33, 3.33, 0}, {0, 0, 0, 0}, 10, 0, 0}},
    // 50 x 0.05 = 2.5 cents -> 2 (half to even) in I and V; the cent left goes to I.
    {"Halbe Cents zur geraden Zahl", {0.05, 620, 0, 0, {50, 50, 0, 0}, {0, 0, 0}},
     {0, 0, {0.03, 0.02, 0, 0}, {0, 0, 0, 0}, 0.05, 0, 0}},
    // -0.5 x 9 = -4.5 cents -> -4 (half to even), opposite sign: +0.04.
    {"Halbe Cents in der Steuer", {-0.50, 500, 915, 9, {0, 0, 0, 100}},
     {9, 0.04, {0, 0, 0, -0.50}, {0, 0, 0, 0.04}, -0.50, 0.04, 0.04}},
    // The 19 % expense of 119.00 over the four areas: -29.75 each,
    // tax -19.00, area tax -475 cents each; V, Z and W deductible (75 %).
    {"119,00 Ausgabe 19 % auf vier Bereiche", {-119.00, 620, 930, 19, {25, 25, 25, 25}, {0, 1, 1}},
     {19, -19.00, {-29.75, -29.75, -29.75, -29.75}, {-4.75, -4.75, -4.75, -4.75}, -100.00, 0, -14.25}},
    // Only a flag of 1 deducts: I with the flag 2 counts as not deductible.
    {"Kennzeichen 2 zieht nicht ab", {-119.00, 620, 930, 19, {25, 25, 25, 25}, {2, 1, 1}},
     {19, -19.00, {-29.75, -29.75, -29.75, -29.75}, {-4.75, -4.75, -4.75, -4.75}, -100.00, 0, -14.25}},
    // -100 x 1900 / 119 = -1596.64 -> -15.97; -25 x 1900 / 119 = -399.16 -> -3.99
    // each (-15.96); the cent left goes to I.
    {"Steuerrest zur ersten größten Bereichssteuer", {-100.00, 620, 930, 19, {25, 25, 25, 25}},
     {19, -15.97, {-25, -25, -25, -25}, {-4.00, -3.99, -3.99, -3.99}, -84.03, 0, -15.97}},
    // 7 %: 107 x 7 x 100 / 107 = 700 cents.
    {"7 % Zweckbetrieb abzugsfähig", {107.00, 280, 911, 0, {0, 0, 100, 0}},
     {7, 7.00, {0, 0, 107, 0}, {0, 0, 7.00, 0}, 100, 7.00, 0}},
    {"7 % Zweckbetrieb nicht abzugsfähig", {107.00, 280, 911, 0, {0, 0, 100, 0}, {1, 1, 0}},
     {7, 7.00, {0, 0, 107, 0}, {0, 0, 7.00, 0}, 100, 0, 0}},
    {"Vermögensverwaltung 19 %", {238.00, 266, 910, 19, {0, 100, 0, 0}},
     {19, 38.00, {0, 238, 0, 0}, {0, 38.00, 0, 0}, 200, 38.00, 0}},
    // Tax-free income on 925: rate 0, the whole amount is the base.
    {"0 % steuerfreie Einnahme", {50.00, 200, 925, 0, {100, 0, 0, 0}, {0, 0, 0}},
     {0, 0, {50, 0, 0, 0}, {0, 0, 0, 0}, 50, 0, 0}},
    // Another rate on 909: 211 x 5.5 x 100 / 105.5 = 1100 cents.
    {"5,5 % auf 909", {211.00, 500, 909, 5.5, {0, 0, 0, 100}},
     {5.5, 11.00, {0, 0, 0, 211}, {0, 0, 0, 11.00}, 200, 11.00, 0}},
    // 944: tax on top; the whole tax is owed, the deductible share comes back as input tax.
    {"944 Leistungen § 13b, alles abzugsfähig", {-200.00, 620, 944, 19, {0, 0, 0, 100}},
     {19, -38.00, {0, 0, 0, -200}, {0, 0, 0, -38.00}, -200, 38.00, 38.00}},
    // Only W (25 %) deductible: owed 38.00, input tax 25 x 38 / 100 = 9.50.
    {"944 nur Bereich W abzugsfähig", {-200.00, 620, 944, 19, {25, 25, 25, 25}, {0, 0, 0}},
     {19, -38.00, {-50, -50, -50, -50}, {-9.50, -9.50, -9.50, -9.50}, -200, 38.00, 9.50}},
    {"945", {-100.00, 560, 945, 19, {0, 0, 0, 100}},
     {19, -19.00, {0, 0, 0, -100}, {0, 0, 0, -19.00}, -100, 19.00, 19.00}},
    {"946 mit 7 %", {-100.00, 560, 946, 7, {0, 0, 0, 100}},
     {7, -7.00, {0, 0, 0, -100}, {0, 0, 0, -7.00}, -100, 7.00, 7.00}},
    {"947", {-300.00, 560, 947, 19, {0, 0, 0, 100}},
     {19, -57.00, {0, 0, 0, -300}, {0, 0, 0, -57.00}, -300, 57.00, 57.00}},
    {"948", {-100.00, 560, 948, 19, {0, 0, 0, 100}},
     {19, -19.00, {0, 0, 0, -100}, {0, 0, 0, -19.00}, -100, 19.00, 19.00}},
    // Tax only: 940 sets the rate to 100.
    {"940 Sondervorauszahlung", {-500.00, 620, 940, 0, {0, 0, 0, 100}},
     {100, -500.00, {0, 0, 0, -500}, {0, 0, 0, -500}, 0, 0, -500}},
    {"950 nur Steuer", {100.00, 560, 950, 0, {0, 0, 0, 100}},
     {0, 100.00, {0, 0, 0, 100}, {0, 0, 0, 100}, 100, 0, 0}},
    // 930 at 100 % is tax only whatever the class.
    {"930 mit 100 %", {-30.00, 620, 930, 100, {0, 0, 0, 100}},
     {100, -30.00, {0, 0, 0, -30}, {0, 0, 0, -30}, 0, 0, -30}},
    {"916 gegenläufig, keine Vorsteuer", {-1000.00, 620, 916, 19, {0, 0, 0, 100}},
     {19, 190.00, {0, 0, 0, -1000}, {0, 0, 0, 190}, -1000, 190, 0}},
    {"933 Berichtigung", {-100.00, 620, 933, 19, {0, 0, 0, 100}},
     {19, -19.00, {0, 0, 0, -100}, {0, 0, 0, -19.00}, 0, 0, -19.00}},
    // 935: 107 contains 7.00; base 100, VAT 7, input tax 100 x 7 / 100.
    {"935 Pauschalierung", {107.00, 500, 935, 7, {0, 0, 0, 100}},
     {7, 7.00, {0, 0, 0, 107}, {0, 0, 0, 7.00}, 100, 7.00, 7.00}},
    {"935 Ausgabe", {-107.00, 500, 935, 7, {0, 0, 0, 100}},
     {7, -7.00, {0, 0, 0, -107}, {0, 0, 0, -7.00}, 0, 0, 0}},
    // Flat rate: income 119.00 on 910 gives input tax 7 % of the base 100.
    {"Pauschalierung 19 % Einnahme", {119.00, 500, 910, 19, {0, 0, 0, 100}, {1, 1, 1}, 1},
     {19, 19.00, {0, 0, 0, 119}, {0, 0, 0, 19.00}, 100, 19.00, 7.00}},
    // Shares short of 100: no remainder is placed.
    {"Verteilung unvollständig", {10.00, 620, 0, 0, {50, 25, 0, 0}, {0, 0, 0}},
     {0, 0, {5, 2.5, 0, 0}, {0, 0, 0, 0}, 10, 0, 0, false}},
};

TEST(BuchungBerechnungTest, FiguresFromTheTable)
{
    for (const Fall &f : kFaelle)
        pruefe(f);
}

TEST(BuchungBerechnungTest, TransferKeepsAreasAndComputesRateAndFigures)
{
    BuchungDTO b = buchung({-100.00, 150, 910, 7, {0, 0, 0, 0}});
    b.IBetrag = 1.23;
    b.WSteuer = 4.56;
    b.SBetrag = 0;
    const auto r = berechnen(b);
    EXPECT_FALSE(r.bereicheBerechnet);
    EXPECT_EQ(QVRFormat::cents(b.SProzent), 1900);
    EXPECT_EQ(QVRFormat::cents(b.IBetrag), 123);
    EXPECT_EQ(QVRFormat::cents(b.WSteuer), 456);
    EXPECT_EQ(QVRFormat::cents(b.BemessungsGrundlage), -10000);
    EXPECT_EQ(QVRFormat::cents(b.VSTBetrag), 0);
}

TEST(BuchungBerechnungTest, ManualFiguresSurviveRecalculation)
{
    BuchungDTO b = buchung({100.00, 620, 910, 19, {100, 0, 0, 0}});
    b.IsManuell = 1;
    b.BemessungsGrundlage = 80;
    b.USTBetrag = 20;
    b.VSTBetrag = 3;
    berechnen(b);
    EXPECT_EQ(QVRFormat::cents(b.SBetrag), 1597);
    EXPECT_EQ(QVRFormat::cents(b.BemessungsGrundlage), 8000);
    EXPECT_EQ(QVRFormat::cents(b.USTBetrag), 2000);
    EXPECT_EQ(QVRFormat::cents(b.VSTBetrag), 300);
}

TEST(BuchungBerechnungTest, ManualFiguresGiveTaxAndRate)
{
    // 913 at -50.00: VAT 9.50 over the whole deductible share gives the
    // tax 9.50 and the rate -9.50 x 100 / -50 = 19.
    BuchungDTO b = buchung({-50.00, 500, 913, 0, {0, 0, 0, 100}});
    BuchungBerechnung::manuelleWerte(b, -50, 9.5, 9.5, true, QStringLiteral("DE123"));
    EXPECT_EQ(b.IsManuell, 1);
    EXPECT_EQ(QVRFormat::cents(b.SBetrag), 950);
    EXPECT_EQ(QVRFormat::cents(b.SProzent), 1900);
    EXPECT_EQ(QVRFormat::cents(b.WSteuer), 950);
    EXPECT_EQ(b.UstIdNr, QStringLiteral("DE123"));

    // Another account (930): rate = tax x 100 / (amount - tax) = -19 x 100 / -100.
    BuchungDTO c = buchung({-119.00, 620, 930, 0, {0, 0, 0, 100}});
    BuchungBerechnung::manuelleWerte(c, -100, -19, -19, true, QString());
    EXPECT_EQ(QVRFormat::cents(c.SProzent), 1900);
    EXPECT_EQ(QVRFormat::cents(c.SBetrag), -1900);
    EXPECT_EQ(QVRFormat::cents(c.VSTBetrag), -1900);

    // No deductible share: nothing can be derived; tax and rate stay.
    BuchungDTO d = buchung({100.00, 620, 930, 19, {100, 0, 0, 0}, {0, 0, 0}});
    berechnen(d);
    BuchungBerechnung::manuelleWerte(d, 100, 5, 0, true, QString());
    EXPECT_EQ(QVRFormat::cents(d.SProzent), 1900);
    EXPECT_EQ(QVRFormat::cents(d.SBetrag), 1597);
    EXPECT_EQ(QVRFormat::cents(d.USTBetrag), 500);

    // Manual off: the figures are computed again.
    BuchungBerechnung::manuelleWerte(d, 1, 2, 3, false, QString());
    EXPECT_EQ(d.IsManuell, 0);
    EXPECT_EQ(QVRFormat::cents(d.BemessungsGrundlage), 8403);
    EXPECT_EQ(QVRFormat::cents(d.USTBetrag), 0);
}

TEST(BuchungBerechnungTest, ShareStatusTexts)
{
    EXPECT_EQ(BuchungBerechnung::verteilungText(75),
              QStringLiteral("In die Bereiche I-V-Z-W noch zu verteilen: 25%"));
    EXPECT_EQ(BuchungBerechnung::verteilungText(87.5),
              QStringLiteral("In die Bereiche I-V-Z-W noch zu verteilen: 12,5%"));
    EXPECT_EQ(BuchungBerechnung::verteilungText(100),
              QStringLiteral("In die Bereiche I-V-Z-W noch zu verteilen: 0%"));
    EXPECT_EQ(BuchungBerechnung::verteilungText(110),
              QStringLiteral("Die Verteilungsprozente 100 % wurden überschritten !"));
}

TEST(BuchungBerechnungTest, AssetAmountAndItsMovement)
{
    // 119.00 at 19 % over four areas, V, Z, W deductible: -119 + 3 x 4.75.
    BuchungDTO b = buchung({-119.00, 990, 930, 19, {25, 25, 25, 25}, {0, 1, 1}});
    berechnen(b);
    EXPECT_EQ(QVRFormat::cents(BuchungBerechnung::inventarBetrag(b)), -10475);
    // A larger purchase grows the asset; a reversal (new amount 0) lowers it
    // by the old amount, the same way from a deletion and from a changed account.
    EXPECT_EQ(QVRFormat::cents(BuchungBerechnung::inventarAenderung(-1000, -1200)), 20000);
    EXPECT_EQ(QVRFormat::cents(BuchungBerechnung::inventarAenderung(-1000, -800)), -20000);
    EXPECT_EQ(QVRFormat::cents(BuchungBerechnung::inventarAenderung(-1000, 0)), -100000);
}

} // namespace
