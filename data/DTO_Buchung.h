#pragma once

#include "data/DTO_Base.h"

// One booking: a cash or bank account against an income, expense or tax account.
class BuchungDTO : public BaseDTO
{
public:
    int ID = 0;
    int BelegNr = 0;
    QVRFormat::TDateTime Datum = 0;
    double Betrag = 0;
    int GKontoNr = 0;
    int FKontoNr = 0;
    int SKontoNR = 0;
    double SProzent = 0;
    double SBetrag = 0;
    double IAnteil = 0;
    double VAnteil = 0;
    double ZAnteil = 0;
    double WAnteil = 0;
    double IBetrag = 0;
    double VBetrag = 0;
    double ZBetrag = 0;
    double WBetrag = 0;
    double ISteuer = 0;
    double VSteuer = 0;
    double ZSteuer = 0;
    double WSteuer = 0;
    int ISIAbzugfaehig = 0;
    int ISVAbzugfaehig = 0;
    int ISZAbzugfaehig = 0;
    int MitVstAbzug = 0;
    QString Bemerkung;
    int FBuchungID = 0;
    int InventarID = 0;
    int InventarZweck = 0;
    double InventarBetrag = 0;
    int SpendenQuittungID = 0;
    int VereinID = 0;
    double BemessungsGrundlage = 0;
    double USTBetrag = 0;
    double VSTBetrag = 0;
    int IsManuell = 0;
    int IsInfo = 0;
    QString UstIdNr;
    int IsPauschal = 0;

    BuchungDTO() = default;
    BuchungDTO(int pID, int pBelegNr, QVRFormat::TDateTime pDatum, double pBetrag, int pGKontoNr,
               int pFKontoNr, int pSKontoNR, double pSProzent, double pSBetrag, double pIAnteil,
               double pVAnteil, double pZAnteil, double pWAnteil, double pIBetrag,
               double pVBetrag, double pZBetrag, double pWBetrag, double pISteuer,
               double pVSteuer, double pZSteuer, double pWSteuer, int pISIAbzugfaehig,
               int pISVAbzugfaehig, int pISZAbzugfaehig, int pMitVstAbzug,
               const QString &pBemerkung, int pFBuchungID, int pInventarID, int pInventarZweck,
               double pInventarBetrag, int pSpendenQuittungID, int pVereinID,
               double pBemessungsGrundlage, double pUSTBetrag, double pVSTBetrag,
               int pIsManuell, int pIsInfo, const QString &pUstIdNr, int pIsPauschal)
        : ID(pID), BelegNr(pBelegNr), Datum(pDatum), Betrag(pBetrag), GKontoNr(pGKontoNr),
          FKontoNr(pFKontoNr), SKontoNR(pSKontoNR), SProzent(pSProzent), SBetrag(pSBetrag),
          IAnteil(pIAnteil), VAnteil(pVAnteil), ZAnteil(pZAnteil), WAnteil(pWAnteil),
          IBetrag(pIBetrag), VBetrag(pVBetrag), ZBetrag(pZBetrag), WBetrag(pWBetrag),
          ISteuer(pISteuer), VSteuer(pVSteuer), ZSteuer(pZSteuer), WSteuer(pWSteuer),
          ISIAbzugfaehig(pISIAbzugfaehig), ISVAbzugfaehig(pISVAbzugfaehig),
          ISZAbzugfaehig(pISZAbzugfaehig), MitVstAbzug(pMitVstAbzug), Bemerkung(pBemerkung),
          FBuchungID(pFBuchungID), InventarID(pInventarID), InventarZweck(pInventarZweck),
          InventarBetrag(pInventarBetrag), SpendenQuittungID(pSpendenQuittungID),
          VereinID(pVereinID), BemessungsGrundlage(pBemessungsGrundlage),
          USTBetrag(pUSTBetrag), VSTBetrag(pVSTBetrag), IsManuell(pIsManuell), IsInfo(pIsInfo),
          UstIdNr(pUstIdNr), IsPauschal(pIsPauschal)
    {
    }
};
