#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "platform/report/ReportComponents.h"
#include "platform/report/ReportPage.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TClientDataSet;
class TField;
class TReportSubReport;

// Layout unit of a report: millimetres or screen pixels of 1/96 inch.
enum class TReportUnits { Millimetres, ScreenPixels };

// Inline: the layout converts every component's box for every row.
namespace ReportUnits {
inline double toMM(double value, TReportUnits units)
{
    return units == TReportUnits::ScreenPixels ? value * 25.4 / 96.0 : value;
}
inline double fromMM(double mm, TReportUnits units)
{
    return units == TReportUnits::ScreenPixels ? mm * 96.0 / 25.4 : mm;
}
} // namespace ReportUnits

enum class TPageOrientation { Portrait, Landscape };

// Paper and margins, all in millimetres.
struct TReportPageSetup
{
    double paperWidth = 210.0;     // portrait size of the paper
    double paperHeight = 297.0;
    TPageOrientation orientation = TPageOrientation::Portrait;
    double marginLeft = 6.35;
    double marginTop = 6.35;
    double marginRight = 6.35;
    double marginBottom = 6.35;

    QSizeF paperSizeMM() const;    // as printed, orientation applied
    double printableWidthMM() const;
    double printableHeightMM() const;
};

// The rows a report or sub-report prints: a data source's dataset, opened
// when the report generates if it is closed.
class TReportPipeline : public QObject
{
    Q_OBJECT
public:
    explicit TReportPipeline(QObject *parent = nullptr);
    TReportPipeline(TDataSource *dataSource, const QString &userName, QObject *parent = nullptr);

    TDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(TDataSource *dataSource);
    QString userName() const { return m_userName; }
    void setUserName(const QString &name) { m_userName = name; }

    TClientDataSet *dataSet() const;
    void open();                   // opens a closed dataset
    bool hasRows() const;
    TField *field(const QString &name) const;   // nullptr when closed or missing
    QVariant value(const QString &name) const;  // of the current row
    QVariant valueAt(int row, const QString &name) const;
    int currentRow() const;
    int rowCount() const;

private:
    QPointer<TDataSource> m_dataSource;
    QString m_userName;
};

enum class TReportBandKind { Title, PageHeader, Detail, GroupHeader, GroupFooter, Summary, PageFooter };

// A horizontal strip of the page printed at its moment (title once, detail
// once per row ...). A band of height 0 or an invisible band prints nothing
// and takes no room; handlers may change both per row.
class TReportBand : public TReportComponentOwner
{
public:
    TReportBand(TReport *report, TReportBandKind kind, TReportGroup *group = nullptr);

    TReport *report() const { return m_report; }
    TReportBandKind kind() const { return m_kind; }
    TReportGroup *group() const { return m_group; }
    TReportPipeline *pipeline() const;     // the report's pipeline

    double height() const { return m_height; }   // report units
    void setHeight(double height) { m_height = height; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // Page header only: whether it prints on the first page.
    bool printOnFirstPage() const { return m_printOnFirstPage; }
    void setPrintOnFirstPage(bool print) { m_printOnFirstPage = print; }

    std::function<void(TReportBand &)> BeforeGenerate;
    std::function<void(TReportBand &)> AfterGenerate;

    TReportBand *ownerBand() override { return this; }

private:
    TReport *m_report;
    TReportBandKind m_kind;
    TReportGroup *m_group;
    double m_height = 0;
    bool m_visible = true;
    bool m_printOnFirstPage = true;
};

// A break on the value of a field: a header before the first row of each
// value and a footer after its last. Groups nest in the order they are added.
class TReportGroup
{
public:
    TReportGroup(TReport *report, const QString &breakField);

    QString breakField() const { return m_breakField; }
    TReportBand *header() { return &m_header; }
    TReportBand *footer() { return &m_footer; }
    // Each group after the first starts on a new page.
    bool newPage() const { return m_newPage; }
    void setNewPage(bool newPage) { m_newPage = newPage; }
    // The group moves to a new page when it does not fit on the rest of one.
    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool keep) { m_keepTogether = keep; }

private:
    QString m_breakField;
    TReportBand m_header;
    TReportBand m_footer;
    bool m_newPage = false;
    bool m_keepTogether = false;
};

// What a band produced for one print: its height and items (mm, relative to
// the band's top left corner), and the sub-reports that follow it.
struct TBandOutput
{
    double heightMM = 0;
    double widthMM = 0;            // the printable width the band spans
    std::vector<TReportPageItem> items;
    struct SubReport
    {
        TReportSubReport *component;
        double topMM;
    };
    std::vector<SubReport> subReports;
};

// A banded report: page setup, bands, groups and the pipeline of its rows.
// generate() records the pages once; they are then painted to a preview, a
// printer or a PDF file. With two passes the first pass only counts pages,
// so every page knows the page count; handlers run in both passes and every
// accumulating value starts again with each pass. The first pass leaves out
// the texts whose height does not follow them and that have no text handler.
class TReport : public QObject
{
    Q_OBJECT
public:
    explicit TReport(QObject *parent = nullptr);
    ~TReport() override;

    // --- layout -------------------------------------------------------------
    TReportUnits units() const;
    void setUnits(TReportUnits units) { m_units = units; }
    TReportPageSetup &pageSetup() { return rootReport()->m_pageSetup; }
    const TReportPageSetup &pageSetup() const { return rootReport()->m_pageSetup; }
    TReportPipeline *pipeline() const { return m_pipeline; }
    void setPipeline(TReportPipeline *pipeline) { m_pipeline = pipeline; }
    bool twoPass() const { return m_twoPass; }
    void setTwoPass(bool twoPass) { m_twoPass = twoPass; }
    // The summary band prints also when the pipeline has no rows (title and
    // summary then follow each other); by default a report without rows ends
    // after its title band.
    bool summaryWithoutRows() const { return m_summaryWithoutRows; }
    void setSummaryWithoutRows(bool on) { m_summaryWithoutRows = on; }

    TReportBand *titleBand() { return &m_title; }
    TReportBand *headerBand() { return &m_header; }
    TReportBand *detailBand() { return &m_detail; }
    TReportBand *summaryBand() { return &m_summary; }
    TReportBand *footerBand() { return &m_footer; }
    TReportGroup *addGroup(const QString &breakField);
    const std::vector<std::unique_ptr<TReportGroup>> &groups() const { return m_groups; }

    // Components of this report and its sub-reports by name (nullptr if none).
    TReportComponent *findComponent(const QString &name) const;
    template <class T>
    T *component(const QString &name) const
    {
        return dynamic_cast<T *>(findComponent(name));
    }

    // A sub-report's report knows the report that holds it.
    TReport *parentReport() const { return m_parent; }
    TReport *rootReport();
    const TReport *rootReport() const;

    // --- output settings ----------------------------------------------------
    QString pdfTitle() const { return m_pdfTitle; }
    void setPdfTitle(const QString &title) { m_pdfTitle = title; }
    QString pdfAuthor() const { return m_pdfAuthor; }
    void setPdfAuthor(const QString &author) { m_pdfAuthor = author; }

    // --- generating ---------------------------------------------------------
    // Runs before every pass (e.g. to reset a form's own running totals).
    std::function<void(TReport &)> BeforePrint;

    // Records the pages; database errors of opening the pipelines travel out.
    void generate();
    bool generated() const { return m_generated; }
    void reset();                  // forgets the pages
    const std::vector<TReportPage> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    // True while the report generates or prints to a device.
    bool printing() const { return rootReport()->m_printingDepth > 0; }

    // Page state while generating (system variables and handlers read it).
    int currentPageNo() const { return rootReport()->m_currentPage; }
    int knownPageCount() const { return rootReport()->m_knownPageCount; }
    int currentPass() const { return rootReport()->m_pass; }
    QDateTime printDateTime() const { return rootReport()->m_printTime; }

    // Writes the pages as a PDF document with the title and author set and the
    // fonts embedded. Without generated pages each page is written as soon as
    // it is laid out and not kept (pageCount() holds, the pages carry no items).
    // False with a German message in errorString() when the file cannot be written.
    bool exportPdf(QIODevice *device);
    bool exportPdf(const QString &fileName);
    QString errorString() const { return m_errorString; }
    // What the last PDF export noted for the program's log (pages painted
    // by the platform's writer), in German.
    QStringList pdfNotes() const { return m_pdfNotes; }

    // Marks output to a device (printer, PDF) so that printing() holds.
    class PrintingScope
    {
    public:
        explicit PrintingScope(TReport &report);
        ~PrintingScope();
        PrintingScope(const PrintingScope &) = delete;
        PrintingScope &operator=(const PrintingScope &) = delete;

    private:
        TReport &m_report;
    };

signals:
    void printingChanged(bool printing);

private:
    friend class TReportComponentOwner;
    friend class TReportGenerator;
    friend class TReportSubReport;

    void registerComponent(TReportComponent *component);
    // Lays the report out in its passes; the last one keeps its pages or hands
    // each finished page to the sink (and keeps it without items).
    std::vector<TReportPage> runPasses(bool handPages, const std::function<bool(TReportPage &&)> &sink);
    void beginPrinting();
    void endPrinting();

    TReport *m_parent = nullptr;
    TReportUnits m_units = TReportUnits::Millimetres;
    TReportPageSetup m_pageSetup;
    TReportPipeline *m_pipeline = nullptr;
    bool m_twoPass = false;
    bool m_summaryWithoutRows = false;

    TReportBand m_title;
    TReportBand m_header;
    TReportBand m_detail;
    TReportBand m_summary;
    TReportBand m_footer;
    std::vector<std::unique_ptr<TReportGroup>> m_groups;
    QHash<QString, TReportComponent *> m_components;
    std::vector<TReport *> m_subReports;

    QString m_pdfTitle;
    QString m_pdfAuthor;
    QString m_errorString;
    QStringList m_pdfNotes;

    std::vector<TReportPage> m_pages;
    bool m_generated = false;
    bool m_sinkOk = true;
    bool m_deviceFailed = false;    // the last export failed writing to its device
    int m_printingDepth = 0;
    int m_currentPage = 0;
    int m_knownPageCount = 0;
    int m_pass = 0;
    QDateTime m_printTime;
};
