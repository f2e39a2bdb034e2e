#include "tax/ZertifikatPruefung.h"

#include "tax/BO_Elster.h"

namespace ZertifikatPruefung {

TErgebnis pruefen(const QString &pPfad, const GuardedPin &pPin)
{
    ElsterBO *bo = ElsterBO::getInstance();
    ElsterBO::TCertHandle handle = 0;
    int pinBenoetigt = 0;
    if (bo->GetHandleToCert(pPfad, handle, pinBenoetigt) != 0)
        return TErgebnis::PfadFalsch;
    const bool pinFalsch = pinBenoetigt > 0 && bo->getPublicKey(handle, pPin) != 0;
    bo->CloseHandleToCert(handle);
    return pinFalsch ? TErgebnis::PinFalsch : TErgebnis::Gueltig;
}

} // namespace ZertifikatPruefung
