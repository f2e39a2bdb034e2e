/*
 * Runs one prepared statement repeatedly inside the transaction the Qt connection already has
 * open, with values handed over in parameter rows of the client library. prepare() has
 * laufendeTransaktion() find the handle of that transaction, prepares the text in it and creates a
 * first row. After that, setValue() and setNull() fill a row and execute() runs the statement with
 * it. The transaction is only borrowed: nothing here commits it or rolls it back, so the object is
 * of use only while that transaction runs.
 */
#include "platform/dataset/FirebirdAnweisung.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/FirebirdAttachment.h"
#include "platform/dataset/FirebirdStatement.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <ibase.h>

#include <optional>

namespace {

// How far back from a fresh transaction handle the connection's own is looked for.
constexpr unsigned kSuchweite = 64;

struct Kennung
{
    qint64 verbindung = -1;
    qint64 transaktion = -1;
};

// RDB$DATABASE holds exactly one row, so a single next() is enough. The driver and the statement
// in laufendeTransaktion() run the same text, which makes their answers comparable.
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
    // The reply is the item byte, a two-byte length with the low byte first, then the number.
    // Length bytes 4 and 0 put the number in reply[3] to reply[6].
    const short length = short(isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(reply + 1), 2));
    if (length <= 0 || length > 8)
        return -1;
    return isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(reply + 3), length);
}

// The handle of the transaction the driver has open on attachment, 0 when
// it cannot be found with certainty.
isc_tr_handle laufendeTransaktion(const QSqlDatabase &db, isc_db_handle attachment)
{
    Kennung treiber;
    if (!kennungDesTreibers(db, treiber))
        return 0;

    // Declared before kennung so that it is destroyed after it: the statement goes before the
    // transaction it was prepared in ends.
    TFirebirdReadTransaction probe(attachment, TFirebirdReadTransaction::View::ReadCommitted);
    if (!probe)
        return 0;
    const unsigned neu = unsigned(probe.handle());
    // The same statement run through a found handle must see the same
    // attachment and transaction as the driver's.
    std::optional<TFirebirdStatement> kennung;
    try {
        kennung.emplace(attachment, probe.handle(), QByteArray(kKennungSql));
    } catch (const EDatabaseError &) {
        return 0;
    }
    if (kennung->columnCount() != 2)
        return 0;
    // Counts down from the new handle and stops before 0, which stands for no handle. With neu =
    // 10 it tries 9 to 1, with neu = 100 it tries 99 to 36.
    for (unsigned abstand = 1; abstand <= kSuchweite && abstand < neu; ++abstand) {
        isc_tr_handle kandidat = isc_tr_handle(neu - abstand);
        if (transaktionsNummer(kandidat) != treiber.transaktion)
            continue;
        try {
            if (kennung->executeSingleRow(kandidat) && !kennung->isNull(0) && !kennung->isNull(1)
                && kennung->integer(0) == treiber.verbindung && kennung->integer(1) == treiber.transaktion)
                return kandidat;
        } catch (const EDatabaseError &) {
            // not the connection's transaction
        }
    }
    return 0;
}

} // namespace

struct TFirebirdAnweisung::Private
{
    isc_tr_handle transaction = 0;
    std::optional<TFirebirdStatement> statement;
    // Comes from statement and is not freed here. Private stays at one heap address when its
    // unique_ptr is moved, so the pointer remains valid.
    const TFirebirdParameter *parameter = nullptr;
    Row eigene; // the row of setValue(i, ...) and execute()
};

TFirebirdAnweisung::TFirebirdAnweisung(std::unique_ptr<Private> p) : d(std::move(p)) {}

TFirebirdAnweisung::~TFirebirdAnweisung() = default;

std::unique_ptr<TFirebirdAnweisung> TFirebirdAnweisung::prepare(const QSqlDatabase &db, const QString &sql)
{
    const isc_db_handle attachment = firebirdAttachment(db);
    if (!attachment)
        return nullptr;
    auto d = std::make_unique<Private>();
    d->transaction = laufendeTransaktion(db, attachment);
    if (!d->transaction)
        return nullptr;
    // Not caught here, unlike the errors during the search: a text the engine refuses reaches the
    // caller as EDatabaseError, while nullptr means that this way is not available.
    d->statement.emplace(attachment, d->transaction, sql.toUtf8());
    d->parameter = d->statement->parameters();
    if (!d->parameter)
        return nullptr;
    d->eigene = d->parameter->newRow();
    return std::unique_ptr<TFirebirdAnweisung>(new TFirebirdAnweisung(std::move(d)));
}

int TFirebirdAnweisung::parameterCount() const
{
    return d->parameter->count();
}

TFirebirdAnweisung::Row TFirebirdAnweisung::newRow() const
{
    return d->parameter->newRow();
}

void TFirebirdAnweisung::setNull(int i)
{
    setNull(d->eigene, i);
}

void TFirebirdAnweisung::setNull(Row &row, int i) const
{
    d->parameter->setNull(row, i);
}

void TFirebirdAnweisung::setValue(int i, const QVariant &value)
{
    setValue(d->eigene, i, value);
}

void TFirebirdAnweisung::setValue(Row &row, int i, const QVariant &value) const
{
    d->parameter->setValue(row, i, value);
}

// The row is not reset after a run, so a parameter that is not set again keeps its last value for
// the next one.
void TFirebirdAnweisung::execute()
{
    execute(d->eigene);
}

void TFirebirdAnweisung::execute(const Row &row)
{
    d->statement->execute(d->transaction, &row);
}
