#include "platform/report/PdfDocument.h"
#include "platform/report/PdfFontSubset.h"

#include <QBuffer>
#include <QFont>
#include <QRawFont>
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

} // namespace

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
