// The build scripts, run in a folder of their own with stand-ins for the
// installer, cmake, ctest and the program that note how they are called.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Skripte
{
public:
    Skripte()
    {
        const QDir wurzel(dir.path());
        ok = wurzel.mkpath(QStringLiteral("scripts")) && wurzel.mkpath(QStringLiteral("build/program"))
             && wurzel.mkpath(QStringLiteral("bin"));
        for (const char *skript : {"run.sh", "build.sh", "test.sh"})
            ok = ok && QFile::copy(QStringLiteral(QVR_SOURCE_DIR "/scripts/") + QLatin1String(skript),
                                   dir.filePath(QStringLiteral("scripts/")) + QLatin1String(skript));
        const QByteArray notiz = "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> \"$AUFRUFE\"\n";
        ok = ok && schreiben("scripts/install-deps.sh", "exit 0\n") && schreiben("build/build.ninja", "")
             && schreiben("bin/cmake", notiz, true) && schreiben("bin/ctest", notiz, true)
             && schreiben("build/program/PrjQVRDorvo", notiz, true);
    }

    // The calls of the stand-ins while the script ran.
    QStringList lauf(const QString &skript)
    {
        QFile::remove(dir.filePath(QStringLiteral("aufrufe")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("AUFRUFE"), dir.filePath(QStringLiteral("aufrufe")));
        env.insert(QStringLiteral("QVR_JOBS"), QStringLiteral("2"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral("bash"), {dir.filePath(QStringLiteral("scripts/")) + skript});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            return {QStringLiteral("Fehler %1").arg(p.exitCode())};
        QFile f(dir.filePath(QStringLiteral("aufrufe")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                           : QStringList();
    }

    QTemporaryDir dir;
    bool ok = false;

private:
    bool schreiben(const char *pfad, const QByteArray &inhalt, bool ausfuehrbar = false)
    {
        QFile f(dir.filePath(QLatin1String(pfad)));
        return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size()
               && (!ausfuehrbar || f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    }
};

} // namespace

// run.sh builds what the program needs, with QVR_JOBS jobs, and starts it;
// test.sh builds everything and runs the tests.
TEST(Skripte, RunBuildsOnlyTheProgramAndTestBuildsEverything)
{
    Skripte s;
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.lauf(QStringLiteral("run.sh")),
              QStringList({QStringLiteral("cmake --build build --parallel 2 --target program_dir"),
                           QStringLiteral("PrjQVRDorvo ")}));
    EXPECT_EQ(s.lauf(QStringLiteral("test.sh")),
              QStringList({QStringLiteral("cmake --build build --parallel 2"),
                           QStringLiteral("ctest --output-on-failure --parallel 2 --timeout 600")}));
}
