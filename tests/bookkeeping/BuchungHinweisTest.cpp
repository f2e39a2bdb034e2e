/*
 * Checks which note a booking gets and which of its four areas are marked for it. Each case fills
 * a booking, has the calculation derive the remaining figures, and only then asks for the note,
 * since the note is judged on the computed booking. A case without a note expects an empty text
 * and no marks.
 */
#include "bookkeeping/BuchungBerechnung.h"
#include "bookkeeping/BuchungHinweis.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace {

struct Fall
{
    const char *name;
    // Signed: sales and fees are positive, purchases negative. A refunded sale is negative too,
    // yet it gets no note about deduction.
    double betrag;
    int gKonto, sKonto;
    double prozent;
    std::array<double, 4> anteil;   // I, V, Z, W
    std::array<int, 3> abzug;       // master data: I, V, Z deductible
    // Expected marks in the order I, V, Z, W; an empty {} in a case means all four are false.
    std::array<bool, 4> marke;
    QString text;
};

// GoogleTest finds this by argument lookup and prints the case name on a failure instead of the
// raw bytes of the struct.
void PrintTo(const Fall &f, std::ostream *os) { *os << f.name; }

class BuchungHinweisTest : public ::testing::TestWithParam<Fall>
{
};

// The figures as the booking window stores them: computed from amount,
// accounts, rate and shares.
TEST_P(BuchungHinweisTest, NoteAndMarksFollowTheStoredFigures)
{
    const Fall &f = GetParam();
    BuchungDTO b;
    b.Betrag = f.betrag;
    b.GKontoNr = f.gKonto;
    b.FKontoNr = 110;
    b.SKontoNR = f.sKonto;
    b.SProzent = f.prozent;
    b.IAnteil = f.anteil[0];
    b.VAnteil = f.anteil[1];
    b.ZAnteil = f.anteil[2];
    b.WAnteil = f.anteil[3];
    b.ISIAbzugfaehig = f.abzug[0];
    b.ISVAbzugfaehig = f.abzug[1];
    b.ISZAbzugfaehig = f.abzug[2];
    BuchungBerechnung::berechnen(b);

    const BuchungHinweis::THinweis h = BuchungHinweis::hinweis(b);
    EXPECT_EQ(h.text, f.text);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(h.marke[i], f.marke[i]) << "area " << "IVZW"[i];
}

using BuchungHinweis::kNichtAbzugsfaehig;
using BuchungHinweis::kSteuerfrei;

INSTANTIATE_TEST_SUITE_P(
    Buchungen, BuchungHinweisTest,
    ::testing::Values(
        Fall{"membership fee, tax-free in I", 60, 200, 925, 0, {100, 0, 0, 0}, {0, 0, 0}, {true, false, false, false}, kSteuerfrei},
        Fall{"tax-free sale over I and Z", 80, 320, 922, 0, {50, 0, 50, 0}, {0, 0, 1}, {true, false, true, false}, kSteuerfrei},
        Fall{"sale at 19 % in W", 119, 500, 910, 19, {0, 0, 0, 100}, {0, 0, 0}, {}, QString()},
        Fall{"sale at 7 % in Z", 107, 320, 911, 7, {0, 0, 100, 0}, {0, 0, 0}, {}, QString()},
        Fall{"tax-free sale with deduction", 500, 500, 921, 0, {0, 0, 0, 100}, {0, 0, 0}, {}, QString()},
        Fall{"purchase in W, fully deductible", -119, 620, 930, 19, {0, 0, 0, 100}, {0, 0, 0}, {}, QString()},
        Fall{"purchase in Z with Z deductible", -119, 620, 930, 19, {0, 0, 100, 0}, {0, 0, 1}, {}, QString()},
        Fall{"purchase over four areas, Z deductible", -119, 620, 930, 19, {25, 25, 25, 25}, {0, 0, 1},
             {true, true, false, false}, kNichtAbzugsfaehig},
        Fall{"purchase in I", -119, 230, 930, 19, {100, 0, 0, 0}, {0, 0, 0}, {true, false, false, false},
             kNichtAbzugsfaehig},
        Fall{"input tax not deductible on 939", -119, 620, 939, 19, {0, 0, 0, 100}, {1, 1, 1},
             {false, false, false, true}, kNichtAbzugsfaehig},
        Fall{"expense without tax", -50, 230, 925, 0, {100, 0, 0, 0}, {0, 0, 0}, {}, QString()},
        Fall{"refund of a sale at 19 %", -119, 500, 910, 19, {0, 0, 0, 100}, {0, 0, 0}, {}, QString()},
        Fall{"transfer to the savings account", -200, 120, 0, 0, {0, 0, 0, 0}, {0, 0, 0}, {}, QString()},
        Fall{"transfer in", 200, 110, 0, 0, {0, 0, 0, 0}, {0, 0, 0}, {}, QString()}));

} // namespace
