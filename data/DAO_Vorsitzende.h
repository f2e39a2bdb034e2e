#pragma once

#include "data/DTO_Vorsitzende.h"

#include <memory>

// Data access of the chairman of a club-year (table VORSITZENDE, one row per
// club-year). Its address is an ADRESSE row written by the caller; the row
// keeps only its ID.
class VorsitzendeDAO
{
public:
    virtual ~VorsitzendeDAO() = default;

    virtual void insert(int pVereinID, const std::shared_ptr<VorsitzendeDTO> &pVorsitzende) = 0;
    virtual void update(int pVereinID, const std::shared_ptr<VorsitzendeDTO> &pVorsitzende) = 0;
    // Every row of the club-year.
    virtual void Delete(int pVereinID) = 0;
    virtual int getID(int pVereinID) = 0;
    virtual std::shared_ptr<VorsitzendeDTO> getVorsitzende(int pVereinID, int pID) = 0;
};
