#pragma once

#include <QString>

#include <ibase.h>

#include <thread>

// Starts the embedded engine on a thread of its own: the thread attaches to
// the database (the engine's libraries, its character sets and the
// database's shared state come up) while the caller goes on with other work.
// A connection opened meanwhile finds the engine started and the database
// open, as long as this attachment is held. Nothing of it is reported: when
// the attachment fails, the caller's own connection finds and says why.
class TFirebirdVorstart
{
public:
    TFirebirdVorstart(const QString &pDatei, const QString &pBenutzer, const QString &pPasswort);
    // Waits for the thread and detaches.
    ~TFirebirdVorstart();
    TFirebirdVorstart(const TFirebirdVorstart &) = delete;
    TFirebirdVorstart &operator=(const TFirebirdVorstart &) = delete;

    // Waits until the thread is done; true when it holds the attachment.
    bool abwarten();

private:
    std::thread fThread;
    isc_db_handle fHandle = 0;
};
