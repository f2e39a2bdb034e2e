#include "platform/report/ReportPage.h"
#include "platform/report/ReportShaping.h"
#include "platform/report/ReportText.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// A painter on a PDF page as the writer's threads have it.
struct PdfPainter
{
    PdfPainter() : buffer(&bytes), writer((buffer.open(QIODevice::WriteOnly), &buffer))
    {
        writer.setResolution(1200);
        painter.begin(&writer);
    }

    QByteArray bytes;
    QBuffer buffer;
    QPdfWriter writer;
    QPainter painter;
};

struct TWhole
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    double width = 0;
};

// The text shaped whole, as drawing it does.
TWhole shapedWhole(const QString &text, const QFont &font, QPaintDevice *device)
{
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    TWhole out;
    for (const QGlyphRun &run : line.glyphRuns()) {
        out.glyphs << run.glyphIndexes();
        out.positions << run.positions();
    }
    out.width = line.naturalTextWidth();
    return out;
}

} // namespace

// Texts put together from pieces have every glyph and every place that
// shaping them whole gives: kerning pairs, ligatures, digits and signs alone
// and beside letters, umlauts, in the report fonts at the sizes they print.
TEST(ReportShaping, PiecesGiveTheGlyphsAndPlacesOfTheWholeText)
{
    const QStringList texte = {
        QStringLiteral("12345"), QStringLiteral("01.01.2024"), QStringLiteral("1.234.567,89"), QStringLiteral("-119,00"), QStringLiteral("-4,75"), QStringLiteral("7"),
        QStringLiteral("1"), QStringLiteral("11 17 71 77 111"), QStringLiteral("  19,00"), QStringLiteral("(4711) / 7% - 3"),
        QStringLiteral("4.711,00 \u00A7 12 \u00B0 \u00D7 \u00F7 \u00B1"), QStringLiteral("Buchung 12345 Vereinsbedarf"),
        QStringLiteral("AVATAR Tor Vogel Wald"), QStringLiteral("Te To Ty Va Vo We Yo LT L' r. y, 1T 7A"),
        QStringLiteral("Waffel fi fl ffi ffl Stoff"), QStringLiteral("\u00DCbungsleiterpauschale Ka\u00DFel M\u00FCller \u00C4rger"),
        QStringLiteral("  einger\u00FCckt"), QStringLiteral("(Soll) Euro"), QStringLiteral("USt. / VSt."),
        QStringLiteral("7% Kto.-Nr. 4711/12"), QStringLiteral("% A - Bereich"), QStringLiteral("12 St\u00FCck"),
        QStringLiteral("x"), QStringLiteral("Summe:"), QStringLiteral("\"9\" '10' [*] {+} <=> _#&@!?"),
    };
    PdfPainter pdf;
    QPdfWriter &writer = pdf.writer;
    QPainter &painter = pdf.painter;
    for (const QString &family : {QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")})
        for (const double size : {8.0, 10.0})
            for (const int style : {0, 1, 2, 3}) {
                QFont font(family);
                font.setPointSizeF(size);
                font.setBold(style & 1);
                font.setItalic(style & 2);
                painter.setFont(ReportPaint::paintFont(ReportText::outputFont(font)));
                TPieceShaper shaper(painter.font());
                for (int round = 0; round < 2; ++round)          // pieces new and kept
                    for (const QString &text : texte) {
                        const std::string name = text.toStdString() + " " + family.toStdString();
                        TPieceShaper::TGlyphs pieces;
                        ASSERT_TRUE(shaper.shape(text, &writer, pieces)) << name;
                        const TWhole whole = shapedWhole(text, painter.font(), &writer);
                        EXPECT_EQ(pieces.glyphs, whole.glyphs) << name;
                        EXPECT_EQ(pieces.positions, whole.positions) << name;
                        EXPECT_EQ(pieces.width, whole.width) << name;
                    }
            }
}

// What pieces cannot stand for is left to be shaped whole.
TEST(ReportShaping, TextsPiecesCannotStandForAreRefused)
{
    PdfPainter pdf;
    QPdfWriter &writer = pdf.writer;
    QPainter &painter = pdf.painter;
    painter.setFont(ReportPaint::paintFont(ReportText::outputFont(QFont(QStringLiteral("Arial"), 8))));
    TPieceShaper shaper(painter.font());
    TPieceShaper::TGlyphs out;
    for (const QString &text : {QString(), QStringLiteral("12 "), QStringLiteral("1\t2"), QStringLiteral("5 \u20AC"),
                                QStringLiteral("1\u00AD2"), QStringLiteral("Summe "),
                                QStringLiteral("\u0141\u00F3d\u017A"), QStringLiteral("e\u0301"), QStringLiteral("\u0395\u03BB\u03BB\u03AC\u03C2")})
        EXPECT_FALSE(shaper.shape(text, &writer, out)) << text.toStdString();
    QFont underlined = painter.font();
    underlined.setUnderline(true);
    EXPECT_FALSE(TPieceShaper(underlined).shape(QStringLiteral("100,00"), &writer, out));
}
