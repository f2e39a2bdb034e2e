#pragma once

// A form's pages written by the program's own PDF output and painted by the
// platform's PDF writer, compared as a reader sees them: page count and
// sizes, the text pdftotext reads, every word's box, embedded fonts, the
// pictures with their transparency, and the pages rendered in grey at a low
// resolution, pixel by pixel. Each file also passes a validator and a second
// reader (pdfFehler).

#include "ReportPdfSupport.h"

#include "platform/report/Report.h"
#include "platform/report/ReportPdf.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace PdfVergleich {

// Word boxes may lie this far apart (points): the own output gives glyph
// widths exactly where painting rounds them to whole thousandths, and lets
// a glyph drift a tenth of a painter unit before it places it anew.
constexpr double kWortAbstand = 0.01;
// Grey levels two renderings may differ by at one pixel: the renderer places
// glyphs in quarter pixels, so a glyph a hair's breadth further on may come
// out a quarter pixel over (up to a quarter of the grey scale at its edges).
// How many pixels of a page may differ by more.
constexpr int kGrauToleranz = 72;
constexpr int kAbweichendeBildpunkte = 2;
// Such glyph edges are a few dozen pixels of a page; a fill, a line or a
// picture changes a stretch of them by less.
constexpr int kLeichteToleranz = 16;
constexpr int kLeichtAbweichendeBildpunkte = 200;

inline QByteArray werkzeug(const QString &name, const QStringList &argumente, QString &fehler)
{
    QProcess p;
    p.start(name, argumente);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        fehler += name + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAllStandardError()) + p.errorString()
                  + QLatin1Char('\n');
        return {};
    }
    return p.readAllStandardOutput();
}

// The pages as one output writes them, into file; false when that output
// refuses them (failure says why).
inline bool schreiben(const std::vector<TReportPage> &pages, TReportPdfWriter::Output output, const QString &file,
                      TReportPdfWriter::Failure &failure)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    TReportPdfWriter writer(&f, QStringLiteral("Vergleich"), QStringLiteral("Kassenwart"),
                            output == TReportPdfWriter::Output::Own ? 0 : 1, output);
    bool ok = true;
    for (const TReportPage &page : pages)
        ok = ok && writer.addPage(page);
    ok = ok && writer.finish();
    failure = writer.failure();
    return ok;
}

// What one document shows, in the forms the checks compare.
struct TAnsicht
{
    QStringList seitenGroessen;     // "w x h" in points, per page
    QString text;                   // pdftotext -layout
    QStringList woerter;            // each word as "page: word", by place on its page
    std::vector<QRectF> boxen;      // and its box
    QStringList schriften;          // pdffonts rows: name type embedded
    QStringList bilder;             // pdfimages -list: page type width height colour components bits x-ppi y-ppi
    std::vector<QImage> seiten;     // rendered in grey
};

inline TAnsicht ansicht(const QString &pdf, const QString &name, QString &fehler)
{
    TAnsicht a;
    const QString info = QString::fromUtf8(
        werkzeug(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("100000"), pdf},
                 fehler));
    static const QRegularExpression groesse(QStringLiteral("^Page +\\d+ size: ([\\d.]+) x ([\\d.]+) pts"),
                                            QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &m : groesse.globalMatch(info))
        a.seitenGroessen << QStringLiteral("%1 x %2")
                                .arg(m.captured(1).toDouble(), 0, 'f', 1)
                                .arg(m.captured(2).toDouble(), 0, 'f', 1);
    a.text = QString::fromUtf8(werkzeug(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, fehler));
    const QString xml = QString::fromUtf8(werkzeug(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, fehler));
    static const QRegularExpression wort(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // pdftotext's reading order of words side by side turns on hundredths of
    // a point: words are taken by page, line and place in the line
    struct TWort
    {
        int seite;
        QRectF box;
        QString text;
    };
    std::vector<TWort> woerter;
    const QStringList seiten = xml.split(QStringLiteral("<page "));
    for (int s = 1; s < seiten.size(); ++s)
        for (const QRegularExpressionMatch &m : wort.globalMatch(seiten[s]))
            woerter.push_back({s, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                               m.captured(5)});
    std::stable_sort(woerter.begin(), woerter.end(), [](const TWort &x, const TWort &y) {
        const auto zeile = [](const TWort &w) { return std::lround(w.box.bottom() * 10); };
        return std::tuple(x.seite, zeile(x), x.box.left()) < std::tuple(y.seite, zeile(y), y.box.left());
    });
    for (const TWort &w : woerter) {
        a.woerter << QStringLiteral("%1: %2").arg(w.seite).arg(w.text);
        a.boxen.push_back(w.box);
    }
    // rows after the two heading lines: name (with subset tag), type, encoding, emb, sub, uni, object
    const QStringList fonts = QString::fromUtf8(werkzeug(QStringLiteral("pdffonts"), {pdf}, fehler)).split(QLatin1Char('\n'));
    static const QRegularExpression fontZeile(QStringLiteral("^(?:[A-Z]{6}\\+)?(\\S+)\\s+(.*\\S)\\s+(\\S+)\\s+(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"));
    for (const QString &zeile : fonts.mid(2)) {
        const QRegularExpressionMatch m = fontZeile.match(zeile);
        if (m.hasMatch())
            a.schriften << m.captured(1) + QStringLiteral(" eingebettet=") + m.captured(4);
        else if (!zeile.trimmed().isEmpty())
            a.schriften << zeile;
    }
    a.schriften.sort();
    const QStringList images = QString::fromUtf8(werkzeug(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, fehler)).split(QLatin1Char('\n'));
    for (const QString &zeile : images.mid(2)) {
        const QStringList f = zeile.simplified().split(QLatin1Char(' '));
        if (f.size() >= 14)     // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
            a.bilder << QStringList{f[0], f[2], f[3], f[4], f[5], f[6], f[7], f[12], f[13]}.join(QLatin1Char(' '));
    }
    QTemporaryDir dir;
    werkzeug(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-gray"), pdf,
                                          dir.filePath(name)},
             fehler);
    QStringList pgm = QDir(dir.path()).entryList({name + QStringLiteral("*.pgm")}, QDir::Files, QDir::Name);
    for (const QString &datei : pgm)
        a.seiten.push_back(QImage(dir.filePath(datei)));
    return a;
}

// Pixels of two renderings of a page that differ by more than the tolerance.
inline int abweichendePunkte(const QImage &a, const QImage &b, int toleranz, int &groessteAbweichung)
{
    int anzahl = 0;
    groessteAbweichung = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *za = a.constScanLine(y);
        const uchar *zb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::abs(int(za[x]) - int(zb[x]));
            groessteAbweichung = std::max(groessteAbweichung, d);
            anzahl += d > toleranz ? 1 : 0;
        }
    }
    return anzahl;
}

// The generated pages of report, written both ways, show the same. A page
// the own output cannot write is painted as before and differs in nothing.
inline ::testing::AssertionResult gleichAufBeidenWegen(TReport &report, const QString &name)
{
    const bool warErzeugt = report.generated();
    if (!warErzeugt)
        report.generate();
    QTemporaryDir dir;
    const QString datei = QString(name).replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString eigen = dir.filePath(datei + QStringLiteral("-eigen.pdf"));
    const QString gemalt = dir.filePath(datei + QStringLiteral("-gemalt.pdf"));
    TReportPdfWriter::Failure failure = TReportPdfWriter::Failure::None;
    const bool eigenGeschrieben = schreiben(report.pages(), TReportPdfWriter::Output::Own, eigen, failure);
    TReportPdfWriter::Failure gemaltFailure = TReportPdfWriter::Failure::None;
    const bool gemaltGeschrieben = schreiben(report.pages(), TReportPdfWriter::Output::Platform, gemalt, gemaltFailure);
    if (!warErzeugt)
        report.reset();
    if (!gemaltGeschrieben)
        return ::testing::AssertionFailure() << name.toStdString() << ": the painted document was not written";
    if (!eigenGeschrieben) {
        if (failure == TReportPdfWriter::Failure::Unwritable)
            return ::testing::AssertionSuccess() << name.toStdString() << ": painted as before";
        return ::testing::AssertionFailure() << name.toStdString() << ": own output failed";
    }
    QString fehler;
    const TAnsicht e = ansicht(eigen, QStringLiteral("eigen"), fehler);
    const TAnsicht g = ansicht(gemalt, QStringLiteral("gemalt"), fehler);
    if (!fehler.isEmpty())
        return ::testing::AssertionFailure() << fehler.toStdString();

    QStringList unterschiede;
    for (const auto &[datei, wie] : {std::pair{eigen, "written by the program"}, std::pair{gemalt, "painted"}}) {
        const QString gefunden = pdfFehler(datei);
        if (!gefunden.isEmpty())
            unterschiede << QStringLiteral("the file %1: %2").arg(QLatin1String(wie), gefunden);
    }
    if (e.seitenGroessen != g.seitenGroessen)
        unterschiede << QStringLiteral("pages: %1 against %2 painted")
                            .arg(e.seitenGroessen.join(QStringLiteral(", ")), g.seitenGroessen.join(QStringLiteral(", ")));
    if (e.text != g.text) {
        // pdftotext sets a column a blank further or nearer by glyph widths
        // rounded otherwise: a run of blanks counts as one gap
        static const QRegularExpression luecke(QStringLiteral(" {2,}"));
        const auto gleich = [](QString x, QString y) {
            return x.replace(luecke, QStringLiteral("  ")) == y.replace(luecke, QStringLiteral("  "));
        };
        const QStringList a = e.text.split(QLatin1Char('\n'));
        const QStringList b = g.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
            if (i >= a.size() || i >= b.size() || !gleich(a[i], b[i])) {
                unterschiede << QStringLiteral("text line %1: \"%2\" against \"%3\" painted")
                                    .arg(i + 1)
                                    .arg(a.value(i), b.value(i));
                break;
            }
    }
    if (e.woerter != g.woerter) {
        unterschiede << QStringLiteral("words: %1 against %2 painted").arg(e.woerter.size()).arg(g.woerter.size());
    } else {
        double weitester = 0;
        qsizetype bei = -1;
        for (size_t i = 0; i < e.boxen.size(); ++i) {
            const QRectF &a = e.boxen[i];
            const QRectF &b = g.boxen[i];
            const double d = std::max({std::abs(a.left() - b.left()), std::abs(a.top() - b.top()),
                                       std::abs(a.right() - b.right()), std::abs(a.bottom() - b.bottom())});
            if (d > weitester) {
                weitester = d;
                bei = qsizetype(i);
            }
        }
        if (weitester > kWortAbstand)
            unterschiede << QStringLiteral("word \"%1\" lies %2 pt from where it is painted")
                                .arg(e.woerter.value(bei))
                                .arg(weitester);
    }
    for (const QString &schrift : e.schriften)
        if (!schrift.endsWith(QStringLiteral("eingebettet=yes")))
            unterschiede << QStringLiteral("font not embedded: ") + schrift;
    if (e.schriften != g.schriften)
        unterschiede << QStringLiteral("fonts: %1 against %2 painted")
                            .arg(e.schriften.join(QStringLiteral("; ")), g.schriften.join(QStringLiteral("; ")));
    if (e.bilder != g.bilder)
        unterschiede << QStringLiteral("pictures: %1 against %2 painted")
                            .arg(e.bilder.join(QStringLiteral("; ")), g.bilder.join(QStringLiteral("; ")));
    if (e.seiten.size() != g.seiten.size()) {
        unterschiede << QStringLiteral("rendered pages: %1 against %2 painted").arg(e.seiten.size()).arg(g.seiten.size());
    } else {
        for (size_t s = 0; s < e.seiten.size(); ++s) {
            const QImage a = e.seiten[s].convertToFormat(QImage::Format_Grayscale8);
            const QImage b = g.seiten[s].convertToFormat(QImage::Format_Grayscale8);
            if (a.size() != b.size()) {
                unterschiede << QStringLiteral("page %1 rendered in another size").arg(s + 1);
                continue;
            }
            int groesste = 0;
            const int anzahl = abweichendePunkte(a, b, kGrauToleranz, groesste);
            const int leicht = abweichendePunkte(a, b, kLeichteToleranz, groesste);
            if (anzahl > kAbweichendeBildpunkte || leicht > kLeichtAbweichendeBildpunkte)
                unterschiede << QStringLiteral("page %1: %2 pixels differ by more than %3 grey levels, %4 by more "
                                               "than %5, by up to %6")
                                    .arg(s + 1)
                                    .arg(anzahl)
                                    .arg(kGrauToleranz)
                                    .arg(leicht)
                                    .arg(kLeichteToleranz)
                                    .arg(groesste);
        }
    }
    if (unterschiede.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name.toStdString() << " written by the program differs from painted:\n  "
                                         << unterschiede.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace PdfVergleich
