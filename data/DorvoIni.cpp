/*
 * Turns the INI file into a set of values and writes it back at closing with the program's current
 * state. The expected order is lesen, then merkeStart with the result, then
 * merkeSchemaUpdateAbgebrochen if an update stopped early, and schreibenZumSchliessen last. These
 * calls share one record of the start, which merkeStart resets completely, so an abort noted
 * before it would be lost. Writing rebuilds the file but carries over keys and sections that this
 * code does not manage.
 */
#include "data/DorvoIni.h"

#include "common/QVRUtils.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "data/IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
const QString kDorvo = QStringLiteral("QVR_Dorvo");
const QString kVerein = QStringLiteral("Verein");
const QString kDatenbank = QStringLiteral("Datenbank");

struct StartZustand
{
    // While this is false, schreibenZumSchliessen writes nothing, so a program that ends before
    // its settings were read does not replace them with defaults.
    bool gemerkt = false;
    QString dateiName;
    TDorvoIniWerte gelesen;
    bool updateAbgebrochen = false;
    // Used only when updateAbgebrochen is set.
    int erreichteDateiVersion = DorvoIni::SchemaStand;
};

// The record is created on the first call, so its setup does not depend on the order in which the
// globals of different source files are initialised.
StartZustand &start()
{
    static StartZustand zustand;
    return zustand;
}

// Rebuilds one section: the given keys in their order, then whatever else it held.
void ordneAbschnitt(const TIniFile &alt, TIniFile &neu, const QString &section,
                    const QList<QPair<QString, QString>> &werte)
{
    for (const auto &kv : werte)
        neu.writeString(section, kv.first, kv.second);
    // The old file supplies only keys not written above, so an old value cannot replace a new one.
    // With an empty werte list this copies the section unchanged.
    for (const QString &key : alt.keys(section))
        if (!neu.hasKey(section, key))
            neu.writeString(section, key, alt.readString(section, key, QString()));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

namespace DorvoIni {

// Two digits of the edition year and a fixed tail give eight digits: 2024 gives "24156789", and
// 2005 gives "05156789" because the 5 is padded with a zero.
QString standardVereinNummer()
{
    return QString::number(QVREditionYear % 100).rightJustified(2, QLatin1Char('0'))
           + QStringLiteral("156789");
}

// The directory must end with a separator, as none is inserted. Only the last suffix of the
// program name is dropped, so "a.b.exe" gives "a.b.INI".
QString dateiName(const QString &programmVerzeichnis)
{
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return programmVerzeichnis + exe + QStringLiteral(".INI");
}

// Each missing key gets a default, so an empty file still yields usable values. Installpfad is not
// read; werteZumSchliessen fills it from the running program.
TDorvoIniWerte lesen(const TIniFile &ini)
{
    TDorvoIniWerte w;
    w.Jahr = ini.readInteger(kVerein, QStringLiteral("Jahr"), QVREditionYear);
    w.Nummer = ini.readString(kVerein, QStringLiteral("Nummer"), standardVereinNummer());
    w.Vereinstype = ini.readInteger(kVerein, QStringLiteral("Vereinstype"), 1);
    w.Version = ini.readString(kDorvo, QStringLiteral("Version"), QStringLiteral("0.0.0.0"));
    w.HitergrundBilder = ini.readBool(kDorvo, QStringLiteral("HitergrundBilder"), true);
    w.SpendquittungManuellHacken
        = ini.readBool(kDorvo, QStringLiteral("SpendquittungManuellHacken"), false);
    // After the check below the level lies between 0 and SchemaStand, both included; -1 and
    // SchemaStand + 1 both become SchemaStand.
    w.DateiVersion = ini.readInteger(kDorvo, QStringLiteral("DateiVersion"), SchemaStand);
    // A level this program does not know counts like an unreadable one.
    if (w.DateiVersion < 0 || w.DateiVersion > SchemaStand)
        w.DateiVersion = SchemaStand;
    w.Name = ini.readString(kVerein, QStringLiteral("Name"), QString());
    w.VereinTypeName = ini.readString(kVerein, QStringLiteral("VereinTypeName"), QString());
    return w;
}

QString datenbankBenutzer(const TIniFile &ini)
{
    return ini.readString(kDatenbank, QStringLiteral("Benutzer"), QStringLiteral("SYSDBA"));
}

QString datenbankPasswort(const TIniFile &ini)
{
    return ini.readString(kDatenbank, QStringLiteral("Passwort"), QStringLiteral("plumtrove"));
}

bool schreiben(const QString &fileName, const TDorvoIniWerte &werte, QString *error)
{
    // The file is loaded again just before writing, so foreign keys added since the start are
    // kept. If loading fails, the function returns before anything is overwritten.
    TIniFile alt;
    if (!alt.load(fileName, error))
        return false;
    TIniFile neu;
    ordneAbschnitt(alt, neu, kDorvo,
                   {{QStringLiteral("Installpfad"), werte.Installpfad},
                    {QStringLiteral("DateiVersion"), QString::number(werte.DateiVersion)},
                    {QStringLiteral("Version"), werte.Version},
                    {QStringLiteral("HitergrundBilder"), boolText(werte.HitergrundBilder)},
                    {QStringLiteral("SpendquittungManuellHacken"),
                     boolText(werte.SpendquittungManuellHacken)}});
    ordneAbschnitt(alt, neu, kVerein,
                   {{QStringLiteral("Jahr"), QString::number(werte.Jahr)},
                    {QStringLiteral("Nummer"), werte.Nummer},
                    {QStringLiteral("Vereinstype"), QString::number(werte.Vereinstype)},
                    {QStringLiteral("Name"), werte.Name},
                    {QStringLiteral("VereinTypeName"), werte.VereinTypeName}});
    // The two managed sections are already written. The comparison ignores case so that a section
    // spelled "VEREIN" is not copied as a foreign one.
    for (const QString &section : alt.sections())
        if (section.compare(kDorvo, Qt::CaseInsensitive) != 0
            && section.compare(kVerein, Qt::CaseInsensitive) != 0)
            ordneAbschnitt(alt, neu, section, {});
    return neu.save(fileName, error);
}

void merkeStart(const QString &fileName, const TDorvoIniWerte &gelesen)
{
    StartZustand &s = start();
    s = StartZustand{};
    s.gemerkt = true;
    s.dateiName = fileName;
    s.gelesen = gelesen;
}

// Must follow merkeStart, and changes only the abort flag and the level reached.
void merkeSchemaUpdateAbgebrochen(int erreichteDateiVersion)
{
    start().updateAbgebrochen = true;
    start().erreichteDateiVersion = erreichteDateiVersion;
}

bool startGemerkt()
{
    return start().gemerkt;
}

void vergissStart()
{
    start() = StartZustand{};
}

TDorvoIniWerte werteZumSchliessen()
{
    const StartZustand &s = start();
    // Starts from the values read at the start, so whatever is not replaced below goes back as it
    // was.
    TDorvoIniWerte w = s.gelesen;
    w.Installpfad = QVRInstallpfad;
    // After an aborted update the level really reached is written, so an update that stopped at 28
    // stores 28 and the next lesen does not report SchemaStand.
    if (s.updateAbgebrochen) {
        w.DateiVersion = s.erreichteDateiVersion;
        w.Version = QVRVersion;
    } else {
        w.DateiVersion = SchemaStand;
        w.Version = QVRUtils::GetProgramVersion();
    }
    w.HitergrundBilder = QVRHitergrundBilder;
    w.SpendquittungManuellHacken = QVRSpendquittungManuellHacken;
    // Without a loaded club the year, number, type and name from the start remain. If only the
    // type is missing, its ID and label both stay as read and still match each other.
    if (QVRVerein) {
        w.Jahr = QVRVerein->RegisterJahr;
        w.Nummer = QVRVerein->Nummer;
        if (QVRVerein->VereinType) {
            w.Vereinstype = QVRVerein->VereinType->ID;
            w.VereinTypeName = QVRVerein->VereinType->Bezeichnung;
        }
        w.Name = QVRVerein->Name;
    }
    return w;
}

bool schreibenZumSchliessen(QString *error)
{
    // Having nothing to write counts as success, and error stays untouched.
    if (!start().gemerkt)
        return true;
    return schreiben(start().dateiName, werteZumSchliessen(), error);
}

} // namespace DorvoIni
