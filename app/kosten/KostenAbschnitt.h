#pragma once

struct TSectionEntries;

// The settlement section's windows as entry points of the section navigator.
namespace KostenAbschnitt {
void eintragen(TSectionEntries &pEntries);
} // namespace KostenAbschnitt
