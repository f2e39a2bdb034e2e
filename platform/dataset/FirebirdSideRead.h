#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

template <typename T>
class QFutureWatcher;

// The first value of a SELECT (a long sum), read on an attachment of its own
// while the caller goes on, so that a window paints before its sum is there.
//
// Threads: the constructor, waitForValue() and the destructor run on the
// thread of the context object (the GUI thread), and only waitForValue()
// waits. The attach, the read and the detach run as a task of Qt's global
// thread pool (which the application waits for as it ends). The task posts
// the value to a watcher that is a child of the context object: the delivery
// runs there, on the context's thread, and is dropped when the context or
// this object is destroyed first.
class TFirebirdSideRead
{
public:
    // The first column of the first row: a null QVariant for NULL; nullopt
    // when nothing was read (no attachment, no row, a refused statement, a
    // column that is no number).
    using Delivery = std::function<void(std::optional<QVariant>)>;

    // pBeforeAttach runs on the pool's thread before the attach (a test
    // holds the attach back with it).
    TFirebirdSideRead(const QString &pFile, const QString &pUser, const QString &pPassword, const QString &pSelect,
                      QObject *pContext, Delivery pDelivery, std::function<void()> pBeforeAttach = {});
    // Breaks off a read under way and drops its value; does not wait.
    ~TFirebirdSideRead();
    TFirebirdSideRead(const TFirebirdSideRead &) = delete;
    TFirebirdSideRead &operator=(const TFirebirdSideRead &) = delete;

    // Waits for the value and delivers it now, once (benchmarks and tests).
    void waitForValue();

    struct Shared;

private:
    void deliver();

    std::shared_ptr<Shared> fShared;
    QPointer<QFutureWatcher<std::optional<QVariant>>> fWatcher;
    Delivery fDelivery;
};
