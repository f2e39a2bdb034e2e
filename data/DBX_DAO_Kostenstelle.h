/*
 * Declares the cost centre DAO, built from the shared helpers for club-year tables and the
 * KostenstelleDAO interface. Rows are addressed by club-year plus ID or club-year plus number.
 */
#pragma once

#include "data/DAO_Kostenstelle.h"
#include "data/DBX_DAO_VereinTabelle.h"

// KostenstelleDAO over table KOSTENSTELLE.
class TKostenstelleDBXDAO : public TVereinTabelleDBXDAO, public KostenstelleDAO
{
public:
    explicit TKostenstelleDBXDAO(const QSqlDatabase &db);

    void insert(const std::shared_ptr<KostenstelleDTO> &pKostenstelle) override;
    void insert(const TDTOList<KostenstelleDTO> &pKostenstelleList) override;
    void update(const std::shared_ptr<KostenstelleDTO> &pKostenstelle) override;
    void deleteKostenstelle(int pVereinID, int pID) override;
    // Removes the cost centres of the whole club-year, unlike the overload with an ID.
    void deleteKostenstelle(int pVereinID) override;
    int getID(int pVereinID) override;
    std::shared_ptr<KostenstelleDTO> getKostenstelle(int pVereinID, int pID) override;
    // Takes the value of column NUMMER, not the ID.
    std::shared_ptr<KostenstelleDTO> getKostenstelleByNummer(int pVereinID, int pNummer) override;
    TDTOList<KostenstelleDTO> getKostenstelleListe(int pVereinID) override;
};
