#pragma once

#include "data/DTO_Freistellungsbescheinigung.h"

#include <QDomElement>

#include <memory>

// Exemption notice record of backup files below version 15 (read only).
class FreistellungsbescheinigungDTOA
{
public:
    FreistellungsbescheinigungDTOA() = delete;

    static std::shared_ptr<FreistellungsbescheinigungDTO>
    toFreistellungsbescheinigungDTO(const QDomElement &pXMLNode, int pVersion);
};
