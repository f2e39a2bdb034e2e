#include "data/DTOA_Planung.h"

#include "data/DTOA_FieldMap.h"

using namespace DTOAValues;

namespace {

using Map = TFieldMap<PlanungDTO>;

const Map &fields()
{
    static const Map map{
        Map::Int("ID", "ID", &PlanungDTO::ID),
        Map::Int("Jahr", "JAHR", &PlanungDTO::Jahr),
        Map::Int("KontoNummer", "KONTO_NUMMER", &PlanungDTO::KontoNummer),
        Map::Int("KostenstelleNummer", "KOSTENSTELLE_NUMMER", &PlanungDTO::KostenstelleNummer),
        Map::Amount("PlanBetrag", "PLAN_BETRAG", &PlanungDTO::PlanBetrag),
        Map::Text("Bemerkung", "BEMERKUNG", &PlanungDTO::Bemerkung),
        Map::Int("VereinID", "VEREIN_ID", &PlanungDTO::VereinID),
    };
    return map;
}

} // namespace

std::shared_ptr<PlanungDTO> PlanungDTOA::toPlanungDTO(const TClientDataSet &pPlanungEO)
{
    auto p = std::make_shared<PlanungDTO>();
    fields().readRow(*p, pPlanungEO);
    return p;
}

std::shared_ptr<PlanungDTO> PlanungDTOA::toPlanungDTO(const QDomElement &pXMLNode, int)
{
    auto p = std::make_shared<PlanungDTO>();
    fields().readXml(*p, pXMLNode);
    return p;
}

std::shared_ptr<PlanungDTO> PlanungDTOA::toPlanungDTO(int pVereinID, const QString &pPlanungString,
                                                      int pPlanungJahr)
{
    const RecordPieces s(pPlanungString);
    if (s.integer(8) != 1)
        return nullptr;
    auto p = std::make_shared<PlanungDTO>();
    p->ID = s.integer(0);
    p->KontoNummer = s.integer(3);
    p->PlanBetrag = s.number(6);
    p->Bemerkung = s.text(7);
    p->KostenstelleNummer = s.integer(9);
    p->Jahr = pPlanungJahr;
    p->VereinID = pVereinID;
    return p;
}

void PlanungDTOA::toPlanungEO(const std::shared_ptr<PlanungDTO> &pPlanungDTO, TClientDataSet &pPlanungEO)
{
    toPlanungEO(pPlanungDTO ? pPlanungDTO->VereinID : 0, pPlanungDTO, pPlanungEO);
}

void PlanungDTOA::toPlanungEO(int pVereinID, const std::shared_ptr<PlanungDTO> &pPlanungDTO,
                              TClientDataSet &pPlanungEO)
{
    fields().writeRow(pPlanungDTO ? *pPlanungDTO : PlanungDTO(), pPlanungEO);
    DTOARow::writeInt(pPlanungEO, "VEREIN_ID", pVereinID);
    DTOARow::touchLastUpdate(pPlanungEO);
}

void PlanungDTOA::toPlanungXMLNode(const std::shared_ptr<PlanungDTO> &pPlanungDTO, QDomElement &pXMLNode)
{
    fields().writeXml(pPlanungDTO ? *pPlanungDTO : PlanungDTO(), pXMLNode);
}
