#pragma once

#include "bookkeeping/BO_Base.h"
#include "data/DTO_Abrechnung.h"
#include "data/DTO_Kostenstelle.h"
#include "data/DTO_List.h"
#include "data/DTO_Planung.h"

#include <QStringList>

#include <memory>

class KostenstelleDAO;
class AbrechnungDAO;
class PlanungDAO;

// Business object of cost centres, their booking shares and budget plans.
class BetriebWirtschaftBO : public BaseBO
{
public:
    static BetriebWirtschaftBO *getInstance();

    // Cost centres.
    std::shared_ptr<KostenstelleDTO> getKostenstelleByNummer(int pVereinID, int pKostenstelleNr);
    // Ordered by number; key: number, a blank and the title.
    TDTOList<KostenstelleDTO> getKostenstelleList(int pVereinID);
    int getNextKostenstelleID(int pVereinID);
    void insertKostenstelle(const std::shared_ptr<KostenstelleDTO> &pKostenstelleDTO);
    void updateKostenstelle(const std::shared_ptr<KostenstelleDTO> &pKostenstelleDTO);
    void insertKostenstelleList(const TDTOList<KostenstelleDTO> &pKostenstelleList);
    void deleteKostenstelle(int pVereinID);
    // One cost centre with its plan lines (of every year), in one transaction;
    // its booking shares are left alone.
    void deleteKostenstelle(int pVereinID, int pKostenstelleID);

    // Cost-centre shares of bookings.
    int getNextAbrechnungID(int pVereinID);
    std::shared_ptr<AbrechnungDTO> getAbrechung(int pVereinID, int pAbrechnungID);
    void insertAbrechnung(const std::shared_ptr<AbrechnungDTO> &pAbrechnungDTO);
    void updateAbrechnung(const std::shared_ptr<AbrechnungDTO> &pAbrechnungDTO);
    void insertAbrechnungList(const TDTOList<AbrechnungDTO> &pAbrechnungList);
    void deleteAbrechnung(int pVereinID, int pAbrechnungID);
    void deleteAbrechnung(int pVereinID);
    void deleteAbrechnungByBuchungID(int pVereinID, int pBuchungID);
    TDTOList<AbrechnungDTO> getAbrechnungList(int pVereinID);
    TDTOList<AbrechnungDTO> getAbrechnungList(int pVereinID, int pKostenstelleNummer, int pKontoNummer);
    TDTOList<AbrechnungDTO> getAbrechnungListByKostenstelleNr(int pVereinID, int pKostenstelleNr);
    TDTOList<AbrechnungDTO> getAbrechnungListByBuchungID(int pVereinID, int pBuchungID);
    double getKostenstelleGesamtSaldo(int pVereinID, int pKostenstelleNr);
    double getKostenstelleKontoGesamtSaldo(int pVereinID, int pKostenstelleNummer, int pKontoNummer);

    // Budget plans.
    int getNextPlanungID(int pVereinID);
    std::shared_ptr<PlanungDTO> getPlanung(int pVereinID, int pPlanungID);
    std::shared_ptr<PlanungDTO> getPlanung(int pVereinID, int pKostenstelleNummer, int pPlanungGroupNummer);
    TDTOList<PlanungDTO> getPlanungList(int pVereinID);
    // Settled amounts of the cost centre per counter account.
    TDTOList<PlanungDTO> getPlanungList(int pVereinID, int pKostenstelleNummer);
    TDTOList<PlanungDTO> getPlanungList(int pVereinID, int pKostenstelleNummer, int pJahr);
    QStringList getPlanungJahrList(int pVereinID, int pKostenstelleNummer);
    void insertPlanung(const std::shared_ptr<PlanungDTO> &pPlanung);
    void updatePlanung(const std::shared_ptr<PlanungDTO> &pPlanung);
    void insertPlanungList(const TDTOList<PlanungDTO> &pPlanungList);
    void deletePlanung(int pVereinID, int pID);
    void deletePlanung(int pVereinID);
    void deletePlanung(int pVereinID, int pKostenstelleNummer, int pJahr);

private:
    BetriebWirtschaftBO() = default;
    void datenzugriffHolen();

    KostenstelleDAO *iKostenstelleDAO = nullptr;
    AbrechnungDAO *iAbrechnungDAO = nullptr;
    PlanungDAO *iPlanungDAO = nullptr;
};
