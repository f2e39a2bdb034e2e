/*
 * Opens a certificate file, checks it and reads it into memory under a size limit. pruefe() and
 * lesen() share oeffne(), which returns a checked descriptor or -1 with the reason set;
 * TDeskriptor then closes it on every way out. pruefe() stops after the check, while lesen() goes
 * on to read and applies the limit again to the bytes it really got.
 */
#include "platform/system/ZertifikatDatei.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZertifikatDatei {

namespace {

// Owns a file descriptor.
class TDeskriptor
{
public:
    explicit TDeskriptor(int fd) : m_fd(fd) {}
    ~TDeskriptor()
    {
        // A failed open hands over -1, which must not reach close().
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice.
    TDeskriptor(const TDeskriptor &) = delete;
    TDeskriptor &operator=(const TDeskriptor &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

QString keineDatei(const QString &pfad)
{
    return QStringLiteral("Die Zertifikatsdatei \"") + pfad
           + QStringLiteral("\" ist keine gewöhnliche Datei (Gerät, Pipe oder Ordner) und wird nicht gelesen.");
}

// Opens without blocking (a pipe without writer would wait for ever) and
// checks the kind and size of what was opened.
int oeffne(const QString &pfad, QString &fehler)
{
    if (pfad.isEmpty()) {
        fehler = QStringLiteral("Es ist keine Zertifikatsdatei angegeben.");
        return -1;
    }
    const QByteArray name = QFile::encodeName(pfad);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        fehler = QStringLiteral("Die Zertifikatsdatei \"") + pfad
                 + QStringLiteral("\" kann nicht geöffnet werden (nicht vorhanden oder nicht lesbar).");
        return -1;
    }
    struct stat info {};
    // The check asks the open descriptor, not the path, so it holds for the very file that is read
    // later, even if the path is replaced in between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        fehler = keineDatei(pfad);
        return -1;
    }
    if (info.st_size > kHoechstGroesse) {
        ::close(fd);
        fehler = QStringLiteral("Die Zertifikatsdatei \"") + pfad
                 + QStringLiteral("\" ist größer als 1 MB und damit kein Elster-Zertifikat.");
        return -1;
    }
    return fd;
}

} // namespace

QString pruefe(const QString &pfad)
{
    QString fehler;
    TDeskriptor datei(oeffne(pfad, fehler));
    return fehler;
}

bool lesen(const QString &pfad, QByteArray &inhalt, QString &fehler)
{
    // Cleared first, so that a failed call leaves no earlier content behind.
    inhalt.clear();
    TDeskriptor datei(oeffne(pfad, fehler));
    if (datei.fd() < 0)
        return false;
    // at most one byte beyond the limit: a file that grew since is refused as well
    QByteArray puffer(kHoechstGroesse + 1, Qt::Uninitialized);
    qsizetype gelesen = 0;
    // One read() may deliver less than asked for, so the loop runs until the file ends or the
    // buffer is full.
    while (gelesen < puffer.size()) {
        const ssize_t n = ::read(datei.fd(), puffer.data() + gelesen, size_t(puffer.size() - gelesen));
        // A signal interrupted the call before any byte was read; the same read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fehler = QStringLiteral("Die Zertifikatsdatei \"") + pfad + QStringLiteral("\" kann nicht gelesen werden.");
            return false;
        }
        if (n == 0)
            break;
        gelesen += n;
    }
    // 1048576 bytes pass; a longer file fills the buffer to 1048577 and is refused.
    if (gelesen > kHoechstGroesse) {
        fehler = QStringLiteral("Die Zertifikatsdatei \"") + pfad
                 + QStringLiteral("\" ist größer als 1 MB und damit kein Elster-Zertifikat.");
        return false;
    }
    puffer.truncate(gelesen);
    inhalt = std::move(puffer);
    return true;
}

} // namespace ZertifikatDatei
