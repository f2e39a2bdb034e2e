#include "app/ProzessStart.h"

#include "bookkeeping/VereinsjahrTeile.h"
#include "common/QVRLogger.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include <malloc.h>

// The set-up main does before its first window: the heap reserve (large
// blocks come from the heap), the German locale and Qt's German texts, the
// club-year parts; a second call changes nothing.
TEST(ProzessStart, SetsTheProcessUpAsTheProgramDoesOnceOnly)
{
    ProzessStart::einrichten(*QCoreApplication::instance());
    ProzessStart::einrichten(*QCoreApplication::instance());
    EXPECT_TRUE(ProzessStart::eingerichtet());
    EXPECT_EQ(QLocale().language(), QLocale::German);
    QDialogButtonBox knoepfe(QDialogButtonBox::Cancel);
    EXPECT_EQ(knoepfe.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    EXPECT_TRUE(VereinsjahrTeile::eingefroren());
#if !defined(__SANITIZE_ADDRESS__)
    const std::size_t abgebildet = mallinfo2().hblks;
    void *block = std::malloc(std::size_t(1) << 20);
    EXPECT_EQ(mallinfo2().hblks, abgebildet) << "1 MB als eigene Abbildung";
    std::free(block);
#endif
}

// The log goes where the program writes it: into log/ of the folder given.
// Setting it up leaves the process environment as it is: the engine started
// ahead reads the environment on its own thread meanwhile.
TEST(ProzessStart, TheLogGoesIntoTheProgramsLogFolderWithoutTouchingTheEnvironment)
{
    qunsetenv("QVR_LOG_DIR");
    const QStringList umgebung = QProcessEnvironment::systemEnvironment().toStringList();
    QTemporaryDir ordner;
    ASSERT_TRUE(QDir(ordner.path()).mkpath(QStringLiteral("log")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVR_SOURCE_DIR "/resources/log/log4korvan.properties"),
                            ordner.filePath(QStringLiteral("log/log4korvan.properties"))));
    ProzessStart::logEinrichten(ordner.path());
    EXPECT_EQ(QProcessEnvironment::systemEnvironment().toStringList(), umgebung);
    TLogger::getInstance().Info(QStringLiteral("Start geprüft"));
    TLogger::shutdown();
    QFile log(ordner.filePath(QStringLiteral("log/qvrdorvo.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Start geprüft")));
}
