#pragma once

#include <QString>

class TIniFile;

// The values of the program's INI file (sections "QVR_Dorvo" and "Verein").
struct TDorvoIniWerte
{
    // [QVR_Dorvo]
    QString Installpfad;
    int DateiVersion = 32;
    QString Version = QStringLiteral("0.0.0.0");
    bool HitergrundBilder = true;
    bool SpendquittungManuellHacken = false;
    // [Verein]
    int Jahr = 2015;
    QString Nummer = QStringLiteral("15156789");
    int Vereinstype = 1;
    QString Name;
    QString VereinTypeName;
};

// Reading at start and writing at close of the INI file beside the executable.
namespace DorvoIni {

// The schema level this program brings every database to.
constexpr int SchemaStand = 32;

// Default club number: the last two digits of the edition year and "156789".
QString standardVereinNummer();

// <program directory><executable name>.INI
QString dateiName(const QString &programmVerzeichnis);

// The keys read at start. "Name" and "VereinTypeName" are only carried along,
// so that a close without a current club-year writes them back unchanged.
TDorvoIniWerte lesen(const TIniFile &ini);

// Database login settings, section "Datenbank"; defaults when not configured.
QString datenbankBenutzer(const TIniFile &ini);
QString datenbankPasswort(const TIniFile &ini);

// Writes the program's keys in their fixed order ([QVR_Dorvo]: Installpfad,
// DateiVersion, Version, HitergrundBilder, SpendquittungManuellHacken;
// [Verein]: Jahr, Nummer, Vereinstype, Name, VereinTypeName); other keys and
// sections already in the file are kept after them. False with a German
// message when the file cannot be written.
bool schreiben(const QString &fileName, const TDorvoIniWerte &werte, QString *error = nullptr);

// What start-up read, remembered for the write at close. The update state
// says which schema level was reached: when an update stopped early the old
// version and the reached level are written back, so the next start runs
// the remaining scripts again.
void merkeStart(const QString &fileName, const TDorvoIniWerte &gelesen);
void merkeSchemaUpdateAbgebrochen(int erreichteDateiVersion);
bool startGemerkt();
void vergissStart();

// The values to write at close: the remembered start values overlaid with
// the globals (program directory, current club-year, switches, running version).
TDorvoIniWerte werteZumSchliessen();
// Writes werteZumSchliessen() to the remembered file; does nothing (true)
// when start-up never read the INI file.
bool schreibenZumSchliessen(QString *error = nullptr);

} // namespace DorvoIni
