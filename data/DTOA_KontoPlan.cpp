#include "data/DTOA_KontoPlan.h"

#include "data/DTOA_Row.h"

std::shared_ptr<KontoDTO> KontoPlanDTOA::toKontoDTO(int pVereinID, const TClientDataSet &row)
{
    using namespace DTOARow;
    return std::make_shared<KontoDTO>(
        readInt(row, "ID"), readInt(row, "NUMMER"), readText(row, "BEZEICHNUNG"),
        readText(row, "STATUS"), readFloat(row, "I_ANTEIL"), readFloat(row, "V_ANTEIL"),
        readFloat(row, "W_ANTEIL"), readFloat(row, "Z_ANTEIL"), readInt(row, "UST_KONTO_NR"),
        readFloat(row, "UST_PROZENT"), readInt(row, "VST_KONTO_NR"), readFloat(row, "VST_PROZENT"),
        std::make_shared<KontoGroupDTO>(readInt(row, "KONTO_GROUP_ID"), QString()), 0,
        readInt(row, "GEAENDERT"), pVereinID);
}
