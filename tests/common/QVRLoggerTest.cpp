#include "common/QVRLogger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

} // namespace

// Whatever the process's umask, the log file and the files its roll-over
// creates are readable by their owner only, also a file left readable before.
TEST(QVRLogger, LogFilesAreReadableByTheirOwnerOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("qvrdorvo.log"));
    const QString properties = dir.filePath(QStringLiteral("log.properties"));
    QFile p(properties);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write("log4j.rootLogger=DEBUG, datei\n"
            "log4j.appender.datei=org.apache.log4j.RollingFileAppender\n"
            "log4j.appender.datei.File=" + QFile::encodeName(log) + "\n"
            "log4j.appender.datei.MaxFileSize=1KB\n"
            "log4j.appender.datei.MaxBackupIndex=2\n"
            "log4j.appender.datei.layout=org.apache.log4j.PatternLayout\n"
            "log4j.appender.datei.layout.ConversionPattern=%m%n\n");
    p.close();

    for (const bool existing : {true, false}) {
        QFile::remove(log);
        if (existing) {
            QFile old(log);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("alt\n");
            old.close();
            ASSERT_TRUE(QFile::setPermissions(log, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        const mode_t before = ::umask(022);
        TLogger::configure(properties, dir.path());
        for (int i = 0; i < 60; ++i)
            TLogger::getInstance().Info(QStringLiteral("Buchung %1 des Kassenwarts Müller gespeichert").arg(i));
        TLogger::shutdown();
        ::umask(before);

        const QStringList files = QDir(dir.path()).entryList({QStringLiteral("qvrdorvo.log*")}, QDir::Files);
        ASSERT_GE(files.size(), 2) << "no roll-over";
        for (const QString &f : files)
            EXPECT_EQ(modeOf(dir.filePath(f)), mode_t(0600)) << f.toStdString() << (existing ? " (existing)" : "");
    }
}
