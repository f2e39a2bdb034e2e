/*
 * Takes a report from its dataset to recorded pages and on to a PDF. Pipelines give access to the
 * rows that tolerates a missing or closed dataset, and TReport runs a generator once or twice over
 * the bands, keeping the pass number, page count and print time for texts and handlers to read. A
 * PDF export writes pages already recorded, or lays them out on the way and passes each one
 * straight to the writer. Sub-reports read units, page setup and printing state from the root
 * report, so these have one home.
 */
#include "platform/report/Report.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportPdf.h"
#include "platform/system/HeapVorrat.h"
#include "platform/system/QVRSaveFile.h"
#include "platform/system/Uhr.h"

#include <QFile>

// --- units and page -------------------------------------------------------------

QSizeF TReportPageSetup::paperSizeMM() const
{
    // The paper is stored upright; landscape swaps the sides, so 210 x 297 becomes 297 x 210
    // before the margins come off.
    const QSizeF portrait(paperWidth, paperHeight);
    return orientation == TPageOrientation::Landscape ? portrait.transposed() : portrait;
}

double TReportPageSetup::printableWidthMM() const
{
    return paperSizeMM().width() - marginLeft - marginRight;
}

double TReportPageSetup::printableHeightMM() const
{
    return paperSizeMM().height() - marginTop - marginBottom;
}

// --- pipeline ----------------------------------------------------------------------

TReportPipeline::TReportPipeline(QObject *parent) : QObject(parent)
{
}

TReportPipeline::TReportPipeline(TDataSource *dataSource, const QString &userName, QObject *parent)
    : QObject(parent), m_dataSource(dataSource), m_userName(userName)
{
}

void TReportPipeline::setDataSource(TDataSource *dataSource)
{
    m_dataSource = dataSource;
}

TClientDataSet *TReportPipeline::dataSet() const
{
    return m_dataSource ? m_dataSource->dataSet() : nullptr;
}

void TReportPipeline::open()
{
    if (TClientDataSet *ds = dataSet(); ds && !ds->active())
        ds->open();
}

bool TReportPipeline::hasRows() const
{
    return rowCount() > 0;
}

TField *TReportPipeline::field(const QString &name) const
{
    TClientDataSet *ds = dataSet();
    return ds && ds->active() ? ds->findField(name) : nullptr;
}

QVariant TReportPipeline::value(const QString &name) const
{
    TField *f = field(name);
    return f ? f->asVariant() : QVariant();
}

QVariant TReportPipeline::valueAt(int row, const QString &name) const
{
    // A field is found just when the dataset exists and is open, so dataSet() can be used without
    // a check of its own.
    TField *f = field(name);
    return f ? dataSet()->valueAt(row, f->index()) : QVariant();
}

int TReportPipeline::currentRow() const
{
    TClientDataSet *ds = dataSet();
    // -1 keeps a missing or closed dataset apart from row 0.
    return ds && ds->active() ? ds->currentRow() : -1;
}

int TReportPipeline::rowCount() const
{
    TClientDataSet *ds = dataSet();
    return ds && ds->active() ? ds->recordCount() : 0;
}

// --- bands and groups ---------------------------------------------------------------

TReportBand::TReportBand(TReport *report, TReportBandKind kind, TReportGroup *group)
    : m_report(report), m_kind(kind), m_group(group)
{
}

TReportPipeline *TReportBand::pipeline() const
{
    return m_report->pipeline();
}

TReportGroup::TReportGroup(TReport *report, const QString &breakField)
    : m_breakField(breakField), m_header(report, TReportBandKind::GroupHeader, this),
      m_footer(report, TReportBandKind::GroupFooter, this)
{
}

// --- report ----------------------------------------------------------------------------

TReport::TReport(QObject *parent)
    : QObject(parent), m_title(this, TReportBandKind::Title), m_header(this, TReportBandKind::PageHeader),
      m_detail(this, TReportBandKind::Detail), m_summary(this, TReportBandKind::Summary),
      m_footer(this, TReportBandKind::PageFooter)
{
}

TReport::~TReport() = default;

TReportUnits TReport::units() const
{
    return m_parent ? rootReport()->m_units : m_units;
}

TReport *TReport::rootReport()
{
    TReport *r = this;
    while (r->m_parent)
        r = r->m_parent;
    return r;
}

const TReport *TReport::rootReport() const
{
    const TReport *r = this;
    while (r->m_parent)
        r = r->m_parent;
    return r;
}

TReportGroup *TReport::addGroup(const QString &breakField)
{
    // Callers and components hold raw pointers to a group and its bands; storing groups by pointer
    // keeps those addresses valid while the vector grows.
    m_groups.push_back(std::make_unique<TReportGroup>(this, breakField));
    return m_groups.back().get();
}

void TReport::registerComponent(TReportComponent *component)
{
    // Upper-case keys make the lookup ignore case. A second component of the same name takes the
    // place of the first.
    m_components.insert(component->name().toUpper(), component);
}

TReportComponent *TReport::findComponent(const QString &name) const
{
    // The report's own components win over those of its sub-reports, which are searched depth
    // first in the order they were added.
    if (TReportComponent *c = m_components.value(name.toUpper()))
        return c;
    for (const TReport *sub : m_subReports)
        if (TReportComponent *c = sub->findComponent(name))
            return c;
    return nullptr;
}

void TReport::beginPrinting()
{
    TReport *root = rootReport();
    // Printing scopes may nest, so the signal goes out on the step from 0 to 1 and again on the
    // step back to 0. The count sits in the root, where printing() reads it.
    if (root->m_printingDepth++ == 0)
        emit root->printingChanged(true);
}

void TReport::endPrinting()
{
    TReport *root = rootReport();
    if (--root->m_printingDepth == 0)
        emit root->printingChanged(false);
}

TReport::PrintingScope::PrintingScope(TReport &report) : m_report(report)
{
    m_report.beginPrinting();
}

TReport::PrintingScope::~PrintingScope()
{
    m_report.endPrinting();
}

void TReport::reset()
{
    m_pages.clear();
    m_generated = false;
    m_knownPageCount = 0;
}

void TReport::generate()
{
    TReport *root = rootReport();
    if (root != this) {
        // Pages are recorded in the root's list, so a call on a sub-report generates the whole
        // report.
        root->generate();
        return;
    }
    // The scope ends the printing state even when an exception leaves the layout.
    PrintingScope printing(*this);
    m_pages = runPasses(false, {});
    m_generated = true;
}

std::vector<TReportPage> TReport::runPasses(bool handPages, const std::function<bool(TReportPage &&)> &sink)
{
    m_pages.clear();
    // Cleared before any work, so an exception while a dataset is opened leaves the report as not
    // generated.
    m_generated = false;
    // Taken once for all passes, so each page shows the same date and time.
    m_printTime = Uhr::jetzt();
    m_knownPageCount = 0;
    const int passes = m_twoPass ? 2 : 1;
    std::vector<TReportPage> pages;
    for (int pass = 1; pass <= passes; ++pass) {
        m_pass = pass;
        if (BeforePrint)
            BeforePrint(*this);
        // the first of two passes only counts the pages
        const auto mode = pass < passes ? TReportGenerator::Pages::Count
                          : handPages   ? TReportGenerator::Pages::Hand
                                        : TReportGenerator::Pages::Keep;
        // The counting pass gets an empty sink; handed-over pages come from the last pass, when
        // the total is known.
        TReportGenerator generator(*this, mode, pass < passes ? TReportGenerator::PageSink() : sink);
        pages = generator.run();
        // Set after a pass has ended: it stays 0 throughout a single pass, but holds the total
        // while the second of two passes runs.
        m_knownPageCount = int(pages.size());
        m_sinkOk = generator.sinkOk();
    }
    m_pass = 0;
    return pages;
}

bool TReport::exportPdf(QIODevice *device)
{
    m_errorString.clear();
    m_pdfNotes.clear();
    m_deviceFailed = false;
    PrintingScope printing(*this);
    bool ok = false;
    TReportPdfWriter::Failure failure = TReportPdfWriter::Failure::None;
    if (m_generated) {
        ok = ReportPdf::write(m_pages, device, m_pdfTitle, m_pdfAuthor, &failure, &m_pdfNotes);
    } else {
        // each page goes to the file as soon as it is laid out; none is kept,
        // so a page the own output cannot write has the pages laid out again
        ok = ReportPdf::writeDocument(
            device, m_pdfTitle, m_pdfAuthor,
            [this](TReportPdfWriter &writer) {
                // Each call starts the layout from the beginning, which is what allows the pages
                // to be asked for twice. The sink's result reaches the generator, and m_sinkOk
                // carries it back to the writer.
                m_pages = runPasses(true, [&writer](TReportPage &&page) { return writer.addPage(std::move(page)); });
                return m_sinkOk;
            },
            &failure, &m_pdfNotes);
    }
    // what the page painters and the PDF's bytes held
    HeapVorrat::zurueckgeben();
    if (!ok) {
        // A device failure with a null device falls back to the general message, as schreibGrund()
        // takes its reason from the device.
        m_deviceFailed = failure == TReportPdfWriter::Failure::Device && device;
        m_errorString = m_deviceFailed ? QVRSaveFile::schreibGrund(*device)
                                       : QStringLiteral("Die PDF-Datei konnte nicht geschrieben werden.");
        return false;
    }
    return true;
}

bool TReport::exportPdf(const QString &fileName)
{
    bool seiteNichtGezeichnet = false;
    const QString grund = QVRSaveFile::schreiben(fileName, [this, &seiteNichtGezeichnet](QIODevice &ziel) {
        // Tells a page that could not be drawn from a device that could not be written. The
        // returned text is empty on success, which is how the check on grund below recognises it.
        seiteNichtGezeichnet = !exportPdf(&ziel) && !m_deviceFailed;
        return m_errorString;
    });
    if (grund.isEmpty())
        return true;
    // A page that could not be drawn keeps its own message; a file that could not be written names its cause.
    if (!seiteNichtGezeichnet)
        m_errorString = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(fileName, grund);
    return false;
}
