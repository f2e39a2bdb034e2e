/*
 * Gives the section navigator one callable for each of the five ELSTER windows. Registering opens
 * nothing: a window's DoIt runs when its entry is called, and its result is passed back to the
 * caller.
 */
#include "app/steuer/SteuerAbschnitt.h"

#include "app/SectionNavigator.h"
#include "app/steuer/U_Elster.h"
#include "app/steuer/U_ElsterStammdaten.h"
#include "app/steuer/U_ElsterSondervorauszahlung.h"
#include "app/steuer/U_ElsterUStVoranmeldung.h"

void SteuerAbschnitt::eintragen(TSectionEntries &pEntries)
{
    pEntries.Elster = [] { return TfrmElster::DoIt(); };
    pEntries.ElsterStammdaten = [] { return TfrmElsterStammdaten::DoIt(); };
    pEntries.ElsterUStVoranmeldung = [] { return TfrmElsterUStVoranmeldung::DoIt(); };
    pEntries.ElsterSondervorauszahlung = [] { return TfrmElsterSondervorauszahlung::DoIt(); };
    pEntries.ElsterDauerfristverlaengerung = [] { return TfrmElsterDauerfristverlaengerung::DoIt(); };
}
