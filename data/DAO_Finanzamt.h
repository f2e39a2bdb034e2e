#pragma once

#include "data/DTO_Finanzamt.h"

#include <memory>

// Data access of the tax office of a club-year (table FINANZAMT, one row per
// club-year). Its address is an ADRESSE row written by the caller; the row
// keeps only its ID.
class FinanzamtDAO
{
public:
    virtual ~FinanzamtDAO() = default;

    virtual void insert(int pVereinID, const std::shared_ptr<FinanzamtDTO> &pFinanzamt) = 0;
    virtual void update(int pVereinID, const std::shared_ptr<FinanzamtDTO> &pFinanzamt) = 0;
    // Every row of the club-year.
    virtual void Delete(int pVereinID) = 0;
    virtual int getID(int pVereinID) = 0;
    virtual std::shared_ptr<FinanzamtDTO> getFinanzamt(int pVereinID, int pID) = 0;
};
