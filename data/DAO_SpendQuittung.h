/*
 * Declares the abstract access to donation receipts, so that callers handle receipt objects
 * without knowing the SQL behind them. Each read and delete is bound to a club-year through
 * pVereinID, whereas inserts and updates receive nothing but the object or the list.
 */
#pragma once

#include "data/DTO_List.h"
#include "data/DTO_SpendQuittung.h"

#include <memory>

// Data access of the donation receipts (table SPEND_QUITTUNG).
class SpendQuittungDAO
{
public:
    virtual ~SpendQuittungDAO() = default;

    virtual void insert(const std::shared_ptr<SpendQuittungDTO> &pSpendQuittung) = 0;
    virtual void insert(const TDTOList<SpendQuittungDTO> &pSpendQuittungList) = 0;
    virtual void update(const std::shared_ptr<SpendQuittungDTO> &pSpendQuittung) = 0;
    virtual void deleteSpendQuittung(int pVereinID, int pID) = 0;
    virtual void deleteSpendQuittung(int pVereinID) = 0;
    // Addresses the receipt through its booking, for callers that know the booking's ID and not
    // the receipt's own.
    virtual void deleteByBuchungID(int pVereinID, int pBuchungID) = 0;
    virtual int getID(int pVereinID) = 0;
    virtual std::shared_ptr<SpendQuittungDTO> getSpendQuittung(int pVereinID, int pID) = 0;
    virtual std::shared_ptr<SpendQuittungDTO> getSpendQuittungByBuchungID(int pVereinID, int pBuchungID) = 0;
    // Lists keyed by the receipt's ID.
    virtual TDTOList<SpendQuittungDTO> getSpendQuittungListe(int pVereinID) = 0;
    virtual TDTOList<SpendQuittungDTO> getSpendQuittungListe(int pVereinID, int pSpenderID) = 0;
};
