#include "data/DTOA_KontoGroup.h"

#include "data/DTOA_Values.h"

using namespace DTOAValues;

std::shared_ptr<KontoGroupDTO> KontoGroupDTOA::toKontoGroupDTO(const QDomElement &x, int)
{
    return std::make_shared<KontoGroupDTO>(xmlInt(x, "ID"), xmlText(x, "Bezeichnung"));
}

void KontoGroupDTOA::toPlanungGroupXMLNode(const std::shared_ptr<KontoGroupDTO> &pKontoGroupDTO,
                                           QDomElement &x)
{
    const KontoGroupDTO g = pKontoGroupDTO ? *pKontoGroupDTO : KontoGroupDTO();
    appendInt(x, "ID", g.ID);
    appendText(x, "Bezeichnung", g.Bezeichnung);
}
