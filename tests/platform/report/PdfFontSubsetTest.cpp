#include "ReportPdfSupport.h"

#include "platform/report/PdfFontSubset.h"

#include <QFile>
#include <QFont>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>

namespace {

QRawFont reportFace(const QString &family, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(50);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QRawFont::fromFont(font);
}

// The stream of object number in objects(), unpacked.
QByteArray streamOf(const QByteArray &objects, int number)
{
    const qsizetype object = objects.indexOf(QByteArray::number(number) + " 0 obj\n");
    if (object < 0)
        return {};
    const QRegularExpression length(QStringLiteral("/Length (\\d+)"));
    const QRegularExpressionMatch match = length.match(QString::fromLatin1(objects.mid(object, 200)));
    const qsizetype start = objects.indexOf("stream\n", object) + 7;
    if (!match.hasMatch() || start < 7)
        return {};
    QByteArray packed(4, '\0');
    qToBigEndian<quint32>(1 << 20, packed.data());
    packed.append(objects.mid(start, match.captured(1).toLongLong()));
    return qUncompress(packed);
}

quint32 sum(const QByteArray &data, qsizetype offset, qsizetype length)
{
    quint32 total = 0;
    for (qsizetype i = 0; i < length; i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | quint8(i + k < length ? data[offset + i + k] : 0);
        total += word;
    }
    return total;
}

quint32 be32(const QByteArray &data, qsizetype offset)
{
    return qFromBigEndian<quint32>(data.constData() + offset);
}

// A font file with fn applied to one of its tables (found by tag) as it
// lies in the file: fn gets the file, the table's offset and its directory
// entry's offset.
QByteArray bent(QByteArray file, const char *tag, const std::function<void(QByteArray &, qsizetype, qsizetype)> &fn)
{
    const int count = qFromBigEndian<quint16>(file.constData() + 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 12 + 16 * i;
        if (file.mid(entry, 4) == QByteArray(tag, 4))
            fn(file, be32(file, entry + 8), entry);
    }
    return file;
}

void put16(QByteArray &file, qsizetype offset, quint16 value)
{
    qToBigEndian<quint16>(value, file.data() + offset);
}

// The face's file, put together again from its tables.
QByteArray wholeFile(const QRawFont &face)
{
    static const char *tags[] = {"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx",
                                 "loca", "maxp", "name", "post", "prep"};
    QByteArray file;
    const int count = 13;
    file.append("\0\1\0\0", 4);
    const char header[] = {0, count, 0, static_cast<char>(128), 0, 3, 0, static_cast<char>(count * 16 - 128)};
    file.append(header, 8);
    QByteArray body;
    qsizetype offset = 12 + 16 * count;
    for (const char *tag : tags) {
        const QByteArray table = face.fontTable(tag);
        QByteArray entry(16, '\0');
        memcpy(entry.data(), tag, 4);
        qToBigEndian<quint32>(quint32(offset + body.size()), entry.data() + 8);
        qToBigEndian<quint32>(quint32(table.size()), entry.data() + 12);
        file.append(entry);
        body.append(table);
        while (body.size() % 4)
            body.append('\0');
    }
    return file + body;
}

// A one-page document showing the glyphs (hexadecimal, four digits each)
// in the subset's font, written to path.
bool writeOnePage(const QString &path, const TPdfFontSubset &subset, const QByteArray &shown)
{
    const QByteArray content = "BT /F1 6 Tf 20 700 Td <" + shown + "> Tj ET\n";
    const TPdfFontSubset::TObjects font = subset.objects(5);
    QList<QByteArray> objects = {
        "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n",
        "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n",
        "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>\nendobj\n",
        "4 0 obj\n<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
            + "endstream\nendobj\n",
    };
    QByteArray pdf("%PDF-1.4\n");
    QList<qsizetype> offsets;
    for (const QByteArray &object : objects) {
        offsets << pdf.size();
        pdf.append(object);
    }
    // the font's objects where the subset says they begin
    for (const qsizetype at : font.offsets)
        offsets << pdf.size() + at;
    pdf.append(font.bytes);
    const qsizetype xref = pdf.size();
    pdf.append("xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n");
    for (qsizetype offset : offsets)
        pdf.append(QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n");
    pdf.append("trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
               + QByteArray::number(xref) + "\n%%EOF\n");
    QFile out(path);
    return !font.bytes.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(pdf) == pdf.size();
}

const QString kText = QStringLiteral("Grüße für 12,50 € – Maßstab Äpfel Öl Übung äöü ÄÖÜ");

} // namespace

// The subset loads as a font again, draws every glyph used (composites such
// as "Ä" with their parts) and advances as the face does, empties the
// others, and its checksums hold.
TEST(PdfFontSubset, TheSubsetDrawsAndAdvancesEveryGlyphUsedAsTheFaceDoes)
{
    const struct
    {
        const char *family;
        bool bold;
    } faces[] = {{"Liberation Sans", false}, {"Liberation Sans", true}, {"Liberation Serif", false},
                 {"Liberation Mono", false}, {"DejaVu Sans", false}};
    for (const auto &f : faces) {
        SCOPED_TRACE(f.family);
        const QRawFont face = reportFace(QString::fromLatin1(f.family), f.bold);
        ASSERT_TRUE(face.isValid());
        TPdfFontSubset subset(face);
        ASSERT_TRUE(subset.usable());
        const QList<quint32> glyphs = face.glyphIndexesForString(kText);
        for (int i = 0; i < glyphs.size(); ++i)
            subset.use(glyphs[i], QStringView(kText).mid(i, 1));

        const QByteArray file = streamOf(subset.objects(7).bytes, 10);
        ASSERT_FALSE(file.isEmpty());
        const QRawFont loaded(file, 50, QFont::PreferNoHinting);
        ASSERT_TRUE(loaded.isValid());
        const QList<QPointF> advances = face.advancesForGlyphIndexes(glyphs);
        const QList<QPointF> loadedAdvances = loaded.advancesForGlyphIndexes(glyphs);
        // At one pixel a font unit the advances are the font's own numbers.
        QRawFont design(face);
        design.setPixelSize(face.unitsPerEm());
        const QList<QPointF> designAdvances = design.advancesForGlyphIndexes(glyphs);
        for (int i = 0; i < glyphs.size(); ++i) {
            SCOPED_TRACE(kText.mid(i, 1).toStdString());
            EXPECT_FALSE(loaded.pathForGlyph(glyphs[i]).isEmpty() && !kText.at(i).isSpace());
            EXPECT_EQ(loaded.pathForGlyph(glyphs[i]), face.pathForGlyph(glyphs[i]));
            EXPECT_DOUBLE_EQ(loadedAdvances[i].x(), advances[i].x());
            EXPECT_NEAR(subset.width(glyphs[i]), designAdvances[i].x() * 1000 / face.unitsPerEm(), 0.0005);
        }
        const quint32 unused = face.glyphIndexesForString(QStringLiteral("Q")).value(0);
        EXPECT_FALSE(face.pathForGlyph(unused).isEmpty());
        EXPECT_TRUE(loaded.pathForGlyph(unused).isEmpty());

        EXPECT_EQ(sum(file, 0, file.size()), 0xB1B0AFBAu);
        const int count = qFromBigEndian<quint16>(file.constData() + 4);
        for (int i = 0; i < count; ++i) {
            const qsizetype entry = 12 + 16 * i;
            const quint32 offset = be32(file, entry + 8);
            SCOPED_TRACE(file.mid(entry, 4).toStdString());
            EXPECT_EQ(offset % 4, 0u);
            ASSERT_LE(offset + be32(file, entry + 12), quint32(file.size()));
            if (file.mid(entry, 4) != "head") {
                EXPECT_EQ(sum(file, offset, be32(file, entry + 12)), be32(file, entry + 4));
            }
        }
    }
}

// A one-page document of the font's objects reads back as the text shown,
// with umlauts, ß, € and a ligature, and lists the font as an embedded
// subset with its characters.
TEST(PdfFontSubset, AOnePageDocumentReadsBackAsItsTextWithTheFontEmbedded)
{
    const struct
    {
        const char *family;
        bool ligature;
    } faces[] = {{"Liberation Sans", false}, {"Liberation Serif", false}, {"DejaVu Sans", true}};
    for (const auto &[family, withLigature] : faces) {
        SCOPED_TRACE(family);
        const QRawFont face = reportFace(QString::fromLatin1(family));
        TPdfFontSubset subset(face);
        ASSERT_TRUE(subset.usable());

        // "fi" as its ligature glyph where the face has one, the rest glyph by glyph.
        QTextLayout layout(QStringLiteral("fi"), QFont(QString::fromLatin1(family)));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<quint32> ligature = layout.glyphRuns().value(0).glyphIndexes();
        ASSERT_EQ(ligature.size(), withLigature ? 1 : 2);

        QByteArray shown;
        const auto show = [&](quint32 glyph, QStringView text) {
            subset.use(glyph, text);
            char hex[5];
            qsnprintf(hex, sizeof hex, "%04X", glyph);
            shown.append(hex);
        };
        // Digits and letters stand in the report fonts side by side, as ranges.
        const QString before = kText + QStringLiteral(" 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz Kassen");
        const QList<quint32> glyphs = face.glyphIndexesForString(before);
        for (int i = 0; i < glyphs.size(); ++i)
            show(glyphs[i], QStringView(before).mid(i, 1));
        if (withLigature) {
            show(ligature[0], u"fi");
        } else {
            show(ligature[0], u"f");
            show(ligature[1], u"i");
        }
        const QString after = QStringLiteral("nanzen");
        const QList<quint32> rest = face.glyphIndexesForString(after);
        for (int i = 0; i < rest.size(); ++i)
            show(rest[i], QStringView(after).mid(i, 1));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("schrift.pdf"));
        ASSERT_TRUE(writeOnePage(path, subset, shown));

        const QString text = popplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        EXPECT_EQ(text.trimmed().toStdString(), (before + QStringLiteral("finanzen")).toStdString());
        const QString fonts = popplerOutput(QStringLiteral("pdffonts"), {path});
        const QRegularExpression listed(QStringLiteral("\\n[A-Z]{6}\\+%1\\s+CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes\\s")
                                            .arg(QString(family).remove(QLatin1Char(' '))));
        EXPECT_TRUE(fonts.contains(listed)) << fonts.toStdString();
        EXPECT_EQ(pdfFehler(path).toStdString(), "");
    }
}

// A face of CFF outlines (Nimbus Sans of the URW fonts, an OpenType file)
// is embedded as its bare CFF, which finds glyphs by their index as the
// pages name them: the program draws every glyph used as the face does and
// empties the others, and a one-page document reads back as its text with
// the font listed as an embedded subset, passed by a validator and drawn by
// a second reader without a word.
TEST(PdfFontSubset, AFaceOfCffOutlinesIsEmbeddedAsItsCff)
{
    const QRawFont face(QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"), 50,
                        QFont::PreferNoHinting);
    ASSERT_TRUE(face.isValid());
    ASSERT_FALSE(face.fontTable("CFF ").isEmpty());
    ASSERT_TRUE(face.fontTable("glyf").isEmpty());
    TPdfFontSubset subset(face);
    ASSERT_TRUE(subset.usable());
    const QList<quint32> glyphs = face.glyphIndexesForString(kText);
    QByteArray shown;
    for (int i = 0; i < glyphs.size(); ++i) {
        subset.use(glyphs[i], QStringView(kText).mid(i, 1));
        char hex[5];
        qsnprintf(hex, sizeof hex, "%04X", glyphs[i]);
        shown.append(hex);
    }

    const QByteArray objects = subset.objects(5).bytes;
    EXPECT_TRUE(objects.contains("/Subtype /CIDFontType0 ")) << objects.left(600).toStdString();
    EXPECT_FALSE(objects.contains("/CIDToGIDMap"));
    EXPECT_TRUE(objects.contains("/FontFile3 8 0 R"));
    EXPECT_TRUE(objects.contains("/Subtype /CIDFontType0C"));
    const QRawFont loaded(streamOf(objects, 8), 50, QFont::PreferNoHinting);
    ASSERT_TRUE(loaded.isValid());
    for (int i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE(kText.mid(i, 1).toStdString());
        EXPECT_FALSE(loaded.pathForGlyph(glyphs[i]).isEmpty() && !kText.at(i).isSpace());
        EXPECT_EQ(loaded.pathForGlyph(glyphs[i]), face.pathForGlyph(glyphs[i]));
    }
    const quint32 unused = face.glyphIndexesForString(QStringLiteral("Q")).value(0);
    EXPECT_FALSE(face.pathForGlyph(unused).isEmpty());
    EXPECT_TRUE(loaded.pathForGlyph(unused).isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cff.pdf"));
    ASSERT_TRUE(writeOnePage(path, subset, shown));
    EXPECT_EQ(popplerOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).trimmed().toStdString(),
              kText.toStdString());
    const QString fonts = popplerOutput(QStringLiteral("pdffonts"), {path});
    EXPECT_TRUE(fonts.contains(QRegularExpression(QStringLiteral("\\n[A-Z]{6}\\+NimbusSans-Regular\\s+CID Type 0C\\s+Identity-H\\s+yes\\s+yes\\s+yes\\s"))))
        << fonts.toStdString();
    EXPECT_EQ(pdfFehler(path).toStdString(), "");
}

// The tag follows the glyphs used: the same glyphs give the same objects.
TEST(PdfFontSubset, TheSameGlyphsGiveTheSameObjects)
{
    const QRawFont face = reportFace(QStringLiteral("Liberation Sans"));
    TPdfFontSubset one(face);
    TPdfFontSubset two(face);
    TPdfFontSubset other(face);
    const QList<quint32> glyphs = face.glyphIndexesForString(kText);
    for (int i = glyphs.size() - 1; i >= 0; --i)
        one.use(glyphs[i], QStringView(kText).mid(i, 1));
    for (int i = 0; i < glyphs.size(); ++i) {
        two.use(glyphs[i], QStringView(kText).mid(i, 1));
        other.use(glyphs[i], QStringView(kText).mid(i, 1));
    }
    other.use(face.glyphIndexesForString(QStringLiteral("Q")).value(0), u"Q");
    EXPECT_EQ(one.objects(1).bytes, two.objects(1).bytes);
    const QRegularExpression tag(QStringLiteral("/BaseFont /([A-Z]{6})\\+LiberationSans "));
    const QString tagOne = tag.match(QString::fromLatin1(one.objects(1).bytes)).captured(1);
    const QString tagOther = tag.match(QString::fromLatin1(other.objects(1).bytes)).captured(1);
    EXPECT_FALSE(tagOne.isEmpty());
    EXPECT_FALSE(tagOther.isEmpty());
    EXPECT_NE(tagOne, tagOther);
}

// The widths array gives every glyph used exactly the width pages place it
// by, and the default width is the width of a glyph the font does not have.
TEST(PdfFontSubset, TheWidthsArrayGivesTheWidthsPagesPlaceGlyphsBy)
{
    for (const char *family : {"Liberation Sans", "Liberation Mono", "DejaVu Sans"}) {
        SCOPED_TRACE(family);
        const QRawFont face = reportFace(QString::fromLatin1(family));
        TPdfFontSubset subset(face);
        const QString text = kText + QStringLiteral(" 0123456789 Kassenbuch");
        const QList<quint32> glyphs = face.glyphIndexesForString(text);
        for (int i = 0; i < glyphs.size(); ++i)
            subset.use(glyphs[i], QStringView(text).mid(i, 1));
        const QString objects = QString::fromLatin1(subset.objects(1).bytes);

        const QRegularExpressionMatch dw = QRegularExpression(QStringLiteral("/DW ([0-9.]+)")).match(objects);
        ASSERT_TRUE(dw.hasMatch());
        EXPECT_EQ(dw.captured(1).toDouble(), subset.width(0xFFFFFF));
        const QRegularExpressionMatch w = QRegularExpression(QStringLiteral("/W \\[(.*?)\\]\\s*>>")).match(objects);
        ASSERT_TRUE(w.hasMatch());
        QHash<quint32, double> listed;
        const QRegularExpression run(QStringLiteral("(\\d+) \\[([^\\]]*)\\]"));
        for (auto it = run.globalMatch(w.captured(1)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            quint32 glyph = m.captured(1).toUInt();
            for (const QString &number : m.captured(2).split(QLatin1Char(' ')))
                listed.insert(glyph++, number.toDouble());
        }
        EXPECT_EQ(listed.size(), QSet<quint32>(glyphs.cbegin(), glyphs.cend()).size());
        for (quint32 glyph : glyphs) {
            ASSERT_TRUE(listed.contains(glyph)) << glyph;
            EXPECT_EQ(listed.value(glyph), subset.width(glyph)) << glyph;
        }
    }
}

// Readers place the boxes of words by the descriptor's ascent and descent:
// they keep their fractions (Liberation Sans: 2048 units to the em, ascender
// 1854, descender -434, box -1114 -621 2666 2007), as the painted documents
// have them.
TEST(PdfFontSubset, TheDescriptorKeepsTheFractionsOfTheFaceMetrics)
{
    const QRawFont face = reportFace(QStringLiteral("Liberation Sans"));
    TPdfFontSubset subset(face);
    subset.use(face.glyphIndexesForString(QStringLiteral("A")).value(0), u"A");
    const QByteArray objects = subset.objects(1).bytes;
    EXPECT_TRUE(objects.contains("/Ascent 905.273 /Descent -211.914 ")) << objects.toStdString();
    EXPECT_TRUE(objects.contains("/FontBBox [-543.945 -303.223 1301.758 979.98]")) << objects.toStdString();
}

// A face that asks for its OS/2 typographic metrics (USE_TYPO_METRICS, as
// Lohit Devanagari does) is set with them, so the descriptor gives them too:
// Liberation Sans with the flag, typographic ascender 1491, descender -431
// of 2048 units to the em. Otherwise the word boxes would differ from the
// painted file's.
TEST(PdfFontSubset, TheDescriptorTakesTheTypographicMetricsAFaceAsksFor)
{
    const QRawFont face = reportFace(QStringLiteral("Liberation Sans"));
    QByteArray file;
    {
        QFile f(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        file = f.readAll();
    }
    // the table directory: the OS/2 table's offset, then its fsSelection's flag
    const auto u16 = [&file](qsizetype at) { return (quint8(file[at]) << 8) | quint8(file[at + 1]); };
    qsizetype os2 = -1;
    for (int i = 0; i < u16(4); ++i)
        if (file.mid(12 + 16 * i, 4) == "OS/2")
            os2 = (qsizetype(u16(12 + 16 * i + 8)) << 16) | u16(12 + 16 * i + 10);
    ASSERT_GT(os2, 0);
    file[os2 + 63] = char(quint8(file[os2 + 63]) | 0x80);
    const QRawFont typo(file, face.pixelSize(), QFont::PreferNoHinting);
    ASSERT_TRUE(typo.isValid());
    TPdfFontSubset subset(typo);
    subset.use(typo.glyphIndexesForString(QStringLiteral("A")).value(0), u"A");
    const QByteArray objects = subset.objects(1).bytes;
    EXPECT_TRUE(objects.contains("/Ascent 728.027 /Descent -210.449 ")) << objects.toStdString();
}

// A bold or slant Qt makes up from a regular face as it paints (DejaVu Math
// TeX Gyre has only a regular) is not usable: its tables hold upright,
// regular glyphs. Faces that are bold or italic themselves are.
TEST(PdfFontSubset, ABoldOrSlantQtMakesUpIsNotUsable)
{
    struct TCase
    {
        const char *family;
        bool bold;
        bool italic;
        bool usable;
    };
    const TCase cases[] = {
        {"DejaVu Math TeX Gyre", false, false, true}, {"DejaVu Math TeX Gyre", true, false, false},
        {"DejaVu Math TeX Gyre", false, true, false}, {"Liberation Sans", true, false, true},
        {"Liberation Serif", false, true, true},      {"DejaVu Sans", true, true, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        QFont font(QString::fromLatin1(c.family));
        font.setPixelSize(50);
        font.setBold(c.bold);
        font.setItalic(c.italic);
        const QRawFont face = QRawFont::fromFont(font);
        ASSERT_TRUE(face.familyName().startsWith(QString::fromLatin1(c.family))) << face.familyName().toStdString();
        EXPECT_EQ(TPdfFontSubset(face).usable(), c.usable);
    }
}

// The font program of objects made from number 1 loads as a font: HarfBuzz
// mends or refuses what is bent in the glyphs, and what it mends is a font.
::testing::AssertionResult loadsOrNone(const TPdfFontSubset &subset)
{
    const TPdfFontSubset::TObjects objects = subset.objects(1);
    if (objects.bytes.isEmpty())
        return ::testing::AssertionSuccess();
    if (!subset.usable())
        return ::testing::AssertionFailure() << "objects of a face that is not usable";
    if (!QRawFont(streamOf(objects.bytes, 4), 12).isValid())
        return ::testing::AssertionFailure() << "the subset is no font";
    return ::testing::AssertionSuccess();
}

// Tables the subset reads itself cut or bent, and faces that may not be
// embedded, are not usable; bent glyph data gives a subset that is a font,
// or none. None of them crashes; every bent file still loads as a font.
TEST(PdfFontSubset, MalformedOrRestrictedFacesAreNotUsable)
{
    const QRawFont liberation = reportFace(QStringLiteral("Liberation Sans"));
    const QByteArray file = wholeFile(liberation);
    ASSERT_TRUE(TPdfFontSubset(QRawFont(file, 12)).usable());

    // "Ä" is a composite: its first part's record follows its header.
    const quint32 composite = liberation.glyphIndexesForString(QStringLiteral("Ä")).value(0);
    const QByteArray loca = liberation.fontTable("loca");
    const qsizetype compositeAt = liberation.fontTable("head").at(51) == 1
                                      ? be32(loca, 4 * composite)
                                      : 2 * qFromBigEndian<quint16>(loca.constData() + 2 * composite);
    ASSERT_LT(qint16(qFromBigEndian<quint16>(liberation.fontTable("glyf").constData() + compositeAt)), 0);

    const auto setLength = [](quint32 length) {
        return [length](QByteArray &f, qsizetype, qsizetype entry) { qToBigEndian<quint32>(length, f.data() + entry + 12); };
    };
    const auto set16 = [](qsizetype at, quint16 value) {
        return [at, value](QByteArray &f, qsizetype table, qsizetype) { put16(f, table + at, value); };
    };
    const struct
    {
        const char *name;
        const char *tag;
        std::function<void(QByteArray &, qsizetype, qsizetype)> fn;
        bool glyphs;        // bent in the glyph data HarfBuzz reads
    } cases[] = {
        {"hmtx cut short", "hmtx", setLength(40), false},
        {"head not a head", "head", set16(12, 0x1234), false},
        {"OS/2 cut short", "OS/2", setLength(6), false},
        {"post cut short", "post", setLength(20), false},
        {"more metrics than glyphs", "hhea", set16(34, 0xF000), false},
        {"restricted licence", "OS/2", set16(8, 0x0002), false},
        {"no subsetting", "OS/2", set16(8, 0x0100), false},
        {"bitmaps only", "OS/2", set16(8, 0x0200), false},
        {"no glyf", "glyf", [](QByteArray &f, qsizetype, qsizetype entry) { f[entry] = 'x'; }, false},
        {"loca cut short", "loca", setLength(100), true},
        {"glyf cut short", "glyf", setLength(5000), true},
        {"loca going back", "loca", set16(20, 2), true},
        {"loca past glyf", "loca", set16(2 * 40, 0xFFFF), true},
        {"loca format unknown", "head", set16(50, 7), true},
        {"composite naming no glyph", "glyf", set16(compositeAt + 12, 0xFFF0), true},
        {"composite without end", "glyf", set16(compositeAt + 10, 0xFFFF), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QRawFont face(bent(file, c.tag, c.fn), 12);
        ASSERT_TRUE(face.isValid());
        TPdfFontSubset subset(face);
        subset.use(36, u"A");
        subset.use(composite, u"Ä");
        if (c.glyphs) {
            EXPECT_TRUE(loadsOrNone(subset));
        } else {
            EXPECT_FALSE(subset.usable());
            EXPECT_TRUE(subset.objects(1).bytes.isEmpty());
        }
    }
}

// Tables cut at any length or overwritten anywhere give a subset that is a
// font or none, but never a crash.
TEST(PdfFontSubset, CutOrOverwrittenTablesNeverCrash)
{
    const QRawFont liberation = reportFace(QStringLiteral("Liberation Sans"));
    const QByteArray file = wholeFile(liberation);
    const QList<quint32> glyphs = liberation.glyphIndexesForString(kText);
    int loaded = 0;
    for (const char *tag : {"head", "hhea", "maxp", "loca", "glyf", "hmtx", "OS/2", "post", "name"}) {
        const qsizetype length = liberation.fontTable(tag).size();
        for (int step = 0; step < 16; ++step) {
            const qsizetype at = length * step / 16;
            const QByteArray cut = bent(file, tag, [at](QByteArray &f, qsizetype, qsizetype entry) {
                qToBigEndian<quint32>(quint32(at), f.data() + entry + 12);
            });
            const QByteArray overwritten = bent(file, tag, [at, length](QByteArray &f, qsizetype table, qsizetype) {
                for (qsizetype i = at; i < std::min(at + 6, length); ++i)
                    f[table + i] = char(0xFF);
            });
            for (const QByteArray &data : {cut, overwritten}) {
                const QRawFont face(data, 12);
                if (!face.isValid())
                    continue;
                ++loaded;
                TPdfFontSubset subset(face);
                for (int i = 0; i < glyphs.size(); ++i) {
                    subset.use(glyphs[i], QStringView(kText).mid(i, 1));
                    subset.width(glyphs[i]);
                }
                EXPECT_TRUE(loadsOrNone(subset)) << tag << " at " << at;
            }
        }
    }
    EXPECT_GT(loaded, 100);
}
