/*
 * Implements the address interface on the generic table base, where each row is addressed by
 * club-year and ID. The override at the end sets the lowest ID that the base accepts in list
 * inserts; without it the bound would not be tied to VereinAdresseID.
 */
#pragma once

#include "data/DAO_Adresse.h"
#include "data/DBX_DAO_Basic.h"

// Addresses over table ADRESSE.
class TAdresseDBXDAO : public AdresseDAO, public TBasicDBXDAO
{
public:
    explicit TAdresseDBXDAO(const QSqlDatabase &db);

    void insertAdresse(int pVereinID, const std::shared_ptr<AdresseDTO> &pAdresse) override;
    void insertAdresseList(const TDTOList<AdresseDTO> &pAdresselist) override;
    void updateAdresse(int pVereinID, const std::shared_ptr<AdresseDTO> &pAdresse) override;
    void deleteAdresse(int pVereinID, int pID) override;
    void deleteAdresse(int pVereinID) override;
    int getID(int pVereinID) override;
    std::shared_ptr<AdresseDTO> getAdresse(int pVereinID, int pID) override;
    TDTOList<AdresseDTO> getAdresseList(int pVereinID) override;

protected:
    // The club's own address has the ID 0.
    qint64 niedrigsteListenID() const override { return AdresseDTO::VereinAdresseID; }
};
