/*
 * Carries one donor row. The address is held as an ID and not as an object, unlike the chairman's
 * in VorsitzendeDTO, so a reader has to look up the AdresseDTO separately, for example in the
 * AdresseList of VereinDatenDTO.
 */
#pragma once

#include "data/DTO_Base.h"

// A donor; AdresseID names the donor's address row.
class SpenderDTO : public BaseDTO
{
public:
    int ID = 0;
    int SpenderNr = 0;
    QString NameVorsatz;
    QString NameZusatz;
    QString Name;
    QString Vorname;
    QVRFormat::TDateTime Geburtsdatum = 0;
    int AdresseID = 0;
    int VereinID = 0;

    SpenderDTO() = default;
    SpenderDTO(int pID, int pSpenderNr, const QString &pNameVorsatz, const QString &pNameZusatz,
               const QString &pName, const QString &pVorname, QVRFormat::TDateTime pGeburtsdatum,
               int pAdresseID, int pVereinID)
        : ID(pID), SpenderNr(pSpenderNr), NameVorsatz(pNameVorsatz), NameZusatz(pNameZusatz),
          Name(pName), Vorname(pVorname), Geburtsdatum(pGeburtsdatum), AdresseID(pAdresseID),
          VereinID(pVereinID)
    {
    }
};
