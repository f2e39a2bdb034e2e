#pragma once

#include "data/DTO_SpendQuittung.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Donation receipt: SPEND_QUITTUNG row, backup record "SpendQuittung" and the older record.
class SpendQuittungDTOA
{
public:
    SpendQuittungDTOA() = delete;

    static std::shared_ptr<SpendQuittungDTO> toSpendQuittungDTO(const TClientDataSet &pSpendQuittungEO);
    static std::shared_ptr<SpendQuittungDTO> toSpendQuittungDTO(const QDomElement &pXMLNode, int pVersion);
    static std::shared_ptr<SpendQuittungDTO> toSpendQuittungDTO(int pVereinID,
                                                                const QString &pSpendQuittungString);

    static void toSpendQuittungEO(const std::shared_ptr<SpendQuittungDTO> &pSpendQuittungDTO,
                                  TClientDataSet &pSpendQuittungEO);
    static void toSpendQuittungEO(int pVereinID, const std::shared_ptr<SpendQuittungDTO> &pSpendQuittungDTO,
                                  TClientDataSet &pSpendQuittungEO);

    static void toSpendQuittungXMLNode(const std::shared_ptr<SpendQuittungDTO> &pSpendQuittungDTO,
                                       QDomElement &pXMLNode);
};
