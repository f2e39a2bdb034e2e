#pragma once

#include "SchemaDatabase.h"

#include "app/StartBereit.h"

#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

inline const QString kStartLine = QStringLiteral("**************<<Start QVR Dorvo>>*******************");
inline const QString kReadyLine = TStartBereit::kZeile;

// The built program copied into a program directory of its own (data folder
// with a database, log configuration), started offscreen with its own
// temporary folder, so the instances of this test meet only each other.
class ProgramCopy
{
public:
    ProgramCopy()
    {
        const QString root = dir.path();
        QDir(root).mkpath(QStringLiteral("data"));
        QDir(root).mkpath(QStringLiteral("log"));
        QDir(root).mkpath(QStringLiteral("tmp"));
        exe = root + QStringLiteral("/PrjQVRDorvo");
        ok = QFile::copy(QStringLiteral(QVR_PROGRAM_DIR "/PrjQVRDorvo"), exe)
             && QFile::copy(QStringLiteral(QVR_SOURCE_DIR "/resources/log/log4korvan.properties"),
                            root + QStringLiteral("/log/log4korvan.properties"))
             && QFile::copy(SchemaDatabase::templateFile(), root + QStringLiteral("/data/VEREINSDATEN.FDB"));
        QFile::setPermissions(root + QStringLiteral("/data/VEREINSDATEN.FDB"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("HOME"), root);
    }

    void start(QProcess &p) const
    {
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(exe, {});
    }

    // The same on the X server named pDisplay (a real window system, no
    // authority file), with both output channels merged into p.
    void startOnDisplay(QProcess &p, const QString &pDisplay) const
    {
        QProcessEnvironment xEnv = env;
        xEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        xEnv.insert(QStringLiteral("DISPLAY"), pDisplay);
        xEnv.remove(QStringLiteral("XAUTHORITY"));
        p.setProcessEnvironment(xEnv);
        p.setWorkingDirectory(dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(exe, {});
    }

    QString logText() const
    {
        QFile f(dir.path() + QStringLiteral("/log/qvrdorvo.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Waits until the started instances have done their start and wait for
    // the user (the program's log says so, once per start); false when p
    // ends first.
    bool waitUntilRunning(const QProcess &p, int startsExpected) const
    {
        // bounded, so a program that hangs before its ready line fails here (the callers print the log)
        const QDeadlineTimer frist(120000);
        while (p.state() != QProcess::NotRunning && !frist.hasExpired()) {
            const QString log = logText();
            if (log.count(kStartLine) == startsExpected && log.count(kReadyLine) == startsExpected)
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    QTemporaryDir dir;
    QString exe;
    QProcessEnvironment env;
    bool ok = false;
};

