#include "data/DTOA_Kostenstelle.h"

#include "data/DTOA_FieldMap.h"

using namespace DTOAValues;

namespace {

using Map = TFieldMap<KostenstelleDTO>;

const Map &fields()
{
    static const Map map{
        Map::Int("ID", "ID", &KostenstelleDTO::ID),
        Map::Int("Nummer", "NUMMER", &KostenstelleDTO::Nummer),
        Map::Text("Bezeichnung", "BEZEICHNUNG", &KostenstelleDTO::Bezeichnung),
        Map::Date("DatumBegin", "DATUM_START", &KostenstelleDTO::DatumBegin),
        Map::Date("DatumEnde", "DATUM_ENDE", &KostenstelleDTO::DatumEnde),
        Map::Int("GKostenstelleID", "G_KOSTENSTELLE_NUMMER", &KostenstelleDTO::GKostenstelleNmmer),
        Map::Int("GVereinID", "G_VEREIN_ID", &KostenstelleDTO::GVereinID),
        Map::Int("VereinID", "VEREIN_ID", &KostenstelleDTO::VereinID),
    };
    return map;
}

} // namespace

std::shared_ptr<KostenstelleDTO> KostenstelleDTOA::toKostenstelleDTO(const TClientDataSet &pKostenstelleEO)
{
    auto k = std::make_shared<KostenstelleDTO>();
    fields().readRow(*k, pKostenstelleEO);
    return k;
}

std::shared_ptr<KostenstelleDTO> KostenstelleDTOA::toKostenstelleDTO(const QDomElement &pXMLNode, int)
{
    auto k = std::make_shared<KostenstelleDTO>();
    fields().readXml(*k, pXMLNode);
    return k;
}

std::shared_ptr<KostenstelleDTO> KostenstelleDTOA::toKostenstelleDTO(int pVereinID,
                                                                    const QString &pKostenstelleString)
{
    const RecordPieces p(pKostenstelleString);
    auto k = std::make_shared<KostenstelleDTO>();
    k->ID = p.integer(0);
    k->Nummer = p.integer(1);
    k->Bezeichnung = p.text(2);
    k->DatumBegin = 0;
    k->DatumEnde = 0;
    const QString parent = p.text(3);
    k->GKostenstelleNmmer = readIntStrict(parent);
    if (parent == QLatin1String("-1"))
        k->GVereinID = -1;
    else // year digits of the parent's number, then the club-year ID without its year
        k->GVereinID = readIntStrict(parent.mid(2, 2) + QString::number(pVereinID).mid(2));
    k->VereinID = pVereinID;
    return k;
}

void KostenstelleDTOA::toKostenstelleEO(const std::shared_ptr<KostenstelleDTO> &pKostenstelleDTO,
                                        TClientDataSet &pKostenstelleEO)
{
    toKostenstelleEO(pKostenstelleDTO ? pKostenstelleDTO->VereinID : 0, pKostenstelleDTO, pKostenstelleEO);
}

void KostenstelleDTOA::toKostenstelleEO(int pVereinID,
                                        const std::shared_ptr<KostenstelleDTO> &pKostenstelleDTO,
                                        TClientDataSet &pKostenstelleEO)
{
    fields().writeRow(pKostenstelleDTO ? *pKostenstelleDTO : KostenstelleDTO(), pKostenstelleEO);
    DTOARow::writeInt(pKostenstelleEO, "VEREIN_ID", pVereinID);
}

void KostenstelleDTOA::toKostenstelleXMLNode(const std::shared_ptr<KostenstelleDTO> &pKostenstelleDTO,
                                             QDomElement &pXMLNode)
{
    fields().writeXml(pKostenstelleDTO ? *pKostenstelleDTO : KostenstelleDTO(), pXMLNode);
}
