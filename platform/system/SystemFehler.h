#pragma once

#include <QString>

#include <optional>

// The causes of a refused file access that the user is told in words of
// their own, and the one table from the system's error numbers (errno) to
// them: the file writer, the lock of the database file and the database's
// messages read it.
namespace SystemFehler {

enum class Ursache { KeinPlatz, ZuGross, KeinRecht, Schreibgeschuetzt, EinAusgabe, OrdnerFehlt, IstOrdner, InBenutzung };
QString text(Ursache pUrsache);

// The cause of a system error number; none for a number without a cause of its own.
std::optional<Ursache> ursache(int pFehlernummer);

// Fallback where a message gives only its text, no number: the cause whose
// system words the text holds, in English or in the running locale's words.
std::optional<Ursache> ursacheImText(const QString &pText);

} // namespace SystemFehler
