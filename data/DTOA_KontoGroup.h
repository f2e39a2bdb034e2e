#pragma once

#include "data/DTO_KontoGroup.h"

#include <QDomElement>

#include <memory>

// Account group nested in an account's backup record ("KontoGroup").
class KontoGroupDTOA
{
public:
    KontoGroupDTOA() = delete;

    static std::shared_ptr<KontoGroupDTO> toKontoGroupDTO(const QDomElement &pXMLNode, int pVersion);
    // Appends "ID" and "Bezeichnung" to the given element.
    static void toPlanungGroupXMLNode(const std::shared_ptr<KontoGroupDTO> &pKontoGroupDTO,
                                      QDomElement &pXMLNode);
};
