#pragma once

#include <QString>

// Where the installation of an earlier edition keeps its automatic data file.
// The folder is a setting of the INI file, section "Datenuebernahme", key
// "Ordner", in which "%1" stands for the year; without it the folder is
// "<home>/QVR_Software/QVRXA<year>/". The dialogs still let the user point
// to another folder through the open dialog.
namespace FruehereInstallation {

QString standardOrdner();
// The folder for that year, ending with "/".
QString ordner(int pJahr);
// <folder>Data/<year>_<type>_<number>_sicherung.xqvr; empty when the number
// is no valid file-name part.
QString datenDatei(const QString &pOrdner, int pJahr, int pVereinTypeID, const QString &pNummer);

} // namespace FruehereInstallation
