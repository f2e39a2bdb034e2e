/*
 * Stores and queries the rows of INVENTAR, addressed by VEREIN_ID and ID, and computes totals over
 * them in SQL. Single rows and lists are written through the same mapper, and reading goes through
 * lesen. The three total methods differ only in the column they pass to summe.
 */
#include "data/DBX_DAO_Inventar.h"

#include "data/DTOA_Inventar.h"

namespace {
std::shared_ptr<InventarDTO> lesen(TClientDataSet &row)
{
    return InventarDTOA::toInventarDTO(row);
}
} // namespace

TInventarDBXDAO::TInventarDBXDAO(const QSqlDatabase &db) : TVereinTabelleDBXDAO(db, QStringLiteral("INVENTAR")) {}

void TInventarDBXDAO::insert(const std::shared_ptr<InventarDTO> &pInventar)
{
    insertRow([&](TClientDataSet &row) { InventarDTOA::toInventarEO(pInventar, row); });
}

void TInventarDBXDAO::insert(const TDTOList<InventarDTO> &pInventarListe)
{
    // Collects one VereinID per entry, repeats included: three entries of Verein 7 give 7, 7, 7.
    // Entries must not be null, as each is dereferenced here before anything is written.
    QList<int> vereine;
    for (const auto &entry : pInventarListe)
        vereine << entry.second->VereinID;
    insertListe(
        pInventarListe.count(),
        [&](int i, TClientDataSet &row) { InventarDTOA::toInventarEO(pInventarListe.object(i), row); }, vereine);
}

void TInventarDBXDAO::update(const std::shared_ptr<InventarDTO> &pInventar)
{
    // Both key parts come from the DTO, so changing its VereinID or ID before the call addresses
    // another row.
    updateRow(vereinUndID(pInventar->VereinID, pInventar->ID),
              [&](TClientDataSet &row) { InventarDTOA::toInventarEO(pInventar, row); });
}

void TInventarDBXDAO::deleteInventar(int pVereinID, int pID)
{
    deleteRows(vereinUndID(pVereinID, pID));
}

void TInventarDBXDAO::deleteInventar(int pVereinID)
{
    deleteVereinRows(pVereinID);
}

int TInventarDBXDAO::getID(int pVereinID)
{
    return nextID(pVereinID);
}

// Asks for the highest TEIL_NR in use under this number, not the next free one: parts 1, 2 and 5
// give 5. Without a matching row the SQL maximum is null, and intWert determines the result.
int TInventarDBXDAO::getInventarTeilNr(int pVereinID, int pInventarNummer)
{
    return intWert({QStringLiteral(" SELECT MAX(TEIL_NR) AS MAX_TEIL_NR FROM INVENTAR "),
                    QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID),
                    QStringLiteral(" AND NUMMER = ") + zahl(pInventarNummer)});
}

std::shared_ptr<InventarDTO> TInventarDBXDAO::getInventar(int pVereinID, int pID)
{
    return getRow<InventarDTO>(vereinUndID(pVereinID, pID), lesen);
}

// Searches by INVENTAR_ALT_ID instead of ID, still within the given Verein.
std::shared_ptr<InventarDTO> TInventarDBXDAO::getInventarByAltID(int pVereinID, int pAltInventarID)
{
    return getRow<InventarDTO>(vereinUnd(pVereinID, QStringLiteral("INVENTAR_ALT_ID"), pAltInventarID), lesen);
}

TDTOList<InventarDTO> TInventarDBXDAO::getInventarListe(int pVereinID)
{
    return getRows<InventarDTO>(
        {QStringLiteral(" SELECT * FROM INVENTAR"), QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID)}, {}, lesen,
        [](const InventarDTO &i) { return QString::number(i.ID); });
}

// The column name becomes part of the statement text, since SQL cannot bind a name as a parameter.
// Pass only fixed names, as the three callers below do.
double TInventarDBXDAO::summe(const QString &column, int pVereinID)
{
    return sumValue({QStringLiteral(" SELECT SUM(") + column + QStringLiteral(") AS SUMME "),
                     QStringLiteral(" FROM INVENTAR "), QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID)});
}

double TInventarDBXDAO::getGesamtAbschreibung(int pVereinID)
{
    return summe(QStringLiteral("ABSCHREIBUNG"), pVereinID);
}

double TInventarDBXDAO::getGesamtVBetrag(int pVereinID)
{
    return summe(QStringLiteral("V_BETRAG"), pVereinID);
}

double TInventarDBXDAO::getGesamtSBetrag(int pVereinID)
{
    return summe(QStringLiteral("S_BETRAG"), pVereinID);
}
