/*
 * Prepares and runs SQL through the Firebird client library and turns result columns into C++ and
 * Qt values. The constructor of TFirebirdStatement allocates, prepares and describes;
 * describeColumns then points the column descriptions at buffers the object owns. Either execute
 * followed by fetch, or executeSingleRow alone, lets the engine fill these buffers, and the
 * accessors decode the current row from them. The accessors for a single kind check neither the
 * column index nor NULL, so their callers ask isNull and kind first. TFirebirdReadTransaction
 * supplies a read-only transaction to run in.
 */
#include "platform/dataset/FirebirdStatement.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/FirebirdStatus.h"
#include "platform/dataset/FirebirdNumbers.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kDaysTo1899 = 15018;          // 17.11.1858 (day 0 of the client library) to 30.12.1899
// 864,000,000 units of a tenth of a millisecond; 06:00 is 216,000,000 of them, a quarter of a day.
constexpr double kTimeUnitsPerDay = 86400.0 * ISC_TIME_SECONDS_PRECISION;
constexpr int kColumnsAtFirst = 32;         // described with the prepare; more take a second describe

constexpr char kSnapshotTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};

using Kind = TFirebirdStatement::Kind;

Kind kindOf(const XSQLVAR &v)
{
    // The lowest bit of sqltype only says that the column may be NULL, so it is masked off here
    // and wherever the type is compared.
    switch (v.sqltype & ~1) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // A NUMERIC(9,2) arrives as a whole number with the scale -2 and is Decimal; the same
        // storage with scale 0 is Integer.
        return v.sqlscale < 0 ? Kind::Decimal : Kind::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return Kind::Float;
    case SQL_TYPE_DATE:
        return Kind::Date;
    case SQL_TIMESTAMP:
        return Kind::Timestamp;
    case SQL_TYPE_TIME:
        return Kind::Time;
    case SQL_VARYING:
    case SQL_TEXT:
        return (v.sqlsubtype & 0xff) == 1 ? Kind::Bytes : Kind::Text;   // character set OCTETS: bytes
    case SQL_BOOLEAN:
        return Kind::Boolean;
    case SQL_NULL:
        return Kind::Null;
    default:
        return Kind::Other;
    }
}

// The value type the Qt driver gives a column; unknown for blobs and arrays.
QMetaType driverType(const XSQLVAR &v)
{
    // Bytes, Null and Other fall to the default, an invalid type, which makes record() give up.
    switch (kindOf(v)) {
    case Kind::Integer:
        return QMetaType((v.sqltype & ~1) == SQL_INT64 ? QMetaType::LongLong : QMetaType::Int);
    case Kind::Decimal:
    case Kind::Float:
        return QMetaType(QMetaType::Double);
    case Kind::Date:
        return QMetaType(QMetaType::QDate);
    case Kind::Timestamp:
        return QMetaType(QMetaType::QDateTime);
    case Kind::Time:
        return QMetaType(QMetaType::QTime);
    case Kind::Text:
        return QMetaType(QMetaType::QString);
    case Kind::Boolean:
        return QMetaType(QMetaType::Bool);
    default:
        return QMetaType();
    }
}

// The bytes of a text column without copying: a view into the fetch buffer, good only until the
// next fetch overwrites it. A VARCHAR holding abc has the length 3 in its first two bytes and the
// text from p + 2; a CHAR is taken at its full declared length, so its padding stays.
QByteArray bytesAt(const XSQLVAR &v, const char *p)
{
    if ((v.sqltype & ~1) == SQL_VARYING) {
        short length;
        std::memcpy(&length, p, sizeof length);
        return QByteArray::fromRawData(p + sizeof(short), length);
    }
    return QByteArray::fromRawData(p, v.sqllen);
}

QTime timeOf(ISC_TIME units)
{
    // Ten units make a millisecond: 432,000,000 become 43,200,000 ms, which is 12:00. Finer digits
    // are cut off.
    return QTime(0, 0).addMSecs(int(units / (ISC_TIME_SECONDS_PRECISION / 1000)));
}

} // namespace

TFirebirdReadTransaction::TFirebirdReadTransaction(isc_db_handle attachment)
{
    ISC_STATUS status[ISC_STATUS_LENGTH] = {};
    // A handle of 0 marks a transaction that never began: the bool conversion gives false and the
    // destructor rolls nothing back.
    if (isc_start_transaction(status, &fHandle, 1, &attachment, short(sizeof kSnapshotTpb), kSnapshotTpb))
        fHandle = 0;
}

TFirebirdReadTransaction::~TFirebirdReadTransaction()
{
    ISC_STATUS status[ISC_STATUS_LENGTH];
    if (fHandle)
        isc_rollback_transaction(status, &fHandle);
}

TFirebirdStatement::TFirebirdStatement(isc_db_handle attachment, isc_tr_handle &transaction, const QByteArray &sql)
    : fAttachment(attachment)
{
    if (isc_dsql_allocate_statement(fStatus, &fAttachment, &fHandle))
        raise();
    allocateColumns(kColumnsAtFirst);
    if (isc_dsql_prepare(fStatus, &transaction, &fHandle, 0, sql.constData(), SQL_DIALECT_V6, fColumns))
        raise();
    // sqld is the number of columns the statement has, sqln the number there is room for. With 40
    // columns and room for 32 the storage is made anew for 40; that wipes what the prepare wrote,
    // so the columns are described again. A statement without result columns has sqld 0 and passes
    // by.
    if (fColumns->sqld > fColumns->sqln) {
        allocateColumns(fColumns->sqld);
        if (isc_dsql_describe(fStatus, &fHandle, SQL_DIALECT_V6, fColumns))
            raise();
    }
    describeColumns();
}

TFirebirdStatement::~TFirebirdStatement()
{
    ISC_STATUS status[ISC_STATUS_LENGTH];
    if (fHandle)
        isc_dsql_free_statement(status, &fHandle, DSQL_drop);
}

void TFirebirdStatement::raise() const
{
    throw EDatabaseError(FirebirdStatus::text(fStatus), FirebirdStatus::systemError(fStatus, ISC_STATUS_LENGTH));
}

void TFirebirdStatement::allocateColumns(int count)
{
    fColumnStorage.assign(XSQLDA_LENGTH(count), 0);
    fColumns = reinterpret_cast<XSQLDA *>(fColumnStorage.data());
    fColumns->version = SQLDA_VERSION1;
    fColumns->sqln = short(count);
}

void TFirebirdStatement::describeColumns()
{
    const int n = fColumns->sqld;
    // The engine is given raw addresses inside fBuffers and fIndicators, so neither may be resized
    // after the loop below while the statement is in use.
    fBuffers.assign(size_t(n), {});
    fIndicators.assign(size_t(n), 0);
    fKinds.assign(size_t(n), Kind::Null);
    fScales.assign(size_t(n), 1.0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = fColumns->sqlvar[i];
        fKinds[size_t(i)] = kindOf(v);
        // multiplied by 10^scale, as the Qt driver does: its doubles differ
        // in the last bit from the quotient for one amount in ten
        if (fKinds[size_t(i)] == Kind::Decimal)
            fScales[size_t(i)] = std::pow(10.0, double(v.sqlscale));
        const size_t size = size_t(v.sqllen) + ((v.sqltype & ~1) == SQL_VARYING ? sizeof(short) : 0);
        // At least 8 bytes for a fixed-size value, plus 8 spare: a SMALLINT gets 16, a VARCHAR of
        // 80 bytes 2 + 80 + 8 = 90.
        fBuffers[size_t(i)].assign(std::max<size_t>(size, 8) + 8, 0);
        v.sqldata = fBuffers[size_t(i)].data();
        v.sqlind = &fIndicators[size_t(i)];
    }
}

bool TFirebirdStatement::isSelect()
{
    if (!fSelect) {
        const char info[] = {isc_info_sql_stmt_type};
        char reply[16] = {};
        if (isc_dsql_sql_info(fStatus, &fHandle, sizeof info, info, sizeof reply, reply))
            raise();
        // The reply is the item code in byte 0, a two-byte length, then the number, low byte
        // first. With the length 4 the statement type stands in bytes 3 to 6.
        const short length = short(isc_vax_integer(reply + 1, 2));
        fSelect = reply[0] == isc_info_sql_stmt_type && isc_vax_integer(reply + 3, length) == isc_info_sql_stmt_select;
    }
    return *fSelect;
}

int TFirebirdStatement::columnCount() const
{
    return int(fKinds.size());
}

TFirebirdStatement::Kind TFirebirdStatement::kind(int column) const
{
    return fKinds[size_t(column)];
}

bool TFirebirdStatement::plainColumns() const
{
    return std::find(fKinds.begin(), fKinds.end(), Kind::Other) == fKinds.end();
}

QStringList TFirebirdStatement::columnNames() const
{
    QStringList names;
    for (int i = 0; i < columnCount(); ++i)
        names << QString::fromUtf8(var(i).aliasname, var(i).aliasname_length);
    return names;
}

std::optional<QSqlRecord> TFirebirdStatement::record() const
{
    QSqlRecord record;
    for (int i = 0; i < columnCount(); ++i) {
        const XSQLVAR &v = var(i);
        const QMetaType type = driverType(v);
        if (!type.isValid())
            return std::nullopt;
        QSqlField field(QString::fromUtf8(v.aliasname, v.aliasname_length).simplified(), type,
                        QString::fromUtf8(v.relname, v.relname_length).simplified());
        field.setLength(v.sqllen);
        field.setPrecision(-v.sqlscale);
        field.setRequiredStatus((v.sqltype & 1) ? QSqlField::Optional : QSqlField::Required);
        record.append(field);
    }
    return record;
}

const TFirebirdParameter *TFirebirdStatement::parameters()
{
    // A flag apart from the pointer, because nullptr is an answer too: without it a statement with
    // an unsupported parameter type would be described anew at each call.
    if (!fParametersDescribed) {
        fParameters = TFirebirdParameter::describe(fHandle);
        fParametersDescribed = true;
    }
    return fParameters.get();
}

std::optional<TFirebirdParameter::Row> TFirebirdStatement::row(const QVariantList &values)
{
    const TFirebirdParameter *p = parameters();
    if (!p || p->count() != values.size())
        return std::nullopt;
    TFirebirdParameter::Row row = p->newRow();
    try {
        for (int i = 0; i < p->count(); ++i)
            p->setValue(row, i, values.at(i));
    } catch (const EDatabaseError &) {
        return std::nullopt;
    }
    return row;
}

XSQLDA *TFirebirdStatement::input(const TFirebirdParameter::Row *row)
{
    if (!row)
        return nullptr;
    parameters();
    if (!fParameters)
        throw EDatabaseError(QStringLiteral("Die Werte gehören zu einer anderen Anweisung."));
    return fParameters->bind(*row);
}

void TFirebirdStatement::execute(isc_tr_handle &transaction, const TFirebirdParameter::Row *row)
{
    if (isc_dsql_execute(fStatus, &transaction, &fHandle, SQL_DIALECT_V6, input(row)))
        raise();
}

bool TFirebirdStatement::executeSingleRow(isc_tr_handle &transaction, const TFirebirdParameter::Row *row)
{
    const ISC_STATUS rc = isc_dsql_execute2(fStatus, &transaction, &fHandle, SQL_DIALECT_V6, input(row), fColumns);
    // 100 is the client library's code for no row, not an error; fetch treats it the same way
    // after the last row.
    if (rc == 100)
        return false;
    if (rc != 0)
        raise();
    return true;
}

bool TFirebirdStatement::fetch()
{
    const ISC_STATUS rc = isc_dsql_fetch(fStatus, &fHandle, SQL_DIALECT_V6, fColumns);
    if (rc == 100)
        return false;
    if (rc != 0 || FirebirdStatus::failed(fStatus))
        raise();
    return true;
}

bool TFirebirdStatement::isNull(int column) const
{
    // The indicator counts only for a column that can be NULL; -1 in it means NULL.
    return fKinds[size_t(column)] == Kind::Null || ((var(column).sqltype & 1) && fIndicators[size_t(column)] < 0);
}

qint64 TFirebirdStatement::integer(int column) const
{
    return FirebirdNumbers::integerAt(var(column), data(column));
}

double TFirebirdStatement::number(int column) const
{
    const XSQLVAR &v = var(column);
    const char *p = data(column);
    switch (v.sqltype & ~1) {
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, p, sizeof x);
        return double(x);
    }
    case SQL_DOUBLE: {
        double x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    default:
        // 12345 with the scale -2 is 12345 * 0.01, about 123.45; an Integer column has the factor
        // 1.0.
        return double(FirebirdNumbers::integerAt(v, p)) * fScales[size_t(column)];
    }
}

double TFirebirdStatement::dayNumber(int column) const
{
    const char *p = data(column);
    switch (kind(column)) {
    case Kind::Date: {
        ISC_DATE x;
        std::memcpy(&x, p, sizeof x);
        return double(x - kDaysTo1899);
    }
    case Kind::Timestamp: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, p, sizeof x);
        // The time of day is added forwards even before the zero day: 29.12.1899 18:00 is -1 +
        // 0.75 = -0.25.
        return double(x.timestamp_date - kDaysTo1899) + double(x.timestamp_time) / kTimeUnitsPerDay;
    }
    default: {
        ISC_TIME x;
        std::memcpy(&x, p, sizeof x);
        return double(x) / kTimeUnitsPerDay;
    }
    }
}

QString TFirebirdStatement::text(int column) const
{
    const QByteArray bytes = bytesAt(var(column), data(column));
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

QVariant TFirebirdStatement::variant(int column) const
{
    if (isNull(column))
        return QVariant();
    const XSQLVAR &v = var(column);
    switch (kind(column)) {
    case Kind::Integer:
        if ((v.sqltype & ~1) == SQL_INT64)
            return QVariant::fromValue<qint64>(integer(column));
        // A plain int for the narrower columns, matching the type driverType announces.
        return QVariant(int(integer(column)));
    case Kind::Decimal:
    case Kind::Float:
        return QVariant(number(column));
    case Kind::Date:
        // Adding kDaysTo1899 takes back the subtraction in dayNumber: 31.12.1899 has the day
        // number 1, and 1 + 15018 = 15019 days after 17.11.1858 is that date again.
        return QDate(1858, 11, 17).addDays(qint64(dayNumber(column)) + kDaysTo1899);
    case Kind::Timestamp: {
        // Decoded from the stored integers rather than through dayNumber, so the time passes
        // through no floating-point fraction.
        ISC_TIMESTAMP x;
        std::memcpy(&x, data(column), sizeof x);
        return QDateTime(QDate(1858, 11, 17).addDays(x.timestamp_date), timeOf(x.timestamp_time));
    }
    case Kind::Time: {
        ISC_TIME x;
        std::memcpy(&x, data(column), sizeof x);
        return timeOf(x);
    }
    case Kind::Text:
        return text(column);
    case Kind::Bytes: {
        const QByteArray bytes = bytesAt(v, data(column));
        // A copy of its own: bytes is only a view of the buffer, which the next fetch overwrites.
        return QByteArray(bytes.constData(), bytes.size());
    }
    case Kind::Boolean:
        return QVariant(*reinterpret_cast<const unsigned char *>(data(column)) != 0);
    case Kind::Null:
    case Kind::Other:
        break;
    }
    return QVariant();
}
