#pragma once

struct TSectionEntries;

namespace EuerAbschnitt {
// Registers the income-surplus statement (navigation code 127).
void eintragen(TSectionEntries &pEntries);
} // namespace EuerAbschnitt
