#pragma once

#include "platform/system/GuardedPin.h"

#include <QString>

// Opens a certificate file with the client library, tests the PIN when the
// certificate needs one and releases the handle again on every path.
namespace ZertifikatPruefung {

enum class TErgebnis { Gueltig, PfadFalsch, PinFalsch };

TErgebnis pruefen(const QString &pPfad, const GuardedPin &pPin);

} // namespace ZertifikatPruefung
