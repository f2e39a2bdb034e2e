#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

class QIODevice;
class VereinDatenDTO;

// A backup file that cannot be read (not XML, cut off, no usable "DateiVersion").
class EVereinDateiFehler : public std::runtime_error
{
public:
    explicit EVereinDateiFehler(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// Where the records of some lists go while a backup is read: to the
// receiver, in batches, instead of into the data the reader returns.
struct VereinBackupStapelZiel
{
    // The list elements given out in batches ("Buchungs").
    QStringList Listen;
    // Records per batch.
    int Groesse = 1000;
    // A batch: only the list pListe of pStapel is filled.
    std::function<void(const QString &pListe, std::unique_ptr<VereinDatenDTO> pStapel)> stapel;
    // The batches given so far are void: the file is read once more from
    // the start (a file the quick parser gives up on).
    std::function<void()> vonVorn;
};

// Reads a backup (".xqvr") into a new VereinDatenDTO; the list elements are
// those of the registered club-year parts. An unreadable backup raises
// EVereinDateiFehler.
class VereinBackupReader
{
public:
    // A device of known size is read in pieces of this many bytes, each
    // parsed while the next is read.
    static constexpr qint64 StueckGroesse = 1 << 20;

    // A missing file gives empty data with file version -1.
    static std::unique_ptr<VereinDatenDTO> lesen(const QString &pFilename);
    // Everything the open device gives; pName names it in error texts.
    static std::unique_ptr<VereinDatenDTO> lesen(QIODevice &pGeraet, const QString &pName,
                                                 qint64 pStueck = StueckGroesse);
    // The same, the lists of pZiel given out in batches while the file is
    // read (the last ones once the whole file is accepted). Exceptions of
    // the receiver pass through.
    static std::unique_ptr<VereinDatenDTO> lesen(const QString &pFilename, const VereinBackupStapelZiel &pZiel,
                                                 qint64 pStueck = StueckGroesse);

    // True when the device's next bytes open an XML document (an XML
    // declaration, after a UTF-8 byte-order mark and blanks if any), as every
    // backup does; an older data file begins with a binary section length.
    // Reads nothing off the device.
    static bool beginntWieSicherung(QIODevice &pGeraet);
};
