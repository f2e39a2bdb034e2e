#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <ibase.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Starts the embedded engine on a thread of its own: the thread attaches to
// the database (the engine's libraries, its character sets and the
// database's shared state come up) while the caller goes on with other work.
// A connection opened meanwhile finds the engine started and the database
// open, as long as this attachment is held. Nothing of it is reported: when
// the attachment fails, the caller's own connection finds and says why.
//
// Once the caller's connection is open, the attachment can read ahead for
// it: the engine's page cache is shared by the attachments of the process,
// so the pages a statement visits here are in memory when the connection
// reads them. The thread lets go when the read is done.
//
// Threads: every member function runs on the caller's thread (the GUI
// thread); waitForAttach, waitUntilDone and the destructor wait for the
// engine's thread. A figure read beside the connection is TFirebirdSideRead.
class TFirebirdEarlyStart
{
public:
    TFirebirdEarlyStart(const QString &pFile, const QString &pUser, const QString &pPassword);
    // Breaks off a read under way, lets go and waits for the thread.
    ~TFirebirdEarlyStart();
    TFirebirdEarlyStart(const TFirebirdEarlyStart &) = delete;
    TFirebirdEarlyStart &operator=(const TFirebirdEarlyStart &) = delete;

    // Waits until the attachment is made (not for a read); true when it is held.
    bool waitForAttach();
    // True while the thread is still attaching: waitForAttach would wait.
    bool attaching();

    // Reads every row of pSelect, its '?' parameters taking pValues, in a
    // read-only transaction that waits for no lock, then lets go. Only the
    // first call counts; without the attachment it does nothing. A statement
    // the engine refuses ends the read unreported; an empty one lets go
    // without reading.
    void readAhead(const QString &pSelect, const QVariantList &pValues = {});
    // After readAhead: waits until the read is done and the attachment let go
    // (at once when no read was asked for).
    void waitUntilDone();

private:
    enum class State { Attaching, Attached, Reading, Done };

    void run(const QByteArray &pFile, const QByteArray &pDpb);
    void read(const QByteArray &pSelect, const QVariantList &pValues);

    std::mutex fMutex;
    std::condition_variable fSignal;
    State fState = State::Attaching;
    bool fAsked = false; // a read asked for, or the end
    QByteArray fSelect;
    QVariantList fValues;
    std::atomic<bool> fCancel = false;
    isc_db_handle fHandle = 0;
    std::thread fThread;
};
