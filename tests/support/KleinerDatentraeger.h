#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>

// A file system of a few kilobytes mounted on a temporary folder while the
// object lives, to fill a disk for real. Needs the right to mount (root):
// without it bereit() is false.
class KleinerDatentraeger
{
public:
    explicit KleinerDatentraeger(int pKilobytes)
    {
        const QByteArray ordner = QFile::encodeName(m_dir.path());
        const QByteArray optionen = "size=" + QByteArray::number(pKilobytes) + "k,mode=0700";
        m_bereit = m_dir.isValid() && ::mount("tmpfs", ordner.constData(), "tmpfs", 0, optionen.constData()) == 0;
    }
    ~KleinerDatentraeger()
    {
        if (m_bereit)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    KleinerDatentraeger(const KleinerDatentraeger &) = delete;
    KleinerDatentraeger &operator=(const KleinerDatentraeger &) = delete;

    bool bereit() const { return m_bereit; }
    // Mounts it again read-only, with what it holds.
    bool schreibschuetzen()
    {
        return m_bereit
               && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                          nullptr) == 0;
    }
    QString filePath(const QString &pName) const { return m_dir.filePath(pName); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_bereit = false;
};
