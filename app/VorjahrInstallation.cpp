#include "app/VorjahrInstallation.h"

#include "app/QVRDateiDialog.h"
#include "bookkeeping/BO_Verein.h"

#include <QDir>
#include <QFileInfo>

namespace VorjahrInstallation {

namespace {
QString &wurzelWert()
{
    static QString wurzel;
    return wurzel;
}
} // namespace

QString ordner(int jahr)
{
    QString wurzel = wurzelWert().isEmpty() ? QDir::homePath() : wurzelWert();
    if (!wurzel.endsWith(QLatin1Char('/')))
        wurzel += QLatin1Char('/');
    return wurzel + QStringLiteral("QVR_Software/QVRXA") + QString::number(jahr) + QLatin1Char('/');
}

QString datei(const QString &ordner, int jahr, int vereinTypeID, const QString &nummer)
{
    return VereinBO::getSicherungsDatei(ordner + QStringLiteral("Data/"), jahr, vereinTypeID, nummer);
}

QString programmOrdnerWaehlen(QWidget *parent, const QString &filter, const QString &startOrdner)
{
    const QString programm = QVRDateiDialog::oeffnen(parent, filter, startOrdner);
    if (programm.isEmpty())
        return QString();
    QString pfad = QFileInfo(programm).absolutePath();
    if (!pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    return pfad;
}

void setWurzel(const QString &wurzel)
{
    wurzelWert() = wurzel;
}

} // namespace VorjahrInstallation
