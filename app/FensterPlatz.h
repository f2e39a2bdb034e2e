#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window goes on the screen and how large it is there: its frame
// wholly inside the screen's free area (without its panels), centred on the
// window it opens over where it fits there.
namespace FensterPlatz {

// The top left corner of a frame of size rahmen: centred on bezug when
// zentrieren, else at vorher; then moved inside frei. A frame wider or
// higher than frei starts at its left or top edge, so that its title bar and
// first controls stay reachable.
QPoint platz(const QSize &rahmen, const QRect &bezug, const QPoint &vorher, const QRect &frei, bool zentrieren);

// The size of a window whose frame (rand around it) fits frei: its own
// where it fits, never below its minimum.
QSize groesse(const QSize &fenster, const QSize &minimum, const QMargins &rand, const QSize &frei);

// The frame the window system puts around the window; before it has framed
// the window, a common desktop's.
QMargins rand(const QWidget *fenster);

// Places a window by platz on the screen it opens on: centred on its parent
// window (or the screen) when zentrieren, else only moved inside.
void einpassen(QWidget *fenster, bool zentrieren);

// When a window opens: first the size by groesse, then the place by einpassen.
void oeffnen(QWidget *fenster, bool zentrieren);
// The same within the free area frei, with the frame rand.
void oeffnen(QWidget *fenster, bool zentrieren, const QRect &frei, const QMargins &rand);

} // namespace FensterPlatz
