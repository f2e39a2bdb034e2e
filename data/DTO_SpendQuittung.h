/*
 * Carries one donation receipt as a flat row of plain values. The club's details are held as texts
 * and dates of their own, without a pointer to VereinDTO, so later changes to the master data do
 * not reach an existing receipt object. The booking, the donor and the club-year are referred to
 * by ID only.
 */
#pragma once

#include "data/DTO_Base.h"

// A donation receipt with the club data copied onto it when it was made.
class SpendQuittungDTO : public BaseDTO
{
public:
    int ID = 0;
    int SpendArt = 0;
    QVRFormat::TDateTime Datum = 0;
    double Betrag = 0;
    QString Buchstaben;
    QString VereinName;
    QString Vorsitzende;
    QString Steuernummer;
    QString Finanzamt;
    QVRFormat::TDateTime FreistellungErstelltAm = 0;
    QVRFormat::TDateTime FreistellungGueltigtAb = 0;
    // Held as text, unlike the two dates before it, so it cannot be compared with them directly.
    QString FreistellungGueltigtFor;
    int Foerderung1 = 0;
    int Foerderung2 = 0;
    int Foerderung3 = 0;
    int Entnahme1 = 0;
    int Entnahme2 = 0;
    int Entnahme3 = 0;
    int Entnahme4 = 0;
    int Erstattung = 0;
    QString SachBezeichnung;
    QString Bemerkung;
    int BuchungID = 0;
    int SpenderID = 0;
    int VereinID = 0;

    SpendQuittungDTO() = default;
    // The parameters follow the order of the fields. From pFoerderung1 to pErstattung eight ints
    // stand in a row, so a swapped pair still compiles and shows up only as wrong values in the
    // receipt.
    SpendQuittungDTO(int pID, int pSpendArt, QVRFormat::TDateTime pDatum, double pBetrag,
                     const QString &pBuchstaben, const QString &pVereinName,
                     const QString &pVorsitzende, const QString &pSteuernummer,
                     const QString &pFinanzamt, QVRFormat::TDateTime pFreistellungErstelltAm,
                     QVRFormat::TDateTime pFreistellungGueltigtAb,
                     const QString &pFreistellungGueltigtFor, int pFoerderung1, int pFoerderung2,
                     int pFoerderung3, int pEntnahme1, int pEntnahme2, int pEntnahme3,
                     int pEntnahme4, int pErstattung, const QString &pSachBezeichnung,
                     const QString &pBemerkung, int pBuchungID, int pSpenderID, int pVereinID)
        : ID(pID), SpendArt(pSpendArt), Datum(pDatum), Betrag(pBetrag), Buchstaben(pBuchstaben),
          VereinName(pVereinName), Vorsitzende(pVorsitzende), Steuernummer(pSteuernummer),
          Finanzamt(pFinanzamt), FreistellungErstelltAm(pFreistellungErstelltAm),
          FreistellungGueltigtAb(pFreistellungGueltigtAb),
          FreistellungGueltigtFor(pFreistellungGueltigtFor), Foerderung1(pFoerderung1),
          Foerderung2(pFoerderung2), Foerderung3(pFoerderung3), Entnahme1(pEntnahme1),
          Entnahme2(pEntnahme2), Entnahme3(pEntnahme3), Entnahme4(pEntnahme4),
          Erstattung(pErstattung), SachBezeichnung(pSachBezeichnung), Bemerkung(pBemerkung),
          BuchungID(pBuchungID), SpenderID(pSpenderID), VereinID(pVereinID)
    {
    }
};
