#include "common/QVRLogger.h"

#include <QFile>

#include <log4cxx/fileappender.h>
#include <log4cxx/helpers/fileinputstream.h>
#include <log4cxx/helpers/properties.h>
#include <log4cxx/logger.h>
#include <log4cxx/logmanager.h>
#include <log4cxx/propertyconfigurator.h>

#include <sys/stat.h>

namespace {
bool g_configured = false;

// The library's own text type is UTF-8 here; handing it over as such keeps
// umlauts intact whatever the process locale is.
void write(const log4cxx::LevelPtr &level, const QString &message)
{
    if (!g_configured)
        return;
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    if (!root->isEnabledFor(level))
        return;
    log4cxx::LogString text;
    const QByteArray utf8 = message.toUtf8();
    text.assign(utf8.constData(), static_cast<size_t>(utf8.size()));
    root->forcedLogLS(level, text, LOG4CXX_LOCATION);
}
} // namespace

TLogger &TLogger::getInstance()
{
    static TLogger instance;
    return instance;
}

void TLogger::configure(const QString &propertiesFile, const QString &logFolder)
{
    log4cxx::helpers::Properties properties;
    try {
        properties.load(std::make_shared<log4cxx::helpers::FileInputStream>(
            log4cxx::File(propertiesFile.toStdWString())));
    } catch (const std::exception &) {
        return; // no configuration: nothing is logged
    }
    const QByteArray folder = logFolder.toUtf8();
    properties.setProperty(LOG4CXX_STR("QVR_LOG_DIR"),
                           log4cxx::LogString(folder.constData(), size_t(folder.size())));
    // The log holds club data: its files, also those a roll-over creates later,
    // are readable by their owner only; one an older program left readable by
    // others is closed to them.
    const mode_t previous = ::umask(077);
    log4cxx::PropertyConfigurator::configure(properties);
    ::umask(previous | 077);
    for (const log4cxx::AppenderPtr &appender : log4cxx::Logger::getRootLogger()->getAllAppenders()) {
        const auto file = log4cxx::cast<log4cxx::FileAppender>(appender);
        if (!file)
            continue;
        const log4cxx::LogString name = file->getFile();
        QFile::setPermissions(QString::fromUtf8(name.data(), qsizetype(name.size())),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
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
    write(log4cxx::Level::getDebug(), message);
}

void TLogger::Info(const QString &message)
{
    write(log4cxx::Level::getInfo(), message);
}

void TLogger::Error(const QString &message)
{
    write(log4cxx::Level::getError(), message);
}
