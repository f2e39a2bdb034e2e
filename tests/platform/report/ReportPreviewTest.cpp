#include "ReportPdfSupport.h"
#include "ReportTestRows.h"

#include "platform/ui/report/ReportPreview.h"
#include "platform/ui/report/ReportPrinter.h"

#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Three pages of rows shown in a preview of 800 x 600 pixels.
class Preview : public ::testing::Test
{
protected:
    Preview() : rows({{QStringLiteral("NR"), TFieldType::Integer}})
    {
        for (int i = 1; i <= 3; ++i)
            rows.add({i});
        report.setPipeline(&rows.pipeline);
        report.setTwoPass(true);
        report.detailBand()->setHeight(report.pageSetup().printableHeightMM());
        addDBText(report.detailBand(), QStringLiteral("dbtNr"), QStringLiteral("NR"), 0, 0);
        report.footerBand()->setHeight(0);
        preview.resize(800, 600);
        preview.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&preview));
    }

    // percent of the natural size that fits a length of pixels onto millimetres
    int percentFor(double pixels, double mm) const
    {
        return int(std::lround(pixels / mm / (preview.logicalDpiX() / 25.4) * 100.0));
    }

    TestRows rows;
    TReport report;
    TReportPreview preview;
};

} // namespace

TEST_F(Preview, GeneratesAndPagesWithEvents)
{
    QSignalSpy pageChanged(&preview, &TReportPreview::pageChanged);
    QSignalSpy busy(&preview, &TReportPreview::printStateChanged);
    bool busyWhileGenerating = false;
    report.BeforePrint = [&](TReport &r) { busyWhileGenerating = preview.busy() && r.printing(); };
    preview.setReport(&report);
    preview.printToScreen();

    EXPECT_TRUE(busyWhileGenerating);
    ASSERT_EQ(busy.count(), 2);
    EXPECT_TRUE(busy.at(0).at(0).toBool());
    EXPECT_FALSE(busy.at(1).at(0).toBool());
    EXPECT_FALSE(report.printing());
    EXPECT_EQ(pageChanged.count(), 1);
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.absolutePageNo(), 1);

    preview.nextPage();
    EXPECT_EQ(preview.absolutePageNo(), 2);
    preview.lastPage();
    EXPECT_EQ(preview.absolutePageNo(), 3);
    preview.nextPage();
    EXPECT_EQ(preview.absolutePageNo(), 3);
    preview.priorPage();
    EXPECT_EQ(preview.absolutePageNo(), 2);
    preview.firstPage();
    EXPECT_EQ(preview.absolutePageNo(), 1);
    preview.gotoPage(99);
    EXPECT_EQ(preview.absolutePageNo(), 3);
    preview.gotoPage(0);
    EXPECT_EQ(preview.absolutePageNo(), 1);
    EXPECT_EQ(pageChanged.count(), 8);

    preview.reset();
    EXPECT_EQ(preview.pageCount(), 0);
    EXPECT_EQ(preview.absolutePageNo(), 0);
    EXPECT_FALSE(report.generated());
}

TEST_F(Preview, ZoomsAndScrolls)
{
    preview.setReport(&report);
    preview.printToScreen();
    const QSize area = preview.viewport()->size() - QSize(20, 20);

    EXPECT_EQ(preview.zoomSetting(), TZoomSetting::WholePage);
    EXPECT_EQ(preview.calculatedZoom(), std::min(percentFor(area.width(), 210), percentFor(area.height(), 297)));
    preview.setZoomSetting(TZoomSetting::PageWidth);
    EXPECT_EQ(preview.calculatedZoom(), percentFor(area.width(), 210));
    preview.setZoomPercentage(100);
    EXPECT_EQ(preview.calculatedZoom(), 100);
    EXPECT_EQ(preview.zoomSetting(), TZoomSetting::Percentage);
    preview.setZoomPercentage(preview.calculatedZoom() - 10);
    EXPECT_EQ(preview.calculatedZoom(), 90);

    // at 100 % the page is taller than the view: scrolling moves it
    preview.setZoomPercentage(100);
    EXPECT_EQ(preview.verticalScrollPosition(), 0);
    preview.setVerticalScrollPosition(preview.verticalScrollPosition() + 20);
    EXPECT_EQ(preview.verticalScrollPosition(), 20);
    preview.setScrollPosition(QPoint(0, 60));
    EXPECT_EQ(preview.scrollPosition(), QPoint(0, 60));
    // a whole page needs no scrolling
    preview.setZoomSetting(TZoomSetting::WholePage);
    EXPECT_EQ(preview.verticalScrollPosition(), 0);

    // the page is painted into the view
    const QImage shown = preview.viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::white));
}

TEST_F(Preview, PrintsThroughTheDialog)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("druck.pdf"));
    int dialogPages = 0;
    const auto previous = ReportPrinter::setDialogHandler([&](QPrinter &printer, QWidget *, int pageCount) {
        dialogPages = pageCount;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return true;
    });
    preview.setReport(&report);
    preview.printToScreen();
    EXPECT_TRUE(preview.print());
    ReportPrinter::setDialogHandler(previous);

    EXPECT_EQ(dialogPages, 3);
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].trimmed(), QStringLiteral("2"));
    EXPECT_EQ(pages[1].trimmed(), QStringLiteral("3"));

    const auto cancel = ReportPrinter::setDialogHandler([](QPrinter &, QWidget *, int) { return false; });
    EXPECT_FALSE(preview.print());
    ReportPrinter::setDialogHandler(cancel);
}
