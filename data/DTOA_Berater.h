#pragma once

#include "data/DTO_Berater.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Tax adviser: BERATER row and backup record "Berater".
class BeraterDTOA
{
public:
    BeraterDTOA() = delete;

    // The address is given by its ID only (a fresh object).
    static std::shared_ptr<BeraterDTO> toBeraterDTO(const TClientDataSet &pBeraterEO);
    static void toBeraterEO(int pVereinID, const std::shared_ptr<BeraterDTO> &pBeraterDTO,
                            TClientDataSet &pBeraterEO);

    static void toBeraterXMLNode(const std::shared_ptr<BeraterDTO> &pBeraterDTO, QDomElement &pXMLNode);
    static std::shared_ptr<BeraterDTO> toBeraterDTO(const QDomElement &pXMLNode, int pVersion);
};
