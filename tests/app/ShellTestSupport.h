#pragma once

#include "MessageBoxAnswerer.h"

#include "common/ui/QVRButton.h"
#include "common/QVRVariable.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Runs `act` once on the next modal window of type T as soon as it is shown.
template <typename T>
void whenShown(std::function<void(T *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
}

// Runs `act` on every modal window of type T shown while this object lives.
template <typename T>
class WheneverShown
{
public:
    explicit WheneverShown(std::function<void(T *)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!w || !w->isVisible() || w->property("handled").toBool())
                return;
            w->setProperty("handled", true);
            m_act(w);
        });
        m_timer.start();
    }

private:
    std::function<void(T *)> m_act;
    QTimer m_timer;
};

inline void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w, 1000);
}
