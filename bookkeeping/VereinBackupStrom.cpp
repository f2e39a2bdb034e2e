/*
 * Runs VereinBackupReader on a thread of its own and passes its results to the receiver through a
 * queue, with one mutex and one condition variable for both sides. Batches go through stapel() and
 * ablegen() into the queue, and naechster() takes them out in the same order. The receiver must
 * call vorbereitenMit() before naechster() or restPruefen(), because the reader halts at its first
 * batch until then. Errors caught on the reader's thread are stored and rethrown on the
 * receiver's.
 */
#include "bookkeeping/VereinBackupStrom.h"

#include "bookkeeping/VereinBackupReader.h"
#include "data/DTO_VereinDaten.h"

#include <stdexcept>

namespace {
// Batches that may wait for the receiver.
constexpr std::size_t kWartendeStapel = 8;
} // namespace

VereinBackupStrom::VereinBackupStrom(const QString &pFilename, const QStringList &pListen, int pGroesse)
    : fFaden([this, pFilename, pListen, pGroesse] { lesen(pFilename, pListen, pGroesse); })
{
}

void VereinBackupStrom::vorbereitenMit(Vorbereiten pVorbereiten)
{
    {
        const std::lock_guard<std::mutex> sperre(fMutex);
        fVorbereiten = std::move(pVorbereiten);
        // A flag of its own, since an empty function is a valid choice and must still release the
        // waiting reader.
        fVorbereitenGesetzt = true;
    }
    fGeaendert.notify_all();
}

VereinBackupStrom::~VereinBackupStrom()
{
    {
        const std::lock_guard<std::mutex> sperre(fMutex);
        fAbgebrochen = true;
    }
    fGeaendert.notify_all();
    // The reader notices the abort only in stapel() or ablegen(), so this can last until the next
    // batch or the end of the file.
    fFaden.join();
}

void VereinBackupStrom::lesen(const QString &pFilename, const QStringList &pListen, int pGroesse)
{
    try {
        VereinBackupStapelZiel ziel;
        ziel.Listen = pListen;
        ziel.Groesse = pGroesse;
        ziel.stapel = [this](const QString &liste, std::unique_ptr<VereinDatenDTO> daten) {
            stapel(liste, std::move(daten));
        };
        ziel.vonVorn = [this] {
            {
                const std::lock_guard<std::mutex> sperre(fMutex);
                // The failed batch is void too; the second reading delivers it anew and may fail
                // again.
                fStapelFehler = nullptr;
            }
            ablegen({Teil::Art::VonVorn, QString(), nullptr, nullptr});
        };
        std::unique_ptr<VereinDatenDTO> rest = VereinBackupReader::lesen(pFilename, ziel);
        ablegen({Teil::Art::Ende, QString(), std::move(rest), nullptr});
    } catch (const Abgebrochen &) {
        // Nobody waits for the file any more.
    } catch (...) {
        const std::lock_guard<std::mutex> sperre(fMutex);
        fLeseFehler = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> sperre(fMutex);
        // Set after success, refusal and abort alike; otherwise naechster() and restPruefen()
        // could wait forever.
        fFertig = true;
    }
    fGeaendert.notify_all();
}

void VereinBackupStrom::stapel(const QString &pListe, std::unique_ptr<VereinDatenDTO> pDaten)
{
    {
        std::unique_lock<std::mutex> sperre(fMutex);
        fGeaendert.wait(sperre, [this] { return fAbgebrochen || fVorbereitenGesetzt; });
        if (fAbgebrochen)
            throw Abgebrochen{};
        // After a batch that could not be made ready the file is only read to its end.
        if (fStapelFehler || fNurPruefen)
            return;
    }
    // Set once before the first batch, never changed afterwards.
    Teil teil{Teil::Art::Stapel, pListe, std::move(pDaten), nullptr};
    if (fVorbereiten) {
        try {
            // Runs without the lock, so the receiver can take parts meanwhile.
            teil.bereit = fVorbereiten(pListe, *teil.daten);
            teil.daten.reset();
        } catch (...) {
            const std::lock_guard<std::mutex> sperre(fMutex);
            fStapelFehler = std::current_exception();
            return;
        }
    }
    ablegen(std::move(teil));
}

void VereinBackupStrom::ablegen(Teil pTeil)
{
    std::unique_lock<std::mutex> sperre(fMutex);
    // With 8 parts queued, the ninth waits here until naechster() takes one.
    fGeaendert.wait(sperre, [this] { return fAbgebrochen || fNurPruefen || fTeile.size() < kWartendeStapel; });
    if (fAbgebrochen)
        throw Abgebrochen{};
    if (fNurPruefen)
        return;
    // The end after a batch that could not be made ready: that batch's error instead.
    if (pTeil.art == Teil::Art::Ende && fStapelFehler)
        return;
    fTeile.push_back(std::move(pTeil));
    sperre.unlock();
    fGeaendert.notify_all();
}

VereinBackupStrom::Teil VereinBackupStrom::naechster()
{
    std::unique_lock<std::mutex> sperre(fMutex);
    fGeaendert.wait(sperre, [this] { return !fTeile.empty() || fFertig; });
    // Checked before the queue: a refusal overtakes batches still waiting there.
    if (fLeseFehler)
        std::rethrow_exception(fLeseFehler);
    // Batches queued before the failed one are still handed out first. A call after the Ende part
    // ends in the logic_error.
    if (fTeile.empty()) {
        if (fStapelFehler)
            std::rethrow_exception(fStapelFehler);
        throw std::logic_error("Die Sicherung wurde nicht zu Ende gelesen.");
    }
    Teil teil = std::move(fTeile.front());
    fTeile.pop_front();
    sperre.unlock();
    fGeaendert.notify_all();
    return teil;
}

void VereinBackupStrom::restPruefen()
{
    std::unique_lock<std::mutex> sperre(fMutex);
    // Also wakes a reader waiting at a full queue; from here on its parts are dropped.
    fNurPruefen = true;
    fTeile.clear();
    fGeaendert.notify_all();
    fGeaendert.wait(sperre, [this] { return fFertig; });
    if (fLeseFehler)
        std::rethrow_exception(fLeseFehler);
}
