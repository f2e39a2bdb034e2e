/*
 * Carries one account row as plain public fields, with its group held by shared pointer, so a
 * copied account points to the same group object. The long constructor takes the fields in
 * declaration order and checks nothing.
 */
#pragma once

#include "data/DTO_KontoGroup.h"

#include <memory>

// One account of a club-year's chart. A fresh object has no group; every
// converter that reads an account gives it one.
class KontoDTO : public BaseDTO
{
public:
    int ID = 0;
    int Nummer = 0;
    QString Bezeichnung;
    QString Status;
    // The order is I, V, W, Z here, while the percentages in StammdatenDTO run I, V, Z, W; values
    // passed by position from one to the other would swap W and Z.
    double IAnteil = 0;
    double VAnteil = 0;
    double WAnteil = 0;
    double ZAnteil = 0;
    int USTKonto = 0;
    double USTProzent = 0;
    int VSTKonto = 0;
    double VSTProzent = 0;
    std::shared_ptr<KontoGroupDTO> KontoGroup;
    int SollDrucken = 0;
    int IstManuell = 0;
    int VereinID = 0;

    KontoDTO() = default;
    KontoDTO(int pID, int pNummer, const QString &pBezeichnung, const QString &pStatus,
             double pIAnteil, double pVAnteil, double pWAnteil, double pZAnteil, int pUSTKonto,
             double pUSTProzent, int pVSTKonto, double pVSTProzent,
             std::shared_ptr<KontoGroupDTO> pKontoGroup, int pSollDrucken, int pIstManuell,
             int pVereinID)
        : ID(pID), Nummer(pNummer), Bezeichnung(pBezeichnung), Status(pStatus),
          IAnteil(pIAnteil), VAnteil(pVAnteil), WAnteil(pWAnteil), ZAnteil(pZAnteil),
          USTKonto(pUSTKonto), USTProzent(pUSTProzent), VSTKonto(pVSTKonto),
          VSTProzent(pVSTProzent), KontoGroup(std::move(pKontoGroup)), SollDrucken(pSollDrucken),
          IstManuell(pIstManuell), VereinID(pVereinID)
    {
    }
};
