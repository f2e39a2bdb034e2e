/*
 * Joins the AbrechnungDAO interface with the shared base for tables whose rows belong to a
 * club-year. The base contributes the row handling, while this class supplies the table name, the
 * conversion of records and the queries that reach into the bookings.
 */
#pragma once

#include "data/DAO_Abrechnung.h"
#include "data/DBX_DAO_VereinTabelle.h"

// AbrechnungDAO over table ABRECHNUNG.
class TAbrechnungDBXDAO : public TVereinTabelleDBXDAO, public AbrechnungDAO
{
public:
    explicit TAbrechnungDBXDAO(const QSqlDatabase &db);

    void insert(const std::shared_ptr<AbrechnungDTO> &pAbrechnung) override;
    void insert(const TDTOList<AbrechnungDTO> &pAbrechnungListe) override;
    void update(const std::shared_ptr<AbrechnungDTO> &pAbrechnung) override;
    void deleteAbrechnung(int pVereinID, int pID) override;
    void deleteAbrechnung(int pVereinID) override;
    void deleteByBuchungID(int pVereinID, int pBuchungID) override;
    int getID(int pVereinID) override;
    std::shared_ptr<AbrechnungDTO> getAbrechnung(int pVereinID, int pID) override;
    TDTOList<AbrechnungDTO> getAbrechnungListe(int pVereinID) override;
    TDTOList<AbrechnungDTO> getAbrechnungListe(int pVereinID, int pKostenstelleNummer, int pKontoNummer) override;
    TDTOList<AbrechnungDTO> getAbrechnungListeByKostenstelleNummer(int pVereinID, int pKostenstelleNummer) override;
    TDTOList<AbrechnungDTO> getAbrechnungListeByBuchungID(int pVereinID, int pBuchungID) override;
    // The result is computed from ABRECHNUNG and BUCHUNG, one entry per counter account and keyed
    // by its number; it does not come from the table PLANUNG.
    TDTOList<PlanungDTO> getSaldoList(int pVereinID, int pKostenstelleNummer) override;
    double getKostenstelleKontoSaldo(int pVereinID, int pKostenstelleNummer, int pKontoNummer) override;
    double getKostenstelleGesamtSaldo(int pVereinID, int pKostenstelleNummer) override;

private:
    // Common end of the list queries: runs the SELECT and keys the objects by ID. The lines have
    // to deliver the full ABRECHNUNG row, because the same converter reads each result.
    TDTOList<AbrechnungDTO> liste(const QStringList &lines);
};
