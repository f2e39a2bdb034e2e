/*
 * Prints the cost-centre reports (settlement, settlement against plan, budget plan) from the books
 * of a test club and checks the printed texts. A test creates a form through
 * TfrmCustomDruckForm::Erstellen, takes its TReport and compares what gedruckt collects for one
 * component name with a fixed list; golden texts then cover the pages as a whole. A field that
 * prints nothing adds no entry, so lists of one report can differ in length and an index holds for
 * its own list. Rows a test adds must be stored before its forms are created, and generate() runs
 * before pages are counted.
 */
#include "AbschlussVerein.h"
#include "BerichtSeiten.h"
#include "GoldenBericht.h"

#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "reports/KostenstelleTitel.h"
#include "reports/UD_Abrechnung.h"
#include "reports/UD_AbrechnungVergleich.h"
#include "reports/UD_Haushaltplanung.h"

namespace {

using BerichtSeiten::gedruckt;

// The left edge (mm) of each text the component printed.
QList<int> links(TReport &aReport, const QString &aName)
{
    // Reads the pages as they are and calls no generate(), so the report must have its pages
    // already; the settlement test calls gedruckt on it first. Edges are rounded to whole numbers,
    // so fractions do not make two aligned texts unequal. Entries follow page and item order,
    // which lets index 6 of dbtBetrag stand for the seventh row.
    QList<int> r;
    for (const TReportPage &p : aReport.pages())
        for (const TReportPageItem &i : p.items())
            if (i.componentName == aName && i.kind == TReportPageItem::Kind::Text)
                r << qRound(i.rect.right());
    return r;
}

// The month comes before the day: tag(6, 20) is 20 June. The year is that of the test books, so
// tag(1, 1) to tag(12, 31) spans all of it.
QDate tag(int m, int t) { return QDate(BerichtVerein::kJahr, m, t); }

class KostenBerichteTest : public ::testing::Test
{
protected:
    // GoogleTest makes a new fixture object for each test. The club is built before the test body
    // runs and outlives the forms, which are locals of that body.
    AbschlussVerein verein;
};

} // namespace

TEST_F(KostenBerichteTest, SettlementPutsIncomeAndExpensesInTheirColumnsAndSumsEachCostCentre)
{
    // Sort kind 1, cost centre -1 for all of them, then the first and last day.
    auto f = TfrmCustomDruckForm::Erstellen<TfdAbrechnung>(nullptr, 1, -1, tag(1, 1), tag(12, 31));
    EXPECT_EQ(f->Titel(), QStringLiteral("Betriebswirtschaftliche Abrechnung aller Kostenstellen"));
    TReport &r = *f->Report();
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtKostenstelle")), (QStringList{"07", "10", "20"}));
    // The seven rows fall into groups of 2, 2 and 3. Voucher numbers rise as numbers, not as text,
    // within a group: 4 stands before 10.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtBeleg")), (QStringList{"5", "9", "4", "10", "2", "6", "9"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtBetrag")),
              (QStringList{"+50,00", "-50,00", "+400,00", "-100,00", "+300,00", "-30,00", "+0,00"}));
    // a row without remark prints its booking's text
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtBemerkung"))[3], QStringLiteral("Trainer"));
    // Income and expenses are summed apart. For 20, +300,00 and +0,00 make the income and -30,00
    // the expenses; lblUeberschuss adds the two totals to +270,00.
    EXPECT_EQ(gedruckt(r, QStringLiteral("varEinnahme")), (QStringList{"+50,00", "+400,00", "+300,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("varAusgabe")), (QStringList{"-50,00", "-100,00", "-30,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("lblUeberschuss")), (QStringList{"+0,00", "+300,00", "+270,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("lblSummenKst"))[1], QStringLiteral("Summen Kostenstelle 10 Jugendabteilung"));
    // an expense and a surplus of 0 line up under the expense total, income under the income total
    const QList<int> betrag = links(r, QStringLiteral("dbtBetrag"));
    const QList<int> einnahme = links(r, QStringLiteral("varEinnahme"));
    const QList<int> ausgabe = links(r, QStringLiteral("varAusgabe"));
    // Index 0 is +50,00, index 1 is -50,00 and index 6 is the booking of +0,00, which stands in
    // the income column.
    EXPECT_EQ(betrag[0], einnahme[0]);
    EXPECT_EQ(betrag[1], ausgabe[0]);
    EXPECT_EQ(betrag[6], einnahme[0]);
    const QList<int> ueberschuss = links(r, QStringLiteral("lblUeberschuss"));
    // The surplus of 07 is 50,00 less 50,00, so 0, and stands under the expenses, unlike a booking
    // of 0.
    EXPECT_EQ(ueberschuss, (QList<int>{ausgabe[0], einnahme[0], einnahme[0]}));
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(r, QStringLiteral("Abrechnung/Beleg")));

    // Sort kind 2 goes by counter account. Voucher 9 moves ahead of 6 because its account is 500
    // and that of 6 is 600; voucher 2 is on 210.
    auto gegenkonto = TfrmCustomDruckForm::Erstellen<TfdAbrechnung>(nullptr, 2, 20, tag(1, 1), tag(12, 31));
    EXPECT_EQ(gegenkonto->Titel(), QStringLiteral("Betriebswirtschaftliche Abrechnung Kostenstelle 20 Seniorensport"));
    EXPECT_EQ(gedruckt(*gegenkonto->Report(), QStringLiteral("dbtBeleg")), (QStringList{"2", "9", "6"}));
}

// A manual amount is an information booking on financial account 88, which no
// chart holds; both sort kinds list it and sum it as the settlement window does.
TEST_F(KostenBerichteTest, BothSettlementSortsListAndSumAManualAmount)
{
    // The booking has ID 20 and voucher 3. The ABRECHNUNG row below refers to it by BUCHUNG_ID 20
    // and carries the same -80.
    verein.buchung({20, 3, tag(6, 20), 88, 600, -80, 0, 0, 0, 0, 0, 0, 1, QStringLiteral("Material aus dem Vorjahr")});
    ASSERT_TRUE(verein.sql(QStringLiteral("INSERT INTO ABRECHNUNG (ID, NUMMER, KOSTENSTELLE_NUMMER, BETRAG, BEMERKUNG, "
                                          "BUCHUNG_ID, VEREIN_ID) VALUES (9, -1, 10, -80, NULL, 20, ?)"),
                           {BerichtVerein::kID}));
    // cost centre 10: +400,00 and -100,00 from the books, -80,00 by hand: 220,00 in the window
    EXPECT_EQ(QVRFormat::cents(BetriebWirtschaftBO::getInstance()->getKostenstelleGesamtSaldo(BerichtVerein::kID, 10)),
              22000);
    // One sort kind with the voucher order it must give and its golden text. The totals are the
    // same for both kinds and so are not part of the case.
    struct Fall
    {
        int sortArt;
        QStringList belege;
        const char *golden;
    };
    // The manual row shows the difference: voucher 3 comes first by voucher number and last by
    // counter account.
    const Fall faelle[] = {{1, {"3", "4", "10"}, "Abrechnung/ManuellBeleg"},
                           {2, {"4", "10", "3"}, "Abrechnung/ManuellGegenkonto"}};
    for (const Fall &f : faelle) {
        auto bericht = TfrmCustomDruckForm::Erstellen<TfdAbrechnung>(nullptr, f.sortArt, 10, tag(1, 1), tag(12, 31));
        TReport &r = *bericht->Report();
        // The golden name is added to the message because both cases fail on the same source line.
        EXPECT_EQ(gedruckt(r, QStringLiteral("dbtBeleg")), f.belege) << f.golden;
        EXPECT_EQ(gedruckt(r, QStringLiteral("varEinnahme")), QStringList{"+400,00"}) << f.golden;
        // -100,00 from the books and -80,00 by hand. With +400,00 this leaves the +220,00 that
        // getKostenstelleGesamtSaldo gave as 22000 cents.
        EXPECT_EQ(gedruckt(r, QStringLiteral("varAusgabe")), QStringList{"-180,00"}) << f.golden;
        EXPECT_EQ(gedruckt(r, QStringLiteral("lblUeberschuss")), QStringList{"+220,00"}) << f.golden;
        EXPECT_TRUE(GoldenBericht::stimmtMitGolden(r, QLatin1String(f.golden)));
    }
}

TEST_F(KostenBerichteTest, TitlesShowTwoDigitsAndNoneForCostCentreZero)
{
    const QString p = QStringLiteral("Haushaltsplan Abrechnung Kostenstelle ");
    EXPECT_EQ(KostenstelleTitel::titel(7, p, QString()), p + QStringLiteral("07 Kasse Fest"));
    // Cost centre 12 has no name here, so the title ends in the blank after the number.
    EXPECT_EQ(KostenstelleTitel::titel(12, p, QString()), p + QStringLiteral("12 "));
    // 0 gives an empty title even though a text for all cost centres is passed; -1 returns that
    // text without the prefix.
    EXPECT_EQ(KostenstelleTitel::titel(0, p, QStringLiteral("alle")), QString());
    EXPECT_EQ(KostenstelleTitel::titel(-1, p, QStringLiteral("alle")), QStringLiteral("alle"));
    auto leer = TfrmCustomDruckForm::Erstellen<TfdAbrechnung>(nullptr, 1, 0, tag(1, 1), tag(12, 31));
    EXPECT_EQ(leer->Titel(), QString());
    EXPECT_TRUE(gedruckt(*leer->Report(), QStringLiteral("dbtBeleg")).isEmpty());
}

TEST_F(KostenBerichteTest, ComparisonGroupsEachCostCentreOnceAndShowsAMissingPlan)
{
    auto f = TfrmCustomDruckForm::Erstellen<TfdAbrechnungVergleich>(nullptr, -1, tag(1, 1), tag(12, 31));
    TReport &r = *f->Report();
    // one group per cost centre, whatever order the rows come in
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtKostenstelle")), (QStringList{"07", "10", "20"}));
    // Cost centre 07 has bookings but no plan, so it gets the other caption and prints no year:
    // dbtJahr has two entries for three groups.
    EXPECT_EQ(gedruckt(r, QStringLiteral("lblImJahr")), (QStringList{"nicht vohanden", "im Jahr", "im Jahr"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtJahr")), (QStringList{"2024", "2024"}));
    // Within a group, accounts with a plan come before those without: for 20, first 260 and 600,
    // then 210 and 500.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtKonto")), (QStringList{"500", "280", "500", "260", "600", "210", "500"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtSALDO")),
              (QStringList{"+0,00", "+300,00", "-", "-", "-30,00", "+300,00", "+0,00"}));
    // A dash means there is no plan, +0,00 a plan of 0. Account 260 has the second, 210 the first.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtPLAN_BETRAG")),
              (QStringList{"-", "+500,00", "+200,00", "+0,00", "-50,00", "-", "-"}));
    // Settlement less plan, a missing side counting as 0: account 500 of 10 gives 0 - 200,00 =
    // -200,00, account 600 of 20 gives -30,00 + 50,00 = +20,00.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtABWEICHNUNG_CALC")),
              (QStringList{"+0,00", "-200,00", "-200,00", "+0,00", "+20,00", "+300,00", "+0,00"}));
    // the other club-year's settlement of 999,00 and plan of 9.999,00 never count
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbcSaldo")), (QStringList{"+0,00", "+300,00", "+270,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbcPlan")), (QStringList{"+0,00", "+700,00", "-50,00"}));
    // The same rule on the group totals: 270,00 - (-50,00) = +320,00.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbcAbweichung")), (QStringList{"+0,00", "-400,00", "+320,00"}));
    // pdftotext spaces the two-blank caption "Geplante  Wert" by the page's other texts, the printing
    // time among them: this golden text holds each line with its blanks run together
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("vergleich.pdf"));
    // Stops the test here, since the text below is read from this file. The directory goes when
    // dir does, so dir must live until then.
    ASSERT_TRUE(r.exportPdf(pdf));
    QStringList zeilen = GoldenBericht::goldenZeilen(GoldenBericht::seitenText(pdf));
    for (QString &z : zeilen)
        z = z.simplified();
    EXPECT_TRUE(GoldenBericht::vergleichen(zeilen, QStringLiteral("AbrechnungVergleich/Vergleich")));
    EXPECT_EQ(TfdAbrechnungVergleich::jahrText(QStringLiteral("-1")), QStringLiteral("nicht vohanden"));
}

TEST_F(KostenBerichteTest, BudgetPlanPrintsAPagePerCostCentreAndYear)
{
    // No list of years (nullptr) means all years, as -1 means all cost centres.
    auto alle = TfrmCustomDruckForm::Erstellen<TfdHaushaltplanung>(nullptr, -1, nullptr);
    EXPECT_EQ(alle->Titel(), QStringLiteral("Haushaltsplan - Abrechnung alle Kostenstellen "));
    TReport &r = *alle->Report();
    r.generate();
    // Two pages for 10 (2024, 2025), then two for 20 (2023, 2024). It is an ASSERT because pages 2
    // and 3 are indexed below.
    ASSERT_EQ(r.pageCount(), 4);
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtJahr")), (QStringList{"2024", "2025", "2023", "2024"}));
    // the cost centre's own line on its first page
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtKostenstelle")), (QStringList{"10", "20"}));
    EXPECT_EQ(r.pages()[2].textsOf(QStringLiteral("dbtKostenstelleName")), QStringList{"Seniorensport"});
    // a plan of 0 in neither column, expenses without sign
    EXPECT_EQ(r.pages()[3].textsOf(QStringLiteral("dbtKonto")), (QStringList{"260", "600"}));
    // Account 260 has a plan of 0: its row prints, but without an amount.
    EXPECT_EQ(r.pages()[3].textsOf(QStringLiteral("dbtEinnahme")), QStringList{});
    EXPECT_EQ(r.pages()[3].textsOf(QStringLiteral("dbtAusgabe")), QStringList{"50,00"});
    // One total per page. The +700,00 is the 2024 plan of 10, the same sum the comparison report
    // shows.
    EXPECT_EQ(gedruckt(r, QStringLiteral("varEinnahme")), (QStringList{"+700,00", "+600,00", "+250,00", "+0,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("varAusgabe")), (QStringList{"+0,00", "+0,00", "+0,00", "-50,00"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("varErgebnis")), (QStringList{"+700,00", "+600,00", "+250,00", "-50,00"}));
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(r, QStringLiteral("Haushaltplanung/Haushaltsplan")));

    // The form takes ownership of the list of years, hence the unique_ptr.
    auto jahre = TfrmCustomDruckForm::Erstellen<TfdHaushaltplanung>(
        nullptr, 10, std::make_unique<QStringList>(QStringList{"2024", "2025"}));
    EXPECT_EQ(jahre->Titel(), QStringLiteral("Haushaltsplan Abrechnung Kostenstelle 10 Jugendabteilung"));
    jahre->Report()->generate();
    EXPECT_EQ(jahre->Report()->pageCount(), 2);
    // The entry is no whole number and is dropped. A list left without a year selects nothing: one
    // page without accounts, not all years as with nullptr.
    auto falsch = TfrmCustomDruckForm::Erstellen<TfdHaushaltplanung>(
        nullptr, 10, std::make_unique<QStringList>(QStringList{"2024) OR (1=1"}));
    falsch->Report()->generate();
    EXPECT_EQ(falsch->Report()->pageCount(), 1);
    EXPECT_TRUE(gedruckt(*falsch->Report(), QStringLiteral("dbtKonto")).isEmpty());
    // Blanks around a year are trimmed and "x" is left out.
    EXPECT_EQ(TfdHaushaltplanung::jahrListe({"2023", " 2025", "x"}), QStringLiteral("2023,2025"));
}
