#include "platform/report/ReportPage.h"
#include "platform/report/ReportShaping.h"
#include "platform/report/ReportText.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <random>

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


// The fonts and sizes reports print in.
std::vector<QFont> reportFonts()
{
    std::vector<QFont> out;
    for (const QString &family : {QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")})
        for (const double size : {8.0, 10.0})
            for (const int style : {0, 1, 2, 3}) {
                QFont font(family);
                font.setPointSizeF(size);
                font.setBold(style & 1);
                font.setItalic(style & 2);
                out.push_back(ReportPaint::paintFont(ReportText::outputFont(font)));
            }
    return out;
}

// Texts of words, numbers and signs drawn from the characters pieces take,
// the same for every run.
QStringList randomTexts(int count, unsigned seed)
{
    QString alphabet;
    for (char16_t c = 0x21; c <= 0xFF; ++c)
        if ((c < 0x7F || c >= 0xA0) && c != 0xAD && c != 0xA0)
            alphabet += QChar(c);
    std::mt19937 random(seed);
    const auto any = [&random](qsizetype n) { return qsizetype(random() % size_t(n)); };
    const QString letters = QStringLiteral("aeinrstuloAVTWYfFLPkKv\u00E4\u00F6\u00FC\u00DF");
    QStringList out;
    for (int i = 0; i < count; ++i) {
        QString text;
        const int words = 1 + int(any(6));
        for (int w = 0; w < words; ++w) {
            if (w > 0)
                text += QLatin1Char(' ');
            const qsizetype length = 1 + any(9);
            for (qsizetype k = 0; k < length; ++k) {
                const int kind = int(any(4));
                if (kind == 0)
                    text += alphabet.at(any(alphabet.size()));
                else if (kind == 1)
                    text += QChar(u'0' + char16_t(any(10)));
                else
                    text += letters.at(any(letters.size()));
            }
        }
        out << text;
    }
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
    for (const QFont &font : reportFonts()) {
        painter.setFont(font);
        TPieceShaper shaper(painter.font());
        for (int round = 0; round < 2; ++round)          // pieces new and kept
            for (const QString &text : texte) {
                const std::string name = text.toStdString() + " " + font.family().toStdString();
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

// Random texts of letters, digits and signs come out of the pieces as they
// come out of the whole line, in every report font: the pairs and runs the
// face shapes itself place each glyph where the painter's layout does.
TEST(ReportShaping, RandomTextsFromPiecesMatchTheWholeLine)
{
    PdfPainter pdf;
    const QStringList texts = randomTexts(400, 4711);
    for (const QFont &font : reportFonts()) {
        TPieceShaper shaper(font);
        const std::string name = font.family().toStdString() + " " + std::to_string(font.pixelSize()) + " "
                                 + std::to_string(font.bold()) + std::to_string(font.italic());
        for (const QString &text : texts) {
            TPieceShaper::TGlyphs pieces;
            ASSERT_TRUE(shaper.shape(text, &pdf.writer, pieces)) << text.toStdString() << " " << name;
            const TWhole whole = shapedWhole(text, font, &pdf.writer);
            EXPECT_EQ(pieces.glyphs, whole.glyphs) << text.toStdString() << " " << name;
            EXPECT_EQ(pieces.positions, whole.positions) << text.toStdString() << " " << name;
            EXPECT_EQ(pieces.width, whole.width) << text.toStdString() << " " << name;
        }
    }
}

// Once its single characters are known, the report font's texts are put
// together without Qt laying out anything: pairs, kerned runs and numbers
// beside letters are shaped in the face itself.
TEST(ReportShaping, KnownCharactersNeedNoLayoutByQt)
{
    PdfPainter pdf;
    const QFont font = reportFonts().front();
    TPieceShaper shaper(font);
    TPieceShaper::TGlyphs pieces;
    for (char16_t c = 0x21; c <= 0xFF; ++c)
        shaper.shape(QString(QChar(c)), &pdf.writer, pieces);
    ASSERT_TRUE(shaper.shape(QStringLiteral("a b"), &pdf.writer, pieces));
    const int singles = shaper.laidOut();
    for (const QString &text : randomTexts(400, 815) + QStringList{QStringLiteral("Rechnung RE-2024-00017 Vereinsbedarf"),
                                                                  QStringLiteral("AVATAR Tor Vogel Wald 1T 7A")})
        ASSERT_TRUE(shaper.shape(text, &pdf.writer, pieces)) << text.toStdString();
    EXPECT_EQ(shaper.laidOut(), singles);
}

// Numbers among words are cut into their digits where the face sets them
// apart: booking texts that differ in their number need no run shaped anew.
TEST(ReportShaping, NumbersAmongWordsArePutTogetherFromTheirDigits)
{
    PdfPainter pdf;
    const QFont font = reportFonts().front();
    TPieceShaper shaper(font);
    TPieceShaper::TGlyphs pieces;
    ASSERT_TRUE(shaper.shape(QStringLiteral("Buchung 11 1234567890 Vereinsbedarf"), &pdf.writer, pieces));
    const int runs = shaper.runsShaped();
    for (int i = 1; i <= 50; ++i) {
        const QString text = QStringLiteral("Buchung %1 Vereinsbedarf").arg(i * 7919);
        ASSERT_TRUE(shaper.shape(text, &pdf.writer, pieces));
        const TWhole whole = shapedWhole(text, font, &pdf.writer);
        EXPECT_EQ(pieces.glyphs, whole.glyphs) << text.toStdString();
        EXPECT_EQ(pieces.positions, whole.positions) << text.toStdString();
    }
    EXPECT_EQ(shaper.runsShaped(), runs);
}

// A character the font lacks comes from another face, as Qt chooses it: a
// text with one is left to be shaped whole, also where the font has all
// the others (this face has no superscript two).
TEST(ReportShaping, CharactersFromAnotherFaceAreLeftToTheWholeLine)
{
    PdfPainter pdf;
    QFont math(QStringLiteral("DejaVu Math TeX Gyre"));
    math.setPointSizeF(10);
    pdf.painter.setFont(ReportPaint::paintFont(math));
    const QFont font = pdf.painter.font();
    ASSERT_FALSE(QRawFont::fromFont(font).supportsCharacter(QChar(0xB2)));
    TPieceShaper shaper(font);
    TPieceShaper::TGlyphs pieces;
    for (const QString &text : {QStringLiteral("Raum 12 m\u00B2 Wand"), QStringLiteral("Fl\u00E4che m\u00B2"), QStringLiteral("m\u00B2")}) {
        const TWhole whole = shapedWhole(text, font, &pdf.writer);
        if (shaper.shape(text, &pdf.writer, pieces)) {
            EXPECT_FALSE(pieces.glyphs.contains(0u)) << text.toStdString();
            EXPECT_EQ(pieces.glyphs, whole.glyphs) << text.toStdString();
            EXPECT_EQ(pieces.positions, whole.positions) << text.toStdString();
        }
    }
}
