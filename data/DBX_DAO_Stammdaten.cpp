#include "data/DBX_DAO_Stammdaten.h"

#include "common/QVRLogger.h"
#include "data/DTOA_Stammdaten.h"
#include "platform/dataset/SQLQuery.h"

#include <QSqlError>
#include <QSqlQuery>

TStammdatenDBXDAO::TStammdatenDBXDAO(const QSqlDatabase &db)
    : TBasicDBXDAO(db, QStringLiteral("STAMMDATEN"))
{
    tabelleOeffnen();
}

// Data from before version 19 lacks IS_PAUSCHAL. The column is added when it
// is missing, so a second start (or a database that has it) runs no ALTER.
void TStammdatenDBXDAO::tabelleOeffnen()
{
    // read-only: the check runs at every start, and a read-write transaction
    // begun for it waits for a forced write of the database's header page
    TSQLQuery query(database());
    query.setSQL(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS"
                                " WHERE RDB$RELATION_NAME = :TABELLE AND RDB$FIELD_NAME = :SPALTE"));
    query.setParam(QStringLiteral("TABELLE"), QStringLiteral("STAMMDATEN"));
    query.setParam(QStringLiteral("SPALTE"), QStringLiteral("IS_PAUSCHAL"));
    if (query.firstValue())
        return;

    TLogger::getInstance().Info(QStringLiteral("STAMMDATEN bekommt die Spalte IS_PAUSCHAL."));
    execDDL(QStringLiteral(" ALTER TABLE STAMMDATEN \n ADD IS_PAUSCHAL INTEGER "));
    resetTableInfo();
}

void TStammdatenDBXDAO::insertStammDaten(int pVereinID, const std::shared_ptr<StammdatenDTO> &pStammdaten)
{
    if (!pStammdaten)
        return;
    insertRow([&](TClientDataSet &row) { StammdatenDTOA::toStammdatenEO(pVereinID, pStammdaten, row); });
}

void TStammdatenDBXDAO::updateStammDaten(int pVereinID, const std::shared_ptr<StammdatenDTO> &pStammdaten)
{
    if (!pStammdaten)
        return;
    updateRow({{QStringLiteral("VEREIN_ID"), pVereinID}, {QStringLiteral("ID"), pStammdaten->ID}},
              [&](TClientDataSet &row) { StammdatenDTOA::toStammdatenEO(pVereinID, pStammdaten, row); });
}

void TStammdatenDBXDAO::deleteStammDaten(int pVereinID)
{
    deleteVereinRows(pVereinID);
}

void TStammdatenDBXDAO::updateStammdatenTable(int pDateiVersion)
{
    Q_UNUSED(pDateiVersion);
}

int TStammdatenDBXDAO::getID(int pVereinID)
{
    return nextID(pVereinID);
}

std::shared_ptr<StammdatenDTO> TStammdatenDBXDAO::getStammdaten(int pVereinID, int pID)
{
    return getRow<StammdatenDTO>({{QStringLiteral("VEREIN_ID"), pVereinID}, {QStringLiteral("ID"), pID}},
                                 [](TClientDataSet &row) { return StammdatenDTOA::toStammdatenDTO(row); });
}
