/*
 * Turns finished CSV lines into Windows-1252 bytes and writes them out. The file version of
 * schreiben opens a QSaveFile, lets the device version encode and write line by line, and commits
 * only when every line was taken. Errors travel back as text, to which the file version adds the
 * file name.
 */
#include "bookkeeping/BuchungCsvExport.h"

#include "bookkeeping/BO_Buchung.h"
#include "platform/system/QVRSaveFile.h"

#include <QSaveFile>

namespace {

// Unicode of the bytes 0x80 to 0x9F; 0 where the code page has no character
// (those bytes stand for the control character of the same number).
constexpr char16_t kSonderzeichen[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The euro sign 0x20AC is entry 0 and becomes byte 0x80; the control character 0x81 meets the
// empty entry 1 and keeps its number. A zero character returns before the loop, so it cannot match
// the empty entries.
char kodieren(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kSonderzeichen[i] == c)
            return static_cast<char>(0x80 + i);
        if (kSonderzeichen[i] == 0 && c == 0x80 + i)
            return static_cast<char>(c);
    }
    return '?';
}

} // namespace

QByteArray BuchungCsvExport::windows1252(const QString &pText)
{
    QByteArray out;
    out.reserve(pText.size());
    for (qsizetype i = 0; i < pText.size(); ++i) {
        const QChar c = pText.at(i);
        // A surrogate pair is one character and so becomes one question mark, not two.
        if (c.isHighSurrogate() && i + 1 < pText.size() && pText.at(i + 1).isLowSurrogate()) {
            out.append('?');
            ++i;
            continue;
        }
        out.append(kodieren(c.unicode()));
    }
    return out;
}

QString BuchungCsvExport::kopfZeile() { return BuchungBO::csvKopfZeile(); }

QString BuchungCsvExport::schreiben(const QStringList &pZeilen, QIODevice &pZiel)
{
    for (const QString &z : pZeilen) {
        const QByteArray zeile = windows1252(z) + "\r\n";
        // A short write counts as a failure just like -1; lines written before it stay in the
        // device.
        if (pZiel.write(zeile) != zeile.size())
            return QVRSaveFile::schreibGrund(pZiel);
    }
    return QString();
}

QString BuchungCsvExport::schreiben(const QStringList &pZeilen, const QString &pFilename)
{
    const auto fehler = [&pFilename](const QString &grund) {
        return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(pFilename, grund);
    };
    QSaveFile file(pFilename);
    if (!file.open(QIODevice::WriteOnly))
        return fehler(QVRSaveFile::schreibGrund(file));
    // Club data: readable by its owner only.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString grund = schreiben(pZeilen, file);
    if (!grund.isEmpty()) {
        // QSaveFile replaces the target only on commit, so cancelling discards the partly written
        // lines.
        file.cancelWriting();
        return fehler(grund);
    }
    if (const QString rest = QVRSaveFile::festschreiben(file); !rest.isEmpty())
        return fehler(rest);
    return QString();
}
