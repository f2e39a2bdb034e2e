#include "TestLog.h"

#include "common/QVRLogger.h"

#include <QFile>

TestLog::TestLog(const QString &pattern)
    : m_path(m_dir.filePath(QStringLiteral("test.log")))
{
    const QString properties = m_dir.filePath(QStringLiteral("test.properties"));
    QFile f(properties);
    if (f.open(QIODevice::WriteOnly)) {
        f.write("log4j.rootLogger=DEBUG, datei\n"
                "log4j.appender.datei=org.apache.log4j.FileAppender\n"
                "log4j.appender.datei.File=" + QFile::encodeName(m_path) + "\n"
                "log4j.appender.datei.Append=false\n"
                "log4j.appender.datei.ImmediateFlush=true\n"
                "log4j.appender.datei.Encoding=UTF-8\n"
                "log4j.appender.datei.layout=org.apache.log4j.PatternLayout\n"
                "log4j.appender.datei.layout.ConversionPattern=" + pattern.toUtf8() + "\n");
        f.close();
    }
    TLogger::configure(properties, m_dir.path());
}

TestLog::~TestLog()
{
    TLogger::shutdown();
}

QString TestLog::text() const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QStringList TestLog::lines() const
{
    QStringList result = text().split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}
