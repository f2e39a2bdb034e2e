#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// Keeps the program to one running instance per user. The first instance
// holds an exclusive lock on a lock file (the mutex; the system drops it when
// the process ends, however it ends) and listens on a local socket of the
// same name; a later instance finds the lock taken, sends the activation
// message to the running one and ends. A socket file left behind by a
// crashed instance does not block a new start.
class TSingleInstance : public QObject
{
    Q_OBJECT
public:
    // name: the program's mutex name; the user id is added to it.
    explicit TSingleInstance(const QString &name, QObject *parent = nullptr);
    ~TSingleInstance() override;

    // Takes the mutex. False when another instance holds it, or when it
    // cannot be taken at all (that counts as a running instance too).
    // Needs no application object.
    bool acquire();

    // Second instance: sends the activation message to the running instance
    // and waits until it has been received (at most timeoutMs). Needs no
    // application object. False when nobody took the message.
    bool sendActivation(int timeoutMs = 3000);

    // First instance: starts listening for activation messages (needs the
    // application object and the event loop).
    bool listen();

    // Stops listening and frees the mutex.
    void release();

    bool isPrimary() const { return fPrimary; }
    QString serverName() const { return fServerName; }

signals:
    void activationRequested();

private:
    void onNewConnection();

    QString fServerName;
    QString fLockPath;
    int fLockFd = -1;
    bool fPrimary = false;
    QLocalServer *fServer = nullptr;
};
