#pragma once

#include "platform/dataset/ConnectionTransaction.h"

#include <QSqlDatabase>

#include <functional>

// One transaction of a connection with what has to follow its commit.
//
// The connection's rule (TConnectionTransaction) with the generator moves on
// top: the constructor begins a transaction, or joins the one the connection
// already holds, whoever began it (then that one commits or rolls back, and
// commit() here does nothing). The destructor rolls back an own transaction
// that was not committed, and the generator moves recorded in it are dropped
// (GeneratorNachzug). commit() commits and then brings those generators
// forward; once the engine has committed it never throws, since the rows
// are saved and a lost move is made up when the next ID is handed out.
// GUI thread only, as every use of the database.
class TTransaktion
{
public:
    // A transaction that cannot begin raises EDatabaseError.
    explicit TTransaktion(const QSqlDatabase &db);
    ~TTransaktion();
    TTransaktion(const TTransaktion &) = delete;
    TTransaktion &operator=(const TTransaktion &) = delete;

    // A commit the engine refuses is rolled back and raises EDatabaseError
    // naming the cause.
    void commit();

    // False when the transaction joined one already running.
    bool eigene() const { return fEigene; }

    // fn inside a transaction of db: committed when it returns, rolled back
    // when it throws (the exception is passed on).
    static void ausfuehren(const QSqlDatabase &db, const std::function<void()> &fn);

private:
    TConnectionTransaction fTransaktion;
    bool fEigene = false;
    bool fOffen = false; // begun here and neither committed nor rolled back
};
