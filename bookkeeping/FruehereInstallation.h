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
// <folder>data/<year>_<type>_<number>_sicherung.xqvr, the data folder laid
// out as this program lays out its own (VereinBO::getDatenOrdner); empty when
// the number is no valid file-name part.
QString datenDatei(const QString &pOrdner, int pJahr, int pVereinTypeID, const QString &pNummer);
// The file name of this program's executable, which the user picks to point
// to an earlier installation.
QString programmDatei();
// The open-dialog filter for choosing the earlier program: "<text> (<program>)|<program>".
QString programmFilter(const QString &pText);

} // namespace FruehereInstallation
