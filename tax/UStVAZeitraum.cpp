/*
 * Converts a month or quarter number into its first and last calendar day; quarter 2, for example,
 * runs from month 2 * 3 - 2 = 4 to month 6.
 */
#include "tax/UStVAZeitraum.h"

bool UStVAZeitraum::tage(int pZeitArt, int pZeit, int pJahr, QDate &pBeginn, QDate &pEnde)
{
    int ersterMonat = 0;
    int letzterMonat = 0;
    if (pZeitArt == 1 && pZeit >= 1 && pZeit <= 12) {
        ersterMonat = letzterMonat = pZeit;
    } else if (pZeitArt == 2 && pZeit >= 1 && pZeit <= 4) {
        ersterMonat = pZeit * 3 - 2;
        letzterMonat = pZeit * 3;
    } else {
        // Both output dates stay untouched here.
        return false;
    }
    pBeginn = QDate(pJahr, ersterMonat, 1);
    const QDate letzter(pJahr, letzterMonat, 1);
    pEnde = QDate(pJahr, letzterMonat, letzter.daysInMonth());
    return pBeginn.isValid() && pEnde.isValid();
}
