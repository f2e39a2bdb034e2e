// Measures a journal-like report of 20,000 rows (a group per month, a
// summary, two passes, "Seite n von m") from the rows to a PDF file.
#include "platform/dataset/ClientDataSet.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

// Processor time of the process in milliseconds: steadier than wall time on a busy machine.
long long cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;

    TClientDataSet cds;
    fillRows(cds, count);
    TDataSource source(&cds);
    TReportPipeline pipeline(&source, QStringLiteral("pppDaten"));
    TReport report;
    layout(report, pipeline);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("journal.pdf"));
    QElapsedTimer timer;
    timer.start();
    const long long cpuStart = cpuMs();
    report.generate();
    const qint64 generateMs = timer.elapsed();
    if (!report.exportPdf(file)) {
        std::fprintf(stderr, "%s\n", qPrintable(report.errorString()));
        return 1;
    }
    const qint64 totalMs = timer.elapsed();
    const long long cpuTotal = cpuMs() - cpuStart;
    const int pages = report.pageCount();
    std::printf("Zeilen: %d, Seiten: %d, PDF: %lld KB\n", count, pages, QFileInfo(file).size() / 1024);
    std::printf("Seiten erzeugen (zwei Durchgaenge): %lld ms\n", generateMs);
    std::printf("PDF schreiben: %lld ms\n", totalMs - generateMs);
    std::printf("Gesamt: %lld ms, je Seite %.2f ms (Rechenzeit %lld ms)\n", totalMs,
                pages ? double(totalMs) / pages : 0.0, cpuTotal);
    return 0;
}
