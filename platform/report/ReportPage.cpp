#include "platform/report/ReportPage.h"

#include "platform/report/ReportShaping.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QThread>

#include <cmath>

namespace {

QPen penOf(const TReportPageItem &item)
{
    if (item.penWidth <= 0.0 || item.penStyle == Qt::NoPen)
        return QPen(Qt::NoPen);
    QPen pen(item.penColor, item.penWidth * ReportPaint::kUnitsPerMM, item.penStyle, Qt::FlatCap,
             Qt::MiterJoin);
    return pen;
}

// A text of one line without tabs or breaks: it can be drawn from its
// shaped glyphs, placed as the painter's text layout would place it.
bool singleLine(const QString &text)
{
    return ReportShaping::singleLine(text);
}

// A text drawn from the top left corner of its box: the baseline lies one
// ascent below the top, as a laid-out line has it.
bool atTopLeft(const TReportPageItem &item)
{
    const Qt::Alignment h = item.alignment & Qt::AlignHorizontal_Mask;
    const Qt::Alignment v = item.alignment & Qt::AlignVertical_Mask;
    if ((h != Qt::AlignLeft && h != 0) || (v != Qt::AlignTop && v != 0))
        return false;
    return singleLine(item.text);
}

QRectF scaled(const QRectF &mm)
{
    const double k = ReportPaint::kUnitsPerMM;
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

// The glyphs of consecutive texts in one font and colour, drawn as one run:
// the PDF writer then opens one text object for the cells of a row instead of
// one for each cell. Each glyph keeps the position its own text gives it.
class TGlyphBatch
{
public:
    void add(QPainter &painter, const QGlyphRun &run, const QPointF &origin)
    {
        if (run.overline() || run.underline() || run.strikeOut() || run.isRightToLeft()) {
            draw(painter);
            painter.drawGlyphRun(origin, run);     // decorations span their own text only
            return;
        }
        add(painter, run.rawFont(), run.glyphIndexes(), run.positions(), origin);
    }

    void add(QPainter &painter, const QRawFont &font, const QList<quint32> &glyphs, const QList<QPointF> &positions,
             const QPointF &origin)
    {
        if (!m_glyphs.isEmpty() && !(font == m_font))
            draw(painter);
        if (m_glyphs.isEmpty())
            m_font = font;
        m_glyphs.append(glyphs);
        for (const QPointF &p : positions)
            m_positions.append(origin + p);
    }

    // Draws what was added; needed before anything else is painted.
    void draw(QPainter &painter)
    {
        if (m_glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(m_font);
        run.setGlyphIndexes(m_glyphs);
        run.setPositions(m_positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        m_glyphs.clear();
        m_positions.clear();
    }

private:
    QRawFont m_font;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
};

// The font a text is painted in: its own, the application's when it has none.
const QFont &textFont(const TReportPageItem &item)
{
    if (item.font)
        return *item.font;
    static const QFont application;
    return application;
}

// The shaped texts of a PDF painted on a thread of its own (the PDF writer's):
// they end with the thread. Screen, printer and PDFs of the GUI thread draw texts.
TShapedTexts *shapedTextsFor(QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Pdf || !QCoreApplication::instance()
        || QThread::currentThread() == QCoreApplication::instance()->thread())
        return nullptr;
    thread_local TShapedTexts shaped;
    return &shaped;
}

} // namespace

QFont ReportPaint::paintFont(const QFont &font)
{
    QFont f(font);
    const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    f.setPixelSize(std::max(1, int(std::lround(pt * 25.4 / 72.0 * kUnitsPerMM))));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QStringList TReportPage::texts() const
{
    QStringList out;
    for (const TReportPageItem &item : m_items)
        if (item.kind == TReportPageItem::Kind::Text)
            out << item.text;
    return out;
}

QStringList TReportPage::textsOf(const QString &componentName) const
{
    QStringList out;
    for (const TReportPageItem &item : m_items)
        if (item.kind == TReportPageItem::Kind::Text && item.componentName == componentName)
            out << item.text;
    return out;
}

const TReportPageItem *TReportPage::firstItemOf(const QString &componentName) const
{
    for (const TReportPageItem &item : m_items)
        if (item.componentName == componentName)
            return &item;
    return nullptr;
}

namespace {

// Paints the items of one page in order, with the painter's state they
// share: the font and pen of the last text, and shaped texts waiting to be
// drawn together.
class TItemPainter
{
public:
    explicit TItemPainter(QPainter &painter) : m_painter(painter), m_shaped(shapedTextsFor(painter)) {}
    TItemPainter(const TItemPainter &) = delete;
    TItemPainter &operator=(const TItemPainter &) = delete;

    void paint(const TReportPageItem &item)
    {
        if (item.kind != TReportPageItem::Kind::Text)
            m_batch.draw(m_painter);
        switch (item.kind) {
        case TReportPageItem::Kind::Text:
            text(item);
            break;
        case TReportPageItem::Kind::Line:
            line(item);
            break;
        case TReportPageItem::Kind::Rectangle:
        case TReportPageItem::Kind::RoundRectangle:
        case TReportPageItem::Kind::Ellipse:
            shape(item);
            break;
        case TReportPageItem::Kind::Image:
            if (item.image && !item.image->isNull())
                m_painter.drawImage(scaled(item.rect), *item.image);
            break;
        }
    }

    // Draws what waits; needed once the last item is in.
    void finish() { m_batch.draw(m_painter); }

private:
    void text(const TReportPageItem &item)
    {
        takeFontAndPen(item);
        const QRectF r = scaled(item.rect);
        if (item.clip) {
            // cut off at the sides only; the line keeps its full height
            const double h = r.height();
            m_painter.save();
            m_painter.setClipRect(r.adjusted(0, -h, 0, h), Qt::IntersectClip);
        }
        if (shapedText(item, r)) {
            if (item.clip)
                m_batch.draw(m_painter);
        } else if (atTopLeft(item)) {
            m_batch.draw(m_painter);
            // no layout needed
            m_painter.drawText(QPointF(r.left(), r.top() + m_ascent), item.text);
        } else {
            m_batch.draw(m_painter);
            m_painter.drawText(r, int(item.alignment) | Qt::TextSingleLine | Qt::TextDontClip, item.text);
        }
        if (item.clip)
            m_painter.restore();
    }

    // Sets the text's font and colour where they change, drawing first what
    // waits in the old ones.
    void takeFontAndPen(const TReportPageItem &item)
    {
        const QFont &itemFont = textFont(item);
        const bool fontChanges = !m_fontOf || (&textFont(*m_fontOf) != &itemFont && textFont(*m_fontOf) != itemFont);
        const bool penChanges = !m_textPen || m_fontOf->color != item.color;
        if (fontChanges || penChanges || item.clip)
            m_batch.draw(m_painter);
        if (fontChanges) {
            const QFont font = ReportPaint::paintFont(itemFont);
            m_painter.setFont(font);
            m_ascent = QFontMetricsF(font).ascent();
            if (m_shaped)
                m_shapedFont = m_shaped->fontIndex(font);
        }
        if (penChanges)
            m_painter.setPen(item.color);
        m_fontOf = &item;
        m_textPen = true;
    }

    // The text added to the batch from its shaped glyphs; false when it is
    // to be drawn as text.
    bool shapedText(const TReportPageItem &item, const QRectF &r)
    {
        if (!m_shaped)
            return false;
        const TPieceShaper *shaper = nullptr;
        if (m_shaped->fromPieces(m_painter.font(), m_painter.device(), m_shapedFont, item.text, m_pieces, shaper)) {
            const QPointF origin = ReportShaping::lineOrigin(m_pieces.width, shaper->lineHeight(), r, item.alignment);
            m_batch.add(m_painter, shaper->rawFont(), m_pieces.glyphs, m_pieces.positions, origin);
            return true;
        }
        TShapedLine once;
        const TShapedLine *glyphs = nullptr;
        if (!singleLine(item.text)
            || !(glyphs = m_shaped->shaped(m_painter.font(), m_painter.device(), m_shapedFont, item.text, once)))
            return false;
        const QPointF origin = ReportShaping::lineOrigin(glyphs->width, glyphs->height, r, item.alignment);
        for (const QGlyphRun &run : glyphs->runs)
            m_batch.add(m_painter, run, origin);
        return true;
    }

    void line(const TReportPageItem &item)
    {
        m_textPen = false;
        m_painter.setPen(penOf(item));
        const double k = ReportPaint::kUnitsPerMM;
        m_painter.drawLine(QLineF(item.line.p1() * k, item.line.p2() * k));
    }

    void shape(const TReportPageItem &item)
    {
        m_textPen = false;
        m_painter.setPen(penOf(item));
        m_painter.setBrush(item.brushColor.isValid() ? QBrush(item.brushColor) : QBrush(Qt::NoBrush));
        const QRectF r = scaled(item.rect);
        if (item.kind == TReportPageItem::Kind::Rectangle)
            m_painter.drawRect(r);
        else if (item.kind == TReportPageItem::Kind::Ellipse)
            m_painter.drawEllipse(r);
        else
            m_painter.drawRoundedRect(r, 2.0 * ReportPaint::kUnitsPerMM, 2.0 * ReportPaint::kUnitsPerMM);
        m_painter.setBrush(Qt::NoBrush);
    }

    QPainter &m_painter;
    TShapedTexts *const m_shaped;
    const TReportPageItem *m_fontOf = nullptr;     // the text whose font is set (shapes leave it)
    double m_ascent = 0;                           // of that font, painter units
    bool m_textPen = false;                        // the pen is the colour of m_fontOf
    int m_shapedFont = -1;                         // of the font set, in m_shaped
    TGlyphBatch m_batch;                           // shaped texts not yet drawn
    TPieceShaper::TGlyphs m_pieces;                // of the text in hand
};

} // namespace

void TReportPage::paint(QPainter &painter, const QRectF &target) const
{
    if (m_paperSize.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / (m_paperSize.width() * ReportPaint::kUnitsPerMM),
                  target.height() / (m_paperSize.height() * ReportPaint::kUnitsPerMM));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    TItemPainter items(painter);
    for (const TReportPageItem &item : m_items)
        items.paint(item);
    items.finish();
    painter.restore();
}
