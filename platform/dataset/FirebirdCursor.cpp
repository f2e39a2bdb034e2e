#include "platform/dataset/FirebirdCursor.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/FirebirdAttachment.h"
#include "platform/dataset/ConnectionTransaction.h"

namespace {

// What step gives; the cursor is closed when that is false and when it throws.
template <class Step>
bool heldOrClosed(TFirebirdCursor &cursor, Step step)
{
    try {
        if (step())
            return true;
    } catch (...) {
        cursor.close();
        throw;
    }
    cursor.close();
    return false;
}

// A read-only transaction on the connection's attachment,
// unless the connection has its transaction open: changes made in it would
// not be seen here, so the driver reads inside it. Null then, when the engine
// refuses, and for connections of other drivers.
std::unique_ptr<TFirebirdReadTransaction> beginReadOnly(const QSqlDatabase &db)
{
    const isc_db_handle attachment = firebirdAttachment(db);
    if (!attachment || ConnectionTransaction::isOpen(db))
        return nullptr;
    auto transaction = std::make_unique<TFirebirdReadTransaction>(attachment);
    return *transaction ? std::move(transaction) : nullptr;
}

} // namespace

struct TFirebirdSnapshot::Private
{
    QSqlDatabase db;                   // keeps the attachment while the snapshot lives
    isc_db_handle attachment = 0;
    std::unique_ptr<TFirebirdReadTransaction> transaction;
};

TFirebirdSnapshot::TFirebirdSnapshot() : d(std::make_unique<Private>()) {}

TFirebirdSnapshot::~TFirebirdSnapshot() = default;

std::shared_ptr<TFirebirdSnapshot> TFirebirdSnapshot::begin(const QSqlDatabase &db)
{
    std::shared_ptr<TFirebirdSnapshot> snapshot(new TFirebirdSnapshot);
    snapshot->d->db = db;
    snapshot->d->attachment = firebirdAttachment(db);
    snapshot->d->transaction = beginReadOnly(snapshot->d->db);
    return snapshot->d->transaction ? snapshot : nullptr;
}

struct TFirebirdCursor::Private
{
    QSqlDatabase db;
    isc_db_handle attachment = 0;
    std::shared_ptr<TFirebirdSnapshot> snapshot;          // set: the statement runs in it
    std::unique_ptr<TFirebirdReadTransaction> own;        // else in this one
    std::unique_ptr<TFirebirdStatement> statement;

    isc_tr_handle &transaction() { return snapshot ? snapshot->d->transaction->handle() : own->handle(); }

    void release()
    {
        statement.reset();             // before its transaction ends
        own.reset();
        snapshot.reset();
    }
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
    return heldOrClosed(*this, [&] { return beginTransaction(std::move(snapshot)) && prepare(sql) && execute(values); });
}

// The shared snapshot's transaction, or one of the cursor's own;
// false when the connection is for the driver.
bool TFirebirdCursor::beginTransaction(std::shared_ptr<TFirebirdSnapshot> snapshot)
{
    if (snapshot) {
        d->attachment = snapshot->d->attachment;
        d->snapshot = std::move(snapshot);
        return true;
    }
    d->attachment = firebirdAttachment(d->db);
    d->own = beginReadOnly(d->db);
    return d->own != nullptr;
}

// Only a SELECT whose columns are all of the plain kinds; blobs, arrays and
// the rest are for the driver.
bool TFirebirdCursor::prepare(const QString &sql)
{
    d->statement = std::make_unique<TFirebirdStatement>(d->attachment, d->transaction(), sql.toUtf8());
    return d->statement->isSelect() && d->statement->plainColumns();
}

// Parameters of another type or count, or a value that does not fit: the
// driver's case.
bool TFirebirdCursor::execute(const QVariantList &values)
{
    const std::optional<TFirebirdParameter::Row> row = d->statement->row(values);
    if (!row)
        return false;
    d->statement->execute(d->transaction(), &*row);
    return true;
}

bool TFirebirdCursor::next()
{
    if (!d->statement)
        return false;
    return heldOrClosed(*this, [this] { return d->statement->fetch(); });
}

int TFirebirdCursor::columnCount() const
{
    return d->statement ? d->statement->columnCount() : 0;
}

QStringList TFirebirdCursor::columnNames() const
{
    return d->statement ? d->statement->columnNames() : QStringList();
}

TFirebirdCursor::Kind TFirebirdCursor::kind(int column) const
{
    return d->statement->kind(column);
}

bool TFirebirdCursor::isNull(int column) const
{
    return d->statement->isNull(column);
}

qint64 TFirebirdCursor::integer(int column) const
{
    return d->statement->integer(column);
}

double TFirebirdCursor::number(int column) const
{
    return d->statement->number(column);
}

double TFirebirdCursor::dayNumber(int column) const
{
    return d->statement->dayNumber(column);
}

QString TFirebirdCursor::text(int column) const
{
    return d->statement->text(column);
}

QVariant TFirebirdCursor::variant(int column) const
{
    return d->statement->variant(column);
}

std::optional<QSqlRecord> TFirebirdCursor::record() const
{
    return d->statement ? d->statement->record() : std::nullopt;
}

std::optional<QSqlRecord> TFirebirdCursor::describe(const QSqlDatabase &db, const QString &sql)
{
    const isc_db_handle attachment = firebirdAttachment(db);
    if (!attachment || sql.trimmed().isEmpty())
        return std::nullopt;
    TFirebirdReadTransaction transaction(attachment);
    if (!transaction)
        return std::nullopt;
    try {
        return TFirebirdStatement(attachment, transaction.handle(), sql.toUtf8()).record();
    } catch (const EDatabaseError &) {
        return std::nullopt;
    }
}
