#pragma once

#include <QSqlDatabase>
#include <QString>

// The transaction of a connection (QSqlDatabase::transaction), begun,
// committed and rolled back only through these functions, so that whether
// one is open can be asked without the driver, whose only way to tell
// begins one. Reads outside it run in read-only transactions of their own
// (TFirebirdCursor), which see nothing of its changes: a transaction begun
// past these functions would not be read inside.
// GUI thread only, as every use of the database.
namespace ConnectionTransaction {

// As QSqlDatabase::transaction(), commit() and rollback(); the driver's
// lastError() says why one failed.
bool begin(QSqlDatabase &db);
bool commit(QSqlDatabase &db);
bool rollback(QSqlDatabase &db);

// True from a begin until its commit or rollback.
bool isOpen(const QSqlDatabase &db);

} // namespace ConnectionTransaction

// The one rule for a unit of work on a connection: it begins the
// connection's transaction, or joins the one the connection already holds
// (whoever began it commits or rolls it back, and commit() here does
// nothing); one begun here and not committed is rolled back when the scope
// ends. So scopes nest: a failure inside that leaves by an exception rolls
// back the whole, at the scope that began it.
// GUI thread only, as every use of the database.
class TConnectionTransaction
{
public:
    explicit TConnectionTransaction(const QSqlDatabase &db);
    ~TConnectionTransaction();
    TConnectionTransaction(const TConnectionTransaction &) = delete;
    TConnectionTransaction &operator=(const TConnectionTransaction &) = delete;

    // False when the transaction could not begin (errorText() says why);
    // nothing runs in one then.
    bool isActive() const { return fOwn || fJoined; }
    // True when it joined a transaction begun before.
    bool joined() const { return fJoined; }

    // Commits a transaction begun here (a joined one is left to its owner);
    // false when the engine refuses, and the transaction is rolled back
    // then (errorText() says why).
    bool commit();

    // The driver's message of a failed begin or commit.
    QString errorText() const { return fError; }

    QSqlDatabase &database() { return fDb; }

private:
    QSqlDatabase fDb;
    bool fOwn = false;    // begun here and neither committed nor rolled back
    bool fJoined = false;
    QString fError;
};
