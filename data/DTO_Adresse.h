#pragma once

#include "data/DTO_Base.h"

// Postal and contact address of the club, tax office, adviser, chairman or a
// donor. Within a club-year the master-data addresses have the fixed IDs
// 0 (club), 1 (tax office), 2 (adviser) and 3 (chairman).
class AdresseDTO : public BaseDTO
{
public:
    int ID = -1;
    QString STRASSE;
    QString HAUSENUMMER;
    QString HAUSENUMMER_ZUSATZ;
    QString ANSCHRIFTEN_ZUSATZ;
    QString ORT;
    QString PLZ;
    QString AUSLAND_PLZ;
    QString LAENDER_NAME;
    QString POSTFACH;
    QString POSTFACH_ORT;
    QString POSTFACH_PLZ;
    QString GROSSKUNDEN_PLZ;
    QString TELEFON_VORWAHL;
    QString TELEFON_NUMMER;
    QString FAX_VORWAHL;
    QString FAX_NUMMER;
    QString EMAIL;
    QString HOMEPAGE;
    QString MOBILE_VORWAHL;
    QString MOBILE_NUMMER;
    QString ICQ;
    QString SKYPE;
    QString MSN;
    QString AIM;
    QString JABBER;
    int VereinID = 0;

    static constexpr int VereinAdresseID = 0;
    static constexpr int FinanzamtAdresseID = 1;
    static constexpr int BeraterAdresseID = 2;
    static constexpr int VorsitzendeAdresseID = 3;

    AdresseDTO() = default;
    AdresseDTO(int pID, const QString &pSTRASSE, const QString &pHAUSENUMMER,
               const QString &pHAUSENUMMER_ZUSATZ, const QString &pANSCHRIFTEN_ZUSATZ,
               const QString &pORT, const QString &pPLZ, const QString &pAUSLAND_PLZ,
               const QString &pLAENDER_NAME, const QString &pPOSTFACH,
               const QString &pPOSTFACH_ORT, const QString &pPOSTFACH_PLZ,
               const QString &pGROSSKUNDEN_PLZ, const QString &pTELEFON_VORWAHL,
               const QString &pTELEFON_NUMMER, const QString &pFAX_VORWAHL,
               const QString &pFAX_NUMMER, const QString &pEMAIL, const QString &pHOMEPAGE,
               const QString &pMOBILE_VORWAHL, const QString &pMOBILE_NUMMER,
               const QString &pICQ, const QString &pSKYPE, const QString &pMSN,
               const QString &pAIM, const QString &pJABBER, int pVereinID)
        : ID(pID), STRASSE(pSTRASSE), HAUSENUMMER(pHAUSENUMMER),
          HAUSENUMMER_ZUSATZ(pHAUSENUMMER_ZUSATZ), ANSCHRIFTEN_ZUSATZ(pANSCHRIFTEN_ZUSATZ),
          ORT(pORT), PLZ(pPLZ), AUSLAND_PLZ(pAUSLAND_PLZ), LAENDER_NAME(pLAENDER_NAME),
          POSTFACH(pPOSTFACH), POSTFACH_ORT(pPOSTFACH_ORT), POSTFACH_PLZ(pPOSTFACH_PLZ),
          GROSSKUNDEN_PLZ(pGROSSKUNDEN_PLZ), TELEFON_VORWAHL(pTELEFON_VORWAHL),
          TELEFON_NUMMER(pTELEFON_NUMMER), FAX_VORWAHL(pFAX_VORWAHL), FAX_NUMMER(pFAX_NUMMER),
          EMAIL(pEMAIL), HOMEPAGE(pHOMEPAGE), MOBILE_VORWAHL(pMOBILE_VORWAHL),
          MOBILE_NUMMER(pMOBILE_NUMMER), ICQ(pICQ), SKYPE(pSKYPE), MSN(pMSN), AIM(pAIM),
          JABBER(pJABBER), VereinID(pVereinID)
    {
    }
};
