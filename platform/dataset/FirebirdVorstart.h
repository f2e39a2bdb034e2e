#pragma once

#include <QByteArray>
#include <QString>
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
    // the engine refuses ends the read unreported.
    void vorlesen(const QString &pSelect, const QVariantList &pWerte = {});
    // After vorlesen: waits until the read is done and the attachment let go
    // (at once when no read was asked for).
    void beendetAbwarten();

private:
    enum class Zustand { Anmelden, Angemeldet, Lesen, Beendet };

    void laufen(const QByteArray &pDatei, const QByteArray &pDpb);
    void lesen(const QByteArray &pSelect, const QVariantList &pWerte);
    void setzeZustand(Zustand pZustand);

    std::mutex fMutex;
    std::condition_variable fSignal;
    Zustand fZustand = Zustand::Anmelden;
    bool fAuftrag = false; // a read asked for, or the end
    QByteArray fSelect;
    QVariantList fWerte;
    std::atomic<bool> fAbbrechen = false;
    isc_db_handle fHandle = 0;
    std::thread fThread;
};
