#pragma once

#include "common/QVRProgress.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QXmlStreamWriter;
class TXmlRecord;
class VereinDTO;
class VereinDatenDTO;

// Replaces the rows of one list of a club-year inside a restore's
// transaction: made when the restore begins, the old rows go with
// beginnen(), the records come batch after batch, abschliessen() follows
// once the whole file is read and accepted.
class VereinsjahrListenSchreiber
{
public:
    // A batch converted and checked, ready to be written.
    class Stapel
    {
    public:
        virtual ~Stapel() = default;
    };

    virtual ~VereinsjahrListenSchreiber() = default;
    // Deletes the list's rows of the club-year (again, when the file is read once more).
    virtual void beginnen() = 0;
    // The list's records in pDaten (the other lists are empty) made ready:
    // touches no database and may run on the reader's thread.
    virtual std::unique_ptr<Stapel> vorbereiten(const VereinDatenDTO &pDaten) const = 0;
    virtual void schreiben(const Stapel &pStapel) = 0;
    // After the last batch (the generators).
    virtual void abschliessen() = 0;
};

// One list element of a backup file ("Kontos" with its "Konto" records).
struct VereinsjahrListe
{
    QString Element;
    // The first file version that holds the list; older files lack it.
    int AbVersion = 0;
    // The writer's progress once the list is written; -1 reports nothing.
    int ProzentDanach = -1;
    // The whole list element with its records.
    std::function<void(const VereinDatenDTO &pDaten, QXmlStreamWriter &pXml)> schreiben;
    // One record of the list into pDaten.
    std::function<void(VereinDatenDTO &pDaten, const TXmlRecord &pRecord, int pDateiVersion)> lesen;
    // The large lists (the bookings): a restore replaces their rows through
    // this writer, while the file is still being read; the part's ersetzen
    // leaves them alone. Empty for the other lists.
    std::function<std::unique_ptr<VereinsjahrListenSchreiber>(int pVereinID)> schreiber;
};

// A table holding rows of club-years (a VEREIN_ID column), owned by one part.
struct VereinsjahrTabelle
{
    QString Name;
    // Its IDs come from a generator of each club-year ("SEQ_<table>_<club-year>").
    bool Generator = false;
};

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
    // Restore: the part's rows replaced by the data's lists (those with a
    // writer of their own are written before).
    std::function<void(int pVereinID, const VereinDatenDTO &pDaten, const QVRProgress &pProzent)> ersetzen;
    // Year takeover: what the part carries from the previous year's data.
    std::function<void(int pVereinID, int pZielJahr, const VereinDatenDTO &pDaten, const QVRProgress &pProzent)>
        uebernehmen;
    // Migration of data loaded from file version pDateiVersion; the
    // club-year is the current one while it runs. Raises on failure.
    std::function<void(int pVereinID, int pDateiVersion)> migrieren;
    // The part's list elements in a backup file, in file order.
    std::vector<VereinsjahrListe> Listen;
    // The tables of the part's rows.
    std::vector<VereinsjahrTabelle> Tabellen;
};

namespace VereinsjahrTeile {

// Adds a part; each layer registers its parts from one function, called at
// start (program, tools, tests) before einfrieren(). A part of a name already
// registered is left out; after einfrieren() a part is refused (std::logic_error).
void registrieren(VereinsjahrTeil pTeil);

// Ends the registration: the data layer gets the tables with a generator of
// their own. Called once the layers' registrations have run.
void einfrieren();
bool eingefroren();

// The bookkeeping layer's parts (master record, bookings, assets, cost
// accounting, donations, club data).
void buchhaltungRegistrieren();

// Every registered part, by Rang; only once the registration has ended
// (before, std::logic_error: a list handed out then could still grow).
const std::vector<VereinsjahrTeil> &alle();

// Places of the parts in the fixed order.
namespace Rang {
// The club-year's own rows (master data, tax office, adviser, chairman and
// their addresses): written before every other part.
constexpr int Stammsatz = 0;
constexpr int Buchungen = 10;
constexpr int Inventar = 20;
constexpr int Kosten = 30;
constexpr int Spenden = 40;
// The address list, the master data taken over and the table migrations.
constexpr int Vereinsdaten = 50;
constexpr int Euer = 60;
} // namespace Rang

} // namespace VereinsjahrTeile
