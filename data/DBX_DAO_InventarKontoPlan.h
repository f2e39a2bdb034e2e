/*
 * Declares a table-bound DAO whose list query takes both a club-year ID and a club type ID, plus a
 * table update keyed to the file version.
 */
#pragma once

#include "data/DAO_InventarKontoPlan.h"
#include "data/DBX_DAO_VereinTabelle.h"

// InventarKontoPlanDAO over table INVENTAR_KONTO_PLAN.
class TInventarKontoPlanDBXDAO : public TVereinTabelleDBXDAO, public InventarKontoPlanDAO
{
public:
    explicit TInventarKontoPlanDBXDAO(const QSqlDatabase &db);

    TDTOList<InventarKontoDTO> getInventarKontoListe(int pVereinID, int pVereinTypeID) override;
    void updateTable(int pDateiVersion) override;
};
