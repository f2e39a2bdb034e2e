#pragma once

#include "data/DTO_List.h"
#include "data/DTO_Planung.h"

#include <QStringList>

#include <memory>

// Data access of the budget lines (table PLANUNG).
class PlanungDAO
{
public:
    virtual ~PlanungDAO() = default;

    virtual void insert(const std::shared_ptr<PlanungDTO> &pPlanung) = 0;
    virtual void insert(const TDTOList<PlanungDTO> &pPlanungList) = 0;
    virtual void update(const std::shared_ptr<PlanungDTO> &pPlanung) = 0;
    virtual void deletePlanung(int pVereinID, int pID) = 0;
    virtual void deletePlanung(int pVereinID) = 0;
    virtual void deletePlanung(int pVereinID, int pKostenstelleNummer, int pJahr) = 0;
    virtual void deleteByKostenstelleNummer(int pVereinID, int pKostenstelleNummer) = 0;
    virtual int getID(int pVereinID) = 0;
    virtual std::shared_ptr<PlanungDTO> getPlanung(int pVereinID, int pID) = 0;
    // The first line of the cost centre for account pPlanungGroupNummer, of any year.
    virtual std::shared_ptr<PlanungDTO> getPlanung(int pVereinID, int pKostenstelleNummer,
                                                   int pPlanungGroupNummer) = 0;
    // Key: the line's ID.
    virtual TDTOList<PlanungDTO> getPlanungListe(int pVereinID) = 0;
    virtual TDTOList<PlanungDTO> getPlanungListe(int pVereinID, int pKostenstelleNummer, int pJahr) = 0;
    // The planned years of a cost centre, ascending, as texts.
    virtual QStringList getPlanungJahrList(int pVereinID, int pKostenstelleNummer) = 0;
};
