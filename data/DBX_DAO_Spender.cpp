/*
 * Stores the donors of a club-year in table SPENDER, converting between rows and DTOs with
 * SpenderDTOA and leaving the statements to the inherited helpers. A donor is found by ID or by
 * the pair of surname and first name, in each case within one club-year.
 */
#include "data/DBX_DAO_Spender.h"

#include "data/DTOA_Spender.h"

namespace {
std::shared_ptr<SpenderDTO> lesen(TClientDataSet &row)
{
    return SpenderDTOA::toSpenderDTO(row);
}
} // namespace

TSpenderDBXDAO::TSpenderDBXDAO(const QSqlDatabase &db) : TVereinTabelleDBXDAO(db, QStringLiteral("SPENDER")) {}

void TSpenderDBXDAO::insert(const std::shared_ptr<SpenderDTO> &pSpender)
{
    insertRow([&](TClientDataSet &row) { SpenderDTOA::toSpenderEO(pSpender, row); });
}

void TSpenderDBXDAO::insert(const TDTOList<SpenderDTO> &pSpenderList)
{
    // One club-year ID per donor, repeats included, as insertListe expects them beside the count
    // and the callback.
    QList<int> vereine;
    for (const auto &entry : pSpenderList)
        vereine << entry.second->VereinID;
    insertListe(
        pSpenderList.count(),
        [&](int i, TClientDataSet &row) { SpenderDTOA::toSpenderEO(pSpenderList.object(i), row); }, vereine);
}

void TSpenderDBXDAO::update(const std::shared_ptr<SpenderDTO> &pSpender)
{
    // The club-year is part of the condition, so a donor with the same ID in another club-year is
    // left alone.
    updateRow(vereinUndID(pSpender->VereinID, pSpender->ID),
              [&](TClientDataSet &row) { SpenderDTOA::toSpenderEO(pSpender, row); });
}

void TSpenderDBXDAO::deleteSpender(int pVereinID, int pID)
{
    deleteRows(vereinUndID(pVereinID, pID));
}

// This overload empties the table for the club-year; the one with an ID removes a single donor.
void TSpenderDBXDAO::deleteSpender(int pVereinID)
{
    deleteVereinRows(pVereinID);
}

int TSpenderDBXDAO::getID(int pVereinID)
{
    return nextID(pVereinID);
}

std::shared_ptr<SpenderDTO> TSpenderDBXDAO::getSpender(int pVereinID, int pID)
{
    return getRow<SpenderDTO>(vereinUndID(pVereinID, pID), lesen);
}

std::shared_ptr<SpenderDTO> TSpenderDBXDAO::getSpender(int pVereinID, const QString &pName, const QString &pVorname)
{
    // Both names must match together with the club-year; a match on the surname alone is not
    // enough.
    return getRow<SpenderDTO>({{QStringLiteral("VEREIN_ID"), pVereinID},
                               {QStringLiteral("NAME"), pName},
                               {QStringLiteral("VORNAME"), pVorname}},
                              lesen);
}

TDTOList<SpenderDTO> TSpenderDBXDAO::getSpenderListe(int pVereinID)
{
    // Keyed by ID rather than by name, so two donors who share a name do not share a key.
    return getRows<SpenderDTO>(
        {QStringLiteral(" SELECT * FROM SPENDER"), QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID)}, {}, lesen,
        [](const SpenderDTO &s) { return QString::number(s.ID); });
}
