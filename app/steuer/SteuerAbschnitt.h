#pragma once

struct TSectionEntries;

namespace SteuerAbschnitt {
// Registers the ELSTER chooser and the declaration windows with the section navigator.
void eintragen(TSectionEntries &pEntries);
} // namespace SteuerAbschnitt
