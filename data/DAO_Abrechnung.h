#pragma once

#include "data/DTO_Abrechnung.h"
#include "data/DTO_List.h"
#include "data/DTO_Planung.h"

#include <memory>

// Data access of the cost-centre shares of bookings (table ABRECHNUNG).
class AbrechnungDAO
{
public:
    virtual ~AbrechnungDAO() = default;

    virtual void insert(const std::shared_ptr<AbrechnungDTO> &pAbrechnung) = 0;
    virtual void insert(const TDTOList<AbrechnungDTO> &pAbrechnungListe) = 0;
    virtual void update(const std::shared_ptr<AbrechnungDTO> &pAbrechnung) = 0;
    virtual void deleteAbrechnung(int pVereinID, int pID) = 0;
    virtual void deleteAbrechnung(int pVereinID) = 0;
    virtual void deleteByBuchungID(int pVereinID, int pBuchungID) = 0;
    virtual int getID(int pVereinID) = 0;
    virtual std::shared_ptr<AbrechnungDTO> getAbrechnung(int pVereinID, int pID) = 0;
    // Lists keyed by the share's ID.
    virtual TDTOList<AbrechnungDTO> getAbrechnungListe(int pVereinID) = 0;
    // Shares of one cost centre whose booking has counter account pKontoNummer.
    virtual TDTOList<AbrechnungDTO> getAbrechnungListe(int pVereinID, int pKostenstelleNummer,
                                                       int pKontoNummer) = 0;
    virtual TDTOList<AbrechnungDTO> getAbrechnungListeByKostenstelleNummer(int pVereinID,
                                                                           int pKostenstelleNummer) = 0;
    virtual TDTOList<AbrechnungDTO> getAbrechnungListeByBuchungID(int pVereinID, int pBuchungID) = 0;
    // Allocated sum per counter account of one cost centre as budget lines:
    // ID, year and account number hold the counter account, the amount the
    // sum, the remark the account's title. Key: the account number.
    virtual TDTOList<PlanungDTO> getSaldoList(int pVereinID, int pKostenstelleNummer) = 0;
    virtual double getKostenstelleKontoSaldo(int pVereinID, int pKostenstelleNummer,
                                             int pKontoNummer) = 0;
    virtual double getKostenstelleGesamtSaldo(int pVereinID, int pKostenstelleNummer) = 0;
};
