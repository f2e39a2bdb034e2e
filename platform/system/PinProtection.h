#pragma once

#include "platform/system/GuardedPin.h"

#include <QString>

#include <optional>

// Per-user protection of the stored certificate PIN: libsodium secretbox with
// a random key kept in a key file (mode 0600) in the user's configuration
// folder, created on first use. The protected form is a short marker followed
// by base64 of nonce and ciphertext.
namespace PinProtection {

// Protected form of the clear PIN; the empty PIN stays empty.
// Throws std::runtime_error (German text) when the key file cannot be used.
QString protect(const GuardedPin &clear);

// The clear PIN of a stored value, opened straight into guarded memory. A
// value without the marker is a clear PIN of earlier versions and is taken
// as it is; a marked value that cannot be opened with this user's key gives
// no value.
std::optional<GuardedPin> unprotect(const QString &stored);

// True when the value carries the marker of the protected form.
bool isProtected(const QString &stored);

// Location of the key file; setKeyFilePath("") returns to the default
// (<generic config folder>/PrjQVRDorvo/pin.key).
QString keyFilePath();
void setKeyFilePath(const QString &path);

} // namespace PinProtection
