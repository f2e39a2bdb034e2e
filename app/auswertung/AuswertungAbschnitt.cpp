#include "app/auswertung/AuswertungAbschnitt.h"

#include "app/SectionNavigator.h"
#include "app/U_CustomMainForm.h"
#include "app/auswertung/AuswertungEintrag.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_Drucken.h"
#include "app/steuer/SteuerDruck.h"

namespace AuswertungAbschnitt {

void eintragen()
{
    AuswertungEintrag::entry() = [](int pCode, int pID) {
        return pCode == ncSpende ? TfrmAuswertung::DoIt(pCode, pID) : TfrmAuswertung::DoIt(pCode);
    };
    TfrmCustomMainForm::auswertungEntry() = [] { return TfrmDrucken::DoIt(); };
    // The declaration windows' print buttons: the official form of their declaration.
    SteuerDruck::anfragen().UStVoranmeldung = [](int aKommvon, int pZeitType, int pZeitNr, bool pBerichtigt) {
        return TfrmAuswertung::DoIt(aKommvon, pZeitType, pZeitNr, pBerichtigt);
    };
    SteuerDruck::anfragen().Formular = [](int aKommvon, TBericht aBericht) {
        return TfrmAuswertung::DoIt(aKommvon, aBericht);
    };
    SteuerDruck::anfragen().Freigeben = [] { TfrmAuswertung::Freigeben(); };
    // the receipt report is there: the receipt window may print
    AuswertungEintrag::spendenQuittungDruck() = true;
}

} // namespace AuswertungAbschnitt
