/*
 * Ties one club-year to its type, chairman, tax office, master data, adviser and address, each
 * held by shared pointer. Copying a VereinDTO copies only these pointers, so both copies then
 * change the same parts.
 */
#pragma once

#include "data/DTO_Berater.h"
#include "data/DTO_Finanzamt.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_VereinType.h"
#include "data/DTO_Vorsitzende.h"

#include <memory>

// One club in one calendar year (a club-year) with its master data. A new
// club-year has ID -1 and the register year 2015.
class VereinDTO : public BaseDTO
{
public:
    int ID = -1;
    QString Name;
    // Text and not a number, so a leading zero as in "05156789" survives.
    QString Nummer;
    int RegisterJahr = 2015;
    std::shared_ptr<VereinTypeDTO> VereinType = std::make_shared<VereinTypeDTO>();
    int Importiert = 0;
    std::shared_ptr<VorsitzendeDTO> Vorsetzende = std::make_shared<VorsitzendeDTO>();
    std::shared_ptr<FinanzamtDTO> Finanzamt = std::make_shared<FinanzamtDTO>();
    std::shared_ptr<StammdatenDTO> Stammdaten = std::make_shared<StammdatenDTO>();
    std::shared_ptr<BeraterDTO> Berater = std::make_shared<BeraterDTO>();
    std::shared_ptr<AdresseDTO> Adresse = std::make_shared<AdresseDTO>();

    VereinDTO() = default;
    // A pointer given here replaces the default object, even when it is null. Only a default-built
    // club-year is sure to have all its parts; other code must test them, as
    // DorvoIni::werteZumSchliessen does with VereinType.
    VereinDTO(int pID, const QString &pName, const QString &pNummer, int pRegisterJahr,
              std::shared_ptr<VereinTypeDTO> pVereinType, int pImportiert,
              std::shared_ptr<VorsitzendeDTO> pVorsetzende,
              std::shared_ptr<FinanzamtDTO> pFinanzamt,
              std::shared_ptr<StammdatenDTO> pStammdaten, std::shared_ptr<BeraterDTO> pBerater,
              std::shared_ptr<AdresseDTO> pAdresse)
        : ID(pID), Name(pName), Nummer(pNummer), RegisterJahr(pRegisterJahr),
          VereinType(std::move(pVereinType)), Importiert(pImportiert),
          Vorsetzende(std::move(pVorsetzende)), Finanzamt(std::move(pFinanzamt)),
          Stammdaten(std::move(pStammdaten)), Berater(std::move(pBerater)),
          Adresse(std::move(pAdresse))
    {
    }
};
