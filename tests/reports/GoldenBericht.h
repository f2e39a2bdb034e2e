#pragma once

// Printed output compared with its golden text.
//
// A report is written as a PDF file, read back with `pdftotext -layout` and
// compared line by line with tests/reports/<form>/<case>.txt. The golden file
// starts with the page count ("Seiten: N"); each page follows under a line
// "=== Seite k ===". Lines are compared without their trailing blanks, a run
// of blanks between columns counts as one gap whatever its width, and
// the printing time of the footers ("dd.mm.yyyy hh:mm:ss") reads as
// "TT.MM.JJJJ hh:mm:ss", so a golden file holds only what the data decides.
//
// After a deliberate change of a report, record its golden files anew with
//     bash scripts/golden-neu.sh
// (it runs the report tests with QVR_GOLDEN_NEU=1, which writes the files
// instead of comparing them) and check the difference before committing.

#include "PdfVergleich.h"

#include "platform/report/Report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace GoldenBericht {

// Each report form has its folder of golden texts; a name reads "<form>/<case>".
inline QString ordner() { return QStringLiteral(QVR_SOURCE_DIR "/tests/reports"); }

inline bool neuAufnehmen() { return !qEnvironmentVariableIsEmpty("QVR_GOLDEN_NEU"); }

// pdftotext -layout of a PDF file, one entry per page; empty when the tool fails.
inline QStringList seitenText(const QString &pdfDatei, QString *fehler = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfDatei, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (fehler)
            *fehler = QStringLiteral("pdftotext: ") + QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return {};
    }
    QStringList seiten = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!seiten.isEmpty() && seiten.back().trimmed().isEmpty())
        seiten.removeLast();
    return seiten;
}

// The golden form of the pages: page count, then each page's lines.
inline QStringList goldenZeilen(const QStringList &seiten)
{
    static const QRegularExpression druckzeit(QStringLiteral("\\b\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\b"));
    QStringList zeilen{QStringLiteral("Seiten: %1").arg(seiten.size())};
    for (int s = 0; s < seiten.size(); ++s) {
        zeilen << QStringLiteral("=== Seite %1 ===").arg(s + 1);
        QStringList seite = seiten[s].split(QLatin1Char('\n'));
        for (QString &z : seite) {
            z.replace(druckzeit, QStringLiteral("TT.MM.JJJJ hh:mm:ss"));
            while (!z.isEmpty() && z.back().isSpace())
                z.chop(1);
        }
        while (!seite.isEmpty() && seite.back().isEmpty())
            seite.removeLast();
        zeilen << seite;
    }
    return zeilen;
}

inline ::testing::AssertionResult vergleichen(const QStringList &ist, const QString &name)
{
    const QString datei = ordner() + QLatin1Char('/') + name + QStringLiteral(".txt");
    if (neuAufnehmen()) {
        QDir().mkpath(QFileInfo(datei).absolutePath());
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return ::testing::AssertionFailure() << "cannot write " << datei.toStdString();
        f.write((ist.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return ::testing::AssertionSuccess() << "recorded " << datei.toStdString();
    }
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no golden file " << datei.toStdString()
                                             << " (record it with: bash scripts/golden-neu.sh)";
    QStringList soll = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!soll.isEmpty() && soll.back().isEmpty())
        soll.removeLast();
    // pdftotext sets a column one blank further when a line nearby (the printing
    // time) is wider or narrower: a run of blanks counts as one gap
    static const QRegularExpression luecke(QStringLiteral(" {2,}"));
    const auto gleich = [](QString a, QString b) {
        return a.replace(luecke, QStringLiteral("  ")) == b.replace(luecke, QStringLiteral("  "));
    };
    int erste = -1;
    int abweichend = 0;
    for (int i = 0; i < std::max(soll.size(), ist.size()); ++i) {
        if (!gleich(soll.value(i), ist.value(i)) || i >= soll.size() || i >= ist.size()) {
            if (erste < 0)
                erste = i;
            ++abweichend;
        }
    }
    if (erste < 0)
        return ::testing::AssertionSuccess();
    auto result = ::testing::AssertionFailure();
    result << name.toStdString() << ": " << abweichend << " line(s) differ from " << datei.toStdString()
           << "; first at line " << erste + 1 << "\n  expected: \"" << soll.value(erste).toStdString()
           << "\"\n  actual:   \"" << ist.value(erste).toStdString() << "\"";
    // a few lines around the first difference
    for (int i = std::max(0, erste - 2); i < std::min<int>(ist.size(), erste + 4); ++i)
        result << "\n  " << (i == erste ? ">" : " ") << (i + 1) << ": " << ist.value(i).toStdString();
    return result;
}

// The texts of the laid-out pages that are wider than their boxes and are
// cut off at the sides, as "component: text".
inline QStringList abgeschnitten(TReport &report)
{
    report.generate();
    QStringList out;
    for (const TReportPage &page : report.pages())
        for (const TReportPageItem &item : page.items())
            if (item.clip)
                out << item.componentName + QStringLiteral(": ") + item.text;
    return out;
}

// Writes the report as a PDF file and compares its text with the golden file
// `name`; the program's own PDF output of its pages must show what the
// platform's painting shows.
inline ::testing::AssertionResult stimmtMitGolden(TReport &report, const QString &name)
{
    // first, so that the export leaves the report as it always has
    const ::testing::AssertionResult beideWege = PdfVergleich::gleichAufBeidenWegen(report, name);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QString(name).replace(QLatin1Char('/'), QLatin1Char('_')) + QStringLiteral(".pdf"));
    if (!report.exportPdf(pdf))
        return ::testing::AssertionFailure() << "PDF: " << report.errorString().toStdString();
    QString fehler;
    const QStringList seiten = seitenText(pdf, &fehler);
    if (!fehler.isEmpty())
        return ::testing::AssertionFailure() << fehler.toStdString();
    const ::testing::AssertionResult golden = vergleichen(goldenZeilen(seiten), name);
    return golden ? beideWege : golden;
}

} // namespace GoldenBericht
