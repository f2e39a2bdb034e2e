/*
 * Reads the plan accounts of one VEREIN_TYPE_ID from INVENTAR_KONTO_PLAN and removes a range of
 * them for older file versions.
 */
#include "data/DBX_DAO_InventarKontoPlan.h"

#include "common/QVRLogger.h"
#include "data/DTOA_InventarKontoPlan.h"

TInventarKontoPlanDBXDAO::TInventarKontoPlanDBXDAO(const QSqlDatabase &db)
    : TVereinTabelleDBXDAO(db, QStringLiteral("INVENTAR_KONTO_PLAN"))
{
}

// Only pVereinTypeID selects rows; pVereinID is handed to the mapper for the new DTOs. The list is
// keyed by ID, unlike getInventarKontoList, which uses InventarNr.
TDTOList<InventarKontoDTO> TInventarKontoPlanDBXDAO::getInventarKontoListe(int pVereinID, int pVereinTypeID)
{
    return getRows<InventarKontoDTO>(
        {QStringLiteral(" SELECT * FROM INVENTAR_KONTO_PLAN"), QStringLiteral(" WHERE VEREIN_TYPE_ID = ") + zahl(pVereinTypeID)},
        {}, [pVereinID](TClientDataSet &row) { return InventarKontoPlanDTOA::toInventarKontoDTO(pVereinID, row); },
        [](const InventarKontoDTO &k) { return QString::number(k.ID); });
}

void TInventarKontoPlanDBXDAO::updateTable(int pDateiVersion)
{
    TLogger &log = TLogger::getInstance();
    log.Info(QStringLiteral("Begin procedure TInventarKontoPlanDBXDAO.updateTable(pDateiVersion: Integer);--->"));
    // Version 22 still deletes, version 23 no longer does. The range includes 200 and 219 but
    // leaves 220, and it applies to every VEREIN_TYPE_ID.
    if (pDateiVersion < 23) {
        log.Debug(QStringLiteral("delete inventar konto 200..219"));
        execSQL({QStringLiteral(" DELETE FROM INVENTAR_KONTO_PLAN"), QStringLiteral(" WHERE INVENTAR_NR >= 200 "),
                 QStringLiteral(" AND INVENTAR_NR < 220 ")});
    }
    log.Info(QStringLiteral("End procedure TInventarKontoPlanDBXDAO.updateTable(pDateiVersion: Integer);<---"));
}
