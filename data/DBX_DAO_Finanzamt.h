/*
 * Declares the FINANZAMT access behind the FinanzamtDAO interface.
 */
#pragma once

#include "data/DAO_Finanzamt.h"
#include "data/DBX_DAO_Basic.h"

// The club-years' tax offices over table FINANZAMT.
class TFinanzamtDBXDAO : public FinanzamtDAO, public TBasicDBXDAO
{
public:
    explicit TFinanzamtDBXDAO(const QSqlDatabase &db);

    // Does not call getID itself. As with update, a null pointer is ignored.
    void insert(int pVereinID, const std::shared_ptr<FinanzamtDTO> &pFinanzamt) override;
    void update(int pVereinID, const std::shared_ptr<FinanzamtDTO> &pFinanzamt) override;
    // Deletes by pVereinID alone, without regard to the ID.
    void Delete(int pVereinID) override;
    int getID(int pVereinID) override;
    std::shared_ptr<FinanzamtDTO> getFinanzamt(int pVereinID, int pID) override;
};
