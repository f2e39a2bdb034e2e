#pragma once

#include <QString>

// The program's logger singleton over log4cxx, used at the levels Debug, Info and Error.
class TLogger
{
public:
    static TLogger &getInstance();

    // Reads the log4cxx properties file; without it nothing is logged.
    static void configure(const QString &propertiesFile);
    // Frees the appenders; later calls log nothing.
    static void shutdown();

    void Debug(const QString &message);
    void Info(const QString &message);
    void Error(const QString &message);

private:
    TLogger() = default;
};
