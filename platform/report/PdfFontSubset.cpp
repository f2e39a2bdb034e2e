/*
 * Turns a QRawFont into the five PDF objects of an embedded composite font that holds only the
 * glyphs marked as used. Construction reads and checks the font's tables once into a face that
 * copies share; if a check fails there is no face, usable() is false, widths are 0 and objects()
 * gives an empty result. use() collects glyphs in m_used and their characters in m_texts, and
 * objects() turns that state into font program, widths, descriptor and character map. A glyph
 * marked after objects() has run is not in the bytes it returned. Glyph indexes stay unchanged
 * from use() to the font program, because they also serve as the character codes.
 */
#include "platform/report/PdfFontSubset.h"

#include "platform/report/HarfBuzzHandles.h"

#include <QtEndian>

#include <hb-subset.h>
#include <hb.h>

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A missing table is an empty array, so a positive length fails here too. The sum is taken in 64
// bits, so offsets read from 32-bit fields cannot wrap past the check.
bool fits(const QByteArray &table, qint64 offset, qint64 length)
{
    return offset >= 0 && length >= 0 && offset + length <= table.size();
}

// Unchecked big-endian reads: callers check with fits() first.
quint16 u16(const QByteArray &table, qint64 offset)
{
    return qFromBigEndian<quint16>(table.constData() + offset);
}

qint16 s16(const QByteArray &table, qint64 offset)
{
    // The same 16 bits taken as two's complement: 0xFFF4 reads as -12.
    return qint16(u16(table, offset));
}

quint32 u32(const QByteArray &table, qint64 offset)
{
    return qFromBigEndian<quint32>(table.constData() + offset);
}

quint8 u8(const QByteArray &table, qint64 offset)
{
    return quint8(table.at(offset));
}

using HarfBuzzHandles::tagOf;
using THbFace = HarfBuzzHandles::TFace;
using THbBlob = HarfBuzzHandles::TBlob;
using THbInput = std::unique_ptr<hb_subset_input_t, HarfBuzzHandles::TRelease<hb_subset_input_t, hb_subset_input_destroy>>;

// Copies the bytes, so the blob may be released as soon as this returns.
QByteArray bytesOf(hb_blob_t *blob)
{
    unsigned int length = 0;
    const char *data = hb_blob_get_data(blob, &length);
    return data && length > 0 ? QByteArray(data, qsizetype(length)) : QByteArray();
}

// An INDEX of a CFF table at `at`: the span of its first element (empty for
// no element), at moved past it; false when it runs past the table.
bool cffIndex(const QByteArray &cff, qint64 &at, quint16 &count, qint64 &firstStart, qint64 &firstEnd)
{
    // The layout is a 2-byte count, a 1-byte offset size, count + 1 offsets and then the data. An
    // empty INDEX is its count alone, which is why the offset size is read only after the zero
    // case.
    if (!fits(cff, at, 2))
        return false;
    count = u16(cff, at);
    firstStart = firstEnd = at + 2;
    if (count == 0) {
        at += 2;
        return true;
    }
    if (!fits(cff, at + 2, 1))
        return false;
    const int offSize = u8(cff, at + 2);
    const qint64 offsets = at + 3;
    if (offSize < 1 || offSize > 4 || !fits(cff, offsets, (qint64(count) + 1) * offSize))
        return false;
    const auto offset = [&](qint64 i) {
        qint64 value = 0;
        for (int k = 0; k < offSize; ++k)
            value = (value << 8) | u8(cff, offsets + i * offSize + k);
        return value;
    };
    // Example with at 4, count 1, offSize 1 and offsets 1 and 11: the offsets lie at 7 and 8, data
    // is 8, the element spans 9 to 19, and at becomes 19.
    const qint64 data = offsets + (qint64(count) + 1) * offSize - 1;    // offsets count from 1
    firstStart = data + offset(0);
    firstEnd = data + offset(1);
    at = data + offset(count);
    // Offsets come from the font, so their order and the end of the table are checked before a
    // caller reads the span. at has already moved by then and means nothing when this is false.
    return offset(0) >= 1 && firstStart <= firstEnd && firstEnd <= at && at <= cff.size();
}

// Whether a CFF table holds one name-keyed font: its Top DICT does not
// begin with the operator (ROS) that makes it CID-keyed, whose glyphs are
// found by a CID other than their index. False when malformed.
bool nameKeyedCff(const QByteArray &cff)
{
    if (!fits(cff, 0, 4) || u8(cff, 0) != 1)
        return false;
    // The third header byte is the header's size, and the name INDEX starts right after it. The
    // INDEX of top dictionaries follows directly, so the second call carries on where the first
    // left at.
    qint64 at = u8(cff, 2);
    quint16 count = 0;
    qint64 start = 0;
    qint64 end = 0;
    if (!cffIndex(cff, at, count, start, end) || count != 1)        // names
        return false;
    if (!cffIndex(cff, at, count, start, end) || count != 1)        // top dictionaries
        return false;
    // In a DICT the operands come before their operator. The loop steps over operands by their
    // encoded length until the first operator, and that one decides, since ROS has to come first
    // in a CID-keyed font.
    for (qint64 i = start; i < end;) {
        const quint8 b = u8(cff, i);
        // Values up to 21 are operators, and 12 announces a second byte; the pair 12 30 is ROS.
        if (b <= 21)
            return !(b == 12 && i + 1 < end && u8(cff, i + 1) == 30);
        if (b == 28)
            i += 3;
        else if (b == 29)
            i += 5;
        else if (b >= 32 && b <= 246)
            i += 1;
        else if (b >= 247 && b <= 254)
            i += 2;
        else if (b == 30) {
            // a real number: nibbles up to the one that ends it
            for (++i; i < end; ++i) {
                const quint8 n = u8(cff, i);
                if ((n >> 4) == 0xF || (n & 0xF) == 0xF) {
                    ++i;
                    break;
                }
            }
        } else {
            return false;
        }
    }
    return true;
}

// A PDF name's characters from a PostScript name: printable ASCII without
// delimiters, at most 63 of them.
QByteArray pdfNameOf(const QString &name)
{
    QByteArray out;
    for (QChar c : name) {
        const ushort u = c.unicode();
        // '#' is dropped along with the delimiters because it starts an escape in a PDF name.
        // "Noto Sans (UI)" becomes "NotoSansUI". The result can be empty, which callers take as a
        // sign to try another name.
        if (u <= 32 || u >= 127 || QByteArrayView("()<>[]{}/%#").contains(char(u)))
            continue;
        out.append(char(u));
        if (out.size() == 63)
            break;
    }
    return out;
}

// Looks for name ID 6, the PostScript name. The first Unicode or Windows record that leaves usable
// characters wins at once; a Macintosh record is only remembered and used if the loop finds none.
// Empty when there is no such name or the record list is cut short.
QByteArray postScriptNameFrom(const QByteArray &name)
{
    if (!fits(name, 0, 6))
        return {};
    const quint16 count = u16(name, 2);
    const quint16 strings = u16(name, 4);
    QString mac;
    for (quint16 i = 0; i < count; ++i) {
        // Records are 12 bytes each after a 6-byte header, and their text offsets count from the
        // start of the string storage.
        const qint64 record = 6 + qint64(i) * 12;
        if (!fits(name, record, 12))
            return {};
        const quint16 platform = u16(name, record);
        const quint16 nameId = u16(name, record + 6);
        const quint16 length = u16(name, record + 8);
        const qint64 offset = qint64(strings) + u16(name, record + 10);
        // A record whose text lies outside the table is passed over, so a later one can still
        // supply the name.
        if (nameId != 6 || !fits(name, offset, length))
            continue;
        if (platform == 3 || platform == 0) {
            QString text;
            // Text on these platforms is big-endian UTF-16, two bytes a unit; an odd last byte is
            // ignored.
            for (qint64 j = 0; j + 1 < length; j += 2)
                text.append(QChar(u16(name, offset + j)));
            const QByteArray pdf = pdfNameOf(text);
            if (!pdf.isEmpty())
                return pdf;
        } else if (platform == 1 && mac.isEmpty()) {
            mac = QString::fromLatin1(name.constData() + offset, length);
        }
    }
    return pdfNameOf(mac);
}

// A number of thousandths as PDF writes it: at most three decimals.
void appendMilli(QByteArray &out, qint64 milli)
{
    if (milli < 0) {
        out.append('-');
        milli = -milli;
    }
    out.append(QByteArray::number(milli / 1000));
    qint64 rest = milli % 1000;
    if (rest == 0)
        return;
    char digits[4] = {char('0' + rest / 100), char('0' + rest / 10 % 10), char('0' + rest % 10), 0};
    int n = 3;
    // Stops at the first digit at the latest, because rest is not 0 here.
    while (digits[n - 1] == '0')
        --n;
    out.append('.');
    out.append(digits, n);
}

void appendHex4(QByteArray &out, quint16 value)
{
    static const char hex[] = "0123456789ABCDEF";
    out.append(hex[value >> 12]);
    out.append(hex[(value >> 8) & 0xF]);
    out.append(hex[(value >> 4) & 0xF]);
    out.append(hex[value & 0xF]);
}

// Writes UTF-16 units as they are, so a character beyond the basic plane comes out as its
// surrogate pair, the form a ToUnicode map expects.
void appendHexText(QByteArray &out, const QString &text)
{
    out.append('<');
    for (QChar c : text)
        appendHex4(out, c.unicode());
    out.append('>');
}

// At zlib's fastest level: glyph data packs only a few per cent smaller at
// the default, in twice the time. Empty when zlib has no memory.
QByteArray deflated(const QByteArray &data)
{
    // Zeroed fields make zlib use its own allocator.
    z_stream stream{};
    if (deflateInit(&stream, 1) != Z_OK)
        return {};
    // Declared right after deflateInit succeeds, so the stream's memory is released on every way
    // out below.
    const struct TEnd
    {
        z_stream &stream;
        ~TEnd() { deflateEnd(&stream); }
    } end{stream};
    // With a buffer of deflateBound's size one call with Z_FINISH can take all input, so no loop
    // is needed. Even empty input gives a few bytes of zlib framing, so an empty result can stand
    // for failure.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<const Bytef *>(data.constData());
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        return {};
    out.resize(qsizetype(stream.total_out));
    return out;
}

// Empty when the data could not be packed.
QByteArray streamObject(int number, const QByteArray &dictionary, const QByteArray &data)
{
    // Packed before the dictionary is written, because /Length must state the packed size.
    const QByteArray packed = deflated(data);
    if (packed.isEmpty())
        return {};
    QByteArray out;
    out.reserve(packed.size() + dictionary.size() + 80);
    out.append(QByteArray::number(number)).append(" 0 obj\n<< /Length ").append(QByteArray::number(packed.size()))
        .append(" /Filter /FlateDecode").append(dictionary).append(" >>\nstream\n").append(packed)
        .append("\nendstream\nendobj\n");
    return out;
}

} // namespace

// What copies of a subset share: the face as HarfBuzz subsets it, made of
// the tables a PDF font program needs, and the tables widths and the
// descriptor are read from.
struct TPdfFontSubset::TFace
{
    enum class Outlines { TrueType, Cff };

    static std::shared_ptr<const TFace> read(const QRawFont &font);

    Outlines outlines = Outlines::TrueType;
    THbFace face;
    // Empty when the font lacks the table. read() accepts that for os2 and post only, so code
    // using those two has to check their size first.
    QByteArray head, hhea, hmtx, os2, post;
    QByteArray postScriptName;
    double capHeight = 0;       // in font units
    quint32 glyphCount = 0;
    // Glyphs with an advance of their own in hmtx; the later ones share the last advance. read()
    // keeps it between 1 and glyphCount.
    quint32 metricCount = 0;
    int unitsPerEm = 1000;
};

// Gives null for a font that cannot or may not be embedded as it is painted. The checks made here
// are what let the methods below read head, hhea and hmtx without testing their sizes again.
std::shared_ptr<const TPdfFontSubset::TFace> TPdfFontSubset::TFace::read(const QRawFont &font)
{
    if (!font.isValid())
        return {};
    auto f = std::make_shared<TFace>();
    f->head = font.fontTable("head");
    f->hhea = font.fontTable("hhea");
    f->hmtx = font.fontTable("hmtx");
    f->os2 = font.fontTable("OS/2");
    f->post = font.fontTable("post");
    const QByteArray maxp = font.fontTable("maxp");
    // The magic number at offset 12 of head tells a real table from other bytes.
    if (!fits(f->head, 0, 54) || u32(f->head, 12) != 0x5F0F3CF5 || !fits(f->hhea, 0, 36) || !fits(maxp, 0, 6))
        return {};
    f->unitsPerEm = u16(f->head, 18);
    // The range OpenType allows. It also keeps unitsPerEm from being 0, and widths and metrics are
    // divided by it.
    if (f->unitsPerEm < 16 || f->unitsPerEm > 16384)
        return {};
    f->glyphCount = u16(maxp, 4);
    f->metricCount = u16(f->hhea, 34);
    if (f->glyphCount == 0 || f->metricCount == 0 || f->metricCount > f->glyphCount)
        return {};
    // hmtx has 4 bytes for each full metric and 2 for each remaining glyph: 100 glyphs with 80
    // metrics need 320 + 40 = 360 bytes.
    if (!fits(f->hmtx, 0, qint64(f->metricCount) * 4 + qint64(f->glyphCount - f->metricCount) * 2))
        return {};

    // Embedding: restricted licences, no subsetting and bitmaps only forbid it.
    if (!f->os2.isEmpty()) {
        if (!fits(f->os2, 0, 10))
            return {};
        const quint16 fsType = u16(f->os2, 8);
        // The low four bits count as restricted only when they are exactly 2. A value of 6 also
        // grants a lesser right and passes.
        if ((fsType & 0x000F) == 0x0002 || (fsType & 0x0100) || (fsType & 0x0200))
            return {};
    }
    if (!f->post.isEmpty() && !fits(f->post, 0, 32))
        return {};
    // A bold or slant the face lacks is made up by Qt as it paints; the
    // tables hold only the regular glyphs.
    const quint16 macStyle = u16(f->head, 44);
    // Bold is bit 0 of macStyle or bit 5 of the OS/2 selection; slant is bit 1 of macStyle, or
    // italic (bit 0) or oblique (bit 9) of the selection. One of the two tables is enough.
    const quint16 selection = fits(f->os2, 0, 64) ? u16(f->os2, 62) : 0;
    const bool boldFace = (macStyle & 1) || (selection & 0x20);
    const bool slantedFace = (macStyle & 2) || (selection & 0x201);
    if ((font.weight() >= QFont::Bold && !boldFace) || (font.style() != QFont::StyleNormal && !slantedFace))
        return {};

    // The tables of the font program: outlines, hinting, metrics.
    std::vector<std::pair<const char *, QByteArray>> tables = {
        {"head", f->head}, {"hhea", f->hhea}, {"maxp", maxp}, {"hmtx", f->hmtx}};
    const QByteArray glyf = font.fontTable("glyf");
    const QByteArray loca = font.fontTable("loca");
    const QByteArray cff = font.fontTable("CFF ");
    // TrueType outlines win when a font has both kinds. A missing CFF table arrives empty, fails
    // nameKeyedCff() and ends in the refusal below.
    if (!glyf.isEmpty() && !loca.isEmpty()) {
        f->outlines = Outlines::TrueType;
        tables.insert(tables.end(), {{"glyf", glyf}, {"loca", loca}});
        for (const char *tag : {"cvt ", "fpgm", "prep"})
            tables.emplace_back(tag, font.fontTable(tag));
    } else if (nameKeyedCff(cff)) {
        f->outlines = Outlines::Cff;
        tables.emplace_back("CFF ", cff);
    } else {
        return {};
    }
    tables.insert(tables.end(), {{"OS/2", f->os2}, {"post", f->post}});
    const THbFace builder(hb_face_builder_create());
    for (const auto &[tag, data] : tables) {
        // Optional tables such as the hinting ones may be absent and are simply not added.
        if (data.isEmpty())
            continue;
        // The blob points into the array without copying it, so tables has to outlive the
        // builder's work. Building the single file below ends that dependence.
        const THbBlob blob(hb_blob_create(data.constData(), uint(data.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
        if (!hb_face_builder_add_table(builder.get(), tagOf(tag), blob.get()))
            return {};
    }
    // one file of them, which the face keeps
    const THbBlob file(hb_face_reference_blob(builder.get()));
    f->face.reset(hb_face_create(file.get(), 0));
    // The face is shared by all copies of the subset, so it is closed to changes.
    hb_face_make_immutable(f->face.get());
    // m_used is sized by glyphCount and its indexes go to HarfBuzz, so both must count alike.
    if (hb_face_get_glyph_count(f->face.get()) != f->glyphCount)
        return {};

    f->postScriptName = postScriptNameFrom(font.fontTable("name"));
    // Some name is needed for /BaseFont: first the font's own, then family and style, then a fixed
    // word.
    if (f->postScriptName.isEmpty())
        f->postScriptName = pdfNameOf(font.familyName() + font.styleName());
    if (f->postScriptName.isEmpty())
        f->postScriptName = "Font";
    // OS/2 has a cap height from version 2 on. Otherwise Qt's value in pixels is scaled back to
    // font units: 14 at a pixel size of 20 with 1000 units gives 700.
    if (fits(f->os2, 0, 90) && u16(f->os2, 0) >= 2)
        f->capHeight = s16(f->os2, 88);
    else if (font.pixelSize() > 0)
        f->capHeight = font.capHeight() * f->unitsPerEm / font.pixelSize();
    return f;
}

TPdfFontSubset::TPdfFontSubset(const QRawFont &font) : m_face(TFace::read(font))
{
    // Without a face m_used stays empty, so use() ignores every glyph.
    if (m_face)
        m_used.assign(m_face->glyphCount, 0);
}

bool TPdfFontSubset::usable() const
{
    return m_face != nullptr;
}

// The advance in thousandths of a PDF glyph unit, which is itself a thousandth of the text size.
// 1229 units of 2048 give 600098, that is 600.098. An index beyond the font is measured as glyph
// 0.
qint64 TPdfFontSubset::widthMilli(quint32 glyph) const
{
    if (!m_face)
        return 0;
    if (glyph >= m_face->glyphCount)
        glyph = 0;
    // Glyphs past the last full metric take its advance, as hmtx defines for monospaced runs.
    const quint16 advance = u16(m_face->hmtx, qint64(std::min(glyph, m_face->metricCount - 1)) * 4);
    return (qint64(advance) * 1000000 + m_face->unitsPerEm / 2) / m_face->unitsPerEm;
}

double TPdfFontSubset::width(quint32 glyph) const
{
    return double(widthMilli(glyph)) / 1000.0;
}

// Marks go from 0 (unused) to 1 (used, characters unknown) to 2 (used with text). A glyph first
// seen without text can still gain it later, but the first text stays, even if the glyph is used
// again for other characters.
void TPdfFontSubset::use(quint32 glyph, QStringView text)
{
    if (glyph >= m_used.size() || m_used[glyph] == 2)
        return;
    if (text.isEmpty()) {
        m_used[glyph] = 1;
        return;
    }
    m_used[glyph] = 2;
    // At most 64 UTF-16 units are kept, which bounds the entry's length in the character map.
    m_texts.insert(glyph, text.left(64).toString());
}

// The font program of glyph 0 and the glyphs used (with the parts they are
// made of), each under its own index: a TrueType file, or the bare CFF.
QByteArray TPdfFontSubset::subsetProgram() const
{
    const THbInput input(hb_subset_input_create_or_fail());
    if (!input)
        return {};
    // The set belongs to input and is not released here.
    hb_set_t *glyphs = hb_subset_input_glyph_set(input.get());
    hb_set_add(glyphs, 0);
    for (quint32 glyph = 0; glyph < m_used.size(); ++glyph) {
        if (m_used[glyph] != 0)
            hb_set_add(glyphs, glyph);
    }
    // glyph 0 keeps its box: it is what a missing glyph shows
    hb_subset_input_set_flags(input.get(), hb_subset_flags_t(HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE));
    const THbFace subset(hb_subset_or_fail(m_face->face.get(), input.get()));
    if (!subset)
        return {};
    // a table HarfBuzz found malformed is left out: without one of these
    // the program is no font
    const bool cff = m_face->outlines == TFace::Outlines::Cff;
    for (const char *tag : {"head", "hhea", "maxp", "hmtx", cff ? "CFF " : "glyf", cff ? "CFF " : "loca"}) {
        const THbBlob table(hb_face_reference_table(subset.get(), tagOf(tag)));
        if (hb_blob_get_length(table.get()) == 0)
            return {};
    }
    // /FontFile3 with CIDFontType0C takes the CFF table alone, while /FontFile2 takes the whole
    // TrueType file.
    const THbBlob program(cff ? hb_face_reference_table(subset.get(), tagOf("CFF ")) : hb_face_reference_blob(subset.get()));
    return bytesOf(program.get());
}

// "ABCDEF+Name", the tag a hash of the glyphs used.
QByteArray TPdfFontSubset::fontName() const
{
    quint64 hash = 14695981039346656037ULL;
    const auto mix = [&hash](quint32 value) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (value >> (8 * i)) & 0xFF;
            hash *= 1099511628211ULL;
        }
    };
    for (char c : m_face->postScriptName)
        mix(quint8(c));
    // Stands for glyph 0, which is in the program whether or not it was used; the loop therefore
    // starts at 1.
    mix(0);
    for (quint32 glyph = 1; glyph < m_used.size(); ++glyph) {
        if (m_used[glyph] != 0)
            mix(glyph);
    }
    QByteArray name;
    for (int i = 0; i < 6; ++i) {
        // Takes the hash's lowest base-26 digits, 0 as A and 25 as Z.
        name.append(char('A' + hash % 26));
        hash /= 26;
    }
    return name + '+' + m_face->postScriptName;
}

// One entry for each run of neighbouring used glyphs: glyphs 3, 4 and 7 with widths 500, 600 and
// 250 give [3 [500 600] 7 [250]]. Unlisted glyphs fall back to /DW.
QByteArray TPdfFontSubset::widthArray() const
{
    QByteArray out("[");
    quint32 glyph = 0;
    while (glyph < m_used.size()) {
        if (m_used[glyph] == 0) {
            ++glyph;
            continue;
        }
        out.append(QByteArray::number(glyph)).append(" [");
        bool first = true;
        for (; glyph < m_used.size() && m_used[glyph] != 0; ++glyph) {
            if (!first)
                out.append(' ');
            first = false;
            appendMilli(out, widthMilli(glyph));
        }
        out.append("] ");
    }
    if (out.endsWith(' '))
        out.chop(1);
    out.append(']');
    return out;
}

// Glyphs in order with their characters; a run of neighbours standing for
// single neighbouring characters in one block of 256 is one range.
QByteArray TPdfFontSubset::toUnicodeMap() const
{
    std::vector<quint32> glyphs;
    glyphs.reserve(m_texts.size());
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        glyphs.push_back(it.key());
    // Runs can be found only when neighbouring glyphs stand side by side.
    std::sort(glyphs.begin(), glyphs.end());

    struct TRange
    {
        quint32 first;
        quint32 last;
    };
    std::vector<TRange> ranges;
    std::vector<quint32> singles;
    const auto single = [this](quint32 glyph, ushort &code) {
        const QString &text = m_texts[glyph];
        // Ligatures and surrogates cannot be counted up one by one, so they are written as single
        // entries with their whole text.
        if (text.size() != 1 || text.at(0).isSurrogate())
            return false;
        code = text.at(0).unicode();
        return true;
    };
    for (std::size_t i = 0; i < glyphs.size();) {
        std::size_t j = i + 1;
        ushort code = 0;
        if (single(glyphs[i], code)) {
            ushort next = 0;
            // Both the glyph and the character must keep their high byte, since a bfrange may vary
            // only the last byte of a code. Glyphs 36, 37 and 38 for A, B and C become one range
            // <0024> <0026> <0041>; a run reaching glyph 256 is split there.
            while (j < glyphs.size() && glyphs[j] == glyphs[j - 1] + 1 && (glyphs[j] >> 8) == (glyphs[i] >> 8)
                   && single(glyphs[j], next) && next == code + (j - i) && (next >> 8) == (code >> 8))
                ++j;
        }
        if (j - i > 1)
            ranges.push_back({glyphs[i], glyphs[j - 1]});
        else
            singles.push_back(glyphs[i]);
        i = j;
    }

    QByteArray out(
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    // A CMap block may hold at most 100 entries, so longer lists are cut into several blocks. With
    // no entries no block is written.
    for (std::size_t i = 0; i < singles.size(); i += 100) {
        const std::size_t n = std::min<std::size_t>(100, singles.size() - i);
        out.append(QByteArray::number(qulonglong(n))).append(" beginbfchar\n");
        for (std::size_t k = i; k < i + n; ++k) {
            out.append('<');
            // The cast loses nothing: glyph indexes lie below glyphCount, which was read from 16
            // bits.
            appendHex4(out, quint16(singles[k]));
            out.append("> ");
            appendHexText(out, m_texts[singles[k]]);
            out.append('\n');
        }
        out.append("endbfchar\n");
    }
    for (std::size_t i = 0; i < ranges.size(); i += 100) {
        const std::size_t n = std::min<std::size_t>(100, ranges.size() - i);
        out.append(QByteArray::number(qulonglong(n))).append(" beginbfrange\n");
        for (std::size_t k = i; k < i + n; ++k) {
            out.append('<');
            appendHex4(out, quint16(ranges[k].first));
            out.append("> <");
            appendHex4(out, quint16(ranges[k].last));
            out.append("> ");
            appendHexText(out, m_texts[ranges[k].first]);
            out.append('\n');
        }
        out.append("endbfrange\n");
    }
    out.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return out;
}

namespace {

// Ascent and descent in font units as the face is set with them, read as
// FreeType (and so Qt's layout and painted files) reads them: the OS/2
// typographic values where the font asks for them (USE_TYPO_METRICS) or
// its horizontal header has none, else the header's.
std::pair<qint16, qint16> verticalMetrics(const QByteArray &hhea, const QByteArray &os2)
{
    const std::pair<qint16, qint16> header{s16(hhea, 4), s16(hhea, 6)};
    // 78 bytes reach to the end of the Windows descent, the last field read below.
    if (!fits(os2, 0, 78))
        return header;
    const std::pair<qint16, qint16> typo{s16(os2, 68), s16(os2, 70)};
    if (u16(os2, 62) & 0x80)
        return typo;
    if (header.first || header.second)
        return header;
    if (typo.first || typo.second)
        return typo;
    // The Windows descent is stored as a positive distance downwards, so its sign is turned to
    // match the others.
    return {qint16(u16(os2, 74)), qint16(-u16(os2, 76))};
}

} // namespace

// Expects a face, which objects() has made sure of. The descriptor takes number first + 2 and
// points to the font program at first + 3.
QByteArray TPdfFontSubset::descriptor(int first, const QByteArray &name) const
{
    const TFace &f = *m_face;
    // in thousandths of the text size with their fractions: readers place
    // the boxes of words by ascent and descent
    const auto scaled = [&f](double units) {
        QByteArray milli;
        appendMilli(milli, qRound64(units * 1000000.0 / f.unitsPerEm));
        return milli;
    };
    const quint16 macStyle = u16(f.head, 44);
    double italicAngle = 0;
    bool fixedPitch = false;
    if (!f.post.isEmpty()) {
        // The angle is 16.16 fixed point: 0xFFF40000 is -12 degrees.
        italicAngle = double(qint32(u32(f.post, 4))) / 65536.0;
        fixedPitch = u32(f.post, 12) != 0;
    }
    int weight = (macStyle & 1) ? 700 : 400;
    bool serif = false;
    if (fits(f.os2, 0, 6))
        weight = u16(f.os2, 4);
    if (fits(f.os2, 0, 34)) {
        // The high byte of the OS/2 family class tells serif designs. With class 0 the PANOSE
        // bytes decide: family kind 2 (Latin text) with a serif style from 2 to 10.
        const int familyClass = f.os2.at(30);
        const int serifStyle = f.os2.at(33);
        serif = (familyClass >= 1 && familyClass <= 5) || familyClass == 7
                || (familyClass == 0 && f.os2.at(32) == 2 && serifStyle >= 2 && serifStyle <= 10);
    }
    int flags = 4; // symbolic: glyphs beyond the standard Latin set
    if (fixedPitch)
        flags |= 1;
    if (serif)
        flags |= 2;
    if (italicAngle != 0 || (macStyle & 2))
        flags |= 64;
    // Fonts hold no stem width in these tables, so it is estimated from the weight: 400 gives 50 +
    // 38 = 88 and 700 gives 50 + 116 = 166. The clamp keeps odd weights within 52 to 242.
    const int stemV = 50 + int(std::lround(std::pow(std::clamp(weight, 100, 900) / 65.0, 2)));

    QByteArray out;
    out.append(QByteArray::number(first + 2)).append(" 0 obj\n<< /Type /FontDescriptor /FontName /").append(name)
        .append(" /Flags ").append(QByteArray::number(flags))
        .append(" /FontBBox [").append(scaled(s16(f.head, 36))).append(' ').append(scaled(s16(f.head, 38)))
        .append(' ').append(scaled(s16(f.head, 40))).append(' ').append(scaled(s16(f.head, 42)))
        .append("] /ItalicAngle ");
    appendMilli(out, std::lround(italicAngle * 1000));
    const auto [ascent, descent] = verticalMetrics(f.hhea, f.os2);
    out.append(" /Ascent ").append(scaled(ascent)).append(" /Descent ").append(scaled(descent))
        .append(" /CapHeight ").append(scaled(f.capHeight)).append(" /StemV ").append(QByteArray::number(stemV))
        .append(f.outlines == TFace::Outlines::Cff ? " /FontFile3 " : " /FontFile2 ")
        .append(QByteArray::number(first + 3)).append(" 0 R >>\nendobj\n");
    return out;
}

// Numbers the objects from first: the Type0 font, its descendant, the descriptor, the font program
// and the ToUnicode map. The caller must keep all five numbers free. The offsets count from the
// start of bytes, so the caller has to add the place where it puts them.
TPdfFontSubset::TObjects TPdfFontSubset::objects(int first) const
{
    if (!m_face)
        return {};
    const QByteArray program = subsetProgram();
    if (program.isEmpty())
        return {};
    const bool cff = m_face->outlines == TFace::Outlines::Cff;
    const QByteArray name = fontName();
    const QByteArray n0 = QByteArray::number(first);
    const QByteArray n1 = QByteArray::number(first + 1);

    TObjects out;
    QByteArray &b = out.bytes;
    b.append(n0).append(" 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /").append(name)
        .append(" /Encoding /Identity-H /DescendantFonts [").append(n1).append(" 0 R] /ToUnicode ")
        .append(QByteArray::number(first + 4)).append(" 0 R >>\nendobj\n");
    out.offsets[1] = b.size();
    // A name-keyed CFF has no CIDs, so readers take the code as glyph index directly; TrueType
    // states the same through /CIDToGIDMap /Identity.
    b.append(n1).append(cff ? " 0 obj\n<< /Type /Font /Subtype /CIDFontType0 /BaseFont /"
                            : " 0 obj\n<< /Type /Font /Subtype /CIDFontType2 /BaseFont /")
        .append(name)
        .append(" /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ")
        .append(QByteArray::number(first + 2)).append(cff ? " 0 R /DW " : " 0 R /CIDToGIDMap /Identity /DW ");
    appendMilli(b, widthMilli(0));
    b.append(" /W ").append(widthArray()).append(" >>\nendobj\n");
    out.offsets[2] = b.size();
    b.append(descriptor(first, name));
    // /Length1 is the size of the TrueType program before packing; CFF needs its subtype instead.
    const QByteArray fontFile = streamObject(
        first + 3, cff ? QByteArray(" /Subtype /CIDFontType0C") : " /Length1 " + QByteArray::number(program.size()),
        program);
    const QByteArray toUnicode = streamObject(first + 4, QByteArray(), toUnicodeMap());
    // Both streams are made before either is appended, and a failure returns a fresh empty result
    // instead of the half-filled one.
    if (fontFile.isEmpty() || toUnicode.isEmpty())
        return {};
    out.offsets[3] = b.size();
    b.append(fontFile);
    out.offsets[4] = b.size();
    b.append(toUnicode);
    return out;
}
