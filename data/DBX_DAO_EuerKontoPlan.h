/*
 * Declares read access to the plan lines and to the designations in RECHTSFORMS; no method here
 * writes to either table.
 */
#pragma once

#include "data/DAO_EuerKontoPlan.h"
#include "data/DBX_DAO_VereinTabelle.h"

// EuerKontoPlanDAO over the tables EUER_KONTO_PLAN and RECHTSFORMS.
class TEUERKontoPlanDBXDAO : public TVereinTabelleDBXDAO, public EuerKontoPlanDAO
{
public:
    explicit TEUERKontoPlanDBXDAO(const QSqlDatabase &db);

    TDTOList<EUERKontoDTO> getEuerKontoListe(int pVereinID) override;
    QString getRechtsform(int RechtsformID) override;
};
