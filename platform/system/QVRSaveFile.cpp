#include "platform/system/QVRSaveFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

// The file system holding the file has next to no room left (a buffered
// write that failed on a full disk may have no text of its own).
bool datentraegerVoll(const QFileDevice &pDatei)
{
    if (pDatei.error() == QFileDevice::ResourceError)
        return true;
    struct statvfs fs{};
    const QByteArray ordner = QFile::encodeName(QFileInfo(pDatei.fileName()).absolutePath());
    if (::statvfs(ordner.constData(), &fs) != 0)
        return false;
    const unsigned long long frei = (::geteuid() == 0 ? fs.f_bfree : fs.f_bavail);
    return frei * fs.f_frsize < 1024 * 1024;
}

} // namespace

QString schreibGrund(const QIODevice &pGeraet)
{
    if (const auto *datei = qobject_cast<const QFileDevice *>(&pGeraet)) {
        if (grenzeErreicht(*datei))
            return QStringLiteral("Die Datei wird zu groß.");
        if (datentraegerVoll(*datei))
            return QStringLiteral("Auf dem Datenträger ist nicht genug Platz.");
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
