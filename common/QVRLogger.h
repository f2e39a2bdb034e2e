#pragma once

#include <QString>

// The program's logger singleton over log4cxx, used at the levels Debug, Info and Error.
class TLogger
{
public:
    static TLogger &getInstance();

    // Reads the log4cxx properties file; without it nothing is logged. The
    // file's ${QVR_LOG_DIR} names logFolder (the process environment is left
    // as it is: the embedded engine's thread may be reading it meanwhile).
    static void configure(const QString &propertiesFile, const QString &logFolder);
    // Frees the appenders; later calls log nothing.
    static void shutdown();

    void Debug(const QString &message);
    void Info(const QString &message);
    void Error(const QString &message);

private:
    TLogger() = default;
};
