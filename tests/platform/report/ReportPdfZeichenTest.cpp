#include "ReportPdfSupport.h"
#include "ReportTestRows.h"

#include "platform/report/Report.h"
#include "tests/reports/PdfVergleich.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

// The environment variable that has a copy of the test program export the
// block of characters from the code point it names (hexadecimal).
constexpr char kBlockVariable[] = "QVR_TEST_ZEICHENBLOCK";
constexpr char16_t kBlockSize = 128;

// The 128 code points of a block as the texts of one page, 16 a line.
void exportBlock(char16_t first, const QString &file)
{
    TReport report;
    report.titleBand()->setHeight(80);
    for (int line = 0; line < kBlockSize / 16; ++line) {
        QString text;
        for (int i = 0; i < 16; ++i)
            text += QChar(char16_t(first + line * 16 + i));
        addLabel(report.titleBand(), QStringLiteral("lblZeile%1").arg(line), text, 10, 10 * line, 180, 8);
    }
    ASSERT_TRUE(report.exportPdf(file)) << report.errorString().toStdString();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray pdf = in.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    const QString check = popplerOutput(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
    EXPECT_TRUE(check.contains(QStringLiteral("No syntax or stream encoding errors"))) << check.toStdString();
}

} // namespace

// Whatever characters a text holds, the export writes a whole document and
// lives: characters of a face that cannot be embedded, and those no font of
// the system has (drawn as boxes by a stand-in face), are painted. Every
// block of the Basic Multilingual Plane outside the surrogates is exported
// by a copy of this program of its own, so a crash fails its row only.
TEST(ReportPdfZeichen, EveryBlockOfCharactersExportsWithoutACrash)
{
    if (qEnvironmentVariableIsSet(kBlockVariable)) {
        bool ok = false;
        const uint first = qEnvironmentVariable(kBlockVariable).toUInt(&ok, 16);
        ASSERT_TRUE(ok);
        QTemporaryDir dir;
        exportBlock(char16_t(first), dir.filePath(QStringLiteral("block.pdf")));
        return;
    }
    std::deque<char16_t> waiting;
    for (uint first = 0; first < 0x10000; first += kBlockSize)
        if (first < 0xD800 || first > 0xDFFF)
            waiting.push_back(char16_t(first));
    ASSERT_EQ(waiting.size(), 496u);

    struct TCopy
    {
        char16_t first;
        std::unique_ptr<QProcess> process;
    };
    std::vector<TCopy> running;
    QStringList failed;
    const auto start = [&running](char16_t first) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kBlockVariable), QString::number(first, 16));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=ReportPdfZeichen.EveryBlockOfCharactersExportsWithoutACrash")});
        running.push_back({first, std::move(process)});
    };
    constexpr size_t kAtOnce = 6;
    while (!waiting.empty() || !running.empty()) {
        while (running.size() < kAtOnce && !waiting.empty()) {
            start(waiting.front());
            waiting.pop_front();
        }
        TCopy copy = std::move(running.front());
        running.erase(running.begin());
        const bool finished = copy.process->waitForFinished(120000);
        const QString block = QStringLiteral("%1-%2")
                                  .arg(uint(copy.first), 4, 16, QLatin1Char('0'))
                                  .arg(uint(copy.first + kBlockSize - 1), 4, 16, QLatin1Char('0'))
                                  .toUpper();
        if (!finished) {
            copy.process->kill();
            copy.process->waitForFinished();
            failed << block + QStringLiteral(": did not end");
        } else if (copy.process->exitStatus() != QProcess::NormalExit) {
            failed << block + QStringLiteral(": crashed");
        } else if (copy.process->exitCode() != 0) {
            const QString output = QString::fromLocal8Bit(copy.process->readAll());
            failed << block + QStringLiteral(": failed\n") + output.right(600);
        }
    }
    EXPECT_TRUE(failed.isEmpty()) << failed.size() << " blocks:\n" << failed.join(QLatin1Char('\n')).toStdString();
}

namespace {

// The report written by the own output (its fonts are subsets, with their
// tags) looks as painted: the same words in the same boxes, hardly a pixel
// apart. The words' texts are not compared: painting reads a ligature as its
// compatibility character.
::testing::AssertionResult eigenWieGemalt(TReport &report, const QString &eigen)
{
    const QString gemalt = eigen + QStringLiteral("-gemalt.pdf");
    TReportPdfWriter::Failure failure = TReportPdfWriter::Failure::None;
    report.generate();
    if (!PdfVergleich::schreiben(report.pages(), TReportPdfWriter::Output::Own, eigen, failure))
        return ::testing::AssertionFailure() << "not written by the own output";
    if (!PdfVergleich::schreiben(report.pages(), TReportPdfWriter::Output::Platform, gemalt, failure))
        return ::testing::AssertionFailure() << "not painted";
    QString fehler;
    const PdfVergleich::TAnsicht e = PdfVergleich::ansicht(eigen, QStringLiteral("eigen"), fehler);
    const PdfVergleich::TAnsicht g = PdfVergleich::ansicht(gemalt, QStringLiteral("gemalt"), fehler);
    if (!fehler.isEmpty())
        return ::testing::AssertionFailure() << fehler.toStdString();
    static const QRegularExpression untergruppe(QStringLiteral("^[A-Z]{6}\\+"));
    const QString fonts = popplerOutput(QStringLiteral("pdffonts"), {eigen});
    for (const QString &zeile : fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2))
        if (!untergruppe.match(zeile).hasMatch())
            return ::testing::AssertionFailure() << "a font without subset tag: " << zeile.toStdString();
    if (e.boxen.size() != g.boxen.size() || e.seiten.size() != g.seiten.size() || e.seiten.empty())
        return ::testing::AssertionFailure() << e.boxen.size() << " words against " << g.boxen.size() << " painted";
    for (size_t i = 0; i < e.boxen.size(); ++i) {
        const QRectF &a = e.boxen[i];
        const QRectF &b = g.boxen[i];
        const double d = std::max({std::abs(a.left() - b.left()), std::abs(a.top() - b.top()),
                                   std::abs(a.right() - b.right()), std::abs(a.bottom() - b.bottom())});
        if (d > PdfVergleich::kWortAbstand)
            return ::testing::AssertionFailure() << "word " << e.woerter.value(qsizetype(i)).toStdString() << " lies " << d
                                                 << " pt from where it is painted";
    }
    for (size_t s = 0; s < e.seiten.size(); ++s) {
        int groesste = 0;
        const QImage a = e.seiten[s].convertToFormat(QImage::Format_Grayscale8);
        const QImage b = g.seiten[s].convertToFormat(QImage::Format_Grayscale8);
        if (a.size() != b.size()
            || PdfVergleich::abweichendePunkte(a, b, PdfVergleich::kGrauToleranz, groesste) > PdfVergleich::kAbweichendeBildpunkte
            || PdfVergleich::abweichendePunkte(a, b, PdfVergleich::kLeichteToleranz, groesste)
                   > PdfVergleich::kLeichtAbweichendeBildpunkte)
            return ::testing::AssertionFailure() << "page " << s + 1 << " looks otherwise than painted";
    }
    return ::testing::AssertionSuccess();
}

// What a reader makes of the text layer of a PDF file: pdftotext, or MuPDF.
QString gelesen(const QString &werkzeug, const QString &file)
{
    QProcess process;
    if (werkzeug == QLatin1String("pdftotext"))
        process.start(werkzeug, {file, QStringLiteral("-")});
    else
        process.start(werkzeug, {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("txt"),
                                 QStringLiteral("-o"), QStringLiteral("-"), file});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(werkzeug);
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_C);
}

} // namespace

// Ligatures (of a face that forms them: DejaVu Sans) and letters with
// combining marks read back whole from the text layer, in two readers, from
// a file the own output wrote as painting shows it.
TEST(ReportPdfZeichen, LigaturesAndMarksReadBackWhole)
{
    const QString texte[] = {
        QStringLiteral("Stoff finanzen Waffel"),
        QStringLiteral("ff fi ffl"),
        QString::fromUtf8("Za\xcc\x88\xcc\xa4\xcc\x81lgo \xe1\xb8\x95\xcc\x82 n\xcc\x83"),
    };
    for (const QString &text : texte) {
        SCOPED_TRACE(text.toStdString());
        TReport report;
        report.titleBand()->setHeight(20);
        TReportLabel *label = addLabel(report.titleBand(), QStringLiteral("lblText"), text, 10, 0, 180, 10);
        label->setFont(QFont(QStringLiteral("DejaVu Sans")));
        label->setFontSize(14);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("text.pdf"));
        ASSERT_TRUE(eigenWieGemalt(report, file));
        const QString erwartet = text.normalized(QString::NormalizationForm_C);
        for (const QString &werkzeug : {QStringLiteral("pdftotext"), QStringLiteral("mutool")})
            EXPECT_TRUE(gelesen(werkzeug, file).contains(erwartet)) << werkzeug.toStdString() << ": "
                                                                     << gelesen(werkzeug, file).toStdString();
    }
}

// Tabs and line breaks (drawn as spaces on the text's one line) and
// underlined, struck-out and overlined texts are written by the own output,
// each line where the painter draws it, and read back as painted.
TEST(ReportPdfZeichen, TabsLineBreaksAndDecorationsAreWrittenAsPainted)
{
    TReport report;
    report.titleBand()->setHeight(80);
    addLabel(report.titleBand(), QStringLiteral("lblTab"), QStringLiteral("Kasse\tBar"), 10, 0, 80, 6);
    addLabel(report.titleBand(), QStringLiteral("lblUmbruch"), QStringLiteral("Spende\r\nMüller\n"), 10, 10, 80, 6)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto verziert = [&report](const QString &name, const QString &text, double top, auto setzen) {
        TReportLabel *label = addLabel(report.titleBand(), name, text, 10, top, 120, 8);
        QFont font(QStringLiteral("Liberation Sans"));
        setzen(font);
        label->setFont(font);
        label->setFontSize(top / 3);
        return label;
    };
    verziert(QStringLiteral("lblUnter"), QStringLiteral("Übungsleiter gesamt"), 24, [](QFont &f) { f.setUnderline(true); });
    verziert(QStringLiteral("lblMitte"), QStringLiteral("Spenden\tbar"), 36, [](QFont &f) { f.setUnderline(true); })
        ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    verziert(QStringLiteral("lblDurch"), QStringLiteral("Storniert 12,50"), 48, [](QFont &f) { f.setStrikeOut(true); });
    verziert(QStringLiteral("lblUeber"), QStringLiteral("Vortrag"), 60, [](QFont &f) {
        f.setOverline(true);
        f.setBold(true);
    });
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("formular.pdf"));
    ASSERT_TRUE(eigenWieGemalt(report, file));
    const QString text = pdfText(file);
    EXPECT_EQ(text, pdfText(file + QStringLiteral("-gemalt.pdf")));
    for (const char *gesucht : {"Kasse Bar", "Spende Müller", "Übungsleiter gesamt", "Spenden bar", "Storniert 12,50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(gesucht))) << gesucht << " in " << text.toStdString();
}
