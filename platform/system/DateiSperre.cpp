#include "platform/system/DateiSperre.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TDateiSperre::TDateiSperre(const QString &pfad) : fPfad(pfad) {}

TDateiSperre::~TDateiSperre() { freigeben(); }

bool TDateiSperre::sperren()
{
    if (fFd >= 0)
        return true;
    const QByteArray name = QFile::encodeName(fPfad);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fFd = fd;
    return true;
}

void TDateiSperre::freigeben()
{
    if (fFd < 0)
        return;
    ::flock(fFd, LOCK_UN);
    ::close(fFd);
    fFd = -1;
}
