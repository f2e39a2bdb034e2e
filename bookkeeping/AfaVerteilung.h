#pragma once

#include <QtGlobal>

#include <array>

class StammdatenDTO;

// Split of an amount of the asset register (the year's depreciation and
// disposals, a column of the asset annex) over the four areas I, V, Z and W
// by the club's percentages. Each share is its percentage of the amount
// rounded to a cent (halves to even). When the percentages add up to 100,
// the cents the rounding leaves over go to the area of the largest
// percentage, W before Z before I before V on ties; otherwise nothing is
// added and the difference stays undistributed. Every window and printout
// that splits the register's amounts takes its shares from here.
struct TAfaVerteilung
{
    enum Bereich { I = 0, V = 1, Z = 2, W = 3 };

    qint64 summe = 0;                 // the amount, in cents
    std::array<qint64, 4> anteil{};   // the shares of I, V, Z and W, in cents
    int restBereich = W;              // the area that takes the remainder
    bool vollstaendig = false;        // the percentages add up to 100

    static TAfaVerteilung berechnen(double pBetrag, const std::array<double, 4> &pProzent);
    static int restBereichVon(const std::array<double, 4> &pProzent);
    // The club's percentages I_PROZENT to W_PROZENT of its master data; 0 without any.
    static std::array<double, 4> prozente(const StammdatenDTO *pStammdaten);

    // The amount less the four shares: 0 when the percentages add up to 100.
    qint64 differenz() const;
    // The shares of the areas marked in pBereiche, added up.
    qint64 teil(const std::array<bool, 4> &pBereiche) const;
};
