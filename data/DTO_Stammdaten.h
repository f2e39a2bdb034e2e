/*
 * Carries the tax and certificate settings that VereinDTO holds by shared pointer. Most fields
 * start at zero or empty, but RechtsformId starts at 83 and IsZAbzugfaehig at 1, so a
 * default-built object differs from a row of zeros. The constructor stores what it is given and
 * checks no ranges.
 */
#pragma once

#include "data/DTO_Base.h"
#include "platform/system/GuardedPin.h"

// Master data of a club-year. ElsterZertifikatPasswort holds the certificate
// PIN in guarded memory only; rows get it protected, backups never.
class StammdatenDTO : public BaseDTO
{
public:
    int ID = 0;
    QString SteuerNummer;
    QString ElsterSteuerNummer;
    QVRFormat::TDateTime ErstelltAm = 0;
    QString ErstelltVom;
    double IProzent = 0;
    double VProzent = 0;
    double ZProzent = 0;
    double WProzent = 0;
    int IsIAbzugfaehig = 0;
    // Of the three flags in this group only this one starts at 1, so a reader that skips the field
    // gives another result than one that stores 0.
    int IsZAbzugfaehig = 1;
    int IsVAbzugfaehig = 0;
    QVRFormat::TDateTime FreistellungErstelltAm = 0;
    QVRFormat::TDateTime FreistellungGueltigtAb = 0;
    QString FreistellungGueltigtFor;
    QString UStIdNr;
    int IsPauschal = 0;
    QString Vereinszweck;
    QString ElsterZertifikatPfad;
    // The long constructor takes this as a GuardedPin too, so within this class the PIN does not
    // pass through a QString.
    GuardedPin ElsterZertifikatPasswort;
    int RechtsformId = 83;
    int Einkunftsart = 0;
    int BetriebsInhaber = 0;
    // Independent of the PIN field: setting or clearing one leaves the other as it is.
    int IsZertifikatPinSpeihert = 0;
    int IsEuerIZugeordnet = 0;
    int IsEuerVZugeordnet = 0;
    int IsEuerZZugeordnet = 0;
    int IsEuerWZugeordnet = 0;

    StammdatenDTO() = default;
    // The deductible flags come in the order I, Z, V, but the percentages in I, V, Z, W. Passing
    // the flags 0, 0, 1 meant as I, V, Z would store IsZAbzugfaehig = 0 and IsVAbzugfaehig = 1
    // without a compile error.
    StammdatenDTO(int pID, const QString &pSteuerNummer, const QString &pElsterSteuerNummer,
                  QVRFormat::TDateTime pErstelltAm, const QString &pErstelltVom,
                  double pIProzent, double pVProzent, double pZProzent, double pWProzent,
                  int pIsIAbzugfaehig, int pIsZAbzugfaehig, int pIsVAbzugfaehig,
                  QVRFormat::TDateTime pFreistellungErstelltAm,
                  QVRFormat::TDateTime pFreistellungGueltigtAb,
                  const QString &pFreistellungGueltigtFor, const QString &pUStIdNr,
                  int pIsPauschal, const QString &pVereinszweck,
                  const QString &pElsterZertifikatPfad, const GuardedPin &pElsterZertifikatPasswort,
                  int pRechtsformId, int pEinkunftsart, int pBetriebsInhaber,
                  int pIsZertifikatPinSpeihert, int pIsEuerIZugeordnet, int pIsEuerVZugeordnet,
                  int pIsEuerZZugeordnet, int pIsEuerWZugeordnet)
        : ID(pID), SteuerNummer(pSteuerNummer), ElsterSteuerNummer(pElsterSteuerNummer),
          ErstelltAm(pErstelltAm), ErstelltVom(pErstelltVom), IProzent(pIProzent),
          VProzent(pVProzent), ZProzent(pZProzent), WProzent(pWProzent),
          IsIAbzugfaehig(pIsIAbzugfaehig), IsZAbzugfaehig(pIsZAbzugfaehig),
          IsVAbzugfaehig(pIsVAbzugfaehig), FreistellungErstelltAm(pFreistellungErstelltAm),
          FreistellungGueltigtAb(pFreistellungGueltigtAb),
          FreistellungGueltigtFor(pFreistellungGueltigtFor), UStIdNr(pUStIdNr),
          IsPauschal(pIsPauschal), Vereinszweck(pVereinszweck),
          ElsterZertifikatPfad(pElsterZertifikatPfad),
          ElsterZertifikatPasswort(pElsterZertifikatPasswort), RechtsformId(pRechtsformId),
          Einkunftsart(pEinkunftsart), BetriebsInhaber(pBetriebsInhaber),
          IsZertifikatPinSpeihert(pIsZertifikatPinSpeihert),
          IsEuerIZugeordnet(pIsEuerIZugeordnet), IsEuerVZugeordnet(pIsEuerVZugeordnet),
          IsEuerZZugeordnet(pIsEuerZZugeordnet), IsEuerWZugeordnet(pIsEuerWZugeordnet)
    {
    }
};
