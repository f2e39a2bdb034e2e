#pragma once

#include "common/QVRProgress.h"

#include <QString>

#include <functional>
#include <vector>

class VereinDTO;
class VereinDatenDTO;

// One part of a club-year's rows, declared by the business object that owns
// them. VereinBO walks the registered parts in the order of their Rang for
// every whole-club-year operation, inside that operation's transaction.
// An operation a part does not take part in stays empty.
struct VereinsjahrTeil
{
    int Rang = 0;
    QString Name;
    // A new club-year: the part's rows from the templates of its club type.
    std::function<void(const VereinDTO &pVerein)> anlegen;
    // Every row of the part under the club-year.
    std::function<void(int pVereinID)> loeschen;
    // The part's lists of the club-year into pDaten (backup, export).
    std::function<void(int pVereinID, VereinDatenDTO &pDaten)> sammeln;
    // Restore: the part's rows replaced by the data's lists.
    std::function<void(int pVereinID, const VereinDatenDTO &pDaten, const QVRProgress &pProzent)> ersetzen;
    // Year takeover: what the part carries from the previous year's data.
    std::function<void(int pVereinID, int pZielJahr, const VereinDatenDTO &pDaten, const QVRProgress &pProzent)>
        uebernehmen;
    // Migration of data loaded from file version pDateiVersion; the
    // club-year is the current one while it runs.
    std::function<void(int pVereinID, int pDateiVersion)> migrieren;
};

namespace VereinsjahrTeile {

// Adds a part (usually from a static object of the owning module).
void registrieren(VereinsjahrTeil pTeil);

// Every registered part, by Rang.
const std::vector<VereinsjahrTeil> &alle();

// Places of the parts in the fixed order.
namespace Rang {
constexpr int Buchungen = 10;
constexpr int Inventar = 20;
constexpr int Kosten = 30;
constexpr int Spenden = 40;
constexpr int Vereinsdaten = 50;
constexpr int Euer = 60;
} // namespace Rang

// Registers a part while the module is loaded.
class Registrierung
{
public:
    explicit Registrierung(VereinsjahrTeil pTeil) { registrieren(std::move(pTeil)); }
};

} // namespace VereinsjahrTeile
