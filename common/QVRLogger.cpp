#include "common/QVRLogger.h"

#include <log4cxx/logger.h>
#include <log4cxx/logmanager.h>
#include <log4cxx/propertyconfigurator.h>

namespace {
bool g_configured = false;

log4cxx::LoggerPtr rootLogger()
{
    return log4cxx::Logger::getRootLogger();
}
} // namespace

TLogger &TLogger::getInstance()
{
    static TLogger instance;
    return instance;
}

void TLogger::configure(const QString &propertiesFile)
{
    log4cxx::PropertyConfigurator::configure(log4cxx::File(propertiesFile.toStdString()));
    g_configured = true;
}

void TLogger::shutdown()
{
    if (!g_configured)
        return;
    log4cxx::LogManager::shutdown();
    g_configured = false;
}

void TLogger::Debug(const QString &message)
{
    if (g_configured)
        LOG4CXX_DEBUG(rootLogger(), message.toStdString());
}

void TLogger::Info(const QString &message)
{
    if (g_configured)
        LOG4CXX_INFO(rootLogger(), message.toStdString());
}

void TLogger::Error(const QString &message)
{
    if (g_configured)
        LOG4CXX_ERROR(rootLogger(), message.toStdString());
}
