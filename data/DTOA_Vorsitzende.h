#pragma once

#include "data/DTO_Vorsitzende.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Chairman: VORSITZENDE row, backup record "Vorsitzend", the older master
// record and the one-line text of the tax declarations.
class VorsitzendeDTOA
{
public:
    VorsitzendeDTOA() = delete;

    // The address is given by its ID only (a fresh object).
    static std::shared_ptr<VorsitzendeDTO> toVorsitzendeDTO(const TClientDataSet &pVorsitzendeEO);
    static void toVorsitzendeEO(int pVereinID, const std::shared_ptr<VorsitzendeDTO> &pVorsitzendeDTO,
                                TClientDataSet &pVorsitzendeEO);

    static void toVorsitzendeXMLNode(const std::shared_ptr<VorsitzendeDTO> &pVorsitzendeDTO,
                                     QDomElement &lXMLNode);
    static std::shared_ptr<VorsitzendeDTO> toVorsitzendeDTO(const QDomElement &pXMLNode, int pVersion);

    static std::shared_ptr<VorsitzendeDTO> toVorsitzendeDTO(int pVereinID,
                                                            const QString &pStammdatenString);

    static QString toVorsitzendeString(const std::shared_ptr<VorsitzendeDTO> &pVorsitzendeDTO);

    // Title text of a Geschlecht code; "Frau" for unknown codes.
    static QString titel(int pGeschlecht);
};
