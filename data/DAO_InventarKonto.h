#pragma once

#include "data/DTO_InventarKonto.h"
#include "data/DTO_List.h"

#include <QStringList>

#include <memory>

// Data access of a club-year's inventory numbers (table INVENTAR_KONTO).
class InventarKontoDAO
{
public:
    virtual ~InventarKontoDAO() = default;

    virtual void insert(const std::shared_ptr<InventarKontoDTO> &pInventarKonto) = 0;
    // Errors are logged and passed on to the caller.
    virtual void insert(const TDTOList<InventarKontoDTO> &pInventarKontoListe) = 0;
    virtual void update(const std::shared_ptr<InventarKontoDTO> &pInventarKonto) = 0;
    virtual void update(const TDTOList<InventarKontoDTO> &pInventarKontoListe) = 0;
    virtual void deleteInventarKonto(int pVereinID) = 0;
    virtual void deleteInventarKonto(int pVereinID, int pInventarKontoID) = 0;
    virtual int getID(int pVereinID) = 0;
    // Inventory numbers used by the club-year's assets, as texts.
    virtual QStringList getBenutztInventarNrList(int pVereinID) = 0;
    // By row ID.
    virtual std::shared_ptr<InventarKontoDTO> getInventarKonto(int pVereinID, int pID) = 0;
    virtual std::shared_ptr<InventarKontoDTO> getInventarKontoByNummer(int pVereinID, int pNummer) = 0;
    // Key: the inventory number.
    virtual TDTOList<InventarKontoDTO> getInventarKontoList(int pVereinID) = 0;
};
