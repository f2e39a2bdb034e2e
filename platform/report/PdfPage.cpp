/*
 * Turns recorded report pages into compressed PDF page content, or takes over a page painted by
 * Qt's PDF writer when direct writing is not possible. write() sets up the page matrix, sends the
 * items one by one to the text, line, shape and image writers, and packs the collected operators
 * at the end. These writers share one content object that remembers the graphics state, so
 * operators that change nothing are left out. When one of them returns false, write() gives up the
 * page with its result part-filled, and paint() can start it afresh. Face numbers come from a
 * table shared between threads under a mutex, while fonts, widths and shaped texts are cached per
 * writer.
 */
#include "platform/report/PdfPage.h"

#include "platform/report/PdfFontSubset.h"
#include "platform/report/PdfSyntax.h"
#include "platform/report/ReportShaping.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageSize>
#include <QPdfWriter>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

QPageLayout PdfPage::layoutFor(const QSizeF &paperMM)
{
    // QPageLayout turns a landscape page itself, so the size goes in upright with the orientation
    // beside it: 297 x 210 mm becomes 210 x 297 mm and Landscape. A square sheet counts as
    // portrait.
    const bool landscape = paperMM.width() > paperMM.height();
    const QSizeF portrait = landscape ? paperMM.transposed() : paperMM;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QByteArray PdfPage::utf16Text(const QString &text)
{
    // FEFF is the byte order mark that tells a PDF reader the string is big-endian UTF-16. The
    // text "A" gives <FEFF0041>; a character beyond 16 bits comes out as its two surrogates, four
    // digits for each.
    QByteArray hex("<FEFF");
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    hex += '>';
    return hex;
}

// Constructor and destructor stand here because the header only declares TPdfFontSubset, and the
// unique_ptr elements need the complete type to delete it.
TPdfFonts::TPdfFonts() = default;
TPdfFonts::~TPdfFonts() = default;

int TPdfFonts::faceOf(const QRawFont &font)
{
    // Glyphs the system has no font for come from a stand-in without font
    // tables and without a family name to ask for: all such share one face,
    // which cannot be embedded.
    const bool tables = font.isValid() && !font.fontTable("head").isEmpty();
    // The size is left out of the key, so one face used at several sizes gets one number and one
    // subset. The null key cannot meet a real one, which holds line feeds at least.
    const QString key = !tables ? QString()
                                : font.familyName() + QLatin1Char('\n') + font.styleName() + QLatin1Char('\n')
                                      + QString::number(font.weight()) + QLatin1Char('\n')
                                      + QString::number(int(font.style()));
    // The lock is held from the search to the insertion, so two threads that meet the same new
    // face cannot both add it.
    const std::lock_guard lock(m_mutex);
    // A face that cannot be embedded keeps its slot and answers -1 each time. Its tables are thus
    // examined once, and the numbers of the other faces stay as given.
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == key)
            return m_subsets[i]->usable() ? int(i) : -1;
    m_keys.push_back(key);
    m_subsets.push_back(std::make_unique<TPdfFontSubset>(font));
    return m_subsets.back()->usable() ? int(m_keys.size()) - 1 : -1;
}

TPdfFontSubset &TPdfFonts::subset(int face)
{
    // The lock covers the lookup alone. The reference stays valid afterwards because entries are
    // not removed and each subset lives behind its own pointer, but what the caller does with the
    // subset is not guarded here.
    const std::lock_guard lock(m_mutex);
    return *m_subsets[size_t(face)];
}

int TPdfFonts::count()
{
    // Faces that cannot be embedded are counted too, so numbers below the count may belong to
    // unusable subsets.
    const std::lock_guard lock(m_mutex);
    return int(m_keys.size());
}

namespace {

using PdfSyntax::appendGlyph;
using PdfSyntax::appendNumber;

// The content written here sets no transparency, so the writers return false for a colour with an
// alpha below 255.
bool opaque(const QColor &color)
{
    return color.alpha() == 255;
}

QRectF scaled(const QRectF &mm)
{
    const double k = ReportPaint::kUnitsPerMM;
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

// A position as the painter hands it to the platform's PDF writer: in
// 64ths of a unit, cut towards zero.
double fixed(double v)
{
    // The cast drops the fraction: 1.99 * 64 = 127.36 becomes 127, which is 1.984375, and -1.99
    // becomes -1.984375.
    return double(int(v * 64.0)) / 64.0;
}

// How far a glyph may lie from where the advances before it put it, in
// painter units (a thousandth of a millimetre) before its place is given.
constexpr double kPlaceTolerance = 0.1;

// Text fonts kept at hand: a report's components, each with a font of its own
constexpr size_t kItemFonts = 256;

// Bézier factor of a quarter circle
constexpr double kKappa = 0.5522847498307936;

} // namespace

// A zlib stream set up once and used for page after page: setting one up
// takes fresh memory each time, which costs more than packing a page.
class TPdfDeflate
{
public:
    explicit TPdfDeflate(int level)
    {
        // A window of 15 bits given as a positive number makes zlib write its own header and
        // checksum, the format FlateDecode expects. A failed setup is remembered and makes pack()
        // return false.
        m_ready = deflateInit2(&m_stream, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~TPdfDeflate()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    // A copy would share zlib's internal state, and both objects would end it.
    TPdfDeflate(const TPdfDeflate &) = delete;
    TPdfDeflate &operator=(const TPdfDeflate &) = delete;

    // The data as a zlib stream; false when zlib refused.
    bool pack(const std::string &data, QByteArray &out)
    {
        // The reset starts a new stream but keeps the memory and the level of the first setup. It
        // also sets total_out back to zero, which the final length relies on.
        if (!m_ready || deflateReset(&m_stream) != Z_OK)
            return false;
        // deflateBound gives the largest size the packed data can take, so a single deflate call
        // with Z_FINISH can complete the stream; anything but Z_STREAM_END counts as failure.
        out.resize(qsizetype(deflateBound(&m_stream, uLong(data.size()))));
        // zlib declares its input pointer without const but does not write through it, so the cast
        // leaves the data unchanged.
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
        m_stream.avail_in = uInt(data.size());
        m_stream.next_out = reinterpret_cast<Bytef *>(out.data());
        m_stream.avail_out = uInt(out.size());
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
            return false;
        out.resize(qsizetype(m_stream.total_out));
        return true;
    }

private:
    // Zeroed because deflateInit2 reads the allocator fields: null there selects zlib's own
    // allocation functions.
    z_stream m_stream{};
    bool m_ready = false;
};

// The content stream of one page with the state it has set: texts stay in
// one text object until something else is drawn.
class TPdfPageWriter::TContent
{
public:
    // bytes: emptied, its room kept from the last page
    explicit TContent(std::string &bytes) : bytes(bytes) { bytes.clear(); }

    std::string &bytes;

    // Does nothing while a text object is open, so texts that follow one another share one BT ...
    // ET pair.
    void beginText()
    {
        if (!m_inText)
            bytes += "BT\n";
        m_inText = true;
    }
    // Must come before path, image and q/Q operators, which PDF does not allow inside a text
    // object. Calling it with no text open writes nothing.
    void endText()
    {
        if (m_inText)
            bytes += "ET\n";
        m_inText = false;
    }
    void font(int face, double size)
    {
        // The font belongs to the graphics state and outlives ET, so it need not be set again for
        // the next text object.
        if (face == m_face && size == m_size)
            return;
        m_face = face;
        m_size = size;
        bytes += "/F";
        bytes += std::to_string(face);
        bytes += ' ';
        appendNumber(bytes, size, 4);
        bytes += " Tf\n";
    }
    void fill(const QColor &color)
    {
        // Colour operators are allowed inside a text object, so a change of colour does not end
        // the text.
        if (m_fill == color)
            return;
        m_fill = color;
        appendColour(color);
        bytes += " rg\n";
    }
    void stroke(const QColor &color)
    {
        if (m_stroke == color)
            return;
        m_stroke = color;
        appendColour(color);
        bytes += " RG\n";
    }
    void number(double v, int decimals = 4)
    {
        appendNumber(bytes, v, decimals);
        bytes += ' ';
    }

    // Saves the graphics state; restore() brings back what was set before.
    void save()
    {
        endText();
        bytes += "q\n";
        // The remembered values must go along with the viewer's, since Q brings back font,
        // colours, pen width and dash. There is room for one level: a second save() before
        // restore() would overwrite the first.
        m_saved = {m_face, m_size, m_fill, m_stroke, m_width, m_dash};
    }
    void restore()
    {
        endText();
        bytes += "Q\n";
        // Without this, a colour set between q and Q would still count as current, and the next
        // item of that colour would be drawn in the older one.
        std::tie(m_face, m_size, m_fill, m_stroke, m_width, m_dash) = m_saved;
    }

    // Pen width (painter units) and dash style of the strokes that follow.
    void pen(double width, const std::string &dash)
    {
        // Width and dash are compared apart, so a change of one does not write the other again.
        if (width != m_width) {
            m_width = width;
            number(width);
            bytes += "w\n";
        }
        if (dash != m_dash) {
            m_dash = dash;
            bytes += dash;
            bytes += " d\n";
        }
    }

private:
    void appendColour(const QColor &color)
    {
        appendNumber(bytes, color.redF(), 4);
        bytes += ' ';
        appendNumber(bytes, color.greenF(), 4);
        bytes += ' ';
        appendNumber(bytes, color.blueF(), 4);
    }

    // The starting values for colours, pen width and dash are those a PDF page begins with, so a
    // first black text needs no rg. Face -1 matches no real face, which makes the first text set
    // its font.
    bool m_inText = false;
    int m_face = -1;
    double m_size = 0;
    QColor m_fill = Qt::black;
    QColor m_stroke = Qt::black;
    double m_width = 1.0;
    std::string m_dash = "[] 0";
    std::tuple<int, double, QColor, QColor, double, std::string> m_saved;
};

TPdfPageWriter::TPdfPageWriter(TPdfFonts &fonts, int level)
    : m_fonts(fonts), m_deflate(std::make_unique<TPdfDeflate>(level)), m_shaped(std::make_unique<TShapedTexts>())
{
    // texts are shaped for the device painting shapes them for
    auto *buffer = new QBuffer;
    m_device = std::make_unique<QPdfWriter>(buffer);
    // The buffer becomes a child of the writer and is deleted with it. No page is painted on this
    // device; it serves for shaping.
    buffer->setParent(m_device.get());
    m_device->setResolution(PdfPage::kResolution);
}

TPdfPageWriter::~TPdfPageWriter() = default;

int TPdfPageWriter::faceOf(const QRawFont &font)
{
    // Fonts met before are answered here without the lock or the key of the shared table. The
    // answer -1 is kept as well, so a face that cannot be embedded is not looked up again.
    for (const TFace &known : m_faces)
        if (known.font == font)
            return known.face;
    const int face = m_fonts.faceOf(font);
    m_faces.push_back({font, face});
    return face;
}

void TPdfPageWriter::report(int face, const QRawFont &font, const QList<quint32> &glyphs, TGlyphTexts &texts,
                            TPdfPage &out)
{
    // Makes the entry for the face that width() indexes without a check, so report() has to run
    // before the first width() for a face.
    if (m_reported.size() <= size_t(face))
        m_reported.resize(size_t(face) + 1);
    std::vector<bool> &reported = m_reported[size_t(face)].glyphs;
    for (const quint32 glyph : glyphs) {
        // A glyph is handed on at its first showing with this writer, with the characters it
        // stands for in that text. The list grows to 256 entries at first, then as far as the
        // glyph number needs.
        if (glyph < reported.size() && reported[glyph])
            continue;
        if (reported.size() <= glyph)
            reported.resize(std::max<size_t>(glyph + 1, 256), false);
        reported[glyph] = true;
        out.glyphs.push_back({face, glyph, texts.of(font, glyph)});
    }
}

bool TPdfPageWriter::writeGlyphs(const QRawFont &font, const QList<quint32> &glyphs, const QList<QPointF> &positions,
                                 const QPointF &origin, TGlyphTexts &texts, TContent &content, TPdfPage &out)
{
    if (glyphs.isEmpty())
        return true;
    const int face = faceOf(font);
    // Checked before any operator is written or any glyph reported for these glyphs.
    if (face < 0)
        return false;
    if (std::find(out.faces.begin(), out.faces.end(), face) == out.faces.end())
        out.faces.push_back(face);
    report(face, font, glyphs, texts, out);
    const double size = font.pixelSize();
    // Thousandths of the text size per painter unit, the measure TJ adjustments use: at size 100
    // one unit is 10 thousandths.
    const double perUnit = 1000.0 / size;
    content.beginText();
    content.font(face, size);
    std::string &b = content.bytes;
    // where the viewer has the next glyph, and the baseline of the open array
    double x = 0;
    double y = 0;
    bool open = false;          // a TJ array
    bool inString = false;      // a string of glyphs within it
    const qsizetype n = std::min(glyphs.size(), positions.size());
    for (qsizetype i = 0; i < n; ++i) {
        const double gx = fixed(origin.x() + positions[i].x());
        const double gy = fixed(origin.y() + positions[i].y());
        // A new baseline needs a text matrix of its own, since TJ moves along the line alone. The
        // array still open is closed first.
        if (!open || gy != y) {
            if (open)
                b += inString ? ")]TJ\n" : "]TJ\n";
            // The page matrix turns y downwards, so the text matrix turns it back; without the -1
            // the glyphs would stand on their heads.
            b += "1 0 0 -1 ";
            // Places are multiples of a 64th, which takes at most six decimals (1/64 = 0.015625),
            // so six of them lose nothing.
            content.number(gx, 6);
            content.number(gy, 6);
            b += "Tm\n[";
            x = gx;
            y = gy;
            open = true;
            inString = false;
        } else if (std::abs(gx - x) > kPlaceTolerance) {
            // moved against the advance: thousandths of the text size, to the left
            const double adjust = std::round((x - gx) * perUnit * 100.0) / 100.0;
            if (inString)
                b += ')';
            appendNumber(b, adjust, 2);
            inString = false;
            // Takes the rounded number as written, not gx, so x stays where the viewer really is
            // and rounding errors do not add up unseen.
            x -= adjust / perUnit;
        }
        if (!inString)
            b += '(';
        inString = true;
        appendGlyph(b, glyphs[i]);
        // The width is the one the font's /W array states, so x follows the viewer's own advance
        // even where shaping placed the glyphs differently.
        x += width(face, glyphs[i]) * size;
    }
    b += inString ? ")]TJ\n" : "]TJ\n";
    return true;
}

const TPdfPageWriter::TItemFont &TPdfPageWriter::itemFont(const TReportPageItem &item)
{
    // components share their font: the same pointer is the same font, held
    // here so that its address is not taken again
    if (const auto it = m_itemFonts.find(item.font.get()); it != m_itemFonts.end())
        return it->second;
    // The map is emptied as a whole, which ends references handed out earlier: a caller must not
    // keep one across another call. The shaping cache is not emptied along with it.
    if (m_itemFonts.size() >= kItemFonts)
        m_itemFonts.clear();
    // Stands in for items without a font; they share the entry under the null pointer.
    static const QFont application;
    TItemFont font{item.font, ReportPaint::paintFont(item.font ? *item.font : application), -1};
    font.shaped = m_shaped->fontIndex(font.paintFont);
    return m_itemFonts.emplace(item.font.get(), std::move(font)).first->second;
}

double TPdfPageWriter::width(int face, quint32 glyph)
{
    // Needs the entry report() made for this face. Widths are asked of the shared subset once per
    // glyph and kept as a fraction of the text size: 500 thousandths become 0.5.
    std::vector<double> &widths = m_reported[size_t(face)].widths;
    if (widths.size() <= glyph)
        widths.resize(std::max<size_t>(glyph + 1, 256), -1);
    if (widths[glyph] < 0)
        widths[glyph] = m_fonts.subset(face).width(glyph) / 1000.0;
    return widths[glyph];
}

bool TPdfPageWriter::writeText(const TReportPageItem &item, TContent &content, TPdfPage &out)
{
    const TItemFont &font = itemFont(item);
    if (!opaque(item.color))
        return false;
    const QRectF r = scaled(item.rect);
    // The clip rectangle reaches one height above and one below. With top 1000 and height 400 it
    // runs from 600 to 1800, so tall accents and deep descenders are not cut.
    if (item.clip) {
        // cut off at the sides only; the line keeps its full height
        const double h = r.height();
        // Set before the fill colour, so that restore() puts back both the clip and the colour
        // from before this text.
        content.save();
        content.number(r.left());
        content.number(r.top() - h);
        content.number(r.width());
        content.number(r.height() + 2 * h);
        content.bytes += "re W n\n";
    }
    content.fill(item.color);
    bool ok = true;
    const QString text = ReportShaping::oneLine(item.text);
    TGlyphTexts texts(text, font.paintFont, m_device.get());
    TPieceShaper::TGlyphs pieces;
    const TPieceShaper *shaper = nullptr;
    TShapedLine once;
    const TShapedLine *shaped = nullptr;
    // Text is first tried as pieces, which give one list of glyphs in one font. If that is
    // refused, a single line is shaped as a whole and may come back as several runs, each with its
    // own font.
    if (m_shaped->fromPieces(font.paintFont, m_device.get(), font.shaped, text, pieces, shaper)) {
        const QPointF origin = ReportShaping::lineOrigin(pieces.width, shaper->lineHeight(), r, item.alignment);
        ok = writeGlyphs(shaper->rawFont(), pieces.glyphs, pieces.positions, origin, texts, content, out);
    } else if (ReportShaping::singleLine(text)
               && (shaped = m_shaped->shaped(font.paintFont, m_device.get(), font.shaped, text, once))) {
        const QPointF origin = ReportShaping::lineOrigin(shaped->width, shaped->height, r, item.alignment);
        for (const QGlyphRun &run : shaped->runs) {
            // Right-to-left runs are not written; the false result makes write() give up the whole
            // page.
            if (run.isRightToLeft()) {
                ok = false;
                break;
            }
            ok = ok && writeGlyphs(run.rawFont(), run.glyphIndexes(), run.positions(), origin, texts, content, out);
            if (ok)
                writeDecorations(run, origin, item.color, content);
        }
    } else {
        ok = false;     // control characters the painter's layout treats as its own
    }
    if (item.clip)
        content.restore();
    return ok;
}

void TPdfPageWriter::writeDecorations(const QGlyphRun &run, const QPointF &origin, const QColor &color, TContent &content)
{
    if (!run.underline() && !run.overline() && !run.strikeOut())
        return;
    const QList<QPointF> positions = run.positions();
    const QList<quint32> glyphs = run.glyphIndexes();
    if (positions.isEmpty() || glyphs.isEmpty())
        return;
    // as the painter draws them for a run of glyphs: from the text's origin
    // over the run's width, one line thickness strong
    const QRawFont font = run.rawFont();
    const double advance = font.advancesForGlyphIndexes(QList<quint32>{glyphs.back()}).value(0).x();
    // From the first glyph's place to the end of the last one, whose advance is added because
    // positions mark where glyphs begin.
    const double width = positions.back().x() + advance - positions.front().x();
    const double baseline = origin.y() + positions.front().y();
    const double left = std::floor(origin.x());
    const double right = std::floor(origin.x() + width);
    std::vector<double> lines;
    if (run.underline()) {
        // below the baseline by at least the font's offset, within its descent
        const double offset = font.underlinePosition();
        // With offset 3.2 and descent 4.2 this gives ceil(3.2) + 0.5 = 4.5, then the smaller of
        // 4.5 and 3.7, so the line lies 3.7 below the baseline. An offset beyond the descent is
        // not limited.
        double adjusted = std::ceil(offset) + 0.5;
        if (offset <= font.descent())
            adjusted = std::min(adjusted, font.descent() - 0.5);
        lines.push_back(baseline + adjusted);
    }
    if (run.strikeOut())
        lines.push_back(baseline - font.ascent() / 3.0);
    if (run.overline())
        lines.push_back(baseline - font.ascent());
    // Lines are paths and cannot be drawn inside the text object the glyphs have just used. The
    // next run opens a new one.
    content.endText();
    content.stroke(color);
    content.pen(font.lineThickness(), "[] 0");
    for (const double y : lines) {
        content.number(left);
        content.number(y);
        content.bytes += "m ";
        content.number(right);
        content.number(y);
        content.bytes += "l S\n";
    }
}

namespace {

// The dash array of a pen style in painter units, empty for a solid line;
// false for a style of the pen's own.
bool dashOf(Qt::PenStyle style, double width, std::string &out)
{
    if (style == Qt::SolidLine) {
        out = "[] 0";
        return true;
    }
    // Such a pen has its own pattern, which the style alone does not carry, so the caller has to
    // give the item up.
    if (style == Qt::CustomDashLine)
        return false;
    const QPen pen(Qt::black, width, style, Qt::FlatCap, Qt::MiterJoin);
    out = "[";
    for (const double dash : pen.dashPattern()) {
        // QPen states its pattern in multiples of the pen width, PDF in units of length: an entry
        // of 4 at width 200 becomes 800.
        appendNumber(out, dash * width, 4);
        out += ' ';
    }
    out += "] 0";
    return true;
}

// The path of a rectangle with round corners (radii in painter units, as
// far as the sides allow), begun and run round as the painter's is, so that
// dashes fall alike: from the right side, over the top first.
void appendRoundPath(std::string &b, const QRectF &r, double rx, double ry)
{
    const auto point = [&b](double x, double y) {
        appendNumber(b, x, 4);
        b += ' ';
        appendNumber(b, y, 4);
        b += ' ';
    };
    // Leaves out a side that the corners have used up. On a rectangle 3000 wide with rx 1500 both
    // top corners meet in the middle, and no empty segment is written.
    const auto lineTo = [&](double x, double y, bool any) {
        if (!any)
            return;
        point(x, y);
        b += "l\n";
    };
    const double l = r.left(), t = r.top(), rt = r.right(), bt = r.bottom();
    // How far a curve's control points lie from its ends, along the sides, for a quarter of an
    // ellipse.
    const double kx = rx * kKappa, ky = ry * kKappa;
    point(rt, t + ry);
    b += "m\n";
    point(rt, t + ry - ky);
    point(rt - rx + kx, t);
    point(rt - rx, t);
    b += "c\n";
    lineTo(l + rx, t, rt - rx > l + rx);
    point(l + rx - kx, t);
    point(l, t + ry - ky);
    point(l, t + ry);
    b += "c\n";
    lineTo(l, bt - ry, bt - ry > t + ry);
    point(l, bt - ry + ky);
    point(l + rx - kx, bt);
    point(l + rx, bt);
    b += "c\n";
    lineTo(rt - rx, bt, rt - rx > l + rx);
    point(rt - rx + kx, bt);
    point(rt, bt - ry + ky);
    point(rt, bt - ry);
    // Closing the path draws the right side, from the lower corner back up to the starting point.
    b += "c\nh\n";
}

// The path of the ellipse in r as the painter runs it: from the right, over
// the bottom first.
void appendEllipsePath(std::string &b, const QRectF &r)
{
    const auto point = [&b](double x, double y) {
        appendNumber(b, x, 4);
        b += ' ';
        appendNumber(b, y, 4);
        b += ' ';
    };
    const double rx = r.width() / 2, ry = r.height() / 2;
    const double cx = r.center().x(), cy = r.center().y();
    // Distance of the control points from the ends of each quarter; four curves make up the
    // ellipse.
    const double kx = rx * kKappa, ky = ry * kKappa;
    point(cx + rx, cy);
    b += "m\n";
    point(cx + rx, cy + ky);
    point(cx + kx, cy + ry);
    point(cx, cy + ry);
    b += "c\n";
    point(cx - kx, cy + ry);
    point(cx - rx, cy + ky);
    point(cx - rx, cy);
    b += "c\n";
    point(cx - rx, cy - ky);
    point(cx - kx, cy - ry);
    point(cx, cy - ry);
    b += "c\n";
    point(cx + kx, cy - ry);
    point(cx + rx, cy - ky);
    point(cx + rx, cy);
    b += "c\nh\n";
}

} // namespace

bool TPdfPageWriter::write(const TReportPage &page, TPdfPage &out)
{
    out = TPdfPage();
    TContent content(m_content);
    beginPage(page, content, out);
    // The first item that cannot be written ends the page, since a page is written in full by one
    // route or the other.
    for (const TReportPageItem &item : page.items())
        if (!writeItem(item, content, out))
            return false;
    content.endText();
    // Packing comes last because the operators are gathered uncompressed; out.content stays empty
    // when an item was refused.
    return m_deflate->pack(content.bytes, out.content);
}

void TPdfPageWriter::beginPage(const TReportPage &page, TContent &content, TPdfPage &out)
{
    // A page without a paper size gets an A4 media box and no matrix.
    const QPageLayout layout = PdfPage::layoutFor(page.paperSize().isEmpty() ? QSizeF(210, 297) : page.paperSize());
    const QRectF full = layout.fullRectPoints();
    out.mediaBox = QRectF(0, 0, full.width(), full.height());
    if (page.paperSize().isEmpty())
        return;
    // painter units to points as the platform's painting has them:
    // device pixels of the printable area over the paper, y downwards
    std::string &b = content.bytes;
    const QRect pixels = layout.paintRectPixels(PdfPage::kResolution);
    // 72 / 1200 = 0.06 points for each device pixel.
    const double toPoints = 72.0 / PdfPage::kResolution;
    const double kx = pixels.width() / (page.paperSize().width() * ReportPaint::kUnitsPerMM);
    const double ky = pixels.height() / (page.paperSize().height() * ReportPaint::kUnitsPerMM);
    // The scale is a small number multiplied by large coordinates, hence twelve decimals. At about
    // 0.002835 points per unit, four decimals would shift the foot of an A4 page by some 10
    // points.
    appendNumber(b, toPoints * kx, 12);
    b += " 0 0 ";
    appendNumber(b, -toPoints * ky, 12);
    b += " 0 ";
    // Together with the negative y scale this puts y = 0 at the top edge of the media box.
    appendNumber(b, full.height(), 6);
    b += " cm\n";
}

bool TPdfPageWriter::writeItem(const TReportPageItem &item, TContent &content, TPdfPage &out)
{
    switch (item.kind) {
    case TReportPageItem::Kind::Text:
        return writeText(item, content, out);
    case TReportPageItem::Kind::Line:
        return writeLine(item, content);
    case TReportPageItem::Kind::Rectangle:
    case TReportPageItem::Kind::RoundRectangle:
    case TReportPageItem::Kind::Ellipse:
        return writeShape(item, content);
    case TReportPageItem::Kind::Image:
        // An image cannot make the page fail: a missing or null one draws nothing.
        writeImage(item, content, out);
        return true;
    }
    return true;
}

bool TPdfPageWriter::writeLine(const TReportPageItem &item, TContent &content)
{
    content.endText();
    // An invisible line counts as written, so it does not send the page to paint(), even with a
    // see-through colour.
    if (item.penWidth <= 0.0 || item.penStyle == Qt::NoPen)
        return true;
    const double width = item.penWidth * ReportPaint::kUnitsPerMM;
    std::string dash;
    // Tested before colour and pen are written, so a refused line leaves no operators of its own
    // behind.
    if (!opaque(item.penColor) || !dashOf(item.penStyle, width, dash))
        return false;
    content.stroke(item.penColor);
    content.pen(width, dash);
    const double k = ReportPaint::kUnitsPerMM;
    content.number(item.line.x1() * k);
    content.number(item.line.y1() * k);
    content.bytes += "m ";
    content.number(item.line.x2() * k);
    content.number(item.line.y2() * k);
    content.bytes += "l S\n";
    return true;
}

bool TPdfPageWriter::writeShape(const TReportPageItem &item, TContent &content)
{
    content.endText();
    const bool stroked = item.penWidth > 0.0 && item.penStyle != Qt::NoPen;
    // An invalid brush colour means no filling.
    const bool filled = item.brushColor.isValid();
    if (!stroked && !filled)
        return true;
    const double width = item.penWidth * ReportPaint::kUnitsPerMM;
    std::string dash;
    // The pen counts only if the shape is stroked and the brush only if it is filled, so a
    // see-through colour that is not used does no harm.
    if ((stroked && (!opaque(item.penColor) || !dashOf(item.penStyle, width, dash)))
        || (filled && !opaque(item.brushColor)))
        return false;
    // Colours and pen come before the path, because PDF allows no state operators between building
    // a path and painting it.
    if (stroked) {
        content.stroke(item.penColor);
        content.pen(width, dash);
    }
    if (filled)
        content.fill(item.brushColor);
    std::string &b = content.bytes;
    const QRectF r = scaled(item.rect);
    if (item.kind == TReportPageItem::Kind::Rectangle) {
        content.number(r.x());
        content.number(r.y());
        content.number(r.width());
        content.number(r.height());
        b += "re\n";
    } else if (item.kind == TReportPageItem::Kind::Ellipse) {
        appendEllipsePath(b, r);
    } else {
        const double radius = 2.0 * ReportPaint::kUnitsPerMM;
        // Each radius is held to half its side: a shape 3 mm wide and 10 mm high gets corners 1.5
        // mm wide and 2 mm high.
        appendRoundPath(b, r, std::min(radius, r.width() / 2), std::min(radius, r.height() / 2));
    }
    // B fills first and strokes over the filling, so the outline keeps its full width.
    b += stroked && filled ? "B\n" : stroked ? "S\n" : "f\n";
    return true;
}

void TPdfPageWriter::writeImage(const TReportPageItem &item, TContent &content, TPdfPage &out)
{
    content.endText();
    if (!item.image || item.image->isNull())
        return;
    std::string &b = content.bytes;
    const QRectF r = scaled(item.rect);
    // Plain q and Q are enough here: only the matrix changes between them, so the remembered state
    // stays true without save().
    b += "q\n";
    content.number(r.width());
    b += "0 0 ";
    // PDF draws an image in a unit square with its top at y = 1. The negative height and the
    // bottom edge as origin carry y = 1 to the top of the rectangle, which keeps the image upright
    // on a page whose y runs down.
    content.number(-r.height());
    content.number(r.left());
    content.number(r.bottom());
    b += "cm /Im";
    // The number is the image's place in out.images, so it has to be taken before the image is
    // added.
    b += std::to_string(out.images.size());
    b += " Do\nQ\n";
    out.images.push_back(item.image);
}

TPdfPaintedPage::TPdfPaintedPage(const QByteArray &pdf)
{
    // the cross-reference table: one section "xref\n0 N\n", entries of 20 bytes
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return;
    bool ok = false;
    // Nine is the length of the keyword. From "startxref", "1234" and "%%EOF" on lines of their
    // own, the first line after the keyword gives 1234.
    const qsizetype xref = pdf.mid(startxref + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= pdf.size() || !pdf.mid(xref).startsWith("xref"))
        return;
    const qsizetype section = pdf.indexOf('\n', xref) + 1;
    const qsizetype entries = pdf.indexOf('\n', section) + 1;
    const QList<QByteArray> range = pdf.mid(section, entries - section).trimmed().split(' ');
    const int count = range.size() == 2 ? range[1].toInt() : 0;
    // The section has to begin at object 0 and the whole table has to lie within the file, so that
    // the entries can be read below without further checks. A header "0 12" stands for objects 1
    // to 11 after the free entry 0.
    if (section <= 0 || entries <= section || range.value(0) != "0" || count <= 1 || entries + qsizetype(count) * 20 > pdf.size())
        return;
    std::map<qsizetype, int> byOffset;      // offset -> object number
    for (int n = 1; n < count; ++n) {
        const QByteArray entry = pdf.mid(entries + qsizetype(n) * 20, 20);
        // Ten digits of offset, a space, five digits of generation and a space come before this
        // letter; n marks an object in use.
        if (entry.at(17) != 'n')
            continue;
        const qsizetype offset = entry.left(10).toLongLong(&ok);
        if (!ok || offset <= 0 || offset >= xref)
            return;
        // Sorted by offset because object numbers need not follow the order in the file, and an
        // object's end is found from the start of the next.
        byOffset.emplace(offset, n);
    }
    // each object up to the next one, or to the table
    QHash<int, TObject> objects;
    int page = -1;
    for (auto it = byOffset.begin(); it != byOffset.end(); ++it) {
        const auto next = std::next(it);
        const QByteArray text = pdf.mid(it->first, (next == byOffset.end() ? xref : next->first) - it->first);
        const QByteArray header = QByteArray::number(it->second) + " 0 obj";
        const qsizetype end = text.lastIndexOf("endobj");
        if (!text.startsWith(header) || end < 0)
            return;
        TObject object;
        const QByteArray body = text.mid(header.size(), end - header.size());
        // a stream begins with its keyword after the dictionary
        qsizetype stream = body.indexOf("stream");
        // The word may also turn up within the dictionary, so it counts only when ">>" stands
        // before it, blanks and line ends skipped.
        while (stream >= 0) {
            qsizetype before = stream;
            while (before > 0 && QByteArrayView(" \r\n").contains(body.at(before - 1)))
                --before;
            if (before >= 2 && body.mid(before - 2, 2) == ">>")
                break;
            stream = body.indexOf("stream", stream + 6);
        }
        if (stream >= 0) {
            // Searched from the end, since packed data could hold the same letters by chance.
            const qsizetype streamEnd = body.lastIndexOf("endstream");
            if (streamEnd < stream)
                return;
            object.head = body.left(stream);
            object.stream = body.mid(stream, streamEnd + 9 - stream);
            object.tail = body.mid(streamEnd + 9);
        } else {
            object.head = body;
        }
        // The character after /Page must not be an s, or the page tree's /Pages object would be
        // taken for the page.
        static const QRegularExpression pageType(QStringLiteral("/Type\\s*/Page[^s]"));
        if (page < 0 && QString::fromLatin1(object.head).contains(pageType))
            page = it->second;
        objects.insert(it->second, std::move(object));
    }
    if (page < 0)
        return;
    static const QRegularExpression parent(QStringLiteral("/Parent\\s+(\\d+)\\s+0\\s+R"));
    m_parent = parent.match(QString::fromLatin1(objects[page].head)).captured(1).toInt(&ok);
    if (!ok)
        return;
    // the page and all it refers to, the pages above it left out
    static const QRegularExpression reference(QStringLiteral("(\\d+)\\s+0\\s+R"));
    std::vector<int> order{page};
    m_place.insert(page, 0);
    // The list grows while it is walked, so it is read by index. An object's place in it becomes
    // its new number counted from first, with the page at place 0.
    for (size_t i = 0; i < order.size(); ++i) {
        const TObject &object = objects[order[i]];
        for (const QByteArray *part : {&object.head, &object.tail})
            for (const QRegularExpressionMatch &m : reference.globalMatch(QString::fromLatin1(*part))) {
                const int n = m.captured(1).toInt();
                // The parent is left out, as following it would bring in the page tree. Objects
                // already placed are passed over, which also ends circles of references.
                if (n == m_parent || m_place.contains(n))
                    continue;
                // A reference to an object that was not found makes the page unusable. The check
                // also keeps the lookup above from adding empty objects.
                if (!objects.contains(n)) {
                    m_place.clear();
                    return;
                }
                m_place.insert(n, int(order.size()));
                order.push_back(n);
            }
    }
    for (const int n : order)
        m_objects.push_back(std::move(objects[n]));
}

QByteArray TPdfPaintedPage::renumbered(const QByteArray &text, int first, int pages) const
{
    static const QRegularExpression reference(QStringLiteral("(\\d+)\\s+0\\s+R"));
    // Latin-1 gives one character per byte, so match positions in the string are also byte offsets
    // in text.
    const QString latin = QString::fromLatin1(text);
    QByteArray out;
    qsizetype at = 0;
    for (const QRegularExpressionMatch &m : reference.globalMatch(latin)) {
        const int n = m.captured(1).toInt();
        // With first = 40, an object at place 3 is written as 43, and the old parent becomes the
        // pages object of the new document. Each reference in the kept objects got its place in
        // the constructor, so the lookup finds it.
        const int number = n == m_parent ? pages : first + m_place.value(n);
        out += text.mid(at, m.capturedStart() - at);
        out += QByteArray::number(number) + " 0 R";
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return out;
}

QByteArray TPdfPaintedPage::object(int i, int first, int pages) const
{
    const TObject &object = m_objects[size_t(i)];
    // The stream is copied as it is: its bytes could look like a reference, and a change would
    // spoil the data and its length.
    return renumbered(object.head, first, pages) + object.stream + renumbered(object.tail, first, pages);
}

bool TPdfPageWriter::paint(const TReportPage &page, TPdfPage &out)
{
    out = TPdfPage();
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfPage::kResolution);
        writer.setPageLayout(PdfPage::layoutFor(page.paperSize().isEmpty() ? QSizeF(210, 297) : page.paperSize()));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        // The same pixel rectangle beginPage() scales by, so a painted page has the same size and
        // placing as a written one.
        const QRect rect = writer.pageLayout().paintRectPixels(writer.resolution());
        page.paint(painter, QRectF(0, 0, rect.width(), rect.height()));
        if (!painter.end())
            return false;
    }
    auto painted = std::make_shared<const TPdfPaintedPage>(pdf);
    // out.painted is set only for a page that could be taken apart, so after a failure out is
    // still an empty page.
    if (!painted->usable())
        return false;
    out.painted = std::move(painted);
    return true;
}
