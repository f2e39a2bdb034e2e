#pragma once

#include <array>

// The EÜR sums of one counter account over the counted bookings of a
// club-year (information bookings left out). The expense sums are indexed by
// a mask of areas (I = 1, V = 2, Z = 4, W = 8): each booking adds the
// absolute value of its amount in those areas, so a line's assignments pick
// the right sum without a second pass over the bookings.
struct EuerKontoSumme
{
    static constexpr int I = 1;
    static constexpr int V = 2;
    static constexpr int Z = 4;
    static constexpr int W = 8;

    int KontoNummer = 0;
    // Bookings above 0: the area amounts, gross and less their tax.
    std::array<double, 4> Einnahme{};
    std::array<double, 4> EinnahmeNetto{};
    // Bookings below 0, by area mask: |sum of the area amounts|, gross and less
    // their deductible tax, and |sum of the deductible taxes| (W always counts).
    std::array<double, 16> Ausgabe{};
    std::array<double, 16> AusgabeNetto{};
    std::array<double, 16> Vorsteuer{};
};

// The club-year's EÜR sums over the counter accounts above 199 except 999,
// the areas weighted by the club's assignment: income, tax-free income, and
// the taxable bookings' net amounts and deductible tax.
struct EuerBuchungssummen
{
    double Einnahme = 0;
    double SteuerFrei = 0;
    double SteuerPflichtigNetto = 0;
    double SteuerPflichtigSteuer = 0;
};
