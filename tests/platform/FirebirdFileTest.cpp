/*
 * Writes one row into a new database, its text through a bound parameter, and reads it back to
 * compare text and amount.
 */
#include "TempDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

TEST(FirebirdFile, CreatesFileThatOpensEmbeddedAndKeepsUmlauts)
{
    TempDatabase db;
    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR(20), BETRAG NUMERIC(18,2))"));
    QSqlQuery ins(db.database());
    ins.prepare(QStringLiteral("INSERT INTO T (ID, NAME, BETRAG) VALUES (1, ?, 12.5)"));
    // The euro sign lies outside Latin-1, so a Latin-1 connection character set could not carry
    // it.
    ins.addBindValue(QStringLiteral("Übungsleiter €"));
    ASSERT_TRUE(ins.exec());
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT NAME, BETRAG FROM T")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Übungsleiter €"));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 12.5);
}
