#include "ReportTestRows.h"

#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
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
