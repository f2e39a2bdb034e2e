#pragma once

#include <QList>
#include <QString>

class VereinDTO;

// What the transfer documents can carry: ISO-8859-15 (Latin-9) without
// control characters. Typographic marks pasted from a word processor have a
// plain equivalent and are mapped; every other character is refused with a
// message that names the field and the character.
namespace ElsterZeichen {

// „ “ ” to ", ‚ ‘ ’ to ', – — to -, … to ..., the no-break space to a blank
// (after composing decomposed letters, so that "u" + diaeresis is "ü").
QString abbilden(const QString &pText);

// The first character of pText that a transfer document cannot carry even
// after abbilden; 0 when there is none.
char32_t fremdesZeichen(const QString &pText);

// Empty when pText can go into a transfer document, otherwise the message
// naming pFeld and the character.
QString zeichenFehler(const QString &pFeld, const QString &pText);

// The same for a field of the data supplier's one-line header, whose parts
// are separated by semicolons: a ";" is refused as well.
QString kopfFehler(const QString &pFeld, const QString &pText);

// One text of the club-year that goes into a transfer document.
struct TFeld
{
    QString name;   // as the message names it
    QString text;
    bool kopf;      // part of the data supplier header (no ";")
};

// Every text of the club-year that the declarations carry.
QList<TFeld> felder(const VereinDTO &pVerein);

// The message of the first field that cannot be sent; empty when all can.
QString pruefen(const VereinDTO &pVerein);

} // namespace ElsterZeichen
