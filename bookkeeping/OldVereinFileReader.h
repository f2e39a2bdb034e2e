#pragma once

#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class VereinDTO;
class VereinDatenDTO;

// Reads an older sectioned data file (".qvr", read only): length-prefixed
// text sections in Windows-1252 (or UTF-8/UTF-16 after a byte-order mark)
// with "|||" records, and from file version 14 on a closing XML fragment
// with the club-year's master data.
//
// A file is read completely or not at all: any fault (missing file, cut-off
// section, short header, unreadable number, short record, bad XML) gives
// nullptr and a German message, never data read only in part.
class OldVereinFileReader
{
public:
    static std::unique_ptr<VereinDatenDTO> lesen(const QString &pFilename, QString *pFehler);

    // Reads from the open device; pFehler gets the fault alone, without a file name.
    static std::unique_ptr<VereinDatenDTO> lesen(QIODevice &pQuelle, QString *pFehler);

    // The club-year of an XML fragment; nullptr when it is no readable XML.
    static std::shared_ptr<VereinDTO> vereinAusXml(QIODevice &pStream, int pDateiVersion);

    // Name of the tax office pFinanzamtNummer in state pLandNummer as the
    // electronic filing lists it (the files carry only the numbers). The
    // filing module sets it; without one the name stays empty.
    using FinanzamtName = std::function<QString(const QString &pLandNummer, const QString &pFinanzamtNummer)>;
    static void setFinanzamtName(FinanzamtName pName);
};
