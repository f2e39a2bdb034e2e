#include "data/DTOA_Spender.h"

#include "data/DTOA_FieldMap.h"

using namespace DTOAValues;

namespace {

using Map = TFieldMap<SpenderDTO>;

const Map &fields()
{
    static const Map map{
        Map::Int("ID", "ID", &SpenderDTO::ID),
        Map::Int("SpenderNr", "NUMMER", &SpenderDTO::SpenderNr),
        Map::Text("NameVorsatz", "NAME_VORSATZ", &SpenderDTO::NameVorsatz),
        Map::Text("NameZusatz", "NAME_ZUSATZ", &SpenderDTO::NameZusatz),
        Map::Text("Name", "NAME", &SpenderDTO::Name),
        Map::Text("Vorname", "VORNAME", &SpenderDTO::Vorname),
        Map::Date("Geburtsdatum", "GEBURTSDATUM", &SpenderDTO::Geburtsdatum),
        Map::Int("AddressID", "ADRESSE_ID", &SpenderDTO::AdresseID),
        Map::Int("VereinID", "VEREIN_ID", &SpenderDTO::VereinID),
    };
    return map;
}

} // namespace

std::shared_ptr<SpenderDTO> SpenderDTOA::toSpenderDTO(const TClientDataSet &pSpenderEO)
{
    auto s = std::make_shared<SpenderDTO>();
    fields().readRow(*s, pSpenderEO);
    return s;
}

std::shared_ptr<SpenderDTO> SpenderDTOA::toSpenderDTO(const QDomElement &pXMLNode, int)
{
    auto s = std::make_shared<SpenderDTO>();
    fields().readXml(*s, pXMLNode);
    return s;
}

std::shared_ptr<SpenderDTO> SpenderDTOA::toSpenderDTO(int pVereinID, const QString &pSpenderString)
{
    const RecordPieces p(pSpenderString);
    auto s = std::make_shared<SpenderDTO>();
    s->ID = p.integer(0);
    s->SpenderNr = p.integer(1);
    s->Name = p.text(2);
    s->Vorname = p.text(3);
    s->Geburtsdatum = 0;
    s->AdresseID = -1;
    s->VereinID = pVereinID;
    return s;
}

void SpenderDTOA::toSpenderEO(const std::shared_ptr<SpenderDTO> &pSpenderDTO, TClientDataSet &pSpenderEO)
{
    toSpenderEO(pSpenderDTO ? pSpenderDTO->VereinID : 0, pSpenderDTO, pSpenderEO);
}

void SpenderDTOA::toSpenderEO(int pVereinID, const std::shared_ptr<SpenderDTO> &pSpenderDTO,
                              TClientDataSet &pSpenderEO)
{
    fields().writeRow(pSpenderDTO ? *pSpenderDTO : SpenderDTO(), pSpenderEO);
    DTOARow::writeInt(pSpenderEO, "VEREIN_ID", pVereinID);
    DTOARow::touchLastUpdate(pSpenderEO);
}

void SpenderDTOA::toSpenderXMLNode(const std::shared_ptr<SpenderDTO> &pSpenderDTO, QDomElement &pXMLNode)
{
    fields().writeXml(pSpenderDTO ? *pSpenderDTO : SpenderDTO(), pXMLNode);
}
