#pragma once

#include <QString>

// The engine's refusal of a write in German words for the user.
namespace DatenbankFehler {

// The cause of a refused write from the engine's text, with the record's
// key where the engine names it; any other text is given back as it is.
QString grund(const QString &pEngineText);

// The same cause where the text is one the engine gives and known here;
// empty for any other text.
QString bekannterGrund(const QString &pText);

} // namespace DatenbankFehler
