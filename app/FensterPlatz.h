#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window goes on the screen: wholly inside the screen's free area
// (without its panels), centred on the window it opens over where it fits
// there.
namespace FensterPlatz {

// The top left corner of a frame of size rahmen: centred on bezug when
// zentrieren, else at vorher; then moved inside frei. A frame wider or
// higher than frei starts at its left or top edge, so that its title bar and
// first controls stay reachable.
QPoint platz(const QSize &rahmen, const QRect &bezug, const QPoint &vorher, const QRect &frei, bool zentrieren);

// Places a window by platz on the screen it opens on: centred on its parent
// window (or the screen) when zentrieren, else only moved inside.
void einpassen(QWidget *fenster, bool zentrieren);

} // namespace FensterPlatz
