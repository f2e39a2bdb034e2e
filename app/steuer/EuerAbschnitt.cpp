/*
 * Stores a callback that opens the income-surplus window only when invoked.
 */
#include "app/steuer/EuerAbschnitt.h"

#include "app/SectionNavigator.h"
#include "app/steuer/U_EUER.h"

void EuerAbschnitt::eintragen(TSectionEntries &pEntries)
{
    pEntries.EUER = [] { return TfrmEUER::DoIt(); };
}
