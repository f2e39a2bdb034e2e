#pragma once

#include <QString>

#include <memory>
#include <stdexcept>

class VereinDatenDTO;

// A backup file that cannot be read (not XML, cut off, no usable "DateiVersion").
class EVereinDateiFehler : public std::runtime_error
{
public:
    explicit EVereinDateiFehler(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// Reads a backup file (".xqvr") into a new VereinDatenDTO, streaming the
// lists. A missing file gives empty data with file version -1; an unreadable
// one raises EVereinDateiFehler.
class VereinBackupReader
{
public:
    static std::unique_ptr<VereinDatenDTO> lesen(const QString &pFilename);
};
