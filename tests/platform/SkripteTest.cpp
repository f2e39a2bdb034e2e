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
        for (const char *skript : {"run.sh", "build.sh", "test.sh", "sanitize.sh", "fuzz.sh"})
            ok = ok && QFile::copy(QStringLiteral(QVR_SOURCE_DIR "/scripts/") + QLatin1String(skript),
                                   dir.filePath(QStringLiteral("scripts/")) + QLatin1String(skript));
        const QByteArray notiz = "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> \"$AUFRUFE\"\n";
        ok = ok && schreiben("scripts/install-deps.sh", "exit 0\n") && schreiben("build/build.ninja", "")
             && schreiben("bin/cmake", notiz, true) && schreiben("bin/ctest", notiz, true)
             && schreiben("build/program/PrjQVRDorvo", notiz, true);
    }

    // The calls of the stand-ins while the script ran; pUmgebung: more
    // variables ("NAME=WERT").
    QStringList lauf(const QString &skript, const QStringList &argumente = {}, const QStringList &pUmgebung = {})
    {
        QFile::remove(dir.filePath(QStringLiteral("aufrufe")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("AUFRUFE"), dir.filePath(QStringLiteral("aufrufe")));
        env.insert(QStringLiteral("QVR_JOBS"), QStringLiteral("2"));
        // as set by sanitize.sh for the tests it runs
        env.remove(QStringLiteral("QVR_BUILD_DIR"));
        env.remove(QStringLiteral("QVR_CMAKE_ARGS"));
        for (const QString &name : env.keys()) {
            if (name.startsWith(QLatin1String("QVR_FUZZ_")))
                env.remove(name);
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const QString &v : pUmgebung)
            env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        QProcess p;
        p.setProcessEnvironment(env);
        // Kept, not passed on: sanitize.sh shows the stand-in reports, which
        // would count in the log of a real sanitizer run.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), QStringList{dir.filePath(QStringLiteral("scripts/")) + skript} + argumente);
        const bool fertig = p.waitForFinished(-1);
        ausgabe = QString::fromUtf8(p.readAll());
        if (!fertig || p.exitCode() != 0)
            return {QStringLiteral("Fehler %1").arg(p.exitCode())};
        QFile f(dir.filePath(QStringLiteral("aufrufe")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                           : QStringList();
    }

    QTemporaryDir dir;
    bool ok = false;
    // What the script printed.
    QString ausgabe;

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
QByteArray bericht(const char *art, const QByteArray &loeschen, const QByteArray &anlegen)
{
    return QByteArray("=================================================================\n"
                      "==4711==ERROR: AddressSanitizer: ") + art + " on 0x602000001230 in thread T0:\n"
           "    #0 0x7f01 in operator delete(void*, unsigned long) asan_new_delete.cpp:164 (/lib/x86_64-linux-gnu/libasan.so.8+0xba3c8)\n"
           + loeschen +
           "    #9 0x7f03 in TLogger::shutdown() ../common/QVRLogger.cpp:60 (/work/build-asan/libqvr_common.so+0x1234)\n"
           "\n"
           "allocated by thread T0 here:\n"
           "    #0 0x7f04 in operator new(unsigned long) asan_new_delete.cpp:95 (/lib/x86_64-linux-gnu/libasan.so.8+0xb94c8)\n"
           + anlegen +
           "\n"
           "SUMMARY: AddressSanitizer: " + art + " asan_new_delete.cpp:164\n";
}

// A frame #1 of the logging library, as printed without its debug symbols.
QByteArray bibliothek(const char *funktion)
{
    return QByteArray("    #1 0x7f02 in ") + funktion + " (/lib/x86_64-linux-gnu/liblog4cxx.so.15+0x179863)\n";
}

} // namespace

// sanitize.sh builds in build-asan/ with the checks and runs the tests there;
// it fails on every report but the logging library's size mismatch, whether
// a report went to the runtime's file or only to the output of a test, which
// ctest keeps also for a test that passed (a program copy the test started).
TEST(Skripte, SanitizeFailsOnEveryReportButTheLoggingLibrarysKnownOne)
{
    const QByteArray appender = bibliothek("log4cxx::rolling::RollingFileAppender::~RollingFileAppender()");
    const QByteArray politik = bibliothek("log4cxx::rolling::FixedWindowRollingPolicy::FixedWindowRollingPolicy()");
    const QByteArray unserer = "    #1 0x7f05 in TLogger::configure(QString const&) ../common/QVRLogger.cpp:43 "
                               "(/work/build-asan/libqvr_common.so+0x1200)\n";
    const QByteArray bekannt = bericht("new-delete-type-mismatch", appender, politik);
    // With the library's debug symbols: source lines, and the shared pointer's
    // inlined frames on top of the stacks.
    const QByteArray mitSymbolen = bericht(
        "new-delete-type-mismatch",
        "    #1 0x7f02 in std::_Sp_counted_ptr<log4cxx::rolling::RollingPolicy*>::_M_dispose() "
        "/usr/include/c++/12/bits/shared_ptr_base.h:428 (/lib/x86_64-linux-gnu/liblog4cxx.so.15+0x179863)\n"
        "    #2 0x7f02 in log4cxx::rolling::RollingFileAppender::~RollingFileAppender() "
        "./src/main/cpp/rollingfileappender.cpp:93 (/lib/x86_64-linux-gnu/liblog4cxx.so.15+0x179870)\n",
        "    #1 0x7f05 in log4cxx::rolling::FixedWindowRollingPolicy::FixedWindowRollingPolicy() "
        "./src/main/cpp/fixedwindowrollingpolicy.cpp:62 (/lib/x86_64-linux-gnu/liblog4cxx.so.15+0x1298b2)\n");
    const QByteArray ubsan = "../app/U_BasicForm.cpp:238:14: runtime error: downcast of address 0x6030 "
                             "which does not point to an object of type 'QWidget'\n"
                             "    #0 0x7f01 in TfrmBasicForm::eventFilter(QObject*, QEvent*) ../app/U_BasicForm.cpp:238 "
                             "(/work/build-asan/libqvr_app.so+0x5000)\n"
                             "SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior ../app/U_BasicForm.cpp:238:14\n";
    const QByteArray testAusgabe = "[ RUN      ] ProgrammEnde.EineKopie\n";
    enum Ort { Datei, Testausgabe };
    const struct
    {
        const char *fall;
        QByteArray bericht;
        Ort ort;
        bool ok;
    } faelle[] = {
        {"kein Bericht", {}, Datei, true},
        {"der bekannte, zweimal", bekannt + bekannt, Datei, true},
        {"der bekannte mit den Symbolen der Bibliothek", mitSymbolen, Datei, true},
        {"von uns gelöscht", bericht("new-delete-type-mismatch", unserer, politik), Datei, false},
        {"von uns angelegt", bericht("new-delete-type-mismatch", appender, unserer), Datei, false},
        {"ein anderes Objekt der Bibliothek", bericht("new-delete-type-mismatch", appender, appender), Datei, false},
        {"eine andere Art", bericht("heap-use-after-free", appender, politik), Datei, false},
        {"undefiniertes Verhalten", ubsan, Datei, false},
        {"der bekannte und ein zweiter", bekannt + ubsan, Datei, false},
        {"Testausgabe ohne Bericht", testAusgabe, Testausgabe, true},
        {"undefiniertes Verhalten nur in der Testausgabe", testAusgabe + ubsan + "[       OK ]\n", Testausgabe, false},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.fall);
        Skripte s;
        ASSERT_TRUE(s.ok);
        // The tests leave the report where the options name it, or ctest
        // keeps it with their output; every test passes.
        QFile ctest(s.dir.filePath(QStringLiteral("bin/ctest")));
        ASSERT_TRUE(ctest.open(QIODevice::WriteOnly | QIODevice::Append));
        ctest.write(f.ort == Datei ? "p=\"${ASAN_OPTIONS#*log_path=}\"\n[ -s \"$BERICHT\" ] && cp \"$BERICHT\" \"${p%%:*}.4711\"\n"
                                   : "mkdir -p Testing/Temporary && cp \"$BERICHT\" Testing/Temporary/LastTest.log\n");
        ctest.write("exit 0\n");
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
        EXPECT_TRUE(s.ausgabe.contains(QStringLiteral("Sanitizer-Berichte: %1").arg(f.ok ? 0 : 1)))
            << s.ausgabe.toStdString();
    }
}

// Beside the other runtime UndefinedBehaviorSanitizer prints no summary line:
// its report in ctest's log ends where the output of its test ends, and the
// next tests' output is not shown as part of it.
TEST(Skripte, SanitizeShowsAReportWithoutSummaryOnlyUpToTheEndOfItsTestsOutput)
{
    Skripte s;
    ASSERT_TRUE(s.ok);
    ASSERT_TRUE(s.schreiben("LastTest.log",
                            "1/2 Testing: ProgrammEnde.EineKopie\n"
                            "Output:\n"
                            "----------------------------------------------------------\n"
                            "[ RUN      ] ProgrammEnde.EineKopie\n"
                            "../app/U_BasicForm.cpp:238:14: runtime error: downcast of address 0x6030\n"
                            "    #0 0x7f01 in TfrmBasicForm::eventFilter(QObject*, QEvent*) ../app/U_BasicForm.cpp:238 "
                            "(/work/build-asan/libqvr_app.so+0x5000)\n"
                            "[       OK ] ProgrammEnde.EineKopie (12 ms)\n"
                            "<end of output>\n"
                            "Test time =   0.02 sec\n"
                            "----------------------------------------------------------\n"
                            "Test Passed.\n"
                            "2/2 Testing: Naechster.Test\n"
                            "Output:\n"
                            "----------------------------------------------------------\n"
                            "[ RUN      ] Naechster.Test\n"
                            "<end of output>\n"));
    QFile ctest(s.dir.filePath(QStringLiteral("bin/ctest")));
    ASSERT_TRUE(ctest.open(QIODevice::WriteOnly | QIODevice::Append));
    ctest.write("mkdir -p Testing/Temporary && cp ../LastTest.log Testing/Temporary/LastTest.log\nexit 0\n");
    ctest.close();
    EXPECT_EQ(s.lauf(QStringLiteral("sanitize.sh")), QStringList{QStringLiteral("Fehler 1")});
    EXPECT_TRUE(s.ausgabe.contains(QStringLiteral("runtime error: downcast of address 0x6030"))) << s.ausgabe.toStdString();
    EXPECT_TRUE(s.ausgabe.contains(QStringLiteral("[       OK ] ProgrammEnde.EineKopie"))) << s.ausgabe.toStdString();
    EXPECT_FALSE(s.ausgabe.contains(QStringLiteral("Test Passed."))) << s.ausgabe.toStdString();
    EXPECT_FALSE(s.ausgabe.contains(QStringLiteral("Naechster.Test"))) << s.ausgabe.toStdString();
    EXPECT_TRUE(s.ausgabe.contains(QStringLiteral("Sanitizer-Berichte: 1 "))) << s.ausgabe.toStdString();
}

// A build-asan/ configured before without the checks is configured again
// with them; one configured with them is only built.
TEST(Skripte, SanitizeConfiguresAgainAFolderBuiltWithoutTheChecks)
{
    for (const bool mitPruefungen : {false, true}) {
        SCOPED_TRACE(mitPruefungen);
        Skripte s;
        ASSERT_TRUE(s.ok);
        ASSERT_TRUE(QDir(s.dir.path()).mkpath(QStringLiteral("build-asan")));
        ASSERT_TRUE(s.schreiben("build-asan/build.ninja", ""));
        ASSERT_TRUE(s.schreiben("build-asan/CMakeCache.txt",
                                mitPruefungen ? "CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\nQVR_SANITIZE:BOOL=ON\n"
                                              : "CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\nQVR_SANITIZE:BOOL=OFF\n"));
        QStringList erwartet{QStringLiteral("cmake --build build-asan --parallel 2"),
                             QStringLiteral("ctest --output-on-failure --parallel 2 --timeout 600")};
        if (!mitPruefungen)
            erwartet.prepend(QStringLiteral("cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVR_SANITIZE=ON"));
        EXPECT_EQ(s.lauf(QStringLiteral("sanitize.sh")), erwartet);
    }
}

// fuzz.sh builds the driver in build-asan/ and runs it for each reader with
// the seed; it fails, naming the reader, the seed and the case last begun, on
// a crash, a sanitizer report or a fault the driver found.
TEST(Skripte, FuzzFailsOnACrashAReportOrAFaultOfTheDriverAndNamesSeedAndCase)
{
    const struct
    {
        const char *fall;
        const char *treiber; // after the case lines "Fall 0" and "Fall 1"
        bool ok;
    } faelle[] = {
        {"sauber", "echo \"$1: 2 Fälle sauber\"\n", true},
        {"Absturz", "kill -SEGV $$\n", false},
        {"Bericht", "echo 'a.cpp:1:2: runtime error: signed integer overflow' >&2\n", false},
        {"Fehler des Treibers", "echo \"FEHLER $1 Fall 1 (Seed 7): Die Ablehnung nennt keinen Grund.\" >&2\nexit 1\n", false},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.fall);
        Skripte s;
        ASSERT_TRUE(s.ok);
        ASSERT_TRUE(QDir(s.dir.path()).mkpath(QStringLiteral("build-asan/tests")));
        ASSERT_TRUE(s.schreiben("build-asan/tests/qvr_fuzz",
                                QByteArray("#!/bin/sh\necho \"qvr_fuzz $*\" >> \"$AUFRUFE\"\n"
                                           "echo 'Fall 0: 10 Bytes, Bits' >&2\necho 'Fall 1: 5 Bytes, Zahl' >&2\n")
                                    + f.treiber,
                                true));
        const QStringList aufrufe = s.lauf(QStringLiteral("fuzz.sh"), {QStringLiteral("altdatei")});
        const QString vorlagen = s.dir.filePath(QStringLiteral("tests/fixtures/files"));
        if (f.ok) {
            EXPECT_EQ(aufrufe,
                      QStringList({QStringLiteral("cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVR_SANITIZE=ON"),
                                   QStringLiteral("cmake --build build-asan --parallel 2 --target qvr_fuzz"),
                                   QStringLiteral("qvr_fuzz altdatei --seed 1 --faelle 2000 --zeit 600 --haenger 5 --vorlagen ")
                                       + vorlagen}));
            EXPECT_TRUE(s.ausgabe.contains(QStringLiteral("altdatei: 2 Fälle sauber"))) << s.ausgabe.toStdString();
        } else {
            EXPECT_EQ(aufrufe, QStringList{QStringLiteral("Fehler 1")});
            EXPECT_TRUE(s.ausgabe.contains(QStringLiteral("FEHLER altdatei (Seed 1, Fall 1")))
                << s.ausgabe.toStdString();
            EXPECT_TRUE(s.ausgabe.contains(QStringLiteral("Wiederholen: QVR_FUZZ_SEED=1 bash scripts/fuzz.sh altdatei 1")))
                << s.ausgabe.toStdString();
        }
    }
}

namespace {

// A stand-in driver in pOrdner/tests that begins the cases pFaelle and ends
// with pEnde.
bool treiber(Skripte &s, const char *pOrdner, int pFaelle, const QByteArray &pEnde)
{
    QByteArray text = "#!/bin/sh\necho \"qvr_fuzz $*\" >> \"$AUFRUFE\"\n";
    for (int n = 0; n < pFaelle; ++n)
        text += "echo 'Fall " + QByteArray::number(n) + ": 10 Bytes, Bits' >&2\n";
    return QDir(s.dir.path()).mkpath(QLatin1String(pOrdner) + QLatin1String("/tests"))
           && s.schreiben((QByteArray(pOrdner) + "/tests/qvr_fuzz").constData(), text + pEnde, true);
}

} // namespace

// The last line of a run says how many cases ran: all, or fewer when the
// time limit ended the run before its cases were done.
TEST(Skripte, FuzzSaysInItsLastLineHowManyCasesRan)
{
    const struct
    {
        const char *fall;
        int faelle;
        const char *letzte;
    } faelle[] = {
        {"alle", 3, "Fuzzing: alle 3 von 3 Fällen sauber"},
        {"Zeitgrenze", 2, "Fuzzing: nur 2 von 3 Fällen gelaufen (Zeitgrenze QVR_FUZZ_ZEIT=600 s erreicht), diese sauber"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.fall);
        Skripte s;
        ASSERT_TRUE(s.ok);
        ASSERT_TRUE(treiber(s, "build-asan", f.faelle, "echo \"$1: sauber\"\n"));
        ASSERT_EQ(s.lauf(QStringLiteral("fuzz.sh"), {QStringLiteral("ini")}, {QStringLiteral("QVR_FUZZ_FAELLE=3")}).size(), 3);
        EXPECT_EQ(s.ausgabe.trimmed().section(QLatin1Char('\n'), -1), QString::fromUtf8(f.letzte)) << s.ausgabe.toStdString();
    }
}

// With QVR_FUZZ_ABDECKUNG the driver is built with line counts instead of
// the sanitizers, the counts of earlier runs are dropped, and the run ends
// with the lines of each reader's files that it reached.
TEST(Skripte, FuzzWithCoverageBuildsWithLineCountsAndPrintsTheReadersCoverage)
{
    Skripte s;
    ASSERT_TRUE(s.ok);
    ASSERT_TRUE(treiber(s, "build-cov", 2, "echo \"$1: sauber\"\n"));
    const char *objekt = "build-cov/CMakeFiles/qvr_bookkeeping.dir/bookkeeping/OldVereinFileReader.cpp.o";
    const char *alt = "build-cov/CMakeFiles/qvr_bookkeeping.dir/bookkeeping/OldVereinFileReader.cpp.gcda";
    ASSERT_TRUE(QDir(s.dir.path()).mkpath(QStringLiteral("build-cov/CMakeFiles/qvr_bookkeeping.dir/bookkeeping")));
    ASSERT_TRUE(s.schreiben(objekt, "") && s.schreiben(alt, ""));
    // gcov as it reports a source file and a header it includes
    ASSERT_TRUE(s.schreiben("bin/gcov",
                            "#!/bin/sh\necho \"gcov $*\" >> \"$AUFRUFE\"\n"
                            "echo \"File '/usr/include/c++/12/bits/vector.tcc'\"\necho 'Lines executed:100.00% of 40'\n"
                            "echo \"File '/quelle/bookkeeping/OldVereinFileReader.cpp'\"\n"
                            "echo 'Lines executed:75.50% of 200'\n",
                            true));
    const QStringList aufrufe = s.lauf(QStringLiteral("fuzz.sh"), {QStringLiteral("altdatei")},
                                       {QStringLiteral("QVR_FUZZ_ABDECKUNG=1"), QStringLiteral("QVR_FUZZ_FAELLE=2")});
    ASSERT_EQ(aufrufe.size(), 4) << s.ausgabe.toStdString();
    EXPECT_EQ(aufrufe.mid(0, 2),
              QStringList({QStringLiteral("cmake -S . -B build-cov -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVR_COVERAGE=ON"),
                           QStringLiteral("cmake --build build-cov --parallel 2 --target qvr_fuzz")}));
    EXPECT_TRUE(aufrufe[2].startsWith(QStringLiteral("qvr_fuzz altdatei --seed 1 --faelle 2 "))) << aufrufe[2].toStdString();
    EXPECT_EQ(aufrufe[3], QStringLiteral("gcov -n ") + s.dir.filePath(QLatin1String(objekt)));
    EXPECT_FALSE(QFile::exists(s.dir.filePath(QLatin1String(alt))));
    EXPECT_TRUE(s.ausgabe.contains(QStringLiteral("  bookkeeping/OldVereinFileReader.cpp: 151 von 200 Zeilen (75,5 %)\n"
                                                  "  altdatei zusammen: 151 von 200 Zeilen (75,5 %)\n"
                                                  "Fuzzing: alle 2 von 2 Fällen sauber")))
        << s.ausgabe.toStdString();
}
