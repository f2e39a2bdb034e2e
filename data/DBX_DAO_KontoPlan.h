/*
 * Declares the DAO for account templates, which are selected by club type and handed out as
 * KontoDTO like real accounts.
 */
#pragma once

#include "data/DAO_KontoPlan.h"
#include "data/DBX_DAO_VereinTabelle.h"

// KontoPlanDAO over table KONTO_PLAN.
class TKontoPlanDBXDAO : public TVereinTabelleDBXDAO, public KontoPlanDAO
{
public:
    explicit TKontoPlanDBXDAO(const QSqlDatabase &db);

    TDTOList<KontoDTO> getKontoListe(int pVereinID, int pVereinTypeID) override;
    void updateKontoplan(int pDateiVersion) override;
};
