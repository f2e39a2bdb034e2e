/*
 * Fills the donation entries of the section navigator with lambdas that open the matching windows,
 * so a caller needs only the entry table and not the window headers.
 */
#include "app/spenden/SpendenAbschnitt.h"

#include "app/SectionNavigator.h"
#include "app/spenden/U_Spend.h"
#include "app/spenden/U_SpendVerwalten.h"
#include "app/spenden/U_Spender.h"
#include "app/spenden/U_SpenderList.h"

namespace SpendenAbschnitt {

void eintragen(TSectionEntries &pEntries)
{
    pEntries.SpendenVerwalten = [] { return TfrmSpendenVerwalten::DoIt(); };
    pEntries.SpendAnzeigen = [](int pSpenderId) { return TfrmSpend::DoID(pSpenderId); };
    // With false for pReturn, EnableEdit does not lock the new, save and discard buttons.
    pEntries.SpendNeu = [](int &pSpendQuittungID, int pSpendQuittungArt) {
        return TfrmSpend::DoID(pSpendQuittungID, pSpendQuittungArt, TDataSetState::Insert, false);
    };
    pEntries.Spender = [](int &pSpenderID, int pState) { return TfrmSpender::DoIt(pSpenderID, pState); };
    pEntries.SpenderListe = [](int &aSpenderId) { return TfrmSpenderListe::DoIt(aSpenderId); };
}

} // namespace SpendenAbschnitt
