#include "platform/system/DateiSperre.h"

#include "platform/system/SystemFehler.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// One byte far behind any content a file of this program reaches: a lock of
// the open file itself (not of the process), so closing another descriptor
// of the same file elsewhere in the process keeps it.
bool sperrbyte(int fd, short art)
{
    struct flock l = {};
    l.l_type = art;
    l.l_whence = SEEK_SET;
    l.l_start = off_t(1) << 62;
    l.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

} // namespace

TDateiSperre::TDateiSperre(const QString &pfad) : fPfad(pfad) {}

TDateiSperre::~TDateiSperre() { freigeben(); }

bool TDateiSperre::sperren()
{
    if (fFd >= 0)
        return true;
    const QByteArray name = QFile::encodeName(fPfad);
    fOeffnenFehler = 0;
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        fOeffnenFehler = errno;
        return false;
    }
    if (!sperrbyte(fd, F_WRLCK)) {
        ::close(fd);
        return false;
    }
    fFd = fd;
    return true;
}

QString TDateiSperre::oeffnenGrund() const
{
    if (fOeffnenFehler == 0)
        return QString();
    if (const std::optional<SystemFehler::Ursache> u = SystemFehler::ursache(fOeffnenFehler))
        return SystemFehler::text(*u);
    // fallback for a number without a cause of its own
    return QStringLiteral("Das System verweigert den Zugriff (Fehlernummer %1).").arg(fOeffnenFehler);
}

void TDateiSperre::freigeben()
{
    if (fFd < 0)
        return;
    sperrbyte(fFd, F_UNLCK);
    ::close(fFd);
    fFd = -1;
}
