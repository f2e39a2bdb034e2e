/*
 * Reads the account templates of a club type from KONTO_PLAN and turns them into KontoDTO objects
 * for a given club-year.
 */
#include "data/DBX_DAO_KontoPlan.h"

#include "data/DTOA_KontoPlan.h"

TKontoPlanDBXDAO::TKontoPlanDBXDAO(const QSqlDatabase &db)
    : TVereinTabelleDBXDAO(db, QStringLiteral("KONTO_PLAN"))
{
}

TDTOList<KontoDTO> TKontoPlanDBXDAO::getKontoListe(int pVereinID, int pVereinTypeID)
{
    // The club type alone selects the rows; the club-year ID is only handed to the conversion. The
    // list is keyed by ID, not by account number as in TKontoDBXDAO.
    return getRows<KontoDTO>(
        {QStringLiteral("SELECT * FROM KONTO_PLAN "), QStringLiteral("WHERE VEREIN_TYPE_ID = ") + zahl(pVereinTypeID)},
        {}, [pVereinID](TClientDataSet &row) { return KontoPlanDTOA::toKontoDTO(pVereinID, row); },
        [](const KontoDTO &konto) { return QString::number(konto.ID); });
}

void TKontoPlanDBXDAO::updateKontoplan(int)
{
    // The templates come up to date with the update scripts.
}
