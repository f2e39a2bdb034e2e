/*
 * Finds the transaction a QIBASE connection is working in and executes a prepared statement there
 * directly, once per row of values. The search in runningTransaction() compares what the driver
 * reports about itself with what each nearby handle reports, and prepare() gives up with nullptr
 * when none matches. A successful prepare() leaves the handle, the statement and its parameter
 * description in Private, and all later calls work on these. Callers either use the built-in row
 * or fill rows of their own from newRow() and pass them to execute().
 */
#include "platform/dataset/FirebirdBulkStatement.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/FirebirdAttachment.h"
#include "platform/dataset/FirebirdStatement.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <ibase.h>

#include <optional>

namespace {

// How far back from a fresh transaction handle the connection's own is looked for.
constexpr unsigned kSearchRange = 64;

// The defaults match no real connection or transaction; driverIdentity() replaces both values
// together, from one result row, or leaves them alone.
struct Identity
{
    qint64 connection = -1;
    qint64 transaction = -1;
};

const char *const kIdentitySql = "SELECT CURRENT_CONNECTION, CURRENT_TRANSACTION FROM RDB$DATABASE";

// Connection and transaction number as the driver's statements see them.
bool driverIdentity(const QSqlDatabase &db, Identity &identity)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QString::fromLatin1(kIdentitySql)) || !query.next())
        return false;
    identity = {query.value(0).toLongLong(), query.value(1).toLongLong()};
    return true;
}

// The number of the transaction behind handle; -1 when it is none.
qint64 transactionNumber(isc_tr_handle handle)
{
    ISC_STATUS status[20] = {};
    const char items[] = {isc_info_tra_id, isc_info_end};
    char reply[32] = {};
    // The search passes in guessed handles, so an error is an ordinary outcome here. A reply that
    // begins with another item carries no transaction number and is treated the same way.
    if (isc_transaction_info(status, &handle, short(sizeof items), items, short(sizeof reply), reply)
        || reply[0] != isc_info_tra_id)
        return -1;
    const short length = short(isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(reply + 1), 2));
    // More than 8 bytes would not fit the qint64 result. The -1 returned here cannot equal the
    // number the driver reported, so the candidate is skipped.
    if (length <= 0 || length > 8)
        return -1;
    return isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(reply + 3), length);
}

// The handle of the transaction the driver has open on attachment, 0 when
// it cannot be found with certainty.
isc_tr_handle runningTransaction(const QSqlDatabase &db, isc_db_handle attachment)
{
    Identity driver;
    if (!driverIdentity(db, driver))
        return 0;

    TFirebirdReadTransaction probe(attachment);
    if (!probe)
        return 0;
    const unsigned fresh = unsigned(probe.handle());
    // The same statement run through a found handle must see the same
    // attachment and transaction as the driver's.
    std::optional<TFirebirdStatement> probeStatement;
    // Prepared once in the probe transaction and then executed in each candidate that passes the
    // number check, which saves a prepare per candidate.
    try {
        probeStatement.emplace(attachment, probe.handle(), QByteArray(kIdentitySql));
    } catch (const EDatabaseError &) {
        return 0;
    }
    if (probeStatement->columnCount() != 2)
        return 0;
    for (unsigned distance = 1; distance <= kSearchRange && distance < fresh; ++distance) {
        isc_tr_handle candidate = isc_tr_handle(fresh - distance);
        // The cheap test comes first, so that the statement runs only in a handle with the right
        // number. Transaction numbers are counted per database, so an equal number alone does not
        // prove that the handle belongs to this connection.
        if (transactionNumber(candidate) != driver.transaction)
            continue;
        // A refusal rules out this candidate only; the loop goes on with the next older handle.
        try {
            if (probeStatement->executeSingleRow(candidate) && !probeStatement->isNull(0) && !probeStatement->isNull(1)
                && probeStatement->integer(0) == driver.connection && probeStatement->integer(1) == driver.transaction)
                return candidate;
        } catch (const EDatabaseError &) {
            // not the connection's transaction
        }
    }
    return 0;
}

} // namespace

struct TFirebirdBulkStatement::Private
{
    isc_tr_handle transaction = 0;
    std::optional<TFirebirdStatement> statement;
    const TFirebirdParameter *parameter = nullptr;
    Row own; // the row of setValue(i, ...) and execute()
};

TFirebirdBulkStatement::TFirebirdBulkStatement(std::unique_ptr<Private> p) : d(std::move(p)) {}

// Defaulted here and not in the header, because unique_ptr needs the complete Private to delete
// it.
TFirebirdBulkStatement::~TFirebirdBulkStatement() = default;

std::unique_ptr<TFirebirdBulkStatement> TFirebirdBulkStatement::prepare(const QSqlDatabase &db, const QString &sql)
{
    const isc_db_handle attachment = firebirdAttachment(db);
    if (!attachment)
        return nullptr;
    auto d = std::make_unique<Private>();
    d->transaction = runningTransaction(db, attachment);
    if (!d->transaction)
        return nullptr;
    d->statement.emplace(attachment, d->transaction, sql.toUtf8());
    d->parameter = d->statement->parameters();
    if (!d->parameter)
        return nullptr;
    // Every parameter starts as null, so an execute() before any setValue() sends nulls.
    d->own = d->parameter->newRow();
    return std::unique_ptr<TFirebirdBulkStatement>(new TFirebirdBulkStatement(std::move(d)));
}

int TFirebirdBulkStatement::parameterCount() const
{
    return d->parameter->count();
}

TFirebirdBulkStatement::Row TFirebirdBulkStatement::newRow() const
{
    return d->parameter->newRow();
}

void TFirebirdBulkStatement::setNull(int i)
{
    setNull(d->own, i);
}

void TFirebirdBulkStatement::setNull(Row &row, int i) const
{
    d->parameter->setNull(row, i);
}

void TFirebirdBulkStatement::setValue(int i, const QVariant &value)
{
    setValue(d->own, i, value);
}

// Changes only the row passed in, which is why it can be const: several rows can be filled first
// and executed later.
void TFirebirdBulkStatement::setValue(Row &row, int i, const QVariant &value) const
{
    d->parameter->setValue(row, i, value);
}

void TFirebirdBulkStatement::execute()
{
    execute(d->own);
}

// Uses the handle found in prepare() without searching again. Errors are not caught, and whether
// to roll back is left to the owner of the transaction.
void TFirebirdBulkStatement::execute(const Row &row)
{
    d->statement->execute(d->transaction, &row);
}
