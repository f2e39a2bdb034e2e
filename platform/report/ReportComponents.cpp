/*
 * Turns the components placed on a band into page items in millimetres. For a text, prepare()
 * fixes the wording first; neededHeightMM() and render() then both work from that stored wording,
 * so the measured height and the printed lines agree. Data texts and calculations read the current
 * row through a pipeline, their own or the band's, and calculations either follow the rows as they
 * are printed or add up another pipeline by themselves. Regions pass measuring, rendering and the
 * placing of sub-reports on to their children, with their own corner as the new origin.
 * Sub-reports draw nothing here: they leave an entry in the band's output.
 */
#include "platform/report/ReportComponents.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/format/QVRFormat.h"
#include "platform/report/Report.h"
#include "platform/report/ReportText.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Pen weights are given in points, page items in millimetres: 1 point is about 0.353 mm.
constexpr double kMMPerPoint = 25.4 / 72.0;

// Numbers start at 0 so that a handler can add to them at once; dates start as an invalid value,
// meaning that there is no date yet.
QVariant initialValue(TReportDataType type)
{
    switch (type) {
    case TReportDataType::String:
        return QString();
    case TReportDataType::Double:
        return 0.0;
    case TReportDataType::Integer:
        return 0;
    case TReportDataType::Boolean:
        return false;
    case TReportDataType::Date:
    case TReportDataType::DateTime:
        return QVariant();
    }
    return QVariant();
}

// The weight must already be in millimetres; callers holding points convert first.
TReportPageItem lineItem(const QString &name, const QLineF &line, double weightMM, const QColor &color)
{
    TReportPageItem item;
    item.kind = TReportPageItem::Kind::Line;
    item.componentName = name;
    item.line = line;
    item.penWidth = weightMM;
    item.penColor = color;
    return item;
}

} // namespace

// --- TReportComponent ----------------------------------------------------------

TReportComponent::TReportComponent(TReportComponentOwner *owner, const QString &name)
    : m_owner(owner), m_name(name)
{
}

TReportComponent::~TReportComponent() = default;

TReportBand *TReportComponent::band() const
{
    return m_owner ? m_owner->ownerBand() : nullptr;
}

TReport *TReportComponent::report() const
{
    TReportBand *b = band();
    return b ? b->report() : nullptr;
}

void TReportComponent::setGeometry(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

double TReportComponent::neededHeightMM() const
{
    return mm(m_height);
}

// In screen pixels 96 becomes 25.4 mm. A component without a report has no unit to ask for, and
// its values count as millimetres.
double TReportComponent::mm(double value) const
{
    const TReport *r = report();
    return ReportUnits::toMM(value, r ? r->units() : TReportUnits::Millimetres);
}

// The origin is the top left corner of whatever holds the component and is already in millimetres,
// so just the component's own values are converted.
QRectF TReportComponent::rectMM(const QPointF &originMM) const
{
    return QRectF(originMM.x() + mm(m_left), originMM.y() + mm(m_top), mm(m_width), mm(m_height));
}

// --- TReportComponentOwner -------------------------------------------------------

TReportComponentOwner::~TReportComponentOwner() = default;

// Takes ownership. Registration comes first because the pointer is empty after the move, and it
// uses the name the component has at this moment. Without a band the component is kept but
// findComponent() does not know it.
void TReportComponentOwner::adopt(std::unique_ptr<TReportComponent> component)
{
    if (TReportBand *b = ownerBand())
        b->report()->registerComponent(component.get());
    m_components.push_back(std::move(component));
}

// --- texts -----------------------------------------------------------------------

void TReportTextComponent::prepare()
{
    // A computed text takes precedence over text(), and the handler may then change either in
    // place. Storing the result means that the handler is not run again for measuring and drawing.
    QString t = m_computed ? m_computed() : text();
    if (OnGetText)
        OnGetText(*this, t);
    m_printed = std::move(t);
}

QStringList TReportTextComponent::printedLines() const
{
    // An unwrapped text is a single entry, even when it is empty.
    if (!m_wordWrap)
        return {m_printed};
    return ReportText::wrapLines(m_font, m_printed, mm(width()));
}

// Tells whether a text is wider than its box without measuring most short ones in full. The
// advances of single characters are added up, and the exact measurement follows when the sum comes
// near the width: for a width of 100 units a sum of 94 returns false at once, a sum of 97 is
// measured.
bool TReportTextComponent::Drawn::wider(const QString &text, double widthMM)
{
    const double width = widthMM * ReportPaint::kUnitsPerMM;
    double sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A character beyond the table has no cached advance, so the whole text is measured
        // instead.
        if (u >= advances.size())
            return metrics.horizontalAdvance(text) > width + 1e-3;
        float &a = advances[u];
        // 0 marks a character not measured yet; the tiny addition keeps a character of zero width
        // from being measured again each time.
        if (a == 0)
            a = float(metrics.horizontalAdvance(c)) + 1e-6f;
        sum += a;
    }
    // kerning moves a line by a few per cent at most
    if (sum < width * 0.95)
        return false;
    // The small tolerance keeps a text that exactly fills its box from being clipped over a
    // rounding difference.
    return metrics.horizontalAdvance(text) > width + 1e-3;
}

namespace {

// A font the texts of a component share, on a cache line of its own: layout
// counts its owners for every text while the painting threads read it.
struct alignas(64) TSharedFont
{
    QFont font;
};

// The returned pointer leads to the font but shares ownership of its holder, so the aligned block
// lives as long as any item uses the font. The owner counts sit in a control block allocated
// separately.
std::shared_ptr<const QFont> sharedFont(const QFont &font)
{
    const std::shared_ptr<const TSharedFont> holder(new TSharedFont{font});
    return std::shared_ptr<const QFont>(holder, &holder->font);
}

} // namespace

// Builds the output font, its metrics and the line height on first use and again when m_font no
// longer equals the font they were made from. Rebuilding also empties the advance table, whose
// widths belong to the old font. A reference from an earlier call must not be used after the font
// has changed.
TReportTextComponent::Drawn &TReportTextComponent::drawn() const
{
    if (!m_drawn || m_drawn->layoutFont != m_font) {
        const QFont font = ReportText::outputFont(m_font);
        m_drawn.emplace(Drawn{m_font, sharedFont(font), QFontMetricsF(ReportPaint::paintFont(font)),
                              ReportText::lineHeightMM(m_font), {}});
    }
    return *m_drawn;
}

// Needs prepare() to have run for the current row. With lines of 4 mm in a box of 10 mm, two lines
// stay at 10 and three lines need 12; the box grows but does not shrink.
double TReportTextComponent::neededHeightMM() const
{
    if (!m_wordWrap || !m_stretch)
        return mm(height());
    const double needed = double(printedLines().size()) * drawn().lineHeightMM;
    return std::max(mm(height()), needed);
}

void TReportTextComponent::addText(TBandOutput &out, const QRectF &rect, const QString &text,
                                   Qt::Alignment alignment) const
{
    Drawn &d = drawn();
    TReportPageItem item;
    item.kind = TReportPageItem::Kind::Text;
    item.componentName = name();
    item.rect = rect;
    item.text = text;
    item.font = d.font;
    item.color = m_color;
    item.alignment = alignment;
    // Clipping is asked for just when the text overruns its box.
    item.clip = d.wider(text, rect.width());
    out.items.push_back(std::move(item));
}

void TReportTextComponent::render(TBandOutput &out, const QPointF &originMM, double)
{
    const QRectF rect = rectMM(originMM);
    // The background goes in ahead of the text and is drawn for an empty text too. It covers the
    // designed box, not the lines a stretched text adds below.
    if (m_background.isValid()) {
        TReportPageItem box;
        box.kind = TReportPageItem::Kind::Rectangle;
        box.componentName = name();
        box.rect = rect;
        box.brushColor = m_background;
        out.items.push_back(std::move(box));
    }
    if (m_printed.isEmpty())
        return;
    if (!m_wordWrap) {
        addText(out, rect, m_printed, m_alignment);
        return;
    }
    const double lineHeight = drawn().lineHeightMM;
    const QStringList lines = printedLines();
    // without stretch only the lines that fit the designed height (at least the first)
    qsizetype count = lines.size();
    // A line may miss the box by a twentieth of its height and still print: at 4 mm a line, 10 mm
    // hold 2 lines (2.55 rounded down) and 11.9 mm hold 3 (3.025 rounded down).
    if (!m_stretch && lineHeight > 0)
        count = std::clamp<qsizetype>(qsizetype(std::floor(rect.height() / lineHeight + 0.05)), 1, count);
    // Each line gets a box exactly one line high, so the vertical alignment is dropped and the
    // horizontal one kept.
    const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    // A blank line adds no item but keeps its room, because the position comes from the line's
    // index.
    for (qsizetype i = 0; i < count; ++i)
        if (!lines.at(i).isEmpty())
            addText(out, QRectF(rect.x(), rect.y() + double(i) * lineHeight, rect.width(), lineHeight), lines.at(i),
                    horizontal | Qt::AlignTop);
}

TReportMemo::TReportMemo(TReportComponentOwner *owner, const QString &name)
    : TReportTextComponent(owner, name)
{
    setWordWrap(true);
}

// A pipeline set on the text itself wins over the band's. The same rule holds for the calculations
// and check boxes below.
TReportPipeline *TReportDBText::pipeline() const
{
    if (m_pipeline)
        return m_pipeline;
    TReportBand *b = band();
    return b ? b->pipeline() : nullptr;
}

TField *TReportDBText::field() const
{
    TReportPipeline *p = pipeline();
    return p ? p->field(m_dataField) : nullptr;
}

// The raw value without display format; invalid when the field is missing or its dataset closed.
QVariant TReportDBText::fieldValue() const
{
    TField *f = field();
    return f ? f->asVariant() : QVariant();
}

QString TReportDBText::text() const
{
    TField *f = field();
    return f ? ReportText::formatField(*f, m_displayFormat) : QString();
}

// --- variables -------------------------------------------------------------------

TReportVariable::TReportVariable(TReportComponentOwner *owner, const QString &name)
    : TReportTextComponent(owner, name), m_value(initialValue(m_type))
{
}

// Changing the type throws away the value collected so far, since it may not suit the new type.
void TReportVariable::setDataType(TReportDataType type)
{
    m_type = type;
    m_value = initialValue(type);
}

// The group is remembered just for a reset on a group; any other choice clears it, so no old group
// stays behind.
void TReportVariable::setResetOn(TVariableResetOn resetOn, TReportGroup *group)
{
    m_resetOn = resetOn;
    m_resetGroup = resetOn == TVariableResetOn::Group ? group : nullptr;
}

void TReportVariable::reset()
{
    m_value = initialValue(m_type);
}

// The handler gets the stored value by reference, so what it adds is still there at the next call,
// until reset(). Without a handler the value stays as it is.
void TReportVariable::calculate()
{
    if (OnCalc)
        OnCalc(*this, m_value);
}

// Brings the stored value to the declared type before formatting, because a handler may have left
// another type or none in it. Numbers without a value print as 0.
QString TReportVariable::text() const
{
    QVariant v = m_value;
    switch (m_type) {
    case TReportDataType::Double:
        v = v.isValid() ? v.toDouble() : 0.0;
        break;
    case TReportDataType::Integer:
        v = v.isValid() ? v.toLongLong() : 0;
        break;
    case TReportDataType::Date:
        // A date held as a floating-point number is converted; a value of another type goes to the
        // formatter unchanged.
        if (v.typeId() == QMetaType::Double)
            v = QVRFormat::toQDate(v.toDouble());
        break;
    case TReportDataType::DateTime:
        if (v.typeId() == QMetaType::Double)
            v = QVRFormat::toQDateTime(v.toDouble());
        break;
    default:
        break;
    }
    return ReportText::formatValue(v, m_displayFormat);
}

// --- data calculations -------------------------------------------------------------

TReportPipeline *TReportDBCalc::pipeline() const
{
    if (m_pipeline)
        return m_pipeline;
    TReportBand *b = band();
    return b ? b->pipeline() : nullptr;
}

// True when the calculation reads the very pipeline its band prints from, so that its values can
// be collected row by row. False makes prepare() go through the rows itself; this includes a
// calculation without a band.
bool TReportDBCalc::followsTraversal() const
{
    TReportBand *b = band();
    return b && pipeline() == b->pipeline();
}

double TReportDBCalc::value() const
{
    switch (m_function) {
    case TReportCalcFunction::Sum:
        return m_sum;
    case TReportCalcFunction::Count:
        return m_count;
    case TReportCalcFunction::Minimum:
        // Without any counted value the minimum, maximum and average are 0; for the average this
        // also avoids a division by zero.
        return m_count ? m_min : 0.0;
    case TReportCalcFunction::Maximum:
        return m_count ? m_max : 0.0;
    case TReportCalcFunction::Average:
        return m_count ? m_sum / m_count : 0.0;
    }
    return 0.0;
}

void TReportDBCalc::reset()
{
    m_sum = m_min = m_max = 0;
    m_count = 0;
}

// Adds the current row. Rows where the field is null are left out of all the figures, so 10, null
// and 20 average to 15. Count with a field name counts the rows with a value; Count without a
// field name counts each row.
void TReportDBCalc::accumulate()
{
    TReportPipeline *p = pipeline();
    TField *f = p && !m_dataField.isEmpty() ? p->field(m_dataField) : nullptr;
    if (f && !f->isNull()) {
        const double v = f->asFloat();
        // The first value sets both limits. Comparing it with the 0 left by reset() would give 5
        // and 8 a minimum of 0.
        m_min = m_count ? std::min(m_min, v) : v;
        m_max = m_count ? std::max(m_max, v) : v;
        m_sum += v;
        ++m_count;
    } else if (m_function == TReportCalcFunction::Count && m_dataField.isEmpty()) {
        ++m_count;
    }
    // Runs for rows without a value too. The handler can change the sum, which reaches Sum and
    // Average but not the count or the limits.
    if (OnCalc)
        OnCalc(*this, m_sum);
}

// Must finish the aggregate before the base class runs, as that asks text() for the result and
// stores it.
void TReportDBCalc::prepare()
{
    if (!followsTraversal()) {
        // another pipeline: the aggregate over all of its rows
        reset();
        TReportPipeline *p = pipeline();
        const int rows = p ? p->rowCount() : 0;
        for (int row = 0; row < rows; ++row) {
            const QVariant v = p->valueAt(row, m_dataField);
            // An invalid value also comes back when the field is missing, and then no row counts.
            if (!v.isValid() || v.isNull())
                continue;
            const double d = v.toDouble();
            m_min = m_count ? std::min(m_min, d) : d;
            m_max = m_count ? std::max(m_max, d) : d;
            m_sum += d;
            ++m_count;
        }
    }
    TReportTextComponent::prepare();
}

// An aggregate over another pipeline is worked out in prepare(), so value() would not be up to
// date in the counting pass if that step were left out.
bool TReportDBCalc::preparedWhenCounting() const
{
    return !followsTraversal() || TReportTextComponent::preparedWhenCounting();
}

QString TReportDBCalc::text() const
{
    return ReportText::formatValue(value(), m_displayFormat);
}

// --- system variables ---------------------------------------------------------------

QString TReportSystemVariable::text() const
{
    const TReport *r = report();
    if (!r)
        return QString();
    const int page = r->currentPageNo();
    // Until a total is known the current page stands in for it: page 3 of a single-pass report
    // reads "Seite 3 von 3", and in the second of two passes over 7 pages "Seite 3 von 7".
    const int count = r->knownPageCount() > 0 ? r->knownPageCount() : page;
    const QDateTime when = r->printDateTime();
    switch (m_kind) {
    case TSystemVariableKind::PageNo:
        return QString::number(page);
    case TSystemVariableKind::PageCount:
        return QString::number(count);
    case TSystemVariableKind::PageOfCount:
        return QStringLiteral("Seite %1 von %2").arg(page).arg(count);
    case TSystemVariableKind::Date:
        return DatasetFormat::formatDateTime(m_displayFormat.isEmpty() ? QStringLiteral("dd.mm.yyyy") : m_displayFormat,
                                             QVRFormat::fromQDateTime(when));
    case TSystemVariableKind::Time:
        return DatasetFormat::formatDateTime(m_displayFormat.isEmpty() ? QStringLiteral("hh:nn:ss") : m_displayFormat,
                                             QVRFormat::fromQDateTime(when));
    case TSystemVariableKind::DateTime:
        return DatasetFormat::formatDateTime(
            m_displayFormat.isEmpty() ? QStringLiteral("dd.mm.yyyy hh:nn:ss") : m_displayFormat,
            QVRFormat::fromQDateTime(when));
    }
    return QString();
}

// --- check box ---------------------------------------------------------------------

TReportPipeline *TReportCheckBox::pipeline() const
{
    if (m_pipeline)
        return m_pipeline;
    TReportBand *b = band();
    return b ? b->pipeline() : nullptr;
}

// Without a data field the fixed state applies. Otherwise the field is compared with the checked
// value, and a missing or null field counts as not checked, whatever that value is.
bool TReportCheckBox::checked() const
{
    if (m_dataField.isEmpty())
        return m_checked;
    TReportPipeline *p = pipeline();
    TField *f = p ? p->field(m_dataField) : nullptr;
    if (!f || f->isNull())
        return false;
    // The type of the checked value decides first: with false as the checked value, the box is
    // ticked where the field is false.
    if (m_checkedValue.typeId() == QMetaType::Bool)
        return f->asBoolean() == m_checkedValue.toBool();
    // The tolerance lets numbers match that differ by a rounding error in their last digits.
    if (f->isNumeric())
        return std::abs(f->asFloat() - m_checkedValue.toDouble()) < 1e-9;
    return f->asString() == m_checkedValue.toString();
}

void TReportCheckBox::render(TBandOutput &out, const QPointF &originMM, double)
{
    const QRectF rect = rectMM(originMM);
    // The box is a square in the top left corner of the component, with the shorter side as its
    // size.
    const double side = std::min(rect.width(), rect.height());
    const QRectF box(rect.x(), rect.y(), side, side);
    TReportPageItem frame;
    frame.kind = TReportPageItem::Kind::Rectangle;
    frame.componentName = name();
    frame.rect = box;
    frame.penWidth = 0.2;
    out.items.push_back(std::move(frame));
    if (!checked())
        return;
    // The cross keeps a fifth of the side clear all round: in a box of 4 mm it runs from 0.8 to
    // 3.2 mm.
    const double inset = side * 0.2;
    const QRectF cross = box.adjusted(inset, inset, -inset, -inset);
    out.items.push_back(lineItem(name(), QLineF(cross.topLeft(), cross.bottomRight()), 0.3, Qt::black));
    out.items.push_back(lineItem(name(), QLineF(cross.bottomLeft(), cross.topRight()), 0.3, Qt::black));
}

// --- image ---------------------------------------------------------------------------

bool TReportImage::loadFromFile(const QString &fileName)
{
    QImageReader reader(fileName);
    // Applies the orientation stored in the file, so a photo taken sideways prints upright.
    reader.setAutoTransform(true);
    // A failed read replaces the former image with a null one, and render() then prints nothing.
    m_image = reader.read();
    return !m_image.isNull();
}

bool TReportImage::loadFromData(const QByteArray &data)
{
    m_image = QImage::fromData(data);
    return !m_image.isNull();
}

void TReportImage::render(TBandOutput &out, const QPointF &originMM, double)
{
    if (m_image.isNull())
        return;
    const QRectF frame = rectMM(originMM);
    QRectF target = frame;
    // Without stretch the image keeps its natural size and may reach beyond the frame.
    if (!m_stretch) {
        // An image that states no resolution counts as 96 dots per inch: 960 pixels become 254 mm.
        const double dpmX = m_image.dotsPerMeterX() > 0 ? m_image.dotsPerMeterX() : 96.0 / 0.0254;
        const double dpmY = m_image.dotsPerMeterY() > 0 ? m_image.dotsPerMeterY() : 96.0 / 0.0254;
        target.setSize(QSizeF(m_image.width() / dpmX * 1000.0, m_image.height() / dpmY * 1000.0));
    } else if (m_keepAspect) {
        QSizeF size(m_image.width(), m_image.height());
        // The largest size that fits the frame without distortion: 400 x 200 pixels in a frame of
        // 40 x 40 mm give 40 x 20 mm.
        size.scale(frame.size(), Qt::KeepAspectRatio);
        target.setSize(size);
    }
    // Without centring the image stays in the top left corner of the frame. This must follow the
    // sizing, as the centre depends on the final size.
    if (m_center)
        target.moveCenter(frame.center());
    TReportPageItem item;
    item.kind = TReportPageItem::Kind::Image;
    item.componentName = name();
    item.rect = target;
    // The item holds an image object of its own, so loading another one for the next row leaves
    // recorded pages unchanged. The pixels are shared, not copied, until one side changes them.
    item.image = std::make_shared<const QImage>(m_image);
    out.items.push_back(std::move(item));
}

// --- shape and line -------------------------------------------------------------------

void TReportShape::render(TBandOutput &out, const QPointF &originMM, double bandHeightMM)
{
    QRectF rect = rectMM(originMM);
    if (m_parentWidth) {
        // The left edge has to be set before the width: setLeft() keeps the right edge in place
        // and so changes the width. The top edge and height below follow the same order.
        rect.setLeft(originMM.x());
        rect.setWidth(out.widthMM);
    }
    if (m_parentHeight) {
        rect.setTop(originMM.y());
        rect.setHeight(bandHeightMM);
    }
    TReportPageItem item;
    item.kind = m_type == TShapeType::Rectangle     ? TReportPageItem::Kind::Rectangle
                : m_type == TShapeType::Ellipse     ? TReportPageItem::Kind::Ellipse
                                                    : TReportPageItem::Kind::RoundRectangle;
    item.componentName = name();
    item.rect = rect;
    item.penColor = m_penColor;
    item.penWidth = m_penWidth * kMMPerPoint;
    item.brushColor = m_brushColor;
    out.items.push_back(std::move(item));
}

// Draws one edge of the component's box, chosen by the position, and for the double style a
// parallel second line inside the box.
void TReportLine::render(TBandOutput &out, const QPointF &originMM, double bandHeightMM)
{
    QRectF rect = rectMM(originMM);
    if (m_parentWidth) {
        rect.setLeft(originMM.x());
        rect.setWidth(out.widthMM);
    }
    if (m_parentHeight) {
        rect.setTop(originMM.y());
        rect.setHeight(bandHeightMM);
    }
    const double weight = m_weight * kMMPerPoint;
    // The distance between the two lines is three weights but at least 0.5 mm: 1 point gives about
    // 1.06 mm, a quarter point the minimum.
    const double gap = std::max(3.0 * weight, 0.5);
    QLineF first;
    QPointF towardsInside;
    switch (m_position) {
    case TLinePosition::Top:
        first = QLineF(rect.topLeft(), rect.topRight());
        towardsInside = QPointF(0, gap);
        break;
    case TLinePosition::Bottom:
        first = QLineF(rect.bottomLeft(), rect.bottomRight());
        // y grows downwards, so from the bottom edge the inside lies in the negative direction.
        towardsInside = QPointF(0, -gap);
        break;
    case TLinePosition::Left:
        first = QLineF(rect.topLeft(), rect.bottomLeft());
        towardsInside = QPointF(gap, 0);
        break;
    case TLinePosition::Right:
        first = QLineF(rect.topRight(), rect.bottomRight());
        towardsInside = QPointF(-gap, 0);
        break;
    }
    out.items.push_back(lineItem(name(), first, weight, m_color));
    if (m_style == TLineStyle::Double)
        out.items.push_back(lineItem(name(), first.translated(towardsInside), weight, m_color));
}

// --- region --------------------------------------------------------------------------

void TReportRegion::prepare()
{
}

// Grows to the lowest end of a visible child: a region 20 high with a child at 15 that needs 12
// becomes 27. Children must be prepared first, since their texts decide what they need.
double TReportRegion::neededHeightMM() const
{
    double needed = mm(height());
    for (const auto &child : components())
        if (child->visible())
            needed = std::max(needed, mm(child->top()) + neededHeightOf(*child));
    return needed;
}

void TReportRegion::render(TBandOutput &out, const QPointF &originMM, double bandHeightMM)
{
    QRectF rect = rectMM(originMM);
    // The box follows the grown height, so it also encloses children that stretched.
    rect.setHeight(neededHeightMM());
    if (m_brushColor.isValid() || m_penWidth > 0) {
        TReportPageItem box;
        box.kind = TReportPageItem::Kind::Rectangle;
        box.componentName = name();
        box.rect = rect;
        box.penColor = m_penColor;
        box.penWidth = m_penWidth * kMMPerPoint;
        box.brushColor = m_brushColor;
        out.items.push_back(std::move(box));
    }
    // Children come after the box in the item list and are placed from the region's own corner.
    for (const auto &child : components())
        if (child->visible())
            renderComponent(*child, out, rect.topLeft(), bandHeightMM);
}

// Hands the shifted origin to the visible children as render() does, but adds no box, so that
// sub-reports inside a region are placed from the same corner.
void TReportRegion::placeSubReports(TBandOutput &out, const QPointF &originMM)
{
    const QPointF origin = rectMM(originMM).topLeft();
    for (const auto &child : components())
        if (child->visible())
            placeSubReportsOf(*child, out, origin);
}

// --- sub-report ------------------------------------------------------------------------

TReportSubReport::TReportSubReport(TReportComponentOwner *owner, const QString &name)
    : TReportComponent(owner, name), m_child(std::make_unique<TReport>())
{
    // The link to the parent is what lets the child read units and page setup from the root. The
    // parent's list holds a plain pointer for searching by name; the child itself belongs to this
    // component.
    if (TReport *parent = report()) {
        m_child->m_parent = parent;
        parent->m_subReports.push_back(m_child.get());
    }
}

TReportSubReport::~TReportSubReport() = default;

void TReportSubReport::render(TBandOutput &out, const QPointF &originMM, double)
{
    placeSubReports(out, originMM);
}

void TReportSubReport::placeSubReports(TBandOutput &out, const QPointF &originMM)
{
    // Just the top edge is recorded; the left position and size of the component have no say in
    // where the sub-report starts.
    out.subReports.push_back({this, originMM.y() + mm(top())});
}
