#pragma once

#include <QObject>
#include <QSet>

#include <functional>

class QWidget;

// Calls a function once, when the program first waits for the user after a
// window of it has been painted: the event loop is about to wait, with
// nothing left to do, and a window has had its first paint since this object
// was made. It is told how many windows were shown since then, so that it
// knows whether a window opened at once after the first (tool tips and pop-up
// menus do not count). Watches every event of the application until then.
class TAfterFirstPaint : public QObject
{
public:
    using Aktion = std::function<void(int pGezeigteFenster)>;

    explicit TAfterFirstPaint(Aktion pAktion, QObject *parent = nullptr);
    ~TAfterFirstPaint() override;
    TAfterFirstPaint(const TAfterFirstPaint &) = delete;
    TAfterFirstPaint &operator=(const TAfterFirstPaint &) = delete;

protected:
    bool eventFilter(QObject *pObjekt, QEvent *pEvent) override;

private:
    void wartet();
    void beenden();

    Aktion fAktion;
    QSet<const QWidget *> fGezeigt;
    bool fGemalt = false;
    QMetaObject::Connection fWarten;
};
