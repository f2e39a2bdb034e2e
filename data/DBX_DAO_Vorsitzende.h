/*
 * Declares the access to VORSITZENDE, where each data call names its club-year and a single row
 * needs the ID as well.
 */
#pragma once

#include "data/DAO_Vorsitzende.h"
#include "data/DBX_DAO_Basic.h"

// The club-years' chairmen over table VORSITZENDE.
class TVorsitzendeDBXDAO : public VorsitzendeDAO, public TBasicDBXDAO
{
public:
    explicit TVorsitzendeDBXDAO(const QSqlDatabase &db);

    void insert(int pVereinID, const std::shared_ptr<VorsitzendeDTO> &pVorsitzende) override;
    void update(int pVereinID, const std::shared_ptr<VorsitzendeDTO> &pVorsitzende) override;
    // Takes no ID: the deletion is addressed by club-year alone.
    void Delete(int pVereinID) override;
    int getID(int pVereinID) override;
    std::shared_ptr<VorsitzendeDTO> getVorsitzende(int pVereinID, int pID) override;
};
