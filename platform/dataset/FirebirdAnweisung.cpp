#include "platform/dataset/FirebirdAnweisung.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/FirebirdAttachment.h"
#include "platform/dataset/FirebirdStatus.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <ibase.h>

#include <vector>

namespace {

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

} // namespace

struct TFirebirdAnweisung::Private
{
    isc_db_handle attachment = 0;
    isc_tr_handle transaction = 0;
    Anweisungshandle statement;
    std::unique_ptr<TFirebirdParameter> parameter;
    Zeile eigene; // the row of setValue(i, ...) and execute()
    ISC_STATUS status[20] = {};

    [[noreturn]] void raise() const
    {
        throw EDatabaseError(FirebirdStatus::text(status), FirebirdStatus::systemFehler(status, 20));
    }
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

    d->parameter = TFirebirdParameter::beschreiben(d->statement.handle);
    if (!d->parameter)
        return nullptr;
    auto anweisung = std::unique_ptr<TFirebirdAnweisung>(new TFirebirdAnweisung(std::move(d)));
    anweisung->d->eigene = anweisung->neueZeile();
    return anweisung;
}

int TFirebirdAnweisung::parameterCount() const
{
    return d->parameter->anzahl();
}

TFirebirdAnweisung::Zeile TFirebirdAnweisung::neueZeile() const
{
    return d->parameter->neueZeile();
}

void TFirebirdAnweisung::setNull(int i)
{
    setNull(d->eigene, i);
}

void TFirebirdAnweisung::setNull(Zeile &pZeile, int i) const
{
    d->parameter->setNull(pZeile, i);
}

void TFirebirdAnweisung::setValue(int i, const QVariant &value)
{
    setValue(d->eigene, i, value);
}

void TFirebirdAnweisung::setValue(Zeile &pZeile, int i, const QVariant &value) const
{
    d->parameter->setValue(pZeile, i, value);
}

void TFirebirdAnweisung::execute()
{
    execute(d->eigene);
}

void TFirebirdAnweisung::execute(const Zeile &pZeile)
{
    if (isc_dsql_execute(d->status, &d->transaction, &d->statement.handle, SQL_DIALECT_V6,
                         d->parameter->binden(pZeile)))
        d->raise();
}
