#include "app/inventar/InventarAbschnitt.h"

#include "app/inventar/U_Inventar.h"
#include "app/SectionNavigator.h"

namespace InventarAbschnitt {

void eintragen(TSectionEntries &pEntries)
{
    pEntries.Inventar = [](int &pKommvon) { return TfrmInventar::DoIt(pKommvon); };
}

} // namespace InventarAbschnitt
