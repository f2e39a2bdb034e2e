#pragma once

#include <QString>

// The engine's refusal of a write in German words for the user.
namespace DatenbankFehler {

// The cause of a refused write, with the record's key where the engine
// names it; any other text is given back as it is. A failed file access is
// named by the system's error number the engine reports (pSystemFehler,
// from its status vector); where the way to the engine gives only the text
// (Qt's driver), by the system's words in it, English or those of the
// running locale.
QString grund(const QString &pEngineText, int pSystemFehler = 0);

// The same cause where the text or number is one the engine gives and known
// here; empty for any other.
QString bekannterGrund(const QString &pText, int pSystemFehler = 0);

// True when the cause is that another program holds the database file: the
// program's own lock found it taken, or the engine found it opened by
// another engine (another program, isql) or locked by another process.
bool inBenutzung(const QString &pEngineText, int pSystemFehler = 0);
// What the start says then, whichever of the two found it.
QString inBenutzungMeldung(const QString &pDatenbankDatei);

} // namespace DatenbankFehler
