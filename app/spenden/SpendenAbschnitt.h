#pragma once

struct TSectionEntries;

namespace SpendenAbschnitt {
// Registers the donation hub, the receipt window and the donor windows with the section navigator.
void eintragen(TSectionEntries &pEntries);
} // namespace SpendenAbschnitt
