#pragma once

#include "bookkeeping/VereinsjahrTeile.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class VereinDatenDTO;

// Reads a backup file on a thread of its own and hands the records of some
// lists over in batches while it reads, so that they can be written while
// the rest of the file is parsed; the batches may be made ready for writing
// on that thread too. At most a few batches wait; the reader waits when they
// are not taken. Going out of scope stops the reader and waits for its
// thread, on every way out.
//
// Errors come in the order a restore from a file read beforehand would meet
// them: the file's refusal first, wherever in the file it stands, then the
// first batch that could not be made ready.
class VereinBackupStrom
{
public:
    // Makes a batch of list pListe ready on the reader's thread.
    using Vorbereiten = std::function<std::unique_ptr<VereinsjahrListenSchreiber::Stapel>(
        const QString &pListe, const VereinDatenDTO &pStapel)>;

    // pListen: the list elements given out in batches of pGroesse records.
    // The reading begins at once; batches wait for vorbereitenMit().
    VereinBackupStrom(const QString &pFilename, const QStringList &pListen, int pGroesse = 1000);
    ~VereinBackupStrom();
    VereinBackupStrom(const VereinBackupStrom &) = delete;
    VereinBackupStrom &operator=(const VereinBackupStrom &) = delete;

    struct Teil
    {
        enum class Art
        {
            Stapel,  // records of the list `liste`: in `bereit`, or in `daten` without pVorbereiten
            VonVorn, // the batches so far are void: the file is read once more
            Ende,    // `daten` holds everything else of the file
        };
        Art art = Art::Ende;
        QString liste;
        std::unique_ptr<VereinDatenDTO> daten;
        std::unique_ptr<VereinsjahrListenSchreiber::Stapel> bereit;
    };

    // How batches are made ready from now on; an empty function hands them
    // over as they are read. Once, before the first batch is taken.
    void vorbereitenMit(Vorbereiten pVorbereiten);

    // The next part, waiting for it. The reader's refusal (EVereinDateiFehler)
    // or the error of a batch that could not be made ready is raised here.
    Teil naechster();

    // After the receiver failed: the rest of the file is read without handing
    // anything over, and the file's refusal, if it has one, is raised.
    void restPruefen();

private:
    // Raised on the reader's thread when the receiver has gone.
    struct Abgebrochen
    {
    };

    void lesen(const QString &pFilename, const QStringList &pListen, int pGroesse);
    void stapel(const QString &pListe, std::unique_ptr<VereinDatenDTO> pDaten);
    void ablegen(Teil pTeil);

    std::mutex fMutex;
    Vorbereiten fVorbereiten;
    bool fVorbereitenGesetzt = false;
    std::condition_variable fGeaendert;
    std::deque<Teil> fTeile;
    std::exception_ptr fLeseFehler;  // the file's refusal
    std::exception_ptr fStapelFehler; // the first batch not made ready
    bool fFertig = false;
    bool fAbgebrochen = false;
    bool fNurPruefen = false;
    std::thread fFaden; // last: started once the rest is ready
};
