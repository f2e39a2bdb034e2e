#include "TestLog.h"

#include "app/StartBereit.h"

#include <QAbstractEventDispatcher>
#include <QDialog>
#include <QEventLoop>
#include <gtest/gtest.h>

namespace {

// Runs pDialog until its event loop is about to wait for the first time,
// then gives the log's lines of that moment.
QStringList linesWhenWaiting(QDialog &pDialog, const TestLog &pLog)
{
    QStringList lines;
    // connected after the ready line's own watch, so it runs after it
    const auto verbindung = QObject::connect(QAbstractEventDispatcher::instance(),
                                             &QAbstractEventDispatcher::aboutToBlock, &pDialog, [&] {
                                                 lines = pLog.lines();
                                                 pDialog.done(0);
                                             });
    pDialog.exec();
    QObject::disconnect(verbindung);
    return lines;
}

} // namespace

// The line comes once, when a window of the program is shown and the event
// loop is about to wait: not while nothing is shown, not for a later window.
TEST(StartBereit, TheLogSaysOnceWhenAWindowWaitsForTheUser)
{
    TestLog log;
    TStartBereit bereit;

    QEventLoop ohneFenster;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &ohneFenster,
                     &QEventLoop::quit);
    ohneFenster.exec();
    EXPECT_FALSE(log.lines().contains(TStartBereit::kZeile));

    QDialog erster;
    EXPECT_EQ(linesWhenWaiting(erster, log).count(TStartBereit::kZeile), 1);
    QDialog zweiter;
    linesWhenWaiting(zweiter, log);
    EXPECT_EQ(log.lines().count(TStartBereit::kZeile), 1);
}
