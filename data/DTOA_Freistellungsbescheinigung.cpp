/*
 * Builds the notice from four child elements; their names are lookup keys, so the spellings
 * GueltigtAb and GueltigtFor matter.
 */
#include "data/DTOA_Freistellungsbescheinigung.h"

#include "data/DTOA_Values.h"

using namespace DTOAValues;

std::shared_ptr<FreistellungsbescheinigungDTO>
FreistellungsbescheinigungDTOA::toFreistellungsbescheinigungDTO(const QDomElement &x, int)
{
    return std::make_shared<FreistellungsbescheinigungDTO>(
        xmlInt(x, "ID"), xmlDate(x, "ErstelltAm"), xmlDate(x, "GueltigtAb"), xmlText(x, "GueltigtFor"));
}
