// Measures a journal-like report of 20,000 rows (a group per month, a
// summary, two passes, "Seite n von m") from the rows to a PDF file, then
// the complete chart of accounts and the asset list of a club-year with
// 2,000 accounts and 5,000 assets from the database to a PDF file.
#include "BenchDatenbank.h"

#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/report/Report.h"
#include "reports/UD_Inventar.h"
#include "reports/UD_Kontoplan.h"

#include <QSqlQuery>

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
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

constexpr int kVerein = 24000001;

// 2,000 accounts over the ten groups and 5,000 assets over 50 asset accounts.
bool vereinsjahrFuellen(QSqlDatabase &db)
{
    if (!db.transaction())
        return false;
    QSqlQuery konto(db);
    konto.prepare(QStringLiteral("INSERT INTO KONTO (ID, NUMMER, BEZEICHNUNG, STATUS, I_ANTEIL, V_ANTEIL, Z_ANTEIL, "
                                 "W_ANTEIL, UST_KONTO_NUMMER, UST_PROZENT, KONTO_GROUP_ID, SOLLDRUCKEN, VEREIN_ID) "
                                 "VALUES (?, ?, ?, '', 25, 25, 25, 25, 910, 19, ?, 1, ?)"));
    for (int i = 0; i < 2000; ++i) {
        konto.addBindValue(i + 1);
        konto.addBindValue(100 + i);
        konto.addBindValue(QStringLiteral("Konto %1 Einnahmen und Ausgaben").arg(100 + i));
        konto.addBindValue(1 + i / 200);
        konto.addBindValue(kVerein);
        if (!konto.exec())
            return false;
    }
    QSqlQuery ik(db);
    ik.prepare(QStringLiteral("INSERT INTO INVENTAR_KONTO (ID, NUMMER, BEZEICHNUNG, AFA, JAHRE, ART, INVENTAR_GROUP_ID, "
                              "SOLLDRUCKEN, VEREIN_ID) VALUES (?, ?, ?, 10, 10, 1, ?, 1, ?)"));
    for (int i = 0; i < 50; ++i) {
        ik.addBindValue(i + 1);
        ik.addBindValue(100 + i * 10);
        ik.addBindValue(QStringLiteral("Anlagekonto %1").arg(i + 1));
        ik.addBindValue(1 + i / 5);
        ik.addBindValue(kVerein);
        if (!ik.exec())
            return false;
    }
    QSqlQuery inv(db);
    inv.prepare(QStringLiteral("INSERT INTO INVENTAR (ID, NUMMER, TEIL_NR, BESCHREIBUNG, AFA, JAHRE, A_BETRAG, A_DATUM, "
                               "B_BETRAG, B_DATUM, E_BETRAG, E_DATUM, ABSCHREIBUNG, ABSCHREIBUNG_ART, INVENTAR_GROUP_ID, "
                               "VEREIN_ID) VALUES (?, ?, ?, ?, 10, 10, 1000, ?, 800, ?, 700, ?, 100, 1, ?, ?)"));
    for (int i = 0; i < 5000; ++i) {
        const int kontoNr = i % 50;
        inv.addBindValue(i + 1);
        inv.addBindValue(100 + kontoNr * 10);
        inv.addBindValue(i / 50 + 1);
        inv.addBindValue(QStringLiteral("Gegenstand %1").arg(i + 1));
        inv.addBindValue(QDate(2022, 1 + i % 12, 1));
        inv.addBindValue(QDate(2024, 1, 1));
        inv.addBindValue(QDate(2024, 12, 31));
        inv.addBindValue(1 + kontoNr / 5);
        inv.addBindValue(kVerein);
        if (!inv.exec())
            return false;
    }
    return db.commit();
}

template <class TForm>
int berichtMessen(const char *name, const QString &datei, const std::function<std::unique_ptr<TForm>()> &erstellen)
{
    QElapsedTimer timer;
    timer.start();
    const long long cpuStart = cpuMs();
    std::unique_ptr<TForm> form = erstellen();
    form->Report()->generate();
    const qint64 generateMs = timer.elapsed();
    if (!form->Report()->exportPdf(datei)) {
        std::fprintf(stderr, "%s\n", qPrintable(form->Report()->errorString()));
        return 1;
    }
    const qint64 totalMs = timer.elapsed();
    std::printf("%s: %d Seiten, PDF %lld KB; Daten und Seiten %lld ms, PDF schreiben %lld ms, gesamt %lld ms "
                "(Rechenzeit %lld ms)\n",
                name, form->Report()->pageCount(), QFileInfo(datei).size() / 1024, generateMs, totalMs - generateMs,
                totalMs, cpuMs() - cpuStart);
    return 0;
}

int vereinsjahrMessen(const QTemporaryDir &dir)
{
    TBenchDatenbank bank(dir.filePath(QStringLiteral("bench.fdb")), dir.filePath(QStringLiteral("programm")));
    if (!bank.fehler().isEmpty() || !vereinsjahrFuellen(bank.db())) {
        std::fprintf(stderr, "Datenbank: %s\n", qPrintable(bank.fehler()));
        return 1;
    }
    auto verein = std::make_shared<VereinDTO>();
    verein->ID = kVerein;
    verein->RegisterJahr = 2024;
    verein->Name = QStringLiteral("Turnverein Musterstadt e. V.");
    verein->Stammdaten->IProzent = 50;
    verein->Stammdaten->VProzent = 10;
    verein->Stammdaten->ZProzent = 30;
    verein->Stammdaten->WProzent = 10;
    QVRVerein = verein;
    std::printf("Vereinsjahr mit 2.000 Konten und 5.000 Inventargegenstaenden:\n");
    int fehler = berichtMessen<TfdKontoplan>("Vollstaendiger Kontenplan", dir.filePath(QStringLiteral("kontenplan.pdf")),
                                             [] {
                                                 return TfrmCustomDruckForm::Erstellen<TfdKontoplan>(
                                                     nullptr, QStringLiteral("Kontenplan"), false);
                                             });
    fehler += berichtMessen<TfdInventar>("Inventarliste", dir.filePath(QStringLiteral("inventar.pdf")), [] {
        return TfrmCustomDruckForm::Erstellen<TfdInventar>(nullptr, QStringLiteral("Gewinnermittlung nach § 4 Abs. 3 EStG"),
                                                           QDate(2024, 1, 1), QDate(2024, 12, 31));
    });
    return fehler;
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
    return vereinsjahrMessen(dir);
}
