/*
 * Converts the assignment of an account number to a Kennzahl between dataset row, shared object
 * and backup element. Each direction handles the same three values, so a new field has to be added
 * to all four conversions. Writers treat a null pointer as a default-constructed object; readers
 * return a new object.
 */
#include "data/DTOA_EUERKontoMap.h"

#include "data/DTOA_Row.h"
#include "data/DTOA_Values.h"

using namespace DTOAValues;

std::shared_ptr<EUERKontoMapDTO> EUERKontoMapDTOA::toEUERKontoMapDTO(const TClientDataSet &row)
{
    using namespace DTOARow;
    return std::make_shared<EUERKontoMapDTO>(readText(row, "KENNZAHL"), readInt(row, "KONTO_NUMMER"),
                                             readInt(row, "VEREIN_ID"));
}

void EUERKontoMapDTOA::toEUERKontoMapEO(const std::shared_ptr<EUERKontoMapDTO> &pKontoDTO,
                                        TClientDataSet &row)
{
    // A null object has no club-year to offer, so 0 is passed on.
    toEUERKontoMapEO(pKontoDTO, row, pKontoDTO ? pKontoDTO->VereinId : 0);
}

void EUERKontoMapDTOA::toEUERKontoMapEO(const std::shared_ptr<EUERKontoMapDTO> &pKontoDTO,
                                        TClientDataSet &row, int pVereinID)
{
    using namespace DTOARow;
    const EUERKontoMapDTO m = pKontoDTO ? *pKontoDTO : EUERKontoMapDTO();
    writeText(row, "KENNZAHL", m.Kennzahl);
    writeInt(row, "KONTO_NUMMER", m.KontoNummer);
    // Takes the parameter and not m.VereinId, so an object can be stored under another club-year
    // without being changed.
    writeInt(row, "VEREIN_ID", pVereinID);
}

void EUERKontoMapDTOA::toEUERKontoMapXMLNode(const std::shared_ptr<EUERKontoMapDTO> &pKontoDTO,
                                             QDomElement &x)
{
    const EUERKontoMapDTO m = pKontoDTO ? *pKontoDTO : EUERKontoMapDTO();
    appendText(x, "Kennzahl", m.Kennzahl);
    appendInt(x, "KontoNummer", m.KontoNummer);
    appendInt(x, "VereinID", m.VereinId);
}

std::shared_ptr<EUERKontoMapDTO> EUERKontoMapDTOA::toEUERKontoMapDTO(const QDomElement &x, int)
{
    return std::make_shared<EUERKontoMapDTO>(xmlText(x, "Kennzahl"), xmlInt(x, "KontoNummer"),
                                             xmlInt(x, "VereinID"));
}
