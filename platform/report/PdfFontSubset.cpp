#include "platform/report/PdfFontSubset.h"

#include <QtEndian>

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace {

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
    return qint16(u16(table, offset));
}

quint32 u32(const QByteArray &table, qint64 offset)
{
    return qFromBigEndian<quint32>(table.constData() + offset);
}

void putU16(QByteArray &out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

void putU32(QByteArray &out, quint32 value)
{
    putU16(out, quint16(value >> 16));
    putU16(out, quint16(value & 0xFFFF));
}

void setU32(QByteArray &out, qint64 offset, quint32 value)
{
    qToBigEndian<quint32>(value, out.data() + offset);
}

// The sum of a table's big-endian words, its end padded with zeros.
quint32 checksum(const char *data, qint64 length)
{
    quint32 sum = 0;
    qint64 i = 0;
    for (; i + 4 <= length; i += 4)
        sum += qFromBigEndian<quint32>(data + i);
    if (i < length) {
        char last[4] = {0, 0, 0, 0};
        std::copy(data + i, data + length, last);
        sum += qFromBigEndian<quint32>(last);
    }
    return sum;
}

QByteArray tableOf(const QRawFont &font, const char *tag)
{
    return font.fontTable(tag);
}

// The parts of a composite glyph: their glyph indices; false when its
// records run past its end.
bool components(const char *glyph, qint64 length, std::vector<quint16> &out)
{
    const QByteArray data = QByteArray::fromRawData(glyph, length);
    qint64 at = 10;
    for (;;) {
        if (!fits(data, at, 4))
            return false;
        const quint16 flags = u16(data, at);
        out.push_back(u16(data, at + 2));
        at += 4;
        at += (flags & 0x0001) ? 4 : 2;              // arguments are words
        if (flags & 0x0008)                           // one scale
            at += 2;
        else if (flags & 0x0040)                      // x and y scale
            at += 4;
        else if (flags & 0x0080)                      // two by two
            at += 8;
        if (at > length)
            return false;
        if (!(flags & 0x0020))                        // more components
            return true;
    }
}

// A PDF name's characters from a PostScript name: printable ASCII without
// delimiters, at most 63 of them.
QByteArray pdfNameOf(const QString &name)
{
    QByteArray out;
    for (QChar c : name) {
        const ushort u = c.unicode();
        if (u <= 32 || u >= 127 || QByteArrayView("()<>[]{}/%#").contains(char(u)))
            continue;
        out.append(char(u));
        if (out.size() == 63)
            break;
    }
    return out;
}

QByteArray postScriptNameFrom(const QByteArray &name)
{
    if (!fits(name, 0, 6))
        return {};
    const quint16 count = u16(name, 2);
    const quint16 strings = u16(name, 4);
    QString mac;
    for (quint16 i = 0; i < count; ++i) {
        const qint64 record = 6 + qint64(i) * 12;
        if (!fits(name, record, 12))
            return {};
        const quint16 platform = u16(name, record);
        const quint16 nameId = u16(name, record + 6);
        const quint16 length = u16(name, record + 8);
        const qint64 offset = qint64(strings) + u16(name, record + 10);
        if (nameId != 6 || !fits(name, offset, length))
            continue;
        if (platform == 3 || platform == 0) {
            QString text;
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
    z_stream stream{};
    if (deflateInit(&stream, 1) != Z_OK)
        return {};
    const struct TEnd
    {
        z_stream &stream;
        ~TEnd() { deflateEnd(&stream); }
    } end{stream};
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

struct TTable
{
    quint32 tag;
    QByteArray data;
};

quint32 tagOf(const char *name)
{
    return qFromBigEndian<quint32>(name);
}

} // namespace

TPdfFontSubset::TPdfFontSubset(const QRawFont &font)
{
    m_usable = font.isValid() && readTables(font) && checkGlyphs();
    if (m_usable)
        m_used.assign(m_glyphCount, 0);
}

bool TPdfFontSubset::readTables(const QRawFont &font)
{
    m_head = tableOf(font, "head");
    m_hhea = tableOf(font, "hhea");
    m_maxp = tableOf(font, "maxp");
    m_loca = tableOf(font, "loca");
    m_glyf = tableOf(font, "glyf");
    m_hmtx = tableOf(font, "hmtx");
    m_cvt = tableOf(font, "cvt ");
    m_fpgm = tableOf(font, "fpgm");
    m_prep = tableOf(font, "prep");
    m_os2 = tableOf(font, "OS/2");
    m_post = tableOf(font, "post");

    if (!fits(m_head, 0, 54) || u32(m_head, 12) != 0x5F0F3CF5 || !fits(m_hhea, 0, 36) || !fits(m_maxp, 0, 6)
        || m_glyf.isEmpty())
        return false;
    m_unitsPerEm = u16(m_head, 18);
    const qint16 locaFormat = s16(m_head, 50);
    if (m_unitsPerEm < 16 || m_unitsPerEm > 16384 || locaFormat < 0 || locaFormat > 1 || s16(m_head, 52) != 0)
        return false;
    m_longLoca = locaFormat == 1;
    m_glyphCount = u16(m_maxp, 4);
    m_metricCount = u16(m_hhea, 34);
    if (m_glyphCount == 0 || m_metricCount == 0 || m_metricCount > m_glyphCount)
        return false;
    if (!fits(m_hmtx, 0, qint64(m_metricCount) * 4 + qint64(m_glyphCount - m_metricCount) * 2))
        return false;
    if (!fits(m_loca, 0, qint64(m_glyphCount + 1) * (m_longLoca ? 4 : 2)))
        return false;

    // Embedding: restricted licences, no subsetting and bitmaps only forbid it.
    if (!m_os2.isEmpty()) {
        if (!fits(m_os2, 0, 10))
            return false;
        const quint16 fsType = u16(m_os2, 8);
        if ((fsType & 0x000F) == 0x0002 || (fsType & 0x0100) || (fsType & 0x0200))
            return false;
    }
    if (!m_post.isEmpty() && !fits(m_post, 0, 32))
        return false;
    // A bold or slant the face lacks is made up by Qt as it paints; the
    // tables hold only the regular glyphs.
    const quint16 macStyle = u16(m_head, 44);
    const quint16 selection = fits(m_os2, 0, 64) ? u16(m_os2, 62) : 0;
    const bool boldFace = (macStyle & 1) || (selection & 0x20);
    const bool slantedFace = (macStyle & 2) || (selection & 0x201);
    if ((font.weight() >= QFont::Bold && !boldFace) || (font.style() != QFont::StyleNormal && !slantedFace))
        return false;

    m_postScriptName = postScriptNameFrom(tableOf(font, "name"));
    if (m_postScriptName.isEmpty())
        m_postScriptName = pdfNameOf(font.familyName() + font.styleName());
    if (m_postScriptName.isEmpty())
        m_postScriptName = "Font";

    if (fits(m_os2, 0, 90) && u16(m_os2, 0) >= 2)
        m_capHeight = s16(m_os2, 88);
    else if (font.pixelSize() > 0)
        m_capHeight = font.capHeight() * m_unitsPerEm / font.pixelSize();
    return true;
}

bool TPdfFontSubset::glyphSpan(quint32 glyph, quint32 &start, quint32 &end) const
{
    if (m_longLoca) {
        start = u32(m_loca, qint64(glyph) * 4);
        end = u32(m_loca, qint64(glyph) * 4 + 4);
    } else {
        start = quint32(u16(m_loca, qint64(glyph) * 2)) * 2;
        end = quint32(u16(m_loca, qint64(glyph) * 2 + 2)) * 2;
    }
    return start <= end && end <= quint32(m_glyf.size());
}

// Every glyph lies in the glyph table (each starts where the one before it
// ends, so they cannot overlap), has its header, and a composite names only
// glyphs of the font.
bool TPdfFontSubset::checkGlyphs() const
{
    std::vector<quint16> parts;
    for (quint32 glyph = 0; glyph < m_glyphCount; ++glyph) {
        quint32 start = 0;
        quint32 end = 0;
        if (!glyphSpan(glyph, start, end))
            return false;
        if (start == end)
            continue;
        if (end - start < 10)
            return false;
        if (s16(m_glyf, start) >= 0)
            continue;
        parts.clear();
        if (!components(m_glyf.constData() + start, end - start, parts))
            return false;
        for (quint16 part : parts) {
            if (part >= m_glyphCount)
                return false;
        }
    }
    return true;
}

bool TPdfFontSubset::usable() const
{
    return m_usable;
}

qint64 TPdfFontSubset::widthMilli(quint32 glyph) const
{
    if (!m_usable)
        return 0;
    if (glyph >= m_glyphCount)
        glyph = 0;
    const quint16 advance = u16(m_hmtx, qint64(std::min(glyph, m_metricCount - 1)) * 4);
    return (qint64(advance) * 1000000 + m_unitsPerEm / 2) / m_unitsPerEm;
}

double TPdfFontSubset::width(quint32 glyph) const
{
    return double(widthMilli(glyph)) / 1000.0;
}

void TPdfFontSubset::use(quint32 glyph, QStringView text)
{
    if (glyph >= m_used.size() || m_used[glyph] == 2)
        return;
    if (text.isEmpty()) {
        m_used[glyph] = 1;
        return;
    }
    m_used[glyph] = 2;
    m_texts.insert(glyph, text.left(64).toString());
}

// The glyphs used, glyph 0 and every part of a composite among them.
std::vector<bool> TPdfFontSubset::keptGlyphs() const
{
    std::vector<bool> kept(m_glyphCount, false);
    std::vector<quint32> open;
    open.push_back(0);
    for (quint32 glyph = 0; glyph < m_used.size(); ++glyph) {
        if (m_used[glyph] != 0)
            open.push_back(glyph);
    }
    std::vector<quint16> parts;
    while (!open.empty()) {
        const quint32 glyph = open.back();
        open.pop_back();
        if (kept[glyph])
            continue;
        kept[glyph] = true;
        quint32 start = 0;
        quint32 end = 0;
        glyphSpan(glyph, start, end);
        if (end - start < 10 || s16(m_glyf, start) >= 0)
            continue;
        parts.clear();
        components(m_glyf.constData() + start, end - start, parts);
        for (quint16 part : parts) {
            if (!kept[part])
                open.push_back(part);
        }
    }
    return kept;
}

QByteArray TPdfFontSubset::subsetFile(const std::vector<bool> &kept) const
{
    QByteArray glyf;
    glyf.reserve(m_glyf.size());
    QByteArray loca(qsizetype(m_glyphCount + 1) * (m_longLoca ? 4 : 2), Qt::Uninitialized);
    const auto setOffset = [&](quint32 glyph) {
        if (m_longLoca)
            qToBigEndian<quint32>(quint32(glyf.size()), loca.data() + 4 * qsizetype(glyph));
        else
            qToBigEndian<quint16>(quint16(glyf.size() / 2), loca.data() + 2 * qsizetype(glyph));
    };
    for (quint32 glyph = 0; glyph < m_glyphCount; ++glyph) {
        setOffset(glyph);
        if (!kept[glyph])
            continue;
        quint32 start = 0;
        quint32 end = 0;
        glyphSpan(glyph, start, end);
        glyf.append(m_glyf.constData() + start, end - start);
        while (glyf.size() % (m_longLoca ? 4 : 2) != 0)
            glyf.append('\0');
    }
    setOffset(m_glyphCount);

    // Metrics only of the glyphs kept: zeros pack smaller and faster.
    QByteArray hmtx(m_hmtx.size(), '\0');
    for (quint32 glyph = 0; glyph < m_glyphCount; ++glyph) {
        if (!kept[glyph])
            continue;
        const qsizetype at = glyph < m_metricCount ? 4 * qsizetype(glyph)
                                                   : 4 * qsizetype(m_metricCount) + 2 * qsizetype(glyph - m_metricCount);
        const qsizetype length = glyph < m_metricCount ? 4 : 2;
        std::copy_n(m_hmtx.constData() + at, length, hmtx.data() + at);
    }
    // The last full metric gives the advance of the glyphs after it.
    std::copy_n(m_hmtx.constData() + 4 * qsizetype(m_metricCount - 1), 2, hmtx.data() + 4 * qsizetype(m_metricCount - 1));

    QByteArray head = m_head;
    setU32(head, 8, 0);

    std::vector<TTable> tables = {
        {tagOf("head"), head},
        {tagOf("hhea"), m_hhea},
        {tagOf("maxp"), m_maxp},
        {tagOf("hmtx"), hmtx},
        {tagOf("loca"), loca},
        {tagOf("glyf"), glyf},
    };
    for (const auto &[tag, data] : {std::pair{"cvt ", &m_cvt}, {"fpgm", &m_fpgm}, {"prep", &m_prep}, {"OS/2", &m_os2}}) {
        if (!data->isEmpty())
            tables.push_back({tagOf(tag), *data});
    }
    if (!m_post.isEmpty()) {
        // The header alone: no glyph names.
        QByteArray post = m_post.left(32);
        setU32(post, 0, 0x00030000);
        tables.push_back({tagOf("post"), post});
    }
    std::sort(tables.begin(), tables.end(), [](const TTable &a, const TTable &b) { return a.tag < b.tag; });

    const quint16 count = quint16(tables.size());
    quint16 power = 1;
    quint16 selector = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    QByteArray file;
    qint64 size = 12 + 16 * qint64(count);
    for (const TTable &table : tables)
        size += (table.data.size() + 3) / 4 * 4;
    file.reserve(size);
    putU32(file, 0x00010000);
    putU16(file, count);
    putU16(file, quint16(power * 16));
    putU16(file, selector);
    putU16(file, quint16(count * 16 - power * 16));
    quint32 offset = 12 + 16 * quint32(count);
    qint64 headOffset = 0;
    for (const TTable &table : tables) {
        putU32(file, table.tag);
        putU32(file, checksum(table.data.constData(), table.data.size()));
        putU32(file, offset);
        putU32(file, quint32(table.data.size()));
        if (table.tag == tagOf("head"))
            headOffset = offset;
        offset += quint32(table.data.size() + 3) / 4 * 4;
    }
    for (const TTable &table : tables) {
        file.append(table.data);
        while (file.size() % 4 != 0)
            file.append('\0');
    }
    setU32(file, headOffset + 8, 0xB1B0AFBA - checksum(file.constData(), file.size()));
    return file;
}

// "ABCDEF+Name", the tag a hash of the glyphs kept.
QByteArray TPdfFontSubset::fontName(const std::vector<bool> &kept) const
{
    quint64 hash = 14695981039346656037ULL;
    const auto mix = [&hash](quint32 value) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (value >> (8 * i)) & 0xFF;
            hash *= 1099511628211ULL;
        }
    };
    for (char c : m_postScriptName)
        mix(quint8(c));
    for (quint32 glyph = 0; glyph < kept.size(); ++glyph) {
        if (kept[glyph])
            mix(glyph);
    }
    QByteArray name;
    for (int i = 0; i < 6; ++i) {
        name.append(char('A' + hash % 26));
        hash /= 26;
    }
    return name + '+' + m_postScriptName;
}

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
    for (std::size_t i = 0; i < singles.size(); i += 100) {
        const std::size_t n = std::min<std::size_t>(100, singles.size() - i);
        out.append(QByteArray::number(qulonglong(n))).append(" beginbfchar\n");
        for (std::size_t k = i; k < i + n; ++k) {
            out.append('<');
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

QByteArray TPdfFontSubset::descriptor(int first, const QByteArray &name) const
{
    // in thousandths of the text size with their fractions: readers place
    // the boxes of words by ascent and descent
    const auto scaled = [this](double units) {
        QByteArray milli;
        appendMilli(milli, qRound64(units * 1000000.0 / m_unitsPerEm));
        return milli;
    };
    const quint16 macStyle = u16(m_head, 44);
    double italicAngle = 0;
    bool fixedPitch = false;
    if (!m_post.isEmpty()) {
        italicAngle = double(qint32(u32(m_post, 4))) / 65536.0;
        fixedPitch = u32(m_post, 12) != 0;
    }
    int weight = (macStyle & 1) ? 700 : 400;
    bool serif = false;
    if (fits(m_os2, 0, 6))
        weight = u16(m_os2, 4);
    if (fits(m_os2, 0, 34)) {
        const int familyClass = m_os2.at(30);
        const int serifStyle = m_os2.at(33);
        serif = (familyClass >= 1 && familyClass <= 5) || familyClass == 7
                || (familyClass == 0 && m_os2.at(32) == 2 && serifStyle >= 2 && serifStyle <= 10);
    }
    int flags = 4; // symbolic: glyphs beyond the standard Latin set
    if (fixedPitch)
        flags |= 1;
    if (serif)
        flags |= 2;
    if (italicAngle != 0 || (macStyle & 2))
        flags |= 64;
    const int stemV = 50 + int(std::lround(std::pow(std::clamp(weight, 100, 900) / 65.0, 2)));

    QByteArray out;
    out.append(QByteArray::number(first + 2)).append(" 0 obj\n<< /Type /FontDescriptor /FontName /").append(name)
        .append(" /Flags ").append(QByteArray::number(flags))
        .append(" /FontBBox [").append(scaled(s16(m_head, 36))).append(' ').append(scaled(s16(m_head, 38)))
        .append(' ').append(scaled(s16(m_head, 40))).append(' ').append(scaled(s16(m_head, 42)))
        .append("] /ItalicAngle ");
    appendMilli(out, std::lround(italicAngle * 1000));
    out.append(" /Ascent ").append(scaled(s16(m_hhea, 4))).append(" /Descent ").append(scaled(s16(m_hhea, 6)))
        .append(" /CapHeight ").append(scaled(m_capHeight)).append(" /StemV ").append(QByteArray::number(stemV))
        .append(" /FontFile2 ").append(QByteArray::number(first + 3)).append(" 0 R >>\nendobj\n");
    return out;
}

QByteArray TPdfFontSubset::objects(int first) const
{
    if (!m_usable)
        return {};
    const std::vector<bool> kept = keptGlyphs();
    const QByteArray name = fontName(kept);
    const QByteArray file = subsetFile(kept);
    const QByteArray n0 = QByteArray::number(first);
    const QByteArray n1 = QByteArray::number(first + 1);

    QByteArray out;
    out.append(n0).append(" 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /").append(name)
        .append(" /Encoding /Identity-H /DescendantFonts [").append(n1).append(" 0 R] /ToUnicode ")
        .append(QByteArray::number(first + 4)).append(" 0 R >>\nendobj\n");
    out.append(n1).append(" 0 obj\n<< /Type /Font /Subtype /CIDFontType2 /BaseFont /").append(name)
        .append(" /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ")
        .append(QByteArray::number(first + 2)).append(" 0 R /CIDToGIDMap /Identity /DW ");
    appendMilli(out, widthMilli(0));
    out.append(" /W ").append(widthArray()).append(" >>\nendobj\n");
    out.append(descriptor(first, name));
    const QByteArray fontFile = streamObject(first + 3, " /Length1 " + QByteArray::number(file.size()), file);
    const QByteArray toUnicode = streamObject(first + 4, QByteArray(), toUnicodeMap());
    if (fontFile.isEmpty() || toUnicode.isEmpty())
        return {};
    return out + fontFile + toUnicode;
}
