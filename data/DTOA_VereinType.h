/*
 * Declares the static conversions between a club type object and its two outer forms: it is read
 * from both, but written only to the backup element.
 */
#pragma once

#include "data/DTO_VereinType.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Club type: lookup row and the backup record "VereinType".
class VereinTypeDTOA
{
public:
    VereinTypeDTOA() = delete;

    static std::shared_ptr<VereinTypeDTO> toVereinTypeDTO(const TClientDataSet &pVereinTypeEO);
    static void toVereinTypeXMLNode(const std::shared_ptr<VereinTypeDTO> &pVereinTypeDTO,
                                    QDomElement &pVereinTypeXMLNode);
    static std::shared_ptr<VereinTypeDTO> toVereinTypeDTO(const QDomElement &pXMLNode, int pVersion);
};
