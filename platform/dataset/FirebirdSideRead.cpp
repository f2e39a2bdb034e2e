/*
 * Runs one SELECT on a thread of Qt's pool and hands its first value back on the context's thread.
 * The constructor ties a watcher to a promise and starts the task; the task attaches, reads
 * through TFirebirdReadTransaction and TFirebirdStatement, detaches and finishes the promise. The
 * finished signal and waitForValue both end in deliver, where the first to arrive wins. Shared is
 * owned jointly by object and task, so the task can outlive the object, and the destructor reaches
 * it only that way.
 */
#include "platform/dataset/FirebirdSideRead.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/FirebirdAttachment.h"
#include "platform/dataset/FirebirdStatement.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <mutex>

// What the caller's side and the pool's task both reach.
struct TFirebirdSideRead::Shared
{
    // Guards both fields below and stays held during the break-off call, so the handle cannot be
    // detached while the engine is being told to cancel.
    std::mutex mutex;
    isc_db_handle handle = 0;          // while attached
    bool cancelled = false;
};

namespace {

using Value = std::optional<QVariant>;

Value firstValue(const TFirebirdStatement &statement)
{
    using Kind = TFirebirdStatement::Kind;
    if (statement.columnCount() < 1)
        return std::nullopt;
    // Tested before the kind: a NULL gives a null QVariant whatever the column's type.
    if (statement.isNull(0))
        return QVariant();
    switch (statement.kind(0)) {
    case Kind::Integer:
        return QVariant(statement.integer(0));
    case Kind::Decimal:
    case Kind::Float:
        return QVariant(statement.number(0));
    default:
        return std::nullopt;
    }
}

// On the pool's thread: attach, read the first row, detach.
Value readFirstValue(TFirebirdSideRead::Shared &shared, const QByteArray &file, const QByteArray &dpb,
                     const QByteArray &select)
{
    ISC_STATUS_ARRAY status = {};
    isc_db_handle handle = 0;
    {
        std::lock_guard lock(shared.mutex);
        if (shared.cancelled)
            return std::nullopt;
    }
    if (isc_attach_database(status, 0, file.constData(), &handle, short(dpb.size()), dpb.constData()))
        return std::nullopt;
    {
        // A break-off that came during the attach leaves the shared handle 0: the read is skipped,
        // but the local handle is still detached below.
        std::lock_guard lock(shared.mutex);
        shared.handle = shared.cancelled ? 0 : handle;
    }
    Value value;
    if (shared.handle) {
        // The order of scopes matters: the statement goes first, then the transaction, and only
        // then comes the detach, which the engine refuses while a transaction is open.
        TFirebirdReadTransaction transaction(handle);
        try {
            if (transaction) {
                TFirebirdStatement statement(handle, transaction.handle(), select);
                statement.execute(transaction.handle());
                if (statement.fetch())
                    value = firstValue(statement);
            }
        } catch (const EDatabaseError &) {
            // refused or broken off: nothing read
        }
    }
    {
        // no break-off past here: the handle is detached next
        std::lock_guard lock(shared.mutex);
        shared.handle = 0;
    }
    isc_detach_database(status, &handle);
    return value;
}

} // namespace

TFirebirdSideRead::TFirebirdSideRead(const QString &pFile, const QString &pUser, const QString &pPassword,
                                     const QString &pSelect, QObject *pContext, Delivery pDelivery,
                                     std::function<void()> pBeforeAttach)
    : fShared(std::make_shared<Shared>()), fDelivery(std::move(pDelivery))
{
    auto promise = std::make_shared<QPromise<Value>>();
    fWatcher = new QFutureWatcher<Value>(pContext);
    // Connected before setFuture, so that the finish cannot slip by unheard.
    QObject::connect(fWatcher, &QFutureWatcherBase::finished, fWatcher, [this] { deliver(); });
    fWatcher->setFuture(promise->future());
    promise->start();
    // The task captures no this, and the strings are converted here, on the caller's thread.
    QThreadPool::globalInstance()->start(
        [shared = fShared, promise, file = pFile.toLocal8Bit(), dpb = firebirdAttachParameters(pUser, pPassword),
         select = pSelect.toUtf8(), beforeAttach = std::move(pBeforeAttach)] {
            if (beforeAttach)
                beforeAttach();
            promise->addResult(readFirstValue(*shared, file, dpb, select));
            promise->finish();
        });
}

TFirebirdSideRead::~TFirebirdSideRead()
{
    {
        std::lock_guard lock(fShared->mutex);
        fShared->cancelled = true;
        if (fShared->handle) {
            // the engine ends the statement at its next check
            ISC_STATUS_ARRAY status = {};
            fb_cancel_operation(status, &fShared->handle, fb_cancel_raise);
        }
    }
    if (fWatcher) {
        QObject::disconnect(fWatcher, nullptr, nullptr, nullptr);
        fWatcher->deleteLater();
    }
}

void TFirebirdSideRead::waitForValue()
{
    if (!fWatcher)
        return;
    fWatcher->waitForFinished();
    deliver();
}

void TFirebirdSideRead::deliver()
{
    // Either the watcher went with its context or the value has been delivered already.
    if (!fWatcher || !fDelivery)
        return;
    QObject::disconnect(fWatcher, nullptr, nullptr, nullptr);
    const Value value = fWatcher->future().resultCount() > 0 ? fWatcher->future().result() : std::nullopt;
    // the delivery may destroy this object: nothing of it is touched after
    const Delivery delivery = std::exchange(fDelivery, {});
    delivery(value);
}
