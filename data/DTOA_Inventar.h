/*
 * Declares the conversions of an asset, with InventarDTO as the common form: rows and backup
 * elements work in both directions, the older text record is only read.
 */
#pragma once

#include "data/DTO_Inventar.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Asset: INVENTAR row, backup record "Inventar" and the older record.
class InventarDTOA
{
public:
    InventarDTOA() = delete;

    static std::shared_ptr<InventarDTO> toInventarDTO(const TClientDataSet &pInventarEO);
    // The club-year comes from pVereinID, not from the record.
    static std::shared_ptr<InventarDTO> toInventarDTO(int pVereinID, const QString &pInventarString);
    static std::shared_ptr<InventarDTO> toInventarDTO(const QDomElement &pXMLNode, int pVersion);

    static void toInventarEO(const std::shared_ptr<InventarDTO> &pInventarDTO, TClientDataSet &pInventarEO);
    // pVereinID takes precedence over the object's VereinID, which stays unchanged.
    static void toInventarEO(int pVereinID, const std::shared_ptr<InventarDTO> &pInventarDTO,
                             TClientDataSet &pInventarEO);

    static void toInventarXMLNode(const std::shared_ptr<InventarDTO> &pInventarDTO, QDomElement &pXMLNode);
};
