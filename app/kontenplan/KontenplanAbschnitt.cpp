#include "app/kontenplan/KontenplanAbschnitt.h"

#include "app/kontenplan/U_BKontoAuswaehlen.h"
#include "app/kontenplan/U_Kontenauswaehlen.h"
#include "app/kosten/KostenDialoge.h"

namespace KontenplanAbschnitt {
void eintragen()
{
    KostenDialoge::BKontoAuswaehlen() = [](int pArt, int &pNummer) { return TfrmBKontoAuswaehlen::DoIt(pArt, pNummer); };
    KostenDialoge::Kontenauswaehlen() = [](int pArt, int &pNummer) { return TfrmKontenauswaehlen::DoIt(pArt, pNummer); };
}
} // namespace KontenplanAbschnitt
