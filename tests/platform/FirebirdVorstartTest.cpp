#include "TempDatabase.h"

#include "platform/dataset/FirebirdVorstart.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The database's attachments other than the engine's own.
int anmeldungen(const QSqlDatabase &db)
{
    // each statement runs in a transaction of its own, which sees the attachments of now
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

} // namespace

TEST(FirebirdVorstart, HoldsItsAttachmentBesideAConnectionUntilItEnds)
{
    TempDatabase db;
    ASSERT_EQ(anmeldungen(db.database()), 1);
    auto vorstart = std::make_unique<TFirebirdVorstart>(db.filePath(), QStringLiteral("SYSDBA"),
                                                        QStringLiteral("masterkey"));
    ASSERT_TRUE(vorstart->abwarten());
    EXPECT_EQ(anmeldungen(db.database()), 2);
    vorstart.reset();
    EXPECT_EQ(anmeldungen(db.database()), 1);
}

// Nothing is attached, nothing created, nothing thrown: the program's own
// connection says what is wrong.
TEST(FirebirdVorstart, AttachesNothingWhereThereIsNoDatabase)
{
    QTemporaryDir dir;
    const QString fehlt = dir.filePath(QStringLiteral("FEHLT.FDB"));
    const QString keine = dir.filePath(QStringLiteral("KEINE.FDB"));
    QFile f(keine);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    for (const QString &datei : {fehlt, keine}) {
        TFirebirdVorstart vorstart(datei, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        EXPECT_FALSE(vorstart.abwarten()) << datei.toStdString();
    }
    EXPECT_FALSE(QFile::exists(fehlt));
    EXPECT_EQ(QFile(keine).size(), 4096);
}
