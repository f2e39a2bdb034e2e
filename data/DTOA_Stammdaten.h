#pragma once

#include "data/DTO_Stammdaten.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Master data: STAMMDATEN row, backup record "Stammdaten" and the older
// master record. The certificate PIN reaches rows only in protected form and
// backups never; a stored value that cannot be unprotected counts as no PIN.
class StammdatenDTOA
{
public:
    StammdatenDTOA() = delete;

    static std::shared_ptr<StammdatenDTO> toStammdatenDTO(const TClientDataSet &pStammdatenEO);
    static void toStammdatenEO(int pVereinID, const std::shared_ptr<StammdatenDTO> &pStammdatenDTO,
                               TClientDataSet &pStammdatenEO);

    static void toStammdateXMLNode(const std::shared_ptr<StammdatenDTO> &pStammdatenDTO,
                                   QDomElement &pXMLNode);
    static std::shared_ptr<StammdatenDTO> toStammdatenDTO(const QDomElement &pXMLNode, int pVersion);

    static std::shared_ptr<StammdatenDTO> toStammdatenDTO(int pVereinID,
                                                          const QString &pStammdatenString);
};
