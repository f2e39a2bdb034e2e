/*
 * Gathers a club-year and its rows in one object that can be handed on as a whole. Records in the
 * lists refer to each other by ID or number, and nothing here checks that the target exists, so
 * code that renumbers one list must adjust the others. Copying the object gives separate lists
 * that still share the same records.
 */
#pragma once

#include "data/DTO_Abrechnung.h"
#include "data/DTO_Adresse.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_EUERKonto.h"
#include "data/DTO_EUERKontoMap.h"
#include "data/DTO_Inventar.h"
#include "data/DTO_InventarKonto.h"
#include "data/DTO_Konto.h"
#include "data/DTO_Kostenstelle.h"
#include "data/DTO_List.h"
#include "data/DTO_Planung.h"
#include "data/DTO_SpendQuittung.h"
#include "data/DTO_Spender.h"
#include "data/DTO_Verein.h"

#include <memory>

// A whole club-year with all its rows, as held in a backup or older data file.
// Lists filled from a file are keyed by the object's ID in decimal, except
// EuerKontoList (Kennzahl) and EuerKontoMapList (getIndex()).
class VereinDatenDTO : public BaseDTO
{
public:
    QString Version;
    // The default -1 stays apart from 0, which DorvoIni::lesen accepts as a valid level.
    int DateiVersion = -1;
    std::shared_ptr<VereinDTO> Verein = std::make_shared<VereinDTO>();
    // Keys are stored beside the objects and do not follow them. If a booking added under "5" gets
    // the ID 9, find("5") still returns it and find("9") finds nothing until it is added again.
    TDTOList<BuchungDTO> BuchungList;
    TDTOList<KontoDTO> KontoList;
    TDTOList<InventarDTO> InventarList;
    TDTOList<InventarKontoDTO> InventarKontoList;
    TDTOList<AbrechnungDTO> AbrechnungList;
    TDTOList<PlanungDTO> PlanungList;
    TDTOList<KostenstelleDTO> KostenstelleList;
    TDTOList<BaseDTO> PlanungGroupList; // always empty
    TDTOList<SpendQuittungDTO> SpendQuittungList;
    TDTOList<SpenderDTO> SpenderList;
    TDTOList<AdresseDTO> AdresseList;
    // Should two entries have the same Kennzahl, find returns the first one; the others are
    // reached only by going through the list.
    TDTOList<EUERKontoDTO> EuerKontoList;
    TDTOList<EUERKontoMapDTO> EuerKontoMapList;

    VereinDatenDTO() = default;
    // The lists are taken by value and then moved. A caller that passes a named list pays for a
    // copy of its entries, not of the records, and avoids even that with std::move.
    VereinDatenDTO(const QString &pVersion, int pDateiVersion, std::shared_ptr<VereinDTO> pVerein,
                   TDTOList<BuchungDTO> pBuchungList, TDTOList<KontoDTO> pKontoList,
                   TDTOList<InventarDTO> pInventarList,
                   TDTOList<InventarKontoDTO> pInventarKontoList,
                   TDTOList<AbrechnungDTO> pAbrechnungList, TDTOList<PlanungDTO> pPlanungList,
                   TDTOList<KostenstelleDTO> pKostenstelleList,
                   TDTOList<BaseDTO> pPlanungGroupList,
                   TDTOList<SpendQuittungDTO> pSpendQuittungList,
                   TDTOList<SpenderDTO> pSpenderList, TDTOList<AdresseDTO> pAdresseList,
                   TDTOList<EUERKontoDTO> pEuerKontoList,
                   TDTOList<EUERKontoMapDTO> pEuerKontoMapList)
        : Version(pVersion), DateiVersion(pDateiVersion), Verein(std::move(pVerein)),
          BuchungList(std::move(pBuchungList)), KontoList(std::move(pKontoList)),
          InventarList(std::move(pInventarList)), InventarKontoList(std::move(pInventarKontoList)),
          AbrechnungList(std::move(pAbrechnungList)), PlanungList(std::move(pPlanungList)),
          KostenstelleList(std::move(pKostenstelleList)),
          PlanungGroupList(std::move(pPlanungGroupList)),
          SpendQuittungList(std::move(pSpendQuittungList)), SpenderList(std::move(pSpenderList)),
          AdresseList(std::move(pAdresseList)), EuerKontoList(std::move(pEuerKontoList)),
          EuerKontoMapList(std::move(pEuerKontoMapList))
    {
    }
};
