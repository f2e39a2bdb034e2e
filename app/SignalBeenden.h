#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT (a desktop logout, Ctrl+C) into a signal of the
// event loop: the handler only writes a byte into a pipe, whose notifier
// emits beendenAngefordert() in the GUI thread. One instance per process.
class TSignalBeenden : public QObject
{
    Q_OBJECT
public:
    explicit TSignalBeenden(QObject *parent = nullptr);
    ~TSignalBeenden() override;

    // The living instance, nullptr when there is none.
    static TSignalBeenden *instanz();
    // True once SIGTERM or SIGINT has come, also before the event loop read it.
    static bool angefordert();
    // Takes the two signals (again): the embedded database engine installs
    // handlers of its own when it opens a database.
    static void handlerSetzen();

signals:
    void beendenAngefordert();

private:
    void lesen();

    QSocketNotifier *fNotifier = nullptr;
};
