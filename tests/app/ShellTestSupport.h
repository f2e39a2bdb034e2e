#pragma once

#include "common/ui/QVRButton.h"
#include "common/QVRVariable.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Answers the program's message box as soon as it appears by clicking the
// button with the given caption; keeps the texts it saw.
class MessageBoxAnswerer
{
public:
    explicit MessageBoxAnswerer(const QString &caption)
        : m_caption(caption)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    QStringList texts;

private:
    void poll()
    {
        QDialog *box = QVRMessageDialog;
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("Message")))
            texts << label->text();
        for (TQVRButton *button : box->findChildren<TQVRButton *>()) {
            if (button->caption() == m_caption) {
                QTimer::singleShot(0, button, [button] { button->click(); });
                return;
            }
        }
        box->done(0);
    }

    QString m_caption;
    QTimer m_timer;
};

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

inline void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w, 1000);
}
