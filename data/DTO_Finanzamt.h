#pragma once

#include "data/DTO_Adresse.h"

#include <memory>

// The club-year's tax office.
class FinanzamtDTO : public BaseDTO
{
public:
    int ID = 0;
    QString Nummer;
    QString Bezeichnung;
    QString LandNummer;
    QString LandName;
    std::shared_ptr<AdresseDTO> Adresse = std::make_shared<AdresseDTO>();

    FinanzamtDTO() = default;
    FinanzamtDTO(int pID, const QString &pNummer, const QString &pBezeichnung,
                 const QString &pLandNummer, const QString &pLandName,
                 std::shared_ptr<AdresseDTO> pAdresse)
        : ID(pID), Nummer(pNummer), Bezeichnung(pBezeichnung), LandNummer(pLandNummer),
          LandName(pLandName), Adresse(std::move(pAdresse))
    {
    }
};
