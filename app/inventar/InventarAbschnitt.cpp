/*
 * Connects the asset windows to their callers through stored functions; this must run before an
 * asset window is built, which checks the entry.
 */
#include "app/inventar/InventarAbschnitt.h"

#include "app/inventar/U_Inventar.h"
#include "app/kontenplan/U_Inventarplan.h"
#include "app/SectionNavigator.h"

namespace InventarAbschnitt {

void eintragen(TSectionEntries &pEntries)
{
    pEntries.Inventar = [](int &pKommvon) { return TfrmInventar::DoIt(pKommvon); };
    TfrmInventar::inventarplanEntry() = [](int &pInventarNr) { return TfrmInventarplan::DoIt(pInventarNr); };
}

} // namespace InventarAbschnitt
