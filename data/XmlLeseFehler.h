#pragma once

#include <QString>

class QXmlStreamReader;

// Why QXmlStreamReader stopped, in German words for the user. The reader's
// own text is English (or whatever a translator made of it); it belongs in
// the log only.
namespace XmlLeseFehler {

// The reason of pXml's error with its place: "Ein Element wird mit einem
// anderen Namen geschlossen, als es geöffnet wurde (Zeile 3, Spalte 17)."
// An error the program raised itself keeps its (German) text. Empty when
// pXml has no error.
QString grund(const QXmlStreamReader &pXml);

} // namespace XmlLeseFehler
