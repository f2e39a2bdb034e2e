#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes the CSV lines of a club-year's bookings (BuchungBO::getBuchungCSVList)
// to a file: Windows-1252, no byte-order mark, CR LF after every line.
class BuchungCsvExport
{
public:
    // The header line of the file (the first entry of BuchungBO::getBuchungCSVList).
    static QString kopfZeile();

    // Writes the lines to the file (replaced completely, atomically);
    // empty on success, else a German error text.
    static QString schreiben(const QStringList &pZeilen, const QString &pFilename);

    // Characters without a Windows-1252 code become "?".
    static QByteArray windows1252(const QString &pText);
};
