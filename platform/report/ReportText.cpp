#include "platform/report/ReportText.h"

#include "platform/dataset/Field.h"
#include "platform/format/QVRFormat.h"
#include "platform/report/ReportPage.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <QTextLayout>

#include <map>

namespace {

const QString kDefaultDateFormat = QStringLiteral("dd.mm.yyyy");

QString formatDate(QVRFormat::TDateTime value, const QString &format)
{
    if (value == 0.0)
        return QString();
    return DatasetFormat::formatDateTime(format.isEmpty() ? kDefaultDateFormat : format, value);
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Metrics in millimetres: fonts measured at the painting size, scaled back.
const QFontMetricsF &metricsOf(const QFont &font)
{
    // cleared when the application object goes, before the font system does
    static std::map<QString, QFontMetricsF> cache;
    static const bool cleanup = [] {
        qAddPostRoutine([] { cache.clear(); });
        return true;
    }();
    Q_UNUSED(cleanup);
    const QString key = font.key();
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, QFontMetricsF(ReportPaint::paintFont(ReportText::outputFont(font)))).first;
    return it->second;
}

} // namespace

QString ReportText::formatValue(const QVariant &value, const QString &displayFormat)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return formatDate(QVRFormat::fromQDate(value.toDate()), displayFormat);
    case QMetaType::QDateTime:
        return formatDate(QVRFormat::fromQDateTime(value.toDateTime()), displayFormat);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        break;
    }
    if (isNumber(value)) {
        if (displayFormat.isEmpty())
            return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
                       ? QVRFormat::floatToStr(value.toDouble())
                       : QString::number(value.toLongLong());
        return QVRFormat::formatFloat(displayFormat, value.toDouble());
    }
    return value.toString();
}

QString ReportText::formatField(const TField &field, const QString &displayFormat)
{
    if (field.isNull())
        return QString();
    const bool isDate = field.dataType() == TFieldType::Date || field.dataType() == TFieldType::DateTime;
    if (isDate) {
        const QString format = displayFormat.isEmpty() ? field.displayFormat() : displayFormat;
        return formatDate(field.asDateTime(), format);
    }
    if (displayFormat.isEmpty())
        return field.displayText();
    if (field.isNumeric())
        return QVRFormat::formatFloat(displayFormat, field.asFloat());
    return field.displayText();
}

QFont ReportText::outputFont(const QFont &font)
{
    static QHash<QString, QString> resolved;
    const QString family = font.family();
    auto it = resolved.find(family);
    if (it == resolved.end()) {
        QString use = family;
        if (!QFontDatabase::hasFamily(family)) {
            const QString lower = family.toLower();
            if (lower == QLatin1String("arial") || lower == QLatin1String("helvetica"))
                use = QStringLiteral("Liberation Sans");
            else if (lower == QLatin1String("times new roman"))
                use = QStringLiteral("Liberation Serif");
            else if (lower == QLatin1String("courier new"))
                use = QStringLiteral("Liberation Mono");
        }
        it = resolved.insert(family, use);
    }
    if (*it == family)
        return font;
    QFont f(font);
    f.setFamily(*it);
    return f;
}

double ReportText::textWidthMM(const QFont &font, const QString &text)
{
    return metricsOf(font).horizontalAdvance(text) / ReportPaint::kUnitsPerMM;
}

double ReportText::lineHeightMM(const QFont &font)
{
    return metricsOf(font).height() / ReportPaint::kUnitsPerMM;
}

QStringList ReportText::wrapLines(const QFont &font, const QString &text, double widthMM)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    const QStringList paragraphs = text.split(breaks);
    QStringList lines;
    const QFont paint = ReportPaint::paintFont(outputFont(font));
    const double width = widthMM * ReportPaint::kUnitsPerMM;
    for (const QString &paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, paint);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
            lines << piece;
        }
        layout.endLayout();
    }
    return lines;
}
