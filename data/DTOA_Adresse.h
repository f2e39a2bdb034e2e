#pragma once

#include "data/DTO_Adresse.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Address: ADRESSE row, backup record ("Adresse"/"Address") and the address
// parts of older master (kind 1) and donor (kind 2) records.
class AdresseDTOA
{
public:
    AdresseDTOA() = delete;

    static constexpr int ArtVerein = 1;
    static constexpr int ArtSpender = 2;

    static std::shared_ptr<AdresseDTO> toAdresseDTO(const TClientDataSet &pAdresseEO);
    static void toAdresseEO(int pVereinID, const std::shared_ptr<AdresseDTO> &pAdresseDTO,
                            TClientDataSet &pAdresseEO);
    static void toAdresseEO(const std::shared_ptr<AdresseDTO> &pAdresseDTO, TClientDataSet &pAdresseEO);

    static void toAdresseXMLNode(const std::shared_ptr<AdresseDTO> &pAdresseDTO, QDomElement &pXMLNode);
    static std::shared_ptr<AdresseDTO> toAdresseDTO(const QDomElement &pXMLNode, int pVersion);

    // Older record; nullptr for any kind other than 1 and 2. A donor's
    // address takes the donor's ID plus 3, so the ID must be a whole number
    // above 0 (EConvertError otherwise) and never meets the fixed IDs 0 to 3.
    static std::shared_ptr<AdresseDTO> toAdresseDTO(int pVereinID, const QString &pString,
                                                    int pAddresseArt);
};
