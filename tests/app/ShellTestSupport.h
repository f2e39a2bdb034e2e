#pragma once

#include "MessageBoxAnswerer.h"

#include "app/U_Register.h"
#include "common/ui/QVRButton.h"
#include "common/QVRVariable.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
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

// Answers every message box with the Enter key, as a user in a hurry does,
// and keeps its text and the caption of the button Enter pressed.
class EnterTaste
{
public:
    EnterTaste()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QDialog *box = QVRMessageDialog;
            if (!box || !box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("Message")))
                texte << label->text();
            auto *knopf = qobject_cast<TQVRButton *>(box->focusWidget());
            gedrueckt << (knopf ? knopf->caption() : QString());
            QTimer::singleShot(0, box, [box] {
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
            });
        });
        m_timer.start();
    }

    QStringList texte;
    QStringList gedrueckt;

private:
    QTimer m_timer;
};

inline void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    // Keys and clicks of the test go to the active window: one that never becomes active fails here.
    if (!QTest::qWaitForWindowActive(&w, 5000))
        ADD_FAILURE() << "window " << w.objectName().toStdString() << " (" << w.windowTitle().toStdString()
                      << ") did not become active";
}

// Fills the new-club dialog: title, the three parts of the club number, club type 1.
inline void registerAusfuellen(TfrmRegister *dlg, const QString &name, const QString &n1, const QString &n2,
                               const QString &n3)
{
    dlg->dbeVereinsname->setText(name);
    dlg->editNummer1->setText(n1);
    dlg->editNummer2->setText(n2);
    dlg->editNummer3->setText(n3);
    dlg->lucVereinstype->setCurrentIndex(dlg->lucVereinstype->findData(1));
}

// The next new-club dialog is filled so and confirmed with OK; vorher runs on
// the dialog first, as it is shown.
inline void vereinImNaechstenRegister(const QString &name, const QString &n1 = QStringLiteral("12"),
                                      const QString &n2 = QStringLiteral("3456"),
                                      const QString &n3 = QStringLiteral("78"),
                                      std::function<void(TfrmRegister *)> vorher = {})
{
    whenShown<TfrmRegister>([=](TfrmRegister *dlg) {
        if (vorher)
            vorher(dlg);
        registerAusfuellen(dlg, name, n1, n2, n3);
        QTimer::singleShot(0, dlg->btnOK, [dlg] { dlg->btnOK->click(); });
    });
}

// Types text into an edit as the user does and leaves it: to weiter, or out
// of focus when none is given. A masked edit takes the text as it stands.
inline void tippen(QLineEdit *e, const QString &text, QWidget *weiter = nullptr)
{
    // A message box closed before may have taken the activation along.
    QApplication::setActiveWindow(e->window());
    e->setFocus();
    QApplication::processEvents();
    e->selectAll();
    if (e->inputMask().isEmpty())
        QTest::keyClicks(e, text);
    else
        e->setText(text);
    if (weiter)
        weiter->setFocus();
    else
        e->clearFocus();
    QApplication::processEvents();
}

// Replaces an edit's text as the user's typing would, umlauts included
// (keyClicks knows none), and stays in the edit.
inline void einfuegen(QLineEdit *e, const QString &text)
{
    QApplication::setActiveWindow(e->window());
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    e->insert(text);
}
