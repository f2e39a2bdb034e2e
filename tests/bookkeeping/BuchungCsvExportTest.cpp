/*
 * Runs the CSV export of booking lines against targets that run out of room and checks that a
 * short write comes back as a message, with an empty string meaning success. Both tests build the
 * same lines and derive the expected bytes from them. One writes to a device that stops at a byte
 * limit, the other to a real file under a file size limit.
 */
#include "DateiGroesseGrenze.h"
#include "FailingDevice.h"

#include "bookkeeping/BuchungCsvExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace {

QStringList zeilen()
{
    QStringList z{BuchungCsvExport::kopfZeile()};
    for (int i = 1; i <= 200; ++i)
        z << QStringLiteral("%1;;;%1;;;03.02.2015;;;210;;;100;;;12,5;;;Spende für Jugend €").arg(i);
    return z;
}

QByteArray erwartet(const QStringList &pZeilen)
{
    QByteArray b;
    for (const QString &z : pZeilen)
        b += BuchungCsvExport::windows1252(z) + "\r\n";
    return b;
}

TEST(BuchungCsvExportTest, DeviceBreakingOffIsReportedAsFailure)
{
    const QStringList z = zeilen();
    const QByteArray ganz = erwartet(z);
    // The last limit is one byte short, so only the final line feed is missing; even that must be
    // reported.
    for (const qint64 grenze : {qint64(0), qint64(7), qint64(ganz.size() / 2), qint64(ganz.size() - 1)}) {
        SCOPED_TRACE(grenze);
        FailingDevice ziel(grenze);
        ASSERT_TRUE(ziel.open(QIODevice::WriteOnly));
        const QString meldung = BuchungCsvExport::schreiben(z, ziel);
        // The device refuses the first line outright, or takes part of a line.
        EXPECT_EQ(meldung, QStringLiteral("Kein Platz mehr auf dem Gerät"));
    }
    FailingDevice ziel(ganz.size());
    ASSERT_TRUE(ziel.open(QIODevice::WriteOnly));
    EXPECT_EQ(BuchungCsvExport::schreiben(z, ziel), QString());
    EXPECT_EQ(ziel.written(), ganz);
}

TEST(BuchungCsvExportTest, FailedWriteLeavesExistingFileAndNoPartialFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString datei = dir.filePath("export.csv");
    const QByteArray alt(1000, 'x');
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(alt);
    }
    const QStringList z = zeilen();
    ASSERT_GT(erwartet(z).size(), 4096);

    QString meldung;
    {
        DateiGroesseGrenze grenze(4096);
        ASSERT_TRUE(grenze.gesetzt());
        meldung = BuchungCsvExport::schreiben(z, datei);
    }
    EXPECT_EQ(meldung, QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: Die Datei wird zu groß.")
                           .arg(datei));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), alt);
    // Any leftover temporary file from the failed export would show up as a second entry here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"export.csv"});

    // Without the limit the same lines replace the file.
    EXPECT_EQ(BuchungCsvExport::schreiben(z, datei), QString());
    // Reopened so that the read starts at the beginning of the file now under this name, not at
    // the end of the handle read before the export.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), erwartet(z));
}

} // namespace
