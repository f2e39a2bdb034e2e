#pragma once

#include <functional>

// Pickers of the chart section that the settlement windows open. They are
// registered by the program's start (an entry left empty disables its button).
namespace KostenDialoge {
// The cost-centre picker (pArt 1): 1 = chosen, pNummer = its number.
std::function<int(int pArt, int &pNummer)> &BKontoAuswaehlen();
// The account picker (pArt 12: counter accounts without financial accounts).
std::function<int(int pArt, int &pNummer)> &Kontenauswaehlen();
} // namespace KostenDialoge
