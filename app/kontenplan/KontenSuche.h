#pragma once

#include <QHash>
#include <QString>

class TClientDataSet;

// Search of the chart lists and the group titles they show.
namespace KontenSuche {

enum class TErgebnis { Gefunden, Neu, Abgebrochen };

// Text of the question when the chart editors find nothing.
extern const QString kNichtGefundenEditor;
// The same question in the account picker.
extern const QString kNichtGefundenAuswahl;

// Asks for a number and/or a title (search dialog with aTitel) and locates it
// in NUMMER / BEZEICHNUNG of the dataset: number and title together, the
// exact number, or the beginning of the title. When nothing is found the
// user is asked aNichtGefunden: Yes searches again, No asks for a new entry.
TErgebnis suchen(TClientDataSet *aDataSet, const QString &aTitel, const QString &aNichtGefunden);

// ID -> BEZEICHNUNG of a lookup table such as KONTO_GROUP (main connection).
QHash<int, QString> gruppenTitel(const QString &aTabelle);

} // namespace KontenSuche
