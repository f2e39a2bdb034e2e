/*
 * Turns numbers, dates and texts into the texts of backup elements and back, and reads the pieces
 * of older records. The append functions format a value and hand it to appendText; the xml
 * functions fetch a child's text through xmlText and pass it to the matching reader, and
 * RecordPieces feeds the same readers. Unreadable input becomes a default in the lenient readers,
 * while the strict integer readers and oversized amounts raise EConvertError.
 */
#include "data/DTOA_Values.h"

#include "common/QVRUtils.h"

#include <QDomDocument>

#include <cmath>
#include <limits>

namespace DTOAValues {

QString intText(int value)
{
    return QString::number(value);
}

QString floatText(double value)
{
    return QVRFormat::floatToStr(value);
}

QString dateText(QVRFormat::TDateTime value)
{
    // A value on day zero carries only a time of day (00:00:00 for "no date").
    if (value >= 0.0 && value < 1.0) {
        // Only the fraction of the day counts here: 0.5 gives 12:00:00 and 0.0 gives 00:00:00.
        const QTime t = QVRFormat::toQDateTime(value).time();
        return t.toString(QStringLiteral("HH:mm:ss"));
    }
    return QVRFormat::dateTimeToStr(value);
}

namespace {

// Optional sign and decimal digits after optional leading blanks; false when
// the text is anything else or leaves the 32-bit range.
bool parseWhole(const QString &text, int &result)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= n)
        return false;
    qint64 value = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // The loop lets value reach 2147483648, one above the int maximum, because the sign is
        // applied only afterwards: "-2147483648" becomes the int minimum, while the same digits
        // without the minus fail the range check below. Stopping at that bound also keeps value *
        // 10 far inside 64 bits, however long the text is.
        value = value * 10 + (c.unicode() - '0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;
    result = static_cast<int>(value);
    return true;
}

// A read value as a refusal quotes it: a damaged file may hold a field of
// many kilobytes, and the message must still fit a message box.
QString zitat(const QString &text)
{
    constexpr int kLaenge = 40;
    const QString t = text.trimmed();
    return t.size() <= kLaenge ? t : t.left(kLaenge) + QStringLiteral("…");
}

} // namespace

int readInt(const QString &text, int defaultValue)
{
    int value = 0;
    return parseWhole(text, value) ? value : defaultValue;
}

int readIntStrict(const QString &text)
{
    int value = 0;
    // Empty text is refused too, so a missing element read through xmlIntStrict raises the error
    // instead of reading as 0.
    if (!parseWhole(text, value))
        throw EConvertError(QStringLiteral("'%1' ist keine gültige ganze Zahl").arg(zitat(text)));
    return value;
}

double readFloat(const QString &text)
{
    bool ok = false;
    const double value = QVRFormat::strToFloat(text, &ok);
    return ok ? value : 0.0;
}

bool istSpeicherbarerBetrag(double value)
{
    // The bound is 2^63, compared after scaling to hundredths; it is strict because a signed
    // 64-bit integer ends at 2^63 - 1. An infinity or NaN already fails isfinite.
    return std::isfinite(value) && std::abs(value) * 100.0 < 9223372036854775808.0;
}

double readAmount(const QString &text, const QString &field)
{
    // Unreadable text arrives here as 0.0 and passes; only a number that was read but is too large
    // is refused.
    const double value = readFloat(text);
    if (!istSpeicherbarerBetrag(value))
        throw EConvertError(QStringLiteral("Der Wert \"%1\" im Feld \"%2\" ist zu groß für die Datenbank.")
                                .arg(zitat(text), field));
    return value;
}

QVRFormat::TDateTime readDate(const QString &text)
{
    bool ok = false;
    const QVRFormat::TDateTime value = QVRFormat::strToDateTime(text, &ok);
    return ok ? value : 0.0;
}

void appendText(QDomElement &record, const QString &name, const QString &text)
{
    QDomDocument doc = record.ownerDocument();
    // The element is appended even for empty text, so an empty field still leaves its tag.
    QDomElement child = doc.createElement(name);
    if (!text.isEmpty())
        child.appendChild(doc.createTextNode(text));
    record.appendChild(child);
}

void appendInt(QDomElement &record, const QString &name, int value)
{
    appendText(record, name, intText(value));
}

void appendFloat(QDomElement &record, const QString &name, double value)
{
    appendText(record, name, floatText(value));
}

void appendDate(QDomElement &record, const QString &name, QVRFormat::TDateTime value)
{
    appendText(record, name, dateText(value));
}

QDomElement appendRecord(QDomElement &record, const QString &name)
{
    QDomElement child = record.ownerDocument().createElement(name);
    record.appendChild(child);
    return child;
}

QString xmlText(const QDomElement &record, const QString &name)
{
    if (record.isNull())
        return QString();
    return record.firstChildElement(name).text();
}

int xmlInt(const QDomElement &record, const QString &name, int defaultValue)
{
    return readInt(xmlText(record, name), defaultValue);
}

int xmlIntStrict(const QDomElement &record, const QString &name)
{
    return readIntStrict(xmlText(record, name));
}

double xmlFloat(const QDomElement &record, const QString &name)
{
    return readAmount(xmlText(record, name), name);
}

QVRFormat::TDateTime xmlDate(const QDomElement &record, const QString &name)
{
    return readDate(xmlText(record, name));
}

RecordPieces::RecordPieces(const QString &record) : m_pieces(QVRUtils::StringToList(record)) {}

const QString &RecordPieces::text(int index) const
{
    // A record of 7 pieces has indexes 0 to 6; asking for 7 reports 7 fields and field 7 as
    // missing.
    if (index < 0 || index >= m_pieces.size())
        throw EListError(QStringLiteral("Der Datensatz hat nur %1 Felder, Feld %2 fehlt")
                             .arg(m_pieces.size())
                             .arg(index));
    return m_pieces.at(index);
}

} // namespace DTOAValues
