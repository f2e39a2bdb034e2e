#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;

// One drawing operation of a recorded page. Geometry is in millimetres from
// the paper's top left corner; fonts keep their point size.
struct TReportPageItem
{
    TReportPageItem() = default;
    TReportPageItem(const TReportPageItem &) = default;
    TReportPageItem(TReportPageItem &&) noexcept = default;
    TReportPageItem &operator=(const TReportPageItem &) = default;
    TReportPageItem &operator=(TReportPageItem &&) noexcept = default;

    enum class Kind { Text, Line, Rectangle, RoundRectangle, Ellipse, Image };

    Kind kind = Kind::Text;
    QString componentName;          // the component that produced it (may be empty)

    QRectF rect;                    // text box, shape bounds, image target
    QLineF line;                    // Kind::Line

    QString text;                   // Kind::Text: one line, never wrapped when painted
    // Kind::Text: family resolved for output, point size as laid out; shared
    // by the texts of a component (items move without copying it)
    std::shared_ptr<const QFont> font;
    QColor color = Qt::black;       // text colour
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool clip = false;              // Kind::Text: wider than rect, cut off at its sides

    QColor penColor = Qt::black;
    double penWidth = 0.0;          // mm; 0 = no outline
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor brushColor;              // invalid = no fill

    std::shared_ptr<const QImage> image;   // Kind::Image, drawn into rect
};

// A finished page: its paper size and the items in drawing order. Pages are
// produced once by the report and painted as often as needed, to the screen,
// a printer or a PDF file.
class TReportPage
{
public:
    TReportPage() = default;
    TReportPage(int pageNo, const QSizeF &paperSizeMM) : m_pageNo(pageNo), m_paperSize(paperSizeMM) {}

    int pageNo() const { return m_pageNo; }
    QSizeF paperSize() const { return m_paperSize; }
    const std::vector<TReportPageItem> &items() const { return m_items; }
    void addItem(TReportPageItem &&item) { m_items.push_back(std::move(item)); }
    void reserveItems(size_t count) { m_items.reserve(count); }

    // Texts of the page in drawing order (every text item).
    QStringList texts() const;
    // Texts of the items a component produced, in drawing order.
    QStringList textsOf(const QString &componentName) const;
    // The first item of that component, nullptr when it printed nothing here.
    const TReportPageItem *firstItemOf(const QString &componentName) const;

    // Paints the page so that the paper fills target (device coordinates of painter).
    void paint(QPainter &painter, const QRectF &target) const;

private:
    int m_pageNo = 0;
    QSizeF m_paperSize;
    std::vector<TReportPageItem> m_items;
};

namespace ReportPaint {
// Painter units used while painting a page: hundredths of a millimetre.
constexpr double kUnitsPerMM = 100.0;
// The font as painted in those units (pixel size from the point size).
QFont paintFont(const QFont &font);
} // namespace ReportPaint
