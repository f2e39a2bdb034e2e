#pragma once

#include "data/DTO_Finanzamt.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Tax office: FINANZAMT row, backup record "Finanzamt" (its address in
// "Address") and the older master record.
class FinanzamtDTOA
{
public:
    FinanzamtDTOA() = delete;

    // The address is given by its ID only (a fresh object).
    static std::shared_ptr<FinanzamtDTO> toFinanzamtDTO(const TClientDataSet &pFinanzamt);
    static void toFinanzamtEO(int pVereinID, const std::shared_ptr<FinanzamtDTO> &pFinanzamtDTO,
                              TClientDataSet &pFinanzamtEO);

    static void toFinanzamtXMLNode(const std::shared_ptr<FinanzamtDTO> &pFinanzamtDTO,
                                   QDomElement &lXMLNode);
    static std::shared_ptr<FinanzamtDTO> toFinanzamtDTO(const QDomElement &pXMLNode, int pVersion);

    static std::shared_ptr<FinanzamtDTO> toFinanzamtDTO(int pVereinID, const QString &pStammdatenString);
};
