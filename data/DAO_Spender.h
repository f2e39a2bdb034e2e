#pragma once

#include "data/DTO_List.h"
#include "data/DTO_Spender.h"

#include <QString>

#include <memory>

// Data access of the donors (table SPENDER).
class SpenderDAO
{
public:
    virtual ~SpenderDAO() = default;

    virtual void insert(const std::shared_ptr<SpenderDTO> &pSpender) = 0;
    virtual void insert(const TDTOList<SpenderDTO> &pSpenderList) = 0;
    virtual void update(const std::shared_ptr<SpenderDTO> &pSpender) = 0;
    virtual void deleteSpender(int pVereinID, int pID) = 0;
    virtual void deleteSpender(int pVereinID) = 0;
    virtual int getID(int pVereinID) = 0;
    virtual std::shared_ptr<SpenderDTO> getSpender(int pVereinID, int pID) = 0;
    // First donor with exactly this name and first name.
    virtual std::shared_ptr<SpenderDTO> getSpender(int pVereinID, const QString &pName,
                                                   const QString &pVorname) = 0;
    // Key: the donor's ID.
    virtual TDTOList<SpenderDTO> getSpenderListe(int pVereinID) = 0;
};
