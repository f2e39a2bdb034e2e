/*
 * Declares the static converters between AbrechnungDTO and its stored forms; the class cannot be
 * constructed and holds no state.
 */
#pragma once

#include "data/DTO_Abrechnung.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Cost-centre share of a booking: ABRECHNUNG row (NUMMER always -1), backup
// record "Abrechnung" and the older record.
class AbrechnungDTOA
{
public:
    AbrechnungDTOA() = delete;

    static std::shared_ptr<AbrechnungDTO> toAbrechnungDTO(const TClientDataSet &pAbrechnungEO);
    // pVersion does not influence the result.
    static std::shared_ptr<AbrechnungDTO> toAbrechnungDTO(const QDomElement &pXMLNode, int pVersion);
    static std::shared_ptr<AbrechnungDTO> toAbrechnungDTO(int pVereinID, const QString &pAbrechnungString);

    // Files the row under the DTO's own VereinID, or under 0 for a null DTO.
    static void toAbrechnungEO(const std::shared_ptr<AbrechnungDTO> &pAbrechnungDTO,
                               TClientDataSet &pAbrechnungEO);
    // pVereinID takes precedence over the VereinID in the DTO.
    static void toAbrechnungEO(int pVereinID, const std::shared_ptr<AbrechnungDTO> &pAbrechnungDTO,
                               TClientDataSet &pAbrechnungEO);

    static void toAbrechnungXMLNode(const std::shared_ptr<AbrechnungDTO> &pAbrechnungDTO, QDomElement &pXMLNode);
};
