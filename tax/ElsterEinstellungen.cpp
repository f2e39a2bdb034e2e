#include "tax/ElsterEinstellungen.h"

#include "common/QVRUtils.h"

#ifndef QVR_ELSTER_HERSTELLER_ID
#define QVR_ELSTER_HERSTELLER_ID "00000"
#endif

namespace {

struct Werte
{
    QString herstellerId = QStringLiteral(QVR_ELSTER_HERSTELLER_ID);
    QString produktName = QStringLiteral("QVR Vereins-Dorvo");
    QString herstellerText = QStringLiteral("QVR Vereins-Dorvo");
    QString supportHinweis = QStringLiteral(
        "Bitte prüfen Sie Ihre Angaben und versuchen Sie es erneut. Die Einzelheiten stehen in der Protokolldatei "
        "im Ordner \"log\" des Programms.");
};

Werte &werte()
{
    static Werte w;
    return w;
}

} // namespace

QString ElsterEinstellungen::ElsterHerstellerID() { return werte().herstellerId; }
void ElsterEinstellungen::setElsterHerstellerID(const QString &value) { werte().herstellerId = value; }
QString ElsterEinstellungen::ElsterProduktName() { return werte().produktName; }
void ElsterEinstellungen::setElsterProduktName(const QString &value) { werte().produktName = value; }
QString ElsterEinstellungen::ElsterProduktVersion() { return QVRUtils::GetProgramVersion(); }
QString ElsterEinstellungen::ElsterVersionClient() { return ElsterProduktName() + u' ' + ElsterProduktVersion(); }
QString ElsterEinstellungen::ElsterHerstellerText() { return werte().herstellerText; }
void ElsterEinstellungen::setElsterHerstellerText(const QString &value) { werte().herstellerText = value; }
QString ElsterEinstellungen::ElsterSupportHinweis() { return werte().supportHinweis; }
void ElsterEinstellungen::setElsterSupportHinweis(const QString &value) { werte().supportHinweis = value; }
