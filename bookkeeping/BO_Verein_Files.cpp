// VereinBO: the older data file, year takeover, import and the CSV export.
#include "bookkeeping/BO_Verein.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BuchungCsvExport.h"
#include "bookkeeping/OldVereinFileReader.h"
#include "bookkeeping/VereinBackupReader.h"
#include "bookkeeping/VereinUebernahme.h"
#include "common/QVRLogger.h"
#include "data/DTO_VereinDaten.h"

namespace {

// Reads a backup file; an unreadable one gives nullptr and its German text.
std::unique_ptr<VereinDatenDTO> sicherungLesen(VereinBO &bo, const QString &pFileName, QString &fehler)
{
    // Only EVereinDateiFehler becomes a text here; other exceptions, such as database errors, pass
    // through. The callers test dateiFehlt first, because getVereinDaten gives empty data instead
    // of an error when the file is missing.
    try {
        return bo.getVereinDaten(pFileName);
    } catch (const EVereinDateiFehler &e) {
        fehler = e.text();
        return nullptr;
    }
}

} // namespace

std::shared_ptr<VereinDTO> VereinBO::getVerein(QIODevice &pStream, int pDateiVersion)
{
    return OldVereinFileReader::vereinAusXml(pStream, pDateiVersion);
}

// The reason for a failure goes only to the log; the caller just sees file version -1. The load,
// takeover and import methods below call OldVereinFileReader::lesen themselves so that they can
// return its text.
std::unique_ptr<VereinDatenDTO> VereinBO::getVereinDatenFromOldFile(const QString &pFilename)
{
    QString fehler;
    std::unique_ptr<VereinDatenDTO> daten = OldVereinFileReader::lesen(pFilename, &fehler);
    if (daten)
        return daten;
    // Data read only in part is never handed on: empty data (file version -1).
    TLogger::getInstance().Error(fehler);
    return std::make_unique<VereinDatenDTO>();
}

QString VereinBO::loadFromOldFile(int pVereinID, const QString &pFileName, const QVRProgress &pProzent)
{
    if (const QString fehlt = dateiFehlt(pFileName); !fehlt.isEmpty())
        return fehlt;
    QString fehler;
    const std::unique_ptr<VereinDatenDTO> daten = OldVereinFileReader::lesen(pFileName, &fehler);
    if (!daten)
        return fehler;
    return loadFromDaten(pVereinID, *daten, pProzent);
}

QString VereinBO::uebernameFromDaten(int pVereinID, const VereinDatenDTO &pVereinDaten, const QVRProgress &pProzent)
{
    return VereinUebernahme::uebernehmen(pVereinID, pVereinDaten, pProzent);
}

// Takes both file formats: an older data file branches off to uebernameFromOldFile, a backup is
// read here and taken over together with its migration. Existence is tested before the format,
// because wirdAlsSicherungGelesen may have to look at the content.
QString VereinBO::uebernameFromFile(int pVereinID, const QString &pFileName, const QVRProgress &pProzent)
{
    if (const QString fehlt = dateiFehlt(pFileName); !fehlt.isEmpty())
        return fehlt;
    if (!wirdAlsSicherungGelesen(pFileName))
        return uebernameFromOldFile(pVereinID, pFileName, pProzent);
    QString fehler;
    const std::unique_ptr<VereinDatenDTO> daten = sicherungLesen(*this, pFileName, fehler);
    if (!daten)
        return fehler;
    // The step holds daten by reference, so daten has to live until mitMigration returns.
    return mitMigration(pVereinID, [&](int &pDateiVersion) {
        // mitMigration takes the version for the migration from this out-parameter, so it is set
        // before the takeover starts.
        pDateiVersion = daten->DateiVersion;
        return uebernameFromDaten(pVereinID, *daten, pProzent);
    });
}

QString VereinBO::uebernameFromFile(int pVereinID, const QString &pFileName)
{
    // The explicit empty progress selects the three-argument overload; with two arguments this
    // method would call itself without end.
    return uebernameFromFile(pVereinID, pFileName, QVRProgress());
}

QString VereinBO::uebernameFromOldFile(int pVereinID, const QString &pFileName, const QVRProgress &pProzent)
{
    if (const QString fehlt = dateiFehlt(pFileName); !fehlt.isEmpty())
        return fehlt;
    QString fehler;
    const std::unique_ptr<VereinDatenDTO> daten = OldVereinFileReader::lesen(pFileName, &fehler);
    if (!daten)
        return fehler;
    return uebernameFromDaten(pVereinID, *daten, pProzent);
}

// There is no test of the format and no branch to the older one: whatever its name, the file goes
// to sicherungLesen, whose error text is returned if it cannot be read.
QString VereinBO::uebernameKontenFromFile(int pVereinID, const QString &pFileName, const QVRProgress &pProzent)
{
    if (const QString fehlt = dateiFehlt(pFileName); !fehlt.isEmpty())
        return fehlt;
    QString fehler;
    const std::unique_ptr<VereinDatenDTO> daten = sicherungLesen(*this, pFileName, fehler);
    if (!daten)
        return fehler;
    return VereinUebernahme::kontenUebernehmen(pVereinID, *daten, pProzent);
}

QString VereinBO::importFromDaten(VereinDatenDTO &pVereinDaten, const QVRProgress &pProzent)
{
    return VereinUebernahme::importieren(pVereinDaten, pProzent);
}

QString VereinBO::importFromFile(const QString &pFilename, const QVRProgress &pProzent)
{
    if (const QString fehlt = dateiFehlt(pFilename); !fehlt.isEmpty())
        return fehlt;
    if (!wirdAlsSicherungGelesen(pFilename))
        return importFromOldFile(pFilename, pProzent);
    QString fehler;
    const std::unique_ptr<VereinDatenDTO> daten = sicherungLesen(*this, pFilename, fehler);
    if (!daten)
        return fehler;
    // importFromDaten takes a non-const reference and so may change the data; that touches only
    // this local object, which is dropped on return.
    return importFromDaten(*daten, pProzent);
}

QString VereinBO::importFromOldFile(const QString &pFileName, const QVRProgress &pProzent)
{
    if (const QString fehlt = dateiFehlt(pFileName); !fehlt.isEmpty())
        return fehlt;
    QString fehler;
    const std::unique_ptr<VereinDatenDTO> daten = OldVereinFileReader::lesen(pFileName, &fehler);
    if (!daten)
        return fehler;
    return importFromDaten(*daten, pProzent);
}

QString VereinBO::exportToFile(int pVereinID, const QString &pFilename)
{
    // The list is complete in memory before schreiben opens the file, so an exception while
    // reading the bookings leaves an existing export untouched. Its first entry is already the
    // header line.
    return BuchungCsvExport::schreiben(BuchungBO::getInstance()->getBuchungCSVList(pVereinID), pFilename);
}
