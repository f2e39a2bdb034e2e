#pragma once

#include "bookkeeping/BO_Base.h"
#include "data/DTO_List.h"
#include "data/DTO_SpendQuittung.h"
#include "data/DTO_Spender.h"

#include <memory>

class SpenderDAO;
class SpendQuittungDAO;

// Business object of the donors and their donation receipts.
class SpendBO : public BaseBO
{
public:
    static SpendBO *getInstance();

    // Donors.
    // The donor number: register year x 100000 + the donor's ID.
    static int getSpenderNummer(int pRegisterJahr, int pSpenderID);
    int getNextSpenderID(int pVereinID);
    std::shared_ptr<SpenderDTO> getSpender(int pVereinID, int pSpenderID);
    std::shared_ptr<SpenderDTO> getSpender(int pVereinID, const QString &pName, const QString &pVorname);
    TDTOList<SpenderDTO> getSpenderList(int pVereinID);
    void insertSpender(const std::shared_ptr<SpenderDTO> &pSpender);
    void insertSpenderList(const TDTOList<SpenderDTO> &pSpender);
    void updateSpender(const std::shared_ptr<SpenderDTO> &pSpender);
    void deleteSpender(int pVereinID);
    void deleteSpender(int pVereinID, int pSpenderID);
    // The donor of that name and first name (both trimmed, compared exactly), or -1.
    int sucheSpender(int pVereinID, const QString &pName, const QString &pVorname);
    // The donor whose running number (ID) or donor number is pNummer, or -1.
    int sucheSpender(int pVereinID, int pNummer);

    // Donation receipts.
    int getNextSpendQuittungID(int pVereinID);
    std::shared_ptr<SpendQuittungDTO> getSpendQuittung(int pVereinID, int pSpendQuittungID);
    std::shared_ptr<SpendQuittungDTO> getSpendQuittungByBuchungID(int pVereinID, int pBuchungID);
    TDTOList<SpendQuittungDTO> getSpendQuittungListe(int pVereinID);
    TDTOList<SpendQuittungDTO> getSpendQuittungListe(int pVereinID, int pSpenderID);
    void insertSpendQuittung(const std::shared_ptr<SpendQuittungDTO> &pSpendQuittung);
    void insertSpendQuittungList(const TDTOList<SpendQuittungDTO> &pSpendQuittungList);
    void updateSpendQuittung(const std::shared_ptr<SpendQuittungDTO> &pSpendQuittung);
    void deleteSpendQuittung(int pVereinID);
    // One receipt; a booking linked to it loses the link, all or nothing.
    void deleteSpendQuittung(int pVereinID, int pSpendQuittungID);
    void deleteSpendQuittungByBuchungID(int pVereinID, int pBuchungID);

private:
    SpendBO() = default;
    void datenzugriffHolen();

    SpenderDAO *iSpenderDAO = nullptr;
    SpendQuittungDAO *iSpendQuittungDAO = nullptr;
};
