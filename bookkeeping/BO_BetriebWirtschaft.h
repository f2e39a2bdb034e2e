#pragma once

#include "bookkeeping/BO_Base.h"
#include "data/DTO_Abrechnung.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_Kostenstelle.h"
#include "data/DTO_List.h"
#include "data/DTO_Planung.h"

#include <QList>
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
    // How much of the booking is assigned to cost centres (0 without shares).
    double getAbrechnungBetragByBuchungID(int pVereinID, int pBuchungID);
    // Stores the information booking of a manual amount and assigns all of it
    // to the cost centre, in one transaction; returns the new share.
    std::shared_ptr<AbrechnungDTO> insertManuellerBetrag(const std::shared_ptr<BuchungDTO> &pBuchung,
                                                         int pKostenstelleNummer);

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
    // In one transaction: deletes the cost centre's plans of pLoeschJahre,
    // then replaces the plan of each of pZielJahre by copies of pQuelle (new
    // IDs, club-year pVereinID, the target year; account, amount and remark kept).
    void uebernehmenPlanung(int pVereinID, int pKostenstelleNummer, const QList<int> &pLoeschJahre,
                            const QList<int> &pZielJahre, const TDTOList<PlanungDTO> &pQuelle);

private:
    BetriebWirtschaftBO() = default;
    void datenzugriffHolen();

    KostenstelleDAO *iKostenstelleDAO = nullptr;
    AbrechnungDAO *iAbrechnungDAO = nullptr;
    PlanungDAO *iPlanungDAO = nullptr;
};
