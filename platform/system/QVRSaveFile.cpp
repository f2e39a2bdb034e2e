#include "platform/system/QVRSaveFile.h"

#include "platform/system/SystemFehler.h"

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

using SystemFehler::Ursache;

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

std::optional<Ursache> ursache(const QFileDevice &pDatei, int pFehlernummer)
{
    const QFileInfo datei(pDatei.fileName());
    // The save file refuses a name that is a folder, before any system call.
    if (datei.isDir())
        return Ursache::IstOrdner;
    struct statvfs fs{};
    const bool fsBekannt = dateisystem(pDatei, fs);
    // A read-only medium is named as such, however little room it has.
    if (fsBekannt && (fs.f_flag & ST_RDONLY))
        return Ursache::Schreibgeschuetzt;
    if (grenzeErreicht(pDatei))
        return Ursache::ZuGross;
    if (pFehlernummer != 0 && pDatei.error() != QFileDevice::NoError) {
        if (const std::optional<Ursache> u = SystemFehler::ursache(pFehlernummer))
            return u;
    }
    // The save file refuses to replace a file its user may not write.
    if (datei.exists() && !datei.isWritable())
        return Ursache::KeinRecht;
    if (fsBekannt && datentraegerVoll(pDatei, fs))
        return Ursache::KeinPlatz;
    return std::nullopt;
}

} // namespace

QString schreibGrund(const QIODevice &pGeraet, int pFehlernummer)
{
    if (const auto *datei = qobject_cast<const QFileDevice *>(&pGeraet)) {
        if (const std::optional<Ursache> u = ursache(*datei, pFehlernummer))
            return SystemFehler::text(*u);
    }
    const QString grund = pGeraet.errorString();
    if (grund.isEmpty() || grund == QFile().errorString())
        return QStringLiteral("Die Daten wurden nicht vollständig geschrieben.");
    return grund;
}

QString festschreiben(QSaveFile &pDatei)
{
    // The error number of each step is its own, not one left from before.
    errno = 0;
    if (!pDatei.flush() || pDatei.error() != QFileDevice::NoError) {
        const QString grund = schreibGrund(pDatei, errno);
        pDatei.cancelWriting();
        return grund;
    }
    errno = 0;
    if (!pDatei.commit())
        return schreibGrund(pDatei, errno);
    return QString();
}

QString schreiben(const QString &pDateiname, const Inhalt &pInhalt, QFileDevice::Permissions pRechte)
{
    QSaveFile datei(pDateiname);
    errno = 0;
    if (!datei.open(QIODevice::WriteOnly))
        return schreibGrund(datei, errno);
    errno = 0;
    if (pRechte && !datei.setPermissions(pRechte)) {
        const QString grund = schreibGrund(datei, errno);
        datei.cancelWriting();
        return grund;
    }
    errno = 0;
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
