#pragma once

#include "platform/eric/EricApi.h"

#include <QByteArray>
#include <QString>

// Certificate files (PKCS#12) opened with OpenSSL. A handle stands for one
// opened file until it is closed; the PIN is only held during a call.
namespace EricZertifikat {

// Opens the file; pinBenoetigt 1 when its contents need a PIN.
int oeffnen(const QString &pfad, EricZertifikatHandle &handle, std::uint32_t &pinBenoetigt);
int schliessen(EricZertifikatHandle handle);
// 0 when the certificate opens with pin (null: without a PIN); then
// oeffentlicherSchluessel holds its public key (PEM), otherwise meldung says why.
int pruefePin(EricZertifikatHandle handle, const char *pin, QByteArray &oeffentlicherSchluessel,
              QString &meldung);
// True while handle stands for an opened file.
bool gueltig(EricZertifikatHandle handle);
bool brauchtPin(EricZertifikatHandle handle);

} // namespace EricZertifikat
