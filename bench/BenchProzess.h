#pragma once

#include "app/ProzessStart.h"
#include "common/QVRLogger.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <type_traits>

// The program's process set-up for a benchmark (ProzessStart), after
// ProzessStart::vorDerAnwendung and the application object: the log is
// written as the program writes it, into a folder of its own that goes with
// the object.
class TBenchProzess
{
public:
    explicit TBenchProzess(QCoreApplication &pApp)
    {
        ProzessStart::einrichten(pApp);
        QDir(fOrdner.path()).mkpath(QStringLiteral("log"));
        QFile::copy(QStringLiteral(QVR_SOURCE_DIR "/resources/log/log4korvan.properties"),
                    fOrdner.filePath(QStringLiteral("log/log4korvan.properties")));
        ProzessStart::logEinrichten(fOrdner.path());
    }
    ~TBenchProzess() { TLogger::shutdown(); }
    TBenchProzess(const TBenchProzess &) = delete;
    TBenchProzess &operator=(const TBenchProzess &) = delete;

private:
    QTemporaryDir fOrdner;
};

// The one entry of every benchmark's main: the process set up as the program
// sets it up (ProzessStart before and after the application object, the log
// as TBenchProzess writes it), then pMessen() as the exit code; an exception
// it lets out is printed and gives 1. A graphical benchmark runs offscreen
// unless QT_QPA_PLATFORM names a platform.
template <class TAnwendung, class TMessen>
int benchmarkAusfuehren(int argc, char **argv, TMessen &&pMessen)
{
    if constexpr (std::is_base_of_v<QGuiApplication, TAnwendung>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ProzessStart::vorDerAnwendung();
    TAnwendung app(argc, argv);
    TBenchProzess prozess(app);
    try {
        return pMessen();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Fehler: %s\n", e.what());
        return 1;
    }
}
