/*
 * Checks the club database, a Firebird database, with SQL against its system tables and seeded
 * rows. Most tests open their own SchemaDatabase and compare columns, types, generator, keys and
 * template rows with values written out here. columns() and columnType() read the structure, while
 * expectedGroup() and expectedAssetGroup() work out group numbers separately, so the template data
 * is not checked against itself. The last tests call createDatabaseFile() directly or open the
 * database shipped in the program directory.
 */
#include "SchemaDatabase.h"

#include "data/DatabaseSchema.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

QStringList columns(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    // System tables pad their names with blanks, so TRIM is needed before comparing.
    // RDB$FIELD_POSITION gives the declared order, and the table name must be in capitals because
    // unquoted names are stored that way. An unknown table gives an empty list, not an error.
    q.prepare(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                             "WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"));
    q.addBindValue(table);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    QStringList result;
    while (q.next())
        result << q.value(0).toString();
    return result;
}

// Type of a column as "INTEGER", "VARCHAR(50)", "NUMERIC(18,2)", "DOUBLE", "DATE",
// with " NOT NULL" appended for required columns.
QString columnType(QSqlDatabase db, const QString &table, const QString &column)
{
    QSqlQuery q(db);
    // The type is held in RDB$FIELDS, which a column reaches through RDB$FIELD_SOURCE; the NOT
    // NULL flag is taken from the column's own row.
    q.prepare(QStringLiteral(
        "SELECT F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, "
        "F.RDB$CHARACTER_LENGTH, RF.RDB$NULL_FLAG FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?"));
    q.addBindValue(table);
    q.addBindValue(column);
    // A failed query and an unknown column both give "?", which matches no expected type, so the
    // test reports the column instead of reading an invalid row.
    if (!q.exec() || !q.next())
        return QStringLiteral("?");
    const int type = q.value(0).toInt();
    QString text;
    // Exact decimals are stored as scaled integers, and a sub type other than 0 marks them. This
    // must be tested before plain INTEGER, since a small NUMERIC also has type 8. The scale is
    // stored as a negative number: 18 and -2 become NUMERIC(18,2).
    if ((type == 8 || type == 16) && q.value(1).toInt() != 0)
        text = QStringLiteral("NUMERIC(%1,%2)").arg(q.value(2).toInt()).arg(-q.value(3).toInt());
    else if (type == 8)
        text = QStringLiteral("INTEGER");
    else if (type == 37)
        text = QStringLiteral("VARCHAR(%1)").arg(q.value(4).toInt());
    else if (type == 27)
        text = QStringLiteral("DOUBLE");
    else if (type == 12)
        text = QStringLiteral("DATE");
    else
        text = QStringLiteral("TYPE%1").arg(type);
    if (q.value(5).toInt() == 1)
        text += QStringLiteral(" NOT NULL");
    return text;
}

QStringList splitNames(const char *names)
{
    // Skipping empty parts allows extra blanks, but a name list continued in a second literal
    // still needs a blank at the join, or two names would merge into one.
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TEST(DatabaseSchema, EveryTableHasItsColumnsInDeclaredOrder)
{
    SchemaDatabase db;
    const std::map<QString, int> counts = {
        {"VEREIN", 8},          {"VEREIN_TYPE", 3},     {"ADRESSE", 28},
        {"STAMMDATEN", 30},     {"FINANZAMT", 8},       {"BERATER", 11},
        {"VORSITZENDE", 10},    {"RECHTSFORMS", 2},     {"EINKUNFTSARTS", 2},
        {"BETRIEBSINHABERS", 2}, {"KONTO", 17},         {"KONTO_PLAN", 16},
        {"KONTO_GROUP", 3},     {"BUCHUNG", 40},        {"KOSTENSTELLE", 9},
        {"ABRECHNUNG", 8},      {"PLANUNG", 8},         {"INVENTAR", 27},
        {"INVENTAR_KONTO", 11}, {"INVENTAR_KONTO_PLAN", 9}, {"INVENTAR_GROUP", 3},
        {"SPENDER", 10},        {"SPEND_QUITTUNG", 26}, {"EUER_KONTO", 14},
        {"EUER_KONTO_PLAN", 8}, {"MAP_EUER_KONTEN", 3}};
    for (const auto &[table, count] : counts)
        EXPECT_EQ(columns(db.database(), table).size(), count) << table.toStdString();

    // Comparing the total with counts.size() also catches a table that the map above does not
    // list. RDB$SYSTEM_FLAG can be null, hence COALESCE. Views are in RDB$RELATIONS too and would
    // be counted.
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")),
              int(counts.size()));

    // For these tables names and order are compared exactly, so swapping two columns fails even
    // though the count stays the same.
    const std::map<QString, QStringList> order = {
        {"VEREIN", splitNames("ID NAME NUMMER REGISTER_JAHR VEREIN_TYPE_ID ADRESSE_ID LAST_UPDATE_DATE IMPORTIERT")},
        {"KONTO_PLAN", splitNames("ID NUMMER BEZEICHNUNG STATUS I_ANTEIL V_ANTEIL Z_ANTEIL W_ANTEIL UST_KONTO_NR "
                                  "UST_PROZENT VST_KONTO_NR VST_PROZENT KONTO_GROUP_ID GEAENDERT VEREIN_TYPE_ID "
                                  "LAST_UPDATE_DATE")},
        {"VORSITZENDE", splitNames("ID GESCHLECHT NAME_VORSATZ NAME_ZUSATZ NAME VORNAME GEBURTSDATUM ADRESSE_ID "
                                   "VEREIN_ID LAST_UPDATE_DATE")},
        {"INVENTAR", splitNames("ID NUMMER TEIL_NR BESCHREIBUNG AFA JAHRE A_BETRAG A_DATUM B_BETRAG B_DATUM "
                                "E_BETRAG E_DATUM Z_BETRAG Z_DATUM S_BETRAG S_DATUM V_BETRAG V_DATUM ABSCHREIBUNG "
                                "ABSCHREIBUNG_ART GEBRAUCHT GEAENDERT VERKAUFT INVENTAR_ALT_ID INVENTAR_GROUP_ID "
                                "VEREIN_ID LAST_UPDATE_DATE")},
        {"EUER_KONTO", splitNames("KENNZAHL KURZKENNZAHL ZEILE SPALTE BEZEICHNUNG STEUER_TYPE I_ZUORDNUNG "
                                  "V_ZUORDNUNG Z_ZUORDNUNG W_ZUORDNUNG VEREIN_ID RECHNUNG_WEISE GEGEN_KENNZAHL "
                                  "BETRAG")}};
    for (const auto &[table, names] : order)
        EXPECT_EQ(columns(db.database(), table), names) << table.toStdString();

    const QStringList stammdaten = columns(db.database(), QStringLiteral("STAMMDATEN"));
    // Positions count from 0, so the four shares take places 5 to 8 and the two flags 9 and 10.
    // The flags put Z before V, unlike the shares.
    EXPECT_EQ(stammdaten.mid(5, 4), splitNames("I_PROZENT V_PROZENT Z_PROZENT W_PROZENT"));
    EXPECT_EQ(stammdaten.mid(9, 2), splitNames("IS_Z_ABZUGFAEHIG IS_V_ABZUGFAEHIG"));
    EXPECT_EQ(stammdaten.last(), QStringLiteral("EINKUNFTSART"));
    const QStringList buchung = columns(db.database(), QStringLiteral("BUCHUNG"));
    EXPECT_EQ(buchung.indexOf(QStringLiteral("FBUCHUNG_ID")), 27);
    EXPECT_EQ(buchung.last(), QStringLiteral("IS_PAUSCHAL"));
}

TEST(DatabaseSchema, ColumnTypesFollowTheDeclarations)
{
    SchemaDatabase db;
    struct Case { const char *table, *column, *type; };
    // Columns with the same name can differ on purpose between tables: BETRAG has two decimals in
    // BUCHUNG but six in EUER_KONTO, and KONTO_GROUP_ID may be null in KONTO_PLAN but not in
    // KONTO.
    const Case cases[] = {
        {"VEREIN", "ID", "INTEGER NOT NULL"},
        {"VEREIN", "REGISTER_JAHR", "INTEGER"},
        {"VEREIN", "LAST_UPDATE_DATE", "DATE"},
        {"BUCHUNG", "BETRAG", "NUMERIC(18,2)"},
        {"BUCHUNG", "S_KONTO_NR", "INTEGER NOT NULL"},
        {"PLANUNG", "PLAN_BETRAG", "NUMERIC(18,6)"},
        {"EUER_KONTO", "BETRAG", "NUMERIC(18,6)"},
        {"KONTO_PLAN", "I_ANTEIL", "DOUBLE"},
        {"KONTO_PLAN", "KONTO_GROUP_ID", "INTEGER"},
        {"KONTO", "KONTO_GROUP_ID", "INTEGER NOT NULL"},
        {"INVENTAR_KONTO_PLAN", "AFA", "DOUBLE"},
        {"RECHTSFORMS", "BEZEICHNUNG", "VARCHAR(500)"},
        {"MAP_EUER_KONTEN", "KENNZAHL", "VARCHAR(10)"},
        {"EUER_KONTO", "ZEILE", "INTEGER NOT NULL"},
        // widened: the protected PIN and the texts copied into a receipt
        {"STAMMDATEN", "ZERTIFIKAT_PASSWORT", "VARCHAR(500)"},
        {"SPEND_QUITTUNG", "STEUERNUMMER", "VARCHAR(50)"},
        {"SPEND_QUITTUNG", "VORSITZENDE", "VARCHAR(150)"},
        {"SPEND_QUITTUNG", "BEMERKUNG", "VARCHAR(200)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(columnType(db.database(), c.table, c.column), QString::fromLatin1(c.type))
            << c.table << "." << c.column;
}

TEST(DatabaseSchema, OnlyTheClubYearGeneratorExists)
{
    SchemaDatabase db;
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    EXPECT_EQ(names, QStringList{QStringLiteral("SEQ_VEREIN")});
    // GEN_ID raises the generator by 1 and returns the new value, and RDB$DATABASE supplies the
    // single row the SELECT needs. A result of 1 shows that no number had been used up before.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT GEN_ID(SEQ_VEREIN, 1) FROM RDB$DATABASE")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST(DatabaseSchema, ClubYearRowsAreIdentifiedByClubYearAndId)
{
    SchemaDatabase db;
    QSqlQuery q(db.database());
    // Only VEREIN_ID is left open, so the three inserts differ in nothing else. Clubs 7 and 8 may
    // both have booking 1; the second row for club 7 breaks the key made of both columns.
    const QString insert = QStringLiteral(
        "INSERT INTO BUCHUNG (ID, G_KONTO_NR, F_KONTO_NR, S_KONTO_NR, FBUCHUNG_ID, INVENTAR_ID, "
        "SPENDQUITTUNG_ID, VEREIN_ID) VALUES (1, 200, 100, -1, -1, -1, -1, %1)");
    EXPECT_TRUE(q.exec(insert.arg(7)));
    EXPECT_TRUE(q.exec(insert.arg(8))) << "the same ID in another club-year";
    EXPECT_FALSE(q.exec(insert.arg(7))) << "the same ID twice in one club-year";
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO VEREIN (ID, VEREIN_TYPE_ID) VALUES (1, 1)")))
        << "ADRESSE_ID is required";
}

TEST(DatabaseSchema, LookupRowsOthersRelyOnExist)
{
    SchemaDatabase db;
    struct Case { const char *table; int id; };
    const Case cases[] = {
        {"VEREIN_TYPE", 1}, {"RECHTSFORMS", 83}, {"RECHTSFORMS", 12},
        {"EINKUNFTSARTS", 2}, {"BETRIEBSINHABERS", 1},
        // legal forms with the extra income-surplus annex
        {"RECHTSFORMS", 11}, {"RECHTSFORMS", 13}, {"RECHTSFORMS", 14}, {"RECHTSFORMS", 15},
        {"RECHTSFORMS", 16}, {"RECHTSFORMS", 19}, {"RECHTSFORMS", 27}, {"RECHTSFORMS", 29},
        {"RECHTSFORMS", 79}};
    // A count of 1 requires the row to exist once and to have a name. A null name is left out as
    // well, because comparing null with an empty text is not true in SQL.
    for (const Case &c : cases)
        EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = %2 AND BEZEICHNUNG <> ''")
                               .arg(QString::fromLatin1(c.table)).arg(c.id)), 1)
            << c.table << " " << c.id;
    // Both group tables need the IDs 1 to 10, the range of valid results of expectedGroup() and
    // expectedAssetGroup(). No account range leads to group 9, but its row must still exist.
    for (int id = 1; id <= 10; ++id) {
        EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM KONTO_GROUP WHERE ID = %1").arg(id)), 1) << id;
        EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM INVENTAR_GROUP WHERE ID = %1").arg(id)), 1) << id;
    }
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT BEZEICHNUNG FROM VEREIN_TYPE WHERE ID = 1")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Gemeinnütziger Verein"));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT BEZEICHNUNG FROM RECHTSFORMS WHERE ID = 83")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Eingetragener Verein (e. V.)"));
}

// Expected group of an account number, worked out from the account ranges.
static int expectedGroup(int nummer)
{
    // The bounds are inclusive and leave gaps: 259 gives 2, 260 gives 3, 990 gives 7 and -1 gives
    // 8. A number such as 905 fits no range and ends at -99, which is no group ID, so a template
    // account there fails.
    if (nummer >= 100 && nummer <= 199) return 1;
    if (nummer >= 200 && nummer <= 259) return 2;
    if (nummer >= 260 && nummer <= 279) return 3;
    if (nummer >= 280 && nummer <= 499) return 4;
    if (nummer >= 500 && nummer <= 599) return 5;
    if (nummer >= 600 && nummer <= 899) return 6;
    if (nummer == 990) return 7;
    if (nummer == -1 || (nummer >= 909 && nummer <= 954)) return 8;
    if (nummer == 999) return 10;
    return -99;
}

TEST(DatabaseSchema, ChartTemplateCoversEveryRangeForEachClubType)
{
    SchemaDatabase db;
    QSqlQuery types(db.database());
    ASSERT_TRUE(types.exec(QStringLiteral("SELECT ID FROM VEREIN_TYPE ORDER BY ID")));
    int typeCount = 0;
    while (types.next()) {
        ++typeCount;
        const int type = types.value(0).toInt();
        SCOPED_TRACE(type);
        // A second query object is needed because the outer loop is still reading from types;
        // reusing it would lose the list of club types.
        QSqlQuery q(db.database());
        // The four shares are added in SQL. A null in one of them makes the sum null, which reads
        // as 0 and fails the check for 100 below.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "SELECT NUMMER, KONTO_GROUP_ID, STATUS, I_ANTEIL + V_ANTEIL + Z_ANTEIL + W_ANTEIL, "
            "UST_KONTO_NR, VST_KONTO_NR, BEZEICHNUNG FROM KONTO_PLAN WHERE VEREIN_TYPE_ID = %1").arg(type)));
        std::set<int> numbers;
        std::map<int, int> perRange;
        while (q.next()) {
            const int nummer = q.value(0).toInt();
            numbers.insert(nummer);
            const int group = q.value(1).toInt();
            EXPECT_EQ(group, expectedGroup(nummer)) << nummer;
            ++perRange[group];
            EXPECT_FALSE(q.value(6).toString().isEmpty()) << nummer;
            if (group == 1)
                EXPECT_EQ(q.value(2).toString(), QStringLiteral("nicht eröffnet")) << nummer;
            else
                EXPECT_TRUE(q.value(2).toString().isEmpty()) << nummer;
            // Accounts in groups 2 to 7 must be split completely over the four areas, for example
            // 40 + 10 + 20 + 30. The other groups are not checked for this.
            if (group >= 2 && group <= 7) {
                EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 100.0) << nummer;
            }
            const int ust = q.value(4).toInt();
            const int vst = q.value(5).toInt();
            // 0 means no tax account. Otherwise UST_KONTO_NR must lie in 909 to 928 and
            // VST_KONTO_NR in 929 to 939, so numbers entered in the wrong one of the two columns
            // fail.
            EXPECT_TRUE(ust == 0 || (ust >= 909 && ust <= 928)) << nummer;
            EXPECT_TRUE(vst == 0 || (vst >= 929 && vst <= 939)) << nummer;
        }
        // The map's operator[] creates a missing entry with 0, so a group without accounts fails
        // here rather than being skipped.
        for (int group : {1, 2, 3, 4, 5, 6})
            EXPECT_GE(perRange[group], 2) << "group " << group;
        for (int nummer : {100, 110, 909, 910, 911, 912, 913, 914, 915, 916, 917, 918, 919, 920, 921, 922,
                           923, 924, 925, 926, 930, 931, 932, 933, 935, 936, 937, 938, 939, 940, 944, 945,
                           946, 947, 948, 950, 951, 952, 953, 954, 990, 999, -1})
            EXPECT_TRUE(numbers.count(nummer)) << nummer;
        // the accounts the booking window treats specially
        for (int nummer : {255, 599, 675, 679})
            EXPECT_TRUE(numbers.count(nummer)) << nummer;
    }
    // Guards the loop: with an empty VEREIN_TYPE table nothing inside it would run and its checks
    // would pass unnoticed.
    EXPECT_GE(typeCount, 2);

    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT BEZEICHNUNG FROM KONTO_PLAN WHERE NUMMER = 947 AND VEREIN_TYPE_ID = 1"))
                && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("And.Leist.e.i.Inl. ans Un §13bAbs.2Nr.4,5Bb+6-9"));
    // 200 to 259 are VAT-free by default, the other areas carry 19 %
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT UST_KONTO_NR, VST_KONTO_NR FROM KONTO_PLAN "
                                      "WHERE NUMMER = 200 AND VEREIN_TYPE_ID = 1")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 925);
    EXPECT_EQ(q.value(1).toInt(), 939);
}

// Asset group by asset number, from the asset-number table.
static int expectedAssetGroup(int n)
{
    // Only upper bounds are tested after this line, so the order of the lines matters and n must
    // be 0 or more. 109 gives 1, 110 gives 2, 200 gives 7 and 5000 gives 10.
    if (n >= 0 && n <= 109) return 1;
    if (n <= 119) return 2;
    if (n <= 129) return 3;
    if (n <= 149) return 4;
    if (n <= 189) return 5;
    if (n <= 199) return 6;
    if (n <= 899) return 7;
    if (n <= 999) return 8;
    if (n <= 4999) return 9;
    return 10;
}

TEST(DatabaseSchema, AssetTemplateMatchesGroupsAndRules)
{
    SchemaDatabase db;
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT VEREIN_TYPE_ID, INVENTAR_NR, INVENTAR_GROUP_ID, AFA, JAHRE, ART FROM INVENTAR_KONTO_PLAN")));
    std::map<int, std::set<int>> groupsPerType;
    while (q.next()) {
        const int nummer = q.value(1).toInt();
        EXPECT_EQ(q.value(2).toInt(), expectedAssetGroup(nummer)) << nummer;
        groupsPerType[q.value(0).toInt()].insert(q.value(2).toInt());
        const int art = q.value(5).toInt();
        EXPECT_TRUE(art >= 1 && art <= 3) << nummer;
        if (nummer >= 120 && nummer <= 149) {
            EXPECT_GT(q.value(3).toDouble(), 0.0) << "rate-based asset " << nummer;
        }
        if (nummer >= 5000) {
            EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 20.0) << nummer;
        }
    }
    // Exactly two club types must have an asset template, and each needs all ten groups. The u
    // suffix avoids comparing a signed with an unsigned number.
    ASSERT_EQ(groupsPerType.size(), 2u);
    for (const auto &[type, groups] : groupsPerType)
        EXPECT_EQ(groups.size(), 10u) << "club type " << type;
    // The EÜR template: the three pages, the Anlage SZE and the 92 asset
    // figures; its account map belongs to the template club-year only and
    // names accounts that both charts have.
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM EUER_KONTO_PLAN")), 201);
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM EUER_KONTO_PLAN WHERE STEUER_TYPE = 'AVEUER'")), 92);
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM EUER_KONTO_PLAN WHERE STEUER_TYPE = 'SZE'")), 23);
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM MAP_EUER_KONTEN WHERE VEREIN_ID <> 15156789")), 0);
    // Counts map entries whose KENNZAHL has no template row with RECHNUNG_WEISE 4; a result of 0
    // means that no entry lacks its partner.
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM MAP_EUER_KONTEN M WHERE NOT EXISTS (SELECT 1 FROM "
                                      "EUER_KONTO_PLAN P WHERE P.KENNZAHL = M.KENNZAHL AND P.RECHNUNG_WEISE = 4)")),
              0);
    // Does the same for account numbers, once for each chart, since an account may exist in one
    // chart and be missing from the other.
    for (const int typ : {1, 2})
        EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM MAP_EUER_KONTEN M WHERE NOT EXISTS (SELECT 1 FROM "
                                          "KONTO_PLAN K WHERE K.NUMMER = M.KONTO_NUMMER AND K.VEREIN_TYPE_ID = %1)")
                               .arg(typ)),
                  0)
            << "club type " << typ;
}

TEST(DatabaseSchema, DatabaseFileFailureLeavesNoFile)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("SQL"));
    const QString sql = dir.filePath(QStringLiteral("SQL"));
    auto write = [&](const QString &name, const QByteArray &text) {
        QFile f(QDir(sql).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // The ^ ends a statement. The first CREATE TABLE is complete and the second is cut off, so the
    // failure has to come from the schema script after a valid statement, not from a missing
    // script.
    write(QStringLiteral("create_schema.sql"), "CREATE TABLE A (X INTEGER)^ CREATE TABLE B (^");
    write(QStringLiteral("create_tabledata.sql"), "INSERT INTO A VALUES (1)^");
    const QString file = dir.filePath(QStringLiteral("broken.fdb"));
    const QString error = DatabaseSchema::createDatabaseFile(file, QStringLiteral("SYSDBA"), QString(), sql);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(file));

    // With no script directory the message must name the script that was not found, and again no
    // database file may remain.
    const QString missing = DatabaseSchema::createDatabaseFile(file, QStringLiteral("SYSDBA"), QString(),
                                                               dir.filePath(QStringLiteral("nowhere")));
    EXPECT_TRUE(missing.contains(QStringLiteral("create_schema.sql"))) << missing.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

TEST(DatabaseSchema, ExistingFileIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("keep.fdb"));
    {
        // The inner block closes the file, so its content is written out before
        // createDatabaseFile() runs.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("user data");
    }
    EXPECT_FALSE(DatabaseSchema::createDatabaseFile(file, QStringLiteral("SYSDBA"), QString()).isEmpty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A returned error alone is not enough: the bytes must be unchanged, which rules out a file
    // that was emptied or recreated first.
    EXPECT_EQ(f.readAll(), QByteArray("user data"));
}

TEST(DatabaseSchema, ProgramDirectoryShipsLevel32Database)
{
    const QString shipped = QStringLiteral(QVR_PROGRAM_DIR "/data/VEREINSDATEN.FDB");
    ASSERT_TRUE(QFile::exists(shipped)) << shipped.toStdString();
    struct Copy : TempDatabase { explicit Copy(const QString &f) : TempDatabase(f) {} } copy(shipped);
    for (const char *table : {"VEREIN_TYPE", "KONTO_GROUP", "INVENTAR_GROUP", "RECHTSFORMS", "EINKUNFTSARTS",
                              "BETRIEBSINHABERS", "KONTO_PLAN", "INVENTAR_KONTO_PLAN"}) {
        // A table name cannot be bound as a query parameter, so it is joined into the text; the
        // names come from the fixed list above.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table);
        QSqlQuery q(copy.database());
        ASSERT_TRUE(q.exec(sql) && q.next()) << table;
        EXPECT_GT(q.value(0).toInt(), 0) << table;
    }
}
