/*
 * Declares the donation receipt DAO over the shared helpers for club-year tables. Beside its own
 * ID, a receipt can be reached through its booking or its donor.
 */
#pragma once

#include "data/DAO_SpendQuittung.h"
#include "data/DBX_DAO_VereinTabelle.h"

// SpendQuittungDAO over table SPEND_QUITTUNG.
class TSpendQuittungDBXDAO : public TVereinTabelleDBXDAO, public SpendQuittungDAO
{
public:
    explicit TSpendQuittungDBXDAO(const QSqlDatabase &db);

    void insert(const std::shared_ptr<SpendQuittungDTO> &pSpendQuittung) override;
    void insert(const TDTOList<SpendQuittungDTO> &pSpendQuittungList) override;
    void update(const std::shared_ptr<SpendQuittungDTO> &pSpendQuittung) override;
    void deleteSpendQuittung(int pVereinID, int pID) override;
    void deleteSpendQuittung(int pVereinID) override;
    // Deletes by the booking's ID, not the receipt's.
    void deleteByBuchungID(int pVereinID, int pBuchungID) override;
    int getID(int pVereinID) override;
    std::shared_ptr<SpendQuittungDTO> getSpendQuittung(int pVereinID, int pID) override;
    // Looks up by BUCHUNG_ID within the club-year.
    std::shared_ptr<SpendQuittungDTO> getSpendQuittungByBuchungID(int pVereinID, int pBuchungID) override;
    TDTOList<SpendQuittungDTO> getSpendQuittungListe(int pVereinID) override;
    // Narrows the list to one donor through SPENDER_ID.
    TDTOList<SpendQuittungDTO> getSpendQuittungListe(int pVereinID, int pSpenderID) override;

private:
    // Reads the rows for both getSpendQuittungListe overloads and keys them by receipt ID.
    TDTOList<SpendQuittungDTO> liste(const QStringList &lines);
};
