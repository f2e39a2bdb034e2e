#include "SeitenGelesen.h"
#include "TempDatabase.h"

#include "platform/dataset/FirebirdVorstart.h"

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

// What is read ahead comes from memory when the connection beside it reads
// it; a read not asked for, or one the engine refuses, leaves the pages to
// the connection. Either way the attachment is let go.
TEST(FirebirdVorstart, ReadsAheadIntoTheCacheItSharesWithTheConnectionAndLetsGo)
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
        auto vorstart = std::make_unique<TFirebirdVorstart>(db.filePath(), QStringLiteral("SYSDBA"),
                                                            QStringLiteral("masterkey"));
        ASSERT_TRUE(vorstart->abwarten());
        if (fall.select.isEmpty()) {
            vorstart.reset();
        } else {
            vorstart->vorlesen(fall.select, fall.werte);
            vorstart->beendetAbwarten();
        }
        EXPECT_EQ(anmeldungen(db.database()), 1);
        const qint64 seiten = seitenFuer(db.database(), QStringLiteral("SELECT SUM(ID) FROM ZEILEN WHERE GRUPPE = 0"));
        if (fall.vorgelesen)
            EXPECT_EQ(seiten, 0);
        else
            EXPECT_GT(seiten, 40);
    }
}

// A figure read beside the connection: its first value as the connection
// would give it, and word when the read is over, with or without a value;
// without a database the word comes at once.
TEST(FirebirdVorstart, GivesTheFirstValueItReadAndSaysWhenTheReadIsOver)
{
    struct Fall
    {
        const char *name;
        QString select;
        std::optional<QVariant> wert;
    };
    const Fall faelle[] = {
        {"scaled decimal", QStringLiteral("SELECT CAST(1234.25 AS NUMERIC(18,2)) FROM RDB$DATABASE"), QVariant(1234.25)},
        {"integer", QStringLiteral("SELECT CAST(7 AS INTEGER) FROM RDB$DATABASE"), QVariant(qint64(7))},
        {"double", QStringLiteral("SELECT CAST(2.5 AS DOUBLE PRECISION) FROM RDB$DATABASE"), QVariant(2.5)},
        {"sum of no rows", QStringLiteral("SELECT SUM(RDB$RELATION_ID) FROM RDB$DATABASE WHERE 1 = 0"), QVariant()},
        {"no row", QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = 0"), std::nullopt},
        {"not a number", QStringLiteral("SELECT 'Text' FROM RDB$DATABASE"), std::nullopt},
        {"refused", QStringLiteral("SELECT NICHTDA FROM RDB$DATABASE"), std::nullopt},
    };
    TempDatabase db;
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::atomic<int> gelesen = 0;
        TFirebirdVorstart lesen(db.filePath(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        lesen.vorlesen(fall.select, {}, [&] { ++gelesen; });
        const std::optional<QVariant> wert = lesen.ersterWert();
        EXPECT_EQ(gelesen, 1);
        ASSERT_EQ(wert.has_value(), fall.wert.has_value());
        if (wert) {
            EXPECT_EQ(wert->isNull(), fall.wert->isNull());
            EXPECT_EQ(*wert, *fall.wert);
        }
    }

    QTemporaryDir dir;
    TFirebirdVorstart ohne(dir.filePath(QStringLiteral("FEHLT.FDB")), QStringLiteral("SYSDBA"),
                           QStringLiteral("masterkey"));
    ASSERT_FALSE(ohne.abwarten());
    int gelesen = 0;
    ohne.vorlesen(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, [&] { ++gelesen; });
    EXPECT_EQ(gelesen, 1);
    EXPECT_FALSE(ohne.ersterWert());
}

// Ending the program breaks off a read under way: nothing is left attached,
// and nobody is told of a read that did not end.
TEST(FirebirdVorstart, AReadUnderWayIsBrokenOffWhenItEnds)
{
    TempDatabase db;
    auto vorstart = std::make_unique<TFirebirdVorstart>(db.filePath(), QStringLiteral("SYSDBA"),
                                                        QStringLiteral("masterkey"));
    ASSERT_TRUE(vorstart->abwarten());
    // far more rows than any test could wait for
    std::atomic<bool> gelesen = false;
    vorstart->vorlesen(QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D"), {},
                       [&] { gelesen = true; });
    const auto liest = [&] {
        QSqlQuery q(db.database());
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1"
                                     " AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
               && q.next() && q.value(0).toInt() == 1;
    };
    ASSERT_TRUE(QTest::qWaitFor(liest, 60000));
    vorstart.reset();
    EXPECT_EQ(anmeldungen(db.database()), 1);
    EXPECT_FALSE(gelesen);
}
