#include "app/AfterFirstPaint.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

bool zaehlt(const QWidget *pFenster)
{
    const Qt::WindowType art = pFenster->windowType();
    return art != Qt::ToolTip && art != Qt::Popup && art != Qt::SplashScreen;
}

} // namespace

TAfterFirstPaint::TAfterFirstPaint(Aktion pAktion, QObject *parent) : QObject(parent), fAktion(std::move(pAktion))
{
    QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
    if (!d || !qApp)
        return;
    fWarten = connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &TAfterFirstPaint::wartet);
    qApp->installEventFilter(this);
}

TAfterFirstPaint::~TAfterFirstPaint()
{
    beenden();
}

bool TAfterFirstPaint::eventFilter(QObject *pObjekt, QEvent *pEvent)
{
    const QEvent::Type art = pEvent->type();
    if ((art == QEvent::Show || art == QEvent::Paint) && pObjekt->isWidgetType()) {
        const QWidget *fenster = static_cast<QWidget *>(pObjekt)->window();
        if (zaehlt(fenster)) {
            if (art == QEvent::Show && pObjekt == fenster)
                fGezeigt.insert(fenster);
            else if (art == QEvent::Paint)
                fGemalt = true;
        }
    }
    return false;
}

void TAfterFirstPaint::wartet()
{
    if (!fGemalt)
        return;
    beenden();
    // the function may destroy this object
    const Aktion aktion = std::move(fAktion);
    const int gezeigt = int(fGezeigt.size());
    fGezeigt.clear();
    if (aktion)
        aktion(gezeigt);
}

void TAfterFirstPaint::beenden()
{
    disconnect(fWarten);
    if (qApp)
        qApp->removeEventFilter(this);
}
