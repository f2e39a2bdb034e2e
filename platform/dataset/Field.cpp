/*
 * Converts field values between the types callers use and the one form kept for each field type.
 * Most setters pass through convert() and then store(), which hands the result to the dataset; the
 * getters start from asVariant() and convert back. Dates are day numbers with the time as
 * fraction, and null reads as zero, false or empty text. Text that cannot be parsed throws
 * EDatabaseError before it is stored. displayText(), editText() and setText() add the formats and
 * checks for what the user sees and types.
 */
#include "platform/dataset/Field.h"

#include "platform/dataset/ClientDataSet.h"

#include <cmath>

namespace {

// An invalid QVariant is the null of this code: convert() returns it and clear() stores it.
bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

QString notInteger(const QString &text)
{
    return QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text);
}

QString notFloat(const QString &text)
{
    return QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text);
}

QString notDate(const QString &text)
{
    return QStringLiteral("'%1' ist kein gültiges Datum. Bitte geben Sie das Datum als TT.MM.JJJJ ein, "
                          "zum Beispiel 01.01.2015.").arg(text);
}

qint64 parseInteger(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    bool ok = false;
    // Numbers beyond the qint64 range fail here just like text that is no number. The message
    // quotes the text as given, not the trimmed copy.
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        throw EDatabaseError(notInteger(text));
    return v;
}

double parseFloat(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    bool ok = false;
    const double v = QVRFormat::strToFloat(t, &ok);
    if (!ok)
        throw EDatabaseError(notFloat(text));
    return v;
}

QVRFormat::TDateTime parseDateTime(const QString &text)
{
    bool ok = false;
    const QVRFormat::TDateTime v = QVRFormat::strToDateTime(text.trimmed(), &ok);
    if (!ok)
        throw EDatabaseError(notDate(text));
    return v;
}

bool parseBoolean(const QString &text)
{
    // The English words are also what convert() and asString() write for a Boolean, so such text
    // can be read back. Case matters for none of the words.
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || t == QStringLiteral("1")
        || t.compare(QStringLiteral("Ja"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 || t == QStringLiteral("0")
        || t.compare(QStringLiteral("Nein"), Qt::CaseInsensitive) == 0)
        return false;
    throw EDatabaseError(QStringLiteral("'%1' ist kein gültiger boolescher Wert").arg(text));
}

// Gives any date, time or number as days with the time as fraction. A bare time falls on day zero:
// 18:00 is 64800000 / 86400000 = 0.75. Text is parsed, and other types must convert to a double or
// it throws.
double toDateTimeNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return QVRFormat::fromQDate(v.toDate());
    case QMetaType::QDateTime:
        return QVRFormat::fromQDateTime(v.toDateTime());
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        return t.msecsSinceStartOfDay() / 86400000.0;
    }
    case QMetaType::QString:
        return parseDateTime(v.toString());
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            throw EDatabaseError(notDate(v.toString()));
        return d;
    }
    }
}

// Indexed by QDate::dayOfWeek() - 1, where Monday is 1, and by month() - 1, so the order must
// stay. The texts are read with fromUtf8, so the umlauts need this source kept in UTF-8.
const char *const kDayShort[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
const char *const kDayLong[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
const char *const kMonthShort[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
const char *const kMonthLong[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                                  "August", "September", "Oktober", "November", "Dezember"};

} // namespace

QString DatasetFormat::formatDateTime(const QString &pattern, QVRFormat::TDateTime value)
{
    // Day and time as stored: no local-time rules (they cost a time-zone look-up per call).
    const QDate d = QVRFormat::toQDate(value);
    const QTime t = QVRFormat::toQTime(value);
    QString out;
    // Decides what m or mm means: minutes after an hour, otherwise the month. In dd.mm.yyyy hh:mm
    // the first mm is the month and the second the minutes.
    bool lastWasHour = false;
    const int n = int(pattern.size());
    int i = 0;
    // Counts how often the letter repeats from the current position, ignoring case. It captures i
    // by reference and so follows the loop.
    auto run = [&](QChar c) {
        int j = i;
        while (j < n && pattern.at(j).toLower() == c)
            ++j;
        return j - i;
    };
    while (i < n) {
        const QChar c = pattern.at(i);
        const QChar lc = c.toLower();
        // Text in single or double quotes is copied without its quotes, letters included. Without
        // a closing quote the rest of the pattern is taken literally.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = int(pattern.indexOf(c, i + 1));
            if (j < 0)
                j = n;
            out += pattern.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        // At least 1, since the character at i matches itself; the step at the end of the loop
        // therefore always advances.
        const int len = run(lc);
        if (lc == QLatin1Char('d')) {
            if (len == 1)
                out += QString::number(d.day());
            else if (len == 2)
                out += QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
            else if (len == 3)
                out += QString::fromUtf8(kDayShort[d.dayOfWeek() - 1]);
            else
                out += QString::fromUtf8(kDayLong[d.dayOfWeek() - 1]);
            lastWasHour = false;
        } else if (lc == QLatin1Char('m')) {
            // Three or more letters name the month even right after an hour.
            if (lastWasHour && len <= 2)
                out += len == 1 ? QString::number(t.minute())
                                : QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
            else if (len == 1)
                out += QString::number(d.month());
            else if (len == 2)
                out += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
            else if (len == 3)
                out += QString::fromUtf8(kMonthShort[d.month() - 1]);
            else
                out += QString::fromUtf8(kMonthLong[d.month() - 1]);
            lastWasHour = false;
        } else if (lc == QLatin1Char('y')) {
            // One or two letters give two digits, more give four: 2015 becomes 15 for yy and 2015
            // for yyy or yyyy.
            if (len <= 2)
                out += QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
            else
                out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            lastWasHour = false;
        } else if (lc == QLatin1Char('h')) {
            out += len == 1 ? QString::number(t.hour()) : QStringLiteral("%1").arg(t.hour(), 2, 10, QLatin1Char('0'));
            lastWasHour = true;
        } else if (lc == QLatin1Char('n')) {
            // Minutes wherever it stands, so a pattern without an hour can still show them.
            out += len == 1 ? QString::number(t.minute())
                            : QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
            lastWasHour = false;
        } else if (lc == QLatin1Char('s')) {
            out += len == 1 ? QString::number(t.second())
                            : QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0'));
            lastWasHour = false;
        } else {
            // Separators leave lastWasHour as it is, which lets the mm in hh:mm find the hour
            // across the colon. The run is copied from the pattern itself, so its case is kept.
            out += pattern.mid(i, len);
        }
        i += len;
    }
    return out;
}

TField::TField(TClientDataSet *dataSet, const QString &fieldName, TFieldType type, int size, TFieldKind kind)
    : m_dataSet(dataSet), m_fieldName(fieldName), m_type(type), m_size(size), m_kind(kind)
{
}

bool TField::isNumeric() const
{
    return m_type == TFieldType::Integer || m_type == TFieldType::Float || m_type == TFieldType::BCD;
}

bool TField::isText() const
{
    return m_type == TFieldType::String || m_type == TFieldType::Memo;
}

int TField::displayWidth() const
{
    // A negative width means none was set; the width then follows from the type, and for a string
    // from its size, or 20 when that is not known.
    if (m_displayWidth >= 0)
        return m_displayWidth;
    switch (m_type) {
    case TFieldType::String:
        return m_size > 0 ? m_size : 20;
    case TFieldType::Integer:
        return 10;
    case TFieldType::Float:
    case TFieldType::BCD:
        return 12;
    case TFieldType::Date:
        return 10;
    case TFieldType::DateTime:
        return 18;
    case TFieldType::Boolean:
        return 5;
    default:
        return 10;
    }
}

void TField::setLookup(TClientDataSet *lookupDataSet, const QString &keyFields,
                       const QString &lookupKeyFields, const QString &lookupResultField)
{
    m_lookupDataSet = lookupDataSet;
    m_keyFields = keyFields;
    m_lookupKeyFields = lookupKeyFields;
    m_lookupResultField = lookupResultField;
}

// Brings any value into the stored form of this field's type: qint64, double, bool, QString or
// QByteArray, with dates as double. Null stays null. It changes nothing itself, so a throw from
// parsing leaves the field as it was.
QVariant TField::convert(const QVariant &value) const
{
    if (isNullValue(value))
        return QVariant();
    const int id = value.metaType().id();
    // Blank text means null for every type but the text ones, so emptying an input clears a number
    // or date instead of raising a parse error. Text fields keep blank text as a value.
    if (id == QMetaType::QString && m_type != TFieldType::String && m_type != TFieldType::Memo
        && value.toString().trimmed().isEmpty())
        return QVariant();
    switch (m_type) {
    case TFieldType::Integer:
        if (id == QMetaType::QString)
            return QVariant::fromValue<qint64>(parseInteger(value.toString()));
        // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
        if (id == QMetaType::Double || id == QMetaType::Float)
            return QVariant::fromValue<qint64>(QVRFormat::roundHalfEven(value.toDouble()));
        if (id == QMetaType::Bool)
            return QVariant::fromValue<qint64>(value.toBool() ? 1 : 0);
        return QVariant::fromValue<qint64>(value.toLongLong());
    case TFieldType::Float:
    case TFieldType::BCD:
        if (id == QMetaType::QString)
            return parseFloat(value.toString());
        if (id == QMetaType::Bool)
            return value.toBool() ? 1.0 : 0.0;
        return value.toDouble();
    case TFieldType::Date:
        // Drops the time of day, so that equal days compare equal: 42005.75 becomes 42005.
        return std::floor(toDateTimeNumber(value));
    case TFieldType::DateTime:
        return toDateTimeNumber(value);
    case TFieldType::Boolean:
        if (id == QMetaType::QString)
            return parseBoolean(value.toString());
        return value.toBool();
    case TFieldType::String:
    case TFieldType::Memo:
        // Floating-point numbers, dates and Booleans are written in the same manner as the other
        // texts here, rather than in the form QVariant would choose.
        if (id == QMetaType::Double || id == QMetaType::Float)
            return QVRFormat::floatToStr(value.toDouble());
        if (id == QMetaType::QByteArray)
            return QString::fromUtf8(value.toByteArray());
        if (id == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        if (id == QMetaType::Bool)
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return value.toString();
    case TFieldType::Blob:
        if (id == QMetaType::QString)
            return value.toString().toUtf8();
        return value.toByteArray();
    }
    return value;
}

QVariant TField::asVariant() const
{
    return m_dataSet->fieldValue(this);
}

bool TField::isNull() const
{
    return isNullValue(asVariant());
}

// Takes the value as it is, without conversion. Callers pass null, something from convert(), or a
// value already in the field's stored form.
void TField::store(const QVariant &value)
{
    m_dataSet->setFieldValue(this, value);
}

void TField::clear()
{
    store(QVariant());
}

void TField::setAsVariant(const QVariant &value)
{
    store(convert(value));
}

// The plain text of the value, without the display or edit format. Null gives an empty string, so
// callers who must tell null from empty text need isNull().
QString TField::asString() const
{
    const QVariant v = asVariant();
    if (isNullValue(v))
        return QString();
    switch (m_type) {
    case TFieldType::Integer:
        return QString::number(v.toLongLong());
    case TFieldType::Float:
    case TFieldType::BCD:
        return QVRFormat::floatToStr(v.toDouble());
    case TFieldType::Date:
        return QVRFormat::dateToStr(v.toDouble());
    case TFieldType::DateTime:
        return QVRFormat::dateTimeToStr(v.toDouble());
    case TFieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

void TField::setAsString(const QString &value)
{
    store(convert(QVariant(value)));
}

int TField::asInteger() const
{
    // For values beyond the range of int use asLargeInt().
    return int(asLargeInt());
}

qint64 TField::asLargeInt() const
{
    const QVariant v = asVariant();
    if (isNullValue(v))
        return 0;
    switch (m_type) {
    case TFieldType::Integer:
        return v.toLongLong();
    case TFieldType::Float:
    case TFieldType::BCD:
    case TFieldType::Date:
    case TFieldType::DateTime:
        // A date gives its day number, rounded with its time: 42005.75 becomes 42006, the next
        // day.
        return QVRFormat::roundHalfEven(v.toDouble());
    case TFieldType::Boolean:
        return v.toBool() ? 1 : 0;
    default:
        // Blank text counts as 0, but other text that is no integer throws, so reading a text
        // field as a number can fail.
        return v.toString().trimmed().isEmpty() ? 0 : parseInteger(asString());
    }
}

void TField::setAsInteger(int value)
{
    setAsLargeInt(value);
}

void TField::setAsLargeInt(qint64 value)
{
    store(convert(QVariant::fromValue<qint64>(value)));
}

double TField::asFloat() const
{
    const QVariant v = asVariant();
    if (isNullValue(v))
        return 0.0;
    switch (m_type) {
    case TFieldType::Integer:
        return double(v.toLongLong());
    case TFieldType::Float:
    case TFieldType::BCD:
    case TFieldType::Date:
    case TFieldType::DateTime:
        return v.toDouble();
    case TFieldType::Boolean:
        return v.toBool() ? 1.0 : 0.0;
    default:
        return v.toString().trimmed().isEmpty() ? 0.0 : parseFloat(asString());
    }
}

void TField::setAsFloat(double value)
{
    store(convert(QVariant(value)));
}

QVRFormat::TDateTime TField::asDateTime() const
{
    const QVariant v = asVariant();
    if (isNullValue(v))
        return 0.0;
    // Text is parsed on each read and may throw. Other types give their number directly, so an
    // Integer field is taken as a day number.
    if (isText())
        return v.toString().trimmed().isEmpty() ? 0.0 : parseDateTime(v.toString());
    return v.toDouble();
}

void TField::setAsDateTime(QVRFormat::TDateTime value)
{
    if (m_type == TFieldType::Date || m_type == TFieldType::DateTime)
        store(convert(QVariant(value)));
    else if (isText())
        store(QVRFormat::dateTimeToStr(value));
    else
        store(convert(QVariant(value)));
}

QDate TField::asDate() const
{
    // Checked first because asDateTime() gives 0 for null, which would turn into the date
    // 30.12.1899 instead of an invalid one.
    if (isNull())
        return QDate();
    return QVRFormat::toQDate(asDateTime());
}

void TField::setAsDate(const QDate &value)
{
    // An invalid QDate stores null, matching what asDate() returns for null.
    if (!value.isValid())
        store(QVariant());
    else
        setAsDateTime(QVRFormat::fromQDate(value));
}

bool TField::asBoolean() const
{
    const QVariant v = asVariant();
    if (isNullValue(v))
        return false;
    if (m_type == TFieldType::Boolean)
        return v.toBool();
    // Only the words and digits known to parseBoolean() are accepted; other text throws. Numbers
    // and dates are true when not zero.
    if (isText())
        return parseBoolean(v.toString());
    return v.toDouble() != 0.0;
}

void TField::setAsBoolean(bool value)
{
    store(convert(QVariant(value)));
}

namespace {
// A date field holding the zero date (30.12.1899), which stands for no date.
bool nullDatum(const TField &f)
{
    // Compares day and time together: a value of 0.25, 06:00 on day zero, is not the zero date and
    // is still shown.
    return (f.dataType() == TFieldType::Date || f.dataType() == TFieldType::DateTime) && f.asDateTime() == 0;
}
} // namespace

QString TField::displayText() const
{
    // the zero date (30.12.1899) means "no date": shown empty
    if (isNull() || nullDatum(*this))
        return QString();
    // A format applies to numbers and dates only; Booleans, texts and blobs fall through to
    // asString() even when one is set.
    if (!m_displayFormat.isEmpty()) {
        if (isNumeric())
            return QVRFormat::formatFloat(m_displayFormat, asFloat());
        if (m_type == TFieldType::Date || m_type == TFieldType::DateTime)
            return DatasetFormat::formatDateTime(m_displayFormat, asDateTime());
    }
    return asString();
}

QString TField::editText() const
{
    if (isNull() || nullDatum(*this))
        return QString();
    if (!m_editFormat.isEmpty()) {
        if (isNumeric())
            return QVRFormat::formatFloat(m_editFormat, asFloat());
        if (m_type == TFieldType::Date || m_type == TFieldType::DateTime)
            return DatasetFormat::formatDateTime(m_editFormat, asDateTime());
    }
    return asString();
}

void TField::setText(const QString &text)
{
    // Read before anything is stored, since the check below can only run on the new value once it
    // is in the field. Only BCD fields are checked, so others skip the read.
    const QVariant vorher = m_type == TFieldType::BCD ? asVariant() : QVariant();
    // A handler replaces the standard conversion entirely and must store the value itself.
    if (OnSetText)
        OnSetText(*this, text);
    else
        setAsString(text);
    // An amount the number forms cannot carry exactly is refused as it is typed.
    if (m_type == TFieldType::BCD && !isNull() && !QVRFormat::fitsExactDigits(asFloat(), 2)) {
        // The old value goes back through store() because it is already in stored form; a null
        // returns as null. Only then comes the throw, so the caller finds the field with its
        // former value.
        store(vorher);
        throw EDatabaseError(QVRFormat::tooManyDigitsText(text.trimmed(), displayLabel()));
    }
}
