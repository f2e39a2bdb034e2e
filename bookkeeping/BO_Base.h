#pragma once

#include <QSqlDatabase>

#include <functional>

class TDBXDAOFacotry;

// Root of the business objects. Business objects keep no club-year state;
// they take their data-access objects from the factory DBXDAOFacotry.
class BaseBO
{
public:
    BaseBO() = default;
    BaseBO(const BaseBO &) = delete;
    BaseBO &operator=(const BaseBO &) = delete;
    virtual ~BaseBO() = default;

    // Runs fn as one transaction of the main connection: committed when fn
    // returns, rolled back (and the exception passed on) when it throws.
    // Inside a transaction that is already running, fn simply joins it.
    static void inTransaktion(const std::function<void()> &fn);

    // The main connection of DBXDAOFacotry.
    static QSqlDatabase datenbank();

protected:
    // True when the factory (by its identity, not its address) differs from
    // the one the data-access fields were taken from (tests and a restarted
    // data layer); the caller re-reads them.
    bool factoryGewechselt();

private:
    quint64 fFactoryKennung = 0; // 0: none yet
};
