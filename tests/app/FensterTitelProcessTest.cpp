// The titles as the window system shows them: the program started on an X
// server of its own, its windows read back from the server.
#include "ProgramCopy.h"
#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"
#include "VereinAnlegen.h"
#include "XServer.h"

#include "common/QVRVariable.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString kProgramm = QStringLiteral("QVR Vereins-Dorvo");

// Starts the program copy on x and returns the titles of its windows once
// one of them is shown with a title that starts with the program's name.
QStringList titelNachDemStart(const ProgramCopy &program, const XServer &x)
{
    QProcess p;
    program.startOnDisplay(p, x.name());
    if (!p.waitForStarted(-1) || !program.waitUntilRunning(p, 1)) {
        ADD_FAILURE() << program.logText().toStdString() << p.readAll().toStdString();
        return {};
    }
    // "0x600012 \"<title>\": (\"PrjQVRDorvo\" \"PrjQVRDorvo\")  1024x768+0+0  +0+0"
    static const QRegularExpression titelMuster(QStringLiteral("^0x[0-9a-f]+ \"(.*)\": \\("));
    QStringList titel;
    const QDeadlineTimer frist(120000);
    while (titel.isEmpty() && !frist.hasExpired() && p.state() == QProcess::Running) {
        for (const QString &zeile : x.fensterZeilen(QStringLiteral("PrjQVRDorvo"))) {
            const QRegularExpressionMatch m = titelMuster.match(zeile);
            if (m.hasMatch() && m.captured(1).startsWith(kProgramm))
                titel << m.captured(1);
        }
        if (titel.isEmpty())
            p.waitForFinished(20);
    }
    ::kill(pid_t(p.processId()), SIGTERM);
    p.waitForFinished(-1);
    return titel;
}

} // namespace

// Every title names the program once, as the program builds it: the window
// system adds no name of its own. The first start's dialog, which has no
// title of its own, shows the program's name.
TEST(FensterTitelProcess, EveryTitleNamesTheProgramOnceAndTheFirstDialogShowsItsName)
{
    ProgramCopy program;
    ASSERT_TRUE(program.ok);
    {
        SCOPED_TRACE("first start: the new-club dialog");
        XServer x;
        ASSERT_TRUE(x.laeuft());
        EXPECT_EQ(titelNachDemStart(program, x), QStringList{kProgramm});
    }

    // a club-year in the program's database: the main window shows it
    {
        SchemaDatabase db;
        {
            TProgrammUmgebung umgebung(db.database());
            vereinAnlegen(15345678, 2015, QStringLiteral("Turnverein Nord"));
        }
        db.database().close();
        const QString datenbank = program.dir.path() + QStringLiteral("/data/VEREINSDATEN.FDB");
        ASSERT_TRUE(QFile::remove(datenbank));
        ASSERT_TRUE(QFile::copy(db.filePath(), datenbank));
        QFile::setPermissions(datenbank, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    SCOPED_TRACE("a club-year: the main window");
    XServer x;
    ASSERT_TRUE(x.laeuft());
    const QStringList titel = titelNachDemStart(program, x);
    ASSERT_FALSE(titel.isEmpty()) << program.logText().toStdString();
    for (const QString &t : titel) {
        EXPECT_EQ(t.count(kProgramm), 1) << t.toStdString();
        EXPECT_TRUE(t.startsWith(kProgramm + QStringLiteral(" 2015 - Turnverein Nord - "))) << t.toStdString();
    }
}
