// Measures a journal-like report (a group per month, a summary, two passes,
// "Seite n von m") from the rows to a PDF file: 20,000 rows within 1 s, and
// 80,000 rows (about 1,180 pages) within 150 MB peak memory, growing by less
// than 1 KB per row, at a processor time per page within a quarter of the
// smaller report's, and the larger within 40 page faults per page (a count that does
// not depend on the machine's speed: a heap that maps and unmaps its large
// blocks each time takes three times as many). After each report it gives
// the memory still resident once the report and its rows are freed. Exit code 0 when within the
// bounds, 2 when not. With a row count as argument it measures that count
// only (no bounds).
#include "BenchProzess.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <sys/resource.h>

namespace {

// Processor time of the process in milliseconds: steadier than wall time on a busy machine.
long long cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Page faults of the process so far (those served from memory and from disk).
long long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_minflt) + usage.ru_majflt;
}

// Resident memory of the process in KB: now and its peak so far.
long long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

void fillRows(TClientDataSet &cds, int count)
{
    cds.addField(QStringLiteral("BELEG_NR"), TFieldType::Integer);
    cds.addField(QStringLiteral("MONAT"), TFieldType::Integer);
    cds.addField(QStringLiteral("DATUM"), TFieldType::Date);
    cds.addField(QStringLiteral("BEMERKUNG"), TFieldType::String, 50);
    cds.addField(QStringLiteral("G_KONTO_NR"), TFieldType::Integer);
    cds.addField(QStringLiteral("BETRAG"), TFieldType::BCD);
    cds.createDataSet();
    cds.disableControls();
    const QDate start(2024, 1, 1);
    for (int i = 0; i < count; ++i) {
        const QDate day = start.addDays(i * 366 / count);
        cds.append();
        cds.field(0)->setAsInteger(i + 1);
        cds.field(1)->setAsInteger(day.month());
        cds.field(2)->setAsDate(day);
        cds.field(3)->setAsString(QStringLiteral("Buchung %1 Mitgliedsbeitrag").arg(i + 1));
        cds.field(4)->setAsInteger(200 + i % 50);
        cds.field(5)->setAsFloat(i % 3 == 0 ? -12.34 : 25.5);
        cds.post();
    }
    cds.enableControls();
}

void layout(TReport &report, TReportPipeline &pipeline)
{
    report.setPipeline(&pipeline);
    report.setTwoPass(true);
    report.setUnits(TReportUnits::ScreenPixels);
    report.titleBand()->setHeight(40);
    auto *title = report.titleBand()->add<TReportLabel>(QStringLiteral("lblTitel"));
    title->setCaption(QStringLiteral("Journal Sachkonten 200 bis 899"));
    title->setGeometry(0, 10, 700, 20);
    title->setFontSize(12);
    title->setBold(true);
    report.headerBand()->setHeight(20);
    report.headerBand()->setPrintOnFirstPage(false);
    auto *head = report.headerBand()->add<TReportLabel>(QStringLiteral("lblHeader"));
    head->setCaption(QStringLiteral("Beleg   Datum   Buchungstext   Konto   Betrag"));
    head->setGeometry(0, 2, 500, 14);

    TReportGroup *month = report.addGroup(QStringLiteral("MONAT"));
    month->header()->setHeight(18);
    auto *monthText = month->header()->add<TReportDBText>(QStringLiteral("dbtMonat"));
    monthText->setDataField(QStringLiteral("MONAT"));
    monthText->setGeometry(0, 2, 100, 14);
    monthText->setBold(true);
    month->footer()->setHeight(18);
    auto *monthSum = month->footer()->add<TReportDBCalc>(QStringLiteral("dbcMonat"));
    monthSum->setDataField(QStringLiteral("BETRAG"));
    monthSum->setResetGroup(month);
    monthSum->setDisplayFormat(QStringLiteral("+#,##0.00;-#,##0.00;0.00"));
    monthSum->setGeometry(500, 2, 100, 14);

    TReportBand *detail = report.detailBand();
    detail->setHeight(15);
    const struct
    {
        const char *name, *field, *format;
        double left, width;
    } columns[] = {{"dbtBeleg", "BELEG_NR", "", 0, 50},         {"dbtDatum", "DATUM", "dd.mm.yy", 55, 60},
                   {"dbtText", "BEMERKUNG", "", 120, 250},      {"dbtKonto", "G_KONTO_NR", "", 380, 40},
                   {"dbtBetrag", "BETRAG", "#,##0.00;#,##0.00", 430, 90}};
    for (const auto &c : columns) {
        auto *text = detail->add<TReportDBText>(QString::fromLatin1(c.name));
        text->setDataField(QString::fromLatin1(c.field));
        text->setDisplayFormat(QString::fromLatin1(c.format));
        text->setGeometry(c.left, 0, c.width, 14);
        text->setFontSize(9);
    }
    auto *left = detail->add<TReportLine>(QStringLiteral("linLinks"));
    left->setPosition(TLinePosition::Left);
    left->setParentHeight(true);

    report.summaryBand()->setHeight(20);
    auto *total = report.summaryBand()->add<TReportDBCalc>(QStringLiteral("dbcGesamt"));
    total->setDataField(QStringLiteral("BETRAG"));
    total->setDisplayFormat(QStringLiteral("#,##0.00"));
    total->setGeometry(500, 2, 100, 14);

    report.footerBand()->setHeight(24);
    auto *page = report.footerBand()->add<TReportSystemVariable>(QStringLiteral("psvPage"));
    page->setKind(TSystemVariableKind::PageOfCount);
    page->setGeometry(550, 4, 150, 14);
    auto *when = report.footerBand()->add<TReportSystemVariable>(QStringLiteral("psvZeit"));
    when->setKind(TSystemVariableKind::DateTime);
    when->setGeometry(300, 4, 200, 14);
}

struct Figures
{
    int rows = 0;
    int pages = 0;
    qint64 wallMs = 0;
    long long cpuMs = 0;
    long long peakKb = 0;
    double growthPerRowKb = 0;
    long long faults = 0;
    long long residentAfterKb = 0;
};

// One report from rows to a PDF file, as the program writes it (pages
// written as they are laid out). Peak figures hold for the process so far:
// measure the larger count last.
bool writeReport(int count, Figures &f)
{
    TClientDataSet cds;
    fillRows(cds, count);
    TDataSource source(&cds);
    TReportPipeline pipeline(&source, QStringLiteral("pppDaten"));
    TReport report;
    layout(report, pipeline);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("journal.pdf"));
    const long long rssBefore = statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    const long long cpuStart = cpuMs();
    const long long faultsStart = pageFaults();
    if (!report.exportPdf(file)) {
        std::fprintf(stderr, "%s\n", qPrintable(report.errorString()));
        return false;
    }
    f.rows = count;
    f.wallMs = timer.elapsed();
    f.cpuMs = cpuMs() - cpuStart;
    f.faults = pageFaults() - faultsStart;
    f.pages = report.pageCount();
    f.peakKb = statusKb("VmHWM:");
    f.growthPerRowKb = double(std::max(0LL, f.peakKb - rssBefore)) / count;
    std::printf("Zeilen: %d, Seiten: %d, PDF: %lld KB\n", count, f.pages, QFileInfo(file).size() / 1024);
    std::printf("  bis zur PDF-Datei: %lld ms (Rechenzeit %lld ms), je Seite %.2f ms\n", f.wallMs, f.cpuMs,
                f.pages ? double(f.wallMs) / f.pages : 0.0);
    std::printf("  Speicher: Spitze %lld MB, Zuwachs %.2f KB je Zeile\n", f.peakKb / 1024, f.growthPerRowKb);
    std::printf("  Seitenfehler: %lld, je Seite %.1f\n", f.faults, f.pages ? double(f.faults) / f.pages : 0.0);
    return true;
}

// The report, then what stays resident once it and its rows are gone.
bool measure(int count, Figures &f)
{
    if (!writeReport(count, f))
        return false;
    f.residentAfterKb = statusKb("VmRSS:");
    std::printf("  danach belegt (Bericht und Zeilen freigegeben): %lld MB\n", f.residentAfterKb / 1024);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    return benchmarkAusfuehren<QGuiApplication>(argc, argv, [&] {
        Figures f;
        if (argc > 1)
            return measure(QString::fromLocal8Bit(argv[1]).toInt(), f) ? 0 : 1;

        Figures schnell, gross;
        if (!measure(20000, schnell) || !measure(80000, gross))
            return 1;
        const bool zeit = schnell.wallMs < 1000;
        const bool spitze = gross.peakKb < 150 * 1024;
        const bool zuwachs = gross.growthPerRowKb < 1.0;
        // processor time (both threads) per page: wall time on a shared machine says little
        const double jeSeiteKlein = double(schnell.cpuMs) / std::max(1, schnell.pages);
        const double jeSeiteGross = double(gross.cpuMs) / std::max(1, gross.pages);
        const bool linear = jeSeiteGross < jeSeiteKlein * 1.25;
        const double fehlerJeSeite = double(gross.faults) / std::max(1, gross.pages);
        const bool fehler = fehlerJeSeite < 40.0;
        std::printf("20.000 Zeilen unter 1 s: %s\n", zeit ? "ja" : "nein");
        std::printf("80.000 Zeilen unter 150 MB Spitze: %s\n", spitze ? "ja" : "nein");
        std::printf("Zuwachs unter 1 KB je Zeile: %s\n", zuwachs ? "ja" : "nein");
        std::printf("Rechenzeit je Seite bei 80.000 Zeilen (%.2f ms) hoechstens ein Viertel ueber der bei 20.000 (%.2f ms): %s\n",
                    jeSeiteGross, jeSeiteKlein, linear ? "ja" : "nein");
        std::printf("Seitenfehler je Seite unter 40 (80.000 Zeilen: %.1f): %s\n", fehlerJeSeite, fehler ? "ja" : "nein");
        return zeit && spitze && zuwachs && linear && fehler ? 0 : 2;
    });
}
