#pragma once

#include <QString>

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

// Reads a backup (".xqvr") into a new VereinDatenDTO; the list elements are
// those of the registered club-year parts. An unreadable backup raises
// EVereinDateiFehler.
class VereinBackupReader
{
public:
    // A missing file gives empty data with file version -1.
    static std::unique_ptr<VereinDatenDTO> lesen(const QString &pFilename);
    // Everything the open device gives; pName names it in error texts.
    static std::unique_ptr<VereinDatenDTO> lesen(QIODevice &pGeraet, const QString &pName);
};
