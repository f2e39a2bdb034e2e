/*
 * Stores the planning entries of a club-year in table PLANUNG and finds them by ID, by cost centre
 * and account, or by cost centre and year. Single rows go through the inherited helpers with
 * column conditions, while deletes by cost centre and the lists use SQL built here. The full list
 * and the list for one year both pass through liste, so they share the same conversion and key.
 * Entries refer to a cost centre by its number, not by its ID.
 */
#include "data/DBX_DAO_Planung.h"

#include "data/DTOA_Planung.h"

namespace {
std::shared_ptr<PlanungDTO> lesen(TClientDataSet &row)
{
    return PlanungDTOA::toPlanungDTO(row);
}
} // namespace

TPlanungDBXDAO::TPlanungDBXDAO(const QSqlDatabase &db) : TVereinTabelleDBXDAO(db, QStringLiteral("PLANUNG")) {}

void TPlanungDBXDAO::insert(const std::shared_ptr<PlanungDTO> &pPlanung)
{
    insertRow([&](TClientDataSet &row) { PlanungDTOA::toPlanungEO(pPlanung, row); });
}

void TPlanungDBXDAO::insert(const TDTOList<PlanungDTO> &pPlanungList)
{
    // Gives insertListe the club-year of each entry, repeats included; the row contents come from
    // the callback by index.
    QList<int> vereine;
    for (const auto &entry : pPlanungList)
        vereine << entry.second->VereinID;
    insertListe(
        pPlanungList.count(),
        [&](int i, TClientDataSet &row) { PlanungDTOA::toPlanungEO(pPlanungList.object(i), row); }, vereine);
}

void TPlanungDBXDAO::update(const std::shared_ptr<PlanungDTO> &pPlanung)
{
    // The condition uses the DTO's own club-year and ID, so both must still be those of the stored
    // row.
    updateRow(vereinUndID(pPlanung->VereinID, pPlanung->ID),
              [&](TClientDataSet &row) { PlanungDTOA::toPlanungEO(pPlanung, row); });
}

void TPlanungDBXDAO::deletePlanung(int pVereinID, int pID)
{
    deleteRows(vereinUndID(pVereinID, pID));
}

// Clears the planning of the club-year for all cost centres and years.
void TPlanungDBXDAO::deletePlanung(int pVereinID)
{
    deleteVereinRows(pVereinID);
}

// The three-argument overload works on a group of rows: one cost centre in one year. Entries of
// the same cost centre for other years stay.
void TPlanungDBXDAO::deletePlanung(int pVereinID, int pKostenstelleNummer, int pJahr)
{
    execSQL({QStringLiteral(" DELETE FROM PLANUNG "),
             QStringLiteral(" WHERE KOSTENSTELLE_NUMMER = ") + zahl(pKostenstelleNummer),
             QStringLiteral(" AND VEREIN_ID = ") + zahl(pVereinID), QStringLiteral(" AND JAHR = ") + zahl(pJahr)});
}

// Takes the entries of a cost centre in all years, where the overload of deletePlanung with a year
// takes just one.
void TPlanungDBXDAO::deleteByKostenstelleNummer(int pVereinID, int pKostenstelleNummer)
{
    execSQL({QStringLiteral(" DELETE FROM PLANUNG "),
             QStringLiteral(" WHERE KOSTENSTELLE_NUMMER = ") + zahl(pKostenstelleNummer),
             QStringLiteral(" AND VEREIN_ID = ") + zahl(pVereinID)});
}

int TPlanungDBXDAO::getID(int pVereinID)
{
    return nextID(pVereinID);
}

std::shared_ptr<PlanungDTO> TPlanungDBXDAO::getPlanung(int pVereinID, int pID)
{
    return getRow<PlanungDTO>(vereinUndID(pVereinID, pID), lesen);
}

// The last argument is compared with column KONTO_NUMMER. It is not a year, although deletePlanung
// and getPlanungListe take a year in the same position.
std::shared_ptr<PlanungDTO> TPlanungDBXDAO::getPlanung(int pVereinID, int pKostenstelleNummer, int pPlanungGroupNummer)
{
    return getRow<PlanungDTO>({{QStringLiteral("VEREIN_ID"), pVereinID},
                               {QStringLiteral("KOSTENSTELLE_NUMMER"), pKostenstelleNummer},
                               {QStringLiteral("KONTO_NUMMER"), pPlanungGroupNummer}},
                              lesen);
}

// Runs a finished SELECT without bound parameters, so callers must write their values into the
// lines. The key is the ID, which keeps several entries of one cost centre apart.
TDTOList<PlanungDTO> TPlanungDBXDAO::liste(const QStringList &lines)
{
    return getRows<PlanungDTO>(lines, {}, lesen, [](const PlanungDTO &p) { return QString::number(p.ID); });
}

TDTOList<PlanungDTO> TPlanungDBXDAO::getPlanungListe(int pVereinID)
{
    return liste({QStringLiteral(" SELECT * FROM PLANUNG"), QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID)});
}

TDTOList<PlanungDTO> TPlanungDBXDAO::getPlanungListe(int pVereinID, int pKostenstelleNummer, int pJahr)
{
    // The lines must select all columns of PLANUNG, since lesen converts whole rows.
    return liste({QStringLiteral(" SELECT * FROM PLANUNG P"),
                  QStringLiteral(" WHERE P.KOSTENSTELLE_NUMMER= ") + zahl(pKostenstelleNummer),
                  QStringLiteral(" AND P.VEREIN_ID = ") + zahl(pVereinID), QStringLiteral(" AND P.JAHR = ") + zahl(pJahr)});
}

QStringList TPlanungDBXDAO::getPlanungJahrList(int pVereinID, int pKostenstelleNummer)
{
    // DISTINCT reduces the entries to one line per year: rows for 2022, 2022 and 2023 give "2022"
    // and "2023". The years come back as text in ascending order.
    return textListe({QStringLiteral(" SELECT DISTINCT(JAHR) FROM PLANUNG "),
                      QStringLiteral(" WHERE KOSTENSTELLE_NUMMER = ") + zahl(pKostenstelleNummer),
                      QStringLiteral(" AND VEREIN_ID = ") + zahl(pVereinID), QStringLiteral(" ORDER BY JAHR ")});
}
