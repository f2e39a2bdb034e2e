#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ConnectionTransaction.h"

#include "TempDatabase.h"

#include <QDate>
#include <QSqlQuery>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kZeilen = 5000;

// Wide rows of which a view shows two columns: the other four follow on demand.
class OnDemandDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral("CREATE TABLE BUCH (ID INTEGER NOT NULL, VEREIN_ID INTEGER NOT NULL, "
                               "BETRAG NUMERIC(18,2), BEMERKUNG VARCHAR(50), ANTEIL NUMERIC(18,2), "
                               "NOTIZ VARCHAR(100), MARKE INTEGER, TAG DATE, PRIMARY KEY (VEREIN_ID, ID))"));
        // Every tenth note is empty (NULL), the others tell their row.
        db.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                               "INSERT INTO BUCH VALUES (:I, 1, :I / 100.00, 'Buchung ' || :I, :I / 4.00, "
                               "IIF(MOD(:I, 10) = 0, NULL, 'Notiz ' || :I), MOD(:I, 7), "
                               "DATEADD(DAY, MOD(:I, 365), CAST('2015-01-01' AS DATE))); I = I + 1; END END")
                    .arg(kZeilen));
        query.setDatabase(db.database());
        query.setSQL(QStringLiteral("SELECT * FROM BUCH WHERE VEREIN_ID = 1"));
        provider.setDataSet(&query);
        provider.setKeyFields(QStringLiteral("VEREIN_ID;ID"));
        cds.setProvider(&provider);
        cds.addField(QStringLiteral("ID"), TFieldType::Integer, 0, true);
        cds.addField(QStringLiteral("VEREIN_ID"), TFieldType::Integer, 0, true);
        cds.addField(QStringLiteral("BETRAG"), TFieldType::BCD, 2);
        cds.addField(QStringLiteral("BEMERKUNG"), TFieldType::String, 50);
        for (auto [name, type, size] : {std::tuple{"ANTEIL", TFieldType::BCD, 2}, {"NOTIZ", TFieldType::String, 100},
                                        {"MARKE", TFieldType::Integer, 0}, {"TAG", TFieldType::Date, 0}})
            cds.addField(QLatin1String(name), type, size)->setFetchOnDemand(true);
        cds.setIndexFieldNames(QStringLiteral("ID"));
    }

    TField *feld(const char *name) { return cds.fieldByName(QLatin1String(name)); }

    // The on-demand fields of row ID i hold what the database was given.
    void erwarteZeile(int i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(feld("ID")->asInteger(), i);
        EXPECT_EQ(qRound(feld("ANTEIL")->asFloat() * 100), i * 25);
        if (i % 10 == 0)
            EXPECT_TRUE(feld("NOTIZ")->isNull());
        else
            EXPECT_EQ(feld("NOTIZ")->asString(), QStringLiteral("Notiz %1").arg(i));
        EXPECT_EQ(feld("MARKE")->asInteger(), i % 7);
        EXPECT_EQ(feld("TAG")->asDate(), QDate(2015, 1, 1).addDays(i % 365));
    }

    QVariant wert(const QString &sql)
    {
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(sql));
        return q.next() ? q.value(0) : QVariant();
    }

    // Read-only snapshots the connection has open (the one of the rows' later fields).
    int offeneSchnappschuesse()
    {
        return wert(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                                   "AND MON$READ_ONLY = 1 AND MON$ISOLATION_MODE = 1"))
            .toInt();
    }

    TempDatabase db;
    TSQLQuery query;
    TDataSetProvider provider;
    TClientDataSet cds;
};

} // namespace

TEST_F(OnDemandDb, EveryRowShowsItsOwnValuesWhereverItIsRead)
{
    cds.open();
    ASSERT_EQ(cds.recordCount(), kZeilen);
    EXPECT_EQ(offeneSchnappschuesse(), 1);
    // The last row (far from the background read), the first (where it starts),
    // one in the middle, then every row through valueAt.
    for (int i : {kZeilen, 1, 2, 2500, 2499, 4000}) {
        ASSERT_TRUE(cds.locate(QStringLiteral("ID"), i));
        erwarteZeile(i);
    }
    const int notiz = feld("NOTIZ")->index();
    for (int row = 0; row < cds.recordCount(); ++row) {
        const int i = row + 1;
        EXPECT_EQ(cds.valueAt(row, notiz).toString(), i % 10 ? QStringLiteral("Notiz %1").arg(i) : QString()) << i;
    }
    EXPECT_EQ(offeneSchnappschuesse(), 0) << "every row complete: the snapshot ends";
}

// Neighbours with keys close together are read as a range of keys (the
// range's other rows, complete or edited, are left as they are), far apart
// ones by their keys; a block may hold both.
TEST_F(OnDemandDb, NeighboursWithCloseOrFarApartKeysEachShowTheirOwnValues)
{
    db.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 10000; BEGIN WHILE (I <= 1000000) DO BEGIN "
                           "INSERT INTO BUCH VALUES (:I, 1, :I / 100.00, 'Buchung ' || :I, :I / 4.00, "
                           "IIF(MOD(:I, 10) = 0, NULL, 'Notiz ' || :I), MOD(:I, 7), "
                           "DATEADD(DAY, MOD(:I, 365), CAST('2015-01-01' AS DATE))); I = I + 10000; END END"));
    cds.open();
    ASSERT_EQ(cds.recordCount(), kZeilen + 100);
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), 2000));
    cds.edit();
    feld("NOTIZ")->setAsString(QStringLiteral("geändert"));
    cds.post();
    for (int i : {1000000, 500000, 10000, kZeilen, 1990, 2010, 1}) {
        ASSERT_TRUE(cds.locate(QStringLiteral("ID"), i));
        erwarteZeile(i);
    }
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), 2000));
    EXPECT_EQ(feld("NOTIZ")->asString(), QStringLiteral("geändert"));
    EXPECT_EQ(feld("MARKE")->asInteger(), 2000 % 7);
}

TEST_F(OnDemandDb, TheEventLoopReadsTheRestAndEndsTheSnapshot)
{
    cds.open();
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), 3000));
    // the steps follow one another on the event loop until the snapshot ends
    ASSERT_TRUE(QTest::qWaitFor([&] { return offeneSchnappschuesse() == 0; }, 120000))
        << "the event loop did not read the remaining rows: the snapshot is still open";
    for (int i : {1, 2999, 3000, 3001, kZeilen}) {
        ASSERT_TRUE(cds.locate(QStringLiteral("ID"), i));
        erwarteZeile(i);
    }
    cds.close();
    cds.open();
    EXPECT_EQ(offeneSchnappschuesse(), 1);
    cds.close();
    EXPECT_EQ(offeneSchnappschuesse(), 0) << "closing ends it too";
}

// A change committed after the rows were read shows in neither half of the
// row: the later fields come from the rows' snapshot.
TEST_F(OnDemandDb, ARowIsNeverMixedFromBeforeAndAfterAChange)
{
    cds.open();
    ASSERT_EQ(offeneSchnappschuesse(), 1);
    db.exec(QStringLiteral("UPDATE BUCH SET BETRAG = 99, NOTIZ = 'neu', MARKE = 99 WHERE ID IN (17, 4711)"));
    for (int i : {17, 4711}) {
        ASSERT_TRUE(cds.locate(QStringLiteral("ID"), i));
        EXPECT_EQ(qRound(feld("BETRAG")->asFloat() * 100), i);
        erwarteZeile(i);
    }
    cds.close();
    cds.open();
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), 4711));
    EXPECT_EQ(feld("NOTIZ")->asString(), QStringLiteral("neu"));
    EXPECT_EQ(feld("MARKE")->asInteger(), 99);
}

TEST_F(OnDemandDb, EditingAndDeletingAnIncompleteRowKeepsItsOtherFields)
{
    cds.open();
    // A grid field of one row, a later field of another, then a delete: all
    // three rows not yet read completely when they are touched.
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), 4001));
    cds.edit();
    feld("BEMERKUNG")->setAsString(QStringLiteral("geändert"));
    cds.post();
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), 1234));
    cds.edit();
    feld("NOTIZ")->setAsString(QStringLiteral("neue Notiz"));
    cds.post();
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), 77));
    cds.deleteRecord();
    ASSERT_EQ(cds.applyUpdates(0), 0) << cds.lastApplyError().toStdString();

    EXPECT_EQ(wert(QStringLiteral("SELECT BEMERKUNG FROM BUCH WHERE ID = 4001")).toString(), QStringLiteral("geändert"));
    EXPECT_EQ(wert(QStringLiteral("SELECT NOTIZ || '/' || MARKE || '/' || CAST(ANTEIL * 100 AS INTEGER) "
                                  "FROM BUCH WHERE ID = 4001"))
                  .toString(),
              QStringLiteral("Notiz 4001/4/100025"));
    EXPECT_EQ(wert(QStringLiteral("SELECT NOTIZ || '/' || BEMERKUNG FROM BUCH WHERE ID = 1234")).toString(),
              QStringLiteral("neue Notiz/Buchung 1234"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM BUCH")).toInt(), kZeilen - 1);
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), 4001));
    erwarteZeile(4001);
}

TEST_F(OnDemandDb, SortFilterAndSearchSeeTheLaterFields)
{
    cds.open();
    EXPECT_TRUE(cds.locate(QStringLiteral("NOTIZ"), QStringLiteral("Notiz 4321")));
    EXPECT_EQ(feld("ID")->asInteger(), 4321);

    cds.close();
    cds.open();
    cds.setIndexFieldNames(QStringLiteral("MARKE;ID"));
    cds.first();
    EXPECT_EQ(feld("ID")->asInteger(), 7);          // the first with MARKE 0
    cds.last();
    EXPECT_EQ(feld("ID")->asInteger(), 4997);       // the last with MARKE 6

    cds.close();
    cds.setIndexFieldNames(QStringLiteral("ID"));
    cds.open();
    cds.setFilter(QStringLiteral("MARKE = 3"));
    cds.setFiltered(true);
    EXPECT_EQ(cds.recordCount(), 714);              // 3, 10, ..., 4994
    cds.first();
    erwarteZeile(3);
}

// Where nothing may wait, every field comes with its row.
TEST_F(OnDemandDb, WithoutAnIntegerKeyOrInsideATransactionEveryFieldComesAtOnce)
{
    struct Fall
    {
        const char *name;
        QString keys;
        bool transaktion;
    };
    for (const Fall &fall : {Fall{"no key", QStringLiteral("BEMERKUNG"), false},
                             Fall{"open transaction", QStringLiteral("VEREIN_ID;ID"), true}}) {
        SCOPED_TRACE(fall.name);
        provider.setKeyFields(fall.keys);
        QSqlDatabase verbindung = db.database();
        if (fall.transaktion) {
            ASSERT_TRUE(ConnectionTransaction::begin(verbindung));
        }
        cds.open();
        EXPECT_EQ(offeneSchnappschuesse(), 0);
        ASSERT_TRUE(cds.locate(QStringLiteral("ID"), 2222));
        erwarteZeile(2222);
        cds.close();
        if (fall.transaktion)
            ConnectionTransaction::rollback(verbindung);
    }
}
