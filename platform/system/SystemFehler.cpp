/*
 * Maps system error numbers to a small set of causes, and causes to German sentences for the user.
 * Both lookups walk one table from the top: ursache() compares numbers, ursacheImText() searches a
 * message for the system's wording. Several numbers can share a cause, as ENOSPC and EDQUOT do.
 */
#include "platform/system/SystemFehler.h"

#include <cerrno>
#include <cstring>

namespace SystemFehler {

namespace {

struct TZeile
{
    int nummer;
    Ursache ursache;
    // Entries not filled in are null. Words have to start at index 0, because a null there takes
    // the whole row out of the text search.
    const char *englisch[2];   // the system's words, for the text fallback
};

// In the order the text fallback tries them.
const TZeile kTabelle[] = {
    {ENOSPC, Ursache::KeinPlatz, {"No space left on device", "Disk full"}},
    {EDQUOT, Ursache::KeinPlatz, {"Disk quota exceeded"}},
    {EFBIG, Ursache::ZuGross, {"File too large"}},
    {EROFS, Ursache::Schreibgeschuetzt, {"Read-only file system"}},
    {EACCES, Ursache::KeinRecht, {"Permission denied"}},
    {EPERM, Ursache::KeinRecht, {"Operation not permitted"}},
    {EIO, Ursache::EinAusgabe, {}},
    {ENOENT, Ursache::OrdnerFehlt, {}},
    {EISDIR, Ursache::IstOrdner, {}},
    // a lock another process holds on the file (flock, the database engine's own)
    {EWOULDBLOCK, Ursache::InBenutzung, {"Resource temporarily unavailable"}},
    {ETXTBSY, Ursache::InBenutzung, {"Text file busy"}},
};

} // namespace

QString text(Ursache pUrsache)
{
    // Without a default branch, a compiler can warn when a new cause has no sentence.
    switch (pUrsache) {
    case Ursache::KeinPlatz:
        return QStringLiteral("Auf dem Datenträger ist nicht genug Platz.");
    case Ursache::ZuGross:
        return QStringLiteral("Die Datei wird zu groß.");
    case Ursache::KeinRecht:
        return QStringLiteral("Es fehlt die Berechtigung, dort zu schreiben.");
    case Ursache::Schreibgeschuetzt:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case Ursache::EinAusgabe:
        return QStringLiteral("Der Datenträger meldet einen Fehler beim Lesen oder Schreiben.");
    case Ursache::OrdnerFehlt:
        return QStringLiteral("Den Ordner gibt es nicht.");
    case Ursache::IstOrdner:
        return QStringLiteral("Unter diesem Namen gibt es schon einen Ordner.");
    case Ursache::InBenutzung:
        return QStringLiteral("Die Datei wird bereits von einem anderen Programm verwendet.");
    }
    return QString();
}

std::optional<Ursache> ursache(int pFehlernummer)
{
    for (const TZeile &z : kTabelle)
        if (z.nummer == pFehlernummer)
            return z.ursache;
    return std::nullopt;
}

std::optional<Ursache> ursacheImText(const QString &pText)
{
    const auto enthaelt = [&pText](const QString &worte) {
        // Every string contains the empty string, so without this test empty words would match any
        // message.
        return !worte.isEmpty() && pText.contains(worte, Qt::CaseInsensitive);
    };
    for (const TZeile &z : kTabelle) {
        // Such rows skip the strerror() comparison too: EIO is found by its number but not by its
        // text.
        if (!z.englisch[0])
            continue;
        for (const char *w : z.englisch)
            if (w && enthaelt(QLatin1String(w)))
                return z.ursache;
        // strerror() words the error in the process's locale, which catches messages that are not
        // in English.
        if (enthaelt(QString::fromLocal8Bit(std::strerror(z.nummer))))
            return z.ursache;
    }
    return std::nullopt;
}

} // namespace SystemFehler
