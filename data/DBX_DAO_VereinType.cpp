/*
 * Looks up a VEREIN_TYPE row by its ID and leaves the conversion into a DTO to VereinTypeDTOA.
 */
#include "data/DBX_DAO_VereinType.h"

#include "data/DTOA_VereinType.h"

TVereinTypeDBXDAO::TVereinTypeDBXDAO(const QSqlDatabase &db)
    : TBasicDBXDAO(db, QStringLiteral("VEREIN_TYPE"))
{
}

std::shared_ptr<VereinTypeDTO> TVereinTypeDBXDAO::getVereinTypeDTO(int pID)
{
    return getRow<VereinTypeDTO>({{QStringLiteral("ID"), pID}}, [](TClientDataSet &row) {
        return VereinTypeDTOA::toVereinTypeDTO(row);
    });
}
