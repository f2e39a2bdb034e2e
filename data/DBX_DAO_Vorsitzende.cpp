/*
 * Stores and loads VORSITZENDE rows by handing keys and converter lambdas to the inherited row
 * helpers. A single row is addressed by VEREIN_ID and ID together, and new IDs are requested per
 * club-year.
 */
#include "data/DBX_DAO_Vorsitzende.h"

#include "data/DTOA_Vorsitzende.h"

TVorsitzendeDBXDAO::TVorsitzendeDBXDAO(const QSqlDatabase &db) : TBasicDBXDAO(db, QStringLiteral("VORSITZENDE")) {}

void TVorsitzendeDBXDAO::insert(int pVereinID, const std::shared_ptr<VorsitzendeDTO> &pVorsitzende)
{
    // A null DTO is ignored without an error, so no row is inserted.
    if (!pVorsitzende)
        return;
    insertRow([&](TClientDataSet &row) { VorsitzendeDTOA::toVorsitzendeEO(pVereinID, pVorsitzende, row); });
}

void TVorsitzendeDBXDAO::update(int pVereinID, const std::shared_ptr<VorsitzendeDTO> &pVorsitzende)
{
    if (!pVorsitzende)
        return;
    // The key takes the ID from the DTO but the club-year from the parameter.
    updateRow({{QStringLiteral("VEREIN_ID"), pVereinID}, {QStringLiteral("ID"), pVorsitzende->ID}},
              [&](TClientDataSet &row) { VorsitzendeDTOA::toVorsitzendeEO(pVereinID, pVorsitzende, row); });
}

void TVorsitzendeDBXDAO::Delete(int pVereinID)
{
    deleteVereinRows(pVereinID);
}

int TVorsitzendeDBXDAO::getID(int pVereinID)
{
    return nextID(pVereinID);
}

std::shared_ptr<VorsitzendeDTO> TVorsitzendeDBXDAO::getVorsitzende(int pVereinID, int pID)
{
    return getRow<VorsitzendeDTO>({{QStringLiteral("VEREIN_ID"), pVereinID}, {QStringLiteral("ID"), pID}},
                           [](TClientDataSet &row) { return VorsitzendeDTOA::toVorsitzendeDTO(row); });
}
