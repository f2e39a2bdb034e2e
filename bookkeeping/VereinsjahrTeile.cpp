#include "bookkeeping/VereinsjahrTeile.h"

#include "data/DBX_DAO_Verein.h"

#include <algorithm>
#include <stdexcept>

// The parts of this layer, each in the file of its business object.
VereinsjahrTeil stammsatzTeil();
VereinsjahrTeil buchungTeil();
VereinsjahrTeil inventarTeil();
VereinsjahrTeil kostenTeil();
VereinsjahrTeil spendenTeil();
VereinsjahrTeil vereinsdatenTeil();

namespace VereinsjahrTeile {

namespace {
std::vector<VereinsjahrTeil> &teile()
{
    static std::vector<VereinsjahrTeil> liste;
    return liste;
}
bool &fertig()
{
    static bool eingefroren = false;
    return eingefroren;
}
} // namespace

void registrieren(VereinsjahrTeil pTeil)
{
    if (fertig())
        throw std::logic_error("Vereinsjahr-Teil nach dem Start angemeldet: " + pTeil.Name.toStdString());
    std::vector<VereinsjahrTeil> &liste = teile();
    if (std::any_of(liste.begin(), liste.end(), [&](const VereinsjahrTeil &t) { return t.Name == pTeil.Name; }))
        return;
    const auto stelle = std::upper_bound(liste.begin(), liste.end(), pTeil.Rang,
                                         [](int rang, const VereinsjahrTeil &t) { return rang < t.Rang; });
    liste.insert(stelle, std::move(pTeil));
}

void einfrieren()
{
    if (fertig())
        return;
    fertig() = true;
    QStringList generatoren;
    for (const VereinsjahrTeil &teil : teile())
        for (const VereinsjahrTabelle &tabelle : teil.Tabellen)
            if (tabelle.Generator)
                generatoren << tabelle.Name;
    TVereinDBXDAO::setGeneratorTabellen(generatoren);
}

bool eingefroren() { return fertig(); }

const std::vector<VereinsjahrTeil> &alle()
{
    if (!fertig())
        throw std::logic_error("Vereinsjahr-Teile vor dem Ende der Anmeldung abgefragt");
    return teile();
}

void buchhaltungRegistrieren()
{
    for (VereinsjahrTeil (*teil)() :
         {stammsatzTeil, buchungTeil, inventarTeil, kostenTeil, spendenTeil, vereinsdatenTeil})
        registrieren(teil());
}

} // namespace VereinsjahrTeile
