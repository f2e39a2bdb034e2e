#pragma once

#include "data/DTO_EUERKonto.h"

#include <memory>

class TClientDataSet;

// EÜR template row (EUER_KONTO_PLAN) to a club-year's field: all four areas
// assigned, amount 0.
class EUERKontoPlanDTOA
{
public:
    EUERKontoPlanDTOA() = delete;

    static std::shared_ptr<EUERKontoDTO> toEUERKontoDTO(const TClientDataSet &pEUERKontoEO, int pVereinID);
    // For the current club-year (QVRVerein; -1 while there is none).
    static std::shared_ptr<EUERKontoDTO> toEUERKontoDTO(const TClientDataSet &pEUERKontoEO);
};
