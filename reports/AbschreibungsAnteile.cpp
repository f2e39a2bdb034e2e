#include "reports/AbschreibungsAnteile.h"

#include "bookkeeping/AfaVerteilung.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/format/QVRFormat.h"

void TAbschreibungsAnteile::anteileBerechnen(double aSumme)
{
    SumAbschreibung = aSumme;
    const TAfaVerteilung v =
        TAfaVerteilung::berechnen(aSumme, TAfaVerteilung::prozente(QVRVerein ? QVRVerein->Stammdaten.get() : nullptr));
    maxID = v.restBereich + 2;
    IAbschreibung = QVRFormat::euros(v.anteil[TAfaVerteilung::I]);
    VAbschreibung = QVRFormat::euros(v.anteil[TAfaVerteilung::V]);
    ZAbschreibung = QVRFormat::euros(v.anteil[TAfaVerteilung::Z]);
    WAbschreibung = QVRFormat::euros(v.anteil[TAfaVerteilung::W]);
}
