#pragma once

#include "data/DTO_Konto.h"

#include <memory>

class TClientDataSet;

// Chart template row (KONTO_PLAN) to a club-year's account; keeps the
// template's ID, SollDrucken 0, IstManuell from GEAENDERT.
class KontoPlanDTOA
{
public:
    KontoPlanDTOA() = delete;

    static std::shared_ptr<KontoDTO> toKontoDTO(int pVereinID, const TClientDataSet &pKontoEO);
};
