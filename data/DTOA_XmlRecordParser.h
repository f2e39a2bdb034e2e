#pragma once

#include "data/DTOA_XmlRecord.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

// A quick reader for the plain XML the backup writer produces: UTF-8,
// elements and text, character references, comments and CDATA; no
// attributes, no document type. It walks the document root > child >
// record. Anything outside that subset, or anything not well-formed, makes it
// give up; the caller then reads the document with QXmlStreamReader, which
// takes all XML and reports errors precisely. Exceptions of the callbacks
// pass through.
class TXmlRecordParser
{
public:
    struct Ziel
    {
        // Called with the root element's name.
        std::function<void(const QString &name)> wurzel;
        // Whether a child of the root holds a list of records.
        std::function<bool(const QString &name)> istListe;
        // A list begins (also an empty one); optional.
        std::function<void(const QString &name)> liste;
        // A record of the list `liste`.
        std::function<void(const QString &liste, const TXmlRecord &record)> record;
        // Any other child of the root, whole.
        std::function<void(const TXmlRecord &element)> element;
    };

    // True when the whole document was read; false when the parser gave up.
    // With mehr, dokument is the part read so far of a document still being
    // read into the same memory behind it: mehr() waits for more and gives
    // the length read by then (the same length at the end). When the parser
    // gave up because the document cannot be well-formed (it ends inside its
    // root element, an unknown entity), fehler says why in German; it stays
    // empty where QXmlStreamReader must decide.
    static bool lesen(QByteArrayView dokument, const Ziel &ziel, const std::function<qsizetype()> &mehr = {},
                      QString *fehler = nullptr);
};
