#pragma once

#include "data/DTO_Konto.h"
#include "data/DTO_List.h"

// Template charts of accounts per club type (table KONTO_PLAN).
class KontoPlanDAO
{
public:
    virtual ~KontoPlanDAO() = default;

    // The template of the club type as accounts of club-year pVereinID; key:
    // the template row's ID.
    virtual TDTOList<KontoDTO> getKontoListe(int pVereinID, int pVereinTypeID) = 0;
    // Template step of a data-version update: changes nothing.
    virtual void updateKontoplan(int pDateiVersion) = 0;
};
