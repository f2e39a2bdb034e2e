#include "KleinerDatentraeger.h"
#include "OhneSonderrechte.h"
#include "ProgramCopy.h"

#include "platform/system/DateiSperre.h"
#include "platform/system/QVRSaveFile.h"
#include "platform/system/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

void kill(QProcess &p)
{
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(-1);
    }
}

// Reads p's error channel into pFehler until it holds pText; false when p ends first.
bool fehlerKommt(QProcess &p, const QString &pText, QByteArray &pFehler)
{
    for (;;) {
        pFehler += p.readAllStandardError();
        if (QString::fromLocal8Bit(pFehler).contains(pText))
            return true;
        if (p.state() == QProcess::NotRunning)
            return false;
        p.waitForReadyRead(50);
    }
}

// Starts the program copy with its error channel read here: true once it
// has said pText (also on the error channel). The process is ended after.
bool meldetBeimStart(const ProgramCopy &pKopie, const QString &pText, QByteArray &pFehler)
{
    QProcess p;
    p.setProcessEnvironment(pKopie.env);
    p.setWorkingDirectory(pKopie.dir.path());
    p.start(pKopie.exe, {});
    if (!p.waitForStarted(-1))
        return false;
    const bool gesagt = fehlerKommt(p, pText, pFehler);
    kill(p);
    return gesagt;
}

TEST(SingleInstanceProcess, ASecondStartBringsTheRunningOneToTheFrontSaysSoAndACrashDoesNotBlock)
{
    ProgramCopy program;
    ASSERT_TRUE(program.ok);

    QProcess first;
    program.start(first);
    ASSERT_TRUE(first.waitForStarted(-1));
    ASSERT_TRUE(program.waitUntilRunning(first, 1)) << program.logText().toStdString();

    // The start banner is the first thing in the log.
    const QStringList lines = program.logText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("****************************************************")));
    EXPECT_TRUE(lines[1].endsWith(kStartLine));

    const QString logBefore = program.logText();
    QProcess second;
    second.setProcessEnvironment(program.env);
    second.setWorkingDirectory(program.dir.path());
    second.start(program.exe, {});
    ASSERT_TRUE(second.waitForFinished(-1));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // It starts nothing of its own and says why no window comes; the running
    // program, brought to the front, notes it in its log.
    EXPECT_EQ(QString::fromLocal8Bit(second.readAllStandardError()),
              QStringLiteral("QVR Dorvo läuft für diesen Benutzer bereits: das laufende Programm wurde nach vorn "
                             "geholt.\n"));
    const QString logAfter = program.logText();
    ASSERT_TRUE(logAfter.startsWith(logBefore)) << logAfter.toStdString();
    const QStringList neu = logAfter.mid(logBefore.size()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(neu.size(), 1) << logAfter.toStdString();
    EXPECT_TRUE(neu.first().endsWith(QStringLiteral("Ein weiterer Start hat das laufende Programm nach vorn geholt.")))
        << neu.first().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    // A crashed instance leaves its socket file behind; the next start is a normal one.
    kill(first);
    QProcess third;
    program.start(third);
    ASSERT_TRUE(third.waitForStarted(-1));
    EXPECT_TRUE(program.waitUntilRunning(third, 2)) << program.logText().toStdString();
    EXPECT_EQ(third.state(), QProcess::Running);
    kill(third);
}

const QString kClosingLine = QStringLiteral("************>>QVR Dorvo wurd geschlossen<<**********");

// SIGTERM (a desktop logout) and SIGINT close the program as "Beenden" does,
// without the question: INI written, closing banner last in the log.
TEST(SingleInstanceProcess, TermAndIntSignalsCloseTheProgramInOrder)
{
    for (const bool term : {true, false}) {
        SCOPED_TRACE(term ? "SIGTERM" : "SIGINT");
        ProgramCopy program;
        ASSERT_TRUE(program.ok);
        const QString ini = program.dir.path() + QStringLiteral("/PrjQVRDorvo.INI");
        QProcess p;
        program.start(p);
        ASSERT_TRUE(p.waitForStarted(-1));
        ASSERT_TRUE(program.waitUntilRunning(p, 1)) << program.logText().toStdString();
        EXPECT_FALSE(QFile::exists(ini));

        ::kill(pid_t(p.processId()), term ? SIGTERM : SIGINT);
        ASSERT_TRUE(p.waitForFinished(-1));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_TRUE(QFile::exists(ini));
        // The closing banner, then its closing line of stars and the empty line, end the log.
        QStringList lines = program.logText().split(QLatin1Char('\n'));
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines[lines.size() - 3].endsWith(kClosingLine)) << program.logText().toStdString();

        // The files with club data are readable by their owner only.
        for (const QString &datei : {ini, program.dir.path() + QStringLiteral("/log/qvrdorvo.log")}) {
            EXPECT_EQ(QFileInfo(datei).permissions() & 0x0077, QFileDevice::Permissions())
                << datei.toStdString();
        }
    }
}

// SIGTERM while the database is being opened: the engine, which takes the
// signal too, shuts the opening connection down. The program ends in order
// and reports no failure to open. The engine is held at its first lock file
// until the test lets it go and asks for the end at once; where the open is
// done before the signal, the next start tries again.
TEST(SingleInstanceProcess, AnEndAskedForWhileTheDatabaseOpensIsNoFailureToOpen)
{
    for (int versuch = 0; versuch < 10; ++versuch) {
        ProgramCopy program;
        ASSERT_TRUE(program.ok);
        const QString sperren = program.dir.path() + QStringLiteral("/lock");
        ASSERT_TRUE(QDir().mkpath(sperren));
        program.env.insert(QStringLiteral("FIREBIRD_LOCK"), sperren);
        QFile init(sperren + QStringLiteral("/fb_init"));
        ASSERT_TRUE(init.open(QIODevice::ReadWrite));
        ASSERT_EQ(::flock(init.handle(), LOCK_EX), 0);
        QProcess p;
        program.start(p);
        ASSERT_TRUE(p.waitForStarted(-1));
        const QDeadlineTimer frist(120000);
        while (!program.logText().contains(QStringLiteral(" zu verbinden.")) && p.state() != QProcess::NotRunning
               && !frist.hasExpired())
            QTest::qWait(20);
        ASSERT_TRUE(program.logText().contains(QStringLiteral(" zu verbinden."))) << program.logText().toStdString();
        ::flock(init.handle(), LOCK_UN);
        ::kill(pid_t(p.processId()), SIGTERM);
        ASSERT_TRUE(p.waitForFinished(-1));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        const QString log = program.logText();
        EXPECT_FALSE(log.contains(QStringLiteral("konnte nicht geöffnet werden"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("connection shutdown"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Das Programm wird auf Anforderung des Systems beendet.")))
            << log.toStdString();
        if (!log.contains(QStringLiteral("the database wurd verbunden.")))
            return;
    }
    GTEST_SKIP() << "every open was done before the end was asked for";
}

// A start that ends with its message writes no ready line, even while the
// message waits for the user; SIGTERM ends it there.
TEST(SingleInstanceProcess, AStartThatEndsForAMissingDatabaseIsNeverReady)
{
    ProgramCopy program;
    ASSERT_TRUE(program.ok);
    ASSERT_TRUE(QFile::remove(program.dir.path() + QStringLiteral("/data/VEREINSDATEN.FDB")));
    QProcess p;
    program.start(p);
    ASSERT_TRUE(p.waitForStarted(-1));
    const QString fehlt = QStringLiteral("/VEREINSDATEN.FDB\" wurde nicht gefunden.");
    const QDeadlineTimer frist(120000);
    while (!program.logText().contains(fehlt) && p.state() != QProcess::NotRunning && !frist.hasExpired())
        QTest::qWait(20);
    ASSERT_TRUE(program.logText().contains(fehlt)) << program.logText().toStdString();

    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QString log = program.logText();
    EXPECT_TRUE(log.contains(QStringLiteral("Das Programm wird auf Anforderung des Systems beendet."))) << log.toStdString();
    EXPECT_FALSE(log.contains(kReadyLine)) << log.toStdString();
}

// The lock belongs to the database: a program started with another
// temporary folder on the same database is refused before it logs anything.
TEST(SingleInstanceProcess, SecondProgramOnTheSameDatabaseFromAnotherTemporaryFolderIsRefused)
{
    ProgramCopy program;
    ASSERT_TRUE(program.ok);
    QProcess first;
    program.start(first);
    ASSERT_TRUE(first.waitForStarted(-1));
    ASSERT_TRUE(program.waitUntilRunning(first, 1)) << program.logText().toStdString();
    const QString logBefore = program.logText();

    // The database file is locked: nobody else can take it.
    TDateiSperre sperre(program.dir.path() + QStringLiteral("/data/VEREINSDATEN.FDB"));
    EXPECT_FALSE(sperre.sperren());

    QTemporaryDir andererTmp;
    QProcessEnvironment env = program.env;
    env.insert(QStringLiteral("TMPDIR"), andererTmp.path());
    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(program.dir.path());
    second.start(program.exe, {});
    ASSERT_TRUE(second.waitForStarted(-1));
    // It shows its message (also on the error channel) and never opens the database.
    QByteArray fehler;
    EXPECT_TRUE(fehlerKommt(second, QStringLiteral("wird bereits von einem anderen laufenden Programm verwendet."), fehler))
        << fehler.toStdString();
    EXPECT_EQ(program.logText(), logBefore);
    kill(second);
    kill(first);

    // Once the first program has ended, the lock is free again.
    EXPECT_TRUE(sperre.sperren());
}

// The lock goes by the file, not its path: a second program folder whose
// database is a link to the running one's is refused with the message.
TEST(SingleInstanceProcess, SecondProgramOnALinkToTheDatabaseIsRefused)
{
    ProgramCopy program;
    ASSERT_TRUE(program.ok);
    QProcess first;
    program.start(first);
    ASSERT_TRUE(first.waitForStarted(-1));
    ASSERT_TRUE(program.waitUntilRunning(first, 1)) << program.logText().toStdString();
    const QString logBefore = program.logText();
    const QString original = program.dir.path() + QStringLiteral("/data/VEREINSDATEN.FDB");

    // The running program ignores the file-size signal: a write past the
    // limit fails and is reported instead of ending it.
    QFile status(QStringLiteral("/proc/%1/status").arg(first.processId()));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const QString ignoriert = QString::fromLatin1(status.readAll()).section(QStringLiteral("SigIgn:"), 1).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(ignoriert.trimmed().toULongLong(nullptr, 16) & (1ULL << (SIGXFSZ - 1))) << ignoriert.toStdString();

    for (const bool symbolisch : {true, false}) {
        SCOPED_TRACE(symbolisch ? "symbolic link" : "hard link");
        ProgramCopy zweites;
        ASSERT_TRUE(zweites.ok);
        const QString link = zweites.dir.path() + QStringLiteral("/data/VEREINSDATEN.FDB");
        ASSERT_TRUE(QFile::remove(link));
        const QByteArray von = QFile::encodeName(original);
        const QByteArray nach = QFile::encodeName(link);
        ASSERT_EQ(symbolisch ? ::symlink(von.constData(), nach.constData()) : ::link(von.constData(), nach.constData()), 0);
        QByteArray fehler;
        EXPECT_TRUE(meldetBeimStart(zweites,
                                    QStringLiteral("Die Datenbank \"") + link
                                        + QStringLiteral("\" wird bereits von einem anderen laufenden Programm verwendet."),
                                    fehler))
            << fehler.toStdString();
        EXPECT_EQ(zweites.logText(), QString());
    }
    EXPECT_EQ(program.logText(), logBefore);
    kill(first);
}

TEST(DateiSperre, OneHolderAtATime)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("x.lock"));
    TDateiSperre a(pfad);
    TDateiSperre b(pfad);
    ASSERT_TRUE(a.sperren());
    EXPECT_FALSE(b.sperren());
    EXPECT_EQ(QFileInfo(pfad).permissions() & 0x0077, QFileDevice::Permissions());
    // Another path to the same file meets the same lock; the file stays empty.
    const QString link = dir.filePath(QStringLiteral("link.lock"));
    ASSERT_TRUE(QFile::link(pfad, link));
    TDateiSperre c(link);
    EXPECT_FALSE(c.sperren());
    EXPECT_EQ(QFileInfo(pfad).size(), 0);
    a.freigeben();
    EXPECT_TRUE(b.sperren());
}

// A database file the program may not write, or one on a read-only medium,
// is named by its cause, not as taken by another program; a file another
// holder locks has no such cause.
TEST(DateiSperre, AFileThatCannotBeOpenedForWritingNamesItsCause)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755)));
    const QString pfad = dir.filePath(QStringLiteral("VEREINSDATEN.FDB"));
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(pfad, QFileDevice::Permissions(0x6444)));
    TDateiSperre gesperrt(pfad);
    {
        const OhneSonderrechte nutzer;
        ASSERT_TRUE(nutzer.bereit());
        EXPECT_FALSE(gesperrt.sperren());
    }
    EXPECT_EQ(gesperrt.oeffnenGrund(), QStringLiteral("Es fehlt die Berechtigung, dort zu schreiben."));

    TDateiSperre erster(pfad);
    ASSERT_TRUE(erster.sperren());
    TDateiSperre zweiter(pfad);
    EXPECT_FALSE(zweiter.sperren());
    EXPECT_EQ(zweiter.oeffnenGrund(), QString());
}

// The lock and the file writer name one system error in the same words.
TEST(DateiSperre, AMissingFolderIsNamedAsTheFileWriterNamesIt)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("fehlt/VEREINSDATEN.FDB"));
    TDateiSperre sperre(pfad);
    EXPECT_FALSE(sperre.sperren());
    const QString schreiben = QVRSaveFile::schreiben(pfad, QByteArray("x"));
    EXPECT_EQ(schreiben, QStringLiteral("Den Ordner gibt es nicht."));
    EXPECT_EQ(sperre.oeffnenGrund(), schreiben);
}

// The program started on a database on a read-only medium says so and
// never calls it another program's.
TEST(SingleInstanceProcess, ADatabaseOnAReadOnlyMediumIsNamedSoAtStart)
{
    ProgramCopy program;
    ASSERT_TRUE(program.ok);
    const QString daten = program.dir.path() + QStringLiteral("/data");
    KleinerDatentraeger platte(int(QFileInfo(daten + QStringLiteral("/VEREINSDATEN.FDB")).size() / 1024) + 1024);
    if (!platte.bereit())
        GTEST_SKIP() << "no right to mount a small file system";
    ASSERT_TRUE(QFile::copy(daten + QStringLiteral("/VEREINSDATEN.FDB"), platte.filePath(QStringLiteral("VEREINSDATEN.FDB"))));
    ASSERT_TRUE(QDir(daten).removeRecursively());
    ASSERT_TRUE(QFile::link(platte.path(), daten));
    ASSERT_TRUE(platte.schreibschuetzen());

    QByteArray fehler;
    EXPECT_TRUE(meldetBeimStart(program,
                                QStringLiteral("Die Datenbank \"") + daten
                                    + QStringLiteral("/VEREINSDATEN.FDB\" kann nicht geöffnet werden: Der Datenträger "
                                                     "ist schreibgeschützt."),
                                fehler))
        << fehler.toStdString();
    EXPECT_FALSE(QString::fromLocal8Bit(fehler).contains(QStringLiteral("anderen laufenden Programm")));
}

// A database another program holds open with its own engine (isql) is
// locked by that engine; the start names that cause as the program's own
// lock does, not as a disk fault.
TEST(SingleInstanceProcess, ADatabaseAnotherEngineHoldsIsNamedAsInUseAtStart)
{
    ProgramCopy program;
    ASSERT_TRUE(program.ok);
    const QByteArray datei = QFile::encodeName(program.dir.path() + QStringLiteral("/data/VEREINSDATEN.FDB"));
    const int fd = ::open(datei.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // the lock an engine takes on the file it opens
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    QProcess p;
    program.start(p);
    ASSERT_TRUE(p.waitForStarted(-1));
    const QString inBenutzung = QStringLiteral("/VEREINSDATEN.FDB\" wird bereits von einem anderen laufenden Programm verwendet.");
    const QDeadlineTimer frist(120000);
    while (!program.logText().contains(inBenutzung) && p.state() != QProcess::NotRunning && !frist.hasExpired())
        QTest::qWait(20);
    const QString log = program.logText();
    EXPECT_TRUE(log.contains(inBenutzung)) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Datenträger"))) << log.toStdString();
    EXPECT_FALSE(log.contains(kReadyLine)) << log.toStdString();
    kill(p);
    ::close(fd);
}

TEST(SingleInstance, OneHolderAtATimeAndFreeAgainAfterRelease)
{
    const QString name = QStringLiteral("qvr_test_") + QString::number(QCoreApplication::applicationPid());
    TSingleInstance a(name);
    TSingleInstance b(name);
    ASSERT_TRUE(a.acquire());
    EXPECT_FALSE(b.acquire());
    EXPECT_TRUE(a.listen());
    a.release();
    EXPECT_TRUE(b.acquire());
    // A socket file left behind does not stop the new holder from listening.
    QFile leftover(QDir::temp().filePath(b.serverName()));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    EXPECT_TRUE(b.listen());
    b.release();
}

} // namespace
