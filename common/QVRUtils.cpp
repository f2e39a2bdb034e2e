#include "common/QVRUtils.h"

#include "common/QVRVariable.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/format/QVRFormat.h"

#include <QRegularExpression>

#include <cstdlib>

namespace QVRUtils {

QColor DelphiColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

namespace {

QString padWith(const QString &text, int width, QChar filler, bool fillLeft)
{
    if (width < 1)
        return QString();
    const QString cut = text.left(width);
    return fillLeft ? cut.rightJustified(width, filler) : cut.leftJustified(width, filler);
}

// A German number text whose full stops stand only between groups of three
// digits before the decimal comma ("1.234,56", "12.345.678").
bool dotsGroupThousands(const QString &text)
{
    static const QRegularExpression grouped(
        QStringLiteral("^\\s*[+-]?[0-9]{1,3}(\\.[0-9]{3})+(,[0-9]*)?\\s*$"));
    return !text.contains(QLatin1Char('.')) || grouped.match(text).hasMatch();
}

} // namespace

void SetFieldFormats(QObject *owner, const QString &dateFormat, const QString &numberFormat)
{
    if (!owner)
        return;
    // fields belong to the datasets the owner holds directly
    for (QObject *child : owner->children()) {
        auto *dataSet = qobject_cast<TClientDataSet *>(child);
        if (!dataSet)
            continue;
        for (TField *field : dataSet->fields()) {
            switch (field->dataType()) {
            case TFieldType::Date:
            case TFieldType::DateTime:
                field->setDisplayFormat(dateFormat);
                break;
            case TFieldType::Float:
            case TFieldType::BCD:
                field->setDisplayFormat(numberFormat);
                break;
            default:
                break;
            }
        }
    }
}

QStringList StringToList(const QString &text)
{
    static const QString separator = QStringLiteral("|||");
    QStringList items;
    QString rest = text;
    for (;;) {
        const qsizetype p = rest.indexOf(separator);
        if (p < 0)
            break;
        items << rest.left(p);
        rest.remove(0, p + separator.size());
    }
    return items;
}

QString SignToFront(const QString &text)
{
    QString out = text;
    if (out.endsWith(QLatin1Char('-')))
        out = QLatin1Char('-') + out.chopped(1);
    if (out.endsWith(QLatin1Char('+')))
        out = QLatin1Char('+') + out.chopped(1);
    return out;
}

QString PadWithBlanks(const QString &text, int width)
{
    return padWith(text, width, QLatin1Char(' '), false);
}

QString PadWithZeros(const QString &text, int width)
{
    return padWith(text, width, QLatin1Char('0'), true);
}

QString GetProgramVersion()
{
#ifdef QVR_PROGRAM_VERSION
    QStringList parts = QString::fromLatin1(QVR_PROGRAM_VERSION).split(QLatin1Char('.'));
    if (parts.isEmpty() || parts.size() > 4)
        return QString();
    QStringList numbers;
    for (int i = 0; i < 4; ++i) {
        bool ok = true;
        const int n = i < parts.size() ? parts.at(i).toInt(&ok) : 0;
        if (!ok)
            return QString();
        numbers << QString::number(n);
    }
    return numbers.join(QLatin1Char('.'));
#else
    return QString();
#endif
}

double TextToFloat(const QString &text)
{
    // a full stop anywhere else is no thousands separator: the text is no number
    if (!dotsGroupThousands(text))
        return 0.0;
    QString plain = text;
    plain.remove(QLatin1Char('.'));
    bool ok = false;
    const double v = QVRFormat::strToFloat(plain, &ok);
    return ok ? v : 0.0;
}

QString FloatToIntText(double value)
{
    return QVRFormat::formatFloat(QStringLiteral("0"), value);
}

QString FloatToDotText(double value)
{
    return QVRFormat::formatFloat(QStringLiteral("0.00"), value).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString CentsText(double value)
{
    const qint64 cents = std::llabs(QVRFormat::cents(value) % 100);
    return cents < 10 ? QStringLiteral("0") + QString::number(cents) : QString::number(cents);
}

namespace {

// The length of the valid XML character at i (1 or 2 code units), 0 when it is none.
int xmlZeichenLaenge(const QString &text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    if (c < 0x20)
        return c == 0x9 || c == 0xA || c == 0xD ? 1 : 0;
    if (c == 0xFFFE || c == 0xFFFF)
        return 0;
    if (QChar::isHighSurrogate(c))
        return i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 0;
    if (QChar::isLowSurrogate(c))
        return 0;
    return 1;
}

} // namespace

bool IstXmlTauglich(const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const int n = xmlZeichenLaenge(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

QString XmlTauglich(const QString &text)
{
    if (IstXmlTauglich(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const int n = xmlZeichenLaenge(text, i);
        if (n == 0) {
            ++i;
            continue;
        }
        out += QStringView(text).mid(i, n);
        i += n;
    }
    return out;
}

} // namespace QVRUtils
