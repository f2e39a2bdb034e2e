#include "platform/system/QVRSaveFile.h"

#include "DateiGroesseGrenze.h"
#include "OhneSonderrechte.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

class SaveFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile f(datei());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(alt);
    }
    QString datei() const { return dir.filePath(QStringLiteral("ziel.dat")); }
    QByteArray inhalt() const
    {
        QFile f(datei());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // The previous file is still there, unchanged, and nothing beside it.
    void altUnveraendert() const
    {
        EXPECT_EQ(inhalt(), alt);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ziel.dat")});
    }

    QTemporaryDir dir;
    const QByteArray alt = "vorige Fassung";
};

TEST_F(SaveFile, ReplacesTheFileWithTheGivenRights)
{
    const QByteArray neu(20000, 'n');
    EXPECT_EQ(QVRSaveFile::schreiben(datei(), neu, QFileDevice::ReadOwner | QFileDevice::WriteOwner), QString());
    EXPECT_EQ(inhalt(), neu);
    EXPECT_EQ(QFile::permissions(datei()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST_F(SaveFile, ContentThatFailsKeepsThePreviousFile)
{
    const QString grund = QVRSaveFile::schreiben(datei(), [](QIODevice &ziel) {
        ziel.write("halb");
        return QStringLiteral("Abgebrochen.");
    });
    EXPECT_EQ(grund, QStringLiteral("Abgebrochen."));
    altUnveraendert();
}

// Small writes stay in the device's buffer until the end; the last piece
// failing there must still fail the whole file.
TEST_F(SaveFile, FullDiskFailsEvenWhenOnlyTheLastBufferedPieceIsLost)
{
    for (const qint64 grenze : {qint64(0), qint64(1000), qint64(9000)}) {
        QString grund;
        {
            const DateiGroesseGrenze limit(grenze);
            ASSERT_TRUE(limit.gesetzt());
            grund = QVRSaveFile::schreiben(datei(), [](QIODevice &ziel) {
                for (int i = 0; i < 1000; ++i)
                    if (ziel.write("0123456789") != 10)
                        return QVRSaveFile::schreibGrund(ziel);
                return QString();
            });
        }
        EXPECT_FALSE(grund.isEmpty()) << grenze;
        altUnveraendert();
    }
}

TEST_F(SaveFile, MissingFolderIsReported)
{
    EXPECT_EQ(QVRSaveFile::schreiben(dir.filePath(QStringLiteral("fehlt/ziel.dat")), QByteArray("x")),
              QStringLiteral("Den Ordner gibt es nicht."));
    altUnveraendert();
}

// A folder or a file the user may not write is named as such in German (the
// system's own text is English), for every file the writer puts in place.
TEST_F(SaveFile, MissingWritePermissionIsNamed)
{
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x5555)));
    QString ordnerGrund;
    {
        const OhneSonderrechte nutzer;
        ASSERT_TRUE(nutzer.bereit());
        ordnerGrund = QVRSaveFile::schreiben(datei(), QByteArray("neu"));
    }
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    ASSERT_TRUE(QFile::setPermissions(datei(), QFileDevice::Permissions(0x4444)));
    QString dateiGrund;
    {
        const OhneSonderrechte nutzer;
        ASSERT_TRUE(nutzer.bereit());
        dateiGrund = QVRSaveFile::schreiben(datei(), QByteArray("neu"));
    }
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7700)));
    EXPECT_EQ(ordnerGrund, QStringLiteral("Es fehlt die Berechtigung, dort zu schreiben."));
    EXPECT_EQ(dateiGrund, QStringLiteral("Es fehlt die Berechtigung, dort zu schreiben."));
    altUnveraendert();
}

// A name that is a folder is named as such in German (the save file's own
// text is English), and the folder stays as it was.
TEST_F(SaveFile, ANameThatIsAFolderIsNamed)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("mappe.pdf")));
    EXPECT_EQ(QVRSaveFile::schreiben(dir.filePath(QStringLiteral("mappe.pdf")), QByteArray("x")),
              QStringLiteral("Unter diesem Namen gibt es schon einen Ordner."));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("mappe.pdf"))).isDir());
    altUnveraendert();
}

// The cause is the system's error number of the failed call, not the
// device's words for it: a number taken right after the call decides, one
// without a failed call behind it is no cause.
TEST_F(SaveFile, TheCauseIsTheSystemsErrorNumber)
{
    QFile voll(QStringLiteral("/dev/full"));
    ASSERT_TRUE(voll.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    errno = 0;
    ASSERT_EQ(voll.write("x", 1), -1);
    EXPECT_EQ(QVRSaveFile::schreibGrund(voll), QStringLiteral("Auf dem Datenträger ist nicht genug Platz."));
    EXPECT_EQ(QVRSaveFile::schreibGrund(voll, EROFS), QStringLiteral("Der Datenträger ist schreibgeschützt."));
    EXPECT_EQ(QVRSaveFile::schreibGrund(voll, EFBIG), QStringLiteral("Die Datei wird zu groß."));

    QFile gut(datei());
    ASSERT_TRUE(gut.open(QIODevice::ReadOnly));
    EXPECT_EQ(QVRSaveFile::schreibGrund(gut, EACCES), QStringLiteral("Die Daten wurden nicht vollständig geschrieben."));
}

// Every file of the program is put in place through the writer: a save
// file committed on its own could leave a file cut short.
TEST(SaveFileUse, NoSourceCommitsASaveFileItself)
{
    const QString wurzel = QStringLiteral(QVR_SOURCE_DIR);
    QStringList verstoesse;
    for (const char *ordner : {"platform", "common", "data", "bookkeeping", "tax", "reports", "app"}) {
        QDirIterator it(wurzel + u'/' + QLatin1String(ordner), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pfad = it.next();
            if (pfad.contains(QStringLiteral("/platform/system/QVRSaveFile.")))
                continue;
            QFile f(pfad);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
            const QString text = QString::fromUtf8(f.readAll());
            if (text.contains(QStringLiteral("QSaveFile")) && !text.contains(QStringLiteral("QVRSaveFile::festschreiben")))
                verstoesse << pfad.mid(wurzel.size() + 1);
        }
    }
    EXPECT_TRUE(verstoesse.isEmpty()) << verstoesse.join(u' ').toStdString();
}

} // namespace
