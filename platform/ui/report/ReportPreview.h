#pragma once

#include "platform/report/Report.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>


enum class TZoomSetting { WholePage, PageWidth, Percentage };

// Shows the recorded pages of a report one at a time: zoom to the whole
// page, the page width or a percentage (100 = natural size), paging, and
// printing through the platform's print dialog. While the report generates
// or prints the preview is busy and says so with printStateChanged.
class TReportPreview : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TReportPreview(QWidget *parent = nullptr);
    ~TReportPreview() override;

    TReport *report() const { return m_report; }
    void setReport(TReport *report);
    // Forgets the report and its pages.
    void reset();
    // Lets the report generate its pages and shows the first.
    void printToScreen();
    // Prints the report with the print dialog; false when cancelled or failed.
    bool print();

    // --- zoom ---------------------------------------------------------------
    TZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(TZoomSetting setting);
    // Sets the percentage and the setting Percentage (at least 10, at most 400).
    void setZoomPercentage(int percent);
    int zoomPercentage() const { return m_percentage; }
    // The zoom in percent as shown now, whatever the setting.
    int calculatedZoom() const;

    // --- pages --------------------------------------------------------------
    int pageCount() const;
    int absolutePageNo() const { return pageCount() > 0 ? m_pageNo : 0; }
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int pageNo);          // clamped to the pages there are

    bool busy() const { return m_busy; }

    // Scroll position of the page view in pixels.
    QPoint scrollPosition() const;
    void setScrollPosition(const QPoint &position);
    int verticalScrollPosition() const;
    void setVerticalScrollPosition(int position);

signals:
    void pageChanged();
    void printStateChanged(bool busy);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onPrintingChanged(bool printing);
    void showPage(int pageNo);
    void updateLayout();
    double zoomFactor() const;          // device pixels per mm
    QSize pageSizePixels() const;

    QPointer<TReport> m_report;
    TZoomSetting m_zoomSetting = TZoomSetting::WholePage;
    int m_percentage = 100;
    int m_pageNo = 1;
    bool m_busy = false;
    QImage m_cache;
    int m_cachePage = 0;
};
