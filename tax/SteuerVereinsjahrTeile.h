#pragma once

#include "bookkeeping/VereinsjahrTeile.h"

namespace VereinsjahrTeile {

// The tax layer's parts (the EÜR lines and their account assignments).
void steuerRegistrieren();

// Every layer's parts, then einfrieren(): the start of the program, its
// tools and the tests above this layer.
void alleRegistrieren();

} // namespace VereinsjahrTeile
