#pragma once

#include "data/DTO_InventarKonto.h"
#include "data/DTO_List.h"

// Templates of the inventory numbers per club type (table INVENTAR_KONTO_PLAN).
class InventarKontoPlanDAO
{
public:
    virtual ~InventarKontoPlanDAO() = default;

    // The template of the club type as inventory numbers of club-year
    // pVereinID; key: the template row's ID.
    virtual TDTOList<InventarKontoDTO> getInventarKontoListe(int pVereinID, int pVereinTypeID) = 0;
    // Below file version 23 the template rows 200 to 219 are removed.
    virtual void updateTable(int pDateiVersion) = 0;
};
