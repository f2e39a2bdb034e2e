#include "common/QVRSaveFile.h"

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

} // namespace QVRSaveFile
