#include "platform/report/ReportPage.h"

#include <QFontDatabase>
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
    const TReportPageItem *lastText = nullptr;     // font and colour set for it
    for (const TReportPageItem &item : m_items) {
        switch (item.kind) {
        case TReportPageItem::Kind::Text:
            if (!lastText || lastText->font != item.font)
                painter.setFont(ReportPaint::paintFont(item.font));
            if (!lastText || lastText->color != item.color || lastText->font != item.font)
                painter.setPen(item.color);
            lastText = &item;
            if (item.clip) {
                // cut off at the sides only; the line keeps its full height
                const QRectF r = scaled(item.rect);
                const double h = r.height();
                painter.save();
                painter.setClipRect(r.adjusted(0, -h, 0, h), Qt::IntersectClip);
                painter.drawText(r, int(item.alignment) | Qt::TextSingleLine | Qt::TextDontClip, item.text);
                painter.restore();
            } else {
                painter.drawText(scaled(item.rect), int(item.alignment) | Qt::TextSingleLine | Qt::TextDontClip,
                                 item.text);
            }
            break;
        case TReportPageItem::Kind::Line: {
            lastText = nullptr;
            painter.setPen(penOf(item));
            const double k = ReportPaint::kUnitsPerMM;
            painter.drawLine(QLineF(item.line.p1() * k, item.line.p2() * k));
            break;
        }
        case TReportPageItem::Kind::Rectangle:
        case TReportPageItem::Kind::RoundRectangle:
        case TReportPageItem::Kind::Ellipse: {
            lastText = nullptr;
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
