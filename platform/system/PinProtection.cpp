#include "platform/system/PinProtection.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace PinProtection {

namespace {

const QString kMarker = QStringLiteral("QVRPIN1:");

QString &overridePath()
{
    static QString path;
    return path;
}

void ensureSodium()
{
    static const int rc = sodium_init();
    if (rc < 0)
        throw std::runtime_error("Die Verschlüsselungsbibliothek konnte nicht gestartet werden.");
}

// Reads the key; std::nullopt when there is no usable key file.
std::optional<QByteArray> readKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray key = file.readAll();
    if (key.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return key;
}

// Writes a fresh random key, readable by the user only.
QByteArray createKey(const QString &path)
{
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    ::chmod(QFile::encodeName(info.absolutePath()).constData(), 0700);

    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));

    const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".tmp"));
    ::unlink(tmp.constData());
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    bool ok = fd >= 0;
    if (ok) {
        ok = ::write(fd, key.constData(), size_t(key.size())) == key.size();
        ok = (::fsync(fd) == 0) && ok;
        ok = (::close(fd) == 0) && ok;
    }
    if (ok)
        ok = ::rename(tmp.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok) {
        ::unlink(tmp.constData());
        sodium_memzero(key.data(), size_t(key.size()));
        throw std::runtime_error(
            QStringLiteral("Die Schlüsseldatei für die PIN konnte nicht angelegt werden: %1")
                .arg(path)
                .toStdString());
    }
    return key;
}

} // namespace

QString keyFilePath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/PrjQVRDorvo/pin.key");
}

void setKeyFilePath(const QString &path)
{
    overridePath() = path;
}

bool isProtected(const QString &stored)
{
    return stored.startsWith(kMarker);
}

QString protect(const GuardedPin &clear)
{
    if (clear.isEmpty())
        return QString();
    ensureSodium();
    const QString path = keyFilePath();
    std::optional<QByteArray> key = readKey(path);
    if (!key)
        key = createKey(path); // a missing or damaged key file is replaced

    QByteArray box(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size()), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(clear.utf8()),
                          static_cast<unsigned long long>(clear.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key->constData()));
    sodium_memzero(key->data(), size_t(key->size()));
    return kMarker + QString::fromLatin1(box.toBase64());
}

std::optional<GuardedPin> unprotect(const QString &stored)
{
    if (!isProtected(stored))
        return GuardedPin(stored);
    ensureSodium();
    const QByteArray box = QByteArray::fromBase64(stored.mid(kMarker.size()).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (box.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    std::optional<QByteArray> key = readKey(keyFilePath());
    if (!key)
        return std::nullopt;

    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    const auto cipherSize = static_cast<std::size_t>(box.size()) - crypto_secretbox_NONCEBYTES;
    const std::size_t clearSize = cipherSize - crypto_secretbox_MACBYTES;
    // protect() boxes no empty PIN
    if (clearSize == 0)
        return std::nullopt;
    bool opened = false;
    GuardedPin result = GuardedPin::fill(clearSize, [&](unsigned char *clear) -> long {
        opened = crypto_secretbox_open_easy(clear, nonce + crypto_secretbox_NONCEBYTES,
                                            static_cast<unsigned long long>(cipherSize), nonce,
                                            reinterpret_cast<const unsigned char *>(key->constData()))
                 == 0;
        return opened ? static_cast<long>(clearSize) : -1;
    });
    sodium_memzero(key->data(), size_t(key->size()));
    if (!opened)
        return std::nullopt;
    return result;
}

} // namespace PinProtection
