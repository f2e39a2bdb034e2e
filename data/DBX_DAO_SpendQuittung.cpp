/*
 * Stores donation receipts in table SPEND_QUITTUNG and finds them by their own ID, by the booking
 * they belong to or by donor. Rows are converted by SpendQuittungDTOA in both directions, and the
 * inherited helpers run the statements. Both list methods only build the SELECT and leave reading
 * and keying to liste. Each query and delete is limited to one club-year.
 */
#include "data/DBX_DAO_SpendQuittung.h"

#include "data/DTOA_SpendQuittung.h"

namespace {
std::shared_ptr<SpendQuittungDTO> lesen(TClientDataSet &row)
{
    return SpendQuittungDTOA::toSpendQuittungDTO(row);
}
} // namespace

TSpendQuittungDBXDAO::TSpendQuittungDBXDAO(const QSqlDatabase &db)
    : TVereinTabelleDBXDAO(db, QStringLiteral("SPEND_QUITTUNG"))
{
}

void TSpendQuittungDBXDAO::insert(const std::shared_ptr<SpendQuittungDTO> &pSpendQuittung)
{
    insertRow([&](TClientDataSet &row) { SpendQuittungDTOA::toSpendQuittungEO(pSpendQuittung, row); });
}

void TSpendQuittungDBXDAO::insert(const TDTOList<SpendQuittungDTO> &pSpendQuittungList)
{
    // The club-year IDs go to insertListe as a list of their own, one per receipt, beside the
    // callback that fills row i.
    QList<int> vereine;
    for (const auto &entry : pSpendQuittungList)
        vereine << entry.second->VereinID;
    insertListe(
        pSpendQuittungList.count(),
        [&](int i, TClientDataSet &row) { SpendQuittungDTOA::toSpendQuittungEO(pSpendQuittungList.object(i), row); },
        vereine);
}

void TSpendQuittungDBXDAO::update(const std::shared_ptr<SpendQuittungDTO> &pSpendQuittung)
{
    // Finds the row by the club-year and ID in the DTO, then overwrites it with the DTO's values.
    updateRow(vereinUndID(pSpendQuittung->VereinID, pSpendQuittung->ID),
              [&](TClientDataSet &row) { SpendQuittungDTOA::toSpendQuittungEO(pSpendQuittung, row); });
}

void TSpendQuittungDBXDAO::deleteSpendQuittung(int pVereinID, int pID)
{
    deleteRows(vereinUndID(pVereinID, pID));
}

// Without a receipt ID this removes the receipts of the whole club-year.
void TSpendQuittungDBXDAO::deleteSpendQuittung(int pVereinID)
{
    deleteVereinRows(pVereinID);
}

// Goes by the booking, so no receipt ID is needed first. If several receipts carry the booking's
// ID, they all go; if none does, nothing is deleted.
void TSpendQuittungDBXDAO::deleteByBuchungID(int pVereinID, int pBuchungID)
{
    execSQL({QStringLiteral(" DELETE FROM SPEND_QUITTUNG"), QStringLiteral(" WHERE BUCHUNG_ID = ") + zahl(pBuchungID),
             QStringLiteral(" AND VEREIN_ID = ") + zahl(pVereinID)});
}

int TSpendQuittungDBXDAO::getID(int pVereinID)
{
    return nextID(pVereinID);
}

std::shared_ptr<SpendQuittungDTO> TSpendQuittungDBXDAO::getSpendQuittung(int pVereinID, int pID)
{
    return getRow<SpendQuittungDTO>(vereinUndID(pVereinID, pID), lesen);
}

std::shared_ptr<SpendQuittungDTO> TSpendQuittungDBXDAO::getSpendQuittungByBuchungID(int pVereinID, int pBuchungID)
{
    // Returns a single receipt, while deleteByBuchungID removes whatever number of rows match the
    // same condition.
    return getRow<SpendQuittungDTO>(vereinUnd(pVereinID, QStringLiteral("BUCHUNG_ID"), pBuchungID), lesen);
}

// Keyed by receipt ID, so several receipts of one donor keep separate entries. The lines must
// contain their values already, because no parameters are bound.
TDTOList<SpendQuittungDTO> TSpendQuittungDBXDAO::liste(const QStringList &lines)
{
    return getRows<SpendQuittungDTO>(lines, {}, lesen, [](const SpendQuittungDTO &q) { return QString::number(q.ID); });
}

TDTOList<SpendQuittungDTO> TSpendQuittungDBXDAO::getSpendQuittungListe(int pVereinID)
{
    return liste({QStringLiteral(" SELECT * FROM SPEND_QUITTUNG"), QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID)});
}

// The second argument is the donor's ID here, whereas getSpendQuittung with the same argument
// types expects the receipt's ID.
TDTOList<SpendQuittungDTO> TSpendQuittungDBXDAO::getSpendQuittungListe(int pVereinID, int pSpenderID)
{
    return liste({QStringLiteral(" SELECT * FROM SPEND_QUITTUNG "), QStringLiteral(" WHERE SPENDER_ID = ") + zahl(pSpenderID),
                  QStringLiteral(" AND VEREIN_ID = ") + zahl(pVereinID)});
}
