#include "platform/system/QVRSaveFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <optional>
#include <utility>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace QVRSaveFile {

namespace {

// The process may not make the file any larger (a file-size limit); the
// device's own text for it depends on where the write stopped.
bool grenzeErreicht(const QFileDevice &pDatei)
{
    rlimit grenze{};
    if (getrlimit(RLIMIT_FSIZE, &grenze) != 0 || grenze.rlim_cur == RLIM_INFINITY)
        return false;
    struct stat st{};
    return pDatei.handle() >= 0 && ::fstat(pDatei.handle(), &st) == 0 && rlim_t(st.st_size) >= grenze.rlim_cur;
}

// The file system of the file's folder; false when it cannot be asked.
bool dateisystem(const QFileDevice &pDatei, struct statvfs &pFs)
{
    const QByteArray ordner = QFile::encodeName(QFileInfo(pDatei.fileName()).absolutePath());
    return ::statvfs(ordner.constData(), &pFs) == 0;
}

// The file system holding the file has next to no room left (a buffered
// write that failed on a full disk may have no text of its own).
bool datentraegerVoll(const QFileDevice &pDatei, const struct statvfs &pFs)
{
    if (pDatei.error() == QFileDevice::ResourceError)
        return true;
    const unsigned long long frei = (::geteuid() == 0 ? pFs.f_bfree : pFs.f_bavail);
    return frei * pFs.f_frsize < 1024 * 1024;
}

// The system's cause behind the device's text: the file device words an
// error of the system with qt_error_string.
std::optional<Ursache> systemUrsache(const QString &pText)
{
    static const std::pair<int, Ursache> faelle[] = {
        {ENOSPC, Ursache::KeinPlatz}, {EDQUOT, Ursache::KeinPlatz},  {EFBIG, Ursache::ZuGross},
        {EACCES, Ursache::KeinRecht}, {EPERM, Ursache::KeinRecht},   {EROFS, Ursache::Schreibgeschuetzt},
        {EIO, Ursache::EinAusgabe},   {ENOENT, Ursache::OrdnerFehlt}};
    for (const auto &[code, ursache] : faelle)
        if (pText == qt_error_string(code))
            return ursache;
    return std::nullopt;
}

std::optional<Ursache> ursache(const QFileDevice &pDatei)
{
    struct statvfs fs{};
    const bool fsBekannt = dateisystem(pDatei, fs);
    // A read-only medium is named as such, however little room it has.
    if (fsBekannt && (fs.f_flag & ST_RDONLY))
        return Ursache::Schreibgeschuetzt;
    if (grenzeErreicht(pDatei))
        return Ursache::ZuGross;
    if (const std::optional<Ursache> u = systemUrsache(pDatei.errorString()))
        return u;
    // The save file refuses to replace a file its user may not write.
    if (const QFileInfo datei(pDatei.fileName()); datei.exists() && !datei.isWritable())
        return Ursache::KeinRecht;
    if (fsBekannt && datentraegerVoll(pDatei, fs))
        return Ursache::KeinPlatz;
    return std::nullopt;
}

} // namespace

QString text(Ursache pUrsache)
{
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
    }
    return QString();
}

QString schreibGrund(const QIODevice &pGeraet)
{
    if (const auto *datei = qobject_cast<const QFileDevice *>(&pGeraet)) {
        if (const std::optional<Ursache> u = ursache(*datei))
            return text(*u);
    }
    const QString grund = pGeraet.errorString();
    if (grund.isEmpty() || grund == QFile().errorString())
        return QStringLiteral("Die Daten wurden nicht vollständig geschrieben.");
    return grund;
}

QString festschreiben(QSaveFile &pDatei)
{
    if (!pDatei.flush() || pDatei.error() != QFileDevice::NoError) {
        const QString grund = schreibGrund(pDatei);
        pDatei.cancelWriting();
        return grund;
    }
    if (!pDatei.commit())
        return schreibGrund(pDatei);
    return QString();
}

QString schreiben(const QString &pDateiname, const Inhalt &pInhalt, QFileDevice::Permissions pRechte)
{
    QSaveFile datei(pDateiname);
    if (!datei.open(QIODevice::WriteOnly))
        return schreibGrund(datei);
    if (pRechte && !datei.setPermissions(pRechte)) {
        const QString grund = schreibGrund(datei);
        datei.cancelWriting();
        return grund;
    }
    if (const QString grund = pInhalt(datei); !grund.isEmpty()) {
        datei.cancelWriting();
        return grund;
    }
    return festschreiben(datei);
}

QString schreiben(const QString &pDateiname, const QByteArray &pDaten, QFileDevice::Permissions pRechte)
{
    return schreiben(
        pDateiname,
        [&pDaten](QIODevice &pZiel) {
            return pZiel.write(pDaten) == pDaten.size() ? QString() : schreibGrund(pZiel);
        },
        pRechte);
}

} // namespace QVRSaveFile
