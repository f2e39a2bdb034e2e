#pragma once

#include <QString>

// Writes a PKCS#12 certificate file with a fresh key and a self-signed
// certificate, made with OpenSSL. An empty pin gives a file without password
// and without MAC. False when OpenSSL fails.
bool schreibePkcs12(const QString &pfad, const QString &pin);
