#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <ibase.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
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
// The same read gives a figure (a sum) while the caller goes on: the first
// value read is kept, and the caller is told when the read is over.
class TFirebirdVorstart
{
public:
    TFirebirdVorstart(const QString &pDatei, const QString &pBenutzer, const QString &pPasswort);
    // Breaks off a read under way, lets go and waits for the thread.
    ~TFirebirdVorstart();
    TFirebirdVorstart(const TFirebirdVorstart &) = delete;
    TFirebirdVorstart &operator=(const TFirebirdVorstart &) = delete;

    // Waits until the attachment is made (not for a read); true when it is held.
    bool abwarten();

    // Reads every row of pSelect, its '?' parameters taking pWerte, in a
    // read-only transaction that waits for no lock, then lets go. Only the
    // first call counts; without the attachment it does nothing. A statement
    // the engine refuses ends the read unreported; an empty one lets go
    // without reading (and without pGelesen). pGelesen is called once
    // the read is over, on the thread (at once, on the caller's, without the
    // attachment); not when the destructor breaks the read off.
    void vorlesen(const QString &pSelect, const QVariantList &pWerte = {}, std::function<void()> pGelesen = {});
    // After vorlesen: waits until the read is done and the attachment let go
    // (at once when no read was asked for).
    void beendetAbwarten();
    // After vorlesen: waits as beendetAbwarten, then gives the first column
    // of the first row (a null QVariant for NULL); nullopt when no row was
    // read or the column is not a number.
    std::optional<QVariant> ersterWert();

private:
    enum class Zustand { Anmelden, Angemeldet, Lesen, Beendet };

    void laufen(const QByteArray &pDatei, const QByteArray &pDpb);
    void lesen(const QByteArray &pSelect, const QVariantList &pWerte);

    std::mutex fMutex;
    std::condition_variable fSignal;
    Zustand fZustand = Zustand::Anmelden;
    bool fAuftrag = false; // a read asked for, or the end
    QByteArray fSelect;
    QVariantList fWerte;
    std::function<void()> fGelesen;
    std::optional<QVariant> fErsterWert;
    std::atomic<bool> fAbbrechen = false;
    isc_db_handle fHandle = 0;
    std::thread fThread;
};
