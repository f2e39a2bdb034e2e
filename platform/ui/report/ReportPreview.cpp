#include "platform/ui/report/ReportPreview.h"

#include "platform/report/Report.h"
#include "platform/ui/report/ReportPrinter.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {
constexpr int kPageMargin = 10;         // pixels around the page
constexpr int kMinPercent = 10;
constexpr int kMaxPercent = 400;
} // namespace

TReportPreview::TReportPreview(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::setReport(TReport *report)
{
    if (m_report == report)
        return;
    if (m_report)
        disconnect(m_report, nullptr, this, nullptr);
    m_report = report;
    if (m_report)
        connect(m_report, &TReport::printingChanged, this, &TReportPreview::onPrintingChanged);
    m_pageNo = 1;
    m_cache = QImage();
    updateLayout();
}

void TReportPreview::reset()
{
    if (m_report)
        m_report->reset();
    setReport(nullptr);
}

void TReportPreview::printToScreen()
{
    if (!m_report)
        return;
    m_report->generate();
    showPage(1);
}

bool TReportPreview::print()
{
    if (!m_report)
        return false;
    return ReportPrinter::printWithDialog(*m_report, this);
}

void TReportPreview::onPrintingChanged(bool printing)
{
    if (m_busy == printing)
        return;
    m_busy = printing;
    viewport()->setCursor(printing ? Qt::WaitCursor : Qt::ArrowCursor);
    emit printStateChanged(printing);
}

// --- zoom ----------------------------------------------------------------------------

void TReportPreview::setZoomSetting(TZoomSetting setting)
{
    m_zoomSetting = setting;
    if (setting == TZoomSetting::Percentage)
        m_percentage = std::clamp(m_percentage, kMinPercent, kMaxPercent);
    m_cache = QImage();
    updateLayout();
}

void TReportPreview::setZoomPercentage(int percent)
{
    m_percentage = std::clamp(percent, kMinPercent, kMaxPercent);
    setZoomSetting(TZoomSetting::Percentage);
}

double TReportPreview::zoomFactor() const
{
    const double natural = logicalDpiX() / 25.4;     // pixels per mm at 100 %
    QSizeF paper(210, 297);
    if (pageCount() > 0)
        paper = m_report->pages()[size_t(m_pageNo - 1)].paperSize();
    const QSize area = viewport()->size() - QSize(2 * kPageMargin, 2 * kPageMargin);
    switch (m_zoomSetting) {
    case TZoomSetting::Percentage:
        return natural * m_percentage / 100.0;
    case TZoomSetting::PageWidth:
        return std::max(1, area.width()) / paper.width();
    case TZoomSetting::WholePage:
        return std::min(std::max(1, area.width()) / paper.width(), std::max(1, area.height()) / paper.height());
    }
    return natural;
}

int TReportPreview::calculatedZoom() const
{
    return int(std::lround(zoomFactor() / (logicalDpiX() / 25.4) * 100.0));
}

QSize TReportPreview::pageSizePixels() const
{
    QSizeF paper(210, 297);
    if (pageCount() > 0)
        paper = m_report->pages()[size_t(m_pageNo - 1)].paperSize();
    const double k = zoomFactor();
    return QSize(int(std::lround(paper.width() * k)), int(std::lround(paper.height() * k)));
}

// --- pages -----------------------------------------------------------------------------

int TReportPreview::pageCount() const
{
    return m_report ? m_report->pageCount() : 0;
}

void TReportPreview::showPage(int pageNo)
{
    const int count = pageCount();
    m_pageNo = count > 0 ? std::clamp(pageNo, 1, count) : 1;
    m_cache = QImage();
    updateLayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit pageChanged();
}

void TReportPreview::firstPage()
{
    showPage(1);
}

void TReportPreview::priorPage()
{
    showPage(m_pageNo - 1);
}

void TReportPreview::nextPage()
{
    showPage(m_pageNo + 1);
}

void TReportPreview::lastPage()
{
    showPage(pageCount());
}

void TReportPreview::gotoPage(int pageNo)
{
    showPage(pageNo);
}

// --- scrolling -------------------------------------------------------------------------

QPoint TReportPreview::scrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TReportPreview::setScrollPosition(const QPoint &position)
{
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

int TReportPreview::verticalScrollPosition() const
{
    return verticalScrollBar()->value();
}

void TReportPreview::setVerticalScrollPosition(int position)
{
    verticalScrollBar()->setValue(position);
}

void TReportPreview::updateLayout()
{
    const QSize page = pageSizePixels();
    const QSize area = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * kPageMargin - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setRange(0, std::max(0, page.height() + 2 * kPageMargin - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    viewport()->update();
}

void TReportPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_cache = QImage();
    updateLayout();
}

void TReportPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    if (pageCount() == 0)
        return;
    const QSize page = pageSizePixels();
    if (m_cache.size() != page || m_cachePage != m_pageNo) {
        m_cache = QImage(page, QImage::Format_RGB32);
        m_cache.fill(Qt::white);
        QPainter pagePainter(&m_cache);
        m_report->pages()[size_t(m_pageNo - 1)].paint(pagePainter, QRectF(QPointF(0, 0), QSizeF(page)));
        m_cachePage = m_pageNo;
    }
    const int x = std::max(kPageMargin, (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    const int y = kPageMargin - verticalScrollBar()->value();
    painter.fillRect(QRect(x + 3, y + 3, page.width(), page.height()), QColor(96, 96, 96));
    painter.drawImage(QPoint(x, y), m_cache);
    painter.setPen(Qt::black);
    painter.drawRect(QRect(x, y, page.width() - 1, page.height() - 1));
}
