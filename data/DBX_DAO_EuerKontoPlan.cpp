/*
 * Reads the lines of EUER_KONTO_PLAN as EUERKontoDTO objects and looks up a designation in
 * RECHTSFORMS.
 */
#include "data/DBX_DAO_EuerKontoPlan.h"

#include "data/DTOA_EUERKontoPlan.h"

TEUERKontoPlanDBXDAO::TEUERKontoPlanDBXDAO(const QSqlDatabase &db)
    : TVereinTabelleDBXDAO(db, QStringLiteral("EUER_KONTO_PLAN"))
{
}

TDTOList<EUERKontoDTO> TEUERKontoPlanDBXDAO::getEuerKontoListe(int pVereinID)
{
    // The statement has no WHERE: each Verein gets the same plan lines, and pVereinID only goes to
    // the mapper for the DTOs it builds.
    return getRows<EUERKontoDTO>(
        {QStringLiteral(" SELECT * FROM EUER_KONTO_PLAN ")}, {},
        [pVereinID](TClientDataSet &row) { return EUERKontoPlanDTOA::toEUERKontoDTO(row, pVereinID); },
        [](const EUERKontoDTO &zeile) { return zeile.Kennzahl; });
}

QString TEUERKontoPlanDBXDAO::getRechtsform(int RechtsformID)
{
    TDatenKette chain(database());
    TClientDataSet &rows = chain.open(
        {QStringLiteral(" SELECT * FROM RECHTSFORMS "), QStringLiteral(" WHERE ID = ") + zahl(RechtsformID)});
    // An unknown ID yields a null QString, not an error.
    if (rows.isEmpty())
        return QString();
    return rows.fieldByName(QStringLiteral("BEZEICHNUNG"))->asString();
}
