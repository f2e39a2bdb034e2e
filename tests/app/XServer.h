#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <unistd.h>

// An X server of its own for one run of the program, on the first free display.
class XServer
{
public:
    XServer()
    {
        for (int display = 200 + int(::getpid() % 300); display < 1200 && !laeuft(); display += 7) {
            nummer = display;
            if (belegt(display))
                continue;
            // nobody reads what it writes: a pipe would fill and stop it
            server.setStandardOutputFile(QProcess::nullDevice());
            server.setStandardErrorFile(QProcess::nullDevice());
            server.start(QStringLiteral("Xvfb"), {name(), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                  QStringLiteral("-screen"), QStringLiteral("0"),
                                                  QStringLiteral("1024x768x24")});
            if (!server.waitForStarted(-1))
                return;
            // listening, or ended (the display was taken meanwhile)
            while (server.state() == QProcess::Running && !bereit())
                server.waitForFinished(10);
            if (!bereit()) {
                server.kill();
                server.waitForFinished(-1);
            }
        }
    }
    ~XServer() { beenden(); }
    QString name() const { return QStringLiteral(":%1").arg(nummer); }
    bool laeuft() const { return server.state() == QProcess::Running && bereit(); }
    void beenden()
    {
        if (server.state() != QProcess::NotRunning) {
            ::kill(pid_t(server.processId()), SIGKILL);
            server.waitForFinished(-1);
            // a killed server leaves its lock and socket behind for the next run to trip over
            QFile::remove(QStringLiteral("/tmp/.X%1-lock").arg(nummer));
            QFile::remove(QStringLiteral("/tmp/.X11-unix/X%1").arg(nummer));
        }
    }
    // Top-level windows of a program (with its class hint).
    int fensterVon(const QString &programm) const { return fensterZeilen(programm).size(); }
    // The lines of xwininfo's tree that name a window of the program: id, "title": (class hints).
    QStringList fensterZeilen(const QString &programm) const
    {
        QProcess info;
        info.start(QStringLiteral("xwininfo"), {QStringLiteral("-display"), name(), QStringLiteral("-root"),
                                                QStringLiteral("-tree")});
        if (!info.waitForFinished(-1))
            return {};
        const QString klasse = QStringLiteral("(\"%1\" \"%1\")").arg(programm);
        QStringList zeilen;
        for (const QString &zeile : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (zeile.contains(klasse))
                zeilen << zeile.trimmed();
        return zeilen;
    }

private:
    // Taken when its lock names a live process; a stale lock the server clears itself.
    static bool belegt(int display)
    {
        QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(display));
        if (!lock.open(QIODevice::ReadOnly))
            return false;
        const pid_t pid = pid_t(lock.readAll().trimmed().toInt());
        return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
    }
    // Listening, and the display is this server's: two runs that tried the
    // same display at once see one socket, but the lock names the winner.
    bool bereit() const
    {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(nummer)))
            return false;
        QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(nummer));
        return lock.open(QIODevice::ReadOnly) && lock.readAll().trimmed().toLongLong() == server.processId();
    }

    QProcess server;
    int nummer = 0;
};
