/*
 * Turns the program file picked by the user into the folder that contains it.
 */
#include "app/VorjahrInstallation.h"

#include "app/QVRDateiDialog.h"

#include <QFileInfo>

namespace VorjahrInstallation {

QString programmOrdnerWaehlen(QWidget *parent, const QString &filter, const QString &startOrdner)
{
    const QString programm = QVRDateiDialog::oeffnen(parent, filter, startOrdner);
    if (programm.isEmpty())
        return QString();
    QString pfad = QFileInfo(programm).absolutePath();
    // Only a root folder already ends with the slash: "D:/prog.exe" gives "D:/", while
    // "D:/alt/prog.exe" gives "D:/alt" and needs one added.
    if (!pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    return pfad;
}

} // namespace VorjahrInstallation
