#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include "TempDatabase.h"
#include "PaintCounter.h"

#include <QDate>
#include <QElapsedTimer>
#include <QThread>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

namespace {

constexpr int kZeilen = 5000;
constexpr int kErste = 100;

// Rows read from the end: the last 100 of the index at once, the others
// behind. Two fields follow on demand as in the booking window's journal.
class FromEndDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral("CREATE TABLE BUCH (ID INTEGER NOT NULL, VEREIN_ID INTEGER NOT NULL, "
                               "BETRAG NUMERIC(18,2), BEMERKUNG VARCHAR(50), NOTIZ VARCHAR(100), MARKE INTEGER, "
                               "PRIMARY KEY (VEREIN_ID, ID))"));
        // stored in another order than the index's: the even IDs first
        db.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 2; BEGIN WHILE (I <= %1) DO BEGIN "
                               "INSERT INTO BUCH VALUES (:I, 1, :I / 100.00, 'Buchung ' || :I, 'Notiz ' || :I, "
                               "MOD(:I, 7)); I = I + 2; END I = 1; WHILE (I <= %1) DO BEGIN "
                               "INSERT INTO BUCH VALUES (:I, 1, :I / 100.00, 'Buchung ' || :I, 'Notiz ' || :I, "
                               "MOD(:I, 7)); I = I + 2; END END")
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
        cds.addField(QStringLiteral("NOTIZ"), TFieldType::String, 100)->setFetchOnDemand(true);
        cds.addField(QStringLiteral("MARKE"), TFieldType::Integer, 0)->setFetchOnDemand(true);
        cds.setIndexFieldNames(QStringLiteral("ID"));
        cds.setReadFromEnd(kErste);
    }

    TField *feld(const char *name) { return cds.fieldByName(QLatin1String(name)); }
    int idAt(int row) { return cds.valueAt(row, feld("ID")->index()).toInt(); }

    // The view holds exactly the IDs pVon..pBis in the index's order.
    void erwarteAnsicht(int pVon, int pBis)
    {
        ASSERT_EQ(cds.viewRowCount(), pBis - pVon + 1);
        for (int row = 0; row < cds.viewRowCount(); ++row)
            ASSERT_EQ(idAt(row), pVon + row) << row;
    }

    void erwarteZeile(int i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(feld("ID")->asInteger(), i);
        EXPECT_EQ(qRound(feld("BETRAG")->asFloat() * 100), i);
        EXPECT_EQ(feld("NOTIZ")->asString(), QStringLiteral("Notiz %1").arg(i));
        EXPECT_EQ(feld("MARKE")->asInteger(), i % 7);
    }

    TempDatabase db;
    TSQLQuery query;
    TDataSetProvider provider;
    TClientDataSet cds;
};

// Whether the read of the rows behind has begun after three turns of the
// event loop.
bool readingAfterThreeTurns(TClientDataSet &pCds)
{
    for (int turn = 0; turn < 3 && !pCds.readingBehind(); ++turn)
        QCoreApplication::processEvents();
    return pCds.readingBehind();
}

} // namespace

// The last rows are there at once, the last row reached without reading the
// others; the event loop reads the others and puts them in front together,
// and the cursor stays on its row.
TEST_F(FromEndDb, TheLastRowsComeFirstAndTheOthersFollowInFront)
{
    QSignalSpy vorn(&cds, &TClientDataSet::rowsPrepended);
    cds.open();
    ASSERT_FALSE(cds.allRowsRead());
    erwarteAnsicht(kZeilen - kErste + 1, kZeilen);
    cds.last();
    EXPECT_FALSE(cds.allRowsRead());
    erwarteZeile(kZeilen);
    const TBookmark zeichen = cds.bookmark();
    EXPECT_FALSE(cds.isEmpty());
    EXPECT_FALSE(cds.allRowsRead());

    ASSERT_TRUE(QTest::qWaitFor([&] { return cds.allRowsRead(); }, 120000));
    EXPECT_EQ(vorn.count(), 1) << "together";
    erwarteAnsicht(1, kZeilen);
    EXPECT_EQ(cds.bookmark(), zeichen);
    EXPECT_EQ(cds.currentRow(), kZeilen - 1);
    EXPECT_EQ(cds.recNo(), kZeilen);
    erwarteZeile(kZeilen);
    // the natural order is the index's too
    cds.setIndexFieldNames(QString());
    erwarteAnsicht(1, kZeilen);
    for (int i : {1, 2, 2500, 4900, 4901}) {
        ASSERT_TRUE(cds.locate(QStringLiteral("ID"), i));
        erwarteZeile(i);
    }
}

// The rows behind, and the later fields, are read from shortly after the
// event loop turns again, not after the open: a caller that went on working
// longer than that (a window adding its sums) still has its first rows
// painted before the first step.
TEST_F(FromEndDb, TheFirstStepsWaitForTheEventLoopNotForTheOpen)
{
    QSignalSpy vorn(&cds, &TClientDataSet::rowsPrepended);
    cds.open();
    cds.last();
    QElapsedTimer arbeit;
    arbeit.start();
    while (arbeit.elapsed() < 250)
        QThread::msleep(10);
    QCoreApplication::processEvents();
    EXPECT_EQ(vorn.count(), 0) << "the rows behind were read before the first rows could be painted";
    EXPECT_EQ(cds.viewRowCount(), kErste);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cds.allRowsRead(); }, 120000));
    erwarteAnsicht(1, kZeilen);
    erwarteZeile(kZeilen);
}

// Once a view has shown the first rows, the read of the others begins at
// once, without the wait kept for a dataset no view shows.
TEST_F(FromEndDb, RowsShownStartTheReadOfTheOthersAtOnce)
{
    cds.open();
    cds.last();
    EXPECT_FALSE(readingAfterThreeTurns(cds)) << "not shown: the first turn only starts the wait";
    cds.close();
    cds.open();
    cds.last();
    cds.rowsShown();
    EXPECT_TRUE(cds.readingBehind());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cds.allRowsRead(); }, 120000));
    erwarteAnsicht(1, kZeilen);
    erwarteZeile(kZeilen);
}

// The rows behind are read beside the event loop, which goes on turning
// meanwhile, and go in front at one of its turns. Whatever ends the rows
// meanwhile (a close, a fresh open, the dataset's end) stops the read, and
// nothing of it comes in afterwards.
TEST_F(FromEndDb, TheRowsBehindAreReadBesideTheEventLoopAndStopWithTheRows)
{
    QSignalSpy vorn(&cds, &TClientDataSet::rowsPrepended);
    // the read waits here until the loop has turned with it under way
    std::promise<void> weiter;
    std::shared_future<void> freigabe = weiter.get_future().share();
    std::atomic<bool> nebenher = false;
    const std::thread::id gui = std::this_thread::get_id();
    cds.setBeforeReadBehind([&] {
        nebenher = std::this_thread::get_id() != gui;
        if (nebenher)
            freigabe.wait();
    });
    cds.open();
    cds.last();
    cds.rowsShown();
    QCoreApplication::processEvents();
    ASSERT_TRUE(cds.readingBehind());
    ASSERT_TRUE(nebenher || QTest::qWaitFor([&] { return nebenher.load(); }, 120000))
        << "the rows behind were read on the event loop's thread";
    bool gedreht = false;
    QTimer::singleShot(0, &cds, [&] { gedreht = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return gedreht; }, 120000));
    EXPECT_FALSE(cds.allRowsRead());
    EXPECT_EQ(cds.viewRowCount(), kErste);
    weiter.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cds.allRowsRead(); }, 120000));
    cds.setBeforeReadBehind({});
    EXPECT_EQ(vorn.count(), 1) << "together";
    erwarteAnsicht(1, kZeilen);
    erwarteZeile(kZeilen);

    for (const char *ende : {"close", "open", "readAllRows at once"}) {
        SCOPED_TRACE(ende);
        cds.close();
        cds.open();
        cds.last();
        cds.rowsShown();
        QCoreApplication::processEvents();
        ASSERT_TRUE(cds.readingBehind());
        if (qstrcmp(ende, "close") == 0) {
            cds.close();
            EXPECT_FALSE(cds.active());
            cds.open();
        } else if (qstrcmp(ende, "open") == 0) {
            cds.close();
            cds.open();
        } else {
            cds.readAllRows();
            EXPECT_TRUE(cds.allRowsRead());
            erwarteAnsicht(1, kZeilen);
            cds.close();
            cds.open();
        }
        // the fresh rows' own read, and no word of the one stopped
        vorn.clear();
        cds.last();
        cds.rowsShown();
        ASSERT_TRUE(QTest::qWaitFor([&] { return cds.allRowsRead(); }, 120000));
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(vorn.count(), 1);
        erwarteAnsicht(1, kZeilen);
        erwarteZeile(kZeilen);
    }

    // a dataset that ends while its rows are read
    auto kurz = std::make_unique<TClientDataSet>();
    kurz->setProvider(&provider);
    kurz->addField(QStringLiteral("ID"), TFieldType::Integer, 0, true);
    kurz->addField(QStringLiteral("VEREIN_ID"), TFieldType::Integer, 0, true);
    kurz->setIndexFieldNames(QStringLiteral("ID"));
    kurz->setReadFromEnd(kErste);
    cds.close();
    kurz->open();
    kurz->rowsShown();
    QCoreApplication::processEvents();
    ASSERT_TRUE(kurz->readingBehind());
    kurz.reset();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// Whatever needs every row reads the rows not yet read first, and answers as
// if they had all been read at once.
TEST_F(FromEndDb, WhatNeedsEveryRowReadsThemFirst)
{
    const std::vector<std::pair<const char *, std::function<void(TClientDataSet &)>>> leser = {
        {"recordCount", [](TClientDataSet &d) { EXPECT_EQ(d.recordCount(), kZeilen); }},
        {"recNo",
         [](TClientDataSet &d) {
             d.last();
             EXPECT_EQ(d.recNo(), kZeilen);
         }},
        {"setRecNo",
         [](TClientDataSet &d) {
             d.setRecNo(7);
             EXPECT_EQ(d.fieldByName(QStringLiteral("ID"))->asInteger(), 7);
         }},
        {"first",
         [](TClientDataSet &d) {
             d.first();
             EXPECT_EQ(d.fieldByName(QStringLiteral("ID"))->asInteger(), 1);
         }},
        {"prior at the first row read",
         [](TClientDataSet &d) {
             d.prior();
             EXPECT_EQ(d.fieldByName(QStringLiteral("ID"))->asInteger(), kZeilen - kErste);
         }},
        {"bof",
         [](TClientDataSet &d) {
             EXPECT_FALSE(d.bof());
             EXPECT_EQ(d.fieldByName(QStringLiteral("ID"))->asInteger(), kZeilen - kErste + 1);
         }},
        {"locate", [](TClientDataSet &d) { EXPECT_TRUE(d.locate(QStringLiteral("ID"), 3)); }},
        {"lookup",
         [](TClientDataSet &d) {
             EXPECT_EQ(d.lookup(QStringLiteral("ID"), {4}, QStringLiteral("BEMERKUNG")).toString(),
                       QStringLiteral("Buchung 4"));
         }},
        {"index",
         [](TClientDataSet &d) {
             d.setIndexFieldNames(QStringLiteral("MARKE;ID"));
             d.first();
             EXPECT_EQ(d.fieldByName(QStringLiteral("ID"))->asInteger(), 7);
         }},
        {"filter",
         [](TClientDataSet &d) {
             d.setFilter(QStringLiteral("MARKE = 3"));
             d.setFiltered(true);
             EXPECT_EQ(d.recordCount(), 714);
         }},
        {"append",
         [](TClientDataSet &d) {
             d.append();
             d.cancel();
             EXPECT_EQ(d.recordCount(), kZeilen);
         }},
        {"edit and apply",
         [](TClientDataSet &d) {
             d.edit();
             d.fieldByName(QStringLiteral("BEMERKUNG"))->setAsString(QStringLiteral("geändert"));
             d.post();
             EXPECT_EQ(d.applyUpdates(0), 0);
             EXPECT_EQ(d.recordCount(), kZeilen);
         }},
        {"mergeRows",
         [this](TClientDataSet &d) {
             TSQLQuery zeile(db.database());
             zeile.setSQL(QStringLiteral("SELECT * FROM BUCH WHERE ID = 2"));
             EXPECT_EQ(d.mergeRows(zeile), 1);
             EXPECT_EQ(d.recordCount(), kZeilen) << "row 2 taken twice";
         }},
    };
    for (const auto &[name, lesen] : leser) {
        SCOPED_TRACE(name);
        cds.close();
        cds.setFiltered(false);
        cds.setIndexFieldNames(QStringLiteral("ID"));
        cds.open();
        ASSERT_FALSE(cds.allRowsRead());
        lesen(cds);
        EXPECT_TRUE(cds.allRowsRead());
        cds.setFiltered(false);
        cds.setIndexFieldNames(QStringLiteral("ID"));
        ASSERT_EQ(cds.viewRowCount(), kZeilen);
        for (int row = 0; row < kZeilen; row += 499)
            ASSERT_EQ(idAt(row), row + 1);
    }
}

// Rows read behind get their fields on demand like the first ones; the
// snapshot ends once every row is complete, and closing ends it too.
TEST_F(FromEndDb, RowsReadBehindGetTheirLaterFieldsFromTheSameSnapshot)
{
    cds.open();
    db.exec(QStringLiteral("UPDATE BUCH SET NOTIZ = 'neu', BETRAG = 0 WHERE ID IN (5, 4999)"));
    cds.last();
    erwarteZeile(kZeilen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cds.allRowsRead(); }, 120000));
    for (int i : {5, 4999, 1, 2500}) {
        ASSERT_TRUE(cds.locate(QStringLiteral("ID"), i));
        erwarteZeile(i);
    }
    const int notiz = feld("NOTIZ")->index();
    for (int row = 0; row < cds.recordCount(); ++row)
        ASSERT_EQ(cds.valueAt(row, notiz).toString(), QStringLiteral("Notiz %1").arg(row + 1));
    cds.close();
    cds.open();
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), 5));
    EXPECT_EQ(feld("NOTIZ")->asString(), QStringLiteral("neu"));
    cds.close();
    cds.open();
    cds.close();   // with rows behind: the cursor and snapshot go with it
    EXPECT_FALSE(cds.active());
}

// The later fields of the rows behind are read from the turn after a view
// has painted those rows, not in the turn that paints them; the rows are
// there in the index's order meanwhile.
TEST_F(FromEndDb, TheLaterFieldsOfTheRowsBehindWaitForTheirPaint)
{
    cds.open();
    cds.rowsShown();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cds.allRowsRead(); }, 120000));
    const qsizetype offen = cds.rowsToComplete();
    EXPECT_EQ(offen, kZeilen);
    QCoreApplication::processEvents();
    EXPECT_EQ(cds.rowsToComplete(), offen) << "read before the rows were painted";
    erwarteAnsicht(1, kZeilen);
    cds.rowsShown();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cds.rowsToComplete() == 0; }, 120000));
    for (int i : {1, 2, 4900, kZeilen}) {
        ASSERT_TRUE(cds.locate(QStringLiteral("ID"), i));
        erwarteZeile(i);
    }
}

// A filter or an index on a text field: every row is read at once.
TEST_F(FromEndDb, AFilterOrATextIndexReadsEveryRowAtOnce)
{
    cds.setFilter(QStringLiteral("MARKE = 3"));
    cds.setFiltered(true);
    cds.open();
    EXPECT_TRUE(cds.allRowsRead());
    EXPECT_EQ(cds.viewRowCount(), 714);
    cds.close();
    cds.setFiltered(false);
    cds.setIndexFieldNames(QStringLiteral("BEMERKUNG"));
    cds.open();
    EXPECT_TRUE(cds.allRowsRead());
    EXPECT_EQ(cds.viewRowCount(), kZeilen);
}

// The grid shows the rows read so far; rows put in front keep the shown rows
// and the current one where they are, and a click moves the cursor to the
// row under it.
TEST_F(FromEndDb, TheGridKeepsItsRowsAndItsCurrentRowWhileRowsComeInFront)
{
    TDataSource quelle;
    quelle.setDataSet(&cds);
    TDBGrid grid;
    grid.setDataSource(&quelle);
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    TPaintCounter paints;
    grid.viewport()->installEventFilter(&paints);
    cds.open();
    cds.last();
    ASSERT_FALSE(cds.allRowsRead());
    EXPECT_EQ(grid.model()->rowCount(), kErste);
    EXPECT_EQ(grid.currentIndex().row(), kErste - 1);
    const int obenId = idAt(grid.rowAt(0));
    EXPECT_GT(obenId, kZeilen - kErste);

    // painted, the grid lets the others follow at the loop's next turn
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 120000));
    EXPECT_TRUE(readingAfterThreeTurns(cds));
    grid.viewport()->removeEventFilter(&paints);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cds.allRowsRead(); }, 120000));
    EXPECT_EQ(grid.model()->rowCount(), kZeilen);
    EXPECT_EQ(grid.currentIndex().row(), kZeilen - 1);
    EXPECT_EQ(idAt(grid.rowAt(0)), obenId) << "the shown rows moved";
    erwarteZeile(kZeilen);
    grid.setCurrentIndex(grid.model()->index(2, 0));
    erwarteZeile(3);
}
