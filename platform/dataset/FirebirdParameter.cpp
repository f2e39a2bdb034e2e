/*
 * Converts QVariant values into the raw buffers the Firebird client library reads for a
 * statement's parameters. describe() asks the engine for the types once and fixes the layout of a
 * row: one block with all value buffers, then all null indicators. newRow() creates such a block,
 * setValue() converts into it by parameter type, and bind() points the shared descriptor at it
 * just before an execute. The filling methods use only the layout, not the descriptor, which keeps
 * them independent of a running statement. Values that do not fit are refused with EDatabaseError
 * rather than cut off.
 */
#include "platform/dataset/FirebirdParameter.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/FirebirdStatus.h"
#include "platform/dataset/FirebirdNumbers.h"
#include "platform/format/QVRFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr qint64 kJulianDay1858 = 2400001;   // 17.11.1858, day 0 of the client library
constexpr int kDaysTo1899 = 15018;           // from there to 30.12.1899, day 0 of the program's dates

// The lowest bit of sqltype is only the null flag and is masked out before comparing. A type not
// listed, such as a blob, makes describe() return nullptr for the whole statement.
bool supported(short sqltype)
{
    switch (sqltype & ~1) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIME:
    case SQL_BOOLEAN:
        return true;
    default:
        return false;
    }
}

// Goes by the stored type, not the content: for an integer parameter of scale 0 the double 1.5 is
// rounded, while the text "1.5" fails toLongLong and is refused.
bool isFloating(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

// Example: 30.12.1899 is Julian day 2415019, less 2400001 gives 15018, the same as kDaysTo1899.
ISC_DATE iscDate(const QDate &date)
{
    return ISC_DATE(date.toJulianDay() - kJulianDay1858);
}

// i counts from 0, the message from 1.
[[noreturn]] void refuse(int i, const QVariant &value)
{
    throw EDatabaseError(QStringLiteral("Der Wert \"%1\" passt nicht in den Parameter %2 der Anweisung.")
                             .arg(value.toString())
                             .arg(i + 1));
}

} // namespace

std::unique_ptr<TFirebirdParameter> TFirebirdParameter::describe(isc_stmt_handle &statement)
{
    std::unique_ptr<TFirebirdParameter> p(new TFirebirdParameter);
    auto allocate = [&](int n) {
        p->fSqldaStorage.assign(XSQLDA_LENGTH(std::max(n, 1)), 0);
        p->fSqlda = reinterpret_cast<XSQLDA *>(p->fSqldaStorage.data());
        p->fSqlda->version = SQLDA_VERSION1;
        p->fSqlda->sqln = short(std::max(n, 1));
    };
    ISC_STATUS status[20] = {};
    auto describeInto = [&] {
        if (isc_dsql_describe_bind(status, &statement, SQL_DIALECT_V6, p->fSqlda))
            throw EDatabaseError(FirebirdStatus::text(status), FirebirdStatus::systemError(status, 20));
    };
    // 32 entries are a first guess. With more parameters the engine still reports their number in
    // sqld, and a second describe with enough room fills them all.
    allocate(32);
    describeInto();
    if (p->fSqlda->sqld > p->fSqlda->sqln) {
        allocate(p->fSqlda->sqld);
        describeInto();
    }
    // A row is one block: every parameter's buffer at an 8-byte boundary,
    // then the null indicators.
    const int n = p->fSqlda->sqld;
    std::size_t offset = 0;
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = p->fSqlda->sqlvar[i];
        if (!supported(v.sqltype))
            return nullptr;
        Param par;
        par.type = short(v.sqltype & ~1);
        par.length = v.sqllen;
        par.scale = v.sqlscale;
        par.offset = offset;
        // A varying text needs two more bytes for its length prefix. Sizes are rounded up to a
        // multiple of 8: a varying length of 10 gives 12 bytes and takes 16, a short of 2 bytes
        // takes 8.
        const std::size_t size = std::size_t(v.sqllen) + (par.type == SQL_VARYING ? sizeof(short) : 0);
        offset += (std::max<std::size_t>(size, 8) + 7) / 8 * 8;
        p->fParams.push_back(par);
        v.sqltype |= 1; // every parameter may be null
    }
    // Three parameters of 8 bytes each put the indicators at 24 and make the row 30 bytes long.
    p->fIndicatorsAt = offset;
    p->fRowSize = offset + std::size_t(n) * sizeof(short);
    return p;
}

int TFirebirdParameter::count() const
{
    return int(fParams.size());
}

char *TFirebirdParameter::data(Row &z, int i) const
{
    return z.fData.data() + fParams[size_t(i)].offset;
}

short *TFirebirdParameter::indicator(Row &z, int i) const
{
    return reinterpret_cast<short *>(z.fData.data() + fIndicatorsAt) + i;
}

// An indicator of -1 means null, so a parameter that is never set is passed as null instead of as
// zero bytes.
TFirebirdParameter::Row TFirebirdParameter::newRow() const
{
    Row z;
    z.fData.assign(fRowSize, 0);
    for (int i = 0; i < count(); ++i)
        *indicator(z, i) = -1;
    return z;
}

void TFirebirdParameter::setNull(Row &row, int i) const
{
    *indicator(row, i) = -1;
}

void TFirebirdParameter::setInteger(Row &z, int i, const QVariant &value) const
{
    const Param &v = fParams[size_t(i)];
    // The engine gives decimal places as a negative scale: -2 becomes 2 here, and 12.5 is stored
    // as 1250.
    const int scale = -v.scale;
    qint64 n = 0;
    // Whole numbers for scale 0 stay out of the double path, which would lose digits above 2^53:
    // 9007199254740993 would become 9007199254740992.
    if (isFloating(value) || scale > 0) {
        bool ok = false;
        const double x = value.toDouble(&ok);
        const double scaled = x * FirebirdNumbers::powerOfTen(scale);
        // The limit 2^63 itself lies outside the range.
        if (!ok || !std::isfinite(scaled) || std::abs(scaled) >= 9223372036854775808.0)
            refuse(i, value);
        n = QVRFormat::roundScaledHalfEven(x, scale);
    } else {
        bool ok = false;
        n = value.toLongLong(&ok);
        if (!ok)
            refuse(i, value);
    }
    // The rounded number must also fit the narrower column types; for 64 bits the checks above are
    // enough.
    switch (v.type) {
    case SQL_SHORT: {
        if (n < std::numeric_limits<short>::min() || n > std::numeric_limits<short>::max())
            refuse(i, value);
        const short x = short(n);
        std::memcpy(data(z, i), &x, sizeof x);
        break;
    }
    case SQL_LONG: {
        if (n < std::numeric_limits<ISC_LONG>::min() || n > std::numeric_limits<ISC_LONG>::max())
            refuse(i, value);
        const ISC_LONG x = ISC_LONG(n);
        std::memcpy(data(z, i), &x, sizeof x);
        break;
    }
    default: {
        const ISC_INT64 x = n;
        std::memcpy(data(z, i), &x, sizeof x);
        break;
    }
    }
}

void TFirebirdParameter::setText(Row &z, int i, const QVariant &value) const
{
    const Param &v = fParams[size_t(i)];
    const QByteArray bytes = value.metaType().id() == QMetaType::QByteArray ? value.toByteArray()
                                                                             : value.toString().toUtf8();
    // The length counts bytes, not characters: "ää" takes four bytes in UTF-8 and does not fit a
    // length of 3.
    if (bytes.size() > v.length)
        refuse(i, value);
    char *p = data(z, i);
    if (v.type == SQL_VARYING) {
        const short length = short(bytes.size());
        std::memcpy(p, &length, sizeof length);
        std::memcpy(p + sizeof length, bytes.constData(), size_t(bytes.size()));
    } else {
        std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        // Fixed-length text has no length prefix, so the rest is filled with blanks: "ab" for
        // length 5 gets three.
        std::memset(p + bytes.size(), ' ', size_t(v.length - bytes.size()));
    }
}

// The indicator is cleared only after the conversion, and the checks come before the bytes are
// written, so a refused value leaves the parameter as it was.
void TFirebirdParameter::setValue(Row &row, int i, const QVariant &value) const
{
    if (!value.isValid() || value.isNull()) {
        setNull(row, i);
        return;
    }
    char *p = data(row, i);
    switch (fParams[size_t(i)].type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        setInteger(row, i, value);
        break;
    case SQL_FLOAT: {
        const float x = value.toFloat();
        std::memcpy(p, &x, sizeof x);
        break;
    }
    case SQL_DOUBLE: {
        const double x = value.toDouble();
        std::memcpy(p, &x, sizeof x);
        break;
    }
    case SQL_TEXT:
    case SQL_VARYING:
        setText(row, i, value);
        break;
    case SQL_TYPE_DATE: {
        ISC_DATE x = 0;
        // A floating value counts days from 30.12.1899, and its time of day is dropped: 1.5 gives
        // 1 + 15018 = 15019, which is 31.12.1899.
        if (isFloating(value))
            x = ISC_DATE(std::floor(value.toDouble()) + kDaysTo1899);
        else if (value.metaType().id() == QMetaType::QDateTime)
            x = iscDate(value.toDateTime().date());
        else if (value.metaType().id() == QMetaType::QDate && value.toDate().isValid())
            x = iscDate(value.toDate());
        else
            refuse(i, value);
        std::memcpy(p, &x, sizeof x);
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime moment = value.metaType().id() == QMetaType::QDate ? value.toDate().startOfDay()
                                                                             : value.toDateTime();
        if (!moment.isValid())
            refuse(i, value);
        ISC_TIMESTAMP x;
        x.timestamp_date = iscDate(moment.date());
        // The library counts time in units of 1/10000 second, ten to the millisecond: 01:00 is
        // 3600000 ms and becomes 36000000.
        x.timestamp_time = ISC_TIME(moment.time().msecsSinceStartOfDay()) * (ISC_TIME_SECONDS_PRECISION / 1000);
        std::memcpy(p, &x, sizeof x);
        break;
    }
    case SQL_TYPE_TIME: {
        const QTime time = value.toTime();
        if (!time.isValid())
            refuse(i, value);
        const ISC_TIME x = ISC_TIME(time.msecsSinceStartOfDay()) * (ISC_TIME_SECONDS_PRECISION / 1000);
        std::memcpy(p, &x, sizeof x);
        break;
    }
    case SQL_BOOLEAN:
        *reinterpret_cast<unsigned char *>(p) = value.toBool() ? 1 : 0;
        break;
    }
    *indicator(row, i) = 0;
}

// The descriptor points into row without copying, so row must stay alive and unchanged until the
// execute is over. There is one descriptor per statement, and each call redirects it to the row
// given last.
XSQLDA *TFirebirdParameter::bind(const Row &row)
{
    if (row.fData.size() != fRowSize)
        throw EDatabaseError(QStringLiteral("Die Werte gehören zu einer anderen Anweisung."));
    // The descriptor's fields are plain pointers, hence the cast; nothing is written through them
    // here.
    char *block = const_cast<char *>(row.fData.data());
    for (int i = 0; i < count(); ++i) {
        XSQLVAR &v = fSqlda->sqlvar[i];
        v.sqldata = block + fParams[size_t(i)].offset;
        v.sqlind = reinterpret_cast<short *>(block + fIndicatorsAt) + i;
    }
    return fSqlda;
}
