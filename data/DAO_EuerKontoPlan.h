#pragma once

#include "data/DTO_EUERKonto.h"
#include "data/DTO_List.h"

#include <QString>

// Template of the EÜR lines (table EUER_KONTO_PLAN) and the legal forms.
class EuerKontoPlanDAO
{
public:
    virtual ~EuerKontoPlanDAO() = default;

    // Every template line as a line of club-year pVereinID; key: Kennzahl.
    virtual TDTOList<EUERKontoDTO> getEuerKontoListe(int pVereinID) = 0;
    // Name of the legal form, empty when there is none with that ID.
    virtual QString getRechtsform(int RechtsformID) = 0;
};
