#pragma once

#include "data/DTO_Spender.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Donor: SPENDER row, backup record "Spender" and the older record.
class SpenderDTOA
{
public:
    SpenderDTOA() = delete;

    static std::shared_ptr<SpenderDTO> toSpenderDTO(const TClientDataSet &pSpenderEO);
    static std::shared_ptr<SpenderDTO> toSpenderDTO(const QDomElement &pXMLNode, int pVersion);
    // The older record has no date of birth: the donor gets none (0).
    static std::shared_ptr<SpenderDTO> toSpenderDTO(int pVereinID, const QString &pSpenderString);

    static void toSpenderEO(const std::shared_ptr<SpenderDTO> &pSpenderDTO, TClientDataSet &pSpenderEO);
    static void toSpenderEO(int pVereinID, const std::shared_ptr<SpenderDTO> &pSpenderDTO,
                            TClientDataSet &pSpenderEO);

    static void toSpenderXMLNode(const std::shared_ptr<SpenderDTO> &pSpenderDTO, QDomElement &pXMLNode);
};
