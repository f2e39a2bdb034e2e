/*
 * Builds a new EUERKontoDTO from a template row, with the club-year taken from the caller or from
 * the current QVRVerein.
 */
#include "data/DTOA_EUERKontoPlan.h"

#include "common/QVRVariable.h"
#include "data/DTOA_Row.h"
#include "data/DTO_Verein.h"

std::shared_ptr<EUERKontoDTO> EUERKontoPlanDTOA::toEUERKontoDTO(const TClientDataSet &row, int pVereinID)
{
    using namespace DTOARow;
    // The arguments are positional: the four 1s stand between STEUER_TYPE and RECHNUNG_WEISE, the
    // amount 0.0 just before the club-year.
    return std::make_shared<EUERKontoDTO>(
        readText(row, "KENNZAHL"), readInt(row, "KURZKENNZAHL"), readInt(row, "ZEILE"),
        readInt(row, "SPALTE"), readText(row, "BEZEICHNUNG"), readText(row, "STEUER_TYPE"), 1, 1, 1,
        1, readInt(row, "RECHNUNG_WEISE"), readText(row, "GEGEN_KENNZAHL"), 0.0, pVereinID);
}

std::shared_ptr<EUERKontoDTO> EUERKontoPlanDTOA::toEUERKontoDTO(const TClientDataSet &row)
{
    return toEUERKontoDTO(row, QVRVerein ? QVRVerein->ID : -1);
}
