/*
 * Connects the booking windows with the code that opens them by storing small functions in two
 * tables. The section navigator gets the account list and the booking window; the booking window
 * gets its dialogs through the table behind TfrmBuchung::dialoge(). The window skips an action
 * whose entry is empty, so eintragen has to run before these windows are used.
 */
#include "app/buchung/BuchungAbschnitt.h"

#include "app/SectionNavigator.h"
#include "app/buchung/U_AuslaendischBuchung.h"
#include "app/buchung/U_Buchung.h"
#include "app/buchung/U_BuchungInfo.h"
#include "app/buchung/U_Finanzkonten.h"
#include "app/kontenplan/U_Kontenauswaehlen.h"
#include "app/kontenplan/U_Kontenplan.h"
#include "app/kontenplan/U_KontoEroeffnen.h"

namespace BuchungAbschnitt {
void eintragen(TSectionEntries &e)
{
    // The section opens with the financial accounts list, whose choice opens
    // the booking window of that account.
    e.Finanzkonten = [](int &aFKontoNr) { return TfrmFinanzkonten::DoIt(aFKontoNr); };
    e.Buchung = [](int &pKommvon, int pFKontoNr) { return TfrmBuchung::DoIt(pKommvon, pFKontoNr); };

    // A reference to the one static table, not a copy: the entries set here outlast this call and
    // serve every booking window opened later.
    TBuchungDialoge &d = TfrmBuchung::dialoge();
    d.Finanzkonten = [](int &aFKontoNr) { return TfrmFinanzkonten::DoIt(aFKontoNr); };
    d.KontoEroeffnen = [](int pNummer) { return TfrmKontoEroeffnen::DoIt(pNummer); };
    d.Kontenplan = [](int pState, int &pNummer) { return TfrmKontenplan::DoIt(pState, pNummer); };
    d.Kontenauswaehlen = [](int pGroup, int &pNummer) { return TfrmKontenauswaehlen::DoIt(pGroup, pNummer); };
    d.BuchungInfo = [](int aBKontoNr, const QString &aBKontoBez, double aBBetrag) {
        return TfrmBuchungInfo::DoIt(aBKontoNr, aBKontoBez, aBBetrag);
    };
    // The figures pass through as references, so the dialog's answer lands directly in the booking
    // window's variables.
    d.AuslaendischBuchung = [](double &pMessungsGrundlage, double &pUsteuer, double &pVsteuer, bool &pManuell,
                               QString &pUstIdNr, bool pShowUstBetrag) {
        return TfrmAuslaendischBuchung::DoIt(pMessungsGrundlage, pUsteuer, pVsteuer, pManuell, pUstIdNr,
                                             pShowUstBetrag);
    };
}
} // namespace BuchungAbschnitt
