/*
 * Enters the settlement windows into the section navigator as callbacks. Their parameters are
 * references that DoIt can write to, so a window can hand back its cost centre and where it was
 * opened from; the lambdas keep nothing themselves.
 */
#include "app/kosten/KostenAbschnitt.h"

#include "app/SectionNavigator.h"
#include "app/buchung/U_Buchung.h"
#include "app/kosten/U_Abrechnung.h"
#include "app/kosten/U_BKonten.h"
#include "app/kosten/U_Kostenverteilen.h"
#include "app/kosten/U_Planung.h"

namespace KostenAbschnitt {
void eintragen(TSectionEntries &e)
{
    e.BKonten = [](int &pKostenstelleNummer) { return TfrmBKonten::DoIt(pKostenstelleNummer); };
    e.Abrechnung = [](int &pKommvon, int &pKostenstelleNummer) { return TfrmAbrechnung::DoIt(pKommvon, pKostenstelleNummer); };
    e.Planung = [](int &pKommvon, int &pKostenstelleNummer) { return TfrmPlanung::DoIt(pKommvon, pKostenstelleNummer); };
    // The booking window's "Verteilung ändern".
    TfrmBuchung::dialoge().Kostenverteilen = [] { return TfrmKostenverteilen::DoIt(); };
}
} // namespace KostenAbschnitt
