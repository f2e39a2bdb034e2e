#pragma once

#include "app/ProzessStart.h"
#include "common/QVRLogger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
