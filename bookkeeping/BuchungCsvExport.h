#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class BuchungDTO;

// The CSV file of a club-year's bookings for the tax audit: a header line and
// one line per booking (manual settlement amounts on account 88 left out),
// fields separated by ";;;", Windows-1252, CR LF after every line.
//
// The booking text is escaped so that every line has exactly 22 fields:
// "\" becomes "\\", ";" becomes "\s", CR becomes "\r" and LF becomes "\n".
class BuchungCsvExport
{
public:
    static QString kopfZeile();
    static QString zeile(const BuchungDTO &pBuchung);
    // Header and booking lines of the club-year, in the database's order.
    static QStringList zeilen(int pVereinID);

    // Writes the lines to the file (replaced completely, atomically);
    // empty on success, else a German error text.
    static QString schreiben(const QStringList &pZeilen, const QString &pFilename);

    // Fixed point with four decimals (half to even), shortest form, decimal comma.
    static QString betrag(double pWert);
    static QString textMaskieren(const QString &pText);
    // Characters without a Windows-1252 code become "?".
    static QByteArray windows1252(const QString &pText);
};
