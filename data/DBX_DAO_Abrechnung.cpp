/*
 * Stores and reads the ABRECHNUNG rows and adds up their amounts per cost centre. Writes hand a
 * fill function to the inherited row methods, and AbrechnungDTOA copies the object into the row
 * there; reads take the opposite way through lesen. The list queries share liste, which fixes
 * converter and key in one place. The counter account is not a column of ABRECHNUNG but of the
 * booking, so queries by account join BUCHUNG and have to match the club-year as well as the
 * booking ID.
 */
#include "data/DBX_DAO_Abrechnung.h"

#include "data/DTOA_Abrechnung.h"
#include "data/DTOA_Planung.h"

namespace {
// Gives the converter the plain function form that getRow and getRows take as their reader.
std::shared_ptr<AbrechnungDTO> lesen(TClientDataSet &row)
{
    return AbrechnungDTOA::toAbrechnungDTO(row);
}
} // namespace

TAbrechnungDBXDAO::TAbrechnungDBXDAO(const QSqlDatabase &db)
    : TVereinTabelleDBXDAO(db, QStringLiteral("ABRECHNUNG"))
{
}

void TAbrechnungDBXDAO::insert(const std::shared_ptr<AbrechnungDTO> &pAbrechnung)
{
    insertRow([&](TClientDataSet &row) { AbrechnungDTOA::toAbrechnungEO(pAbrechnung, row); });
}

void TAbrechnungDBXDAO::insert(const TDTOList<AbrechnungDTO> &pAbrechnungListe)
{
    // Collects the club-year of each entry for insertListe, repeated as often as it occurs. The
    // entries are dereferenced without a check, so the list must not contain a null object.
    QList<int> vereine;
    for (const auto &entry : pAbrechnungListe)
        vereine << entry.second->VereinID;
    insertListe(
        pAbrechnungListe.count(),
        [&](int i, TClientDataSet &row) { AbrechnungDTOA::toAbrechnungEO(pAbrechnungListe.object(i), row); },
        vereine);
}

void TAbrechnungDBXDAO::update(const std::shared_ptr<AbrechnungDTO> &pAbrechnung)
{
    // The key is taken from the object itself, so its VereinID and ID must still be those of the
    // stored row.
    updateRow(vereinUndID(pAbrechnung->VereinID, pAbrechnung->ID),
              [&](TClientDataSet &row) { AbrechnungDTOA::toAbrechnungEO(pAbrechnung, row); });
}

void TAbrechnungDBXDAO::deleteAbrechnung(int pVereinID, int pID)
{
    deleteRows(vereinUndID(pVereinID, pID));
}

void TAbrechnungDBXDAO::deleteAbrechnung(int pVereinID)
{
    deleteVereinRows(pVereinID);
}

void TAbrechnungDBXDAO::deleteByBuchungID(int pVereinID, int pBuchungID)
{
    // The club-year condition is needed beside the booking ID, because IDs are numbered per
    // club-year and the same number can occur in another one.
    execSQL({QStringLiteral(" DELETE FROM ABRECHNUNG"), QStringLiteral(" WHERE BUCHUNG_ID = ") + zahl(pBuchungID),
             QStringLiteral(" AND VEREIN_ID = ") + zahl(pVereinID)});
}

int TAbrechnungDBXDAO::getID(int pVereinID)
{
    return nextID(pVereinID);
}

std::shared_ptr<AbrechnungDTO> TAbrechnungDBXDAO::getAbrechnung(int pVereinID, int pID)
{
    return getRow<AbrechnungDTO>(vereinUndID(pVereinID, pID), lesen);
}

TDTOList<AbrechnungDTO> TAbrechnungDBXDAO::liste(const QStringList &lines)
{
    // The numbers are already part of the SQL text, hence the empty parameter map. The row ID is a
    // sufficient key because each caller restricts its query to a single club-year.
    return getRows<AbrechnungDTO>(lines, {}, lesen, [](const AbrechnungDTO &a) { return QString::number(a.ID); });
}

TDTOList<AbrechnungDTO> TAbrechnungDBXDAO::getAbrechnungListe(int pVereinID)
{
    return liste({QStringLiteral(" SELECT A.* FROM ABRECHNUNG A "), QStringLiteral(" WHERE A.VEREIN_ID = ") + zahl(pVereinID)});
}

TDTOList<AbrechnungDTO> TAbrechnungDBXDAO::getAbrechnungListe(int pVereinID, int pKostenstelleNummer, int pKontoNummer)
{
    // Both tables are restricted to the club-year: with a match on the booking ID alone, a row
    // could be joined to a booking of another year that has the same number, and so be filed under
    // the wrong account.
    return liste({QStringLiteral(" SELECT A.* FROM ABRECHNUNG A "),
                  QStringLiteral(" JOIN BUCHUNG B ON B.ID = A.BUCHUNG_ID "),
                  QStringLiteral(" AND B.VEREIN_ID = ") + zahl(pVereinID),
                  QStringLiteral(" WHERE A.KOSTENSTELLE_NUMMER = ") + zahl(pKostenstelleNummer),
                  QStringLiteral(" AND A.VEREIN_ID= ") + zahl(pVereinID),
                  QStringLiteral(" AND B.G_KONTO_NR = ") + zahl(pKontoNummer)});
}

TDTOList<AbrechnungDTO> TAbrechnungDBXDAO::getAbrechnungListeByKostenstelleNummer(int pVereinID, int pKostenstelleNummer)
{
    return liste({QStringLiteral(" SELECT A.* FROM ABRECHNUNG A "),
                  QStringLiteral(" WHERE A.KOSTENSTELLE_NUMMER = ") + zahl(pKostenstelleNummer),
                  QStringLiteral(" AND A.VEREIN_ID= ") + zahl(pVereinID)});
}

TDTOList<AbrechnungDTO> TAbrechnungDBXDAO::getAbrechnungListeByBuchungID(int pVereinID, int pBuchungID)
{
    return liste({QStringLiteral(" SELECT * FROM ABRECHNUNG"), QStringLiteral(" WHERE BUCHUNG_ID = ") + zahl(pBuchungID),
                  QStringLiteral(" AND VEREIN_ID = ") + zahl(pVereinID)});
}

// Borrows PlanungDTO as a carrier for sums: ID, JAHR and KONTO_NUMMER all hold the counter account
// number, PLAN_BETRAG the sum and BEMERKUNG the account title. The objects are therefore no budget
// lines, and their year is not a year.
TDTOList<PlanungDTO> TAbrechnungDBXDAO::getSaldoList(int pVereinID, int pKostenstelleNummer)
{
    // Summed per counter account first, the title looked up afterwards: an
    // account number present twice in the chart must not double a sum.
    const QString konto = QStringLiteral(" FROM KONTO K WHERE K.NUMMER = S.G_KONTO_NR AND K.VEREIN_ID = S.VEREIN_ID ORDER BY K.ID) ");
    // Two amounts of 10.00 and 5.00 on one account give 15.00 even if the chart lists that account
    // twice; a direct join with KONTO would give 30.00. FIRST 1 with ORDER BY K.ID takes title and
    // date from the row with the lowest ID. EXISTS leaves out accounts that the chart does not
    // have. Grouping yields one row per account, so the account number is a unique key.
    return getRows<PlanungDTO>(
        {QStringLiteral(" SELECT S.G_KONTO_NR AS ID, S.G_KONTO_NR AS JAHR, S.G_KONTO_NR AS KONTO_NUMMER, "),
         QStringLiteral(" S.KOSTENSTELLE_NUMMER, S.PLAN_BETRAG, "),
         QStringLiteral(" (SELECT FIRST 1 K.BEZEICHNUNG") + konto + QStringLiteral("AS BEMERKUNG, "),
         QStringLiteral(" S.VEREIN_ID, "),
         QStringLiteral(" (SELECT FIRST 1 K.LAST_UPDATE_DATE") + konto + QStringLiteral("AS LAST_UPDATE_DATE "),
         QStringLiteral(" FROM (SELECT B.G_KONTO_NR, A.KOSTENSTELLE_NUMMER, SUM(A.BETRAG) AS PLAN_BETRAG, A.VEREIN_ID "),
         QStringLiteral("   FROM ABRECHNUNG A "),
         QStringLiteral("   JOIN BUCHUNG B ON B.ID = A.BUCHUNG_ID AND B.VEREIN_ID = A.VEREIN_ID "),
         QStringLiteral("   WHERE A.KOSTENSTELLE_NUMMER = ") + zahl(pKostenstelleNummer),
         QStringLiteral("   AND A.VEREIN_ID = ") + zahl(pVereinID),
         QStringLiteral("   AND EXISTS (SELECT 1 FROM KONTO K WHERE K.NUMMER = B.G_KONTO_NR AND K.VEREIN_ID = A.VEREIN_ID) "),
         QStringLiteral("   GROUP BY B.G_KONTO_NR, A.KOSTENSTELLE_NUMMER, A.VEREIN_ID) S ")},
        {}, [](TClientDataSet &row) { return PlanungDTOA::toPlanungDTO(row); },
        [](const PlanungDTO &p) { return QString::number(p.KontoNummer); });
}

double TAbrechnungDBXDAO::getKostenstelleKontoSaldo(int pVereinID, int pKostenstelleNummer, int pKontoNummer)
{
    // Here the chart of accounts is not consulted, so an account missing from KONTO still gets its
    // sum, unlike in getSaldoList.
    return sumValue({QStringLiteral(" SELECT SUM(A.BETRAG) AS SALDO "), QStringLiteral(" FROM ABRECHNUNG A, BUCHUNG B "),
                     QStringLiteral(" WHERE A.BUCHUNG_ID = B.ID "), QStringLiteral(" AND A.VEREIN_ID = B.VEREIN_ID "),
                     QStringLiteral(" AND B.G_KONTO_NR = ") + zahl(pKontoNummer),
                     QStringLiteral(" AND A.KOSTENSTELLE_NUMMER = ") + zahl(pKostenstelleNummer),
                     QStringLiteral(" AND A.VEREIN_ID = ") + zahl(pVereinID)});
}

double TAbrechnungDBXDAO::getKostenstelleGesamtSaldo(int pVereinID, int pKostenstelleNummer)
{
    // Needs no join, since the amount and the cost centre are both in ABRECHNUNG; the sum covers
    // all counter accounts.
    return sumValue({QStringLiteral(" SELECT SUM(A.BETRAG) AS SALDO "), QStringLiteral(" FROM ABRECHNUNG A "),
                     QStringLiteral(" WHERE A.VEREIN_ID = ") + zahl(pVereinID),
                     QStringLiteral(" AND A.KOSTENSTELLE_NUMMER = ") + zahl(pKostenstelleNummer)});
}
