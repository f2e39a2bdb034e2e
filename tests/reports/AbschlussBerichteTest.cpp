/*
 * Checks five year-end reports against the bookings that AbschlussVerein stores, whose amounts are
 * worked out by hand in its header. A test creates a report for a period with Erstellen, reads the
 * texts a named component printed with gedruckt, and in the full-year cases compares the whole
 * report with a golden file. The fixture is rebuilt for each test and replaces the club's
 * bookings, so bookings added by one test do not reach the next. Within a test, a report has to be
 * created after the data it should show.
 */
#include "AbschlussVerein.h"
#include "BerichtSeiten.h"
#include "GoldenBericht.h"

#include "reports/UD_GVRechnung.h"
#include "reports/UD_Gewinnermittlung.h"
#include "reports/UD_Jahresabschluss.h"
#include "reports/UD_Kostenzusammenstellung.h"
#include "reports/UD_Vermoegensaufstellung.h"

namespace {

// Month first, then day: tag(12, 31) is 31 December of the fixture year.
QDate tag(int m, int t) { return QDate(BerichtVerein::kJahr, m, t); }

using BerichtSeiten::gedruckt;

class AbschlussBerichteTest : public ::testing::Test
{
protected:
    AbschlussVerein verein;
};

} // namespace

TEST_F(AbschlussBerichteTest, YearEndStatementGivesEachAreaItsResultAndTheTotal)
{
    auto f = TfrmCustomDruckForm::Erstellen<TfdJahresabschluss>(
        nullptr, QStringLiteral("Jahresabschluss für gemeinnützige Vereine"), tag(1, 1), tag(12, 31));
    // 1.000,04 at 50/10/30/10 %: the remaining cent goes to I, the largest share
    EXPECT_DOUBLE_EQ(f->SumAbschreibung, 1000.04);
    EXPECT_EQ(f->maxID, 2);
    // Rounded to cents, the shares are 500,02, 100,00, 300,01 and 100,00, together 1.000,03; the
    // missing cent makes this 500,03.
    EXPECT_DOUBLE_EQ(f->IAbschreibung, 500.03);
    EXPECT_DOUBLE_EQ(f->VAbschreibung, 100.00);
    EXPECT_DOUBLE_EQ(f->ZAbschreibung, 300.01);
    EXPECT_DOUBLE_EQ(f->WAbschreibung, 100.00);
    TReport &r = *f->Report();
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtBezeichnung")),
              (QStringList{"Ideeller Bereich", "Vermögensverwaltung", "Zweckbetrieb", "Wirtschaftlicher Geschäftsbetrieb"}));
    // the investment on 990 counts only with its deductible input tax
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtAUSGABE")), (QStringList{"195,00", "20,00", "160,00", "265,00"}));
    // Income less expenses less depreciation goes to one of two columns, and the other prints
    // 0,00. I: 1.500 - 195 - 500,03 = 804,97; V: 50 - 20 - 100 = -70, printed as a loss without
    // its sign.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtGEWINN")), (QStringList{"804,97", "0,00", "0,00", "230,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtVERLUST")), (QStringList{"0,00", "70,00", "60,01", "0,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbcSummeEINNAHME")), QStringList{"2.545,00"});
    // 804,97 - 70,00 - 60,01 + 230,00 = 904,96; unlike the columns above, this total carries its
    // sign.
    EXPECT_EQ(gedruckt(r, QStringLiteral("ppvGewinnInsgesamt")), QStringList{"+904,96"});
    EXPECT_EQ(gedruckt(r, QStringLiteral("lblInsgesamt")), QStringList{"Gewinn insgesamt:"});
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(r, QStringLiteral("Jahresabschluss/Jahresabschluss")));
}

TEST_F(AbschlussBerichteTest, YearEndTotalOfExactlyZeroIsAGainAndANegativeOneALoss)
{
    // an income of 904,96 less on area I brings the total to exactly 0
    verein.buchung({20, 20, tag(12, 1), 110, 200, -904.96, -904.96, 0, 0, 0});
    auto null = TfrmCustomDruckForm::Erstellen<TfdJahresabschluss>(nullptr, QStringLiteral("J"), tag(1, 1), tag(12, 31));
    EXPECT_EQ(gedruckt(*null->Report(), QStringLiteral("ppvGewinnInsgesamt")), QStringList{"+0,00"});
    EXPECT_EQ(gedruckt(*null->Report(), QStringLiteral("lblInsgesamt")), QStringList{"Gewinn insgesamt:"});
    // One cent below zero must change both the sign and the caption, which pins the boundary
    // exactly at 0.
    verein.buchung({21, 21, tag(12, 2), 110, 200, -0.01, -0.01, 0, 0, 0});
    auto minus = TfrmCustomDruckForm::Erstellen<TfdJahresabschluss>(nullptr, QStringLiteral("J"), tag(1, 1), tag(12, 31));
    EXPECT_EQ(gedruckt(*minus->Report(), QStringLiteral("ppvGewinnInsgesamt")), QStringList{"-0,01"});
    EXPECT_EQ(gedruckt(*minus->Report(), QStringLiteral("lblInsgesamt")), QStringList{"Verlust insgesamt:"});
}

TEST_F(AbschlussBerichteTest, ResultDeterminationSplitsNonTaxableAndTaxableAreas)
{
    auto f = TfrmCustomDruckForm::Erstellen<TfdGewinnErmittlung>(
        nullptr, QStringLiteral("Gewinnermittlung nach § 4 Abs. 3 EStG"), tag(1, 1), tag(12, 31));
    TReport &r = *f->Report();
    // area I without the input tax on the investment
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtIAUSGABE")), QStringList{"100,00"});
    // 1.500,00 - 100,00 - 500,03. The year-end statement has 95,00 less for this area because it
    // also deducts the input tax.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtIGEWINN")), QStringList{"899,97"});
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtBereichName")),
              (QStringList{"Konten 260 - 279", "Konten 280 - 499", "Konten 500 - 599"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("ppvNichtSteuerpflichtig")), QStringList{"899,97"});
    EXPECT_EQ(gedruckt(r, QStringLiteral("lblSNichtSteuerPflichtig")),
              QStringList{"Gewinn im nicht steuerpflichtigen Bereich:"});
    // V, Z and W together: income 1.045,00, expenses 20 + 160 + 265 = 445,00, depreciation 500,01,
    // which leaves 99,99.
    EXPECT_EQ(gedruckt(r, QStringLiteral("ppvSteuerPflichtig")), QStringList{"99,99"});
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbcSummeAUSGABE")), QStringList{"445,00"});
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(r, QStringLiteral("Gewinnermittlung/Gewinnermittlung")));

    // a taxable total of exactly 0 takes the loss caption
    verein.buchung({20, 20, tag(12, 1), 100, 500, -99.99, 0, 0, 0, -99.99});
    // The rule at zero differs from the year-end statement, where a total of 0 is captioned as a
    // gain; don't merge the two conditions.
    auto null = TfrmCustomDruckForm::Erstellen<TfdGewinnErmittlung>(nullptr, QStringLiteral("G"), tag(1, 1), tag(12, 31));
    EXPECT_EQ(gedruckt(*null->Report(), QStringLiteral("ppvSteuerPflichtig")), QStringList{"0,00"});
    EXPECT_EQ(gedruckt(*null->Report(), QStringLiteral("lblSSteuerpflichtig")),
              QStringList{"Verlust im steuerpflichtigen Bereich:"});
}

TEST_F(AbschlussBerichteTest, IncomeStatementCountsThePeriodPerAccountGroupedByAccountGroup)
{
    // The number picks the title (1 monthly, 2 quarterly, 3 yearly), while the two dates set the
    // period. The titles differ in their spacing too, and the comparison is exact.
    auto jahr = TfrmCustomDruckForm::Erstellen<TfdGVRrechnung>(nullptr, 3, tag(1, 1), tag(12, 31));
    EXPECT_EQ(jahr->Titel(), QStringLiteral("Gewinn & Verlustrechnung   - jährlich -"));
    TReport &r = *jahr->Report();
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtKontoGroup")),
              (QStringList{"Ideeller Bereich", "Vermögensverwaltung", "Zweckbetrieb", "Wirtschaftlicher Geschäftsbetrieb",
                           "Aufzuteilende Einnahmen und Ausgaben"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtKonto")), (QStringList{"200", "210", "260", "280", "500", "600"}));
    // the information booking on 200 is left out; 600 has no income
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtEinnahme")),
              (QStringList{"1.200,00", "300,00", "50,00", "400,00", "595,00", "0,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtAusgabe")),
              (QStringList{"0,00", "0,00", "0,00", "100,00", "150,00", "200,00"}));
    // Group sums add up the accounts above: 200 and 210 give 1.200 + 300 = 1.500,00. Group five
    // appears although its income is 0, since account 600 has expenses.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbcGruppeEinnahme")),
              (QStringList{"1.500,00", "50,00", "400,00", "595,00", "0,00"}));
    // Income 2.545,00 less expenses 100 + 150 + 200 = 450,00. The surplus prints in one of two
    // components depending on its sign, and the other prints nothing at all, not 0,00. The
    // investment on 990 is in neither sum.
    EXPECT_EQ(gedruckt(r, QStringLiteral("ppvEinnahme")), QStringList{"+2.095,00"});
    EXPECT_TRUE(gedruckt(r, QStringLiteral("ppvAusgabe")).isEmpty());
    EXPECT_EQ(gedruckt(r, QStringLiteral("lblSumme")), QStringList{"mehr Einnahmen:"});
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(r, QStringLiteral("GVRechnung/jaehrlich")));

    // April to June holds vouchers 3, 4 and 5: 50 + 400 + 595 = 1.045,00.
    auto quartal = TfrmCustomDruckForm::Erstellen<TfdGVRrechnung>(nullptr, 2, tag(4, 1), tag(6, 30));
    EXPECT_EQ(quartal->Titel(), QStringLiteral("Gewinn & Verlustrechnung  - vierteljährlich -"));
    EXPECT_EQ(gedruckt(*quartal->Report(), QStringLiteral("dbtKonto")), (QStringList{"260", "280", "500"}));
    EXPECT_EQ(gedruckt(*quartal->Report(), QStringLiteral("ppvEinnahme")), QStringList{"+1.045,00"});

    // November: only the trainer's 100,00, so more expenses
    auto monat = TfrmCustomDruckForm::Erstellen<TfdGVRrechnung>(nullptr, 1, tag(11, 1), tag(11, 30));
    EXPECT_EQ(monat->Titel(), QStringLiteral("Gewinn & Verlustrechnung   - monatlich -"));
    EXPECT_EQ(gedruckt(*monat->Report(), QStringLiteral("dbtEinnahme")), QStringList{"0,00"});
    EXPECT_EQ(gedruckt(*monat->Report(), QStringLiteral("ppvAusgabe")), QStringList{"-100,00"});
    EXPECT_TRUE(gedruckt(*monat->Report(), QStringLiteral("ppvEinnahme")).isEmpty());
    EXPECT_EQ(gedruckt(*monat->Report(), QStringLiteral("lblSumme")), QStringList{"mehr Ausgaben:"});
    // A number outside 1 to 3 gives an empty title.
    EXPECT_EQ(TfdGVRrechnung::titelVon(4), QString());
}

TEST_F(AbschlussBerichteTest, SummaryShowsOwnAndAllocatedAmountsPerAreaWithoutExpenseSigns)
{
    auto f = TfrmCustomDruckForm::Erstellen<TfdKostenzusammenstellung>(
        nullptr, QStringLiteral("Zusammenstellung Einnahmen und Ausgaben"), tag(1, 1), tag(12, 31));
    TReport &r = *f->Report();
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtKontobereich")),
              (QStringList{"200 bis 259", "260 bis 279", "280 bis 499", "500 bis 599"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtEINNAHME")), (QStringList{"1.500,00", "50,00", "400,00", "595,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtAUSGABE")), (QStringList{"0,00", "0,00", "100,00", "150,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtZUTEILENEINNAHME")), (QStringList{"0,00", "0,00", "0,00", "0,00"}));
    // Allocated amounts come from account 600 and the investment tax: I 100 + 95, V 20, Z 60, W 20
    // + 95. Added to the area's own expenses they give the totals below, for example Z 100 + 60 =
    // 160,00.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtZUTEILENAUSGABE")), (QStringList{"195,00", "20,00", "60,00", "115,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("ppvAusgabe")), (QStringList{"195,00", "20,00", "160,00", "265,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("ppvSummaryEinnahme")), QStringList{"2.545,00"});
    EXPECT_EQ(gedruckt(r, QStringLiteral("ppvSummaryAusgabe")), QStringList{"640,00"});
    EXPECT_EQ(gedruckt(r, QStringLiteral("lblNebenTitel")), QStringList{" -  Kalenderjahr 2024  -"});
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(r, QStringLiteral("Kostenzusammenstellung/Kostenzusammenstellung")));
    // Drops the minus but keeps the number format; an empty text becomes 0,00 so that the column
    // has no gaps.
    EXPECT_EQ(TfdKostenzusammenstellung::ohneVorzeichen(QStringLiteral("-1.234,00")), QStringLiteral("1.234,00"));
    EXPECT_EQ(TfdKostenzusammenstellung::ohneVorzeichen(QString()), QStringLiteral("0,00"));
}

TEST_F(AbschlussBerichteTest, StatementOfAssetsPrintsOneLinePerAccountWithAllItsOpeningBookings)
{
    auto f = TfrmCustomDruckForm::Erstellen<TfdVermoegensaufstellung>(
        nullptr, QStringLiteral("Vermögensaufstellung Kalenderjahr 2024"), tag(1, 1), tag(12, 31));
    TReport &r = *f->Report();
    // two opening bookings of 1.000,00 on the Girokonto: one line with their sum
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtKonto")), (QStringList{"100", "110"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtBetrag")), (QStringList{"+500,00", "+2.000,00"}));
    // Opening amount plus the year's bookings without the information booking. 100: 500 + 300 +
    // 400 + 595 - 150 - 100 = 1.545; 110: 2.000 + 1.200 + 50 - 200 - 1.190 = 1.860. Here the
    // investment counts in full, because the money left the account.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtSaldo")), (QStringList{"+1.545,00", "+1.860,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtAenderung")), (QStringList{"+1.045,00", "-140,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbcAenderung")), QStringList{"+905,00"});
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtInventarENDE")), QStringList{"+3.999,96"});
    // Accounts and asset together: 2.500 + 5.000 at the start, 3.405 + 3.999,96 at the end. The
    // change is 905,00 from the accounts less 1.000,04 depreciation.
    EXPECT_EQ(gedruckt(r, QStringLiteral("ppvBeginn")), QStringList{"+7.500,00"});
    EXPECT_EQ(gedruckt(r, QStringLiteral("ppvEnde")), QStringList{"+7.404,96"});
    EXPECT_EQ(gedruckt(r, QStringLiteral("ppvAenderung")), QStringList{"-95,04"});
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(r, QStringLiteral("Vermoegensaufstellung/Vermoegensaufstellung")));
}

// Accounts opened by older versions carry a NULL status; they count as opened too.
TEST_F(AbschlussBerichteTest, StatementOfAssetsListsAnOpenedAccountStoredWithoutStatus)
{
    // In SQL a comparison with NULL is never true, so a plain filter on STATUS would drop account
    // 110 without any error. The update runs before the report is created and touches this club's
    // row alone.
    verein.db.exec(QStringLiteral("UPDATE KONTO SET STATUS = NULL WHERE NUMMER = 110 AND VEREIN_ID = %1")
                       .arg(AbschlussVerein::kID));
    auto f = TfrmCustomDruckForm::Erstellen<TfdVermoegensaufstellung>(
        nullptr, QStringLiteral("Vermögensaufstellung Kalenderjahr 2024"), tag(1, 1), tag(12, 31));
    TReport &r = *f->Report();
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtKonto")), (QStringList{"100", "110"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtBetrag")), (QStringList{"+500,00", "+2.000,00"}));
}
