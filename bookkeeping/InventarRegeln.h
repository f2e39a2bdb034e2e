#pragma once

#include "data/DTO_Inventar.h"

#include <QList>
#include <QString>

#include <optional>

// The rules of an asset being entered in the asset register: the field
// checks (as findings: field, the hint of the marked field, and the box of
// the save), the year's depreciation within the book value, and the sale.
// Pure functions; amounts are compared in cents.
namespace InventarRegeln {

enum class TFeld { Nummer, Jahre, Afa, ABetrag, ADatum, Abschreibung, ZBetrag, ZDatum, SBetrag, SDatum, VBetrag, VDatum };

struct TBefund
{
    TFeld feld = TFeld::Nummer;
    QString text;    // the hint of the marked field
    QString frage;   // the box of the save
    int typ = 0;     // QVRUtils::mt*
    int knoepfe = 0; // QVRUtils::mb*
};
using TPruefung = std::optional<TBefund>;

// Each check is empty when the value passes. Years of dates are 0 for no date.
TPruefung pruefeNummer(int pNummer);
TPruefung pruefeJahre(int pJahre);
TPruefung pruefeAfa(double pAfa);
TPruefung pruefeAnschaffungsbetrag(double pBetrag);
TPruefung pruefeAnschaffungsjahr(int pDatumJahr, int pJahr);
TPruefung pruefeAbschreibung(double pBetrag);
TPruefung pruefeZugangsbetrag(double pBetrag);
TPruefung pruefeZugangsjahr(int pDatumJahr, int pJahr);
// Negative, or above the book value of an asset added this year in full.
TPruefung pruefeSonderbetrag(double pA, double pB, double pZ, double pS);
TPruefung pruefeSonderjahr(int pDatumJahr, int pJahr);
TPruefung pruefeAbgangsbetrag(double pBetrag);
TPruefung pruefeAbgangsjahr(int pDatumJahr, int pJahr);

struct TEingabe
{
    int nummer = 0;
    int jahre = 0;
    double afa = 0;
    double a = 0, b = 0, z = 0, s = 0, v = 0, abschreibung = 0;
    int aJahr = 0, zJahr = 0, sJahr = 0, vJahr = 0; // 0: no date
    int jahr = 0;                                   // the club-year's
};
// The checks of the save, in their order: the first that fails.
TPruefung pruefen(const TEingabe &pEingabe);

// Asset numbers 120 to 149 depreciate by rate on the acquisition base.
bool nachSatz(int pNummer);
// Numbers from 5000 are low-value assets: a flat fifth of the acquisition
// amount every year.
bool geringwertig(int pNummer);

struct TWerte
{
    double beginn = 0;       // B_BETRAG
    double abschreibung = 0; // to cents
    double abgang = 0;       // V_BETRAG: the year-end value when sold, else 0
    double ende = 0;         // E_BETRAG: 0 when sold
};
// The year's figures of the asset as typed: unless entered by hand, the
// value at the year's start and the depreciation follow the asset's rules
// from the acquisition base pBasis; the depreciation never takes the book
// value below zero, and the year-end value is the difference of amounts in
// cents (the acquisition amount in its year of acquisition, else start
// value plus addition less special depreciation).
TWerte berechnen(const InventarDTO &pInventar, double pBasis, bool pVonHand, int pJahr);

// The addition is the acquisition itself (made automatically when the asset
// was bought in the club-year): addition less special depreciation is the
// acquisition amount, on the acquisition date.
bool zugangIstAnschaffung(double pA, double pZ, double pS, double pADatum, double pZDatum);

// An asset with a disposal amount is sold whether the box is ticked or not.
bool verkauft(bool pAngekreuzt, double pAbgang);
// A sold asset depreciated by hand ends the year at 0.
bool endeNull(bool pVerkauft, int pArt);

} // namespace InventarRegeln
