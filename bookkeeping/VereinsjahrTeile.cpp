#include "bookkeeping/VereinsjahrTeile.h"

#include <algorithm>

namespace VereinsjahrTeile {

namespace {
std::vector<VereinsjahrTeil> &teile()
{
    static std::vector<VereinsjahrTeil> liste;
    return liste;
}
} // namespace

void registrieren(VereinsjahrTeil pTeil)
{
    std::vector<VereinsjahrTeil> &liste = teile();
    const auto stelle = std::upper_bound(liste.begin(), liste.end(), pTeil.Rang,
                                         [](int rang, const VereinsjahrTeil &t) { return rang < t.Rang; });
    liste.insert(stelle, std::move(pTeil));
}

const std::vector<VereinsjahrTeil> &alle() { return teile(); }

} // namespace VereinsjahrTeile
