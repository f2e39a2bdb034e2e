#include "ProgramCopy.h"
#include "XServer.h"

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
        program.startOnDisplay(p, x.name());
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
