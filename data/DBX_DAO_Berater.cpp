/*
 * Stores and reads tax advisers by handing the base class a key and a conversion function, while
 * BeraterDTOA copies the values between row and data object.
 */
#include "data/DBX_DAO_Berater.h"

#include "data/DTOA_Berater.h"

TBeraterDBXDAO::TBeraterDBXDAO(const QSqlDatabase &db) : TBasicDBXDAO(db, QStringLiteral("BERATER")) {}

void TBeraterDBXDAO::insert(int pVereinID, const std::shared_ptr<BeraterDTO> &pBerater)
{
    // A null adviser is skipped silently: no row is written and no error is raised.
    if (!pBerater)
        return;
    insertRow([&](TClientDataSet &row) { BeraterDTOA::toBeraterEO(pVereinID, pBerater, row); });
}

void TBeraterDBXDAO::update(int pVereinID, const std::shared_ptr<BeraterDTO> &pBerater)
{
    if (!pBerater)
        return;
    updateRow({{QStringLiteral("VEREIN_ID"), pVereinID}, {QStringLiteral("ID"), pBerater->ID}},
              [&](TClientDataSet &row) { BeraterDTOA::toBeraterEO(pVereinID, pBerater, row); });
}

void TBeraterDBXDAO::Delete(int pVereinID)
{
    // No adviser ID is involved, so this cannot remove a single adviser.
    deleteVereinRows(pVereinID);
}

int TBeraterDBXDAO::getID(int pVereinID)
{
    return nextID(pVereinID);
}

std::shared_ptr<BeraterDTO> TBeraterDBXDAO::getBerater(int pVereinID, int pID)
{
    return getRow<BeraterDTO>({{QStringLiteral("VEREIN_ID"), pVereinID}, {QStringLiteral("ID"), pID}},
                           [](TClientDataSet &row) { return BeraterDTOA::toBeraterDTO(row); });
}
