/*
 * Keeps the cost centres of a club-year in table KOSTENSTELLE. DTOs become rows through
 * KostenstelleDTOA::toKostenstelleEO and rows become DTOs through lesen, while the inherited
 * helpers carry out the inserts, updates, deletes and lookups. A cost centre can be found by its
 * ID or by its number, in both cases within one club-year.
 */
#include "data/DBX_DAO_Kostenstelle.h"

#include "data/DTOA_Kostenstelle.h"

namespace {
std::shared_ptr<KostenstelleDTO> lesen(TClientDataSet &row)
{
    return KostenstelleDTOA::toKostenstelleDTO(row);
}
} // namespace

TKostenstelleDBXDAO::TKostenstelleDBXDAO(const QSqlDatabase &db)
    : TVereinTabelleDBXDAO(db, QStringLiteral("KOSTENSTELLE"))
{
}

void TKostenstelleDBXDAO::insert(const std::shared_ptr<KostenstelleDTO> &pKostenstelle)
{
    insertRow([&](TClientDataSet &row) { KostenstelleDTOA::toKostenstelleEO(pKostenstelle, row); });
}

void TKostenstelleDBXDAO::insert(const TDTOList<KostenstelleDTO> &pKostenstelleList)
{
    // The club-year of each entry is gathered up front, because insertListe takes these IDs apart
    // from the callback that fills the rows.
    QList<int> vereine;
    for (const auto &entry : pKostenstelleList)
        vereine << entry.second->VereinID;
    insertListe(
        pKostenstelleList.count(),
        [&](int i, TClientDataSet &row) { KostenstelleDTOA::toKostenstelleEO(pKostenstelleList.object(i), row); },
        vereine);
}

void TKostenstelleDBXDAO::update(const std::shared_ptr<KostenstelleDTO> &pKostenstelle)
{
    // The lambda captures by reference, so it may only run while this call is in progress.
    updateRow(vereinUndID(pKostenstelle->VereinID, pKostenstelle->ID),
              [&](TClientDataSet &row) { KostenstelleDTOA::toKostenstelleEO(pKostenstelle, row); });
}

void TKostenstelleDBXDAO::deleteKostenstelle(int pVereinID, int pID)
{
    deleteRows(vereinUndID(pVereinID, pID));
}

// Without an ID the overload clears the whole club-year, so dropping the second argument of a call
// widens the delete.
void TKostenstelleDBXDAO::deleteKostenstelle(int pVereinID)
{
    deleteVereinRows(pVereinID);
}

int TKostenstelleDBXDAO::getID(int pVereinID)
{
    return nextID(pVereinID);
}

std::shared_ptr<KostenstelleDTO> TKostenstelleDBXDAO::getKostenstelle(int pVereinID, int pID)
{
    return getRow<KostenstelleDTO>(vereinUndID(pVereinID, pID), lesen);
}

std::shared_ptr<KostenstelleDTO> TKostenstelleDBXDAO::getKostenstelleByNummer(int pVereinID, int pNummer)
{
    // NUMMER is a separate column from ID; the two values are not interchangeable in lookups.
    return getRow<KostenstelleDTO>(vereinUnd(pVereinID, QStringLiteral("NUMMER"), pNummer), lesen);
}

TDTOList<KostenstelleDTO> TKostenstelleDBXDAO::getKostenstelleListe(int pVereinID)
{
    // The key joins number and title, so number 10 with title "Halle" is filed under "10 Halle".
    // Two cost centres with the same number still get different keys if their titles differ.
    return getRows<KostenstelleDTO>(
        {QStringLiteral(" SELECT K.* "), QStringLiteral(" FROM KOSTENSTELLE K "),
         QStringLiteral(" WHERE K.VEREIN_ID = ") + zahl(pVereinID), QStringLiteral(" ORDER BY K.NUMMER ")},
        {}, lesen,
        [](const KostenstelleDTO &k) { return QString::number(k.Nummer) + QLatin1Char(' ') + k.Bezeichnung; });
}
