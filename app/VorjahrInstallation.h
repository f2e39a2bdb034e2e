#pragma once

#include <QString>

class QWidget;

// Where the installation of an earlier edition keeps its automatic data files.
namespace VorjahrInstallation {

// "<root>/QVR_Software/QVRXA<year>/"; root is the user's home folder unless set.
QString ordner(int jahr);
// The automatic data file of a club-year in such a folder ("Data/" below it).
QString datei(const QString &ordner, int jahr, int vereinTypeID, const QString &nummer);
// Lets the user choose the earlier program; its folder with a trailing "/",
// empty when cancelled.
QString programmOrdnerWaehlen(QWidget *parent, const QString &filter, const QString &startOrdner = QString());

// Tests move the root away from the home folder (empty: home folder again).
void setWurzel(const QString &wurzel);

} // namespace VorjahrInstallation
