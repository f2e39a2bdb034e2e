/*
 * Turns one template row into a new asset account for the given club-year, with the group known by
 * ID only.
 */
#include "data/DTOA_InventarKontoPlan.h"

#include "data/DTOA_Row.h"

std::shared_ptr<InventarKontoDTO> InventarKontoPlanDTOA::toInventarKontoDTO(int pVereinID,
                                                                            const TClientDataSet &row)
{
    using namespace DTOARow;
    // The number is read from INVENTAR_NR here, while account rows hold it in NUMMER.
    return std::make_shared<InventarKontoDTO>(
        readInt(row, "ID"), readInt(row, "INVENTAR_NR"), readText(row, "BEZEICHNUNG"),
        readFloat(row, "AFA"), readInt(row, "JAHRE"), readInt(row, "ART"),
        std::make_shared<InventarGroupDTO>(readInt(row, "INVENTAR_GROUP_ID"), QString()), 1, 0,
        pVereinID);
}
