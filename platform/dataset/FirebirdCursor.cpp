#include "platform/dataset/FirebirdCursor.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/FirebirdAttachment.h"
#include "platform/dataset/FirebirdParameter.h"
#include "platform/dataset/FirebirdStatus.h"
#include "platform/dataset/FirebirdZahlen.h"
#include "platform/dataset/Verbindungstransaktion.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QTime>

#include <ibase.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr int kDaysTo1899 = 15018;          // 17.11.1858 (day 0 of the client library) to 30.12.1899
constexpr double kTimeUnitsPerDay = 86400.0 * ISC_TIME_SECONDS_PRECISION;

using FirebirdStatus::failed;

QString errorText(const ISC_STATUS *status)
{
    return FirebirdStatus::text(status);
}

// The value type the Qt driver gives a column; unknown for blobs and arrays.
QMetaType driverType(const XSQLVAR &v)
{
    switch (v.sqltype & ~1) {
    case SQL_SHORT:
    case SQL_LONG:
        return QMetaType(v.sqlscale < 0 ? QMetaType::Double : QMetaType::Int);
    case SQL_INT64:
        return QMetaType(v.sqlscale < 0 ? QMetaType::Double : QMetaType::LongLong);
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return QMetaType(QMetaType::Double);
    case SQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case SQL_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case SQL_TYPE_TIME:
        return QMetaType(QMetaType::QTime);
    case SQL_VARYING:
    case SQL_TEXT:
        return (v.sqlsubtype & 0xff) == 1 ? QMetaType() : QMetaType(QMetaType::QString);
    case SQL_BOOLEAN:
        return QMetaType(QMetaType::Bool);
    default:
        return QMetaType();
    }
}

// The columns of a described statement as the Qt driver's record() gives
// them; none when a column is of a type the driver describes otherwise.
std::optional<QSqlRecord> recordOf(const XSQLDA &sqlda)
{
    QSqlRecord record;
    for (int i = 0; i < sqlda.sqld; ++i) {
        const XSQLVAR &v = sqlda.sqlvar[i];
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

constexpr char kReadCommittedTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                      isc_tpb_nowait};
constexpr char kSnapshotTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};

// A read-only transaction of the given kind on the connection's attachment,
// unless the connection has its transaction open: changes made in it would
// not be seen here, so the driver reads inside it. False with nothing begun
// then, and for connections of other drivers.
bool beginReadOnly(const QSqlDatabase &db, const char *tpb, short tpbLength, isc_db_handle &attachment,
                   isc_tr_handle &transaction)
{
    attachment = firebirdAttachment(db);
    if (!attachment || Verbindungstransaktion::offen(db))
        return false;
    ISC_STATUS status[20] = {};
    return !isc_start_transaction(status, &transaction, 1, &attachment, tpbLength, tpb);
}

} // namespace

struct TFirebirdSnapshot::Private
{
    QSqlDatabase db;                   // keeps the attachment while the snapshot lives
    isc_db_handle dbHandle = 0;
    isc_tr_handle transaction = 0;
};

TFirebirdSnapshot::TFirebirdSnapshot() : d(std::make_unique<Private>()) {}

TFirebirdSnapshot::~TFirebirdSnapshot()
{
    ISC_STATUS status[20];
    if (d->transaction)
        isc_rollback_transaction(status, &d->transaction);   // read only: nothing to keep
}

std::shared_ptr<TFirebirdSnapshot> TFirebirdSnapshot::begin(const QSqlDatabase &db)
{
    std::shared_ptr<TFirebirdSnapshot> snapshot(new TFirebirdSnapshot);
    snapshot->d->db = db;
    if (!beginReadOnly(snapshot->d->db, kSnapshotTpb, short(sizeof kSnapshotTpb), snapshot->d->dbHandle,
                       snapshot->d->transaction))
        return nullptr;
    return snapshot;
}

struct TFirebirdCursor::Private
{
    QSqlDatabase db;
    isc_db_handle dbHandle = 0;
    isc_tr_handle transaction = 0;
    std::shared_ptr<TFirebirdSnapshot> snapshot;   // set: transaction is the snapshot's
    isc_stmt_handle statement = 0;
    std::vector<char> sqldaStorage;
    XSQLDA *sqlda = nullptr;
    std::vector<std::vector<char>> buffers;
    std::vector<short> indicators;
    std::vector<Kind> kinds;
    std::vector<double> scales;        // a scaled integer column's 10^scale
    QStringList names;
    ISC_STATUS status[20] = {};

    [[noreturn]] void raise()
    {
        const QString text = errorText(status);
        const int systemFehler = FirebirdStatus::systemFehler(status, 20);
        release();
        throw EDatabaseError(text, systemFehler);
    }

    void release()
    {
        ISC_STATUS s[20];
        if (statement)
            isc_dsql_free_statement(s, &statement, DSQL_drop);
        statement = 0;
        if (transaction && !snapshot)
            isc_rollback_transaction(s, &transaction);   // read only: nothing to keep
        transaction = 0;
        snapshot.reset();
    }

    const XSQLVAR &var(int column) const { return sqlda->sqlvar[column]; }
    const char *data(int column) const { return buffers[size_t(column)].data(); }
};

TFirebirdCursor::TFirebirdCursor(const QSqlDatabase &db) : d(std::make_unique<Private>())
{
    d->db = db;
}

TFirebirdCursor::~TFirebirdCursor()
{
    close();
}

void TFirebirdCursor::close()
{
    d->release();
}

bool TFirebirdCursor::open(const QString &sql, std::shared_ptr<TFirebirdSnapshot> snapshot)
{
    return open(sql, {}, std::move(snapshot));
}

bool TFirebirdCursor::open(const QString &sql, const QVariantList &values, std::shared_ptr<TFirebirdSnapshot> snapshot)
{
    close();
    if (snapshot) {
        d->dbHandle = snapshot->d->dbHandle;
        d->transaction = snapshot->d->transaction;
        d->snapshot = std::move(snapshot);
    } else {
        // The connection's transaction open: the driver reads, inside it.
        if (!beginReadOnly(d->db, kReadCommittedTpb, short(sizeof kReadCommittedTpb), d->dbHandle, d->transaction))
            return false;
    }
    if (isc_dsql_allocate_statement(d->status, &d->dbHandle, &d->statement))
        d->raise();

    auto allocateSqlda = [&](int n) {
        d->sqldaStorage.assign(XSQLDA_LENGTH(n), 0);
        d->sqlda = reinterpret_cast<XSQLDA *>(d->sqldaStorage.data());
        d->sqlda->version = SQLDA_VERSION1;
        d->sqlda->sqln = short(n);
    };
    allocateSqlda(32);
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_prepare(d->status, &d->transaction, &d->statement, 0, text.constData(), SQL_DIALECT_V6, d->sqlda))
        d->raise();
    if (d->sqlda->sqld > d->sqlda->sqln) {
        const int n = d->sqlda->sqld;
        allocateSqlda(n);
        if (isc_dsql_describe(d->status, &d->statement, SQL_DIALECT_V6, d->sqlda))
            d->raise();
    }
    // Only a SELECT whose columns are all of the plain kinds.
    char info[] = {isc_info_sql_stmt_type};
    char reply[16] = {};
    if (isc_dsql_sql_info(d->status, &d->statement, sizeof info, info, sizeof reply, reply))
        d->raise();
    const int length = isc_vax_integer(reply + 1, 2);
    if (reply[0] != isc_info_sql_stmt_type || isc_vax_integer(reply + 3, short(length)) != isc_info_sql_stmt_select) {
        close();
        return false;
    }
    const int n = d->sqlda->sqld;
    d->buffers.assign(size_t(n), {});
    d->indicators.assign(size_t(n), 0);
    d->kinds.assign(size_t(n), Kind::Null);
    d->scales.assign(size_t(n), 1.0);
    d->names.clear();
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = d->sqlda->sqlvar[i];
        Kind kind;
        size_t size = size_t(v.sqllen);
        switch (v.sqltype & ~1) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            kind = v.sqlscale < 0 ? Kind::Decimal : Kind::Integer;
            // multiplied by 10^scale, as the driver does: its doubles differ
            // in the last bit from the quotient for one amount in ten
            d->scales[size_t(i)] = v.sqlscale < 0 ? std::pow(10.0, double(v.sqlscale)) : 1.0;
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
            kind = Kind::Float;
            break;
        case SQL_TYPE_DATE:
            kind = Kind::Date;
            break;
        case SQL_TIMESTAMP:
            kind = Kind::Timestamp;
            break;
        case SQL_TYPE_TIME:
            kind = Kind::Time;
            break;
        case SQL_VARYING:
            size += sizeof(short);
            [[fallthrough]];
        case SQL_TEXT:
            kind = (v.sqlsubtype & 0xff) == 1 ? Kind::Bytes : Kind::Text;   // character set OCTETS: bytes
            break;
        case SQL_BOOLEAN:
            kind = Kind::Boolean;
            break;
        case SQL_NULL:
            kind = Kind::Null;
            break;
        default:
            close();                       // blobs, arrays and the rest: the driver reads them
            return false;
        }
        d->kinds[size_t(i)] = kind;
        d->buffers[size_t(i)].assign(std::max<size_t>(size, 8) + 8, 0);
        v.sqldata = d->buffers[size_t(i)].data();
        v.sqlind = &d->indicators[size_t(i)];
        d->names << QString::fromUtf8(v.aliasname, v.aliasname_length);
    }
    // Parameters the client library writes as the driver would; any other
    // type, another count or a value that does not fit: the driver's case.
    std::unique_ptr<TFirebirdParameter> parameters;
    TFirebirdParameter::Zeile row;
    try {
        parameters = TFirebirdParameter::beschreiben(d->statement);
        if (parameters && parameters->anzahl() == values.size()) {
            row = parameters->neueZeile();
            for (int i = 0; i < parameters->anzahl(); ++i)
                parameters->setValue(row, i, values.at(i));
        }
    } catch (const EDatabaseError &) {
        parameters.reset();
    }
    if (!parameters || parameters->anzahl() != values.size()) {
        close();
        return false;
    }
    if (isc_dsql_execute(d->status, &d->transaction, &d->statement, SQL_DIALECT_V6, parameters->binden(row)))
        d->raise();
    return true;
}

bool TFirebirdCursor::next()
{
    if (!d->statement)
        return false;
    const ISC_STATUS rc = isc_dsql_fetch(d->status, &d->statement, SQL_DIALECT_V6, d->sqlda);
    if (rc == 100) {
        close();
        return false;
    }
    if (rc != 0 || failed(d->status))
        d->raise();
    return true;
}

int TFirebirdCursor::columnCount() const
{
    return int(d->kinds.size());
}

QStringList TFirebirdCursor::columnNames() const
{
    return d->names;
}

TFirebirdCursor::Kind TFirebirdCursor::kind(int column) const
{
    return d->kinds[size_t(column)];
}

bool TFirebirdCursor::isNull(int column) const
{
    return d->kinds[size_t(column)] == Kind::Null
           || ((d->var(column).sqltype & 1) && d->indicators[size_t(column)] < 0);
}

qint64 TFirebirdCursor::integer(int column) const
{
    return FirebirdZahlen::ganzzahl(d->var(column), d->data(column));
}

double TFirebirdCursor::number(int column) const
{
    const XSQLVAR &v = d->var(column);
    const char *p = d->data(column);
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
        return double(FirebirdZahlen::ganzzahl(v, p)) * d->scales[size_t(column)];
    }
}

double TFirebirdCursor::dayNumber(int column) const
{
    const XSQLVAR &v = d->var(column);
    const char *p = d->data(column);
    switch (v.sqltype & ~1) {
    case SQL_TYPE_DATE: {
        ISC_DATE x;
        std::memcpy(&x, p, sizeof x);
        return double(x - kDaysTo1899);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, p, sizeof x);
        return double(x.timestamp_date - kDaysTo1899) + double(x.timestamp_time) / kTimeUnitsPerDay;
    }
    default: {
        ISC_TIME x;
        std::memcpy(&x, p, sizeof x);
        return double(x) / kTimeUnitsPerDay;
    }
    }
}

QString TFirebirdCursor::text(int column) const
{
    const XSQLVAR &v = d->var(column);
    const char *p = d->data(column);
    if ((v.sqltype & ~1) == SQL_VARYING) {
        short length;
        std::memcpy(&length, p, sizeof length);
        return QString::fromUtf8(p + sizeof(short), length);
    }
    return QString::fromUtf8(p, v.sqllen);
}

QVariant TFirebirdCursor::variant(int column) const
{
    if (isNull(column))
        return QVariant();
    const XSQLVAR &v = d->var(column);
    switch (kind(column)) {
    case Kind::Integer:
        if ((v.sqltype & ~1) == SQL_INT64)
            return QVariant::fromValue<qint64>(integer(column));
        return QVariant(int(integer(column)));
    case Kind::Decimal:
    case Kind::Float:
        return QVariant(number(column));
    case Kind::Date:
        return QDate(1858, 11, 17).addDays(qint64(dayNumber(column)) + kDaysTo1899);
    case Kind::Timestamp: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, d->data(column), sizeof x);
        const QDate day = QDate(1858, 11, 17).addDays(x.timestamp_date);
        return QDateTime(day, QTime(0, 0).addMSecs(int(x.timestamp_time / (ISC_TIME_SECONDS_PRECISION / 1000))));
    }
    case Kind::Time: {
        ISC_TIME x;
        std::memcpy(&x, d->data(column), sizeof x);
        return QTime(0, 0).addMSecs(int(x / (ISC_TIME_SECONDS_PRECISION / 1000)));
    }
    case Kind::Text:
        return text(column);
    case Kind::Bytes: {
        const char *p = d->data(column);
        if ((v.sqltype & ~1) == SQL_VARYING) {
            short length;
            std::memcpy(&length, p, sizeof length);
            return QByteArray(p + sizeof(short), length);
        }
        return QByteArray(p, v.sqllen);
    }
    case Kind::Boolean:
        return QVariant(*reinterpret_cast<const unsigned char *>(d->data(column)) != 0);
    case Kind::Null:
        break;
    }
    return QVariant();
}

std::optional<QSqlRecord> TFirebirdCursor::record() const
{
    if (!d->sqlda)
        return std::nullopt;
    return recordOf(*d->sqlda);
}

std::optional<QSqlRecord> TFirebirdCursor::describe(const QSqlDatabase &db, const QString &sql)
{
    isc_db_handle attachment = firebirdAttachment(db);
    if (!attachment || sql.trimmed().isEmpty())
        return std::nullopt;
    ISC_STATUS status[20] = {};
    isc_tr_handle transaction = 0;
    isc_stmt_handle statement = 0;
    // Frees the statement and ends the transaction on every way out.
    struct Release
    {
        ISC_STATUS *status;
        isc_tr_handle &transaction;
        isc_stmt_handle &statement;
        ~Release()
        {
            if (statement)
                isc_dsql_free_statement(status, &statement, DSQL_drop);
            if (transaction)
                isc_rollback_transaction(status, &transaction);
        }
    } release{status, transaction, statement};

    if (isc_start_transaction(status, &transaction, 1, &attachment, short(sizeof kReadCommittedTpb), kReadCommittedTpb)
        || isc_dsql_allocate_statement(status, &attachment, &statement))
        return std::nullopt;
    std::vector<char> storage;
    auto allocate = [&](int n) {
        storage.assign(XSQLDA_LENGTH(n), 0);
        auto *sqlda = reinterpret_cast<XSQLDA *>(storage.data());
        sqlda->version = SQLDA_VERSION1;
        sqlda->sqln = short(n);
        return sqlda;
    };
    XSQLDA *sqlda = allocate(64);
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_prepare(status, &transaction, &statement, 0, text.constData(), SQL_DIALECT_V6, sqlda))
        return std::nullopt;
    if (sqlda->sqld > sqlda->sqln) {
        sqlda = allocate(sqlda->sqld);
        if (isc_dsql_describe(status, &statement, SQL_DIALECT_V6, sqlda))
            return std::nullopt;
    }
    return recordOf(*sqlda);
}
