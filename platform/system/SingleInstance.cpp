/*
 * Uses an exclusive lock on a file in the temp folder to decide which process is primary, and a
 * local socket to carry a one-line request from a later process to it. Lock path and socket name
 * both derive from one user-scoped name. acquire() has to succeed before listen() will open the
 * socket, while sendActivation() needs no lock. release() takes down the socket first and the lock
 * last, so the name is free before another process can become primary.
 */
#include "platform/system/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
const QByteArray kActivate = QByteArrayLiteral("ACTIVATE\n");
const QByteArray kAck = QByteArrayLiteral("OK\n");

QString userScopedName(const QString &name)
{
    // With user id 1000 the name "X" becomes "X_1000", so users sharing one temp folder do not
    // lock each other out.
    return name + QLatin1Char('_') + QString::number(static_cast<qulonglong>(::getuid()));
}
} // namespace

TSingleInstance::TSingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , fServerName(userScopedName(name))
    , fLockPath(QDir::temp().filePath(fServerName + QStringLiteral(".lock")))
{
}

TSingleInstance::~TSingleInstance()
{
    release();
}

bool TSingleInstance::acquire()
{
    if (fPrimary)
        return true;
    const QByteArray path = QFile::encodeName(fLockPath);
    // O_CLOEXEC matters here: a started program that inherited the descriptor would keep the lock
    // held after this process has ended.
    fLockFd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fLockFd < 0)
        return false;
    if (::flock(fLockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fLockFd);
        fLockFd = -1;
        return false;
    }
    fPrimary = true;
    return true;
}

bool TSingleInstance::sendActivation(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(fServerName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running instance answers once it has handled the message.
    QByteArray answer;
    while (!answer.endsWith('\n') && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    socket.disconnectFromServer();
    return answer == kAck;
}

bool TSingleInstance::listen()
{
    if (!fPrimary)
        return false;
    if (fServer)
        return true;
    fServer = new QLocalServer(this);
    fServer->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the mutex, so a socket file of that name is a leftover.
    QLocalServer::removeServer(fServerName);
    // A server that failed is deleted again, since a non-null fServer makes the next listen()
    // report success without trying.
    if (!fServer->listen(fServerName)) {
        delete fServer;
        fServer = nullptr;
        return false;
    }
    connect(fServer, &QLocalServer::newConnection, this, &TSingleInstance::onNewConnection);
    return true;
}

void TSingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = fServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            // An incomplete line stays buffered in the socket until a later readyRead completes
            // it.
            while (socket->canReadLine()) {
                if (socket->readLine() != kActivate)
                    continue;
                emit activationRequested();
                // The answer follows the signal, so directly connected slots have run before the
                // sender reads it.
                socket->write(kAck);
                socket->flush();
            }
        });
    }
}

void TSingleInstance::release()
{
    if (fServer) {
        fServer->close();
        delete fServer;
        fServer = nullptr;
    }
    if (fLockFd >= 0) {
        ::flock(fLockFd, LOCK_UN);
        ::close(fLockFd);
        fLockFd = -1;
    }
    fPrimary = false;
}
