#pragma once

#include "data/DTO_Kostenstelle.h"
#include "data/DTO_List.h"

#include <memory>

// Data access of the cost centres (table KOSTENSTELLE).
class KostenstelleDAO
{
public:
    virtual ~KostenstelleDAO() = default;

    virtual void insert(const std::shared_ptr<KostenstelleDTO> &pKostenstelle) = 0;
    virtual void insert(const TDTOList<KostenstelleDTO> &pKostenstelleList) = 0;
    virtual void update(const std::shared_ptr<KostenstelleDTO> &pKostenstelle) = 0;
    virtual void deleteKostenstelle(int pVereinID, int pID) = 0;
    virtual void deleteKostenstelle(int pVereinID) = 0;
    virtual int getID(int pVereinID) = 0;
    virtual std::shared_ptr<KostenstelleDTO> getKostenstelle(int pVereinID, int pID) = 0;
    virtual std::shared_ptr<KostenstelleDTO> getKostenstelleByNummer(int pVereinID, int pNummer) = 0;
    // Ordered by number; key: number, a blank and the title.
    virtual TDTOList<KostenstelleDTO> getKostenstelleListe(int pVereinID) = 0;
};
