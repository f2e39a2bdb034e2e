#include "platform/dataset/FirebirdParameter.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/FirebirdStatus.h"
#include "platform/dataset/FirebirdZahlen.h"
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

[[noreturn]] void refuse(int i, const QVariant &value)
{
    throw EDatabaseError(QStringLiteral("Der Wert \"%1\" passt nicht in den Parameter %2 der Anweisung.")
                             .arg(value.toString())
                             .arg(i + 1));
}

} // namespace

std::unique_ptr<TFirebirdParameter> TFirebirdParameter::beschreiben(isc_stmt_handle &statement)
{
    std::unique_ptr<TFirebirdParameter> p(new TFirebirdParameter);
    auto allocate = [&](int n) {
        p->fSqldaSpeicher.assign(XSQLDA_LENGTH(std::max(n, 1)), 0);
        p->fSqlda = reinterpret_cast<XSQLDA *>(p->fSqldaSpeicher.data());
        p->fSqlda->version = SQLDA_VERSION1;
        p->fSqlda->sqln = short(std::max(n, 1));
    };
    ISC_STATUS status[20] = {};
    auto describe = [&] {
        if (isc_dsql_describe_bind(status, &statement, SQL_DIALECT_V6, p->fSqlda))
            throw EDatabaseError(FirebirdStatus::text(status), FirebirdStatus::systemFehler(status, 20));
    };
    allocate(32);
    describe();
    if (p->fSqlda->sqld > p->fSqlda->sqln) {
        allocate(p->fSqlda->sqld);
        describe();
    }
    // A row is one block: every parameter's buffer at an 8-byte boundary,
    // then the null indicators.
    const int n = p->fSqlda->sqld;
    std::size_t stelle = 0;
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = p->fSqlda->sqlvar[i];
        if (!unterstuetzt(v.sqltype))
            return nullptr;
        Parameter par;
        par.typ = short(v.sqltype & ~1);
        par.laenge = v.sqllen;
        par.scale = v.sqlscale;
        par.stelle = stelle;
        const std::size_t size = std::size_t(v.sqllen) + (par.typ == SQL_VARYING ? sizeof(short) : 0);
        stelle += (std::max<std::size_t>(size, 8) + 7) / 8 * 8;
        p->fParameter.push_back(par);
        v.sqltype |= 1; // every parameter may be null
    }
    p->fAnzeiger = stelle;
    p->fGroesse = stelle + std::size_t(n) * sizeof(short);
    return p;
}

int TFirebirdParameter::anzahl() const
{
    return int(fParameter.size());
}

char *TFirebirdParameter::data(Zeile &z, int i) const
{
    return z.fDaten.data() + fParameter[size_t(i)].stelle;
}

short *TFirebirdParameter::indikator(Zeile &z, int i) const
{
    return reinterpret_cast<short *>(z.fDaten.data() + fAnzeiger) + i;
}

TFirebirdParameter::Zeile TFirebirdParameter::neueZeile() const
{
    Zeile z;
    z.fDaten.assign(fGroesse, 0);
    for (int i = 0; i < anzahl(); ++i)
        *indikator(z, i) = -1;
    return z;
}

void TFirebirdParameter::setNull(Zeile &pZeile, int i) const
{
    *indikator(pZeile, i) = -1;
}

void TFirebirdParameter::setInteger(Zeile &z, int i, const QVariant &value) const
{
    const Parameter &v = fParameter[size_t(i)];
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

void TFirebirdParameter::setText(Zeile &z, int i, const QVariant &value) const
{
    const Parameter &v = fParameter[size_t(i)];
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

void TFirebirdParameter::setValue(Zeile &pZeile, int i, const QVariant &value) const
{
    if (!value.isValid() || value.isNull()) {
        setNull(pZeile, i);
        return;
    }
    char *p = data(pZeile, i);
    switch (fParameter[size_t(i)].typ) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        setInteger(pZeile, i, value);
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
        setText(pZeile, i, value);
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
    *indikator(pZeile, i) = 0;
}

XSQLDA *TFirebirdParameter::binden(const Zeile &pZeile)
{
    if (pZeile.fDaten.size() != fGroesse)
        throw EDatabaseError(QStringLiteral("Die Werte gehören zu einer anderen Anweisung."));
    char *block = const_cast<char *>(pZeile.fDaten.data());
    for (int i = 0; i < anzahl(); ++i) {
        XSQLVAR &v = fSqlda->sqlvar[i];
        v.sqldata = block + fParameter[size_t(i)].stelle;
        v.sqlind = reinterpret_cast<short *>(block + fAnzeiger) + i;
    }
    return fSqlda;
}
