#include "bookkeeping/Zeitraum.h"

namespace Zeitraum {

bool berechnen(int aJahr, int aArt, int aNr, QDate &aBeginn, QDate &aEnde)
{
    int ersterMonat = 0;
    int letzterMonat = 0;
    if (aArt == Monat && aNr >= 1 && aNr <= 12) {
        ersterMonat = letzterMonat = aNr;
    } else if (aArt == Quartal && aNr >= 1 && aNr <= 4) {
        ersterMonat = aNr * 3 - 2;
        letzterMonat = aNr * 3;
    } else if (aArt == Jahr) {
        ersterMonat = 1;
        letzterMonat = 12;
    } else {
        return false;
    }
    const QDate beginn(aJahr, ersterMonat, 1);
    const QDate ende(aJahr, letzterMonat, QDate(aJahr, letzterMonat, 1).daysInMonth());
    if (!beginn.isValid() || !ende.isValid())
        return false;
    aBeginn = beginn;
    aEnde = ende;
    return true;
}

} // namespace Zeitraum
