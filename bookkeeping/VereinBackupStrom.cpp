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

VereinBackupStrom::~VereinBackupStrom()
{
    {
        const std::lock_guard<std::mutex> sperre(fMutex);
        fAbgebrochen = true;
    }
    fGeaendert.notify_all();
    fFaden.join();
}

void VereinBackupStrom::lesen(const QString &pFilename, const QStringList &pListen, int pGroesse)
{
    try {
        VereinBackupStapelZiel ziel;
        ziel.Listen = pListen;
        ziel.Groesse = pGroesse;
        ziel.stapel = [this](const QString &liste, std::unique_ptr<VereinDatenDTO> stapel) {
            ablegen({Teil::Art::Stapel, liste, std::move(stapel)});
        };
        ziel.vonVorn = [this] { ablegen({Teil::Art::VonVorn, QString(), nullptr}); };
        std::unique_ptr<VereinDatenDTO> rest = VereinBackupReader::lesen(pFilename, ziel);
        ablegen({Teil::Art::Ende, QString(), std::move(rest)});
    } catch (const Abgebrochen &) {
        // Nobody waits for the file any more.
    } catch (...) {
        const std::lock_guard<std::mutex> sperre(fMutex);
        fFehler = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> sperre(fMutex);
        fFertig = true;
    }
    fGeaendert.notify_all();
}

void VereinBackupStrom::ablegen(Teil pTeil)
{
    std::unique_lock<std::mutex> sperre(fMutex);
    fGeaendert.wait(sperre, [this] { return fAbgebrochen || fTeile.size() < kWartendeStapel; });
    if (fAbgebrochen)
        throw Abgebrochen{};
    fTeile.push_back(std::move(pTeil));
    sperre.unlock();
    fGeaendert.notify_all();
}

VereinBackupStrom::Teil VereinBackupStrom::naechster()
{
    std::unique_lock<std::mutex> sperre(fMutex);
    fGeaendert.wait(sperre, [this] { return !fTeile.empty() || fFertig; });
    if (fFehler)
        std::rethrow_exception(fFehler);
    if (fTeile.empty()) // the reader ended without its last part: never wait for ever
        throw std::logic_error("Die Sicherung wurde nicht zu Ende gelesen.");
    Teil teil = std::move(fTeile.front());
    fTeile.pop_front();
    sperre.unlock();
    fGeaendert.notify_all();
    return teil;
}
