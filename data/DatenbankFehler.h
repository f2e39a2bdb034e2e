#pragma once

#include <QString>

// The engine's refusal of a write in German words for the user.
namespace DatenbankFehler {

// The cause of a refused write from the engine's text, with the record's
// key where the engine names it; any other text is given back as it is.
QString grund(const QString &pEngineText);

} // namespace DatenbankFehler
