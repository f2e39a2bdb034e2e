#pragma once

#include "data/DTO_Base.h"

// One asset or part of an asset with its six amount-and-date pairs:
// A acquisition, B start of year, E end of year, Z addition,
// S special depreciation, V disposal.
class InventarDTO : public BaseDTO
{
public:
    int ID = 0;
    int Nummer = 0;
    int TeilNr = 0;
    QString Beschreibung;
    double AFA = 0;
    int Jahre = 0;
    double ABetrag = 0;
    QVRFormat::TDateTime ADatum = 0;
    double BBetrag = 0;
    QVRFormat::TDateTime BDatum = 0;
    double EBetrag = 0;
    QVRFormat::TDateTime EDatum = 0;
    double ZBetrag = 0;
    QVRFormat::TDateTime ZDatum = 0;
    double SBetrag = 0;
    QVRFormat::TDateTime SDatum = 0;
    double VBetrag = 0;
    QVRFormat::TDateTime VDatum = 0;
    double Abschreibung = 0;
    int AbschreibungArt = 0;
    int Gebraucht = 0;
    int Geaendert = 0;
    int Verkauft = 0;
    int InventarAltID = 0;
    int InventarGroupID = 0;
    int VereinID = 0;

    InventarDTO() = default;
    InventarDTO(int pID, int pNummer, int pTeilNr, const QString &pBeschreibung, double pAFA,
                int pJahre, double pABetrag, QVRFormat::TDateTime pADatum, double pBBetrag,
                QVRFormat::TDateTime pBDatum, double pEBetrag, QVRFormat::TDateTime pEDatum,
                double pZBetrag, QVRFormat::TDateTime pZDatum, double pSBetrag,
                QVRFormat::TDateTime pSDatum, double pVBetrag, QVRFormat::TDateTime pVDatum,
                double pAbschreibung, int pAbschreibungArt, int pGebraucht, int pGeaendert,
                int pVerkauft, int pInventarAltID, int pInventarGroupID, int pVereinID)
        : ID(pID), Nummer(pNummer), TeilNr(pTeilNr), Beschreibung(pBeschreibung), AFA(pAFA),
          Jahre(pJahre), ABetrag(pABetrag), ADatum(pADatum), BBetrag(pBBetrag), BDatum(pBDatum),
          EBetrag(pEBetrag), EDatum(pEDatum), ZBetrag(pZBetrag), ZDatum(pZDatum),
          SBetrag(pSBetrag), SDatum(pSDatum), VBetrag(pVBetrag), VDatum(pVDatum),
          Abschreibung(pAbschreibung), AbschreibungArt(pAbschreibungArt), Gebraucht(pGebraucht),
          Geaendert(pGeaendert), Verkauft(pVerkauft), InventarAltID(pInventarAltID),
          InventarGroupID(pInventarGroupID), VereinID(pVereinID)
    {
    }
};
