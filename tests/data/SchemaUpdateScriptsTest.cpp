/*
 * Runs update scripts written by each test into a temporary folder and checks what they leave in
 * the database. Most scripts consist of INSERT statements that log a text with a rising number, so
 * reading the log back gives the exact order of execution; generators and tables are read from the
 * system tables. The runner gets its club-year IDs from a callback, except in one test that uses
 * the default list. The tests fix the order of levels and club-years, the level returned, the
 * error text and the rollback after a failure.
 */
#include "SchemaDatabase.h"

#include "data/SchemaUpdateScripts.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

namespace {

// A level-32 database with a log table, and an SQL folder for the scripts of a test.
class SchemaUpdateScriptsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral("CREATE GENERATOR SEQ_LOG"));
        db.exec(QStringLiteral("CREATE TABLE LOG_ENTRY (N INTEGER, TXT VARCHAR(100))"));
    }

    // WriteOnly truncates, so a second call with the same name replaces the script. Without the
    // Text flag line ends reach the disk as given, which the \r\n cases need. The file is closed
    // when f goes out of scope, before a runner reads it. A failed ASSERT leaves only this helper,
    // not the calling test.
    void write(const QString &name, const QString &text)
    {
        QFile f(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    // A statement that logs a text in execution order.
    static QString log(const QString &text)
    {
        // The generator numbers the rows as they are executed. Firebird does not take generator
        // values back on rollback, so numbers may have gaps; only their order is used.
        return QStringLiteral("INSERT INTO LOG_ENTRY VALUES (GEN_ID(SEQ_LOG, 1), '%1')").arg(text);
    }

    QStringList logged()
    {
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT TXT FROM LOG_ENTRY ORDER BY N")));
        QStringList result;
        while (q.next())
            result << q.value(0).toString();
        return result;
    }

    // User generators in the order of their creation.
    QStringList generators()
    {
        // TRIM is needed because the system tables pad names with blanks, and the comparisons are
        // exact.
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                          "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$GENERATOR_ID")));
        QStringList result;
        while (q.next())
            result << q.value(0).toString();
        // These two exist before a script runs, the second from SetUp; what remains was made by
        // the update.
        result.removeAll(QStringLiteral("SEQ_VEREIN"));
        result.removeAll(QStringLiteral("SEQ_LOG"));
        return result;
    }

    bool tableExists(const QString &name)
    {
        // Firebird stores unquoted names in upper case, so the name has to be passed that way.
        return db.count(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'")
                            .arg(name)) == 1;
    }

    // The callback hands out a fixed list instead of reading club-years from the database. The
    // default 3, 1 is deliberately not ascending, so a sorted run would be noticed. The list is
    // captured by copy because the callback outlives this call.
    SchemaUpdateScripts runner(QList<int> ids = {3, 1})
    {
        return SchemaUpdateScripts(db.database(), folder.path(), [ids](QList<int> &out, QString &) {
            out = ids;
            return true;
        });
    }

    SchemaDatabase db;
    QTemporaryDir folder;
};

} // namespace

TEST(SchemaUpdateScriptsSplit, CutsAtCaretAndKeepsEveryPieceAsItStands)
{
    struct Case { const char *text; QStringList expected; };
    // A caret ends a piece even if the piece is empty or blank, so "^^" gives two empty ones. Only
    // the rest after the last caret is treated differently: it counts if it holds more than
    // blanks.
    const Case cases[] = {
        {"A^B^", {"A", "B"}},
        {"A^  \r\n ^\nB^", {"A", "  \r\n ", "\nB"}},
        {"A^B", {"A", "B"}},          // last piece without caret is a statement of its own
        {"A^ \n\t", {"A"}},           // a trailing piece of blanks is dropped
        {"A^\r\n", {"A"}},
        {"", {}},
        {"^^", {"", ""}},
        {" SELECT 1\n FROM X ^", {" SELECT 1\n FROM X "}},
        {"A^\r\nB^", {"A", "\r\nB"}},  // the line break after a caret starts the next statement
    };
    for (const Case &c : cases)
        EXPECT_EQ(SchemaUpdateScripts::splitStatements(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST_F(SchemaUpdateScriptsTest, Level32OrAboveRunsNothing)
{
    write(QStringLiteral("update_table_32.sql"), log(QStringLiteral("t32")) + QStringLiteral("^"));
    SchemaUpdateScripts scripts = runner();
    // Filled beforehand to show that the call clears an old error text even when it has nothing to
    // do.
    QString error = QStringLiteral("x");
    EXPECT_EQ(scripts.updateTable(32, &error), 32);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(scripts.updateTable(33, &error), 33);
    EXPECT_TRUE(logged().isEmpty());
}

// Starting from 30, levels 31 and 32 are run. Tables, generators and general data of both levels
// come first, then the club scripts level by level, and within a level once for each club-year.
TEST_F(SchemaUpdateScriptsTest, Level30RunsStructureOfAllLevelsBeforeClubScripts)
{
    write(QStringLiteral("update_table_31.sql"), log("t31") + "^" + log("t31b") + "^");
    write(QStringLiteral("update_generator_31.txt"), QStringLiteral("KONTO\n"));
    write(QStringLiteral("update_tabledata_31.sql"), log("d31") + "^");
    // The second statement has no placeholder and must be missing from the log.
    write(QStringLiteral("update_verein_tabledata_31.sql"),
          log("c31-%VEREIN_NUMMER%") + "^" + log("c31-skip") + "^");
    write(QStringLiteral("update_table_32.sql"), log("t32") + "^");
    write(QStringLiteral("update_verein_tabledata_32.sql"), log("c32-%VEREIN_NUMMER%") + "^");
    write(QStringLiteral("update_table_30.sql"), log("t30") + "^"); // below the start level

    QString error;
    EXPECT_EQ(runner({3, 1}).updateTable(30, &error), 32);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // t32 stands before c31-3: no club script starts until the structure of the last level is in
    // place.
    EXPECT_EQ(logged(), (QStringList{"t31", "t31b", "d31", "t32", "c31-3", "c31-1", "c32-3", "c32-1"}));
    EXPECT_EQ(generators(), (QStringList{"SEQ_KONTO_3", "SEQ_KONTO_1"}));
}

TEST_F(SchemaUpdateScriptsTest, ClubScriptRunsOnlyPlaceholderStatementsAnyCase)
{
    write(QStringLiteral("club.sql"), log("plain") + "^" + log("lower-%verein_nummer%") + "^" + log("other") + "^");
    EXPECT_TRUE(runner().updateTableData(QDir(folder.path()).filePath("club.sql"), QStringLiteral("17")).isEmpty());
    EXPECT_EQ(logged(), QStringList{"lower-17"});

    // an empty club-year ID runs nothing; a value that is no integer is refused
    EXPECT_TRUE(runner().updateTableData(QDir(folder.path()).filePath("club.sql"), QString()).isEmpty());
    // The ID replaces the placeholder in the SQL text itself, so text that is not an integer must
    // return an error before a statement is run.
    EXPECT_FALSE(runner().updateTableData(QDir(folder.path()).filePath("club.sql"), QStringLiteral("1 OR 1=1"))
                     .isEmpty());
    EXPECT_EQ(logged(), QStringList{"lower-17"});
}

TEST_F(SchemaUpdateScriptsTest, EmptyStatementsAreListedButNotExecuted)
{
    write(QStringLiteral("data.sql"), "\r\n" + log("a") + "^\r\n^ ^\r\n" + log("b-%VEREIN_NUMMER%") + "\r\n^\r\n");
    const QString file = QDir(folder.path()).filePath("data.sql");
    // Four pieces: the first insert, a line break, a blank, the second insert. The line break
    // after the last caret is dropped. The two blank pieces are skipped only on execution.
    EXPECT_EQ(runner().readSQL(file).size(), 4);
    // Without a club-year argument every statement runs and the placeholder stays as it is. That
    // differs from passing an empty ID, which runs nothing.
    EXPECT_TRUE(runner().updateTableData(file).isEmpty());
    EXPECT_EQ(logged(), (QStringList{"a", "b-%VEREIN_NUMMER%"}));
    EXPECT_TRUE(runner().updateTableData(file, QStringLiteral("8")).isEmpty());
    EXPECT_EQ(logged().last(), QStringLiteral("b-8"));
}

TEST_F(SchemaUpdateScriptsTest, SingleClubYearSkipsLevel31)
{
    for (int level : {29, 30, 31, 32})
        write(QStringLiteral("update_verein_tabledata_%1.sql").arg(level),
              log(QStringLiteral("c%1-%VEREIN_NUMMER%").arg(level)) + "^");
    EXPECT_TRUE(runner().updateTableDate(29, QStringLiteral("17")).isEmpty());
    // Start level 29 is taken as done and 31 is left out here, whereas updateTable does run the
    // club scripts of 31.
    EXPECT_EQ(logged(), (QStringList{"c30-17", "c32-17"}));
    EXPECT_TRUE(runner().updateTableDate(32, QStringLiteral("17")).isEmpty());
    EXPECT_EQ(logged().size(), 2);
}

// Levels far outside 0..32 (from a damaged file or INI) end at once: the
// loops neither overflow nor walk billions of levels.
TEST_F(SchemaUpdateScriptsTest, LevelsOutsideTheKnownRangeEndAtOnce)
{
    write(QStringLiteral("update_verein_tabledata_32.sql"), log("c32-%VEREIN_NUMMER%") + "^");
    // Adding 1 to this value would overflow an int, so the range has to be checked before the next
    // level is worked out.
    EXPECT_TRUE(runner().updateTableDate(std::numeric_limits<int>::max(), QStringLiteral("17")).isEmpty());
    EXPECT_TRUE(logged().isEmpty());
    EXPECT_TRUE(runner().updateTableDate(-2000000000, QStringLiteral("17")).isEmpty());
    // The far too low level leads to a single run of the script for 32, and the levels without a
    // script are no error.
    EXPECT_EQ(logged(), QStringList{"c32-17"});
    QString error;
    // A level above the known range is returned unchanged, not lowered to 32.
    EXPECT_EQ(runner().updateTable(std::numeric_limits<int>::max(), &error), std::numeric_limits<int>::max());
    EXPECT_EQ(runner({}).updateTable(std::numeric_limits<int>::min(), &error), 32);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

TEST_F(SchemaUpdateScriptsTest, GeneratorFileMakesOneGeneratorPerLineAndClubYear)
{
    // Mixed line ends and an empty line at the end: neither may get into a generator name or make
    // one of its own.
    write(QStringLiteral("gen.txt"), QStringLiteral("BUCHUNG\r\nKONTO\n\n"));
    EXPECT_TRUE(runner({5, 2, 9}).updateGenerators(QDir(folder.path()).filePath("gen.txt")).isEmpty());
    EXPECT_EQ(generators(), (QStringList{"SEQ_BUCHUNG_5", "SEQ_BUCHUNG_2", "SEQ_BUCHUNG_9",
                                         "SEQ_KONTO_5", "SEQ_KONTO_2", "SEQ_KONTO_9"}));

    write(QStringLiteral("bad.txt"), QStringLiteral("SPENDER\nX; DROP TABLE KONTO\n"));
    EXPECT_FALSE(runner({5}).updateGenerators(QDir(folder.path()).filePath("bad.txt")).isEmpty());
    // Still the six from above. The second line is refused, and the valid first line leaves no
    // generator behind either.
    EXPECT_EQ(generators().size(), 6);
    EXPECT_TRUE(tableExists(QStringLiteral("KONTO")));
}

TEST_F(SchemaUpdateScriptsTest, DefaultClubYearListIsOrderedByYearAndName)
{
    // Chosen so that each simpler order fails: by ID it would be 7, 8, 9, by name alone 9, 7, 8.
    // Year first and then name gives 9, 8, 7.
    db.exec(QStringLiteral("INSERT INTO VEREIN (ID, NAME, REGISTER_JAHR, VEREIN_TYPE_ID, ADRESSE_ID) "
                           "VALUES (7, 'B-Verein', 2016, 1, 0)"));
    db.exec(QStringLiteral("INSERT INTO VEREIN (ID, NAME, REGISTER_JAHR, VEREIN_TYPE_ID, ADRESSE_ID) "
                           "VALUES (8, 'Z-Verein', 2015, 1, 0)"));
    db.exec(QStringLiteral("INSERT INTO VEREIN (ID, NAME, REGISTER_JAHR, VEREIN_TYPE_ID, ADRESSE_ID) "
                           "VALUES (9, 'A-Verein', 2015, 1, 0)"));
    write(QStringLiteral("gen.txt"), QStringLiteral("KONTO\n"));
    // No callback is passed, so the IDs come from the VEREIN rows above.
    SchemaUpdateScripts scripts(db.database(), folder.path());
    EXPECT_TRUE(scripts.updateGenerators(QDir(folder.path()).filePath("gen.txt")).isEmpty());
    EXPECT_EQ(generators(), (QStringList{"SEQ_KONTO_9", "SEQ_KONTO_8", "SEQ_KONTO_7"}));
}

TEST_F(SchemaUpdateScriptsTest, FailingLevelIsRolledBackAndNotCounted)
{
    write(QStringLiteral("update_table_30.sql"), QStringLiteral("CREATE TABLE T30 (A INTEGER)^"));
    write(QStringLiteral("update_verein_tabledata_30.sql"), log("c30-%VEREIN_NUMMER%") + "^");
    // Two statements succeed before the third fails, so there is work of this level to take back.
    write(QStringLiteral("update_table_31.sql"),
          QStringLiteral("CREATE TABLE T31 (A INTEGER)^ALTER TABLE T31 ADD B INTEGER^CREATE TABLE (^"));
    write(QStringLiteral("update_generator_31.txt"), QStringLiteral("KONTO\n"));
    write(QStringLiteral("update_verein_tabledata_31.sql"), log("c31-%VEREIN_NUMMER%") + "^");
    write(QStringLiteral("update_table_32.sql"), QStringLiteral("CREATE TABLE T32 (A INTEGER)^"));

    QString error;
    // 30 is the last level completed, and the caller has to continue from this value. Level 32 is
    // not tried after the failure.
    EXPECT_EQ(runner({4}).updateTable(29, &error), 30);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(tableExists(QStringLiteral("T30")));
    EXPECT_FALSE(tableExists(QStringLiteral("T31")));
    EXPECT_FALSE(tableExists(QStringLiteral("T32")));
    EXPECT_TRUE(generators().isEmpty());
    // the club scripts of the completed level still ran, those of the failed one did not
    EXPECT_EQ(logged(), QStringList{"c30-4"});

    // once the script is mended, the update resumes at the failed level
    write(QStringLiteral("update_table_31.sql"), QStringLiteral("CREATE TABLE T31 (A INTEGER)^"));
    // Resumes with the level returned above. c30-4 is not logged again, as level 30 counts as
    // done.
    EXPECT_EQ(runner({4}).updateTable(30, &error), 32);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(tableExists(QStringLiteral("T32")));
    EXPECT_EQ(logged(), (QStringList{"c30-4", "c31-4"}));
}

TEST_F(SchemaUpdateScriptsTest, FailingTableDataIsRolledBack)
{
    write(QStringLiteral("data.sql"), log("first") + "^INSERT INTO NO_SUCH_TABLE VALUES (1)^");
    EXPECT_FALSE(runner().updateTableData(QDir(folder.path()).filePath("data.sql")).isEmpty());
    // The first insert had succeeded; it is gone because the statements of a file share one
    // transaction.
    EXPECT_TRUE(logged().isEmpty());
    // A missing file counts as nothing to do, which lets a level come without some of its scripts.
    EXPECT_TRUE(runner().updateTableData(QDir(folder.path()).filePath("missing.sql")).isEmpty());
}
