/*
 * Declares the planning DAO over the shared helpers for club-year tables. Several overloads differ
 * only in the number of int arguments, so the compiler does not notice arguments given in the
 * wrong order.
 */
#pragma once

#include "data/DAO_Planung.h"
#include "data/DBX_DAO_VereinTabelle.h"

// PlanungDAO over table PLANUNG.
class TPlanungDBXDAO : public TVereinTabelleDBXDAO, public PlanungDAO
{
public:
    explicit TPlanungDBXDAO(const QSqlDatabase &db);

    void insert(const std::shared_ptr<PlanungDTO> &pPlanung) override;
    void insert(const TDTOList<PlanungDTO> &pPlanungList) override;
    void update(const std::shared_ptr<PlanungDTO> &pPlanung) override;
    void deletePlanung(int pVereinID, int pID) override;
    void deletePlanung(int pVereinID) override;
    // Deletes the entries of one cost centre number in one year.
    void deletePlanung(int pVereinID, int pKostenstelleNummer, int pJahr) override;
    void deleteByKostenstelleNummer(int pVereinID, int pKostenstelleNummer) override;
    int getID(int pVereinID) override;
    std::shared_ptr<PlanungDTO> getPlanung(int pVereinID, int pID) override;
    // pPlanungGroupNummer is matched against KONTO_NUMMER.
    std::shared_ptr<PlanungDTO> getPlanung(int pVereinID, int pKostenstelleNummer, int pPlanungGroupNummer) override;
    TDTOList<PlanungDTO> getPlanungListe(int pVereinID) override;
    TDTOList<PlanungDTO> getPlanungListe(int pVereinID, int pKostenstelleNummer, int pJahr) override;
    // Lists the years that have entries for the cost centre, each once and ascending.
    QStringList getPlanungJahrList(int pVereinID, int pKostenstelleNummer) override;

private:
    // Common end of both getPlanungListe overloads; takes the SQL lines with their values already
    // in place.
    TDTOList<PlanungDTO> liste(const QStringList &lines);
};
