/*
 * Lays out small reports over hand-made rows and checks which texts land on which page and at
 * which millimetre. The first tests share a journal fixture whose constructor sets up bands, a
 * group and sums; a test then adds rows, changes bands or hooks handlers, calls generate() and
 * reads the finished pages back. The later tests build a report of their own for page size, units,
 * sub-reports, shapes and images. Expected positions follow from paper height, margins and band
 * heights, so changing a height in the fixture shifts numbers in many tests. Expected amounts use
 * German separators, as in "1.260,00".
 */
#include "ReportTestRows.h"

#include <gtest/gtest.h>

namespace {

// A small journal on a short page: title 20 mm, page header 10 mm (not on
// page 1), footer 10 mm, group header, rows and group footer 10 mm each.
// Paper 100 mm high with 10 mm margins leaves 70 mm for the bands on a page.
class Journal : public ::testing::Test
{
protected:
    // The rows exist but are empty when the constructor ends: it fixes only the layout, and each
    // test decides on the data. The order of the columns here is the order in which rows.add()
    // takes its values.
    Journal()
        : rows({{QStringLiteral("KONTO"), TFieldType::Integer},
                {QStringLiteral("TEXT"), TFieldType::String},
                {QStringLiteral("BETRAG"), TFieldType::Float}})
    {
        TReportPageSetup &page = report.pageSetup();
        page.paperHeight = 100;
        page.marginTop = page.marginBottom = page.marginLeft = page.marginRight = 10;
        report.setPipeline(&rows.pipeline);
        report.setTwoPass(true);

        // The title takes 10 to 30 mm of page 1. As the page header is kept off that page, the
        // first group header follows at 30 mm and the first row at 40 mm.
        report.titleBand()->setHeight(20);
        addLabel(report.titleBand(), QStringLiteral("lblTitel"), QStringLiteral("Journal"), 0, 0);
        report.headerBand()->setHeight(10);
        report.headerBand()->setPrintOnFirstPage(false);
        addLabel(report.headerBand(), QStringLiteral("lblHeader"), QStringLiteral("Kopf"), 0, 0);
        report.footerBand()->setHeight(10);
        auto *page_ = report.footerBand()->add<TReportSystemVariable>(QStringLiteral("psvPage"));
        // This text needs the final number of pages while page 1 is being laid out, which is why
        // the fixture switches two passes on.
        page_->setKind(TSystemVariableKind::PageOfCount);
        page_->setGeometry(100, 0, 40, 5);

        group = report.addGroup(QStringLiteral("KONTO"));
        group->header()->setHeight(10);
        auto *konto = addDBText(group->header(), QStringLiteral("dbtKonto"), QStringLiteral("KONTO"), 0, 0);
        // The handler changes the field's text in place, so the value 100 prints as "Konto 100".
        // Tests that look for the group header must expect the changed text.
        konto->OnGetText = [](TReportTextComponent &, QString &text) { text = QStringLiteral("Konto ") + text; };
        group->footer()->setHeight(10);
        groupSum = group->footer()->add<TReportDBCalc>(QStringLiteral("dbcSumme"));
        groupSum->setDataField(QStringLiteral("BETRAG"));
        // Ties the sum to the group, so it starts from zero for each KONTO. Without it the second
        // group footer would show the sum of both groups, 1225.25, instead of -34.75.
        groupSum->setResetGroup(group);
        // Three sections for positive, negative and zero values: 1260 prints as "+1.260,00" and
        // -34.75 as "-34,75".
        groupSum->setDisplayFormat(QStringLiteral("+#,##0.00;-#,##0.00;0.00"));
        groupSum->setGeometry(100, 0, 40, 5);

        report.detailBand()->setHeight(10);
        addDBText(report.detailBand(), QStringLiteral("dbtText"), QStringLiteral("TEXT"), 0, 0);

        report.summaryBand()->setHeight(10);
        // This sum gets no reset group and therefore runs over all rows of a pass: 1260.00 - 34.75
        // = 1225.25.
        total = report.summaryBand()->add<TReportDBCalc>(QStringLiteral("dbcGesamt"));
        total->setDataField(QStringLiteral("BETRAG"));
        total->setDisplayFormat(QStringLiteral("#,##0.00"));
        total->setGeometry(100, 0, 40, 5);
    }

    // Two accounts with the rows of each standing together. Account 100 adds up to 10.00 + 1250.50
    // - 0.50 = 1260.00, account 200 to -40.00 + 5.25 = -34.75. The negative amounts let the tests
    // see the sign format and the handler that leaves expenses out.
    void addBookings()
    {
        rows.add({100, QStringLiteral("a1"), 10.0});
        rows.add({100, QStringLiteral("a2"), 1250.5});
        rows.add({100, QStringLiteral("a3"), -0.5});
        rows.add({200, QStringLiteral("b1"), -40.0});
        rows.add({200, QStringLiteral("b2"), 5.25});
    }

    // Declared before the report, so it is built first and destroyed last: the report holds a
    // pointer to its pipeline.
    TestRows rows;
    TReport report;
    // These three point to objects the report and its bands created. They are kept so that tests
    // can change them or hook handlers, and nothing here deletes them.
    TReportGroup *group = nullptr;
    TReportDBCalc *groupSum = nullptr;
    TReportDBCalc *total = nullptr;
};

} // namespace

// Page 1 is filled to the last millimetre: title to 30, group header to 40, three rows to 70,
// group footer to 80, page footer to 90. The second group therefore opens page 2, where the
// summary follows its footer.
TEST_F(Journal, BandsFollowInOrderAndBreakOntoTheNextPage)
{
    addBookings();
    report.generate();
    // An ASSERT rather than an EXPECT, because the lines below index the second page and must not
    // run without it.
    ASSERT_EQ(report.pageCount(), 2);
    const auto texts = pageTexts(report);
    EXPECT_EQ(texts[0], (QStringList{"Journal", "Konto 100", "a1", "a2", "a3", "+1.260,00", "Seite 1 von 2"}));
    EXPECT_EQ(texts[1], (QStringList{"Kopf", "Konto 200", "b1", "b2", "-34,75", "1.225,25", "Seite 2 von 2"}));

    // page 1: title at the top margin, the group footer ends exactly at the footer
    const TReportPage &first = report.pages()[0];
    EXPECT_DOUBLE_EQ(first.firstItemOf("lblTitel")->rect.top(), 10.0);
    EXPECT_DOUBLE_EQ(first.firstItemOf("dbcSumme")->rect.top(), 70.0);
    EXPECT_DOUBLE_EQ(first.firstItemOf("psvPage")->rect.top(), 80.0);
    // The left margin of 10 mm plus the component's own position of 100 mm: items are stored in
    // paper coordinates, not relative to the band.
    EXPECT_DOUBLE_EQ(first.firstItemOf("psvPage")->rect.left(), 110.0);
    // page 2 begins below its page header
    EXPECT_DOUBLE_EQ(report.pages()[1].firstItemOf("dbtKonto")->rect.top(), 20.0);
}

// With one pass the total is whatever is known when the footer is laid out. Page 1 is then the
// only page, so it reads "1 von 1" although the report ends with two.
TEST_F(Journal, OnePassDoesNotKnowThePageCountOnTheFirstPage)
{
    addBookings();
    report.setTwoPass(false);
    report.generate();
    ASSERT_EQ(report.pageCount(), 2);
    EXPECT_EQ(report.pages()[0].textsOf("psvPage"), QStringList{"Seite 1 von 1"});
}

TEST_F(Journal, HandlersRunInBothPassesAndSumsStartAgain)
{
    addBookings();
    int passes = 0;
    int headerPrints = 0;
    report.BeforePrint = [&](TReport &) { ++passes; };
    // Counts one call per group and pass: two groups in two passes make 4.
    group->header()->BeforeGenerate = [&](TReportBand &) { ++headerPrints; };
    report.generate();
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(headerPrints, 4);
    // The counting pass has already run through the same five rows. If the sums were not cleared
    // between the passes, the total would come out doubled, at 2.450,50.
    EXPECT_EQ(report.pages()[1].textsOf("dbcGesamt"), QStringList{"1.225,25"});
    // a second generation gives the same pages
    report.generate();
    EXPECT_EQ(report.pages()[1].textsOf("dbcGesamt"), QStringList{"1.225,25"});
}

// The pass that counts pages asks only for the texts that may change the
// layout: those with a text handler and those whose height follows them. A
// computed text and a field's text are worked out once, for the pages kept.
TEST_F(Journal, TheCountingPassLeavesOutTextsThatCannotChangeTheLayout)
{
    // Five rows in two passes are the measure for the counters below: a text worked out only for
    // the kept pages is asked for 5 times, one that is asked for in both passes 10 times.
    addBookings();
    int computed = 0, handled = 0, grown = 0, fields = 0;
    auto *computedText = addLabel(report.detailBand(), QStringLiteral("lblBerechnet"), QString(), 50, 0);
    computedText->setComputedText([&] {
        ++computed;
        return QStringLiteral("b");
    });
    auto *handledText = addLabel(report.detailBand(), QStringLiteral("lblHandler"), QStringLiteral("h"), 90, 0);
    handledText->OnGetText = [&](TReportTextComponent &, QString &) { ++handled; };
    // Replaces the field's own text by a function that reads the same field. The output stays the
    // same, but each request is counted.
    report.component<TReportDBText>(QStringLiteral("dbtText"))->setComputedText([&] {
        ++fields;
        return rows.cds.fieldByName(QStringLiteral("TEXT"))->asString();
    });
    // the row "a2" takes 12 lines of its memo and a page of its own with "a3"
    auto *memo = report.detailBand()->add<TReportMemo>(QStringLiteral("memNotiz"));
    memo->setGeometry(130, 0, 20, 5);
    // Stretching makes the row height depend on the text, so the counting pass has to ask for this
    // memo too. Skipping it would miss the page break before "a2" and give a wrong page count.
    memo->setStretch(true);
    memo->setComputedText([&] {
        ++grown;
        const bool lang = rows.cds.fieldByName(QStringLiteral("TEXT"))->asString() == QLatin1String("a2");
        return lang ? QStringList(12, QStringLiteral("Zeile")).join(QLatin1Char('\n')) : QStringLiteral("kurz");
    });

    report.generate();
    EXPECT_EQ(computed, 5);
    EXPECT_EQ(fields, 5);
    EXPECT_EQ(handled, 10);
    EXPECT_EQ(grown, 10);
    ASSERT_EQ(report.pageCount(), 3);
    // The memo's height changes the number of pages, so a right total on every page shows that
    // both passes broke the pages alike.
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(report.pages()[size_t(page)].textsOf("psvPage"),
                  QStringList{QStringLiteral("Seite %1 von 3").arg(page + 1)});
    EXPECT_EQ(report.pages()[1].textsOf("dbtText"), (QStringList{"a2", "a3"}));
    EXPECT_EQ(report.pages()[1].textsOf("lblBerechnet"), (QStringList{"b", "b"}));
}

TEST_F(Journal, EachGroupOnANewPage)
{
    addBookings();
    // Each change of KONTO now starts a page, although the third group would still fit below the
    // second. Three accounts give three pages.
    group->setNewPage(true);
    report.summaryBand()->setHeight(0);
    rows.add({300, QStringLiteral("c1"), 1.0});
    report.generate();
    ASSERT_EQ(report.pageCount(), 3);
    EXPECT_EQ(report.pages()[1].textsOf("dbtKonto"), QStringList{"Konto 200"});
    EXPECT_EQ(report.pages()[2].textsOf("dbtKonto"), QStringList{"Konto 300"});
    EXPECT_EQ(report.pages()[2].textsOf("dbcSumme"), QStringList{"+1,00"});
}

// Generates the same rows twice, first with the group free to split and then kept together, so the
// difference comes from that one setting.
TEST_F(Journal, GroupKeptTogetherMovesWhole)
{
    // 100: one row (its footer ends at 60 mm); 200: 60 mm with four rows, 20 mm are left
    report.summaryBand()->setHeight(0);
    rows.add({100, QStringLiteral("a1"), 1.0});
    // Group 200 needs 10 mm for its header, 40 for four rows and 10 for its footer. Those 60 mm do
    // not fit the 20 mm left on page 1, but exactly fill page 2 below its 10 mm page header.
    for (int i = 1; i <= 4; ++i)
        rows.add({200, QStringLiteral("b%1").arg(i), 1.0});
    report.generate();
    // Split freely, the 20 mm left take the header of group 200 and its first row, so "b1" still
    // prints on page 1.
    EXPECT_EQ(report.pages()[0].textsOf("dbtText"), (QStringList{"a1", "b1"}));

    group->setKeepTogether(true);
    report.generate();
    ASSERT_EQ(report.pageCount(), 2);
    EXPECT_EQ(report.pages()[0].textsOf("dbtText"), QStringList{"a1"});
    EXPECT_EQ(report.pages()[1].textsOf("dbtText"), (QStringList{"b1", "b2", "b3", "b4"}));
    EXPECT_EQ(report.pages()[1].textsOf("dbcSumme"), QStringList{"+4,00"});
    EXPECT_EQ(report.pages()[1].textsOf("psvPage"), QStringList{"Seite 2 von 2"});
}

// The pass that counts pages runs the sub-reports a region holds as well:
// their rows take pages, and every page knows the count.
TEST_F(Journal, SubReportInARegionCountsItsPages)
{
    // A second set of rows with a pipeline name of its own, which drives the sub-report
    // independently of the fixture's single journal row.
    TestRows details({{QStringLiteral("POSTEN"), TFieldType::String}}, QStringLiteral("pppPosten"));
    for (int i = 1; i <= 12; ++i)
        details.add({QStringLiteral("p%1").arg(i)});
    report.summaryBand()->setHeight(0);
    rows.add({100, QStringLiteral("a1"), 1.0});
    auto *region = report.detailBand()->add<TReportRegion>(QStringLiteral("regPosten"));
    // The row starts at 40 mm and the region 5 mm below it, which leaves 35 mm on page 1, room for
    // three rows of 10 mm. A further page holds six at most, so twelve rows need a third page.
    region->setGeometry(20, 5, 100, 5);
    auto *sub = region->add<TReportSubReport>(QStringLiteral("srpPosten"));
    sub->setGeometry(0, 0, 100, 5);
    sub->childReport()->setPipeline(&details.pipeline);
    sub->childReport()->detailBand()->setHeight(10);
    addDBText(sub->childReport()->detailBand(), QStringLiteral("dbtPosten"), QStringLiteral("POSTEN"), 0, 0);
    report.generate();

    ASSERT_EQ(report.pageCount(), 3);
    // value(0) yields an empty string if the page has no such text, so a missing row shows up as a
    // failed comparison instead of an access beyond the list.
    EXPECT_EQ(report.pages()[0].textsOf("dbtPosten").value(0), QStringLiteral("p1"));
    EXPECT_EQ(report.pages()[2].textsOf("dbtPosten").constLast(), QStringLiteral("p12"));
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(report.pages()[size_t(page)].textsOf("psvPage"),
                  QStringList{QStringLiteral("Seite %1 von 3").arg(page + 1)});
}

TEST_F(Journal, HiddenBandAndZeroHeightRowTakeNoRoomButStillCount)
{
    addBookings();
    // the row "a2" hides its texts and sets the band height to 0; the next row
    // restores both from the same text handler, as the journals do
    auto *text = report.component<TReportDBText>(QStringLiteral("dbtText"));
    // The handler must be called for a hidden text as well. Otherwise "a3" could not make the text
    // visible again after "a2" has hidden it, and the band would stay at height 0.
    text->OnGetText = [&](TReportTextComponent &self, QString &t) {
        const bool opening = t == QLatin1String("a2");
        self.setVisible(!opening);
        report.detailBand()->setHeight(opening ? 0 : 10);
    };
    report.summaryBand()->BeforeGenerate = [](TReportBand &band) { band.setVisible(false); };
    report.generate();
    const TReportPage &first = report.pages()[0];
    EXPECT_EQ(first.textsOf("dbtText"), (QStringList{"a1", "a3"}));
    std::vector<double> tops;
    for (const TReportPageItem &item : first.items())
        if (item.componentName == QLatin1String("dbtText"))
            tops.push_back(item.rect.top());
    // "a1" prints at 40 mm. "a2" takes no height, so "a3" follows at 50 mm and not at 60.
    EXPECT_EQ(tops, (std::vector<double>{40.0, 50.0}));
    // the hidden row still counts in the sums; no summary printed
    EXPECT_EQ(first.textsOf("dbcSumme"), QStringList{"+1.260,00"});
    EXPECT_TRUE(report.pages().back().textsOf("dbcGesamt").isEmpty());
}

TEST_F(Journal, VariablesCalculateInOrderAndReset)
{
    addBookings();
    // a running count per group, a report total over traversed rows (in the
    // summary) and a second variable that reads the first: calc order matters
    auto *perGroup = report.detailBand()->add<TReportVariable>(QStringLiteral("varNr"));
    // Calculated each time its band prints and reset with the group, so it numbers the rows of an
    // account: 1, 2, 3 and then again 1, 2.
    perGroup->setCalcOn(TVariableCalcOn::Band);
    perGroup->setResetOn(TVariableResetOn::Group, group);
    perGroup->setDisplayFormat(QStringLiteral("0"));
    perGroup->OnCalc = [](TReportVariable &, QVariant &v) { v = v.toDouble() + 1; };
    perGroup->setGeometry(60, 0, 10, 5);

    auto *runningTotal = report.summaryBand()->add<TReportVariable>(QStringLiteral("varSumme"));
    auto *doubled = report.summaryBand()->add<TReportVariable>(QStringLiteral("varDoppelt"));
    runningTotal->setCalcOn(TVariableCalcOn::Row);
    doubled->setCalcOn(TVariableCalcOn::Row);
    // The second variable must be calculated after the first in each row. The other way round it
    // would miss the last amount and show 2 * 1220.00 = 2.440,00 instead of 2.450,50.
    doubled->setCalcOrder(2);
    runningTotal->setCalcOrder(1);
    for (auto *v : {runningTotal, doubled}) {
        v->setDisplayFormat(QStringLiteral("#,##0.00"));
        v->setGeometry(0, 0, 30, 5);
    }
    runningTotal->OnCalc = [&](TReportVariable &, QVariant &v) {
        v = v.toDouble() + rows.cds.fieldByName(QStringLiteral("BETRAG"))->asFloat();
    };
    doubled->OnCalc = [&](TReportVariable &, QVariant &v) { v = runningTotal->asDouble() * 2; };

    auto *rowOnly = report.detailBand()->add<TReportVariable>(QStringLiteral("varZeile"));
    rowOnly->setCalcOn(TVariableCalcOn::Row);
    // Reset before each row's calculation, the counter never gets past 1. Without the reset page 2
    // would show 4 and 5.
    rowOnly->setResetOn(TVariableResetOn::Row);
    rowOnly->OnCalc = [](TReportVariable &, QVariant &v) { v = v.toDouble() + 1; };
    rowOnly->setGeometry(80, 0, 10, 5);

    report.generate();
    EXPECT_EQ(report.pages()[0].textsOf("varNr"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(report.pages()[1].textsOf("varNr"), (QStringList{"1", "2"}));
    EXPECT_EQ(report.pages()[1].textsOf("varSumme"), QStringList{"1.225,25"});
    EXPECT_EQ(report.pages()[1].textsOf("varDoppelt"), QStringList{"2.450,50"});
    EXPECT_EQ(report.pages()[1].textsOf("varZeile"), (QStringList{"1", "1"}));
}

TEST_F(Journal, DBCalcHandlersChangeTheSumAndSeeGroupBreaks)
{
    addBookings();
    int breaks = 0;
    // The value already holds this row's amount when the handler runs, so subtracting a negative
    // amount takes it out again. Account 100 gives 10.00 + 1250.50 = 1260.50 and account 200 gives
    // 5.25.
    groupSum->OnCalc = [&](TReportDBCalc &, double &value) {
        // count only income, as the journals' footer sums do
        const double b = rows.cds.fieldByName(QStringLiteral("BETRAG"))->asFloat();
        if (b < 0)
            value -= b;
    };
    groupSum->OnGroupBreak = [&](TReportDBCalc &) { ++breaks; };
    report.generate();
    EXPECT_EQ(report.pages()[0].textsOf("dbcSumme"), QStringList{"+1.260,50"});
    EXPECT_EQ(report.pages()[1].textsOf("dbcSumme"), QStringList{"+5,25"});
    EXPECT_EQ(breaks, 4);     // two groups, two passes
}

// Without rows neither group nor detail prints, and the summary's total stays away too. The title
// alone is enough to open a page, and the footer closes it.
TEST_F(Journal, EmptyListPrintsTitleAndFooter)
{
    report.generate();
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_EQ(report.pages()[0].texts(), (QStringList{"Journal", "Seite 1 von 1"}));
}

TEST(ReportEngine, FormOfOnlyADetailBandHasNoPageWithoutRows)
{
    TestRows rows({{QStringLiteral("NAME"), TFieldType::String}});
    TReport report;
    report.setPipeline(&rows.pipeline);
    // Two such rows would need 500 mm, more than the height of the paper, so each row gets a page
    // of its own.
    report.detailBand()->setHeight(250);
    addDBText(report.detailBand(), QStringLiteral("dbtName"), QStringLiteral("NAME"), 0, 0);
    report.footerBand()->setHeight(10);
    report.generate();
    // The footer has a height, but it does not open a page by itself. Unlike the journal, this
    // report has no title that would do so.
    EXPECT_EQ(report.pageCount(), 0);

    rows.add({QStringLiteral("Verein")});
    rows.add({QStringLiteral("Zweiter")});
    report.generate();
    ASSERT_EQ(report.pageCount(), 2);         // a whole page per row
    EXPECT_EQ(report.pages()[1].textsOf("dbtName"), QStringList{"Zweiter"});
}

TEST(ReportEngine, WholePageBandsAndScreenPixelsAndLandscape)
{
    TestRows rows({{QStringLiteral("ID"), TFieldType::Integer}});
    rows.add({1});
    TReport report;
    report.setPipeline(&rows.pipeline);
    report.setUnits(TReportUnits::ScreenPixels);
    // Turned before the printable height is asked for below, since that height depends on which
    // side of the paper stands upright.
    report.pageSetup().orientation = TPageOrientation::Landscape;
    report.pageSetup().marginTop = 6.35;
    // 96 pixels are one inch: 25.4 mm
    const double page = ReportUnits::fromMM(report.pageSetup().printableHeightMM(), TReportUnits::ScreenPixels);
    // Each band is exactly as high as the printable area, so title, row and summary take one page
    // each. A height that grew on the way from millimetres to pixels and back would no longer fit.
    // The band kind goes into the label's name to keep the three apart.
    for (TReportBand *band : {report.titleBand(), report.detailBand(), report.summaryBand()}) {
        band->setHeight(page);
        addLabel(band, QStringLiteral("lbl%1").arg(int(band->kind())), QStringLiteral("Seite"), 96, 96);
    }
    report.generate();
    ASSERT_EQ(report.pageCount(), 3);
    EXPECT_DOUBLE_EQ(report.pages()[0].paperSize().width(), 297.0);
    EXPECT_DOUBLE_EQ(report.pages()[0].paperSize().height(), 210.0);
    const TReportPageItem *label = report.pages()[2].firstItemOf(QStringLiteral("lbl%1").arg(int(TReportBandKind::Summary)));
    ASSERT_NE(label, nullptr);
    // 96 pixels inside the band are 25.4 mm, added to the margin of 6.35 mm. The page items are in
    // millimetres whatever units the report uses.
    EXPECT_NEAR(label->rect.left(), 6.35 + 25.4, 1e-9);
    EXPECT_NEAR(label->rect.top(), 6.35 + 25.4, 1e-9);
    EXPECT_NEAR(label->rect.width(), 40 * 25.4 / 96, 1e-9);
}

TEST(ReportEngine, SubReportInTheSummaryKeptTogether)
{
    TestRows main({{QStringLiteral("ID"), TFieldType::Integer}});
    for (int i = 1; i <= 5; ++i)
        main.add({i});
    // The sub-report's own rows, adding up to 100.00 + 7.00 + 2.50 = 109.50.
    TestRows sums({{QStringLiteral("KONTO"), TFieldType::Integer}, {QStringLiteral("BETRAG"), TFieldType::Float}},
                  QStringLiteral("pppSummen"));
    sums.add({910, 100.0});
    sums.add({911, 7.0});
    sums.add({912, 2.5});
    TReport report;
    // 90 mm less two margins of 10 leave 70 mm, from 10 to 80. Five rows of 10 mm end at 60.
    report.pageSetup().paperHeight = 90;
    report.pageSetup().marginTop = report.pageSetup().marginBottom = 10;
    report.setPipeline(&main.pipeline);
    report.detailBand()->setHeight(10);
    addDBText(report.detailBand(), QStringLiteral("dbtID"), QStringLiteral("ID"), 0, 0);
    report.summaryBand()->setHeight(15);
    addLabel(report.summaryBand(), QStringLiteral("lblSummary"), QStringLiteral("Zusammenstellung"), 0, 0);
    auto *sub = report.summaryBand()->add<TReportSubReport>(QStringLiteral("srpSummen"));
    // Only the starting place counts for the layout: the sub-report prints 25 mm although its own
    // height is 5 and the summary band is 15 mm high.
    sub->setGeometry(0, 5, 100, 5);
    TReport *child = sub->childReport();
    child->setPipeline(&sums.pipeline);
    child->titleBand()->setHeight(5);
    addLabel(child->titleBand(), QStringLiteral("lblSrpTitel"), QStringLiteral("Summen Konto"), 0, 0);
    child->detailBand()->setHeight(5);
    addDBText(child->detailBand(), QStringLiteral("dbtSrpKonto"), QStringLiteral("KONTO"), 0, 0);
    child->summaryBand()->setHeight(5);
    auto *childSum = child->summaryBand()->add<TReportDBCalc>(QStringLiteral("dbcSrpSumme"));
    childSum->setDataField(QStringLiteral("BETRAG"));
    childSum->setDisplayFormat(QStringLiteral("#,##0.00"));
    childSum->setGeometry(0, 0, 30, 5);

    // rows end at 60 mm; summary label 60-65, the sub-report from 65 needs 25 mm of the 15 left
    report.generate();
    ASSERT_EQ(report.pageCount(), 2);
    // The 15 mm left take the child's title and two rows of 5 mm each, so 912 and the sum go over
    // to page 2.
    EXPECT_EQ(report.pages()[0].texts(),
              (QStringList{"1", "2", "3", "4", "5", "Zusammenstellung", "Summen Konto", "910", "911"}));
    EXPECT_EQ(report.pages()[1].texts(), (QStringList{"912", "109,50"}));

    // Now the 25 mm move as a whole to the top of page 2, while the summary's label stays on page
    // 1.
    sub->setKeepTogether(true);
    report.generate();
    ASSERT_EQ(report.pageCount(), 2);
    EXPECT_EQ(report.pages()[1].texts(), (QStringList{"Summen Konto", "910", "911", "912", "109,50"}));
    EXPECT_DOUBLE_EQ(report.pages()[1].firstItemOf("lblSrpTitel")->rect.top(), 10.0);
    // handlers find the sub-report's components through the main report
    EXPECT_EQ(report.findComponent(QStringLiteral("dbcSrpSumme")), childSum);
}

// Two sub-reports lie on the same spot of the row, and a handler leaves just one of them visible.
// They have no pipeline of their own, and the chosen one still prints its title.
TEST(ReportEngine, AlternativePagesChosenByData)
{
    TestRows rows({{QStringLiteral("SPEND_ART"), TFieldType::Integer}});
    rows.add({1});
    TReport report;
    report.setPipeline(&rows.pipeline);
    report.detailBand()->setHeight(250);
    auto *money = report.detailBand()->add<TReportSubReport>(QStringLiteral("srpGeld"));
    auto *goods = report.detailBand()->add<TReportSubReport>(QStringLiteral("srpSach"));
    for (const auto &[sub, caption] : {std::pair{money, QStringLiteral("Geldzuwendung")},
                                       std::pair{goods, QStringLiteral("Sachzuwendung")}}) {
        sub->setGeometry(0, 0, 190, 250);
        sub->childReport()->titleBand()->setHeight(20);
        addLabel(sub->childReport()->titleBand(), QStringLiteral("lbl") + caption, caption, 0, 0);
    }
    report.BeforePrint = [&](TReport &) {
        // Reads the field before any band is laid out. With a single row, the choice holds for the
        // whole report.
        const bool isMoney = rows.cds.fieldByName(QStringLiteral("SPEND_ART"))->asInteger() == 1;
        money->setVisible(isMoney);
        goods->setVisible(!isMoney);
    };
    report.generate();
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_EQ(report.pages()[0].texts(), QStringList{"Geldzuwendung"});
}

TEST(ReportEngine, ShapesLinesRegionsAndMemos)
{
    TestRows rows({{QStringLiteral("NR"), TFieldType::Integer}, {QStringLiteral("OK"), TFieldType::Integer}});
    rows.add({1, 1});
    rows.add({2, 0});
    TReport report;
    report.setPipeline(&rows.pipeline);
    report.pageSetup().marginLeft = 10;
    report.pageSetup().marginRight = 10;
    TReportBand *detail = report.detailBand();
    detail->setHeight(8);
    auto *memo = detail->add<TReportMemo>(QStringLiteral("memText"));
    memo->setGeometry(0, 0, 30, 4);
    // The memo is only 30 mm wide, so its text wraps to several lines and makes the band higher
    // than the 8 mm set above. The components that follow the band's height rely on this.
    memo->setStretch(true);
    memo->setLines(QStringLiteral("Wer vorsätzlich oder grob fahrlässig eine unrichtige Bestätigung erstellt"));
    auto *links = detail->add<TReportLine>(QStringLiteral("linLinks"));
    links->setPosition(TLinePosition::Left);
    links->setParentHeight(true);
    auto *box = detail->add<TReportShape>(QStringLiteral("shpDetail"));
    box->setParentWidth(true);
    box->setParentHeight(true);
    box->setPenWidth(0);
    box->setBrushColor(QColor(230, 230, 230));
    auto *doppelt = detail->add<TReportLine>(QStringLiteral("linDoppelt"));
    doppelt->setGeometry(0, 0, 50, 1);
    doppelt->setStyle(TLineStyle::Double);
    auto *region = detail->add<TReportRegion>(QStringLiteral("regZuteilung"));
    region->setGeometry(100, 2, 50, 5);
    auto *check = region->add<TReportCheckBox>(QStringLiteral("chkOK"));
    check->setDataField(QStringLiteral("OK"));
    check->setGeometry(10, 1, 3, 3);
    report.generate();

    const TReportPage &page = report.pages()[0];
    const QStringList lines = page.textsOf("memText");
    // Both rows print the same text, so the number of lines is even, and more than four means at
    // least six.
    ASSERT_GT(lines.size(), 4);       // two rows of at least three lines
    EXPECT_TRUE(lines.join(QLatin1Char(' ')).startsWith(QStringLiteral("Wer vorsätzlich")));
    // the memo stretched the band; the left line and the shape take its height
    std::vector<const TReportPageItem *> memoItems;
    for (const TReportPageItem &item : page.items())
        if (item.componentName == QLatin1String("memText"))
            memoItems.push_back(&item);
    // The items of row 1 come first and both rows have equally many, so this index is the last
    // line of row 1: with six items it is item 2. Its bottom less the top margin is the stretched
    // height of the band.
    const double bandHeight = memoItems[memoItems.size() / 2 - 1]->rect.bottom() - 6.35;
    EXPECT_GT(bandHeight, 8.0);
    const TReportPageItem *line = page.firstItemOf("linLinks");
    EXPECT_DOUBLE_EQ(line->line.x1(), 10.0);
    EXPECT_DOUBLE_EQ(line->line.y1(), 6.35);
    EXPECT_NEAR(line->line.length(), bandHeight, 1e-9);
    const TReportPageItem *shape = page.firstItemOf("shpDetail");
    // The paper's 210 mm less the two side margins of 10 mm.
    EXPECT_DOUBLE_EQ(shape->rect.width(), 190.0);
    EXPECT_EQ(shape->brushColor, QColor(230, 230, 230));
    int doubleLines = 0;
    for (const TReportPageItem &item : page.items())
        doubleLines += item.componentName == QLatin1String("linDoppelt");
    EXPECT_EQ(doubleLines, 4);        // two lines in each of the two rows
    // check box inside the region: placed relative to it, crossed for OK = 1 only
    int checkItemsRow1 = 0;
    for (const TReportPageItem &item : page.items())
        if (item.componentName == QLatin1String("chkOK") && item.rect.top() < 6.35 + bandHeight
            && item.line.y1() < 6.35 + bandHeight)
            ++checkItemsRow1;
    EXPECT_EQ(checkItemsRow1, 3);       // frame and two strokes
    // Left margin, position of the region and position within the region add up to 120 mm.
    EXPECT_DOUBLE_EQ(page.firstItemOf("chkOK")->rect.left(), 10.0 + 100 + 10);
    int checkItems = 0;
    for (const TReportPageItem &item : page.items())
        checkItems += item.componentName == QLatin1String("chkOK");
    EXPECT_EQ(checkItems, 4);           // second row: the frame only

    // hiding the region hides its children
    region->setVisible(false);
    report.generate();
    EXPECT_EQ(report.pages()[0].firstItemOf("chkOK"), nullptr);
}

// The picture is twice as wide as it is high and both boxes are square, so keeping the aspect
// ratio gives a different size from plain stretching.
TEST(ReportEngine, ImagesStretchWithOrWithoutAspect)
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    TReport report;
    report.titleBand()->setHeight(50);
    auto *stretched = report.titleBand()->add<TReportImage>(QStringLiteral("imgForm"));
    stretched->setPicture(picture);
    stretched->setGeometry(0, 0, 40, 40);
    auto *aspect = report.titleBand()->add<TReportImage>(QStringLiteral("imgLogo"));
    aspect->setPicture(picture);
    aspect->setMaintainAspectRatio(true);
    aspect->setCenter(true);
    aspect->setGeometry(50, 0, 40, 40);
    auto *missing = report.titleBand()->add<TReportImage>(QStringLiteral("imgFehlt"));
    // A file that cannot be loaded is reported by the return value. The image component stays in
    // the band without a picture and later puts no item on the page.
    EXPECT_FALSE(missing->loadFromFile(QStringLiteral("/nicht/da.jpg")));
    report.generate();
    const TReportPage &page = report.pages()[0];
    EXPECT_EQ(page.firstItemOf("imgForm")->rect.size(), QSizeF(40, 40));
    // Kept in proportion, 40 mm of width allow only 20 mm of height. Centring splits the other 20
    // mm, so the picture starts 10 mm below the top of its box.
    EXPECT_EQ(page.firstItemOf("imgLogo")->rect.size(), QSizeF(40, 20));
    EXPECT_DOUBLE_EQ(page.firstItemOf("imgLogo")->rect.top(), 6.35 + 10);
    EXPECT_EQ(page.firstItemOf("imgFehlt"), nullptr);
}
