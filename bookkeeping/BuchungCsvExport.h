#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// Writes the CSV lines of a club-year's bookings (BuchungBO::getBuchungCSVList)
// to a device or file: Windows-1252, no byte-order mark, CR LF after every line.
class BuchungCsvExport
{
public:
    // The header line of the file (the first entry of BuchungBO::getBuchungCSVList).
    static QString kopfZeile();

    // Writes the lines to the file (replaced completely, atomically: on any
    // fault the old file stays as it was); empty on success, else a German
    // error text.
    static QString schreiben(const QStringList &pZeilen, const QString &pFilename);

    // Writes the lines to the open device; empty when every byte was taken,
    // else the device's error text.
    static QString schreiben(const QStringList &pZeilen, QIODevice &pZiel);

    // Characters without a Windows-1252 code become "?".
    static QByteArray windows1252(const QString &pText);
};
