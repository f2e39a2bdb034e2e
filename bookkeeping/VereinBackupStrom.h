#pragma once

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

class VereinDatenDTO;

// Reads a backup file on a thread of its own and hands the records of some
// lists over in batches while it reads, so that they can be written while
// the rest of the file is parsed. At most a few batches wait; the reader
// waits when they are not taken. Going out of scope stops the reader and
// waits for its thread, on every way out.
class VereinBackupStrom
{
public:
    // pListen: the list elements given out in batches of pGroesse records.
    VereinBackupStrom(const QString &pFilename, const QStringList &pListen, int pGroesse = 1000);
    ~VereinBackupStrom();
    VereinBackupStrom(const VereinBackupStrom &) = delete;
    VereinBackupStrom &operator=(const VereinBackupStrom &) = delete;

    struct Teil
    {
        enum class Art
        {
            Stapel,  // records of the list `liste` in `daten`
            VonVorn, // the batches so far are void: the file is read once more
            Ende,    // `daten` holds everything else of the file
        };
        Art art = Art::Ende;
        QString liste;
        std::unique_ptr<VereinDatenDTO> daten;
    };

    // The next part, waiting for it. The reader's refusal (EVereinDateiFehler)
    // or any other error of the reader is raised here as soon as it occurs.
    Teil naechster();

private:
    // Raised on the reader's thread when the receiver has gone.
    struct Abgebrochen
    {
    };

    void lesen(const QString &pFilename, const QStringList &pListen, int pGroesse);
    void ablegen(Teil pTeil);

    std::mutex fMutex;
    std::condition_variable fGeaendert;
    std::deque<Teil> fTeile;
    std::exception_ptr fFehler;
    bool fFertig = false;
    bool fAbgebrochen = false;
    std::thread fFaden; // last: started once the rest is ready
};
