#include "platform/ui/report/ReportPrinter.h"

#include "platform/report/Report.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

bool platformDialog(QPrinter &printer, QWidget *parent, int pageCount)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, std::max(1, pageCount));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

ReportPrinter::DialogHandler &dialogHandler()
{
    static ReportPrinter::DialogHandler handler;
    return handler;
}

void applyPaper(QPrinter &printer, const QSizeF &paperMM)
{
    const bool landscape = paperMM.width() > paperMM.height();
    const QSizeF portrait = landscape ? paperMM.transposed() : paperMM;
    printer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

} // namespace

ReportPrinter::DialogHandler ReportPrinter::setDialogHandler(DialogHandler handler)
{
    DialogHandler previous = dialogHandler();
    dialogHandler() = std::move(handler);
    return previous;
}

bool ReportPrinter::print(TReport &report, QPrinter &printer)
{
    TReport::PrintingScope printing(report);
    if (!report.generated())
        report.generate();
    const auto &pages = report.pages();
    if (pages.empty())
        return true;
    int from = 1;
    int to = int(pages.size());
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    if (from > to)
        return true;
    printer.setFullPage(true);
    applyPaper(printer, pages[size_t(from - 1)].paperSize());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int no = from; no <= to; ++no) {
        const TReportPage &page = pages[size_t(no - 1)];
        if (no > from) {
            applyPaper(printer, page.paperSize());
            if (!printer.newPage())
                return false;
        }
        const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        page.paint(painter, QRectF(0, 0, paper.width(), paper.height()));
    }
    return painter.end();
}

bool ReportPrinter::printWithDialog(TReport &report, QWidget *parent)
{
    TReport::PrintingScope printing(report);
    if (!report.generated())
        report.generate();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.pdfTitle());
    const DialogHandler &handler = dialogHandler();
    const bool confirmed = handler ? handler(printer, parent, report.pageCount())
                                   : platformDialog(printer, parent, report.pageCount());
    if (!confirmed)
        return false;
    return print(report, printer);
}
