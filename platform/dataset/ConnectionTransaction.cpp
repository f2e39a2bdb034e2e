/*
 * Keeps the names of connections with an open transaction in one set, which begin, commit and
 * rollback update and isOpen reads. TConnectionTransaction consults that set to decide between
 * joining and beginning, and fOwn tells its destructor whether a rollback is still due.
 */
#include "platform/dataset/ConnectionTransaction.h"

#include <QSet>
#include <QSqlError>
#include <QString>

namespace {

// The connections (by name) with a transaction open.
QSet<QString> &openConnections()
{
    static QSet<QString> connections;
    return connections;
}

} // namespace

namespace ConnectionTransaction {

bool begin(QSqlDatabase &db)
{
    // A failed begin leaves the set untouched, so isOpen() stays false.
    if (!db.transaction())
        return false;
    openConnections().insert(db.connectionName());
    return true;
}

bool commit(QSqlDatabase &db)
{
    // The driver ends its transaction also when the commit fails.
    openConnections().remove(db.connectionName());
    return db.commit();
}

bool rollback(QSqlDatabase &db)
{
    openConnections().remove(db.connectionName());
    return db.rollback();
}

bool isOpen(const QSqlDatabase &db)
{
    return openConnections().contains(db.connectionName());
}

} // namespace ConnectionTransaction

TConnectionTransaction::TConnectionTransaction(const QSqlDatabase &db) : fDb(db)
{
    if (ConnectionTransaction::isOpen(fDb))
        fJoined = true;
    else if (!(fOwn = ConnectionTransaction::begin(fDb)))
        fError = fDb.lastError().text();
}

TConnectionTransaction::~TConnectionTransaction()
{
    if (fOwn)
        ConnectionTransaction::rollback(fDb);
}

bool TConnectionTransaction::commit()
{
    if (!fOwn)
        return fJoined;
    // Cleared first, so the destructor does not roll back again, however the commit ends.
    fOwn = false;
    if (ConnectionTransaction::commit(fDb))
        return true;
    // The message is taken before the rollback, whose own driver call may replace lastError().
    fError = fDb.lastError().text();
    ConnectionTransaction::rollback(fDb);
    return false;
}
