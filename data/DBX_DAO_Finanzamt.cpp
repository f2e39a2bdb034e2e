/*
 * Stores, reads and deletes rows of FINANZAMT, each addressed by VEREIN_ID together with ID. The
 * DTO supplies the ID, while the Verein comes as a separate argument and is passed on to the
 * mapper.
 */
#include "data/DBX_DAO_Finanzamt.h"

#include "data/DTOA_Finanzamt.h"

TFinanzamtDBXDAO::TFinanzamtDBXDAO(const QSqlDatabase &db) : TBasicDBXDAO(db, QStringLiteral("FINANZAMT")) {}

void TFinanzamtDBXDAO::insert(int pVereinID, const std::shared_ptr<FinanzamtDTO> &pFinanzamt)
{
    // A null DTO means there is nothing to store and is skipped silently.
    if (!pFinanzamt)
        return;
    insertRow([&](TClientDataSet &row) { FinanzamtDTOA::toFinanzamtEO(pVereinID, pFinanzamt, row); });
}

void TFinanzamtDBXDAO::update(int pVereinID, const std::shared_ptr<FinanzamtDTO> &pFinanzamt)
{
    if (!pFinanzamt)
        return;
    // The key takes the Verein from the argument and the ID from the DTO, so the DTO must carry
    // the ID of the stored row.
    updateRow({{QStringLiteral("VEREIN_ID"), pVereinID}, {QStringLiteral("ID"), pFinanzamt->ID}},
              [&](TClientDataSet &row) { FinanzamtDTOA::toFinanzamtEO(pVereinID, pFinanzamt, row); });
}

void TFinanzamtDBXDAO::Delete(int pVereinID)
{
    deleteVereinRows(pVereinID);
}

int TFinanzamtDBXDAO::getID(int pVereinID)
{
    return nextID(pVereinID);
}

std::shared_ptr<FinanzamtDTO> TFinanzamtDBXDAO::getFinanzamt(int pVereinID, int pID)
{
    return getRow<FinanzamtDTO>({{QStringLiteral("VEREIN_ID"), pVereinID}, {QStringLiteral("ID"), pID}},
                           [](TClientDataSet &row) { return FinanzamtDTOA::toFinanzamtDTO(row); });
}
