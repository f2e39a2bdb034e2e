/*
 * Declares the donor DAO over the shared helpers for club-year tables, with IDs and lookups taken
 * per club-year.
 */
#pragma once

#include "data/DAO_Spender.h"
#include "data/DBX_DAO_VereinTabelle.h"

// SpenderDAO over table SPENDER.
class TSpenderDBXDAO : public TVereinTabelleDBXDAO, public SpenderDAO
{
public:
    explicit TSpenderDBXDAO(const QSqlDatabase &db);

    void insert(const std::shared_ptr<SpenderDTO> &pSpender) override;
    void insert(const TDTOList<SpenderDTO> &pSpenderList) override;
    void update(const std::shared_ptr<SpenderDTO> &pSpender) override;
    void deleteSpender(int pVereinID, int pID) override;
    void deleteSpender(int pVereinID) override;
    int getID(int pVereinID) override;
    std::shared_ptr<SpenderDTO> getSpender(int pVereinID, int pID) override;
    // Matches on both name columns together, for callers that do not have the ID.
    std::shared_ptr<SpenderDTO> getSpender(int pVereinID, const QString &pName, const QString &pVorname) override;
    TDTOList<SpenderDTO> getSpenderListe(int pVereinID) override;
};
