#include "platform/system/QVRSaveFile.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

namespace QVRSaveFile {

QString schreibGrund(const QIODevice &pGeraet)
{
    const QString grund = pGeraet.errorString();
    if (grund.isEmpty() || grund == QFile().errorString())
        return QStringLiteral("Die Daten wurden nicht vollständig geschrieben.");
    return grund;
}

QString festschreiben(QSaveFile &pDatei)
{
    if (!pDatei.flush() || pDatei.error() != QFileDevice::NoError) {
        const QString grund = schreibGrund(pDatei);
        pDatei.cancelWriting();
        return grund;
    }
    if (!pDatei.commit())
        return schreibGrund(pDatei);
    return QString();
}

QString schreiben(const QString &pDateiname, const Inhalt &pInhalt, QFileDevice::Permissions pRechte)
{
    QSaveFile datei(pDateiname);
    if (!datei.open(QIODevice::WriteOnly))
        return schreibGrund(datei);
    if (pRechte && !datei.setPermissions(pRechte)) {
        const QString grund = schreibGrund(datei);
        datei.cancelWriting();
        return grund;
    }
    if (const QString grund = pInhalt(datei); !grund.isEmpty()) {
        datei.cancelWriting();
        return grund;
    }
    return festschreiben(datei);
}

QString schreiben(const QString &pDateiname, const QByteArray &pDaten, QFileDevice::Permissions pRechte)
{
    return schreiben(
        pDateiname,
        [&pDaten](QIODevice &pZiel) {
            return pZiel.write(pDaten) == pDaten.size() ? QString() : schreibGrund(pZiel);
        },
        pRechte);
}

} // namespace QVRSaveFile
