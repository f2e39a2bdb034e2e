#pragma once

// The year's depreciation total of a report and its shares in the four
// areas, split by the club's percentages of the current club-year
// (TAfaVerteilung); maxID names the area that took the remainder.
struct TAbschreibungsAnteile
{
    int maxID = 2;   // 2 I, 3 V, 4 Z, 5 W
    double SumAbschreibung = 0;
    double IAbschreibung = 0;
    double VAbschreibung = 0;
    double ZAbschreibung = 0;
    double WAbschreibung = 0;

    // SumAbschreibung := aSumme and the shares of it.
    void anteileBerechnen(double aSumme);
};
