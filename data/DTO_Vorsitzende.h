/*
 * Carries the chairman's personal data. The address starts as an empty object that can be filled
 * at once, but the long constructor accepts a null pointer in its place.
 */
#pragma once

#include "data/DTO_Adresse.h"

#include <memory>

// The club's chairman. Geschlecht is the index of the title: 0 "Vorsitzende",
// 1 "Vorsitzender", 2 "Geschäftsführerin", 3 "Geschäftsführer", 4 "Frau", 5 "Herr".
class VorsitzendeDTO : public BaseDTO
{
public:
    int ID = 0;
    // There is no value for "not set": a default-built object already has the title "Vorsitzende".
    int Geschlecht = 0;
    QString NameVorsatz;
    QString NameZusatz;
    QString Name;
    QString Vorname;
    QVRFormat::TDateTime Geburtsdatum = 0;
    std::shared_ptr<AdresseDTO> Adresse = std::make_shared<AdresseDTO>();

    VorsitzendeDTO() = default;
    VorsitzendeDTO(int pID, int pGeschlecht, const QString &pNameVorsatz,
                   const QString &pNameZusatz, const QString &pName, const QString &pVorname,
                   QVRFormat::TDateTime pGeburtsdatum, std::shared_ptr<AdresseDTO> pAdresse)
        : ID(pID), Geschlecht(pGeschlecht), NameVorsatz(pNameVorsatz), NameZusatz(pNameZusatz),
          Name(pName), Vorname(pVorname), Geburtsdatum(pGeburtsdatum), Adresse(std::move(pAdresse))
    {
    }
};
