/*
 * Works out where an earlier installation keeps its data, going from a folder pattern to a file
 * path. ordner prefers a non-blank pattern from the INI file, falls back to standardOrdner, then
 * fills in the year; datenDatei leaves the file name in such a folder to VereinBO. The program
 * name and dialog filter serve the choice by hand.
 */
#include "bookkeeping/FruehereInstallation.h"

#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "data/DorvoIni.h"
#include "data/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace FruehereInstallation {

QString standardOrdner() { return QDir::homePath() + QStringLiteral("/QVR_Software/QVRXA%1/"); }

QString ordner(int pJahr)
{
    QString muster = standardOrdner();
    TIniFile ini;
    if (!QVRProgrammPfad.isEmpty() && QFileInfo::exists(DorvoIni::dateiName(QVRProgrammPfad))
        && ini.load(DorvoIni::dateiName(QVRProgrammPfad))) {
        const QString wert = ini.readString(QStringLiteral("Datenuebernahme"), QStringLiteral("Ordner"), QString());
        if (!wert.trimmed().isEmpty())
            muster = wert.trimmed();
    }
    // A configured folder may be fixed for all years; without the placeholder it is used as it
    // stands, since arg would find nothing to replace.
    QString pfad = muster.contains(QStringLiteral("%1")) ? muster.arg(pJahr) : muster;
    if (!pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    return pfad;
}

QString datenDatei(const QString &pOrdner, int pJahr, int pVereinTypeID, const QString &pNummer)
{
    QString basis = pOrdner;
    if (!basis.endsWith(QLatin1Char('/')))
        basis += QLatin1Char('/');
    return VereinBO::getSicherungsDatei(VereinBO::datenOrdnerIn(basis), pJahr, pVereinTypeID, pNummer);
}

QString programmDatei() { return QStringLiteral("PrjQVRDorvo"); }

QString programmFilter(const QString &pText)
{
    return pText + QStringLiteral(" (") + programmDatei() + QStringLiteral(")|") + programmDatei();
}

} // namespace FruehereInstallation
