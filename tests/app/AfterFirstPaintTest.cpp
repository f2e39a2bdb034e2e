#include "app/AfterFirstPaint.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Counts the paints of a widget.
struct Paints : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Turns the event loop, letting it wait, until pDone holds (bounded, so that
// a fault fails instead of hanging).
bool waitFor(const std::function<bool()> &pDone)
{
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(20000);
    while (!pDone() && bound.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return pDone();
}

// Turns the event loop once until it is about to wait.
void untilIdle()
{
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     &QEventLoop::quit);
    QTimer::singleShot(0, &loop, [] {});
    loop.exec();
}

} // namespace

// The call comes once, when the loop first waits after a window's first
// paint, and counts the windows shown by then: a second window opened before
// the loop waited counts, a tool tip does not; without a paint nothing comes.
TEST(AfterFirstPaint, CallsOnceWhenTheLoopWaitsAfterTheFirstPaintCountingTheWindowsShown)
{
    struct Fall
    {
        const char *name;
        bool zweitesFenster;
        int gezeigt;
    };
    for (const Fall &fall : {Fall{"one window", false, 1}, Fall{"a second window at once", true, 2}}) {
        SCOPED_TRACE(fall.name);
        std::vector<int> aufrufe;
        int gemaltBeimAufruf = -1;
        Paints paints;
        QWidget erstes;
        erstes.installEventFilter(&paints);
        TAfterFirstPaint nachher([&](int pGezeigt) {
            aufrufe.push_back(pGezeigt);
            gemaltBeimAufruf = paints.count;
            // called as the loop is about to wait: it looks at the count again
            QAbstractEventDispatcher::instance()->wakeUp();
        });

        untilIdle();
        EXPECT_TRUE(aufrufe.empty()) << "nothing painted yet";

        QWidget tipp(nullptr, Qt::ToolTip);
        tipp.resize(40, 20);
        tipp.show();
        erstes.resize(200, 100);
        erstes.show();
        // painted without the loop waiting in between
        while (paints.count == 0)
            QCoreApplication::processEvents();
        std::unique_ptr<QWidget> zweites;
        if (fall.zweitesFenster) {
            zweites = std::make_unique<QWidget>();
            zweites->show();
        }
        ASSERT_TRUE(waitFor([&] { return !aufrufe.empty(); }));
        EXPECT_EQ(aufrufe, std::vector<int>{fall.gezeigt});
        EXPECT_GT(gemaltBeimAufruf, 0);

        erstes.update();
        waitFor([&] { return paints.count > gemaltBeimAufruf; });
        untilIdle();
        EXPECT_EQ(aufrufe.size(), 1u);
    }
}
