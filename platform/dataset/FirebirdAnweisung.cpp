#include "platform/dataset/FirebirdAnweisung.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/FirebirdAttachment.h"
#include "platform/dataset/FirebirdStatus.h"
#include "platform/dataset/FirebirdZahlen.h"
#include "platform/format/QVRFormat.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTime>
#include <QtMath>

#include <ibase.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr qint64 kJulianDay1858 = 2400001;   // 17.11.1858, day 0 of the client library
constexpr int kDaysTo1899 = 15018;           // from there to 30.12.1899, day 0 of the program's dates
// How far back from a fresh transaction handle the connection's own is looked for.
constexpr unsigned kSuchweite = 64;

struct Kennung
{
    qint64 verbindung = -1;
    qint64 transaktion = -1;
};

const char *const kKennungSql = "SELECT CURRENT_CONNECTION, CURRENT_TRANSACTION FROM RDB$DATABASE";

// Connection and transaction number as the driver's statements see them.
bool kennungDesTreibers(const QSqlDatabase &db, Kennung &kennung)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QString::fromLatin1(kKennungSql)) || !query.next())
        return false;
    kennung = {query.value(0).toLongLong(), query.value(1).toLongLong()};
    return true;
}

// The number of the transaction behind handle; -1 when it is none.
qint64 transaktionsNummer(isc_tr_handle handle)
{
    ISC_STATUS status[20] = {};
    const char items[] = {isc_info_tra_id, isc_info_end};
    char reply[32] = {};
    if (isc_transaction_info(status, &handle, short(sizeof items), items, short(sizeof reply), reply)
        || reply[0] != isc_info_tra_id)
        return -1;
    const short length = short(isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(reply + 1), 2));
    if (length <= 0 || length > 8)
        return -1;
    return isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(reply + 3), length);
}

// Frees a statement handle when it goes out of scope.
struct Anweisungshandle
{
    isc_stmt_handle handle = 0;
    ~Anweisungshandle()
    {
        if (handle) {
            ISC_STATUS status[20];
            isc_dsql_free_statement(status, &handle, DSQL_drop);
        }
    }
};

// The handle of the transaction the driver has open on attachment, 0 when
// it cannot be found with certainty.
isc_tr_handle laufendeTransaktion(const QSqlDatabase &db, isc_db_handle attachment)
{
    Kennung treiber;
    if (!kennungDesTreibers(db, treiber))
        return 0;

    ISC_STATUS status[20] = {};
    isc_tr_handle probe = 0;
    if (isc_start_transaction(status, &probe, 1, &attachment, 0, nullptr))
        return 0;
    const unsigned neu = unsigned(probe);
    // The same statement run through a found handle must see the same
    // attachment and transaction as the driver's.
    Anweisungshandle kennung;
    alignas(8) ISC_INT64 werte[2] = {};
    short indikatoren[2] = {};
    std::vector<char> ausgabe(XSQLDA_LENGTH(2), 0);
    auto *sqlda = reinterpret_cast<XSQLDA *>(ausgabe.data());
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = 2;
    bool bereit = !isc_dsql_allocate_statement(status, &attachment, &kennung.handle)
                  && !isc_dsql_prepare(status, &probe, &kennung.handle, 0, kKennungSql, SQL_DIALECT_V6, sqlda)
                  && sqlda->sqld == 2;
    isc_rollback_transaction(status, &probe);
    if (!bereit)
        return 0;
    for (int i = 0; i < 2; ++i) {
        XSQLVAR &v = sqlda->sqlvar[i];
        v.sqltype = SQL_INT64 | 1;
        v.sqlscale = 0;
        v.sqllen = sizeof(ISC_INT64);
        v.sqldata = reinterpret_cast<char *>(&werte[i]);
        v.sqlind = &indikatoren[i];
    }
    for (unsigned abstand = 1; abstand <= kSuchweite && abstand < neu; ++abstand) {
        isc_tr_handle kandidat = isc_tr_handle(neu - abstand);
        if (transaktionsNummer(kandidat) != treiber.transaktion)
            continue;
        if (isc_dsql_execute2(status, &kandidat, &kennung.handle, SQL_DIALECT_V6, nullptr, sqlda))
            continue;
        if (indikatoren[0] >= 0 && indikatoren[1] >= 0 && werte[0] == treiber.verbindung
            && werte[1] == treiber.transaktion)
            return kandidat;
    }
    return 0;
}

bool unterstuetzt(short sqltype)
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

bool istGleitkomma(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

ISC_DATE iscDate(const QDate &date)
{
    return ISC_DATE(date.toJulianDay() - kJulianDay1858);
}

// What a parameter takes, fixed once the statement is prepared.
struct Parameter
{
    short typ = 0; // without the null flag
    short laenge = 0;
    short scale = 0;
    std::size_t stelle = 0; // of its buffer in a row's block
};

} // namespace

struct TFirebirdAnweisung::Private
{
    isc_db_handle attachment = 0;
    isc_tr_handle transaction = 0;
    Anweisungshandle statement;
    std::vector<char> sqldaStorage;
    XSQLDA *sqlda = nullptr;
    // Read by the fillers of rows only: never changed after prepare.
    std::vector<Parameter> parameter;
    std::size_t anzeiger = 0; // where a block's null indicators begin
    std::size_t groesse = 0;  // of a row's block
    Zeile eigene;             // the row of setValue(i, ...) and execute()
    ISC_STATUS status[20] = {};

    [[noreturn]] void raise() const
    {
        throw EDatabaseError(FirebirdStatus::text(status), FirebirdStatus::systemFehler(status, 20));
    }
    [[noreturn]] static void refuse(int i, const QVariant &value)
    {
        throw EDatabaseError(QStringLiteral("Der Wert \"%1\" passt nicht in den Parameter %2 der Anweisung.")
                                 .arg(value.toString())
                                 .arg(i + 1));
    }

    char *data(Zeile &z, int i) const { return z.fDaten.data() + parameter[size_t(i)].stelle; }
    short *indikator(Zeile &z, int i) const
    {
        return reinterpret_cast<short *>(z.fDaten.data() + anzeiger) + i;
    }

    void setInteger(Zeile &z, int i, const QVariant &value) const;
    void setText(Zeile &z, int i, const QVariant &value) const;
};

TFirebirdAnweisung::TFirebirdAnweisung(std::unique_ptr<Private> p) : d(std::move(p)) {}

TFirebirdAnweisung::~TFirebirdAnweisung() = default;

std::unique_ptr<TFirebirdAnweisung> TFirebirdAnweisung::prepare(const QSqlDatabase &db, const QString &sql)
{
    const isc_db_handle attachment = firebirdAttachment(db);
    if (!attachment)
        return nullptr;
    const isc_tr_handle transaction = laufendeTransaktion(db, attachment);
    if (!transaction)
        return nullptr;

    auto d = std::make_unique<Private>();
    d->attachment = attachment;
    d->transaction = transaction;
    if (isc_dsql_allocate_statement(d->status, &d->attachment, &d->statement.handle))
        d->raise();
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_prepare(d->status, &d->transaction, &d->statement.handle, 0, text.constData(), SQL_DIALECT_V6,
                         nullptr))
        d->raise();

    auto allocate = [&](int n) {
        d->sqldaStorage.assign(XSQLDA_LENGTH(std::max(n, 1)), 0);
        d->sqlda = reinterpret_cast<XSQLDA *>(d->sqldaStorage.data());
        d->sqlda->version = SQLDA_VERSION1;
        d->sqlda->sqln = short(std::max(n, 1));
    };
    allocate(32);
    if (isc_dsql_describe_bind(d->status, &d->statement.handle, SQL_DIALECT_V6, d->sqlda))
        d->raise();
    if (d->sqlda->sqld > d->sqlda->sqln) {
        allocate(d->sqlda->sqld);
        if (isc_dsql_describe_bind(d->status, &d->statement.handle, SQL_DIALECT_V6, d->sqlda))
            d->raise();
    }
    // A row is one block: every parameter's buffer at an 8-byte boundary,
    // then the null indicators.
    const int n = d->sqlda->sqld;
    std::size_t stelle = 0;
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = d->sqlda->sqlvar[i];
        if (!unterstuetzt(v.sqltype))
            return nullptr;
        Parameter p;
        p.typ = short(v.sqltype & ~1);
        p.laenge = v.sqllen;
        p.scale = v.sqlscale;
        p.stelle = stelle;
        const std::size_t size = std::size_t(v.sqllen) + (p.typ == SQL_VARYING ? sizeof(short) : 0);
        stelle += (std::max<std::size_t>(size, 8) + 7) / 8 * 8;
        d->parameter.push_back(p);
        v.sqltype |= 1; // every parameter may be null
    }
    d->anzeiger = stelle;
    d->groesse = stelle + std::size_t(n) * sizeof(short);
    auto anweisung = std::unique_ptr<TFirebirdAnweisung>(new TFirebirdAnweisung(std::move(d)));
    anweisung->d->eigene = anweisung->neueZeile();
    return anweisung;
}

int TFirebirdAnweisung::parameterCount() const
{
    return d->sqlda->sqld;
}

TFirebirdAnweisung::Zeile TFirebirdAnweisung::neueZeile() const
{
    Zeile z;
    z.fDaten.assign(d->groesse, 0);
    for (int i = 0; i < parameterCount(); ++i)
        *d->indikator(z, i) = -1;
    return z;
}

void TFirebirdAnweisung::setNull(int i)
{
    setNull(d->eigene, i);
}

void TFirebirdAnweisung::setNull(Zeile &pZeile, int i) const
{
    *d->indikator(pZeile, i) = -1;
}

void TFirebirdAnweisung::Private::setInteger(Zeile &z, int i, const QVariant &value) const
{
    const Parameter &v = parameter[size_t(i)];
    const int scale = -v.scale;
    qint64 n = 0;
    if (istGleitkomma(value) || scale > 0) {
        bool ok = false;
        const double x = value.toDouble(&ok);
        const double scaled = x * FirebirdZahlen::zehnHoch(scale);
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
    switch (v.typ) {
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

void TFirebirdAnweisung::Private::setText(Zeile &z, int i, const QVariant &value) const
{
    const Parameter &v = parameter[size_t(i)];
    const QByteArray bytes = value.metaType().id() == QMetaType::QByteArray ? value.toByteArray()
                                                                             : value.toString().toUtf8();
    if (bytes.size() > v.laenge)
        refuse(i, value);
    char *p = data(z, i);
    if (v.typ == SQL_VARYING) {
        const short length = short(bytes.size());
        std::memcpy(p, &length, sizeof length);
        std::memcpy(p + sizeof length, bytes.constData(), size_t(bytes.size()));
    } else {
        std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        std::memset(p + bytes.size(), ' ', size_t(v.laenge - bytes.size()));
    }
}

void TFirebirdAnweisung::setValue(int i, const QVariant &value)
{
    setValue(d->eigene, i, value);
}

void TFirebirdAnweisung::setValue(Zeile &pZeile, int i, const QVariant &value) const
{
    if (!value.isValid() || value.isNull()) {
        setNull(pZeile, i);
        return;
    }
    char *p = d->data(pZeile, i);
    switch (d->parameter[size_t(i)].typ) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        d->setInteger(pZeile, i, value);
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
        d->setText(pZeile, i, value);
        break;
    case SQL_TYPE_DATE: {
        ISC_DATE x = 0;
        if (istGleitkomma(value))
            x = ISC_DATE(std::floor(value.toDouble()) + kDaysTo1899);
        else if (value.metaType().id() == QMetaType::QDateTime)
            x = iscDate(value.toDateTime().date());
        else if (value.metaType().id() == QMetaType::QDate && value.toDate().isValid())
            x = iscDate(value.toDate());
        else
            Private::refuse(i, value);
        std::memcpy(p, &x, sizeof x);
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime moment = value.metaType().id() == QMetaType::QDate ? value.toDate().startOfDay()
                                                                             : value.toDateTime();
        if (!moment.isValid())
            Private::refuse(i, value);
        ISC_TIMESTAMP x;
        x.timestamp_date = iscDate(moment.date());
        x.timestamp_time = ISC_TIME(moment.time().msecsSinceStartOfDay()) * (ISC_TIME_SECONDS_PRECISION / 1000);
        std::memcpy(p, &x, sizeof x);
        break;
    }
    case SQL_TYPE_TIME: {
        const QTime time = value.toTime();
        if (!time.isValid())
            Private::refuse(i, value);
        const ISC_TIME x = ISC_TIME(time.msecsSinceStartOfDay()) * (ISC_TIME_SECONDS_PRECISION / 1000);
        std::memcpy(p, &x, sizeof x);
        break;
    }
    case SQL_BOOLEAN:
        *reinterpret_cast<unsigned char *>(p) = value.toBool() ? 1 : 0;
        break;
    }
    *d->indikator(pZeile, i) = 0;
}

void TFirebirdAnweisung::execute()
{
    execute(d->eigene);
}

void TFirebirdAnweisung::execute(const Zeile &pZeile)
{
    if (pZeile.fDaten.size() != d->groesse)
        throw EDatabaseError(QStringLiteral("Die Werte gehören zu einer anderen Anweisung."));
    char *block = const_cast<char *>(pZeile.fDaten.data());
    for (int i = 0; i < parameterCount(); ++i) {
        XSQLVAR &v = d->sqlda->sqlvar[i];
        v.sqldata = block + d->parameter[size_t(i)].stelle;
        v.sqlind = reinterpret_cast<short *>(block + d->anzeiger) + i;
    }
    if (isc_dsql_execute(d->status, &d->transaction, &d->statement.handle, SQL_DIALECT_V6, d->sqlda))
        d->raise();
}
