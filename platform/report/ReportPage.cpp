#include "platform/report/ReportPage.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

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

// A text drawn from the top left corner of its box: the baseline lies one
// ascent below the top, as a laid-out line has it.
bool atTopLeft(const TReportPageItem &item)
{
    const Qt::Alignment h = item.alignment & Qt::AlignHorizontal_Mask;
    const Qt::Alignment v = item.alignment & Qt::AlignVertical_Mask;
    if ((h != Qt::AlignLeft && h != 0) || (v != Qt::AlignTop && v != 0))
        return false;
    for (const QChar c : item.text)
        if (c.unicode() < 0x20)
            return false;      // line breaks and tabs as the layout treats them
    return true;
}

QRectF scaled(const QRectF &mm)
{
    const double k = ReportPaint::kUnitsPerMM;
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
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
    for (const TReportPageItem &item : m_items) {
        switch (item.kind) {
        case TReportPageItem::Kind::Text: {
            if (!fontOf || fontOf->font != item.font) {
                const QFont font = ReportPaint::paintFont(item.font);
                painter.setFont(font);
                ascent = QFontMetricsF(font).ascent();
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
            if (atTopLeft(item))
                painter.drawText(QPointF(r.left(), r.top() + ascent), item.text);     // no layout needed
            else
                painter.drawText(r, int(item.alignment) | Qt::TextSingleLine | Qt::TextDontClip, item.text);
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
    painter.restore();
}
