#include "SeitenGelesen.h"
#include "TempDatabase.h"

#include "platform/dataset/FirebirdAttachment.h"
#include "platform/dataset/FirebirdEarlyStart.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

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

// Pages the statement reads from the file on db.
qint64 seitenFuer(const QSqlDatabase &db, const QString &pSelect)
{
    const qint64 vorher = seitenGelesen(db);
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(pSelect) && q.next()) << q.lastError().text().toStdString();
    q.finish();
    return seitenGelesen(db) - vorher;
}

// A file with a table of many pages, its connection open on an engine that
// has read none of them (the file closed and opened again).
class GrosseTabelle : public TempDatabase
{
public:
    GrosseTabelle()
    {
        exec(QStringLiteral("CREATE TABLE ZEILEN (ID INTEGER NOT NULL, GRUPPE INTEGER NOT NULL, TEXT VARCHAR(200))"));
        exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 4000) DO BEGIN"
                            " INSERT INTO ZEILEN VALUES (:I, MOD(:I, 2), UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID())"
                            " || UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID())); I = I + 1; END END"));
        QSqlDatabase db = database();
        db.close();
        EXPECT_TRUE(db.open());
    }
};

} // namespace

TEST(FirebirdEarlyStart, HoldsItsAttachmentBesideAConnectionUntilItEnds)
{
    TempDatabase db;
    ASSERT_EQ(anmeldungen(db.database()), 1);
    auto vorstart = std::make_unique<TFirebirdEarlyStart>(db.filePath(), QStringLiteral("SYSDBA"),
                                                        QStringLiteral("masterkey"));
    ASSERT_TRUE(vorstart->waitForAttach());
    EXPECT_FALSE(vorstart->attaching());
    EXPECT_EQ(anmeldungen(db.database()), 2);
    vorstart.reset();
    EXPECT_EQ(anmeldungen(db.database()), 1);
}

// Nothing is attached, nothing created, nothing thrown: the program's own
// connection says what is wrong.
TEST(FirebirdEarlyStart, AttachesNothingWhereThereIsNoDatabase)
{
    QTemporaryDir dir;
    const QString fehlt = dir.filePath(QStringLiteral("FEHLT.FDB"));
    const QString keine = dir.filePath(QStringLiteral("KEINE.FDB"));
    QFile f(keine);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    for (const QString &datei : {fehlt, keine}) {
        TFirebirdEarlyStart vorstart(datei, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        EXPECT_FALSE(vorstart.waitForAttach()) << datei.toStdString();
        EXPECT_FALSE(vorstart.attaching()) << "a failed attach is over";
    }
    EXPECT_FALSE(QFile::exists(fehlt));
    EXPECT_EQ(QFile(keine).size(), 4096);
}

// What is read ahead comes from memory when the connection beside it reads
// it; a read not asked for, or one the engine refuses, leaves the pages to
// the connection. Either way the attachment is let go.
TEST(FirebirdEarlyStart, ReadsAheadIntoTheCacheItSharesWithTheConnectionAndLetsGo)
{
    struct Fall
    {
        const char *name;
        QString select;
        QVariantList werte;
        bool vorgelesen;
    };
    const Fall faelle[] = {
        {"read ahead", QStringLiteral("SELECT COUNT(*) FROM ZEILEN WHERE GRUPPE = ? AND TEXT > ?"),
         {0, QStringLiteral("w")}, true},
        {"not asked for", QString(), {}, false},
        {"refused", QStringLiteral("SELECT NICHTDA FROM ZEILEN WHERE GRUPPE = ?"), {0}, false},
        {"value the parameter cannot take", QStringLiteral("SELECT COUNT(*) FROM ZEILEN WHERE ID > ?"),
         {QStringLiteral("keine Zahl")}, false},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        GrosseTabelle db;
        auto vorstart = std::make_unique<TFirebirdEarlyStart>(db.filePath(), QStringLiteral("SYSDBA"),
                                                            QStringLiteral("masterkey"));
        ASSERT_TRUE(vorstart->waitForAttach());
        if (fall.select.isEmpty()) {
            vorstart.reset();
        } else {
            vorstart->readAhead(fall.select, fall.werte);
            vorstart->waitUntilDone();
        }
        EXPECT_EQ(anmeldungen(db.database()), 1);
        const qint64 seiten = seitenFuer(db.database(), QStringLiteral("SELECT SUM(ID) FROM ZEILEN WHERE GRUPPE = 0"));
        if (fall.vorgelesen)
            EXPECT_EQ(seiten, 0);
        else
            EXPECT_GT(seiten, 40);
    }
}

// Ending the program breaks off a read under way: nothing is left attached.
TEST(FirebirdEarlyStart, AReadUnderWayIsBrokenOffWhenItEnds)
{
    TempDatabase db;
    auto vorstart = std::make_unique<TFirebirdEarlyStart>(db.filePath(), QStringLiteral("SYSDBA"),
                                                        QStringLiteral("masterkey"));
    ASSERT_TRUE(vorstart->waitForAttach());
    // far more rows than any test could wait for
    vorstart->readAhead(QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D"));
    const auto liest = [&] {
        QSqlQuery q(db.database());
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1"
                                     " AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
               && q.next() && q.value(0).toInt() == 1;
    };
    ASSERT_TRUE(QTest::qWaitFor(liest, 60000));
    vorstart.reset();
    EXPECT_EQ(anmeldungen(db.database()), 1);
}

// The attachments of our own (the early start, the side read) are made by the
// embedded engine alone: a file path opens, and a name only a server could
// serve is declined at once, never sent out as a network request.
TEST(FirebirdAttachment, OwnAttachmentsAreMadeByTheEmbeddedEngineAlone)
{
    TempDatabase db;
    const QByteArray dpb = firebirdAttachParameters(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    const auto anmelden = [&](const QByteArray &pName, isc_db_handle &pHandle, ISC_STATUS_ARRAY &pStatus) {
        return isc_attach_database(pStatus, 0, pName.constData(), &pHandle, short(dpb.size()), dpb.constData()) == 0;
    };
    ISC_STATUS_ARRAY status = {};
    isc_db_handle handle = 0;
    ASSERT_TRUE(anmelden(db.filePath().toLocal8Bit(), handle, status));
    isc_detach_database(status, &handle);

    ISC_STATUS_ARRAY fehler = {};
    isc_db_handle keins = 0;
    EXPECT_FALSE(anmelden("localhost:" + db.filePath().toLocal8Bit(), keins, fehler));
    EXPECT_EQ(fehler[1], isc_unavailable);
}
