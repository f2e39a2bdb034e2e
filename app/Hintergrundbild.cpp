#include "app/Hintergrundbild.h"

#include "common/QVRVariable.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <utility>

namespace Hintergrundbild {

namespace {

// What the windows of the GUI thread share: the file being decoded or done,
// its pixmap, and the labels waiting for it.
struct Bild
{
    QString datei;
    bool fertig = false;
    QPixmap pixmap;
    QList<QPointer<QLabel>> wartend;
};

Bild &bild()
{
    static Bild b;
    return b;
}

void geben(QLabel *pLabel, const QPixmap &pPixmap)
{
    if (pLabel->pixmap().cacheKey() != pPixmap.cacheKey())
        pLabel->setPixmap(pPixmap);
}

// In the GUI thread, when the worker has decoded pDatei.
void fertig(const QString &pDatei, QImage pBild)
{
    Bild &b = bild();
    if (pDatei != b.datei)
        return;
    b.fertig = true;
    b.pixmap = QPixmap::fromImage(std::move(pBild));
    const QList<QPointer<QLabel>> wartend = std::exchange(b.wartend, {});
    for (const QPointer<QLabel> &label : wartend)
        if (label && !label->isHidden() && !b.pixmap.isNull())
            geben(label, b.pixmap);
}

} // namespace

void zeigen(QLabel *pLabel, bool pSichtbar)
{
    pLabel->setVisible(pSichtbar);
    if (!pSichtbar)
        return;
    Bild &b = bild();
    const QString datei = QVRInstallpfad + QStringLiteral("pictures/hintergrund.png");
    if (datei != b.datei) {
        b = Bild{datei, false, QPixmap(), {}};
        QThreadPool::globalInstance()->start([datei] {
            QImage decoded(datei);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [datei, decoded] { fertig(datei, decoded); }, Qt::QueuedConnection);
        });
    }
    if (b.fertig) {
        if (!b.pixmap.isNull())
            geben(pLabel, b.pixmap);
        return;
    }
    if (!b.wartend.contains(pLabel))
        b.wartend.append(pLabel);
}

} // namespace Hintergrundbild
