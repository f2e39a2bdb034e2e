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
        for (const char *skript : {"run.sh", "build.sh", "test.sh", "sanitize.sh"})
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
        // as set by sanitize.sh for the tests it runs
        env.remove(QStringLiteral("QVR_BUILD_DIR"));
        env.remove(QStringLiteral("QVR_CMAKE_ARGS"));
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

namespace {

// The parts of a sanitizer report the script reads: the kind, the stack of
// the faulty access or delete, and the stack of the allocation after it.
QByteArray bericht(const char *art, const char *loeschen, const char *anlegen)
{
    return QByteArray("=================================================================\n"
                      "==4711==ERROR: AddressSanitizer: ") + art + " on 0x602000001230 in thread T0:\n"
           "    #0 0x7f01 in operator delete(void*, unsigned long) asan_new_delete.cpp:164\n"
           "    #1 0x7f02 in " + loeschen + "\n"
           "    #2 0x7f03 in TLogger::shutdown() ../common/QVRLogger.cpp:60\n"
           "\n"
           "allocated by thread T0 here:\n"
           "    #0 0x7f04 in operator new(unsigned long) asan_new_delete.cpp:95\n"
           "    #1 0x7f05 in " + anlegen + "\n"
           "\n"
           "SUMMARY: AddressSanitizer: " + art + " asan_new_delete.cpp:164\n";
}

} // namespace

// sanitize.sh builds in build-asan/ with the checks and runs the tests there;
// it fails on every report but the logging library's size mismatch.
TEST(Skripte, SanitizeFailsOnEveryReportButTheLoggingLibrarysKnownOne)
{
    const char *bibliothek = "log4cxx::rolling::RollingFileAppender::~RollingFileAppender() "
                             "(/lib/x86_64-linux-gnu/liblog4cxx.so.15+0x179863)";
    const char *unserer = "TLogger::configure(QString const&) ../common/QVRLogger.cpp:43";
    const char *politik = "log4cxx::rolling::FixedWindowRollingPolicy::FixedWindowRollingPolicy() "
                          "(/lib/x86_64-linux-gnu/liblog4cxx.so.15+0x1298b2)";
    const QByteArray bekannt = bericht("new-delete-type-mismatch", bibliothek, politik);
    const QByteArray ubsan = "../app/U_BasicForm.cpp:238:14: runtime error: downcast of address 0x6030 "
                             "which does not point to an object of type 'QWidget'\n"
                             "    #0 0x7f01 in TfrmBasicForm::eventFilter(QObject*, QEvent*) ../app/U_BasicForm.cpp:238\n";
    const struct
    {
        const char *fall;
        QByteArray bericht;
        bool ok;
    } faelle[] = {
        {"kein Bericht", {}, true},
        {"der bekannte, zweimal", bekannt + bekannt, true},
        {"von uns gelöscht", bericht("new-delete-type-mismatch", unserer, politik), false},
        {"von uns angelegt", bericht("new-delete-type-mismatch", bibliothek, unserer), false},
        {"ein anderes Objekt der Bibliothek", bericht("new-delete-type-mismatch", bibliothek, bibliothek), false},
        {"eine andere Art", bericht("heap-use-after-free", bibliothek, politik), false},
        {"undefiniertes Verhalten", ubsan, false},
        {"der bekannte und ein zweiter", bekannt + ubsan, false},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.fall);
        Skripte s;
        ASSERT_TRUE(s.ok);
        // The tests leave the report where the options name it.
        QFile ctest(s.dir.filePath(QStringLiteral("bin/ctest")));
        ASSERT_TRUE(ctest.open(QIODevice::WriteOnly | QIODevice::Append));
        ctest.write("[ -s \"$BERICHT\" ] && cp \"$BERICHT\" \"${ASAN_OPTIONS##*log_path=}.4711\"\nexit 0\n");
        ctest.close();
        QFile datei(s.dir.filePath(QStringLiteral("bericht")));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(f.bericht);
        datei.close();
        qputenv("BERICHT", QFile::encodeName(datei.fileName()));
        const QStringList aufrufe = s.lauf(QStringLiteral("sanitize.sh"));
        qunsetenv("BERICHT");
        if (f.ok)
            EXPECT_EQ(aufrufe, QStringList({QStringLiteral("cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVR_SANITIZE=ON"),
                                            QStringLiteral("cmake --build build-asan --parallel 2"),
                                            QStringLiteral("ctest --output-on-failure --parallel 2 --timeout 600")}));
        else
            EXPECT_EQ(aufrufe, QStringList{QStringLiteral("Fehler 1")});
    }
}
