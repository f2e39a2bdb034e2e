#pragma once

#include "bookkeeping/BO_Base.h"
#include "data/DTO_Inventar.h"
#include "data/DTO_InventarKonto.h"
#include "data/DTO_List.h"

#include <QStringList>

#include <memory>

class InventarDAO;
class InventarKontoDAO;
class InventarKontoPlanDAO;

// Business object of the asset register and the asset accounts.
class InventarBO : public BaseBO
{
public:
    static InventarBO *getInstance();

    // Assets.
    int getInventarID(int pVereinID);
    int getInventarTeilNr(int pVereinID, int pInvenarNr);
    std::shared_ptr<InventarDTO> getInventar(int pVereinID, int pInventarID);
    std::shared_ptr<InventarDTO> getInventarByAltID(int pVereinID, int pAltInventarID);
    TDTOList<InventarDTO> getInventarList(int pVereinID);
    void insertInventar(const std::shared_ptr<InventarDTO> &pInventarDTO);
    void insertInventarList(const TDTOList<InventarDTO> &pInventarListe);
    void updateInventar(const std::shared_ptr<InventarDTO> &pInventarDTO);
    // Every asset of the club-year.
    void deleteInventar(int pVereinID);

    // Asset accounts.
    int getNextInventarKontoID(int pVereinID);
    QStringList getBenutztInventarNrList(int pVereinID);
    std::shared_ptr<InventarKontoDTO> getInventarKonto(int pVereinID, int pInventarID);
    std::shared_ptr<InventarKontoDTO> getInventarKontoByInventarNummer(int pVereinID, int pInventarNr);
    TDTOList<InventarKontoDTO> getInventarKontoList(int pVereinID);
    void insertInventarKonto(const std::shared_ptr<InventarKontoDTO> &pInventarKonto);
    void insertInventarKontoListe(const TDTOList<InventarKontoDTO> &pInventarKontoListe);
    void updateInventarKonto(const std::shared_ptr<InventarKontoDTO> &pInventarKonto);
    void updateInventarKonto(const TDTOList<InventarKontoDTO> &pInventarKontoListe);
    void deleteInventarKonto(int pVereinID);
    void deleteInventarKonto(int pVereinID, int pInventarKontoID);
    // The asset-account template of the club type as accounts of the club-year.
    TDTOList<InventarKontoDTO> getInventarKontoListe(int pVereinID, int pVereinTypeID);
    void updateInventarKontoPlanTable(int pDateiVersion);
    // Below file version 23 the current club-year's asset accounts are reloaded from the template.
    void updateInventarKontoTable(int pDateiVersion);

private:
    InventarBO() = default;
    void datenzugriffHolen();

    InventarDAO *iInventarDAO = nullptr;
    InventarKontoDAO *iInventarKontoDAO = nullptr;
    InventarKontoPlanDAO *iInventarKontoPlanDAO = nullptr;
};
