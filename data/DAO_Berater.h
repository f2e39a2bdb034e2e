#pragma once

#include "data/DTO_Berater.h"

#include <memory>

// Data access of the tax adviser of a club-year (table BERATER, one row per
// club-year). Its address is an ADRESSE row written by the caller; the row
// keeps only its ID.
class BeraterDAO
{
public:
    virtual ~BeraterDAO() = default;

    virtual void insert(int pVereinID, const std::shared_ptr<BeraterDTO> &pBerater) = 0;
    virtual void update(int pVereinID, const std::shared_ptr<BeraterDTO> &pBerater) = 0;
    // Every row of the club-year.
    virtual void Delete(int pVereinID) = 0;
    virtual int getID(int pVereinID) = 0;
    virtual std::shared_ptr<BeraterDTO> getBerater(int pVereinID, int pID) = 0;
};
