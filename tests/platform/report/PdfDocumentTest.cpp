#include "ReportPdfSupport.h"

#include "platform/report/PdfDocument.h"
#include "platform/report/PdfFontSubset.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// A page showing "A" in face 0.
TPdfPage pageOfFaceZero(quint32 glyph)
{
    TPdfPage page;
    page.mediaBox = QRectF(0, 0, 595, 842);
    QByteArray content = qCompress(QByteArray("BT /F0 12 Tf 1 0 0 1 72 720 Tm [<")
                                   + QByteArray::number(glyph, 16).rightJustified(4, '0') + ">]TJ ET");
    content.remove(0, 4);
    page.content = content;
    page.faces = {0};
    page.glyphs = {{0, glyph, QStringLiteral("A")}};
    return page;
}

const QDateTime kCreated(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc());

// The document finished into path; false when it was not written.
bool finishInto(TPdfDocument &document, const QDateTime &created, const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && document.finish(created, file) == TPdfDocument::Finish::Written;
}

} // namespace

// A document without pages is one blank A4 page that a validator passes and
// a second reader draws without a word: its page holds no stream to unpack.
TEST(PdfDocument, AnEmptyDocumentIsABlankPageEveryReaderOpens)
{
    TPdfFonts fonts;
    TPdfDocument document(fonts, QStringLiteral("Leer"), QString(), QStringLiteral("Test"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("leer.pdf"));
    ASSERT_TRUE(finishInto(document, kCreated, path));
    EXPECT_EQ(pdfFehler(path).toStdString(), "");
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("\\nPages: +1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("\\nPage size: +[\\d.]+ x [\\d.]+ pts \\(A4\\)\\n"))))
        << info.toStdString();
}

// The information names the report by its title and the program with its
// version as what made the file; the trailer carries the file's identifier,
// which another document or another moment changes. The font's objects lie
// where the cross-reference table says.
TEST(PdfDocument, TheFileNamesItsTitleAndTheProgramAndCarriesAnIdentifier)
{
    QFont sans(QStringLiteral("Liberation Sans"));
    sans.setPixelSize(50);
    const QRawFont face = QRawFont::fromFont(sans);
    const quint32 glyph = face.glyphIndexesForString(QStringLiteral("A")).value(0);
    const auto written = [&](const QString &title, const QDateTime &created, const QString &path) {
        TPdfFonts fonts;
        fonts.faceOf(face);
        TPdfDocument document(fonts, title, QStringLiteral("Kassenwart"), QStringLiteral("Test"));
        document.addPage(pageOfFaceZero(glyph));
        return finishInto(document, created, path);
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.pdf"));
    ASSERT_TRUE(written(QStringLiteral("Journal Sachkonten Übersicht"), kCreated, path));
    EXPECT_EQ(pdfFehler(path).toStdString(), "");
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("(^|\\n)Title: +Journal Sachkonten Übersicht\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("\\nProducer: +QVR Vereins-Dorvo ")
                                                 + QRegularExpression::escape(QStringLiteral(QVR_PROGRAM_VERSION))
                                                 + QStringLiteral("\\n"))))
        << info.toStdString();

    const auto identifier = [](const QString &file) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        static const QRegularExpression id(QStringLiteral("trailer\\n<<.* /ID \\[<([0-9A-F]{32})> <\\1>\\] >>\\n"));
        return id.match(QString::fromLatin1(f.readAll())).captured(1);
    };
    const QString id = identifier(path);
    EXPECT_FALSE(id.isEmpty());
    const QString andererTitel = dir.filePath(QStringLiteral("titel.pdf"));
    const QString spaeter = dir.filePath(QStringLiteral("spaeter.pdf"));
    ASSERT_TRUE(written(QStringLiteral("Journal Finanzkonten"), kCreated, andererTitel));
    ASSERT_TRUE(written(QStringLiteral("Journal Sachkonten Übersicht"), kCreated.addSecs(1), spaeter));
    EXPECT_NE(identifier(andererTitel), id);
    EXPECT_NE(identifier(spaeter), id);
    EXPECT_FALSE(identifier(spaeter).isEmpty());
}

// A font whose objects cannot be made (zlib found no memory for them) has the
// document refused with nothing on the device: its reserved objects without
// their bytes would be a broken file reported as written.
TEST(PdfDocument, AFontWithoutObjectsLeavesTheDeviceUntouched)
{
    struct TCase
    {
        const char *what;
        QRawFont face;
        TPdfDocument::Finish expected;
    };
    QFont sans(QStringLiteral("Liberation Sans"));
    sans.setPixelSize(50);
    const TCase cases[] = {
        // a face that gives no objects takes number 0 all the same
        {"no objects", QRawFont(), TPdfDocument::Finish::Font},
        {"objects", QRawFont::fromFont(sans), TPdfDocument::Finish::Written},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        TPdfFonts fonts;
        fonts.faceOf(c.face);
        ASSERT_EQ(fonts.count(), 1);
        TPdfDocument document(fonts, QStringLiteral("Liste"), QString(), QStringLiteral("Test"));
        document.addPage(pageOfFaceZero(c.face.isValid() ? c.face.glyphIndexesForString(QStringLiteral("A")).value(0) : 36));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_EQ(document.finish(QDateTime(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc()), buffer), c.expected);
        EXPECT_EQ(buffer.data().isEmpty(), c.expected != TPdfDocument::Finish::Written);
    }
}
