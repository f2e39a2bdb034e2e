#pragma once

#include "data/DTO_InventarKonto.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Asset account: INVENTAR_KONTO row, backup record "InventarKonto"
// and the older record. The group travels as its ID.
class InventarKontoDTOA
{
public:
    InventarKontoDTOA() = delete;

    static std::shared_ptr<InventarKontoDTO> toInventarKontoDTO(const TClientDataSet &pInventarKontoEO);
    static std::shared_ptr<InventarKontoDTO> toInventarKontoDTO(const QDomElement &pXMLNode, int pVersion);
    static std::shared_ptr<InventarKontoDTO> toInventarKontoDTO(int pVereinID,
                                                                const QString &pInventarKontoString);

    static void toInventarKontoEO(const std::shared_ptr<InventarKontoDTO> &pInventarKonto,
                                  TClientDataSet &pInventarKontoEO);
    static void toInventarKontoEO(int pVereinID, const std::shared_ptr<InventarKontoDTO> &pInventarKonto,
                                  TClientDataSet &pInventarKontoEO);

    // "VereinID" holds the club-year the account belongs to (its VereinID).
    static void toInventarKontoXMLNode(const std::shared_ptr<InventarKontoDTO> &pInventarKonto,
                                       QDomElement &pXMLNode);
};
