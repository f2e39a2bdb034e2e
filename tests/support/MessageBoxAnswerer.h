#pragma once

#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"

#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>

// Answers the program's message boxes as soon as they appear, as the user
// would: it reads the text the box shows (line breaks as "\n"), keeps it in
// `texts` and clicks the button with the chosen caption. A box without that
// button is answered with the fallback caption, or closed with result 0.
class MessageBoxAnswerer
{
public:
    // Chooses the caption from the text the box shows.
    using Choice = std::function<QString(const QString &shownText)>;

    // Every box with the same caption.
    explicit MessageBoxAnswerer(const QString &caption)
        : MessageBoxAnswerer([caption](const QString &) { return caption; })
    {
    }

    explicit MessageBoxAnswerer(Choice choose, QString fallback = QString())
        : m_choose(std::move(choose)), m_fallback(std::move(fallback))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    MessageBoxAnswerer(const MessageBoxAnswerer &) = delete;
    MessageBoxAnswerer &operator=(const MessageBoxAnswerer &) = delete;

    QStringList texts;

private:
    void poll()
    {
        QDialog *box = QVRMessageDialog;
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        QString shown;
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("Message")))
            shown = label->text();
        texts << shown;
        if (click(box, m_choose(shown)) || (!m_fallback.isEmpty() && click(box, m_fallback)))
            return;
        box->done(0);
    }

    static bool click(QDialog *box, const QString &caption)
    {
        for (TQVRButton *button : box->findChildren<TQVRButton *>()) {
            if (button->caption() == caption) {
                QTimer::singleShot(0, button, [button] { button->click(); });
                return true;
            }
        }
        return false;
    }

    Choice m_choose;
    QString m_fallback;
    QTimer m_timer;
};

// The boxes answered in turn with the given captions, the last one for every
// further box.
class MessageBoxFolge : public MessageBoxAnswerer
{
public:
    explicit MessageBoxFolge(QStringList captions = {QStringLiteral("&OK")})
        : MessageBoxAnswerer([captions](const QString &) mutable {
              return captions.size() > 1 ? captions.takeFirst() : captions.value(0);
          })
    {
    }
};

// Chooses by the shown text ("&Ja" when no choice is given); a box without
// the chosen button is answered with "OK". Keeps the texts as `texte`.
class Antworten : public MessageBoxAnswerer
{
public:
    explicit Antworten(Choice waehle = {})
        : MessageBoxAnswerer(waehle ? std::move(waehle) : Choice([](const QString &) { return QStringLiteral("&Ja"); }),
                             QStringLiteral("OK"))
    {
    }

    QStringList &texte = texts;
};
