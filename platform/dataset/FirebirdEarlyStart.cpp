/*
 * Runs one worker thread through a fixed sequence: attach, wait for a request, read if there is
 * something to read, detach. The worker changes fState and fHandle under fMutex and announces each
 * step through fSignal, on which the caller's side waits. A request, an empty select and the
 * destructor all wake the worker through fAsked, but only a non-empty select without fCancel leads
 * to a read. The sequence ends in State::Done, also when the attach fails.
 */
#include "platform/dataset/FirebirdEarlyStart.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/FirebirdAttachment.h"
#include "platform/dataset/FirebirdStatement.h"

#include <optional>
#include <system_error>

TFirebirdEarlyStart::TFirebirdEarlyStart(const QString &pFile, const QString &pUser, const QString &pPassword)
{
    try {
        fThread = std::thread(&TFirebirdEarlyStart::run, this, pFile.toLocal8Bit(),
                              firebirdAttachParameters(pUser, pPassword));
    } catch (const std::system_error &) {
        // no thread to be had: the program's connection starts the engine itself
        fState = State::Done;
    }
}

// Setting fAsked wakes a worker that still waits for a request, and fCancel makes it skip the read
// and go on to detach. If the thread is still attaching, the join lasts until the attach returns.
TFirebirdEarlyStart::~TFirebirdEarlyStart()
{
    {
        std::lock_guard lock(fMutex);
        fCancel = true;
        fAsked = true;
        if (fState == State::Reading) {
            // the engine ends the statement at its next check, or the next call when none runs
            ISC_STATUS_ARRAY status = {};
            fb_cancel_operation(status, &fHandle, fb_cancel_raise);
        }
    }
    fSignal.notify_all();
    if (fThread.joinable())
        fThread.join();
}

// False means that the attach failed or that the attachment was already let go after a read.
bool TFirebirdEarlyStart::waitForAttach()
{
    std::unique_lock lock(fMutex);
    fSignal.wait(lock, [this] { return fState != State::Attaching; });
    return fState != State::Done;
}

bool TFirebirdEarlyStart::attaching()
{
    std::lock_guard lock(fMutex);
    return fState == State::Attaching;
}

void TFirebirdEarlyStart::readAhead(const QString &pSelect, const QVariantList &pValues)
{
    {
        std::lock_guard lock(fMutex);
        if (fAsked)
            return;
        fAsked = true;
        if (fState != State::Done) {
            fSelect = pSelect.toUtf8();
            fValues = pValues;
        }
    }
    fSignal.notify_all();
}

void TFirebirdEarlyStart::waitUntilDone()
{
    std::unique_lock lock(fMutex);
    // Without a request the worker stays in State::Attached until the destructor runs, so waiting
    // for Done alone would hang here.
    fSignal.wait(lock, [this] { return fState == State::Done || (!fAsked && fState != State::Attaching); });
}

void TFirebirdEarlyStart::run(const QByteArray &pFile, const QByteArray &pDpb)
{
    ISC_STATUS_ARRAY status = {};
    isc_db_handle handle = 0;
    const bool attached =
        isc_attach_database(status, 0, pFile.constData(), &handle, short(pDpb.size()), pDpb.constData()) == 0;
    {
        std::lock_guard lock(fMutex);
        fHandle = handle;
        fState = attached ? State::Attached : State::Done;
    }
    fSignal.notify_all();
    if (!attached)
        return;

    QByteArray select;
    QVariantList values;
    {
        std::unique_lock lock(fMutex);
        fSignal.wait(lock, [this] { return fAsked; });
        // Tested under the lock the destructor takes: either fCancel is seen here, or the
        // destructor finds State::Reading and breaks off the statement.
        if (!fCancel && !fSelect.isEmpty()) {
            select = fSelect;
            values = fValues;
            fState = State::Reading;
        }
    }
    if (!select.isEmpty()) {
        read(select, values);
        {
            // no break-off once the read is over: the handle is detached next
            std::lock_guard lock(fMutex);
            fState = State::Attached;
        }
        fSignal.notify_all();
    }
    isc_detach_database(status, &handle);
    {
        // Done is set only after the detach call, so waitUntilDone cannot return while that call
        // is still running.
        std::lock_guard lock(fMutex);
        fHandle = 0;
        fState = State::Done;
    }
    fSignal.notify_all();
}

void TFirebirdEarlyStart::read(const QByteArray &pSelect, const QVariantList &pValues)
{
    // Declared before the statement, so that the statement is destroyed first, also on an
    // exception.
    TFirebirdReadTransaction transaction(fHandle);
    if (!transaction)
        return;
    try {
        TFirebirdStatement statement(fHandle, transaction.handle(), pSelect);
        const std::optional<TFirebirdParameter::Row> row = statement.row(pValues);
        if (!row)
            return;   // a value the statement's parameter cannot take: nothing read
        statement.execute(transaction.handle(), &*row);
        // The rows are fetched and dropped. fCancel ends the loop between two rows,
        // fb_cancel_operation a fetch that is running.
        while (!fCancel && statement.fetch()) {
        }
    } catch (const EDatabaseError &) {
        // refused or broken off: the read ends unreported
    }
}
