/*
 * Exercises TFirebirdBulkStatement against a real Firebird table: an INSERT is prepared on an open
 * connection, its parameters are set by position and each execute() writes one row. The statement
 * works inside the transaction the connection has already begun, so the tests call transaction()
 * before preparing and let commit() or rollback() decide what stays. Results are read back through
 * ordinary SQL on the same connection. The last test sends the same amounts through a dataset's
 * applyUpdates as well and expects identical stored digits.
 */
#include "platform/dataset/FirebirdBulkStatement.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/format/QVRFormat.h"

#include "TempDatabase.h"

#include <QDateTime>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <limits>

namespace {

// GoogleTest builds a new fixture for each test, so rows and keys from one test don't reach the
// next.
class FirebirdBulkStatementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The column order fixes the parameter numbers used below: ID is 0, KLEIN 1, BETRAG 3,
        // KURZ 7, DATUM 8 and JA 10. Inserting a column in the middle shifts them all.
        db.exec(QStringLiteral("CREATE TABLE WERTE (ID INTEGER NOT NULL PRIMARY KEY, KLEIN SMALLINT, GROSS BIGINT, "
                               "BETRAG NUMERIC(18,2), ANTEIL NUMERIC(18,6), ZAHL DOUBLE PRECISION, "
                               "TEXT VARCHAR(5), KURZ CHAR(3), DATUM DATE, ZEIT TIMESTAMP, JA BOOLEAN)"));
    }

    // Yields null when the connection has no running transaction, so callers begin one first and
    // check the pointer before using it.
    std::unique_ptr<TFirebirdBulkStatement> insert()
    {
        return TFirebirdBulkStatement::prepare(db.database(),
                                           QStringLiteral("INSERT INTO WERTE VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }

    // First column of the first row, or an invalid QVariant without a row. That reads as 0 through
    // toInt(), so a failed count could pass for an empty table if the EXPECT on exec() didn't
    // already fail the test.
    QVariant value(const QString &sql)
    {
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(sql));
        return q.next() ? q.value(0) : QVariant();
    }

    TempDatabase db;
};

} // namespace

TEST_F(FirebirdBulkStatementTest, ValuesArriveAsTheColumnsStoreThem)
{
    QSqlDatabase con = db.database();
    ASSERT_TRUE(con.transaction());
    const std::unique_ptr<TFirebirdBulkStatement> s = insert();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->parameterCount(), 11);
    // Values at the edges of their columns: 32767 is the largest SMALLINT, 9000000000 needs more
    // than 32 bits, and "Größe" fills VARCHAR(5) with five characters although UTF-8 needs seven
    // bytes for it.
    const QList<QVariant> zeile{1, 32767, qint64(9000000000LL), -0.125, 0.1234565, 1.0 / 3.0,
                                QStringLiteral("Größe"), QStringLiteral("ab"), QDate(2015, 2, 1),
                                QDateTime(QDate(2015, 12, 31), QTime(23, 59, 58, 500)), true};
    for (int i = 0; i < zeile.size(); ++i)
        s->setValue(i, zeile.at(i));
    s->execute();
    // Second row: the same statement, a date given as the program's day number, nulls.
    s->setValue(0, 2);
    s->setValue(8, QVRFormat::fromQDate(QDate(1999, 12, 31)));
    // Every parameter except 0 and 8, which were just set; otherwise the second row would be
    // checked with values of the first still in place.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 9, 10})
        s->setNull(i);
    s->execute();
    ASSERT_TRUE(con.commit());

    QSqlQuery q(con);
    // ID is not selected, so result column n holds parameter n + 1. The casts to VARCHAR let the
    // stored decimal digits be compared exactly, without a detour through double.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT KLEIN, GROSS, CAST(BETRAG AS VARCHAR(30)), CAST(ANTEIL AS VARCHAR(30)), "
                                      "ZAHL, TEXT, KURZ, DATUM, ZEIT, JA FROM WERTE ORDER BY ID")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 32767);
    EXPECT_EQ(q.value(1).toLongLong(), 9000000000LL);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("-0.12"));       // -12.5 cents rounded half to even
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("0.123456"));
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 1.0 / 3.0);
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("Größe"));
    // CHAR(3) pads "ab" with a blank, hence the trim.
    EXPECT_EQ(q.value(6).toString().trimmed(), QStringLiteral("ab"));
    EXPECT_EQ(q.value(7).toDate(), QDate(2015, 2, 1));
    EXPECT_EQ(q.value(8).toDateTime(), QDateTime(QDate(2015, 12, 31), QTime(23, 59, 58, 500)));
    EXPECT_TRUE(q.value(9).toBool());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(7).toDate(), QDate(1999, 12, 31));
    // Column 7, the date, is the one left out.
    for (int c : {0, 1, 2, 3, 4, 5, 6, 8, 9})
        EXPECT_TRUE(q.value(c).isNull()) << c;
}

TEST_F(FirebirdBulkStatementTest, RowsBelongToTheConnectionsTransaction)
{
    QSqlDatabase con = db.database();
    ASSERT_TRUE(con.transaction());
    const std::unique_ptr<TFirebirdBulkStatement> s = insert();
    ASSERT_TRUE(s);
    s->setValue(0, 1);
    s->execute();
    // The connection's own statements see the row before the commit ...
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM WERTE")).toInt(), 1);
    // ... and its rollback takes it away.
    ASSERT_TRUE(con.rollback());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM WERTE")).toInt(), 0);

    ASSERT_TRUE(con.transaction());
    const std::unique_ptr<TFirebirdBulkStatement> t = insert();
    ASSERT_TRUE(t);
    t->setValue(0, 2);
    t->execute();
    ASSERT_TRUE(con.commit());
    // LIST joins the IDs with commas, so "2" proves both that one row exists and that it isn't the
    // rolled back one.
    EXPECT_EQ(value(QStringLiteral("SELECT LIST(ID) FROM WERTE")).toString(), QStringLiteral("2"));
}

TEST_F(FirebirdBulkStatementTest, WithoutARunningTransactionTheDriverWrites)
{
    EXPECT_FALSE(insert());
    // A transaction of this connection found once is not taken for a later one.
    QSqlDatabase con = db.database();
    ASSERT_TRUE(con.transaction());
    // The temporary statement is destroyed at the end of this line, before the commit.
    ASSERT_TRUE(insert());
    ASSERT_TRUE(con.commit());
    EXPECT_FALSE(insert());
}

TEST_F(FirebirdBulkStatementTest, ValuesAndRowsTheColumnsCannotHoldAreRefused)
{
    QSqlDatabase con = db.database();
    ASSERT_TRUE(con.transaction());
    const std::unique_ptr<TFirebirdBulkStatement> s = insert();
    ASSERT_TRUE(s);
    // These are refused by setValue itself, before anything reaches the engine. 1e17 would be 1e19
    // cents, while 64 bits end near 9.22e18.
    EXPECT_THROW(s->setValue(1, 32768), EDatabaseError);                       // SMALLINT
    EXPECT_THROW(s->setValue(3, 1e17), EDatabaseError);                        // beyond 2^63 cents
    EXPECT_THROW(s->setValue(3, std::numeric_limits<double>::quiet_NaN()), EDatabaseError);
    EXPECT_THROW(s->setValue(8, QDate()), EDatabaseError);

    s->setValue(0, 1);
    s->setValue(6, QStringLiteral("Größer"));    // six characters: the engine refuses
    EXPECT_THROW(s->execute(), EDatabaseError);
    s->setNull(6);
    // Succeeds on the statement that just failed: a refused execute() leaves it usable, and the ID
    // set before is still bound.
    s->execute();
    // Parameter 0 is left alone, so the next execute() repeats key 1.
    for (int i = 1; i < 11; ++i)
        s->setNull(i);
    try {
        s->execute();                          // the same key again
        FAIL() << "duplicate key written";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("PRIMARY"), Qt::CaseInsensitive)) << e.what();
    }
    s->setNull(0);
    EXPECT_THROW(s->execute(), EDatabaseError);  // ID is NOT NULL
    // The refused statements leave the earlier row in the transaction.
    ASSERT_TRUE(con.commit());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM WERTE")).toInt(), 1);
}

// An amount is stored alike whether it goes through the client library's
// statement or through the SQL driver (a dataset's applied row): its decimal
// form rounded half to even, the same either side of zero.
TEST_F(FirebirdBulkStatementTest, BothWaysStoreAmountsByTheOneRoundingRule)
{
    // Each amount is a tie in its decimal form: 0.005 goes to the even 0.00, 0.015 to 0.02. As a
    // double 2.675 lies slightly below the tie, so rounding the binary value would give 2.67
    // instead of 2.68.
    const struct
    {
        double betrag;
        const char *gespeichert;
    } cases[] = {{0.005, "0.00"},   {-0.005, "0.00"},   {0.015, "0.02"},   {-0.015, "-0.02"},
                 {2.675, "2.68"},   {-2.675, "-2.68"},  {1000000.005, "1000000.00"}, {-1000000.005, "-1000000.00"}};
    QSqlDatabase con = db.database();
    ASSERT_TRUE(con.transaction());
    const std::unique_ptr<TFirebirdBulkStatement> s = insert();
    ASSERT_TRUE(s);
    int id = 0;
    for (const auto &c : cases) {
        s->setValue(0, ++id);
        s->setValue(3, c.betrag);
        s->execute();
    }
    ASSERT_TRUE(con.commit());

    TSQLQuery query(con);
    // The condition is never true: the dataset gets its fields but no rows.
    query.setSQL(QStringLiteral("SELECT ID, BETRAG FROM WERTE WHERE 1 = 0"));
    TDataSetProvider provider;
    provider.setDataSet(&query);
    provider.setKeyFields(QStringLiteral("ID"));
    TClientDataSet cds;
    cds.setProvider(&provider);
    cds.open();
    // Keys 101 to 108 keep these rows apart from 1 to 8 written above, and the same case is found
    // at id and 100 + id.
    id = 100;
    for (const auto &c : cases) {
        cds.append();
        cds.fieldByName(QStringLiteral("ID"))->setAsInteger(++id);
        cds.fieldByName(QStringLiteral("BETRAG"))->setAsFloat(c.betrag);
        cds.post();
    }
    ASSERT_EQ(cds.applyUpdates(0), 0);

    id = 0;
    for (const auto &c : cases) {
        ++id;
        const QString sql = QStringLiteral("SELECT CAST(BETRAG AS VARCHAR(30)) FROM WERTE WHERE ID = %1");
        EXPECT_EQ(value(sql.arg(id)).toString(), QLatin1String(c.gespeichert)) << "direct " << c.betrag;
        EXPECT_EQ(value(sql.arg(100 + id)).toString(), QLatin1String(c.gespeichert))
            << "driver " << c.betrag;
    }
}
