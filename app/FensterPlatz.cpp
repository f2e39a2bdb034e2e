#include "app/FensterPlatz.h"

#include <QGuiApplication>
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

bool einpassbar(const QWidget *fenster)
{
    return fenster && fenster->isWindow() && !(fenster->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The shown window the window opens over, if any.
const QWidget *eltern(const QWidget *fenster)
{
    const QWidget *e = fenster->parentWidget() ? fenster->parentWidget()->window() : nullptr;
    return e && e->isVisible() ? e : nullptr;
}

} // namespace

QPoint platz(const QSize &rahmen, const QRect &bezug, const QPoint &vorher, const QRect &frei, bool zentrieren)
{
    return {achse(rahmen.width(), bezug.x(), bezug.width(), vorher.x(), frei.x(), frei.width(), zentrieren),
            achse(rahmen.height(), bezug.y(), bezug.height(), vorher.y(), frei.y(), frei.height(), zentrieren)};
}

QSize groesse(const QSize &fenster, const QSize &minimum, const QMargins &rand, const QSize &frei)
{
    return fenster.boundedTo(frei.shrunkBy(rand)).expandedTo(minimum);
}

QMargins rand(const QWidget *fenster)
{
    const QMargins gesetzt = fenster->windowHandle() ? fenster->windowHandle()->frameMargins() : QMargins();
    return gesetzt.isNull() ? QMargins(4, 28, 4, 4) : gesetzt;
}

namespace {

// The free area of the screen the window opens on; empty without a screen.
QRect freieFlaeche(const QWidget *fenster)
{
    const QWidget *ueber = eltern(fenster);
    QScreen *bildschirm = ueber ? ueber->screen() : fenster->screen();
    if (!bildschirm)
        bildschirm = QGuiApplication::primaryScreen();
    return bildschirm ? bildschirm->availableGeometry() : QRect();
}

void platzieren(QWidget *fenster, bool zentrieren, const QRect &frei, const QMargins &rand)
{
    const QWidget *ueber = eltern(fenster);
    const QRect bezug = ueber ? ueber->frameGeometry() : frei;
    const QPoint ziel = platz(fenster->size().grownBy(rand), bezug, fenster->frameGeometry().topLeft(), frei, zentrieren);
    if (ziel != fenster->frameGeometry().topLeft()) {
        const bool bewegt = fenster->testAttribute(Qt::WA_Moved);
        fenster->move(ziel);
        // the program placed it, not the caller: the next opening places it again
        fenster->setAttribute(Qt::WA_Moved, bewegt);
    }
}

} // namespace

void einpassen(QWidget *fenster, bool zentrieren)
{
    if (!einpassbar(fenster))
        return;
    if (const QRect frei = freieFlaeche(fenster); !frei.isEmpty())
        platzieren(fenster, zentrieren, frei, rand(fenster));
}

void oeffnen(QWidget *fenster, bool zentrieren)
{
    if (!einpassbar(fenster))
        return;
    if (const QRect frei = freieFlaeche(fenster); !frei.isEmpty())
        oeffnen(fenster, zentrieren, frei, rand(fenster));
}

void oeffnen(QWidget *fenster, bool zentrieren, const QRect &frei, const QMargins &rand)
{
    if (!einpassbar(fenster))
        return;
    const QSize passend = groesse(fenster->size(), fenster->minimumSize(), rand, frei.size());
    if (passend != fenster->size())
        fenster->resize(passend);
    platzieren(fenster, zentrieren, frei, rand);
}

} // namespace FensterPlatz
