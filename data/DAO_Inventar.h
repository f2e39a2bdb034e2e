#pragma once

#include "data/DTO_Inventar.h"
#include "data/DTO_List.h"

#include <memory>

// Data access of the asset register (table INVENTAR).
class InventarDAO
{
public:
    virtual ~InventarDAO() = default;

    virtual void insert(const std::shared_ptr<InventarDTO> &pInventar) = 0;
    virtual void insert(const TDTOList<InventarDTO> &pInventarListe) = 0;
    virtual void update(const std::shared_ptr<InventarDTO> &pInventar) = 0;
    virtual void deleteInventar(int pVereinID, int pID) = 0;
    virtual void deleteInventar(int pVereinID) = 0;
    virtual int getID(int pVereinID) = 0;
    // Highest part number under the inventory number, 0 when it has no asset.
    virtual int getInventarTeilNr(int pVereinID, int pInventarNummer) = 0;
    virtual std::shared_ptr<InventarDTO> getInventar(int pVereinID, int pID) = 0;
    virtual std::shared_ptr<InventarDTO> getInventarByAltID(int pVereinID, int pAltInventarID) = 0;
    // Key: the asset's ID.
    virtual TDTOList<InventarDTO> getInventarListe(int pVereinID) = 0;
    virtual double getGesamtAbschreibung(int pVereinID) = 0;
    virtual double getGesamtVBetrag(int pVereinID) = 0;
    virtual double getGesamtSBetrag(int pVereinID) = 0;
};
