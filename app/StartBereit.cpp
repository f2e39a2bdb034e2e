/*
 * Checks each time the event dispatcher is about to block whether a top-level window is visible,
 * and logs the ready line the first time one is.
 */
#include "app/StartBereit.h"

#include "common/QVRLogger.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWidget>

#include <algorithm>

TStartBereit::TStartBereit(QObject *parent) : QObject(parent)
{
    if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance())
        fWarten = connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &TStartBereit::pruefen);
}

void TStartBereit::startEndet()
{
    disconnect(fWarten);
}

void TStartBereit::pruefen()
{
    const QWidgetList fenster = QApplication::topLevelWidgets();
    if (std::none_of(fenster.cbegin(), fenster.cend(), [](const QWidget *w) { return w->isVisible(); }))
        return;
    // Disconnecting keeps later waits from logging the line again.
    disconnect(fWarten);
    TLogger::getInstance().Info(kZeile);
}
