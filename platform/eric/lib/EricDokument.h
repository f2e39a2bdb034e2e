#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>

// Reading, checking and writing the ELSTER documents handed to the library.
// Documents are parsed without namespace processing: the ELSTER namespace is
// the default namespace declared on Elster, and elements the library adds are
// written into it without a declaration of their own.
namespace EricDokument {

// Parses the bytes (ISO-8859-15 or UTF-8 as declared); false with a message.
bool lesen(const char *daten, QDomDocument &doc, QString &fehler);

// Bytes of the document in the encoding named by encoding ("ISO-8859-15" or "UTF-8").
QByteArray schreiben(const QDomDocument &doc, const QByteArray &encoding);

// The encoding named in the bytes' XML declaration, "UTF-8" when none.
QByteArray encodingVon(const char *daten);

// Result of a check: ERIC_OK (0) and no text, or the library's code and a text naming the element.
struct Pruefung
{
    int code = 0;
    QString text;
};

// Checks a transfer document: the elements the declarations need, year, period,
// tax number and the number notation of every Kennzahl.
Pruefung pruefeTransfer(const QDomDocument &doc, const QString &datenartVersion);

// Puts the library's transfer header in front of the document's data part.
void setzeTransferHeader(QDomDocument &doc, const QStringList &werte);

// The declaration's figures as lines of a printout, and its title.
QString titel(const QDomDocument &doc);
// What the document is, for its file name: its data kind, and for the two
// documents that share the pre-declaration's kind their own names.
QString art(const QDomDocument &doc);
QStringList druckZeilen(const QDomDocument &doc);

// Text of the first element reached by the path of tag names below e.
QString text(const QDomElement &e, const QString &pfad);
QDomElement element(const QDomElement &e, const QString &pfad);

} // namespace EricDokument
