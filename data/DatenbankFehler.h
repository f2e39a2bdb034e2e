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

} // namespace DatenbankFehler
