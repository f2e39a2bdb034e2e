#pragma once

#include "data/DTO_Buchung.h"

#include <QString>

// Tax and area split of one booking: everything that follows from the
// amount, the counter account, the tax account, the rate and the four area
// shares. Pure functions on a BuchungDTO; no database, no widgets.
//
// Rounding: amounts go to cents half to even (Round(x * 100) / 100), the
// figures of the VAT pre-declaration and a derived rate to the columns' two
// decimals the same way. Shares and sums are compared in cents.
namespace BuchungBerechnung {

struct TErgebnis
{
    // Sum of the four shares in percent (to cents).
    double anteilSumme = 0;
    // The shares add up to exactly 100: the cent remainders were placed and
    // the distribution may be stored as the counter account's default.
    bool vollstaendig = false;
    // False for counter accounts below 200 (transfers, opening bookings):
    // area amounts and taxes were left as they were.
    bool bereicheBerechnet = false;
};

// The rate a tax account implies (910/913: 19, 911/914: 7, 940: 100, 0: 0);
// every other account keeps pProzent.
double standardProzent(int pSKontoNr, double pProzent);

// Recomputes area amounts, tax amount, area taxes, cent remainders and -
// unless the figures were entered by hand (IsManuell = 1) - the VAT
// pre-declaration figures of pBuchung.
TErgebnis berechnen(BuchungDTO &pBuchung);

// The status text of the share distribution for a share sum.
QString verteilungText(double pAnteilSumme);

// The figures entered by hand (tax base, VAT, input tax, USt-ID). Manual
// off: the figures are recomputed. Manual on: the tax amount and the rate
// are derived back from them and the split recomputed; where no tax or rate
// can be derived (divisor 0) the tax amount or rate stays as it was.
void manuelleWerte(BuchungDTO &pBuchung, double pBemessungsGrundlage, double pUsteuer, double pVsteuer,
                   bool pManuell, const QString &pUstIdNr);

// The amount that goes into the asset register: the amount less the
// deductible input tax of the areas V, Z and W (the I area's tax stays in).
double inventarBetrag(const BuchungDTO &pBuchung);

// How the asset's amount moves when the booking's asset amount changes from
// pAlt to pNeu (positive: the asset grows). A reversed booking is pNeu = 0,
// which gives pAlt: an expense's negative amount lowers the asset again.
double inventarAenderung(double pAlt, double pNeu);

} // namespace BuchungBerechnung
