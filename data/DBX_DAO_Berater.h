/*
 * Declares the adviser access that callers use through BeraterDAO, while TBasicDBXDAO supplies the
 * row operations behind it.
 */
#pragma once

#include "data/DAO_Berater.h"
#include "data/DBX_DAO_Basic.h"

// The club-years' tax advisers over table BERATER.
class TBeraterDBXDAO : public BeraterDAO, public TBasicDBXDAO
{
public:
    explicit TBeraterDBXDAO(const QSqlDatabase &db);

    void insert(int pVereinID, const std::shared_ptr<BeraterDTO> &pBerater) override;
    void update(int pVereinID, const std::shared_ptr<BeraterDTO> &pBerater) override;
    // By club-year; no overload takes a single adviser's ID.
    void Delete(int pVereinID) override;
    int getID(int pVereinID) override;
    std::shared_ptr<BeraterDTO> getBerater(int pVereinID, int pID) override;
};
