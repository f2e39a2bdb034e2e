#pragma once

#include "platform/report/ReportPage.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TReport;
class TReportBand;
class TReportGroup;
class TReportPipeline;
class TReportComponentOwner;
class TField;
struct TBandOutput;

// A printable element of a band. Position and size are in the report's
// units (millimetres or screen pixels, see TReport::units), relative to the
// band, or to the region that holds the component.
class TReportComponent
{
public:
    TReportComponent(TReportComponentOwner *owner, const QString &name);
    virtual ~TReportComponent();
    TReportComponent(const TReportComponent &) = delete;
    TReportComponent &operator=(const TReportComponent &) = delete;

    QString name() const { return m_name; }
    TReportComponentOwner *owner() const { return m_owner; }
    TReportBand *band() const;
    TReport *report() const;

    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    void setLeft(double left) { m_left = left; }
    void setTop(double top) { m_top = top; }
    void setWidth(double width) { m_width = width; }
    void setHeight(double height) { m_height = height; }
    void setGeometry(double left, double top, double width, double height);
    double right() const { return m_left + m_width; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // The components it holds itself (a region's), nullptr for the others.
    virtual const TReportComponentOwner *heldComponents() const { return nullptr; }

    // Runs each time the component is about to be printed (before its text).
    std::function<void(TReportComponent &)> OnPrint;

protected:
    friend class TReportGenerator;
    friend class TReportComponentOwner;
    // Computes what the component prints (texts, values); may run handlers.
    virtual void prepare() {}
    // Whether a pass that only counts pages prepares it: what prepare()
    // computes changes the layout (a text whose height follows it) or is a
    // value others may read (an aggregate over another pipeline).
    virtual bool preparedWhenCounting() const { return false; }
    // Adds the component's items; origin and size in mm relative to the band.
    virtual void render(TBandOutput &out, const QPointF &originMM, double bandHeightMM) = 0;
    // Adds only the sub-reports that follow the band: all a pass that counts
    // pages needs of what the component prints.
    virtual void placeSubReports(TBandOutput &, const QPointF &) {}
    // Height the component needs in mm (grows for stretching memos).
    virtual double neededHeightMM() const;

    double mm(double value) const;
    QRectF rectMM(const QPointF &originMM) const;
    static void renderComponent(TReportComponent &component, TBandOutput &out, const QPointF &originMM,
                                double bandHeightMM)
    {
        component.render(out, originMM, bandHeightMM);
    }
    static void placeSubReportsOf(TReportComponent &component, TBandOutput &out, const QPointF &originMM)
    {
        component.placeSubReports(out, originMM);
    }
    static double neededHeightOf(const TReportComponent &component) { return component.neededHeightMM(); }

private:
    TReportComponentOwner *m_owner;
    QString m_name;
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = true;
};

// Holder of components: bands and regions.
class TReportComponentOwner
{
public:
    virtual ~TReportComponentOwner();
    TReportComponentOwner() = default;
    TReportComponentOwner(const TReportComponentOwner &) = delete;
    TReportComponentOwner &operator=(const TReportComponentOwner &) = delete;

    // Creates a component owned by this holder; the name must be unique in the report.
    template <class T>
    T *add(const QString &name)
    {
        auto component = std::make_unique<T>(this, name);
        T *raw = component.get();
        adopt(std::move(component));
        return raw;
    }
    const std::vector<std::unique_ptr<TReportComponent>> &components() const { return m_components; }

    virtual TReportBand *ownerBand() = 0;

private:
    void adopt(std::unique_ptr<TReportComponent> component);
    std::vector<std::unique_ptr<TReportComponent>> m_components;
};

// --- texts -----------------------------------------------------------------

// A component that prints a text in one font. OnGetText may change the text
// each time it is printed (and the component or its band with it); a computed
// text takes the place of text() and only reads.
class TReportTextComponent : public TReportComponent
{
public:
    using TReportComponent::TReportComponent;

    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    void setFontSize(double points) { m_font.setPointSizeF(points); }
    void setBold(bool bold) { m_font.setBold(bold); }
    void setItalic(bool italic) { m_font.setItalic(italic); }
    QColor fontColor() const { return m_color; }
    void setFontColor(const QColor &color) { m_color = color; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    // A text prints on one line, cut off at the component's width, unless it
    // wraps at words; wrapped lines beyond the component's height print only
    // with stretch, which grows the component (and its band) to the text.
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch) { m_stretch = stretch; }
    // Background fill; invalid colour = transparent.
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color) { m_background = color; }

    // The text as it stands now, before the text handler.
    virtual QString text() const = 0;
    // Works the text out as it prints, in place of text(): a function that
    // changes nothing, so a pass that only counts pages leaves it out when the
    // text's height does not follow it.
    void setComputedText(std::function<QString()> compute) { m_computed = std::move(compute); }
    // The text of the last print, after the text handler.
    QString printedText() const { return m_printed; }

    std::function<void(TReportTextComponent &, QString &text)> OnGetText;

protected:
    void prepare() override;
    // a text handler may hide, move or resize what it likes
    bool preparedWhenCounting() const override { return OnGetText || (m_wordWrap && m_stretch); }
    void render(TBandOutput &out, const QPointF &originMM, double bandHeightMM) override;
    double neededHeightMM() const override;
    QStringList printedLines() const;

private:
    // The font as drawn, resolved once for the layout font (items share it).
    struct Drawn
    {
        QFont layoutFont;
        std::shared_ptr<const QFont> font;
        QFontMetricsF metrics{QFont()};
        double lineHeightMM = 0;
        std::array<float, 256> advances{};    // of the Latin-1 characters, painter units; 0 = not yet known
        // Whether text is wider than widthMM: the sum of the characters'
        // advances decides where it is clear, the shaped text only near the edge.
        bool wider(const QString &text, double widthMM);
    };
    Drawn &drawn() const;
    void addText(TBandOutput &out, const QRectF &rect, const QString &text, Qt::Alignment alignment) const;

    QFont m_font{QStringLiteral("Arial"), 10};
    QColor m_color = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    bool m_wordWrap = false;
    bool m_stretch = false;
    QColor m_background;
    std::function<QString()> m_computed;
    QString m_printed;
    mutable std::optional<Drawn> m_drawn;
};

// Fixed text; the caption may be set from code at any time.
class TReportLabel : public TReportTextComponent
{
public:
    using TReportTextComponent::TReportTextComponent;
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    QString text() const override { return m_caption; }

private:
    QString m_caption;
};

// Word-wrapped text; with stretch the component (and its band) grows to the text.
class TReportMemo : public TReportTextComponent
{
public:
    TReportMemo(TReportComponentOwner *owner, const QString &name);
    QString lines() const { return m_lines; }
    void setLines(const QString &text) { m_lines = text; }
    QString text() const override { return m_lines; }

private:
    QString m_lines;
};

// The value of a pipeline field, formatted by the display format.
class TReportDBText : public TReportTextComponent
{
public:
    using TReportTextComponent::TReportTextComponent;
    TReportPipeline *pipeline() const;    // the band's pipeline when none is set
    void setPipeline(TReportPipeline *pipeline) { m_pipeline = pipeline; }
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &field) { m_dataField = field; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }
    TField *field() const;                // nullptr without data
    QVariant fieldValue() const;
    QString text() const override;

private:
    TReportPipeline *m_pipeline = nullptr;
    QString m_dataField;
    QString m_displayFormat;
};

enum class TReportDataType { String, Double, Integer, Date, DateTime, Boolean };

// When a variable's calculation handler runs.
enum class TVariableCalcOn {
    Row,      // for every row the report traverses (also rows whose band does not print)
    Band      // each time its band is printed
};

// When a variable returns to its initial value.
enum class TVariableResetOn { Report, Group, Row, Band };

// A computed value: OnCalc gets the current value and changes it.
class TReportVariable : public TReportTextComponent
{
public:
    TReportVariable(TReportComponentOwner *owner, const QString &name);

    TReportDataType dataType() const { return m_type; }
    void setDataType(TReportDataType type);
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }
    double asDouble() const { return m_value.toDouble(); }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

    TVariableCalcOn calcOn() const { return m_calcOn; }
    void setCalcOn(TVariableCalcOn calcOn) { m_calcOn = calcOn; }
    TVariableResetOn resetOn() const { return m_resetOn; }
    TReportGroup *resetGroup() const { return m_resetGroup; }
    void setResetOn(TVariableResetOn resetOn, TReportGroup *group = nullptr);
    // Variables calculate in this order (then in the order they were added).
    int calcOrder() const { return m_calcOrder; }
    void setCalcOrder(int order) { m_calcOrder = order; }

    void reset();
    QString text() const override;

    std::function<void(TReportVariable &, QVariant &value)> OnCalc;

private:
    friend class TReportCalcAccess;
    void calculate();

    TReportDataType m_type = TReportDataType::Double;
    QVariant m_value;
    QString m_displayFormat;
    TVariableCalcOn m_calcOn = TVariableCalcOn::Band;
    TVariableResetOn m_resetOn = TVariableResetOn::Report;
    TReportGroup *m_resetGroup = nullptr;
    int m_calcOrder = 0;
};

enum class TReportCalcFunction { Sum, Count, Minimum, Maximum, Average };

// An aggregate of a field over the rows of a pipeline: per report, or per
// group when a reset group is set. Over the band's own pipeline it follows
// the rows as they are traversed; over another pipeline it covers all of
// that pipeline's rows. OnCalc may change the running value after each row.
class TReportDBCalc : public TReportTextComponent
{
public:
    using TReportTextComponent::TReportTextComponent;
    TReportPipeline *pipeline() const;
    void setPipeline(TReportPipeline *pipeline) { m_pipeline = pipeline; }
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &field) { m_dataField = field; }
    TReportCalcFunction function() const { return m_function; }
    void setFunction(TReportCalcFunction function) { m_function = function; }
    TReportGroup *resetGroup() const { return m_resetGroup; }
    void setResetGroup(TReportGroup *group) { m_resetGroup = group; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

    double value() const;
    void reset();
    QString text() const override;

    std::function<void(TReportDBCalc &, double &value)> OnCalc;
    // At every start of the reset group.
    std::function<void(TReportDBCalc &)> OnGroupBreak;

protected:
    void prepare() override;
    bool preparedWhenCounting() const override;

private:
    friend class TReportCalcAccess;
    void accumulate();
    bool followsTraversal() const;

    TReportPipeline *m_pipeline = nullptr;
    QString m_dataField;
    TReportCalcFunction m_function = TReportCalcFunction::Sum;
    TReportGroup *m_resetGroup = nullptr;
    QString m_displayFormat;
    double m_sum = 0, m_min = 0, m_max = 0;
    int m_count = 0;
};

enum class TSystemVariableKind {
    PageNo,        // "3"
    PageCount,     // "5" (known on every page with two passes)
    PageOfCount,   // "Seite 3 von 5"
    Date,          // date of printing, "dd.mm.yyyy" unless a format is set
    Time,          // "hh:nn:ss"
    DateTime       // "dd.mm.yyyy hh:nn:ss"
};

class TReportSystemVariable : public TReportTextComponent
{
public:
    using TReportTextComponent::TReportTextComponent;
    TSystemVariableKind kind() const { return m_kind; }
    void setKind(TSystemVariableKind kind) { m_kind = kind; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }
    QString text() const override;

private:
    TSystemVariableKind m_kind = TSystemVariableKind::PageNo;
    QString m_displayFormat;
};

// --- boxes, pictures, shapes -------------------------------------------------

// A box that shows a cross when checked: bound to a field (checked when its
// value equals the checked value) or set from code.
class TReportCheckBox : public TReportComponent
{
public:
    using TReportComponent::TReportComponent;
    TReportPipeline *pipeline() const;
    void setPipeline(TReportPipeline *pipeline) { m_pipeline = pipeline; }
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &field) { m_dataField = field; }
    QVariant checkedValue() const { return m_checkedValue; }
    void setCheckedValue(const QVariant &value) { m_checkedValue = value; }
    bool checked() const;
    void setChecked(bool checked) { m_checked = checked; }

protected:
    void render(TBandOutput &out, const QPointF &originMM, double bandHeightMM) override;

private:
    TReportPipeline *m_pipeline = nullptr;
    QString m_dataField;
    QVariant m_checkedValue = 1;
    bool m_checked = false;
};

class TReportImage : public TReportComponent
{
public:
    using TReportComponent::TReportComponent;
    // JPEG or PNG from a file at run time; false (and no picture) when unreadable.
    bool loadFromFile(const QString &fileName);
    // A picture stored with the layout (PNG or JPEG bytes).
    bool loadFromData(const QByteArray &data);
    void setPicture(const QImage &image) { m_image = image; }
    QImage picture() const { return m_image; }
    void clear() { m_image = QImage(); }
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch) { m_stretch = stretch; }
    bool maintainAspectRatio() const { return m_keepAspect; }
    void setMaintainAspectRatio(bool keep) { m_keepAspect = keep; }
    bool center() const { return m_center; }
    void setCenter(bool center) { m_center = center; }

protected:
    void render(TBandOutput &out, const QPointF &originMM, double bandHeightMM) override;

private:
    QImage m_image;
    bool m_stretch = true;
    bool m_keepAspect = false;
    bool m_center = false;
};

enum class TShapeType { Rectangle, RoundRectangle, Ellipse };

// A box or ellipse with an outline and an optional fill ("shaded" boxes use
// a light fill). With parentWidth/parentHeight it takes the band's size.
class TReportShape : public TReportComponent
{
public:
    using TReportComponent::TReportComponent;
    TShapeType shapeType() const { return m_type; }
    void setShapeType(TShapeType type) { m_type = type; }
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color) { m_penColor = color; }
    double penWidth() const { return m_penWidth; }     // points; 0 = no outline
    void setPenWidth(double points) { m_penWidth = points; }
    QColor brushColor() const { return m_brushColor; } // invalid = no fill
    void setBrushColor(const QColor &color) { m_brushColor = color; }
    bool parentWidth() const { return m_parentWidth; }
    void setParentWidth(bool parent) { m_parentWidth = parent; }
    bool parentHeight() const { return m_parentHeight; }
    void setParentHeight(bool parent) { m_parentHeight = parent; }

protected:
    void render(TBandOutput &out, const QPointF &originMM, double bandHeightMM) override;

private:
    TShapeType m_type = TShapeType::Rectangle;
    QColor m_penColor = Qt::black;
    double m_penWidth = 0.75;
    QColor m_brushColor;
    bool m_parentWidth = false;
    bool m_parentHeight = false;
};

enum class TLinePosition { Top, Bottom, Left, Right };
enum class TLineStyle { Single, Double };

// A line along one edge of its box: horizontal (top, bottom) or vertical
// (left, right). A vertical line with parentHeight runs the band's height.
class TReportLine : public TReportComponent
{
public:
    using TReportComponent::TReportComponent;
    TLinePosition position() const { return m_position; }
    void setPosition(TLinePosition position) { m_position = position; }
    TLineStyle style() const { return m_style; }
    void setStyle(TLineStyle style) { m_style = style; }
    double weight() const { return m_weight; }         // points
    void setWeight(double points) { m_weight = points; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    bool parentHeight() const { return m_parentHeight; }
    void setParentHeight(bool parent) { m_parentHeight = parent; }
    bool parentWidth() const { return m_parentWidth; }
    void setParentWidth(bool parent) { m_parentWidth = parent; }

protected:
    void render(TBandOutput &out, const QPointF &originMM, double bandHeightMM) override;

private:
    TLinePosition m_position = TLinePosition::Top;
    TLineStyle m_style = TLineStyle::Single;
    double m_weight = 0.75;
    QColor m_color = Qt::black;
    bool m_parentHeight = false;
    bool m_parentWidth = false;
};

// A group of components that move and hide together; children are placed
// relative to the region. It may draw a box behind them.
class TReportRegion : public TReportComponent, public TReportComponentOwner
{
public:
    using TReportComponent::TReportComponent;
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color) { m_penColor = color; }
    double penWidth() const { return m_penWidth; }     // points; 0 = no outline
    void setPenWidth(double points) { m_penWidth = points; }
    QColor brushColor() const { return m_brushColor; }
    void setBrushColor(const QColor &color) { m_brushColor = color; }
    TReportBand *ownerBand() override { return band(); }
    const TReportComponentOwner *heldComponents() const override { return this; }

protected:
    void prepare() override;
    void render(TBandOutput &out, const QPointF &originMM, double bandHeightMM) override;
    void placeSubReports(TBandOutput &out, const QPointF &originMM) override;
    double neededHeightMM() const override;

private:
    QColor m_penColor = Qt::black;
    double m_penWidth = 0;
    QColor m_brushColor;
};

// A report of its own inside a band: it prints below the band's top at its
// position, row by row over its pipeline, across pages when needed; with
// keepTogether it moves to a new page when it does not fit on the rest of one.
class TReportSubReport : public TReportComponent
{
public:
    TReportSubReport(TReportComponentOwner *owner, const QString &name);
    ~TReportSubReport() override;
    TReport *childReport() const { return m_child.get(); }
    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool keep) { m_keepTogether = keep; }

protected:
    void render(TBandOutput &out, const QPointF &originMM, double bandHeightMM) override;
    void placeSubReports(TBandOutput &out, const QPointF &originMM) override;

private:
    std::unique_ptr<TReport> m_child;
    bool m_keepTogether = false;
};
