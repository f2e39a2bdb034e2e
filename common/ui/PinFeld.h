#pragma once

#include "platform/system/GuardedPin.h"

class QLineEdit;

// The PIN of a line edit in guarded memory, and the field's text wiped
// where it lies once the PIN has left the field.
namespace PinFeld {

// The field's PIN; the field keeps its text.
GuardedPin lesen(QLineEdit *pFeld);
// Shows pPin in the field.
void zeigen(QLineEdit *pFeld, const GuardedPin &pPin);
// Wipes the field's text and the characters its undo history keeps, and
// empties it.
void leeren(QLineEdit *pFeld);

} // namespace PinFeld
