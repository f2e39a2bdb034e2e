#pragma once

#include <QByteArray>
#include <QString>

// Reading a certificate file named by the user or a restored backup. Only a
// regular file of plausible size is read: devices, pipes and huge files are
// refused before anything blocks or fills the memory.
namespace ZertifikatDatei {

// PKCS#12 files are a few kilobytes.
constexpr qint64 kHoechstGroesse = 1024 * 1024;

// Empty when the path names a readable regular file of at most kHoechstGroesse
// bytes; otherwise the reason in German.
QString pruefe(const QString &pfad);

// The file's bytes; false with the reason in German.
bool lesen(const QString &pfad, QByteArray &inhalt, QString &fehler);

} // namespace ZertifikatDatei
