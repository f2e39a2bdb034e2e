#pragma once

struct TSectionEntries;

// The settlement section's windows as entry points of the section navigator,
// and the cost distribution as the booking window's dialog.
namespace KostenAbschnitt {
void eintragen(TSectionEntries &pEntries);
} // namespace KostenAbschnitt
