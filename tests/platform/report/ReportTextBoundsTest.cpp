#include "ReportPdfSupport.h"
#include "ReportTestRows.h"

#include "platform/report/ReportText.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr double kDpi = 150;

const QString kLang = QStringLiteral("Mitgliedsbeitrag der Jugendabteilung Fußball für das ganze Jahr");
const QString kFeld = QStringLiteral("Zuwendung zur Förderung des Sports, satzungsgemäß");
const QString kNotiz = QStringLiteral("Der Verein bestätigt, dass die Zuwendung nur zur Förderung des Sports "
                                      "verwendet wird, wie es die Satzung vorsieht, und zwar ausschließlich.");

// Page 1 rendered in grey: counts dark pixels inside a rectangle given in mm.
class RenderedPage
{
public:
    explicit RenderedPage(const QString &pdf, const QTemporaryDir &dir)
    {
        const QString base = dir.filePath(QStringLiteral("seite"));
        popplerOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(kDpi),
                                                  QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                  QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
        image.load(base + QStringLiteral(".pgm"));
    }
    int inkIn(const QRectF &mm) const
    {
        const auto px = [](double v) { return int(v / 25.4 * kDpi); };
        int ink = 0;
        for (int y = px(mm.top()); y <= px(mm.bottom()) && y < image.height(); ++y)
            for (int x = px(mm.left()); x <= px(mm.right()) && x < image.width(); ++x)
                ink += qGray(image.pixel(x, y)) < 160;
        return ink;
    }
    QImage image;
};

// Title: a memo with more text than its height holds, nothing below it.
// Rows: a one-line text far longer than its column, an empty gap, a number;
// a wrapped data text two lines high. The second row prints nothing.
class TextBounds : public ::testing::Test
{
protected:
    TextBounds()
        : rows({{QStringLiteral("TEXT"), TFieldType::String}, {QStringLiteral("NR"), TFieldType::Integer},
                {QStringLiteral("NOTIZ"), TFieldType::String}})
    {
        rows.add({kLang, 1, kFeld});
        rows.add({QString(), QVariant(), QString()});
        report.setPipeline(&rows.pipeline);
        report.pageSetup().marginLeft = 10;
        report.pageSetup().marginTop = 10;
        report.titleBand()->setHeight(20);
        memo = report.titleBand()->add<TReportMemo>(QStringLiteral("memHinweis"));
        memo->setGeometry(0, 0, 60, 9);
        memo->setLines(kNotiz);
        report.detailBand()->setHeight(10);
        addDBText(report.detailBand(), QStringLiteral("dbtText"), QStringLiteral("TEXT"), 0, 0, 30, 5);
        addDBText(report.detailBand(), QStringLiteral("dbtNr"), QStringLiteral("NR"), 60, 0, 10, 5);
        notiz = addDBText(report.detailBand(), QStringLiteral("dbtNotiz"), QStringLiteral("NOTIZ"), 90, 0, 40, 9);
        notiz->setWordWrap(true);
    }

    double lineHeight() const { return ReportText::lineHeightMM(notiz->font()); }

    TestRows rows;
    TReport report;
    TReportMemo *memo = nullptr;
    TReportDBText *notiz = nullptr;
    QTemporaryDir dir;
};

} // namespace

TEST_F(TextBounds, NoTextDrawsOutsideItsComponent)
{
    ASSERT_LT(2 * lineHeight(), 9.0);
    ASSERT_GT(3 * lineHeight(), 9.0);
    ASSERT_GT(ReportText::wrapLines(notiz->font(), kFeld, 40).size(), 2);
    const QString file = dir.filePath(QStringLiteral("grenzen.pdf"));
    report.generate();
    ASSERT_TRUE(report.exportPdf(file)) << report.errorString().toStdString();
    const TReportPage &page = report.pages()[0];
    // without stretch the wrapped texts keep the two lines that fit
    EXPECT_EQ(page.textsOf(QStringLiteral("memHinweis")).size(), 2);
    EXPECT_EQ(page.textsOf(QStringLiteral("dbtNotiz")).size(), 2);
    EXPECT_EQ(page.textsOf(QStringLiteral("dbtText")), QStringList{kLang});   // recorded whole, cut when drawn

    const RenderedPage rendered(file, dir);
    ASSERT_FALSE(rendered.image.isNull());
    const double row1 = 10 + 20;
    const double row2 = row1 + 10;
    // the printed components themselves show ink
    EXPECT_GT(rendered.inkIn(QRectF(10, 10, 60, 9)), 0);
    EXPECT_GT(rendered.inkIn(QRectF(10, row1, 30, 5)), 0);
    EXPECT_GT(rendered.inkIn(QRectF(100, row1, 40, 9)), 0);
    // ... and nothing beyond them: below the memo, the gap after the long text,
    // the column of the number right of its digit, and the whole empty second row
    EXPECT_EQ(rendered.inkIn(QRectF(10, 10 + 9.4, 190, 20 - 9.6)), 0);
    EXPECT_EQ(rendered.inkIn(QRectF(10 + 30.4, row1, 60 - 30.8, 5)), 0);
    EXPECT_EQ(rendered.inkIn(QRectF(10 + 63, row1, 7, 5)), 0);
    EXPECT_EQ(rendered.inkIn(QRectF(10, row2 + 0.2, 190, 9.6)), 0);
}

TEST_F(TextBounds, StretchGrowsTheBandAndPushesTheNextRow)
{
    notiz->setStretch(true);
    memo->setStretch(true);
    addLabel(report.detailBand(), QStringLiteral("lblZeile"), QStringLiteral("Zeile"), 150, 0, 20, 5);
    report.generate();
    const TReportPage &page = report.pages()[0];
    const QStringList all = ReportText::wrapLines(notiz->font(), kFeld, 40);
    ASSERT_GT(all.size(), 2);
    EXPECT_EQ(page.textsOf(QStringLiteral("dbtNotiz")), all);
    EXPECT_EQ(page.textsOf(QStringLiteral("memHinweis")).size(), ReportText::wrapLines(memo->font(), kNotiz, 60).size());

    // the second row starts where the first row's text ends
    std::vector<double> rowTops;
    double lastLineBottom = 0;
    for (const TReportPageItem &item : page.items()) {
        if (item.componentName == QLatin1String("lblZeile"))
            rowTops.push_back(item.rect.top());
        if (item.componentName == QLatin1String("dbtNotiz"))
            lastLineBottom = std::max(lastLineBottom, item.rect.bottom());
    }
    ASSERT_EQ(rowTops.size(), 2u);
    EXPECT_NEAR(lastLineBottom - rowTops[0], double(all.size()) * lineHeight(), 1e-6);
    EXPECT_NEAR(rowTops[1], lastLineBottom, 1e-6);
}
