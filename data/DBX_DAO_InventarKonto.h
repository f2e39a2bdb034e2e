/*
 * Declares the INVENTAR_KONTO access behind the InventarKontoDAO interface.
 */
#pragma once

#include "data/DAO_InventarKonto.h"
#include "data/DBX_DAO_VereinTabelle.h"

// InventarKontoDAO over table INVENTAR_KONTO.
class TInventarKontoDBXDAO : public TVereinTabelleDBXDAO, public InventarKontoDAO
{
public:
    explicit TInventarKontoDBXDAO(const QSqlDatabase &db);

    void insert(const std::shared_ptr<InventarKontoDTO> &pInventarKonto) override;
    // Throws if an entry cannot be stored; none of the list is kept then.
    void insert(const TDTOList<InventarKontoDTO> &pInventarKontoListe) override;
    void update(const std::shared_ptr<InventarKontoDTO> &pInventarKonto) override;
    void update(const TDTOList<InventarKontoDTO> &pInventarKontoListe) override;
    void deleteInventarKonto(int pVereinID) override;
    // Removes one row by its ID; the overload above clears the whole Verein.
    void deleteInventarKonto(int pVereinID, int pInventarKontoID) override;
    int getID(int pVereinID) override;
    // Returns numbers found in INVENTAR as text.
    QStringList getBenutztInventarNrList(int pVereinID) override;
    std::shared_ptr<InventarKontoDTO> getInventarKonto(int pVereinID, int pID) override;
    // Here pNummer is the account's number, not its ID.
    std::shared_ptr<InventarKontoDTO> getInventarKontoByNummer(int pVereinID, int pNummer) override;
    TDTOList<InventarKontoDTO> getInventarKontoList(int pVereinID) override;
};
