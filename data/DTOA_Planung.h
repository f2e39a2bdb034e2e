#pragma once

#include "data/DTO_Planung.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Budget line: PLANUNG row, backup record "Planung" and
// the older record, which shares its section with records of another kind.
class PlanungDTOA
{
public:
    PlanungDTOA() = delete;

    static std::shared_ptr<PlanungDTO> toPlanungDTO(const TClientDataSet &pPlanungEO);
    static std::shared_ptr<PlanungDTO> toPlanungDTO(const QDomElement &pXMLNode, int pVersion);
    // nullptr when piece 8 is not 1 (the record is no budget line).
    static std::shared_ptr<PlanungDTO> toPlanungDTO(int pVereinID, const QString &pPlanungString,
                                                    int pPlanungJahr);

    static void toPlanungEO(const std::shared_ptr<PlanungDTO> &pPlanungDTO, TClientDataSet &pPlanungEO);
    static void toPlanungEO(int pVereinID, const std::shared_ptr<PlanungDTO> &pPlanungDTO,
                            TClientDataSet &pPlanungEO);

    static void toPlanungXMLNode(const std::shared_ptr<PlanungDTO> &pPlanungDTO, QDomElement &pXMLNode);
};
