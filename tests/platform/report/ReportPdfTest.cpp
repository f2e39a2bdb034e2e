#include "DateiGroesseGrenze.h"
#include "KleinerDatentraeger.h"
#include "OhneSonderrechte.h"
#include "ReportPdfSupport.h"
#include "ReportTestRows.h"

#include "platform/report/ReportPdf.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTransform>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// Two pages in landscape with umlauts, a page count and a shaded box.
class PdfReport : public ::testing::Test
{
protected:
    PdfReport() : rows({{QStringLiteral("TEXT"), TFieldType::String}})
    {
        for (int i = 1; i <= 30; ++i)
            rows.add({QStringLiteral("Zeile %1 Spende für Übungsleiter").arg(i)});
        report.setPipeline(&rows.pipeline);
        report.setTwoPass(true);
        report.pageSetup().orientation = TPageOrientation::Landscape;
        report.setPdfTitle(QStringLiteral("Ausdruck aus dem Vereins - Tolvane"));
        report.setPdfAuthor(QStringLiteral("Kassenwart Müller"));
        report.titleBand()->setHeight(20);
        auto *title = addLabel(report.titleBand(), QStringLiteral("lblTitel"), QStringLiteral("Spendenliste"), 0, 0, 280, 8);
        title->setFontSize(12);
        title->setBold(true);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        auto *shade = report.titleBand()->add<TReportShape>(QStringLiteral("shpTitel"));
        shade->setGeometry(0, 12, 280, 6);
        shade->setBrushColor(QColor(220, 220, 220));
        report.detailBand()->setHeight(6);
        addDBText(report.detailBand(), QStringLiteral("dbtText"), QStringLiteral("TEXT"), 0, 0, 120, 5);
        report.footerBand()->setHeight(8);
        auto *page = report.footerBand()->add<TReportSystemVariable>(QStringLiteral("psvPage"));
        page->setKind(TSystemVariableKind::PageOfCount);
        page->setGeometry(230, 0, 50, 5);
        page->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }

    TestRows rows;
    TReport report;
    QTemporaryDir dir;
};

} // namespace

TEST_F(PdfReport, TextReadsBackWithTitleAuthorAndEmbeddedFonts)
{
    const QString file = dir.filePath(QStringLiteral("liste.pdf"));
    ASSERT_TRUE(report.exportPdf(file)) << report.errorString().toStdString();
    ASSERT_EQ(report.pageCount(), 2);

    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Spendenliste")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Zeile 1 Spende für Übungsleiter")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Seite 1 von 2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Zeile 30 Spende für Übungsleiter")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Seite 2 von 2")));

    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Ausdruck aus dem Vereins - Tolvane"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Kassenwart Müller")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)?"))))
        << info.toStdString();

    // every font is Liberation, embedded
    const QStringList fonts = popplerOutput(QStringLiteral("pdffonts"), {file}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(fonts.size(), 2) << fonts.join('\n').toStdString();
    for (const QString &line : fonts.mid(2)) {
        EXPECT_TRUE(line.contains(QStringLiteral("LiberationSans"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("Identity-H\\s+yes\\b")))) << line.toStdString();
    }
}

// Exported without generated pages, each page is written as it is laid out
// and none is kept; the document reads as the one of the kept pages.
TEST_F(PdfReport, WrittenPageByPageAsFromTheKeptPages)
{
    const QString laufend = dir.filePath(QStringLiteral("laufend.pdf"));
    ASSERT_TRUE(report.exportPdf(laufend)) << report.errorString().toStdString();
    ASSERT_EQ(report.pageCount(), 2);
    EXPECT_FALSE(report.generated());
    for (const TReportPage &page : report.pages())
        EXPECT_TRUE(page.items().empty());

    report.generate();
    ASSERT_FALSE(report.pages()[0].items().empty());
    const QString behalten = dir.filePath(QStringLiteral("behalten.pdf"));
    ASSERT_TRUE(report.exportPdf(behalten)) << report.errorString().toStdString();
    EXPECT_EQ(pdfText(laufend), pdfText(behalten));
    EXPECT_TRUE(pdfText(laufend).contains(QStringLiteral("Zeile 30 Spende für Übungsleiter")));
}

TEST_F(PdfReport, UnwritableFileIsReportedAndLeavesNothing)
{
    const QString file = dir.filePath(QStringLiteral("fehlt/liste.pdf"));
    EXPECT_FALSE(report.exportPdf(file));
    EXPECT_TRUE(report.errorString().contains(QStringLiteral("kann nicht geschrieben werden")));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(report.printing());
}

// The disk fills up shortly before the end of the file: the export fails in
// words, the previous file stays and no temporary file is left beside it.
TEST_F(PdfReport, ExportBeyondAFullDiskFailsAndKeepsThePreviousFile)
{
    const QString probe = dir.filePath(QStringLiteral("probe.pdf"));
    ASSERT_TRUE(report.exportPdf(probe));
    const qint64 groesse = QFileInfo(probe).size();
    ASSERT_TRUE(QFile::remove(probe));
    const QString file = dir.filePath(QStringLiteral("liste.pdf"));
    const QByteArray alt = "%PDF-1.4 voriger Ausdruck";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(alt);
    }

    bool ok = true;
    {
        const DateiGroesseGrenze grenze(groesse - 200);
        ASSERT_TRUE(grenze.gesetzt());
        ok = report.exportPdf(file);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(report.errorString(), QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: Die Datei wird zu groß.").arg(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), alt);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("liste.pdf")});
    EXPECT_FALSE(report.printing());
}

// Every cause of a refused export is named after the file, in the words the
// backup and the CSV export use, and the previous file stays: a full disk, a
// read-only medium (with next to no room, which is not a full one), a folder
// and a file the user may not write.
TEST_F(PdfReport, FailedExportNamesTheCauseAndKeepsThePreviousFile)
{
    // as an ordinary user the folders on the way must be open to everyone
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755)));
    const QByteArray alt = "%PDF-1.4 voriger Ausdruck";
    const auto vorige = [&alt](const QString &pfad) {
        QFile f(pfad);
        return f.open(QIODevice::WriteOnly) && f.write(alt) == alt.size();
    };
    const auto pruefen = [&](const QString &file, bool ok, const char *grund) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(report.errorString(),
                  QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(file, QString::fromUtf8(grund)));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), alt);
        EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("liste.pdf")});
        EXPECT_FALSE(report.printing());
    };
    {
        SCOPED_TRACE("0555 folder");
        QDir(dir.path()).mkdir(QStringLiteral("ordner"));
        const QString file = dir.filePath(QStringLiteral("ordner/liste.pdf"));
        ASSERT_TRUE(vorige(file));
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions(0x6666)));
        ASSERT_TRUE(QFile::setPermissions(dir.filePath(QStringLiteral("ordner")), QFileDevice::Permissions(0x5555)));
        bool ok = true;
        {
            const OhneSonderrechte nutzer;
            ASSERT_TRUE(nutzer.bereit());
            ok = report.exportPdf(file);
        }
        pruefen(file, ok, "Es fehlt die Berechtigung, dort zu schreiben.");
    }
    {
        SCOPED_TRACE("read-only file");
        QDir(dir.path()).mkdir(QStringLiteral("offen"));
        ASSERT_TRUE(QFile::setPermissions(dir.filePath(QStringLiteral("offen")), QFileDevice::Permissions(0x7777)));
        const QString file = dir.filePath(QStringLiteral("offen/liste.pdf"));
        ASSERT_TRUE(vorige(file));
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions(0x4444)));
        bool ok = true;
        {
            const OhneSonderrechte nutzer;
            ASSERT_TRUE(nutzer.bereit());
            ok = report.exportPdf(file);
        }
        pruefen(file, ok, "Es fehlt die Berechtigung, dort zu schreiben.");
    }

    {
        SCOPED_TRACE("a folder of that name");
        const QString file = dir.filePath(QStringLiteral("mappe.pdf"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("mappe.pdf")));
        EXPECT_FALSE(report.exportPdf(file));
        EXPECT_EQ(report.errorString(), QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: Unter diesem "
                                                       "Namen gibt es schon einen Ordner.")
                                            .arg(file));
        EXPECT_TRUE(QFileInfo(file).isDir());
        EXPECT_FALSE(report.printing());
    }

    const QString probe = dir.filePath(QStringLiteral("probe.pdf"));
    ASSERT_TRUE(report.exportPdf(probe));
    ASSERT_GT(QFileInfo(probe).size(), 8 * 1024);
    {
        SCOPED_TRACE("full disk");
        KleinerDatentraeger platte(8);
        if (!platte.bereit())
            GTEST_SKIP() << "no right to mount a small file system";
        const QString file = platte.filePath(QStringLiteral("liste.pdf"));
        ASSERT_TRUE(vorige(file));
        pruefen(file, report.exportPdf(file), "Auf dem Datenträger ist nicht genug Platz.");
    }
    {
        SCOPED_TRACE("read-only medium");
        KleinerDatentraeger platte(16);
        ASSERT_TRUE(platte.bereit());
        const QString file = platte.filePath(QStringLiteral("liste.pdf"));
        ASSERT_TRUE(vorige(file));
        ASSERT_TRUE(platte.schreibschuetzen());
        pruefen(file, report.exportPdf(file), "Der Datenträger ist schreibgeschützt.");
    }
}

// A handler that fails after the first page went to the writer: the failure
// travels out, nothing is written, and the next export starts afresh.
TEST_F(PdfReport, FailureAfterTheFirstPageWritesNothing)
{
    int details = 0;
    report.detailBand()->BeforeGenerate = [&](TReportBand &) {
        if (report.currentPass() == 2 && ++details == 30)
            throw std::runtime_error("Datenbank weg");
    };
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_THROW(report.exportPdf(&buffer), std::runtime_error);
    EXPECT_TRUE(buffer.data().isEmpty());
    EXPECT_FALSE(report.printing());

    report.detailBand()->BeforeGenerate = nullptr;
    const QString file = dir.filePath(QStringLiteral("danach.pdf"));
    ASSERT_TRUE(report.exportPdf(file)) << report.errorString().toStdString();
    EXPECT_TRUE(pdfText(file).contains(QStringLiteral("Zeile 30 Spende für Übungsleiter")));
}

namespace {

// The compressed streams of a PDF (page contents and fonts), uncompressed.
QList<QByteArray> flateStreams(const QByteArray &pdf)
{
    QList<QByteArray> out;
    for (qsizetype at = pdf.indexOf("/FlateDecode"); at >= 0; at = pdf.indexOf("/FlateDecode", at + 1)) {
        const qsizetype start = pdf.indexOf("stream\n", at) + 7;
        const qsizetype end = pdf.indexOf("\nendstream", start);
        // qUncompress wants the length in front; a small guess grows as needed
        out << qUncompress(QByteArray::fromHex("00001000") + pdf.mid(start, end - start));
    }
    return out;
}

// The pages painted on this thread one after the other, as the writer does.
QByteArray paintedHere(const std::vector<TReportPage> &pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    QPainter painter;
    for (size_t i = 0; i < pages.size(); ++i) {
        const QSizeF paper = pages[i].paperSize();
        const bool landscape = paper.width() > paper.height();
        writer.setPageLayout(QPageLayout(QPageSize(landscape ? paper.transposed() : paper, QPageSize::Millimeter),
                                         landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        if (i == 0)
            EXPECT_TRUE(painter.begin(&writer));
        else
            writer.newPage();
        const QRect rect = writer.pageLayout().paintRectPixels(writer.resolution());
        pages[i].paint(painter, QRectF(0, 0, rect.width(), rect.height()));
    }
    painter.end();
    return bytes;
}

// The words pdftotext finds in a PDF with their boxes (points), page by page
// in reading order.
QStringList wordBoxes(const QByteArray &pdf)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("w.pdf"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();
    const QString xml = popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    QStringList words;
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const QRegularExpressionMatch &m : word.globalMatch(xml))
        words << m.captured(5) + QLatin1Char(' ') + m.captured(1) + QLatin1Char(' ') + m.captured(2)
                     + QLatin1Char(' ') + m.captured(3) + QLatin1Char(' ') + m.captured(4);
    return words;
}

// Whether two word lists name the same words in boxes no further apart than
// a hundredth of a point; says which differs first.
::testing::AssertionResult sameWords(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " words against " << b.size();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QStringList x = a[i].split(QLatin1Char(' '));
        const QStringList y = b[i].split(QLatin1Char(' '));
        bool near = x.front() == y.front();
        for (int k = 1; near && k <= 4; ++k)
            near = std::abs(x[k].toDouble() - y[k].toDouble()) <= 0.01;
        if (!near)
            return ::testing::AssertionFailure() << "word " << i << ": " << a[i].toStdString() << " against "
                                                 << b[i].toStdString();
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// The writer puts texts together from their glyphs, one text operator for
// each: every word of the pages lies where drawn text puts it.
TEST(ReportPdf, RepeatedTextsComeOutAsDrawnText)
{
    TestRows rows({{QStringLiteral("TEXT"), TFieldType::String}, {QStringLiteral("KONTO"), TFieldType::Integer}});
    const QString texte[] = {QStringLiteral("Übungsleiterpauschale"), QStringLiteral("Beitrag"),
                             QStringLiteral("Spende Müller, Kaßel")};
    for (int i = 0; i < 90; ++i)
        rows.add({texte[i % 3], 4000 + i % 4});
    TReport report;
    report.setPipeline(&rows.pipeline);
    report.headerBand()->setHeight(8);
    // glyph numbers that are a string's delimiters, its escape and a line end
    addLabel(report.headerBand(), QStringLiteral("lblKopf"), QStringLiteral("Buchungstext (EF) *y\\ Konto"), 0, 0, 80, 5);
    report.detailBand()->setHeight(6);
    addDBText(report.detailBand(), QStringLiteral("dbtText"), QStringLiteral("TEXT"), 0, 0, 80, 5);
    addDBText(report.detailBand(), QStringLiteral("dbtKonto"), QStringLiteral("KONTO"), 90, 0, 20, 5)->setFontSize(9);
    addDBText(report.detailBand(), QStringLiteral("dbtRechts"), QStringLiteral("TEXT"), 120, 0, 60, 5)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    report.generate();
    ASSERT_GE(report.pageCount(), 2);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(report.exportPdf(&buffer));
    const QStringList written = wordBoxes(buffer.data());
    ASSERT_GT(written.size(), 300);
    EXPECT_TRUE(sameWords(written, wordBoxes(paintedHere(report.pages()))));
    const QByteArray content = flateStreams(buffer.data()).front();
    EXPECT_EQ(content.count("TJ"), qsizetype(report.pages().front().texts().size())) << content.left(400).toStdString();
}

// Texts kept shaped are told apart by every character and by their font:
// each reads back as it was given, in its own place.
TEST(ReportPdf, ShapedTextsAreNeverTakenForOneAnother)
{
    TestRows rows({{QStringLiteral("TEXT"), TFieldType::String}});
    const QStringList texte = {QStringLiteral("Konto 4711 Kasse"), QStringLiteral("Konto 4712 Kasse"),
                               QStringLiteral("Konto 4711 Kassé"), QStringLiteral("Konto 4171 Kasse")};
    for (int i = 0; i < 480; ++i)
        rows.add({texte[i % 4]});
    TReport report;
    report.setPipeline(&rows.pipeline);
    report.detailBand()->setHeight(6);
    addDBText(report.detailBand(), QStringLiteral("dbtKlein"), QStringLiteral("TEXT"), 0, 0, 60, 5)->setFontSize(8);
    addDBText(report.detailBand(), QStringLiteral("dbtGross"), QStringLiteral("TEXT"), 70, 0, 90, 5)->setFontSize(12);
    report.generate();
    ASSERT_GE(report.pageCount(), 10);     // enough pages for the writer's threads

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("texte.pdf"));
    ASSERT_TRUE(report.exportPdf(file)) << report.errorString().toStdString();
    int zeile = 0;
    for (QString line : pdfText(file).split(QLatin1Char('\n'))) {
        line = line.remove(QLatin1Char('\f')).trimmed();
        if (line.isEmpty())
            continue;
        const QString expected = texte[zeile % 4];
        EXPECT_EQ(line.split(QRegularExpression(QStringLiteral("\\s{2,}"))), QStringList({expected, expected}))
            << "Zeile " << zeile;
        ++zeile;
    }
    EXPECT_EQ(zeile, 480);
}

TEST(ReportPdf, AuthorEntryKeepsTheCrossReferencesValid)
{
    TReport report;
    report.titleBand()->setHeight(10);
    addLabel(report.titleBand(), QStringLiteral("lbl"), QStringLiteral("Bilanz"), 0, 0);
    report.setPdfAuthor(QStringLiteral("Förderverein"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.pdf"));
    ASSERT_TRUE(report.exportPdf(file));
    // pdfinfo with the strict check reads the patched file without complaint
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).trimmed().isEmpty())
        << process.readAllStandardError().toStdString();
    EXPECT_TRUE(pdfText(file).contains(QStringLiteral("Bilanz")));
    // bytes not of the expected layout stay as they are
    EXPECT_EQ(ReportPdf::withAuthor("kein PDF", QStringLiteral("x")), QByteArray("kein PDF"));
}

namespace {

QString writtenFile(const QTemporaryDir &dir, const QByteArray &pdf)
{
    const QString file = dir.filePath(QStringLiteral("geschrieben.pdf"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    return file;
}

} // namespace

namespace {

// 700 rows over a good many pages, each page numbered "Seite n von m".
void langerBericht(TestRows &rows, TReport &report)
{
    for (int i = 1; i <= 700; ++i)
        rows.add({QStringLiteral("Buchung %1").arg(i)});
    report.setPipeline(&rows.pipeline);
    report.setTwoPass(true);
    report.detailBand()->setHeight(6);
    addDBText(report.detailBand(), QStringLiteral("dbtText"), QStringLiteral("TEXT"), 0, 0, 80, 5);
    report.footerBand()->setHeight(8);
    auto *page = report.footerBand()->add<TReportSystemVariable>(QStringLiteral("psvPage"));
    page->setKind(TSystemVariableKind::PageOfCount);
    page->setGeometry(100, 0, 50, 5);
    page->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

} // namespace

// A long report written on three threads: every page of the file reads as
// the page laid out for it, in its place.
TEST(ReportPdf, LongReportReadsPageByPageAsLaidOut)
{
    TestRows rows({{QStringLiteral("TEXT"), TFieldType::String}});
    TReport report;
    langerBericht(rows, report);
    report.generate();
    const int count = report.pageCount();
    ASSERT_GT(count, 12);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lang.pdf"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        TReportPdfWriter writer(&out, QStringLiteral("Journal"), QStringLiteral("Kassenwart"), 3);
        for (const TReportPage &laidOut : report.pages())
            ASSERT_TRUE(writer.addPage(laidOut));
        ASSERT_TRUE(writer.finish());
    }
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), count);
    for (int i = 0; i < count; ++i) {
        const QStringList texts = report.pages()[size_t(i)].texts();
        EXPECT_TRUE(pages[i].contains(texts.front() + QLatin1Char('\n'))) << "page " << i + 1;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Seite %1 von %2").arg(i + 1).arg(count))) << "page " << i + 1;
    }
    // the threads share the document's font
    const QString fonts = popplerOutput(QStringLiteral("pdffonts"), {file});
    EXPECT_EQ(fonts.count(QStringLiteral("LiberationSans")), 1) << fonts.toStdString();
    EXPECT_TRUE(popplerOutput(QStringLiteral("pdfinfo"), {file}).contains(QStringLiteral("Kassenwart")));
}

// Pages the own output cannot write (a see-through text) are painted alone
// with the platform's writer, from kept pages as from pages written as they
// are laid out. Every page reads as laid out.
TEST(ReportPdf, PagesTheOwnOutputRefusesArePaintedFromKeptPagesOrAsLaidOut)
{
    QTemporaryDir dir;
    for (const bool behalten : {false, true}) {
        SCOPED_TRACE(behalten ? "kept pages" : "pages written as laid out");
        TestRows rows({{QStringLiteral("TEXT"), TFieldType::String}});
        TReport report;
        langerBericht(rows, report);
        addLabel(report.footerBand(), QStringLiteral("lblStand"), QStringLiteral("Stand: Januar"), 0, 0, 60, 5)
            ->setFontColor(QColor(0, 0, 0, 100));
        if (behalten)
            report.generate();
        const QString file = dir.filePath(behalten ? QStringLiteral("behalten.pdf") : QStringLiteral("laufend.pdf"));
        ASSERT_TRUE(report.exportPdf(file)) << report.errorString().toStdString();
        const int count = report.pageCount();
        ASSERT_GT(count, 12);
        const QStringList pages = pdfPages(file);
        ASSERT_EQ(pages.size(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(pages[i].contains(QStringLiteral("Seite %1 von %2").arg(i + 1).arg(count))) << "page " << i + 1;
        const QString alle = pages.join(QString());
        for (int zeile = 1; zeile <= 700; ++zeile)
            EXPECT_TRUE(alle.contains(QStringLiteral("Buchung %1\n").arg(zeile))) << zeile;
        // painted glyph by glyph, as the platform's writer shows texts
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_TRUE(flateStreams(in.readAll()).front().contains(" Tj"));
    }
}

namespace {

TReportPageItem shapeItem(TReportPageItem::Kind kind, const QRectF &mm, double pen, Qt::PenStyle style,
                          const QColor &brush = QColor())
{
    TReportPageItem item;
    item.kind = kind;
    item.rect = mm;
    item.penWidth = pen;
    item.penStyle = style;
    item.penColor = QColor(20, 40, 160);
    item.brushColor = brush;
    return item;
}

TReportPageItem textItem(const QString &text, const QRectF &mm, double points, bool clip = false)
{
    TReportPageItem item;
    item.text = text;
    item.rect = mm;
    item.clip = clip;
    auto font = std::make_shared<QFont>(QStringLiteral("Liberation Sans"));
    font->setPointSizeF(points);
    item.font = font;
    item.color = QColor(150, 0, 0);
    return item;
}

// A page of every kind of item: lines in each dash style, boxes with and
// without round corners, ellipses, a half-transparent image over a filled
// box and a text cut off at the sides of its box.
TReportPage drawingPage()
{
    TReportPage page(1, QSizeF(210, 297));
    const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    for (int i = 0; i < 5; ++i) {
        TReportPageItem line = shapeItem(TReportPageItem::Kind::Line, QRectF(), 1.2, styles[i]);
        line.line = QLineF(20, 20 + 10 * i, 190, 20 + 10 * i);
        page.addItem(std::move(line));
    }
    page.addItem(shapeItem(TReportPageItem::Kind::Rectangle, QRectF(20, 80, 50, 30), 1.0, Qt::SolidLine));
    page.addItem(shapeItem(TReportPageItem::Kind::RoundRectangle, QRectF(80, 80, 50, 30), 1.5, Qt::SolidLine,
                           QColor(250, 200, 0)));
    page.addItem(shapeItem(TReportPageItem::Kind::RoundRectangle, QRectF(140, 80, 3, 30), 0.0, Qt::NoPen,
                           QColor(0, 160, 0)));
    page.addItem(shapeItem(TReportPageItem::Kind::Ellipse, QRectF(20, 120, 60, 40), 1.0, Qt::DashLine,
                           QColor(180, 220, 255)));
    page.addItem(shapeItem(TReportPageItem::Kind::Ellipse, QRectF(100, 120, 30, 30), 2.0, Qt::SolidLine));
    page.addItem(shapeItem(TReportPageItem::Kind::Rectangle, QRectF(20, 180, 80, 40), 0.0, Qt::NoPen,
                           QColor(230, 60, 60)));
    QImage logo(40, 20, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter paint(&logo);
    paint.fillRect(0, 0, 20, 20, QColor(0, 90, 160, 128));
    paint.fillRect(20, 0, 20, 20, QColor(255, 255, 255, 255));
    paint.end();
    TReportPageItem image;
    image.kind = TReportPageItem::Kind::Image;
    image.rect = QRectF(30, 190, 80, 40);
    image.image = std::make_shared<const QImage>(logo);
    page.addItem(std::move(image));
    page.addItem(textItem(QStringLiteral("Abgeschnitten WWWWWWWWWWWW"), QRectF(120, 190, 40, 12), 28, true));
    TReportPageItem right = textItem(QStringLiteral("Rechts"), QRectF(120, 240, 70, 12), 20);
    right.alignment = Qt::AlignRight | Qt::AlignVCenter;
    page.addItem(std::move(right));
    return page;
}

QByteArray writtenAs(const std::vector<TReportPage> &pages, TReportPdfWriter::Output output)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TReportPdfWriter writer(&buffer, QStringLiteral("Formen"), QStringLiteral("Kassenwart"), 1, output);
    for (const TReportPage &page : pages)
        EXPECT_TRUE(writer.addPage(page));
    EXPECT_TRUE(writer.finish());
    EXPECT_EQ(writer.failure(), TReportPdfWriter::Failure::None);
    return buffer.data();
}

// The first page rendered in grey at a low resolution.
QImage rendered(const QByteArray &pdf, const QTemporaryDir &dir, const QString &name)
{
    const QString file = dir.filePath(name + QStringLiteral(".pdf"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"),
                                                QStringLiteral("-singlefile"), file, dir.filePath(name)});
    EXPECT_TRUE(process.waitForFinished(30000));
    return QImage(dir.filePath(name + QStringLiteral(".pgm")));
}

} // namespace

// Lines, dashes, round corners, ellipses, fills, an image with its
// transparency and a cut-off text look as the platform's painting shows
// them: at 40 dpi hardly a pixel differs.
TEST(ReportPdf, ShapesImagesAndCutOffTextsLookAsPainted)
{
    QTemporaryDir dir;
    const std::vector<TReportPage> pages{drawingPage()};
    const QImage own = rendered(writtenAs(pages, TReportPdfWriter::Output::Own), dir, QStringLiteral("eigen"));
    const QImage painted = rendered(writtenAs(pages, TReportPdfWriter::Output::Platform), dir, QStringLiteral("gemalt"));
    ASSERT_FALSE(own.isNull());
    ASSERT_EQ(own.size(), painted.size());
    qsizetype differing = 0;
    qsizetype inked = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            const int a = qGray(own.pixel(x, y));
            const int b = qGray(painted.pixel(x, y));
            differing += std::abs(a - b) > 40 ? 1 : 0;
            inked += b < 200 ? 1 : 0;
        }
    EXPECT_GT(inked, 2000);
    EXPECT_LT(differing, 20) << "of " << own.width() * own.height() << " pixels";
}

// A page holding what the own output cannot write exactly is painted alone
// with the platform's writer, and the log says so: see-through texts, a bold
// Qt makes up from a regular face, a line of a dash pattern of its own. The
// other pages are written as ever, and the file is whole. Tabs and line
// breaks, which the painter draws as spaces, and underlined texts the own
// output writes itself.
TEST(ReportPdf, PagesTheOwnOutputCannotWriteArePaintedAlone)
{
    struct TCase
    {
        const char *what;
        std::function<void(TReportPageItem &)> change;
        bool painted;
    };
    const TCase cases[] = {
        {"tab and line break", [](TReportPageItem &item) { item.text = QStringLiteral("Summe\tJanuar\n"); }, false},
        {"underlined",
         [](TReportPageItem &item) {
             auto font = std::make_shared<QFont>(*item.font);
             font->setUnderline(true);
             item.font = font;
         },
         false},
        {"see-through", [](TReportPageItem &item) { item.color = QColor(0, 0, 0, 100); }, true},
        {"bold made up",
         [](TReportPageItem &item) {
             auto font = std::make_shared<QFont>(QStringLiteral("DejaVu Math TeX Gyre"));
             font->setPointSizeF(12);
             font->setBold(true);
             item.font = font;
         },
         true},
        {"nothing", [](TReportPageItem &) {}, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TReportPage> pages;
        for (int i = 1; i <= 3; ++i) {
            TReportPage page(i, QSizeF(210, 297));
            page.addItem(textItem(QStringLiteral("Seite %1").arg(i), QRectF(20, 20, 80, 10), 12));
            TReportPageItem changed = textItem(QStringLiteral("Summe Januar"), QRectF(20, 40, 80, 10), 12);
            if (i == 3)
                c.change(changed);
            page.addItem(std::move(changed));
            pages.push_back(std::move(page));
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TReportPdfWriter::Failure failure = TReportPdfWriter::Failure::Page;
        QStringList notes;
        ASSERT_TRUE(ReportPdf::write(pages, &buffer, QStringLiteral("Liste"), QString(), &failure, &notes));
        EXPECT_EQ(failure, TReportPdfWriter::Failure::None);
        // the platform's writer shows glyph by glyph, the own output whole texts
        const QList<QByteArray> streams = flateStreams(buffer.data());
        ASSERT_GE(streams.size(), 3);
        for (const QByteArray &content : streams.mid(0, 2))
            EXPECT_FALSE(content.contains(" Tj")) << content.left(300).toStdString();
        EXPECT_EQ(std::any_of(streams.begin() + 2, streams.end(), [](const QByteArray &b) { return b.contains(" Tj"); }),
                  c.painted);
        EXPECT_EQ(notes, c.painted ? QStringList{QStringLiteral("PDF \"Liste\": Seite 3 enthält, was das Programm nicht "
                                                                "selbst schreiben kann, und wurde mit dem Schreiber von Qt "
                                                                "gemalt.")}
                                   : QStringList());
        QTemporaryDir dir;
        const QString file = writtenFile(dir, buffer.data());
        EXPECT_TRUE(popplerOutput(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).contains(
            QStringLiteral("No syntax or stream encoding errors")));
        const QStringList read = pdfPages(file);
        ASSERT_EQ(read.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(read[i].contains(QStringLiteral("Seite %1").arg(i + 1))) << read[i].toStdString();
        EXPECT_TRUE(read[2].contains(QStringLiteral("Summe"))) << read[2].toStdString();
        EXPECT_TRUE(read[1].contains(QStringLiteral("Summe Januar"))) << read[1].toStdString();
    }
    // a line of a pattern of its own, on the only page
    TReportPage page(1, QSizeF(210, 297));
    TReportPageItem line = shapeItem(TReportPageItem::Kind::Line, QRectF(), 1.0, Qt::CustomDashLine);
    line.line = QLineF(20, 20, 190, 20);
    page.addItem(std::move(line));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TReportPdfWriter writer(&buffer, QStringLiteral("Linie"), QString(), 1);
    EXPECT_TRUE(writer.addPage(page) && writer.finish());
    EXPECT_EQ(writer.notes().size(), 1);
    QTemporaryDir dir;
    EXPECT_EQ(pdfPages(writtenFile(dir, buffer.data())).size(), 1);
}
