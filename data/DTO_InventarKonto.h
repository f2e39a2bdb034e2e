#pragma once

#include "data/DTO_InventarGroup.h"

#include <memory>

// Asset account of a club-year or of a template. A fresh object has no
// group; every converter that reads one gives it one.
class InventarKontoDTO : public BaseDTO
{
public:
    int ID = 0;
    int InventarNr = 0;
    QString Bezeichnung;
    double AFA = 0;
    int Jahre = 0;
    int Art = 0;
    std::shared_ptr<InventarGroupDTO> InventarGroup;
    int SollDrucken = 0;
    int IstManuell = 0;
    int VereinID = 0;

    InventarKontoDTO() = default;
    InventarKontoDTO(int pID, int pInventarNr, const QString &pBezeichnung, double pAFA,
                     int pJahre, int pArt, std::shared_ptr<InventarGroupDTO> pInventarGroup,
                     int pSollDrucken, int pIstManuell, int pVereinID)
        : ID(pID), InventarNr(pInventarNr), Bezeichnung(pBezeichnung), AFA(pAFA), Jahre(pJahre),
          Art(pArt), InventarGroup(std::move(pInventarGroup)), SollDrucken(pSollDrucken),
          IstManuell(pIstManuell), VereinID(pVereinID)
    {
    }
};
