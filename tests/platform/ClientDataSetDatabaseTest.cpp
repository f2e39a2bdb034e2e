/*
 * Checks a client dataset against a real temporary Firebird database. The fixture links a query to
 * a provider and the provider to the dataset but opens nothing, so a test can still change the
 * statement, the key fields or the dataset's fields first. Rows then flow from the statement into
 * the dataset on open; posted edits collect in a change log until applyUpdates sends them back
 * through the provider, and plain SQL on the same connection checks what was stored. Reads can
 * take two paths, a cursor of their own outside a transaction and the driver inside one; page
 * counts tell them apart and bitwise comparisons hold them to the same result.
 */
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/FirebirdPages.h"
#include "platform/dataset/FirebirdCursor.h"
#include "platform/dataset/ConnectionTransaction.h"

#include "TempDatabase.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <bit>
#include <functional>


namespace {

// A small table like the club tables: ID + VEREIN_ID as key.
class DataSetDb : public ::testing::Test
{
protected:
    // ID 1 occurs in both clubs, so only ID and VEREIN_ID together name a row. The ORDER BY makes
    // the sequence fixed: Mitglieder (club 1, ID 1), Spenden (club 1, ID 2), Beiträge (club 2, ID
    // 1). Tests that step with next() or read the first row rely on it.
    void SetUp() override
    {
        db.exec(QStringLiteral("CREATE TABLE KONTO (ID INTEGER NOT NULL, VEREIN_ID INTEGER NOT NULL, "
                               "NUMMER INTEGER NOT NULL, BEZEICHNUNG VARCHAR(50), BETRAG NUMERIC(18,2), "
                               "DATUM DATE, PRIMARY KEY (ID, VEREIN_ID))"));
        db.exec(QStringLiteral("INSERT INTO KONTO VALUES (1, 1, 200, 'Mitglieder', 10.5, '01.02.2015')"));
        // The row with NULL amount and date serves the tests that must tell NULL from zero; the
        // next row has an amount of 0 for contrast.
        db.exec(QStringLiteral("INSERT INTO KONTO VALUES (2, 1, 210, 'Spenden', NULL, NULL)"));
        db.exec(QStringLiteral("INSERT INTO KONTO VALUES (1, 2, 200, 'Beiträge', 0, NULL)"));
        query.setDatabase(db.database());
        query.setSQL(QStringLiteral("SELECT * FROM KONTO ORDER BY VEREIN_ID, ID"));
        provider.setDataSet(&query);
        provider.setKeyFields(QStringLiteral("ID;VEREIN_ID"));
        cds.setProvider(&provider);
    }

    // Reads through the driver on the fixture's own connection, so it also sees rows of a
    // transaction still open there. Without a row the result is an invalid QVariant, which
    // converts to 0 or an empty text and counts as null; a check for null therefore needs another
    // check that the row exists.
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(sql));
        return q.next() ? q.value(0) : QVariant();
    }

    // Declared first and so destroyed last: the query, the provider and the dataset, which are
    // linked to one another and to this connection, are gone before the database is.
    TempDatabase db;
    TSQLQuery query;
    TDataSetProvider provider;
    TClientDataSet cds;
};

} // namespace

TEST_F(DataSetDb, OpenMakesTypedFieldsFromTheColumns)
{
    // No field was added beforehand, so open has to make the fields from the result's columns.
    cds.open();
    ASSERT_EQ(cds.recordCount(), 3);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("ID"))->dataType(), TFieldType::Integer);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("BEZEICHNUNG"))->dataType(), TFieldType::String);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("BEZEICHNUNG"))->size(), 50);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("BETRAG"))->dataType(), TFieldType::BCD);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("DATUM"))->dataType(), TFieldType::Date);
    EXPECT_DOUBLE_EQ(cds.fieldByName(QStringLiteral("BETRAG"))->asFloat(), 10.5);
    // Firebird reads a date with dots as day.month.year, so '01.02.2015' is 1 February and not 2
    // January.
    EXPECT_EQ(cds.fieldByName(QStringLiteral("DATUM"))->asDate(), QDate(2015, 2, 1));
    cds.next();
    EXPECT_TRUE(cds.fieldByName(QStringLiteral("BETRAG"))->isNull());
    EXPECT_TRUE(cds.fieldByName(QStringLiteral("DATUM"))->isNull());
    // The third row is club 2's; its umlaut shows that text arrives in the right encoding.
    cds.next();
    EXPECT_EQ(cds.fieldByName(QStringLiteral("BEZEICHNUNG"))->asString(), QStringLiteral("Beiträge"));
}

// The columns come from one prepare instead of the driver's catalogue query
// per column; they must describe the result exactly as the driver does.
TEST_F(DataSetDb, ColumnsDescribeTheResultAsTheDriverDoes)
{
    db.exec(QStringLiteral("CREATE TABLE ARTEN (I INTEGER NOT NULL, S SMALLINT, B BIGINT, N NUMERIC(18,2) NOT NULL, "
                           "K NUMERIC(9,3), D DOUBLE PRECISION, F FLOAT, V VARCHAR(50), C CHAR(3), T DATE, "
                           "Z TIME, TS TIMESTAMP, J BOOLEAN)"));
    db.exec(QStringLiteral("CREATE TABLE MIT_BLOB (ID INTEGER, NOTIZ BLOB SUB_TYPE TEXT)"));
    struct Case
    {
        // The text goes through fromUtf8 and doubles as the trace, so a failure names the
        // statement it belongs to.
        const char *sql;
        bool described;   // false: the driver describes it (blob)
    };
    const Case cases[] = {
        {"SELECT * FROM ARTEN", true},
        {"SELECT * FROM KONTO WHERE VEREIN_ID = :V AND NUMMER = :N", true},
        {"SELECT COUNT(*), SUM(BETRAG) AS SUMME, MAX(BEZEICHNUNG), ID + 1 AS X, CAST(1.5 AS NUMERIC(9,3)) "
         "FROM KONTO GROUP BY ID + 1",
         true},
        {"SELECT K.NUMMER, A.V AS NAME FROM KONTO K JOIN ARTEN A ON A.I = K.ID", true},
        {"SELECT * FROM MIT_BLOB", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        TSQLQuery q(db.database());
        q.setSQL(QString::fromUtf8(c.sql));
        // Only the statement with placeholders gets values; the colon in its text tells it apart.
        if (q.sqlText().contains(QLatin1Char(':'))) {
            q.setParam(QStringLiteral("V"), 1);
            q.setParam(QStringLiteral("N"), 200);
        }
        q.open();
        // Both descriptions come from the same open query: record() of the driver's cursor is the
        // yardstick, columns() is what the dataset builds its fields from.
        const QSqlRecord driver = q.cursor().record();
        const QSqlRecord ours = q.columns();
        // Has to stop the test on a difference, because the loop below uses one index for both
        // records.
        ASSERT_EQ(ours.count(), driver.count());
        for (int i = 0; i < driver.count(); ++i) {
            const QSqlField a = ours.field(i), b = driver.field(i);
            SCOPED_TRACE(b.name().toStdString());
            EXPECT_EQ(a.name(), b.name());
            EXPECT_EQ(a.metaType(), b.metaType());
            EXPECT_EQ(a.requiredStatus(), b.requiredStatus());
            EXPECT_EQ(a.tableName(), b.tableName());
            EXPECT_EQ(a.precision(), b.precision());
            // For a described statement, a column whose driver precision is not 0 is left out of
            // the length comparison. The blob statement is described by the driver itself, so
            // there the length must match in each column.
            if (!c.described || b.precision() == 0) { // a scaled number's length: storage size here
                EXPECT_EQ(a.length(), b.length());
            }
        }
    }
}

TEST_F(DataSetDb, BeforeOpenSetsTheQueryAndParametersAreBound)
{
    // The handler runs inside open before the statement is read, so it can replace the SQL and
    // bind the value in one place.
    cds.BeforeOpen = [this](TClientDataSet &) {
        // The pieces below are appended to what the list holds; without clearing it the fixture's
        // statement would stay in front of them.
        query.sql().clear();
        // The ':X' stands between quotes and is plain text for SQL. Taken for a parameter it would
        // appear in paramNames() next to BEZ.
        query.sql() << QStringLiteral(" SELECT * FROM KONTO ") << QStringLiteral(" WHERE VEREIN_ID = 1 ")
                    << QStringLiteral(" AND BEZEICHNUNG = :BEZ ") << QStringLiteral(" AND ':X' <> '' ");
        query.paramByName(QStringLiteral("BEZ")).setAsString(QStringLiteral("Spenden"));
    };
    cds.open();
    ASSERT_EQ(cds.recordCount(), 1);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NUMMER"))->asInteger(), 210);
    EXPECT_EQ(query.paramNames(), QStringList{QStringLiteral("BEZ")});   // nothing taken from inside quotes
}

TEST_F(DataSetDb, JoinedColumnsWithTheSameNameGetSuffixes)
{
    db.exec(QStringLiteral("CREATE TABLE ADRESSE (ID INTEGER, VEREIN_ID INTEGER, NAME VARCHAR(30))"));
    db.exec(QStringLiteral("INSERT INTO ADRESSE VALUES (7, 1, 'Meier')"));
    // K.ID = 1 leaves two accounts, one of each club. The single address belongs to club 1, so the
    // join keeps one row, and B is the same address as A.
    query.setSQL(QStringLiteral("SELECT * FROM KONTO K, ADRESSE A, ADRESSE B WHERE K.VEREIN_ID = A.VEREIN_ID "
                                "AND B.ID = A.ID AND K.ID = 1"));
    cds.open();
    // The suffix counts the earlier columns of the same name: the ID of K stays plain, that of A
    // becomes ID_1 and that of B ID_2. NAME first occurs in A, so only B's gets a suffix, NAME_1.
    EXPECT_EQ(cds.fieldNames(), (QStringList{"ID", "VEREIN_ID", "NUMMER", "BEZEICHNUNG", "BETRAG", "DATUM", "ID_1",
                                             "VEREIN_ID_1", "NAME", "ID_2", "VEREIN_ID_2", "NAME_1"}));
    EXPECT_EQ(cds.fieldByName(QStringLiteral("ID_1"))->asInteger(), 7);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NAME_1"))->asString(), QStringLiteral("Meier"));
}

// Outside a transaction a read runs in a read-only transaction of its own,
// which writes no page: with forced writes every page written is a wait
// for the disk (a read-write transaction writes the header page as it
// begins).
TEST_F(DataSetDb, ReadsOutsideATransactionWriteNoPage)
{
    const QSqlDatabase con = db.database();
    const qint64 vorAenderung = FirebirdPages::written(con);
    // Writes the text the row already has: pages are written, while the contents checked after
    // each case stay the same.
    db.exec(QStringLiteral("UPDATE KONTO SET BEZEICHNUNG = 'Mitglieder' WHERE ID = 1 AND VEREIN_ID = 1"));
    ASSERT_GT(FirebirdPages::written(con), vorAenderung);   // the count sees what is written

    // The cases share query and cds and run in the order of the array. The first one uses the
    // fixture's statement, so it has to come before those that call this.
    auto mitParameter = [this] {
        query.setSQL(QStringLiteral("SELECT * FROM KONTO WHERE VEREIN_ID = :V ORDER BY ID"));
        query.setParam(QStringLiteral("V"), 1);
    };
    struct Case
    {
        const char *name;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"fields from the columns", [&] { cds.open(); }},
        {"fields from the columns, a parameter", [&] {
             mitParameter();
             cds.open();
         }},
        {"persistent fields, a parameter", [&] {
             // These fields are given in another order than the table's columns, so the values
             // must reach them by name and not by position.
             mitParameter();
             cds.addField(QStringLiteral("ID"), TFieldType::Integer);
             cds.addField(QStringLiteral("VEREIN_ID"), TFieldType::Integer);
             cds.addField(QStringLiteral("BETRAG"), TFieldType::BCD, 2);
             cds.addField(QStringLiteral("DATUM"), TFieldType::Date);
             cds.addField(QStringLiteral("BEZEICHNUNG"), TFieldType::String, 50);
             cds.open();
         }},
        {"one row merged into the open rows", [&] {
             mitParameter();
             cds.open();
             TSQLQuery zeile(db.database());
             zeile.setSQL(QStringLiteral("SELECT * FROM KONTO WHERE VEREIN_ID = :V AND ID = :ID"));
             zeile.setParam(QStringLiteral("V"), 1);
             zeile.setParam(QStringLiteral("ID"), 1);
             // Counted around the merge alone, so that a page written by it can be told from one
             // written by the open before it.
             const qint64 vorher = FirebirdPages::written(con);
             EXPECT_EQ(cds.mergeRows(zeile), 1);
             EXPECT_EQ(FirebirdPages::written(con), vorher);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Closed before the count is taken, so that only the case's own reading lies between the
        // two counts.
        cds.close();
        const qint64 vorher = FirebirdPages::written(con);
        c.read();
        EXPECT_EQ(FirebirdPages::written(con), vorher);
        // Each case's statement puts club 1's ID 1 first and its ID 2 second, so the same values
        // can be checked after each of them. This shows that the reading without page writes still
        // delivers the right rows.
        cds.first();
        EXPECT_EQ(cds.fieldByName(QStringLiteral("BEZEICHNUNG"))->asString(), QStringLiteral("Mitglieder"));
        EXPECT_DOUBLE_EQ(cds.fieldByName(QStringLiteral("BETRAG"))->asFloat(), 10.5);
        EXPECT_EQ(cds.fieldByName(QStringLiteral("DATUM"))->asDate(), QDate(2015, 2, 1));
        cds.next();
        EXPECT_TRUE(cds.fieldByName(QStringLiteral("BETRAG"))->isNull());
    }
}

// The first value or column of a query outside a transaction is read in a
// read-only transaction as well; inside, it sees the transaction's rows.
TEST_F(DataSetDb, SingleValuesReadOutsideATransactionWriteNoPageAndSeeItsRowsInside)
{
    QSqlDatabase con = db.database();
    TSQLQuery summe(con);
    summe.setSQL(QStringLiteral("SELECT SUM(BETRAG) FROM KONTO WHERE VEREIN_ID = :V"));
    summe.setParam(QStringLiteral("V"), 1);
    TSQLQuery nummern(con);
    nummern.setSQL(QStringLiteral("SELECT NUMMER FROM KONTO WHERE VEREIN_ID = 1 ORDER BY ID"));
    TSQLQuery keine(con);
    // Selects a plain column on purpose: a SUM without matching rows would still give one row
    // holding NULL, while this gives no row at all.
    keine.setSQL(QStringLiteral("SELECT ID FROM KONTO WHERE VEREIN_ID = 9"));

    const qint64 vorher = FirebirdPages::written(con);
    // SUM skips the NULL of Spenden, so club 1 comes to 10.5. An empty result would turn into 0
    // here and fail the check.
    EXPECT_DOUBLE_EQ(summe.firstValue().value_or(QVariant()).toDouble(), 10.5);
    EXPECT_EQ(nummern.firstColumn(), (QVariantList{200, 210}));
    // The argument limits how many values are read: with 1 only the first number, 200, comes back.
    EXPECT_EQ(nummern.firstColumn(1), (QVariantList{200}));
    EXPECT_FALSE(keine.firstValue().has_value());
    EXPECT_EQ(FirebirdPages::written(con), vorher);

    {
        // Not committed on purpose: leaving the block rolls the insert back, which the last check
        // sees as the list returning to 200 and 210. The insert query is declared after it and so
        // is destroyed before the rollback.
        TConnectionTransaction transaction(con);
        QSqlQuery insert(con);
        ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO KONTO VALUES (3, 1, 220, 'Zinsen', 2.25, NULL)")));
        // 10.5 + 2.25 = 12.75: the row not yet committed is counted, so the read ran in the
        // connection's transaction and not in a separate one.
        EXPECT_DOUBLE_EQ(summe.firstValue().value_or(QVariant()).toDouble(), 12.75);
        EXPECT_EQ(nummern.firstColumn(), (QVariantList{200, 210, 220}));
    }
    EXPECT_EQ(nummern.firstColumn(), (QVariantList{200, 210}));
}

// A read outside a transaction leaves the engine nothing that the next
// commit would write with its own pages: each page a commit writes waits
// for the disk.
TEST_F(DataSetDb, ReadsOutsideATransactionLeaveTheNextCommitNoPageMoreToWrite)
{
    QSqlDatabase con = db.database();
    // Counts up from IDs the fixture does not use, so that no insert meets an existing key.
    int id = 10;
    // Commits one insert and returns how many pages that wrote. The inserts differ only in their
    // ID, which makes the counts comparable, and go to club 3, so the sum over club 1 stays the
    // same.
    auto commitPages = [&] {
        // Taken before the transaction begins, so that pages written by its start are counted as
        // well as those of the commit.
        const qint64 vorher = FirebirdPages::written(con);
        TConnectionTransaction transaction(con);
        QSqlQuery insert(con);
        EXPECT_TRUE(insert.exec(QStringLiteral("INSERT INTO KONTO VALUES (%1, 3, 300, 'Neu', 1, NULL)").arg(id++)));
        EXPECT_TRUE(transaction.commit());
        return FirebirdPages::written(con) - vorher;
    };
    // This first count is dropped. The measure is taken from the second commit, when the same
    // insert has already run once.
    commitPages();
    const qint64 ohneLesen = commitPages();
    ASSERT_GT(ohneLesen, 0);

    TSQLQuery summe(con);
    summe.setSQL(QStringLiteral("SELECT SUM(BETRAG) FROM KONTO WHERE VEREIN_ID = :V"));
    summe.setParam(QStringLiteral("V"), 1);
    struct Case
    {
        const char *name;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"a dataset", [&] {
             // Closed first so that open reads again; a dataset left open from a round before
             // would give nothing to measure.
             cds.close();
             cds.open();
         }},
        {"a single value", [&] { EXPECT_TRUE(summe.firstValue().has_value()); }},
        {"the columns of a statement",
         [&] { EXPECT_TRUE(TFirebirdCursor::describe(con, QStringLiteral("SELECT * FROM KONTO")).has_value()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.read();
        // A read that left pages behind for the engine to write would make this commit's count
        // larger than the one measured without a read.
        EXPECT_EQ(commitPages(), ohneLesen);
    }
}

// The provider's writes join a transaction the connection holds: they are
// rolled back with it, and one begun inside (nested) leaves it to its owner.
TEST_F(DataSetDb, ApplyingUpdatesInsideTheConnectionsTransactionJoinsIt)
{
    QSqlDatabase con = db.database();
    cds.open();
    {
        // Ends at the close of the block without a commit, so the change applied in between has to
        // disappear with it.
        TConnectionTransaction aussen(con);
        ASSERT_TRUE(aussen.isActive());
        // The values follow the order of the field names: {1, 2} is club 1, ID 2, the Spenden row.
        ASSERT_TRUE(cds.locate(QStringLiteral("VEREIN_ID;ID"), {1, 2}));
        cds.edit();
        cds.fieldByName(QStringLiteral("BEZEICHNUNG"))->setAsString(QStringLiteral("Spenden 2015"));
        cds.post();
        EXPECT_EQ(cds.applyUpdates(0), 0) << cds.lastApplyError().toStdString();
        // Still open after the apply: had the provider committed its own writes, the owner could
        // no longer roll them back.
        EXPECT_TRUE(ConnectionTransaction::isOpen(con));
        {
            TConnectionTransaction innen(con);
            EXPECT_TRUE(innen.joined());
            // A joined transaction reports success on commit but stores nothing for good; the
            // outer one stays open, as the next check shows.
            EXPECT_TRUE(innen.commit());
        }
        EXPECT_TRUE(ConnectionTransaction::isOpen(con));
        // Read on the same connection, so it sees the new text although nothing is committed. The
        // same query after the block finds the old text again.
        EXPECT_EQ(scalar(QStringLiteral("SELECT BEZEICHNUNG FROM KONTO WHERE ID = 2 AND VEREIN_ID = 1")).toString(),
                  QStringLiteral("Spenden 2015"));
    }
    EXPECT_FALSE(ConnectionTransaction::isOpen(con));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BEZEICHNUNG FROM KONTO WHERE ID = 2 AND VEREIN_ID = 1")).toString(),
              QStringLiteral("Spenden"));
}

// Inside the connection's transaction a read sees the rows it has written
// and not yet committed; outside, the rows other connections committed.
TEST_F(DataSetDb, ReadsSeeTheOpenTransactionsRowsAndWhatOthersCommitted)
{
    QSqlDatabase con = db.database();
    query.setSQL(QStringLiteral("SELECT * FROM KONTO WHERE VEREIN_ID = :V ORDER BY ID"));
    query.setParam(QStringLiteral("V"), 1);
    TSQLQuery zeile(con);
    zeile.setSQL(QStringLiteral("SELECT * FROM KONTO WHERE VEREIN_ID = 1 AND ID = :ID"));
    // No row with ID 3 exists yet. The query is kept to fetch that one row later, once from the
    // open transaction and once after another connection has stored it.
    zeile.setParam(QStringLiteral("ID"), 3);

    ASSERT_TRUE(ConnectionTransaction::begin(con));
    {
        // The inner block destroys the statement before the dataset reads and before the rollback.
        QSqlQuery insert(con);
        ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO KONTO VALUES (3, 1, 220, 'Zinsen', 1, NULL)")));
    }
    cds.open();
    EXPECT_EQ(cds.recordCount(), 3);
    {
        QSqlQuery update(con);
        ASSERT_TRUE(update.exec(QStringLiteral("UPDATE KONTO SET BEZEICHNUNG = 'Zinsen 2015' WHERE ID = 3")));
    }
    // The dataset already holds ID 3 with its old text, so the merge has to replace that row by
    // its key.
    EXPECT_EQ(cds.mergeRows(zeile), 1);
    // After open the first row was current; reading the new text without a locate shows that the
    // merge moved the cursor to the merged row.
    EXPECT_EQ(cds.fieldByName(QStringLiteral("BEZEICHNUNG"))->asString(), QStringLiteral("Zinsen 2015"));
    ASSERT_TRUE(ConnectionTransaction::rollback(con));
    cds.close();
    cds.open();
    EXPECT_EQ(cds.recordCount(), 2);

    // Derived from the fixture's connection name, so it cannot clash with the connection in use.
    const QString andere = db.connectionName() + QStringLiteral("-2");
    {
        // Qt wants no QSqlDatabase or QSqlQuery of a connection alive when removeDatabase is
        // called, so both live in this block and removal follows after it.
        QSqlDatabase zweite = QSqlDatabase::cloneDatabase(con, andere);
        ASSERT_TRUE(zweite.open());
        QSqlQuery insert(zweite);
        // No transaction was begun on this connection, so the driver commits the insert at once
        // and the first connection can see it.
        ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO KONTO VALUES (3, 1, 220, 'Zinsen', 1, NULL)")));
        // Here the row is new to the dataset, which holds two after the rollback, so the merge has
        // to add it and the count rises to 3.
        EXPECT_EQ(cds.mergeRows(zeile), 1);
        EXPECT_EQ(cds.recordCount(), 3);
        zweite.close();
    }
    QSqlDatabase::removeDatabase(andere);
}

// A statement the engine refuses is reported with the driver's message, as
// every statement the driver runs.
TEST_F(DataSetDb, AStatementTheEngineRefusesIsReportedAsTheDriverReportsIt)
{
    query.setSQL(QStringLiteral("SELECT GIBTSNICHT FROM KONTO WHERE VEREIN_ID = :V"));
    query.setParam(QStringLiteral("V"), 1);
    QString treiber;
    // The same statement and parameter run through a plain query first, to get the message the
    // dataset's error is compared with.
    try {
        TSQLQuery q(db.database());
        q.setSQL(query.sqlText());
        q.setParam(QStringLiteral("V"), 1);
        q.open();
    } catch (const EDatabaseError &e) {
        treiber = e.message();
    }
    // Without this a driver run that raised no error would leave an empty text to compare with.
    ASSERT_FALSE(treiber.isEmpty());
    try {
        cds.open();
        // Reached only if open does not throw; without it such an open would pass unnoticed, as
        // the comparison stands in the catch block.
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), treiber);
    }
    EXPECT_FALSE(cds.active());
}

TEST_F(DataSetDb, ApplyWritesInsertsUpdatesAndDeletesByKey)
{
    cds.open();
    ASSERT_TRUE(cds.locate(QStringLiteral("VEREIN_ID;ID"), {1, 2}));
    cds.edit();
    // The apostrophe would end an SQL text literal early if the provider put the value into the
    // statement without escaping or binding it.
    cds.fieldByName(QStringLiteral("BEZEICHNUNG"))->setAsString(QStringLiteral("O'Brien spendet"));
    cds.fieldByName(QStringLiteral("BETRAG"))->setAsFloat(99.99);
    cds.fieldByName(QStringLiteral("DATUM"))->setAsDate(QDate(2015, 12, 31));
    cds.post();
    // Club 2's row shares ID 1 with one of club 1, so the delete must use both key fields to hit
    // only this one.
    ASSERT_TRUE(cds.locate(QStringLiteral("VEREIN_ID;ID"), {2, 1}));
    cds.deleteRecord();
    cds.append();
    cds.fieldByName(QStringLiteral("ID"))->setAsInteger(3);
    cds.fieldByName(QStringLiteral("VEREIN_ID"))->setAsInteger(1);
    cds.fieldByName(QStringLiteral("NUMMER"))->setAsInteger(400);
    cds.post();
    // One update, one delete and one insert: the log counts changed rows, so the three values set
    // in one row count once.
    EXPECT_EQ(cds.changeCount(), 3);

    EXPECT_EQ(cds.applyUpdates(0), 0);
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT BEZEICHNUNG FROM KONTO WHERE ID = 2 AND VEREIN_ID = 1")).toString(),
              QStringLiteral("O'Brien spendet"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BETRAG FROM KONTO WHERE ID = 2 AND VEREIN_ID = 1")).toDouble(), 99.99);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DATUM FROM KONTO WHERE ID = 2 AND VEREIN_ID = 1")).toDate(), QDate(2015, 12, 31));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTO WHERE VEREIN_ID = 2")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NUMMER FROM KONTO WHERE ID = 3")).toInt(), 400);
    // The column was never set in the appended row and must be stored as NULL. The check before it
    // has shown that the row exists, which a null result alone would not.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT BEZEICHNUNG FROM KONTO WHERE ID = 3")).isNull());

    // refresh sees the stored rows and keeps the cursor on the same key
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), 3));
    db.exec(QStringLiteral("UPDATE KONTO SET BEZEICHNUNG = 'von außen' WHERE ID = 3"));
    // ID 0 sorts before the others of club 1, so after the refresh ID 3 stands one place further
    // down. A cursor kept by its position would then be on ID 2.
    db.exec(QStringLiteral("INSERT INTO KONTO (ID, VEREIN_ID, NUMMER) VALUES (0, 1, 100)"));
    cds.refresh();
    // The rows left are club 1's IDs 0, 1, 2 and 3; that ID 1 is among them shows that the delete
    // spared it.
    EXPECT_EQ(cds.recordCount(), 4);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("ID"))->asInteger(), 3);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("BEZEICHNUNG"))->asString(), QStringLiteral("von außen"));
}

TEST_F(DataSetDb, ARowChangedTwiceIsFoundByTheKeyAsRead)
{
    cds.open();
    ASSERT_TRUE(cds.locate(QStringLiteral("VEREIN_ID;ID"), {1, 1}));
    cds.edit();
    // The key goes from 1 to 5 and then to 6 before anything is applied. The database still holds
    // ID 1, so the update has to search for the value read at open, not for the 5 in between.
    cds.fieldByName(QStringLiteral("ID"))->setAsInteger(5);
    cds.post();
    cds.edit();
    cds.fieldByName(QStringLiteral("ID"))->setAsInteger(6);
    cds.fieldByName(QStringLiteral("BETRAG"))->clear();
    cds.post();
    // Both posts concern the same row and are merged into one change, from the values as read to
    // the latest ones.
    EXPECT_EQ(cds.changeCount(), 1);
    EXPECT_EQ(cds.applyUpdates(0), 0);
    // Neither the old key nor the step between may exist; the row is found only under 6.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTO WHERE VEREIN_ID = 1 AND ID IN (1, 5)")).toInt(), 0);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT BETRAG FROM KONTO WHERE VEREIN_ID = 1 AND ID = 6")).isNull());
    // The applied values are the new values as read: a further change is found by ID 6.
    cds.edit();
    cds.fieldByName(QStringLiteral("NUMMER"))->setAsInteger(201);
    cds.post();
    EXPECT_EQ(cds.applyUpdates(0), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NUMMER FROM KONTO WHERE VEREIN_ID = 1 AND ID = 6")).toInt(), 201);
}

TEST_F(DataSetDb, RejectedRowIsCountedAndStaysInTheLog)
{
    cds.open();
    cds.append();   // duplicate primary key
    // Club 1 already has an ID 1, so the engine refuses this insert for its primary key. The
    // second appended row is valid and shows what happens to its neighbours.
    cds.fieldByName(QStringLiteral("ID"))->setAsInteger(1);
    cds.fieldByName(QStringLiteral("VEREIN_ID"))->setAsInteger(1);
    cds.fieldByName(QStringLiteral("NUMMER"))->setAsInteger(999);
    cds.post();
    cds.append();
    cds.fieldByName(QStringLiteral("ID"))->setAsInteger(5);
    cds.fieldByName(QStringLiteral("VEREIN_ID"))->setAsInteger(1);
    cds.fieldByName(QStringLiteral("NUMMER"))->setAsInteger(500);
    cds.post();

    // with no error allowed nothing is written
    EXPECT_EQ(cds.applyUpdates(0), 1);
    EXPECT_FALSE(cds.lastApplyError().isEmpty());
    // Both changes stay pending: the valid one was taken back together with the refused one and
    // can be applied again.
    EXPECT_EQ(cds.changeCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTO WHERE ID = 5")).toInt(), 0);

    // without a limit the good row is written and only the bad one stays
    EXPECT_EQ(cds.applyUpdates(-1), 1);
    // The written row has left the log, so a repeated apply would send only the refused one.
    EXPECT_EQ(cds.changeCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NUMMER FROM KONTO WHERE ID = 5")).toInt(), 500);
    EXPECT_THROW(cds.refresh(), EDatabaseError);   // pending changes are not thrown away
    cds.cancelUpdates();
    EXPECT_EQ(cds.changeCount(), 0);
    // Cancelling takes the refused insert out of the rows in memory too, not just out of the log.
    EXPECT_FALSE(cds.locate(QStringLiteral("NUMMER"), 999));
}

TEST_F(DataSetDb, UpdateOfARowDeletedMeanwhileIsRejected)
{
    cds.open();
    ASSERT_TRUE(cds.locate(QStringLiteral("VEREIN_ID;ID"), {1, 1}));
    // Deleted by plain SQL, so the dataset still shows the row and lets it be edited.
    db.exec(QStringLiteral("DELETE FROM KONTO WHERE ID = 1 AND VEREIN_ID = 1"));
    cds.edit();
    cds.fieldByName(QStringLiteral("NUMMER"))->setAsInteger(201);
    cds.post();
    // The UPDATE is valid SQL but matches no row. That has to count as an error, or the user's
    // change would be lost without notice.
    EXPECT_EQ(cds.applyUpdates(-1), 1);
    EXPECT_EQ(cds.changeCount(), 1);
}

TEST_F(DataSetDb, WithoutKeyFieldsEveryOriginalValueFindsTheRow)
{
    // Without key fields, the row is searched by each of its values as read.
    provider.setKeyFields(QString());
    cds.open();
    // BETRAG and DATUM are NULL in this row. In SQL a comparison '= NULL' is never true, so the
    // search must test these columns for NULL in another way.
    ASSERT_TRUE(cds.locate(QStringLiteral("VEREIN_ID;ID"), {1, 2}));   // row with null columns
    cds.edit();
    cds.fieldByName(QStringLiteral("NUMMER"))->setAsInteger(211);
    cds.post();
    EXPECT_EQ(cds.applyUpdates(0), 0) << cds.lastApplyError().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT NUMMER FROM KONTO WHERE ID = 2 AND VEREIN_ID = 1")).toInt(), 211);
    // Exactly one row has the new number, so the search did not match others along with it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTO WHERE NUMMER = 211")).toInt(), 1);
}

TEST_F(DataSetDb, PersistentFieldsReadOnlyTheirColumnsAndCalculatedOnesAreNotWritten)
{
    // These fields carry the key themselves through setInKey, which is what the provider falls
    // back on once its own key list is emptied below.
    cds.addField(QStringLiteral("ID"), TFieldType::Integer, 0, true)->setInKey(true);
    cds.addField(QStringLiteral("VEREIN_ID"), TFieldType::Integer, 0, true)->setInKey(true);
    cds.addField(QStringLiteral("NUMMER"), TFieldType::Integer);
    cds.addField(QStringLiteral("BETRAG"), TFieldType::BCD, 2);
    cds.addCalcField(QStringLiteral("DOPPELT"), TFieldType::Float);
    // Called with the row being calculated as the current one; it writes only DOPPELT and reads
    // BETRAG, for example 10.5 * 2 = 21.
    cds.OnCalcFields = [](TClientDataSet &ds) {
        ds.fieldByName(QStringLiteral("DOPPELT"))->setAsFloat(ds.fieldByName(QStringLiteral("BETRAG"))->asFloat() * 2);
    };
    provider.setKeyFields(QString());   // keys come from the fields
    cds.open();
    // Four added columns and the calculated one. BEZEICHNUNG and DATUM are in the statement's
    // result but get no field, because added fields replace the automatic ones.
    EXPECT_EQ(cds.fieldCount(), 5);
    EXPECT_DOUBLE_EQ(cds.fieldByName(QStringLiteral("DOPPELT"))->asFloat(), 21.0);
    cds.append();
    cds.fieldByName(QStringLiteral("ID"))->setAsInteger(9);
    cds.fieldByName(QStringLiteral("VEREIN_ID"))->setAsInteger(1);
    cds.fieldByName(QStringLiteral("NUMMER"))->setAsInteger(300);
    cds.fieldByName(QStringLiteral("BETRAG"))->setAsFloat(0.1);
    cds.post();
    // KONTO has no column DOPPELT, so an insert that included the calculated field would be
    // refused here.
    EXPECT_EQ(cds.applyUpdates(0), 0) << cds.lastApplyError().toStdString();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BETRAG FROM KONTO WHERE ID = 9")).toDouble(), 0.1);

    cds.close();
    // The statement returns no column of this name, so open must fail and leave the dataset closed
    // instead of showing an empty field.
    cds.addField(QStringLiteral("FEHLT"), TFieldType::String, 10);
    EXPECT_THROW(cds.open(), EDatabaseError);
    EXPECT_FALSE(cds.active());
}

TEST_F(DataSetDb, ExecSQLReportsRowsAndErrors)
{
    TSQLQuery q(db.database());
    q.sql() << QStringLiteral(" UPDATE KONTO SET BEZEICHNUNG = :B ") << QStringLiteral(" WHERE VEREIN_ID = 1 ");
    // Bound as a value, the quote needs no doubling; the check below has to write it as '' because
    // it stands in an SQL literal.
    q.paramByName(QStringLiteral("B")).setAsString(QStringLiteral("x'y"));
    // The result is the number of rows changed: both accounts of club 1, not the one of club 2.
    EXPECT_EQ(q.execSQL(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONTO WHERE BEZEICHNUNG = 'x''y'")).toInt(), 2);
    q.setSQL(QStringLiteral("SELECT * FROM GIBTSNICHT"));
    // Drops the value of B, which belongs to the statement before and has no place in the new one.
    q.clearParams();
    EXPECT_THROW(q.open(), EDatabaseError);
}

TEST_F(DataSetDb, FiftyThousandRowsOpenLocateAndSort)
{
    // One block on the server instead of 50000 single statements. IDs run from 0 to 49999 in club
    // 3, and NUMMER repeats from 100 to 999 because of MOD(:I, 900) + 100.
    db.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 50000) DO BEGIN "
                           "INSERT INTO KONTO (ID, VEREIN_ID, NUMMER, BEZEICHNUNG, BETRAG, DATUM) "
                           "VALUES (:I, 3, MOD(:I, 900) + 100, 'Konto ' || :I, :I / 100.0, '01.01.2015'); "
                           "I = I + 1; END END"));
    cds.open();
    EXPECT_EQ(cds.recordCount(), 50003);
    // The last row in the order, so a search that goes row by row has the longest way.
    EXPECT_TRUE(cds.locate(QStringLiteral("VEREIN_ID;ID"), {3, 49999}));
    cds.addIndex(QStringLiteral("INDEX_SORT"), QStringLiteral("NUMMER;BETRAG"), ixDescending);
    cds.setIndexName(QStringLiteral("INDEX_SORT"));
    // Switching the index must keep the current row. ID 49999 has NUMMER 599 (49999 mod 900 = 499,
    // plus 100), so in the new order it is not at the start, and a cursor set back to the first
    // row would show.
    EXPECT_EQ(cds.fieldByName(QStringLiteral("ID"))->asInteger(), 49999);
    cds.first();
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NUMMER"))->asInteger(), 999);
}

TEST_F(DataSetDb, WithoutKeyFieldsAmountsComputedInMemoryStillFindTheRow)
{
    // Sums as the program computes them: not exactly the cents the column keeps.
    const double betraege[] = {0.1 + 0.2, 1.15 * 3, 0.29 * 3, -(0.7 + 0.1)};
    // Without key fields the amount is part of the search for the row, so a stored value and one
    // in memory that differ in the last digits would miss each other.
    provider.setKeyFields(QString());
    cds.open();
    EXPECT_EQ(cds.fieldByName(QStringLiteral("BETRAG"))->size(), 2) << "the column's scale";
    cds.close();
    for (const double betrag : betraege) {
        SCOPED_TRACE(betrag);
        cds.open();
        ASSERT_TRUE(cds.locate(QStringLiteral("VEREIN_ID;ID"), {1, 1}));
        cds.edit();
        // 0.1 + 0.2, for example, is 0.30000000000000004 as a double, while the column stores
        // 0.30.
        cds.fieldByName(QStringLiteral("BETRAG"))->setAsFloat(betrag);
        cds.post();
        ASSERT_EQ(cds.applyUpdates(0), 0) << cds.lastApplyError().toStdString();

        // The row's original amount is now the computed one: the next change and the delete find it.
        cds.edit();
        cds.fieldByName(QStringLiteral("NUMMER"))->setAsInteger(201);
        cds.post();
        EXPECT_EQ(cds.applyUpdates(0), 0) << cds.lastApplyError().toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT NUMMER FROM KONTO WHERE ID = 1 AND VEREIN_ID = 1")).toInt(), 201);
        cds.close();
    }
    // The last amount of the list, -(0.7 + 0.1), rounded to cents. Both sides are compared as
    // whole cents, -80, so no rounding of a double can disturb the check.
    const double zuletzt = -0.8;
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(BETRAG * 100 AS INTEGER) FROM KONTO WHERE ID = 1 AND VEREIN_ID = 1")).toInt(),
              qRound(zuletzt * 100));
}

namespace {

// A dataset's data fields after an open and every row's values.
struct Inhalt
{
    // The first three lists run in parallel, one entry for each data field, and each row in zeilen
    // holds its values in the same order.
    QStringList namen;
    std::vector<TFieldType> typen;
    std::vector<int> groessen;
    std::vector<std::vector<QVariant>> zeilen;
};

// Walks the dataset from the first row to the end, so the caller's cursor position is lost. The
// dataset must stay open meanwhile, since values fetched on demand are read only here.
Inhalt inhaltVon(TClientDataSet &cds)
{
    Inhalt inhalt;
    QList<TField *> felder;
    for (TField *f : cds.fields())
        if (f->fieldKind() == TFieldKind::Data) {
            // The pointers are kept so that the rows are read in the very order in which names,
            // types and sizes were noted. Fields of other kinds, such as calculated ones, are left
            // out.
            felder.append(f);
            inhalt.namen.append(f->fieldName());
            inhalt.typen.push_back(f->dataType());
            inhalt.groessen.push_back(f->size());
        }
    for (cds.first(); !cds.eof(); cds.next()) {
        std::vector<QVariant> zeile;
        for (TField *f : felder)
            zeile.push_back(f->asVariant());
        inhalt.zeilen.push_back(std::move(zeile));
    }
    return inhalt;
}

// Type and value, a number with every digit its double has.
std::string zeige(const QVariant &v)
{
    // An invalid QVariant has no type name worth showing, so it is dealt with first.
    if (!v.isValid())
        return "NULL";
    // 17 significant digits tell any two different doubles apart; with fewer, a failure in the
    // last bit would print two equal numbers.
    const QString wert = v.metaType().id() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                 : v.toString();
    return std::string(v.metaType().name()) + " " + wert.toStdString();
}

} // namespace

// Outside a transaction the client library's cursor fills a dataset,
// inside it the driver: what windows, reports and golden texts show was
// read by the driver, so both must give the same fields and the same values,
// to the last bit of a double.
TEST_F(DataSetDb, ReadsOutsideATransactionGiveWhatTheDriverGives)
{
    // One column for each type a dataset meets here, with several scales and sizes of scaled
    // numbers, as these are where two ways of converting would most easily differ.
    db.exec(QStringLiteral(
        "CREATE TABLE ARTEN (ID INTEGER NOT NULL PRIMARY KEY, I INTEGER, S SMALLINT, B BIGINT, N2 NUMERIC(18,2), "
        "N6 NUMERIC(18,6), NL NUMERIC(9,2), NS NUMERIC(4,1), DC DECIMAL(18,4), D DOUBLE PRECISION, F FLOAT, "
        "T DATE, Z TIME, TS TIMESTAMP, C CHAR(5), V VARCHAR(40), J BOOLEAN)"));
    // Values at the edges: the limits of the integer types, an integer a double cannot hold
    // exactly (9007199254740993 is 2^53 + 1), negative amounts and single milliseconds. Row 2
    // holds zeros and empty texts and row 3 NULL in each column but the key, so that the two
    // cannot be mixed up.
    const char *zeilen[] = {
        "1, -7, -32768, 9007199254740993, -1234.56, -0.000001, -21474836.48, -999.9, -12345678901234.5678, -0.1, "
        "0.1, '1899-12-30', '23:59:59.999', '2099-12-31 23:59:59.999', 'ä', 'Grüße „€“ ''x''', TRUE",
        "2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '2099-12-31', '00:00:00', '1899-12-30 00:00:00.001', '', '', FALSE",
        "3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
        "4, 2147483647, 32767, -9223372036854775808, 9999999999999999.99, 123456789012.345678, 21474836.47, 999.9, "
        "99999999999999.9999, 1e300, 3.4e38, '2000-02-29', '12:00:00.5', '2015-02-01 08:15:30.250', 'ÄÖÜß€', "
        "'Österreich', NULL",
        "5, 1, 1, 1, 19.99, 0.005, 0.01, 0.1, 1.0005, 0.29, 1.005, '2015-02-01', '00:00:00.001', "
        "'2015-02-01 00:00:00', 'abc  ', ' vorn und hinten ', TRUE",
    };
    for (const char *zeile : zeilen)
        db.exec(QStringLiteral("INSERT INTO ARTEN VALUES (%1)").arg(QString::fromUtf8(zeile)));
    // Kept in a table of its own: its blobs and raw bytes are cases the cursor leaves to the
    // driver, while ARTEN has to stay readable by the cursor.
    db.exec(QStringLiteral("CREATE TABLE MIT_BLOB (ID INTEGER NOT NULL PRIMARY KEY, MEMO BLOB SUB_TYPE TEXT, "
                           "BIN BLOB SUB_TYPE BINARY, V VARCHAR(10), O CHAR(4) CHARACTER SET OCTETS)"));
    db.exec(QStringLiteral("INSERT INTO MIT_BLOB VALUES (1, 'Grüße €', x'00FF', 'a', x'00FF0A20')"));
    db.exec(QStringLiteral("INSERT INTO MIT_BLOB VALUES (2, '', NULL, NULL, NULL)"));

    // Persistent fields whose types partly differ from what the columns would give, such as NL as
    // Float although it is a NUMERIC, so both paths must convert to the field's type. NS gets no
    // field and must be skipped without shifting its neighbours.
    auto wieImProgramm = [](TClientDataSet &d) {
        d.addField(QStringLiteral("ID"), TFieldType::Integer);
        d.addField(QStringLiteral("I"), TFieldType::Integer);
        d.addField(QStringLiteral("S"), TFieldType::Integer);
        d.addField(QStringLiteral("B"), TFieldType::Integer);
        d.addField(QStringLiteral("N2"), TFieldType::BCD, 2);
        d.addField(QStringLiteral("N6"), TFieldType::BCD, 6);
        d.addField(QStringLiteral("NL"), TFieldType::Float);
        d.addField(QStringLiteral("DC"), TFieldType::BCD, 4);
        d.addField(QStringLiteral("D"), TFieldType::Float);
        d.addField(QStringLiteral("F"), TFieldType::Float);
        d.addField(QStringLiteral("T"), TFieldType::Date);
        d.addField(QStringLiteral("Z"), TFieldType::DateTime);
        d.addField(QStringLiteral("TS"), TFieldType::DateTime);
        d.addField(QStringLiteral("C"), TFieldType::String, 5);
        d.addField(QStringLiteral("V"), TFieldType::String, 40);
        d.addField(QStringLiteral("J"), TFieldType::Boolean);
    };
    auto spaeter = [&](TClientDataSet &d) {
        wieImProgramm(d);
        // The fields are found by name, so they must have been added before; the values of these
        // five are then fetched only when asVariant asks for them.
        for (const char *name : {"N2", "T", "V", "C", "TS"})
            d.fieldByName(QString::fromUtf8(name))->setFetchOnDemand(true);
    };
    using Parameter = std::vector<std::pair<const char *, QVariant>>;
    struct Case
    {
        const char *name;
        const char *sql;
        Parameter parameter;
        std::function<void(TClientDataSet &)> felder;   // none: made from the columns
        bool direkt;                                     // false: the driver reads outside too
        bool nachlesen = false;                          // the rows read again by mergeRows
    };
    // Equal to the V of row 1, whose SQL literal doubles the quotes. A parameter that lost a quote
    // or an umlaut would find no row.
    const QString gruss = QStringLiteral("Grüße „€“ 'x'");
    // Each statement returns at least one row, and a new case has to as well: an empty result
    // would compare as equal without showing anything, so the loop below refuses it.
    const Case cases[] = {
        {"every column type", "SELECT * FROM ARTEN ORDER BY ID", {}, {}, true},
        {"expressions",
         "SELECT ID, B / 2 AS B2, N2 * 2 AS N22, N2 / 3 AS N23, NL * NS AS NLS, I / 2 AS IH, D * 3 AS D3, F + 0 AS F0, "
         "'X' AS K, CAST(NULL AS INTEGER) AS LEER, TRIM(C) AS CT, C || '|' AS CP, COALESCE(V, '') AS VC, "
         "EXTRACT(YEAR FROM T) AS JAHR, CAST(T AS TIMESTAMP) AS TT, T + 1 AS MORGEN, CAST(TS AS DATE) AS TD, "
         "CAST(N2 AS VARCHAR(30)) AS NV, CASE WHEN J THEN 1 ELSE 0 END AS JA FROM ARTEN ORDER BY ID",
         {}, {}, true},
        {"sums", "SELECT COUNT(*) AS ANZAHL, SUM(N2) AS SUMME, SUM(I) AS SI, AVG(N2) AS SCHNITT, MIN(T) AS ERSTER, "
                 "MAX(V) AS GROESSTER, SUM(D) AS SD, SUM(N6) AS S6 FROM ARTEN", {}, {}, true},
        {"a date", "SELECT * FROM ARTEN WHERE T = :T", {{"T", QDate(1899, 12, 30)}}, {}, true},
        {"a timestamp", "SELECT * FROM ARTEN WHERE TS = :TS",
         {{"TS", QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59, 999))}}, {}, true},
        {"an amount with cents", "SELECT * FROM ARTEN WHERE N2 = :N OR N2 = :M",
         {{"N", -1234.56}, {"M", 19.99}}, {}, true},
        {"a double with cents", "SELECT * FROM ARTEN WHERE D = :D", {{"D", 0.29}}, {}, true},
        {"a small amount", "SELECT * FROM ARTEN WHERE N6 = :N", {{"N", -0.000001}}, {}, true},
        {"a text with a quote and umlauts", "SELECT * FROM ARTEN WHERE V = :V", {{"V", gruss}}, {}, true},
        {"a short text for a CHAR", "SELECT * FROM ARTEN WHERE C = :C", {{"C", QStringLiteral("ä")}}, {}, true},
        {"NULL", "SELECT * FROM ARTEN WHERE I IS NOT DISTINCT FROM :I", {{"I", QVariant()}}, {}, true},
        {"integers", "SELECT * FROM ARTEN WHERE ID = :ID OR B = :B",
         {{"ID", 2}, {"B", QVariant::fromValue<qint64>(9007199254740993)}}, {}, true},
        {"a Boolean", "SELECT * FROM ARTEN WHERE J = :J ORDER BY ID", {{"J", true}}, {}, true},
        {"amounts with cents into scaled parameters",
         "SELECT ID, CAST(:A AS NUMERIC(18,2)) AS A, CAST(:B AS NUMERIC(18,2)) AS B, CAST(:C AS NUMERIC(9,2)) AS C, "
         "CAST(:D AS NUMERIC(18,6)) AS D, CAST(:E AS INTEGER) AS E FROM ARTEN WHERE ID = 1",
         {{"A", -1234.56}, {"B", 2.675}, {"C", 0.015}, {"D", 123456789012.345678}, {"E", 7.0}},
         {}, true},
        {"parameters in the columns", "SELECT ID, CAST(:A AS VARCHAR(40)) AS A, CAST(:B AS NUMERIC(18,2)) AS B FROM ARTEN WHERE ID = :ID",
         {{"A", gruss}, {"B", 0.29}, {"ID", 1}}, {}, true},
        {"persistent fields", "SELECT * FROM ARTEN ORDER BY ID", {}, wieImProgramm, true},
        {"persistent fields, a parameter", "SELECT * FROM ARTEN WHERE ID <> :ID ORDER BY ID", {{"ID", 0}},
         wieImProgramm, true},
        {"persistent fields fetched on demand", "SELECT * FROM ARTEN", {}, spaeter, true},
        {"rows read again", "SELECT * FROM ARTEN WHERE ID >= :ID", {{"ID", 0}}, wieImProgramm, true, true},
        {"rows read again, fields from the columns", "SELECT * FROM ARTEN WHERE ID >= :ID", {{"ID", 0}}, {}, true,
         true},
        {"blobs", "SELECT * FROM MIT_BLOB ORDER BY ID", {}, {}, false},
        {"bytes", "SELECT ID, O FROM MIT_BLOB ORDER BY ID", {}, {}, false},
        {"persistent fields, a text blob fetched on demand", "SELECT * FROM MIT_BLOB",
         {},
         [](TClientDataSet &d) {
             d.addField(QStringLiteral("ID"), TFieldType::Integer);
             d.addField(QStringLiteral("MEMO"), TFieldType::Memo)->setFetchOnDemand(true);
             d.addField(QStringLiteral("V"), TFieldType::String, 10)->setFetchOnDemand(true);
         },
         false},
        {"blobs, a parameter", "SELECT * FROM MIT_BLOB WHERE ID = :ID", {{"ID", 1}}, {}, false},
    };

    QSqlDatabase con = db.database();
    // Reads one case with a query, provider and dataset of its own, so nothing carries over
    // between the two paths. An open transaction on the connection is what sends the read to the
    // driver; without one the cursor may take it.
    auto lesen = [&](const Case &c, bool imTreiber, bool *direkt) {
        TSQLQuery q(con);
        q.setSQL(QString::fromUtf8(c.sql));
        for (const auto &[name, wert] : c.parameter)
            q.setParam(QString::fromUtf8(name), wert);
        TDataSetProvider p;
        p.setDataSet(&q);
        p.setKeyFields(QStringLiteral("ID"));
        TClientDataSet d;
        d.setProvider(&p);
        // An empty function leaves the dataset without fields, and open makes them from the
        // columns.
        if (c.felder)
            c.felder(d);
        if (imTreiber) {
            EXPECT_TRUE(ConnectionTransaction::begin(con));
        }
        // Taken after the begin above, so that pages written by starting that transaction do not
        // count as the read's.
        const qint64 vorher = FirebirdPages::written(con);
        d.open();
        // Reads the same rows once more over those just opened; each has to replace its own by the
        // key ID, so the content must stay the same.
        if (c.nachlesen)
            d.mergeRows(q);
        Inhalt inhalt = inhaltVon(d);
        // No page written means a read-only transaction, the sign that the cursor did the reading.
        // It is judged after the values were collected, so that a later fetch on demand counts
        // too.
        if (direkt)
            *direkt = FirebirdPages::written(con) == vorher;
        // Closed while the transaction is still there, before the rollback ends it.
        d.close();
        if (imTreiber) {
            EXPECT_TRUE(ConnectionTransaction::rollback(con));
        }
        return inhalt;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Inhalt treiber = lesen(c, true, nullptr);
        bool direkt = false;
        const Inhalt cursor = lesen(c, false, &direkt);
        EXPECT_EQ(direkt, c.direkt);
        ASSERT_FALSE(treiber.zeilen.empty());
        EXPECT_EQ(cursor.namen, treiber.namen);
        EXPECT_EQ(cursor.typen, treiber.typen);
        EXPECT_EQ(cursor.groessen, treiber.groessen);
        // Must stop on a difference, since the loop below takes its row index from the driver's
        // result and uses it for both.
        ASSERT_EQ(cursor.zeilen.size(), treiber.zeilen.size());
        for (size_t r = 0; r < treiber.zeilen.size(); ++r)
            for (size_t k = 0; k < treiber.zeilen[r].size() && k < cursor.zeilen[r].size(); ++k) {
                const QVariant &a = cursor.zeilen[r][k], &b = treiber.zeilen[r][k];
                // Types are compared first, as QVariant may call an int and a long long equal.
                // Doubles are compared by their bits: with == a -0.0 would pass for 0.0, and a NaN
                // would differ from itself.
                const bool gleich = a.metaType() == b.metaType()
                                    && (a.metaType().id() == QMetaType::Double
                                            ? std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble())
                                            : a == b);
                EXPECT_TRUE(gleich) << "row " << r << ", " << treiber.namen.value(int(k)).toStdString()
                                    << ": cursor " << zeige(a) << ", driver " << zeige(b);
            }
    }
}

// The engine may refuse a row only as it is fetched (a division by zero, an
// overflow in a column's expression): the read fails with its message on
// every path instead of showing the rows before it as the whole result.
TEST_F(DataSetDb, ARowTheEngineCannotGiveFailsTheRead)
{
    struct Case
    {
        const char *name;
        bool inTransaction;
        bool persistentFields;
        bool merge;
    };
    const Case cases[] = {
        {"fields from the columns", false, false, false},
        {"fields from the columns, in a transaction", true, false, false},
        {"persistent fields", false, true, false},
        {"persistent fields, in a transaction", true, true, false},
        {"rows read again", false, false, true},
        {"rows read again, in a transaction", true, false, true},
    };
    QSqlDatabase con = db.database();
    // The first row in order, club 1's ID 1, gives 10 / (1 - 2) = -10. The second has ID 2 and
    // divides by zero, so the error comes only after a good row has been delivered.
    const QString teilt = QStringLiteral("SELECT ID, VEREIN_ID, 10 / (ID - 2) AS QUOTE FROM KONTO ORDER BY VEREIN_ID, ID");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSQLQuery q(con);
        // A merge needs an open dataset, so that case starts with ID 1 alone, where both clubs
        // give -10 and open succeeds.
        q.setSQL(c.merge ? QStringLiteral("SELECT ID, VEREIN_ID, 10 / (ID - 2) AS QUOTE FROM KONTO WHERE ID = 1")
                         : teilt);
        TDataSetProvider p;
        p.setDataSet(&q);
        p.setKeyFields(QStringLiteral("ID;VEREIN_ID"));
        TClientDataSet d;
        d.setProvider(&p);
        if (c.persistentFields) {
            d.addField(QStringLiteral("ID"), TFieldType::Integer);
            d.addField(QStringLiteral("VEREIN_ID"), TFieldType::Integer);
            d.addField(QStringLiteral("QUOTE"), TFieldType::Integer);
        }
        if (c.inTransaction) {
            ASSERT_TRUE(ConnectionTransaction::begin(con));
        }
        // Stays empty if nothing is thrown, and then the check for the message fails too.
        QString fehler;
        try {
            d.open();
            if (c.merge) {
                // The same query now gets the statement with the failing row, so the error arises
                // in mergeRows and not in open.
                q.setSQL(teilt);
                d.mergeRows(q);
            }
        } catch (const EDatabaseError &e) {
            fehler = e.message();
        }
        EXPECT_TRUE(fehler.contains(QStringLiteral("divide by zero"), Qt::CaseInsensitive)) << fehler.toStdString();
        // Only a failed open has to leave the dataset closed. In the merge cases it was opened
        // successfully before.
        if (!c.merge) {
            EXPECT_FALSE(d.active());
        }
        // Reached after a failed read as well, because the error is caught above. A transaction
        // left open would send the next case's read down the wrong path.
        if (c.inTransaction) {
            EXPECT_TRUE(ConnectionTransaction::rollback(con));
        }
    }
}
