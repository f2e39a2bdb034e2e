/*
 * Splits a booking's amount over the areas I, V, Z and W and works out the tax of the whole and of
 * each area. berechnen is the centre: it settles the rate, picks a kind of tax from the tax
 * account, computes amounts and taxes, places leftover cents and finally hands the booking to
 * Voranmeldungswerte. manuelleWerte goes the other way, deriving a rate from figures typed in,
 * then runs berechnen. Results are written into the caller's BuchungDTO, and no state is kept
 * between calls.
 */
#include "bookkeeping/BuchungBerechnung.h"

#include "data/Kontenrollen.h"
#include "bookkeeping/Voranmeldungswerte.h"
#include "data/Abzugsfaehigkeit.h"
#include "platform/format/QVRFormat.h"

#include <cmath>

namespace BuchungBerechnung {

namespace {

using QVRFormat::roundCents;

bool zwischen(int wert, int von, int bis)
{
    return wert >= von && wert <= bis;
}

// x, already in cents, rounded to whole cents by the money rule, in euros.
double ausCent(double x)
{
    return double(QVRFormat::roundScaledHalfEven(x, 0)) / 100.0;
}

// For an amount of 119 at 19 percent the kinds give: Gegenlaeufig -22.61, Aufschlag 22.61,
// NurSteuer 119 whatever the rate, and Enthalten 19, the part already inside the amount.
enum class TSteuerArt { Gegenlaeufig, Aufschlag, NurSteuer, Enthalten };

TSteuerArt steuerArt(int s)
{
    if (zwischen(s, 912, 916))
        return TSteuerArt::Gegenlaeufig;
    if (zwischen(s, 917, 921) || s == 923 || s == 924 || s == Kontenrollen::kUnberechtigt || s == Kontenrollen::kVStErwerb
        || Kontenrollen::kEmpfaengerSteuer.enthaelt(s))
        return TSteuerArt::Aufschlag;
    if (s == Kontenrollen::kSondervorauszahlung || Kontenrollen::kSonderumsatz.enthaelt(s))
        return TSteuerArt::NurSteuer;
    return TSteuerArt::Enthalten;
}

double steuer(TSteuerArt art, double betrag, double p)
{
    switch (art) {
    case TSteuerArt::Gegenlaeufig:
        return -ausCent(betrag * p);
    case TSteuerArt::Aufschlag:
        return ausCent(betrag * p);
    case TSteuerArt::NurSteuer:
        return betrag;
    case TSteuerArt::Enthalten:
        break;
    }
    // A rate of -100 would make the divisor below zero out; the tax is then 0.
    if (QVRFormat::cents(100.0 + p) == 0)
        return 0;
    return ausCent(betrag * p * 100.0 / (100.0 + p));
}

// Adds a cent remainder to the first of the four values with the largest
// absolute value (I first when none matches).
void restVerteilen(double rest, double *werte[4])
{
    qint64 groesste = 0;
    for (int i = 0; i < 4; ++i)
        groesste = std::max(groesste, std::abs(QVRFormat::cents(*werte[i])));
    int ziel = 0;
    for (int i = 0; i < 4; ++i) {
        if (std::abs(QVRFormat::cents(*werte[i])) == groesste) {
            ziel = i;
            break;
        }
    }
    *werte[ziel] = roundCents(*werte[ziel] + rest);
}

} // namespace

double standardProzent(int pSKontoNr, double pProzent)
{
    switch (pSKontoNr) {
    case 0:
        return 0;
    case 910:
    case 913:
        return 19;
    case 911:
    case 914:
        return 7;
    case Kontenrollen::kSondervorauszahlung:
        return 100;
    default:
        return pProzent;
    }
}

TErgebnis berechnen(BuchungDTO &b)
{
    TErgebnis ergebnis;
    // The rate is written back, so for an account with a fixed rate it replaces what the caller
    // had set, including a rate derived by manuelleWerte.
    b.SProzent = standardProzent(b.SKontoNR, b.SProzent);
    const double p = b.SProzent;
    const double summe = roundCents(roundCents(b.IAnteil) + roundCents(b.VAnteil) + roundCents(b.ZAnteil)
                                    + roundCents(b.WAnteil));
    ergebnis.anteilSumme = summe;

    if (b.GKontoNr > Kontenrollen::kFinanzkonten.bis) {
        ergebnis.bereicheBerechnet = true;
        double *betraege[4] = {&b.IBetrag, &b.VBetrag, &b.ZBetrag, &b.WBetrag};
        double *steuern[4] = {&b.ISteuer, &b.VSteuer, &b.ZSteuer, &b.WSteuer};
        const double anteile[4] = {b.IAnteil, b.VAnteil, b.ZAnteil, b.WAnteil};
        for (int i = 0; i < 4; ++i)
            *betraege[i] = ausCent(anteile[i] * b.Betrag);

        TSteuerArt art = steuerArt(b.SKontoNR);
        const int s = b.SKontoNR;
        // At 100 percent the formula for contained tax would yield only half the amount (100 * 100
        // * 100 / 200 = 5000 cents for 100 euros); for these accounts the whole amount is tax.
        if (QVRFormat::cents(p) == 10000 && (zwischen(s, 930, 933) || zwischen(s, 935, 937) || s == Kontenrollen::kNichtAbzugsfaehig))
            art = TSteuerArt::NurSteuer;
        b.SBetrag = steuer(art, b.Betrag, p);
        for (int i = 0; i < 4; ++i)
            *steuern[i] = steuer(art, *betraege[i], p);

        // Only when the shares make exactly 100 percent is a difference a rounding remainder;
        // otherwise it also holds the part not yet distributed. Shares of 33.33, 33.33 and 33.34
        // of 0.10 euros give 0.03 each, and the missing cent goes to the first of them.
        if (QVRFormat::cents(summe) == 10000) {
            ergebnis.vollstaendig = true;
            const qint64 r = QVRFormat::cents(b.Betrag) - QVRFormat::cents(b.IBetrag) - QVRFormat::cents(b.VBetrag) - QVRFormat::cents(b.ZBetrag) - QVRFormat::cents(b.WBetrag);
            if (r != 0)
                restVerteilen(double(r) / 100.0, betraege);
            // The area taxes were taken from the area amounts before their remainder was placed,
            // so their own difference from SBetrag is settled separately.
            const qint64 t = QVRFormat::cents(b.SBetrag) - QVRFormat::cents(b.ISteuer) - QVRFormat::cents(b.VSteuer) - QVRFormat::cents(b.ZSteuer) - QVRFormat::cents(b.WSteuer);
            if (t != 0)
                restVerteilen(double(t) / 100.0, steuern);
        }
    }

    // Runs last, on the settled split, and also for bookings whose areas were left alone.
    Voranmeldungswerte::berechnen(b);
    return ergebnis;
}

QString verteilungText(double pAnteilSumme)
{
    const double rest = roundCents(100.0 - pAnteilSumme);
    if (rest < 0)
        return QStringLiteral("Die Verteilungsprozente 100 % wurden überschritten !");
    return QStringLiteral("In die Bereiche I-V-Z-W noch zu verteilen: ") + QVRFormat::floatToStr(rest)
           + QStringLiteral("%");
}

void manuelleWerte(BuchungDTO &b, double pBemessungsGrundlage, double pUsteuer, double pVsteuer, bool pManuell,
                   const QString &pUstIdNr)
{
    b.BemessungsGrundlage = pBemessungsGrundlage;
    b.USTBetrag = pUsteuer;
    b.VSTBetrag = pVsteuer;
    b.UstIdNr = pUstIdNr;
    if (!pManuell) {
        b.IsManuell = 0;
        berechnen(b);
        return;
    }
    b.IsManuell = 1;
    const double anteil = Abzugsfaehigkeit::anteil(b);
    if (QVRFormat::cents(anteil) == 0) {
        // Without a deductible share neither tax nor rate follow from the figures.
        berechnen(b);
        return;
    }
    // The share is a percentage: a VAT of 9.50 at a share of 50 stands for a full tax of 19.00.
    b.SBetrag = roundCents(b.USTBetrag / anteil * 100.0);

    const int s = b.SKontoNR;
    const double betrag = b.Betrag;
    auto setzeProzent = [&b](double zaehler, double nenner) {
        if (QVRFormat::cents(nenner) != 0)
            b.SProzent = roundCents(zaehler / nenner);
    };
    if (s == Kontenrollen::kPauschal) {
        if (betrag > 0)
            setzeProzent(b.SBetrag * 100.0, betrag - b.SBetrag);
    } else if (zwischen(s, 912, 916)) {
        // The tax of these accounts has the opposite sign to the amount, hence the minus: -19 on
        // 100 gives 19.
        setzeProzent(-b.SBetrag * 100.0, betrag);
    } else if (zwischen(s, 918, 921) || s == 923 || s == 924 || Kontenrollen::kEmpfaengerSteuer.enthaelt(s)) {
        setzeProzent(b.SBetrag * 100.0, betrag);
    } else if (s == Kontenrollen::kSondervorauszahlung || Kontenrollen::kSonderumsatz.enthaelt(s)) {
        b.SProzent = 100;
    } else {
        // The amount includes the tax, so the rate refers to the net: 19 in 119 gives 19 * 100 /
        // 100 = 19.
        setzeProzent(b.SBetrag * 100.0, betrag - b.SBetrag);
    }
    // The area taxes follow the derived rate; the manual figures stay.
    berechnen(b);
}

double inventarBetrag(const BuchungDTO &b)
{
    using Abzugsfaehigkeit::faktor;
    return roundCents(b.Betrag - faktor(b.ISVAbzugfaehig) * b.VSteuer - faktor(b.ISZAbzugfaehig) * b.ZSteuer - b.WSteuer);
}

double inventarAenderung(double pAlt, double pNeu)
{
    // The sign of the new amount decides the direction, so growth is positive for expenses and
    // receipts alike: -500 to -700 gives 200, and so does 500 to 700.
    return roundCents(pNeu <= 0 ? pAlt - pNeu : pNeu - pAlt);
}

} // namespace BuchungBerechnung
