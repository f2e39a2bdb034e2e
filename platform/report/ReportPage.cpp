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
    const TReportPageItem *fontOf = nullptr;       // the text whose font is set (shapes leave it)
    double ascent = 0;                             // of that font, painter units
    bool textPen = false;                          // the pen is the colour of fontOf
    TShapedTexts *shaped = shapedTextsFor(painter);
    int shapedFont = -1;                           // of the font set, in shaped
    TGlyphBatch batch;                             // shaped texts not yet drawn
    TPieceShaper::TGlyphs pieces;                  // of the text in hand
    for (const TReportPageItem &item : m_items) {
        if (item.kind != TReportPageItem::Kind::Text)
            batch.draw(painter);
        switch (item.kind) {
        case TReportPageItem::Kind::Text: {
            const QFont &itemFont = textFont(item);
            const bool fontChanges = !fontOf || (&textFont(*fontOf) != &itemFont && textFont(*fontOf) != itemFont);
            if (fontChanges || !textPen || fontOf->color != item.color || item.clip)
                batch.draw(painter);
            if (fontChanges) {
                const QFont font = ReportPaint::paintFont(itemFont);
                painter.setFont(font);
                ascent = QFontMetricsF(font).ascent();
                if (shaped)
                    shapedFont = shaped->fontIndex(font);
            }
            if (!textPen || fontOf->color != item.color)
                painter.setPen(item.color);
            fontOf = &item;
            textPen = true;
            const QRectF r = scaled(item.rect);
            if (item.clip) {
                // cut off at the sides only; the line keeps its full height
                const double h = r.height();
                painter.save();
                painter.setClipRect(r.adjusted(0, -h, 0, h), Qt::IntersectClip);
            }
            TShapedLine once;
            const TPieceShaper *shaper = nullptr;
            const TShapedLine *glyphs = nullptr;
            if (shaped && shaped->fromPieces(painter.font(), painter.device(), shapedFont, item.text, pieces, shaper)) {
                const QPointF origin = ReportShaping::lineOrigin(pieces.width, shaper->lineHeight(), r, item.alignment);
                batch.add(painter, shaper->rawFont(), pieces.glyphs, pieces.positions, origin);
                if (item.clip)
                    batch.draw(painter);
            } else if (shaped && singleLine(item.text)
                       && (glyphs = shaped->shaped(painter.font(), painter.device(), shapedFont, item.text, once))) {
                const QPointF origin = ReportShaping::lineOrigin(glyphs->width, glyphs->height, r, item.alignment);
                for (const QGlyphRun &run : glyphs->runs)
                    batch.add(painter, run, origin);
                if (item.clip)
                    batch.draw(painter);
            } else if (atTopLeft(item)) {
                batch.draw(painter);
                // no layout needed
                painter.drawText(QPointF(r.left(), r.top() + ascent), item.text);
            } else {
                batch.draw(painter);
                painter.drawText(r, int(item.alignment) | Qt::TextSingleLine | Qt::TextDontClip, item.text);
            }
            if (item.clip)
                painter.restore();
            break;
        }
        case TReportPageItem::Kind::Line: {
            textPen = false;
            painter.setPen(penOf(item));
            const double k = ReportPaint::kUnitsPerMM;
            painter.drawLine(QLineF(item.line.p1() * k, item.line.p2() * k));
            break;
        }
        case TReportPageItem::Kind::Rectangle:
        case TReportPageItem::Kind::RoundRectangle:
        case TReportPageItem::Kind::Ellipse: {
            textPen = false;
            painter.setPen(penOf(item));
            painter.setBrush(item.brushColor.isValid() ? QBrush(item.brushColor) : QBrush(Qt::NoBrush));
            const QRectF r = scaled(item.rect);
            if (item.kind == TReportPageItem::Kind::Rectangle)
                painter.drawRect(r);
            else if (item.kind == TReportPageItem::Kind::Ellipse)
                painter.drawEllipse(r);
            else
                painter.drawRoundedRect(r, 2.0 * ReportPaint::kUnitsPerMM, 2.0 * ReportPaint::kUnitsPerMM);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case TReportPageItem::Kind::Image:
            if (item.image && !item.image->isNull())
                painter.drawImage(scaled(item.rect), *item.image);
            break;
        }
    }
    batch.draw(painter);
    painter.restore();
}
