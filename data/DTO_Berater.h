#pragma once

#include "data/DTO_Adresse.h"

#include <memory>

// The club's tax adviser.
class BeraterDTO : public BaseDTO
{
public:
    int ID = 0;
    QString NameVorsatz;
    QString NameZusatz;
    QString Name;
    QString Vorname;
    QVRFormat::TDateTime Geburtsdatum = 0;
    QString BerufBezeichnung;
    QString Mandant;
    std::shared_ptr<AdresseDTO> Adresse = std::make_shared<AdresseDTO>();

    BeraterDTO() = default;
    BeraterDTO(int pID, const QString &pNameVorsatz, const QString &pNameZusatz,
               const QString &pName, const QString &pVorname, QVRFormat::TDateTime pGeburtsdatum,
               const QString &pBerufBezeichnung, const QString &pMandant,
               std::shared_ptr<AdresseDTO> pAdresse)
        : ID(pID), NameVorsatz(pNameVorsatz), NameZusatz(pNameZusatz), Name(pName),
          Vorname(pVorname), Geburtsdatum(pGeburtsdatum), BerufBezeichnung(pBerufBezeichnung),
          Mandant(pMandant), Adresse(std::move(pAdresse))
    {
    }
};
