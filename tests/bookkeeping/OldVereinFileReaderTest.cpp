#include "FailingDevice.h"

#include "bookkeeping/OldVereinFileReader.h"
#include "data/DTO_VereinDaten.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray alteDatei()
{
    QFile f(QStringLiteral(QVR_FIXTURES_DIR "/files/verein_2009.qvr"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(OldVereinFileReaderTest, ReadsFromADeviceAndRefusesOneThatBreaksOff)
{
    const QByteArray ganz = alteDatei();
    ASSERT_GT(ganz.size(), 100);

    FailingDevice heil(ganz.size(), ganz);
    ASSERT_TRUE(heil.open(QIODevice::ReadOnly));
    QString fehler;
    const auto d = OldVereinFileReader::lesen(heil, &fehler);
    ASSERT_TRUE(d) << fehler.toStdString();
    EXPECT_EQ(fehler, QString());
    EXPECT_EQ(d->Verein->ID, 91345678);
    EXPECT_EQ(d->BuchungList.count(), 2);
    EXPECT_EQ(d->SpenderList.count(), 1);

    // Cut in the first length field, inside the header, and in the last section.
    for (const qint64 grenze : {qint64(2), qint64(10), qint64(ganz.size() - 5)}) {
        SCOPED_TRACE(grenze);
        FailingDevice kaputt(grenze, ganz);
        ASSERT_TRUE(kaputt.open(QIODevice::ReadOnly));
        QString meldung;
        EXPECT_FALSE(OldVereinFileReader::lesen(kaputt, &meldung));
        EXPECT_TRUE(meldung.startsWith(QStringLiteral("Der Abschnitt \""))) << meldung.toStdString();
    }
}

TEST(OldVereinFileReaderTest, LengthBeyondTheDataIsRefused)
{
    // A section claiming almost 2 GB on a device that holds a few bytes.
    const QByteArray daten = QByteArray("\xF0\xFF\xFF\x7F", 4) + "abc";
    FailingDevice quelle(daten.size(), daten);
    ASSERT_TRUE(quelle.open(QIODevice::ReadOnly));
    QString meldung;
    EXPECT_FALSE(OldVereinFileReader::lesen(quelle, &meldung));
    EXPECT_EQ(meldung, QStringLiteral("Der Abschnitt \"Kopf\" ist unvollständig."));

    QString dateiMeldung;
    EXPECT_FALSE(OldVereinFileReader::lesen(QStringLiteral("/nirgends/alt.qvr"), &dateiMeldung));
    EXPECT_EQ(dateiMeldung,
              QStringLiteral("Die Datei \"/nirgends/alt.qvr\" kann nicht gelesen werden: Sie lässt sich nicht öffnen."));
}

} // namespace
