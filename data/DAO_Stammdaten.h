#pragma once

#include "data/DTO_Stammdaten.h"

#include <memory>

// Data access of the master data (table STAMMDATEN, one row per club-year).
class StammdatenDAO
{
public:
    virtual ~StammdatenDAO() = default;

    virtual void insertStammDaten(int pVereinID, const std::shared_ptr<StammdatenDTO> &pStammdaten) = 0;
    virtual void updateStammDaten(int pVereinID, const std::shared_ptr<StammdatenDTO> &pStammdaten) = 0;
    virtual void deleteStammDaten(int pVereinID) = 0;
    // The master-data step of the data-version update; changes nothing.
    virtual void updateStammdatenTable(int pDateiVersion) = 0;
    virtual int getID(int pVereinID) = 0;
    virtual std::shared_ptr<StammdatenDTO> getStammdaten(int pVereinID, int pID) = 0;
};
