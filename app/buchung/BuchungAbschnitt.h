#pragma once

struct TSectionEntries;

namespace BuchungAbschnitt {
// Registers the financial accounts list and the booking window with the
// section navigator, and the dialogs the booking window opens.
void eintragen(TSectionEntries &pEntries);
} // namespace BuchungAbschnitt
