#pragma once

#include "data/DTO_Kostenstelle.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Cost centre: KOSTENSTELLE row, backup record "Kostenstelle" and the older record.
class KostenstelleDTOA
{
public:
    KostenstelleDTOA() = delete;

    static std::shared_ptr<KostenstelleDTO> toKostenstelleDTO(const TClientDataSet &pKostenstelleEO);
    static std::shared_ptr<KostenstelleDTO> toKostenstelleDTO(const QDomElement &pXMLNode, int pVersion);
    // Piece 3 (the parent's number) must be a whole number; the parent's
    // club-year is composed from it and the club-year ID (EConvertError when
    // that is no whole number).
    static std::shared_ptr<KostenstelleDTO> toKostenstelleDTO(int pVereinID,
                                                              const QString &pKostenstelleString);

    // VEREIN_ID from the club-year argument (the object's VereinID in the
    // two-argument form), G_VEREIN_ID from the object's GVereinID. No
    // LAST_UPDATE_DATE.
    static void toKostenstelleEO(const std::shared_ptr<KostenstelleDTO> &pKostenstelleDTO,
                                 TClientDataSet &pKostenstelleEO);
    static void toKostenstelleEO(int pVereinID, const std::shared_ptr<KostenstelleDTO> &pKostenstelleDTO,
                                 TClientDataSet &pKostenstelleEO);

    static void toKostenstelleXMLNode(const std::shared_ptr<KostenstelleDTO> &pKostenstelleDTO,
                                      QDomElement &pXMLNode);
};
