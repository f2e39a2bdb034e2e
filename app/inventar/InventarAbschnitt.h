#pragma once

struct TSectionEntries;

namespace InventarAbschnitt {
// Registers the asset register with the section navigator.
void eintragen(TSectionEntries &pEntries);
} // namespace InventarAbschnitt
