/*
 * Checks that paths which cannot be certificate files are refused, both by the program's own check
 * and reader and by the library's C function. The fixture builds the odd files in a temporary
 * folder, and pfade() hands the same list to both tests.
 */
#include "platform/eric/EricApi.h"
#include "platform/system/ZertifikatDatei.h"

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Paths that are no certificate file: devices, a pipe without writer, a
// sparse 3 GB file, a folder, nothing at all.
class UnplausibleZertifikate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        fifo = dir.filePath(QStringLiteral("pipe.pfx"));
        // Opening a pipe for reading blocks until a writer comes, so code that opens it carelessly
        // would hang the test.
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        gross = dir.filePath(QStringLiteral("gross.pfx"));
        QFile f(gross);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The qint64 comes first because 3 * 1024^3 = 3221225472 does not fit in an int.
        ASSERT_TRUE(f.resize(qint64(3) * 1024 * 1024 * 1024));
        knapp = dir.filePath(QStringLiteral("knapp.pfx"));
        QFile k(knapp);
        ASSERT_TRUE(k.open(QIODevice::WriteOnly));
        // One byte above the limit, the smallest size that must be refused.
        ASSERT_TRUE(k.resize(ZertifikatDatei::kHoechstGroesse + 1));
    }
    QStringList pfade() const
    {
        return {QStringLiteral("/dev/zero"), QStringLiteral("/dev/urandom"), fifo, gross, knapp, dir.path(),
                dir.filePath(QStringLiteral("fehlt.pfx")), QString()};
    }

    QTemporaryDir dir;
    QString fifo, gross, knapp;
};

} // namespace

TEST_F(UnplausibleZertifikate, AreRefusedWithAGermanReasonBeforeAnythingIsRead)
{
    for (const QString &pfad : pfade()) {
        const QString grund = ZertifikatDatei::pruefe(pfad);
        EXPECT_TRUE(grund.startsWith(QStringLiteral("Die Zertifikatsdatei")) || grund.startsWith(QStringLiteral("Es ist keine")))
            << pfad.toStdString() << ": " << grund.toStdString();
        // Filled beforehand, so that the check below proves that a refused read clears it.
        QByteArray inhalt("alt");
        QString fehler;
        EXPECT_FALSE(ZertifikatDatei::lesen(pfad, inhalt, fehler)) << pfad.toStdString();
        EXPECT_EQ(fehler, grund);
        EXPECT_TRUE(inhalt.isEmpty());
    }
    EXPECT_TRUE(ZertifikatDatei::pruefe(QStringLiteral("/dev/zero")).contains(QStringLiteral("keine gewöhnliche Datei")));
    EXPECT_TRUE(ZertifikatDatei::pruefe(gross).contains(QStringLiteral("größer als 1 MB")));

    // a file of exactly the limit is read whole
    QFile f(knapp);
    // Cuts the file by the one byte it had too many.
    ASSERT_TRUE(f.resize(ZertifikatDatei::kHoechstGroesse));
    QByteArray inhalt;
    QString fehler;
    EXPECT_TRUE(ZertifikatDatei::lesen(knapp, inhalt, fehler)) << fehler.toStdString();
    EXPECT_EQ(inhalt.size(), ZertifikatDatei::kHoechstGroesse);
}

TEST_F(UnplausibleZertifikate, StandInLibraryReportsThemAsMissingFiles)
{
    QLibrary lib(QStringLiteral(QVR_PROGRAM_DIR "/libericapi.so"));
    ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
    auto oeffnen = reinterpret_cast<EricGetHandleToCertificateFun>(lib.resolve("EricGetHandleToCertificate"));
    ASSERT_TRUE(oeffnen);
    for (const QString &pfad : pfade()) {
        EricZertifikatHandle h = 0;
        std::uint32_t pin = 9;
        // A null path arrives here as an empty C string, since constData() gives no null pointer.
        EXPECT_EQ(oeffnen(&h, &pin, QFile::encodeName(pfad).constData()), ERIC_CRYPT_DATEI_FEHLT) << pfad.toStdString();
    }
}
