#include "app/auswertung/AuswertungAbschnitt.h"

#include "app/SectionNavigator.h"
#include "app/U_CustomMainForm.h"
#include "app/auswertung/AuswertungEintrag.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_Drucken.h"

namespace AuswertungAbschnitt {

void eintragen()
{
    AuswertungEintrag::entry() = [](int pCode, int pID) {
        return pCode == ncSpende ? TfrmAuswertung::DoIt(pCode, pID) : TfrmAuswertung::DoIt(pCode);
    };
    TfrmCustomMainForm::auswertungEntry() = [] { return TfrmDrucken::DoIt(); };
    // the receipt report is there: the receipt window may print
    AuswertungEintrag::spendenQuittungDruck() = true;
}

} // namespace AuswertungAbschnitt
