/*
 * Declares the INVENTAR access behind the InventarDAO interface, covering single rows, whole lists
 * and totals per Verein.
 */
#pragma once

#include "data/DAO_Inventar.h"
#include "data/DBX_DAO_VereinTabelle.h"

// InventarDAO over table INVENTAR.
class TInventarDBXDAO : public TVereinTabelleDBXDAO, public InventarDAO
{
public:
    explicit TInventarDBXDAO(const QSqlDatabase &db);

    void insert(const std::shared_ptr<InventarDTO> &pInventar) override;
    // Each entry carries its own VereinID, so the list does not need a common one as an argument.
    void insert(const TDTOList<InventarDTO> &pInventarListe) override;
    void update(const std::shared_ptr<InventarDTO> &pInventar) override;
    void deleteInventar(int pVereinID, int pID) override;
    // Without an ID this removes the rows of the whole Verein; the overload above removes a single
    // item.
    void deleteInventar(int pVereinID) override;
    int getID(int pVereinID) override;
    int getInventarTeilNr(int pVereinID, int pInventarNummer) override;
    std::shared_ptr<InventarDTO> getInventar(int pVereinID, int pID) override;
    std::shared_ptr<InventarDTO> getInventarByAltID(int pVereinID, int pAltInventarID) override;
    TDTOList<InventarDTO> getInventarListe(int pVereinID) override;
    double getGesamtAbschreibung(int pVereinID) override;
    double getGesamtVBetrag(int pVereinID) override;
    double getGesamtSBetrag(int pVereinID) override;

private:
    // Shared query behind the three totals; column must be a column name of INVENTAR.
    double summe(const QString &column, int pVereinID);
};
