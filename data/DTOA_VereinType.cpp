/*
 * Reads a club type from a lookup row or a backup element and writes it to a backup element, as an
 * ID and its text.
 */
#include "data/DTOA_VereinType.h"

#include "data/DTOA_Row.h"
#include "data/DTOA_Values.h"

using namespace DTOAValues;

std::shared_ptr<VereinTypeDTO> VereinTypeDTOA::toVereinTypeDTO(const TClientDataSet &pVereinTypeEO)
{
    return std::make_shared<VereinTypeDTO>(DTOARow::readInt(pVereinTypeEO, "ID"),
                                           DTOARow::readText(pVereinTypeEO, "BEZEICHNUNG"));
}

void VereinTypeDTOA::toVereinTypeXMLNode(const std::shared_ptr<VereinTypeDTO> &pVereinTypeDTO,
                                         QDomElement &pVereinTypeXMLNode)
{
    const VereinTypeDTO type = pVereinTypeDTO ? *pVereinTypeDTO : VereinTypeDTO();
    appendInt(pVereinTypeXMLNode, "ID", type.ID);
    appendText(pVereinTypeXMLNode, "Bezeichnung", type.Bezeichnung);
}

std::shared_ptr<VereinTypeDTO> VereinTypeDTOA::toVereinTypeDTO(const QDomElement &pXMLNode, int)
{
    // An absent element arrives null and yields ID 0 with empty text, never a null pointer; the
    // layout does not depend on the file version.
    return std::make_shared<VereinTypeDTO>(xmlInt(pXMLNode, "ID"), xmlText(pXMLNode, "Bezeichnung"));
}
