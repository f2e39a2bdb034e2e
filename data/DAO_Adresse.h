#pragma once

#include "data/DTO_Adresse.h"
#include "data/DTO_List.h"

#include <memory>

// Data access of the addresses (table ADRESSE). Single rows are written and
// looked up under the club-year passed, whatever the object holds.
class AdresseDAO
{
public:
    virtual ~AdresseDAO() = default;

    virtual void insertAdresse(int pVereinID, const std::shared_ptr<AdresseDTO> &pAdresse) = 0;
    // Each object brings its club-year and ID; the generators follow the highest IDs.
    virtual void insertAdresseList(const TDTOList<AdresseDTO> &pAdresselist) = 0;
    virtual void updateAdresse(int pVereinID, const std::shared_ptr<AdresseDTO> &pAdresse) = 0;
    virtual void deleteAdresse(int pVereinID, int pID) = 0;
    virtual void deleteAdresse(int pVereinID) = 0;
    virtual int getID(int pVereinID) = 0;
    virtual std::shared_ptr<AdresseDTO> getAdresse(int pVereinID, int pID) = 0;
    // Key: the address ID.
    virtual TDTOList<AdresseDTO> getAdresseList(int pVereinID) = 0;
};
