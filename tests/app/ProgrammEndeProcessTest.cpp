#include "ProgramCopy.h"

#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>

#include <csignal>
#include <unistd.h>

namespace {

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
    int fensterVon(const QString &programm) const
    {
        QProcess info;
        info.start(QStringLiteral("xwininfo"), {QStringLiteral("-display"), name(), QStringLiteral("-root"),
                                                QStringLiteral("-tree")});
        if (!info.waitForFinished(-1))
            return 0;
        return QString::fromUtf8(info.readAllStandardOutput())
            .count(QStringLiteral("(\"%1\" \"%1\")").arg(programm));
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
    bool bereit() const { return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(nummer)); }

    QProcess server;
    int nummer = 0;
};

QString gfix(const QString &datenbank)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                     QStringLiteral("SYSDBA"), datenbank});
    if (!p.waitForFinished(-1))
        return QStringLiteral("gfix endet nicht");
    const QString out = QString::fromUtf8(p.readAll()).trimmed();
    return p.exitCode() == 0 ? out : QStringLiteral("gfix %1: %2").arg(p.exitCode()).arg(out);
}

const QString kGetrennt = QStringLiteral("Programmende ohne Abschluss: die Datenbank wird getrennt.");

} // namespace

// A logout: the display goes away while the new-club dialog is open, with or
// without SIGTERM at the same moment. Every time the program ends (a program
// that hangs fails by the test's time limit) and leaves the database
// detached and clean.
TEST(ProgrammEndeProcess, DisplayLostWithTheNewClubDialogOpenEndsWithTheDatabaseClean)
{
    ProgramCopy program;
    ASSERT_TRUE(program.ok);
    const QString datenbank = program.dir.path() + QStringLiteral("/data/VEREINSDATEN.FDB");
    for (int lauf = 0; lauf < 20; ++lauf) {
        const bool term = lauf % 2 == 1;
        SCOPED_TRACE(QStringLiteral("Lauf %1%2").arg(lauf).arg(term ? " mit SIGTERM" : "").toStdString());
        XServer x;
        ASSERT_TRUE(x.laeuft());
        QFile::remove(program.dir.path() + QStringLiteral("/log/qvrdorvo.log"));
        QProcess p;
        QProcessEnvironment env = program.env;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), x.name());
        env.remove(QStringLiteral("XAUTHORITY"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(program.dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program.exe, {});
        ASSERT_TRUE(p.waitForStarted(-1));
        // the new-club dialog is open and waits (the main window shows only after it)
        bool offen = program.waitUntilRunning(p, 1);
        const QDeadlineTimer frist(120000);
        while (offen && x.fensterVon(QStringLiteral("PrjQVRDorvo")) < 1 && !frist.hasExpired())
            offen = !p.waitForFinished(10);
        ASSERT_TRUE(offen) << program.logText().toStdString() << p.readAll().toStdString();
        ASSERT_GE(x.fensterVon(QStringLiteral("PrjQVRDorvo")), 1)
            << "the program shows no window the X server knows as PrjQVRDorvo";
        EXPECT_TRUE(program.logText().contains(QStringLiteral("ein neuer Verein muss angelegt werden")));

        if (term)
            ::kill(pid_t(p.processId()), SIGTERM);
        x.beenden();
        ASSERT_TRUE(p.waitForFinished(-1)) << program.logText().toStdString();
        // ended by the lost display (exit() inside Qt) the database was detached before the engine ended
        const QString log = program.logText();
        if (!log.contains(QStringLiteral("Das Programm wird auf Anforderung des Systems beendet."))) {
            EXPECT_TRUE(log.contains(kGetrennt)) << log.toStdString() << p.readAll().toStdString();
        }
        EXPECT_EQ(gfix(datenbank), QString());
    }
}
