#pragma once

#include "data/DTO_InventarKonto.h"

#include <memory>

class TClientDataSet;

// Asset-account template row (INVENTAR_KONTO_PLAN) to a club-year's asset
// account; keeps the template's ID, SollDrucken 1, IstManuell 0.
class InventarKontoPlanDTOA
{
public:
    InventarKontoPlanDTOA() = delete;

    static std::shared_ptr<InventarKontoDTO> toInventarKontoDTO(int pVereinID,
                                                                const TClientDataSet &pInventarKontoEO);
};
