#include "app/FensterPlatz.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace FensterPlatz {

namespace {

// One axis: centred or kept, then inside [anfang, anfang + laenge).
int achse(int groesse, int bezugAnfang, int bezugLaenge, int vorher, int anfang, int laenge, bool zentrieren)
{
    if (groesse >= laenge)
        return anfang;
    const int p = zentrieren ? bezugAnfang + (bezugLaenge - groesse) / 2 : vorher;
    return std::clamp(p, anfang, anfang + laenge - groesse);
}

} // namespace

QPoint platz(const QSize &rahmen, const QRect &bezug, const QPoint &vorher, const QRect &frei, bool zentrieren)
{
    return {achse(rahmen.width(), bezug.x(), bezug.width(), vorher.x(), frei.x(), frei.width(), zentrieren),
            achse(rahmen.height(), bezug.y(), bezug.height(), vorher.y(), frei.y(), frei.height(), zentrieren)};
}

void einpassen(QWidget *fenster, bool zentrieren)
{
    if (!fenster || !fenster->isWindow() || fenster->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QWidget *eltern = fenster->parentWidget() ? fenster->parentWidget()->window() : nullptr;
    if (eltern && !eltern->isVisible())
        eltern = nullptr;
    QScreen *bildschirm = eltern ? eltern->screen() : fenster->screen();
    if (!bildschirm)
        bildschirm = QGuiApplication::primaryScreen();
    if (!bildschirm)
        return;
    const QRect frei = bildschirm->availableGeometry();
    // Before the window system has framed the window: a common desktop's frame.
    QMargins rand = fenster->windowHandle() ? fenster->windowHandle()->frameMargins() : QMargins();
    if (rand.isNull())
        rand = QMargins(4, 28, 4, 4);
    const QSize rahmen = fenster->size().grownBy(rand);
    const QRect bezug = eltern ? eltern->frameGeometry() : frei;
    const QPoint ziel = platz(rahmen, bezug, fenster->frameGeometry().topLeft(), frei, zentrieren);
    if (ziel != fenster->frameGeometry().topLeft()) {
        const bool bewegt = fenster->testAttribute(Qt::WA_Moved);
        fenster->move(ziel);
        // the program placed it, not the caller: the next opening places it again
        fenster->setAttribute(Qt::WA_Moved, bewegt);
    }
}

} // namespace FensterPlatz
