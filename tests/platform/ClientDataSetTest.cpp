/*
 * Drives TClientDataSet purely in memory, with neither provider nor database: fields are added,
 * createDataSet opens the empty dataset, and rows enter through append, field setters and post.
 * Many tests start from a small chart of accounts whose rows count as unchanged, then move the
 * cursor, edit, sort or filter and read the numbers back in view order. Others build their own
 * fields to check typed storage, display formats, events, signals and running time. Since reading
 * the order moves the cursor, tests that go on to use a current row must first position it again.
 */
#include "platform/dataset/ClientDataSet.h"

#include <algorithm>
#include <ctime>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// In-memory chart of accounts: NUMMER, BEZEICHNUNG, BETRAG.
struct Konten
{
    // Open to the tests, which set handlers, indexes and filters on it directly; the helpers below
    // only shorten filling and reading.
    TClientDataSet ds;
    Konten(std::initializer_list<std::tuple<int, const char *, double>> rows)
    {
        // The last argument makes the field required: posting a row without NUMMER throws, which
        // RequiredFieldBlocksPostAndKeepsTheRow relies on.
        ds.addField(QStringLiteral("NUMMER"), TFieldType::Integer, 0, true);
        ds.addField(QStringLiteral("BEZEICHNUNG"), TFieldType::String, 50);
        ds.addField(QStringLiteral("BETRAG"), TFieldType::BCD, 2);
        ds.createDataSet();
        for (const auto &[nr, bez, betrag] : rows)
            add(nr, QString::fromUtf8(bez), betrag);
        // Turns the rows just appended into the unchanged starting state. Without it each would
        // count as an insert in changeCount(), and cancelUpdates() would take them away instead of
        // returning to them.
        ds.mergeChangeLog();
        // The appends leave the cursor on the last row; the tests expect to begin on the first.
        // With no rows given this must simply do nothing.
        ds.first();
    }
    // Posts one row but does not merge the change log, so a row added by a test stays a pending
    // insert. The cursor ends on the new row, wherever the active index puts it, and the index
    // test reads recNo() right after.
    void add(int nr, const QString &bez, double betrag)
    {
        ds.append();
        ds.fieldByName(QStringLiteral("NUMMER"))->setAsInteger(nr);
        ds.fieldByName(QStringLiteral("BEZEICHNUNG"))->setAsString(bez);
        ds.fieldByName(QStringLiteral("BETRAG"))->setAsFloat(betrag);
        ds.post();
    }
    // Collects NUMMER by walking the real cursor, so the result follows the active index and
    // filter. The cursor is left on the last row with eof() true, and a row still being edited
    // would be posted or dropped by the move.
    QList<int> order()
    {
        QList<int> out;
        for (ds.first(); !ds.eof(); ds.next())
            out.append(ds.fieldByName(QStringLiteral("NUMMER"))->asInteger());
        return out;
    }
    // Reads the current row only; on an empty dataset it gives 0, the same as a null number.
    int nummer() { return ds.fieldByName(QStringLiteral("NUMMER"))->asInteger(); }
};

} // namespace

// What may read every remaining row (and fail doing it) is no const call;
// the cheap readings of what is read so far are.
template <typename D>
concept ReadsRowsThroughConst = requires(const D &d) { d.recordCount(); } || requires(const D &d) { d.isEmpty(); }
                                || requires(const D &d) { d.bof(); } || requires(const D &d) { d.recNo(); };
// The concept is true as soon as one of the four calls compiles on a const object, so its negation
// proves that none does. It has to be a template: outside one, an invalid call in a requires
// expression is a compile error, not false.
static_assert(!ReadsRowsThroughConst<TClientDataSet>);
// The opposite direction: all of these must stay callable on a const dataset, or the file no
// longer compiles.
static_assert(requires(const TClientDataSet &d) {
    d.viewRowCount();
    d.allRowsRead();
    d.eof();
});

TEST(ClientDataSet, CursorWalksRowsAndReportsEnds)
{
    Konten k{{200, "Mitglieder", 1}, {210, "Spenden", 2}, {400, "Miete", 3}};
    EXPECT_EQ(k.order(), (QList<int>{200, 210, 400}));
    // eof() becomes true only when next() is called on the last row. The cursor does not leave
    // that row, hence recNo() 3 of three rows.
    EXPECT_TRUE(k.ds.eof());
    EXPECT_EQ(k.ds.recNo(), 3);
    k.ds.first();
    EXPECT_TRUE(k.ds.bof());
    // Moving back from the first row keeps the row and bof(), without an error.
    k.ds.prior();
    EXPECT_TRUE(k.ds.bof());
    EXPECT_EQ(k.nummer(), 200);
    // Record numbers count from 1, so 2 is the account 210.
    k.ds.setRecNo(2);
    EXPECT_EQ(k.nummer(), 210);
    k.ds.last();
    EXPECT_TRUE(k.ds.eof());
    EXPECT_EQ(k.nummer(), 400);

    // Without rows both ends are true at once, recNo() is 0 and fields read as null. Only an
    // action that needs a row, such as deleting, throws.
    Konten empty{};
    EXPECT_TRUE(empty.ds.isEmpty());
    EXPECT_TRUE(empty.ds.eof());
    EXPECT_TRUE(empty.ds.bof());
    EXPECT_EQ(empty.ds.recNo(), 0);
    EXPECT_EQ(empty.ds.fieldByName(QStringLiteral("NUMMER"))->asInteger(), 0);
    EXPECT_THROW(empty.ds.deleteRecord(), EDatabaseError);
}

TEST(ClientDataSet, NullValuesReadAsZeroAndEmpty)
{
    Konten k{};
    k.ds.append();
    TField *betrag = k.ds.fieldByName(QStringLiteral("betrag"));   // names are case-insensitive
    EXPECT_TRUE(betrag->isNull());
    EXPECT_EQ(betrag->asFloat(), 0.0);
    EXPECT_EQ(betrag->asString(), QString());
    EXPECT_EQ(k.ds.fieldByName(QStringLiteral("BEZEICHNUNG"))->asString(), QString());
    // Text is read with the German decimal comma; the result is 12.5.
    betrag->setAsString(QStringLiteral("12,5"));
    EXPECT_DOUBLE_EQ(betrag->asFloat(), 12.5);
    // Empty text sets a number field to null, not to 0. String fields differ: they keep empty text
    // as a value of its own, as CompactRowsKeepEveryTypeNullAndOriginalValue shows.
    betrag->setAsString(QString());
    EXPECT_TRUE(betrag->isNull());
    EXPECT_THROW(betrag->setAsString(QStringLiteral("zwölf")), EDatabaseError);
    // An Integer field refuses a fraction outright rather than rounding it or cutting it off.
    EXPECT_THROW(k.ds.fieldByName(QStringLiteral("NUMMER"))->setAsString(QStringLiteral("1,5")), EDatabaseError);
    // Two ways to ask for a field: findField answers nullptr for an unknown name, fieldByName
    // throws.
    EXPECT_EQ(k.ds.findField(QStringLiteral("GIBTSNICHT")), nullptr);
    EXPECT_THROW(k.ds.fieldByName(QStringLiteral("GIBTSNICHT")), EDatabaseError);
}

TEST(ClientDataSet, WritingOutsideEditStateIsRefused)
{
    Konten k{{200, "Mitglieder", 1}};
    // The dataset is still browsing here; a setter needs edit(), append() or insert() first, and
    // the refused write must leave the value alone.
    EXPECT_THROW(k.ds.fieldByName(QStringLiteral("NUMMER"))->setAsInteger(5), EDatabaseError);
    EXPECT_EQ(k.nummer(), 200);
}

TEST(ClientDataSet, EditPostCancelAndChangeLog)
{
    Konten k{{200, "Mitglieder", 1}, {210, "Spenden", 2}};
    EXPECT_EQ(k.ds.changeCount(), 0);

    k.ds.edit();
    EXPECT_EQ(k.ds.state(), TDataSetState::Edit);
    k.ds.fieldByName(QStringLiteral("BEZEICHNUNG"))->setAsString(QStringLiteral("Beiträge"));
    // Cancelling drops the typed text before it reaches the change log, so the count stays 0.
    k.ds.cancel();
    EXPECT_EQ(k.ds.fieldByName(QStringLiteral("BEZEICHNUNG"))->asString(), QStringLiteral("Mitglieder"));
    EXPECT_EQ(k.ds.changeCount(), 0);

    k.ds.edit();
    k.ds.fieldByName(QStringLiteral("BEZEICHNUNG"))->setAsString(QStringLiteral("Beiträge"));
    k.ds.post();
    EXPECT_EQ(k.ds.updateStatus(), TUpdateStatus::Modified);

    k.ds.append();
    EXPECT_EQ(k.ds.recordCount(), 3);      // the pending row is visible
    k.ds.cancel();
    EXPECT_EQ(k.ds.recordCount(), 2);

    k.add(300, QStringLiteral("Zinsen"), 0);
    // The order is now 200, 210, 300, so first() and next() lead to 210.
    k.ds.first();
    k.ds.next();
    k.ds.deleteRecord();                   // 210
    // One changed row (200), one inserted (300) and one deleted (210). The append cancelled before
    // leaves no trace in the count.
    EXPECT_EQ(k.ds.changeCount(), 3);

    // Undoes all three kinds at once: 300 disappears, 210 returns to its old place and 200 gets
    // its old text back.
    k.ds.cancelUpdates();
    EXPECT_EQ(k.ds.changeCount(), 0);
    EXPECT_EQ(k.order(), (QList<int>{200, 210}));
    k.ds.first();
    EXPECT_EQ(k.ds.fieldByName(QStringLiteral("BEZEICHNUNG"))->asString(), QStringLiteral("Mitglieder"));
}

TEST(ClientDataSet, ScrollingPostsModifiedAndDropsUntouchedInsert)
{
    Konten k{{200, "Mitglieder", 1}, {210, "Spenden", 2}};
    k.ds.edit();
    k.ds.fieldByName(QStringLiteral("BETRAG"))->setAsFloat(9);
    // Leaving a changed row posts it without a call of post(), which is why the state is Browse
    // afterwards.
    k.ds.next();
    EXPECT_EQ(k.ds.state(), TDataSetState::Browse);
    k.ds.first();
    EXPECT_DOUBLE_EQ(k.ds.fieldByName(QStringLiteral("BETRAG"))->asFloat(), 9.0);

    k.ds.append();
    k.ds.first();                          // nothing typed: the row goes away
    EXPECT_EQ(k.ds.recordCount(), 2);
}

TEST(ClientDataSet, RequiredFieldBlocksPostAndKeepsTheRow)
{
    Konten k{};
    k.ds.append();
    k.ds.fieldByName(QStringLiteral("BEZEICHNUNG"))->setAsString(QStringLiteral("ohne Nummer"));
    // Written out instead of EXPECT_THROW because the message shown to the user is checked as
    // well; FAIL() covers a post that goes through.
    try {
        k.ds.post();
        FAIL() << "post without required value";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Feld 'NUMMER' muss einen Wert haben"));
    }
    // A refused post stays in Insert state with the typed text intact, so the missing value can be
    // added and the row posted again.
    EXPECT_EQ(k.ds.state(), TDataSetState::Insert);
    EXPECT_EQ(k.ds.fieldByName(QStringLiteral("BEZEICHNUNG"))->asString(), QStringLiteral("ohne Nummer"));
}

TEST(ClientDataSet, InsertGoesBeforeTheCurrentRow)
{
    Konten k{{1, "a", 0}, {3, "c", 0}};
    // With the cursor on 3 the new row goes between 1 and 3. No index is set, so the order read
    // below is the stored one and comes from insert() alone, not from sorting.
    k.ds.last();
    k.ds.insert();
    k.ds.fieldByName(QStringLiteral("NUMMER"))->setAsInteger(2);
    k.ds.post();
    EXPECT_EQ(k.nummer(), 2);
    EXPECT_EQ(k.order(), (QList<int>{1, 2, 3}));
}

TEST(ClientDataSet, LocateOnSeveralFieldsPartialAndCaseInsensitive)
{
    Konten k{{200, "Mitglieder", 1}, {210, "Spenden Geld", 2}, {211, "Spenden Sach", 3}, {400, "Miete", 4}};
    struct Case
    {
        QString fields;
        QVariantList values;
        int options;
        int expected;   // 0 = not found
    };
    // Partial matching compares the start of the text, and the first match in view order wins:
    // "Spenden" finds 210, not 211. Upper and lower case count unless loCaseInsensitive is given.
    // With several fields all must match, so 200 together with "Spenden" finds nothing although
    // each value occurs.
    const std::vector<Case> cases = {
        {QStringLiteral("NUMMER"), {211}, 0, 211},
        {QStringLiteral("NUMMER"), {QStringLiteral("400")}, 0, 400},   // text converted to the field's type
        {QStringLiteral("NUMMER"), {999}, 0, 0},
        {QStringLiteral("NUMMER"), {210.0}, 0, 210},
        {QStringLiteral("NUMMER"), {QStringLiteral("abc")}, 0, 0},   // no number: nothing found, no error
        {QStringLiteral("BEZEICHNUNG"), {QStringLiteral("Spenden")}, 0, 0},
        {QStringLiteral("BEZEICHNUNG"), {QStringLiteral("Spenden")}, loPartialKey, 210},
        {QStringLiteral("BEZEICHNUNG"), {QStringLiteral("spenden")}, loPartialKey, 0},
        {QStringLiteral("BEZEICHNUNG"), {QStringLiteral("spenden s")}, loPartialKey | loCaseInsensitive, 211},
        {QStringLiteral("BEZEICHNUNG"), {QStringLiteral("MIETE")}, loCaseInsensitive, 400},
        {QStringLiteral("NUMMER;BEZEICHNUNG"), {211, QStringLiteral("Spenden")}, loPartialKey, 211},
        {QStringLiteral("NUMMER;BEZEICHNUNG"), {200, QStringLiteral("Spenden")}, loPartialKey, 0},
    };
    for (const Case &c : cases) {
        // Every case starts on the last row, 400, so a cursor that moved despite a failed search
        // would show.
        k.ds.last();
        const bool found = k.ds.locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expected != 0) << c.fields.toStdString() << " " << c.values.first().toString().toStdString();
        EXPECT_EQ(k.nummer(), c.expected ? c.expected : 400) << "cursor stays when nothing is found";
    }
    // Unlike locate(), lookup() hands back a value of the matching row and leaves the cursor where
    // it was.
    EXPECT_EQ(k.ds.lookup(QStringLiteral("NUMMER"), {210}, QStringLiteral("BEZEICHNUNG")).toString(),
              QStringLiteral("Spenden Geld"));
    EXPECT_EQ(k.nummer(), 400);
}

TEST(ClientDataSet, LocateFindsApostrophes)
{
    Konten k{{1, "O'Brien", 0}, {2, "D'Angelo", 0}};
    // The value is compared as it is, without quoting. In a filter expression the same character
    // has to be doubled, as in 'O''Neil'.
    EXPECT_TRUE(k.ds.locate(QStringLiteral("BEZEICHNUNG"), QStringLiteral("D'Angelo")));
    EXPECT_EQ(k.nummer(), 2);
}

TEST(ClientDataSet, IndexOrdersBySeveralFieldsAndKeepsTheCursor)
{
    Konten k{{3, "b", 10}, {1, "a", 20}, {2, "b", 5}, {4, "a", 20}, {5, "Ä", 0}};
    k.ds.setIndexFieldNames(QStringLiteral("BEZEICHNUNG;BETRAG"));
    // Rows 1 and 4 are equal in both fields and keep their stored order; 2 comes before 3 because
    // its amount 5 is below 10.
    EXPECT_EQ(k.order(), (QList<int>{1, 4, 5, 2, 3}));   // German collation: Ä after a, before b

    k.ds.locate(QStringLiteral("NUMMER"), 2);
    k.ds.addIndex(QStringLiteral("INDEX_SORT"), QStringLiteral("NUMMER"), ixDescending);
    k.ds.setIndexName(QStringLiteral("INDEX_SORT"));
    // Switching the index re-sorts the view but keeps the current record: row 2 stays current at
    // its new position.
    EXPECT_EQ(k.nummer(), 2);
    EXPECT_EQ(k.order(), (QList<int>{5, 4, 3, 2, 1}));
    EXPECT_THROW(k.ds.addIndex(QStringLiteral("INDEX_SORT"), QStringLiteral("NUMMER")), EDatabaseError);

    // a posted row takes its place in the active index
    k.add(0, QStringLiteral("x"), 0);
    // The index is descending, so 0 goes behind 5, 4, 3, 2, 1 to position 6, while the 9 added
    // next goes to position 1.
    EXPECT_EQ(k.ds.recNo(), 6);
    k.add(9, QStringLiteral("x"), 0);
    EXPECT_EQ(k.ds.recNo(), 1);

    // Deleting the index in use also clears its name and falls back to the stored order, with the
    // two added rows at the end.
    k.ds.deleteIndex(QStringLiteral("INDEX_SORT"));
    EXPECT_EQ(k.ds.indexName(), QString());
    EXPECT_EQ(k.order(), (QList<int>{3, 1, 2, 4, 5, 0, 9}));
    EXPECT_THROW(k.ds.setIndexName(QStringLiteral("FEHLT")), EDatabaseError);
    EXPECT_THROW(k.ds.setIndexFieldNames(QStringLiteral("FEHLT")), EDatabaseError);

    // The last argument names the fields sorted descending inside an otherwise ascending index.
    // Equal texts therefore come with the higher number first: 4 before 1, 3 before 2, 9 before 0.
    k.ds.addIndex(QStringLiteral("MIX"), QStringLiteral("BEZEICHNUNG;NUMMER"), ixCaseInsensitive, QStringLiteral("NUMMER"));
    k.ds.setIndexName(QStringLiteral("MIX"));
    EXPECT_EQ(k.order(), (QList<int>{4, 1, 5, 3, 2, 9, 0}));
}

TEST(ClientDataSet, FilterExpressionAndPredicate)
{
    Konten k{{200, "Mitglieder", 10}, {210, "Spenden", -5}, {400, "Miete", 0}, {401, "O'Neil", 7}};
    k.ds.fieldByName(QStringLiteral("BETRAG"));
    struct Case
    {
        QString expression;
        QList<int> expected;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("NUMMER = 210"), {210}},
        {QStringLiteral("NUMMER >= 210 AND BETRAG <> 0"), {210, 401}},
        {QStringLiteral("(NUMMER < 210 OR NUMMER > 400) and not BETRAG < 0"), {200, 401}},
        {QStringLiteral("BEZEICHNUNG = 'O''Neil'"), {401}},
        {QStringLiteral("BETRAG = -5"), {210}},
        {QStringLiteral("BETRAG > 6.5"), {200, 401}},
        {QStringLiteral("BEZEICHNUNG IS NULL"), {}},
    };
    // Switched on before any expression is set, so each setFilter() in the loop takes effect at
    // once.
    k.ds.setFiltered(true);
    for (const Case &c : cases) {
        k.ds.setFilter(c.expression);
        EXPECT_EQ(k.order(), c.expected) << c.expression.toStdString();
        // recordCount() counts the rows in the view, not the stored ones.
        EXPECT_EQ(k.ds.recordCount(), c.expected.size());
    }
    EXPECT_THROW(k.ds.setFilter(QStringLiteral("NUMMER = ")), EDatabaseError);

    // a row that no longer matches leaves the view when posted
    k.ds.setFilter(QStringLiteral("BETRAG >= 0"));
    // Row 200 still matches with its 10; the -1 posted below takes it out, and 210 was already out
    // with -5.
    k.ds.first();
    k.ds.edit();
    k.ds.fieldByName(QStringLiteral("BETRAG"))->setAsFloat(-1);
    k.ds.post();
    EXPECT_EQ(k.order(), (QList<int>{400, 401}));

    k.ds.setFilter(QString());
    k.ds.OnFilterRecord = [](TClientDataSet &ds) { return ds.fieldByName(QStringLiteral("NUMMER"))->asInteger() % 2 == 1; };
    // The handler is a plain member, so the view has to be told to evaluate its rows again. The
    // expression was emptied before so that the handler alone decides, and 401 is the only odd
    // number.
    k.ds.refilter();
    EXPECT_EQ(k.order(), (QList<int>{401}));
    k.ds.setFiltered(false);
    EXPECT_EQ(k.order(), (QList<int>{200, 210, 400, 401}));
}

TEST(ClientDataSet, CalculatedAndLookupFields)
{
    // Declared before ds because the lookup field is given its address; being destroyed in reverse
    // order, chart outlives ds.
    Konten chart{{200, "Mitglieder", 0}, {210, "Spenden", 0}};

    TClientDataSet ds;
    ds.addField(QStringLiteral("ID"), TFieldType::Integer);
    ds.addField(QStringLiteral("G_KONTO_NR"), TFieldType::Integer);
    ds.addField(QStringLiteral("IS_MANUELL"), TFieldType::Integer);
    ds.addCalcField(QStringLiteral("IS_MANUELL_BOOL"), TFieldType::Boolean);
    ds.addLookupField(QStringLiteral("G_KONTO_BEZ"), TFieldType::String, 50, &chart.ds, QStringLiteral("G_KONTO_NR"),
                      QStringLiteral("NUMMER"), QStringLiteral("BEZEICHNUNG"));
    int calcCalls = 0;
    // Inside this handler the calculated field may be written; at the end of the test the same
    // call made from outside throws.
    ds.OnCalcFields = [&](TClientDataSet &d) {
        ++calcCalls;
        d.fieldByName(QStringLiteral("IS_MANUELL_BOOL"))->setAsBoolean(d.fieldByName(QStringLiteral("IS_MANUELL"))->asInteger() == 1);
    };
    ds.createDataSet();
    ds.append();
    ds.fieldByName(QStringLiteral("ID"))->setAsInteger(1);
    ds.fieldByName(QStringLiteral("G_KONTO_NR"))->setAsInteger(210);
    ds.fieldByName(QStringLiteral("IS_MANUELL"))->setAsInteger(1);
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("IS_MANUELL_BOOL"))->asBoolean());   // recalculated while editing
    EXPECT_EQ(ds.fieldByName(QStringLiteral("G_KONTO_BEZ"))->asString(), QStringLiteral("Spenden"));
    ds.post();
    ds.append();
    ds.fieldByName(QStringLiteral("ID"))->setAsInteger(2);
    // No account has this number, so the lookup field is null rather than an error or the text of
    // the row before.
    ds.fieldByName(QStringLiteral("G_KONTO_NR"))->setAsInteger(999);
    ds.fieldByName(QStringLiteral("IS_MANUELL"))->setAsInteger(0);
    ds.post();
    EXPECT_FALSE(ds.fieldByName(QStringLiteral("IS_MANUELL_BOOL"))->asBoolean());
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("G_KONTO_BEZ"))->isNull());
    // Only checks that the handler ran; how often it is called is deliberately left open.
    EXPECT_GT(calcCalls, 0);

    // the lookup follows changes of the other dataset
    chart.ds.first();
    chart.ds.next();
    chart.ds.edit();
    chart.ds.fieldByName(QStringLiteral("BEZEICHNUNG"))->setAsString(QStringLiteral("Geldspenden"));
    chart.ds.post();
    ds.first();
    // Nothing in ds was touched: the renamed account shows because the text comes from the other
    // dataset's present row.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("G_KONTO_BEZ"))->asString(), QStringLiteral("Geldspenden"));
    EXPECT_EQ(ds.displayTextAt(0, ds.fieldByName(QStringLiteral("G_KONTO_BEZ"))->index()), QStringLiteral("Geldspenden"));
    EXPECT_THROW(ds.fieldByName(QStringLiteral("IS_MANUELL_BOOL"))->setAsBoolean(true), EDatabaseError);

    // sorting and locating work on calculated and lookup fields too
    ds.setIndexFieldNames(QStringLiteral("IS_MANUELL_BOOL"));
    ds.first();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ID"))->asInteger(), 2);
    // "Geld" matches only through the new name "Geldspenden", so the search too uses the looked-up
    // value.
    EXPECT_TRUE(ds.locate(QStringLiteral("G_KONTO_BEZ"), QStringLiteral("Geld"), loPartialKey));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ID"))->asInteger(), 1);
}

TEST(ClientDataSet, EventsComeInOrder)
{
    Konten k{{1, "a", 0}};
    QStringList log;
    // Builds a handler that appends its own name to log. The log is captured by reference and must
    // live as long as the handlers may fire.
    auto note = [&log](const char *name) { return [&log, name](TClientDataSet &) { log << QString::fromLatin1(name); }; };
    k.ds.BeforeInsert = note("BeforeInsert");
    k.ds.OnNewRecord = [&log](TClientDataSet &ds) {
        log << QStringLiteral("OnNewRecord");
        ds.fieldByName(QStringLiteral("NUMMER"))->setAsInteger(7);
    };
    k.ds.AfterInsert = note("AfterInsert");
    k.ds.BeforeScroll = note("BeforeScroll");
    k.ds.AfterScroll = note("AfterScroll");
    k.ds.BeforePost = note("BeforePost");
    k.ds.AfterPost = note("AfterPost");
    k.ds.BeforeDelete = note("BeforeDelete");
    k.ds.AfterDelete = note("AfterDelete");
    k.ds.BeforeEdit = note("BeforeEdit");
    k.ds.AfterEdit = note("AfterEdit");
    k.ds.BeforeCancel = note("BeforeCancel");
    k.ds.AfterCancel = note("AfterCancel");

    k.ds.append();
    EXPECT_EQ(k.nummer(), 7);
    EXPECT_FALSE(k.ds.modified());   // defaults of OnNewRecord are no user change
    k.ds.fieldByName(QStringLiteral("BEZEICHNUNG"))->setAsString(QStringLiteral("neu"));
    k.ds.post();
    k.ds.edit();
    k.ds.cancel();
    k.ds.deleteRecord();
    // Edit and cancel stay on their row and give no scroll events. The delete ends on another row
    // and reports AfterScroll, but no BeforeScroll.
    EXPECT_EQ(log, (QStringList{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll",
                                "BeforePost", "AfterPost", "BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel",
                                "BeforeDelete", "AfterDelete", "AfterScroll"}));

    // a BeforePost that aborts leaves the record in edit state
    k.ds.BeforePost = [](TClientDataSet &) { throw EAbort(); };
    k.ds.first();
    k.ds.edit();
    k.ds.fieldByName(QStringLiteral("BEZEICHNUNG"))->setAsString(QStringLiteral("x"));
    // EAbort must end inside post(): a plain call stands here, and an exception coming out of it
    // would fail the test.
    k.ds.post();
    EXPECT_EQ(k.ds.state(), TDataSetState::Edit);
}

TEST(ClientDataSet, DisableControlsSendsOneResetAtTheEnd)
{
    Konten k{};
    // The spies are attached after the dataset was created, so its own signals are not counted.
    QSignalSpy resets(&k.ds, &TClientDataSet::reset);
    QSignalSpy rows(&k.ds, &TClientDataSet::rowChanged);
    QSignalSpy fields(&k.ds, &TClientDataSet::fieldChanged);
    k.ds.disableControls();
    for (int i = 0; i < 100; ++i)
        k.add(i, QStringLiteral("x"), i);
    // A hundred posted rows must give none of the three signals while the controls are disabled;
    // the single reset follows from enableControls().
    EXPECT_EQ(resets.count() + rows.count() + fields.count(), 0);
    k.ds.enableControls();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(k.ds.recordCount(), 100);
}

// Sorting and locating grow no faster than n log n: 50,000 rows may take
// at most 40 times the processor time of 5,000 (quadratic work takes 100 times).
TEST(ClientDataSet, SortAndLocateGrowNearlyLinearly)
{
    // Processor time instead of elapsed time, so that other programs running on the machine do not
    // distort the ratio.
    const auto cpuMs = [] { return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC; };
    const auto sortAndLocate = [&](int rows) {
        TClientDataSet ds;
        ds.addField(QStringLiteral("ID"), TFieldType::Integer);
        ds.addField(QStringLiteral("NAME"), TFieldType::String, 20);
        ds.addField(QStringLiteral("BETRAG"), TFieldType::BCD, 2);
        ds.createDataSet();
        ds.disableControls();
        for (int i = 0; i < rows; ++i) {
            ds.append();
            ds.fieldByName(QStringLiteral("ID"))->setAsInteger(i);
            // 7919 shares no factor with 5000 or 50000, so the remainders hit each number from 0
            // to rows - 1 exactly once. The names are shuffled but unique, and "Name 4999" or
            // "Name 49999" is sure to be found below.
            ds.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Name %1").arg((i * 7919) % rows));
            // Just 1000 different amounts: 5 rows share one in the small run and 50 in the large,
            // so the sort by BETRAG;NAME has to compare names as well.
            ds.fieldByName(QStringLiteral("BETRAG"))->setAsFloat((i % 1000) / 100.0);
            ds.post();
        }
        ds.enableControls();
        ds.mergeChangeLog();
        // Taken after filling and merging, so only sorting, locating and moving are measured.
        const double start = cpuMs();
        ds.setIndexFieldNames(QStringLiteral("BETRAG;NAME"));
        EXPECT_TRUE(ds.locate(QStringLiteral("NAME"), QStringLiteral("Name %1").arg(rows - 1)));
        ds.addIndex(QStringLiteral("INDEX_SORT"), QStringLiteral("ID"), ixDescending);
        ds.setIndexName(QStringLiteral("INDEX_SORT"));
        ds.first();
        EXPECT_EQ(ds.fieldByName(QStringLiteral("ID"))->asInteger(), rows - 1);
        return cpuMs() - start;
    };
    const double small = sortAndLocate(5000);
    const double large = sortAndLocate(50000);
    // n log n predicts a factor of about 13 here, which leaves room below 40. The floor of 10 ms
    // keeps a very short first run from making the limit meaningless: the large run is always
    // allowed at least 400 ms.
    EXPECT_LT(large, 40.0 * std::max(small, 10.0)) << "5000 rows " << small << " ms, 50000 rows " << large << " ms";
}

TEST(ClientDataSet, DisplayTextUsesTheFormats)
{
    TClientDataSet ds;
    TField *betrag = ds.addField(QStringLiteral("BETRAG"), TFieldType::BCD, 2);
    TField *datum = ds.addField(QStringLiteral("DATUM"), TFieldType::Date);
    ds.createDataSet();
    ds.append();
    betrag->setAsFloat(-1234.5);
    datum->setAsDate(QDate(2015, 3, 7));
    // Without a format the number is not padded to its two decimals and has no thousands
    // separator.
    EXPECT_EQ(betrag->displayText(), QStringLiteral("-1234,5"));
    EXPECT_EQ(datum->asString(), QStringLiteral("07.03.2015"));
    // Three sections for positive, negative and zero: -1234.5 uses the second, and the 0 set below
    // uses the third and shows as a bare "0".
    betrag->setDisplayFormat(QStringLiteral("+###,##0.00;-###,##0.00;0"));
    datum->setDisplayFormat(QStringLiteral("dd.mm.yy"));
    EXPECT_EQ(betrag->displayText(), QStringLiteral("-1.234,50"));
    EXPECT_EQ(datum->displayText(), QStringLiteral("07.03.15"));
    betrag->setAsFloat(0);
    EXPECT_EQ(betrag->displayText(), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(datum->asDateTime(), 42070.0);   // days since 30.12.1899
    betrag->clear();
    EXPECT_EQ(betrag->displayText(), QString());
    // The zero date stands for no date and is shown empty, with and without a format.
    datum->setAsDateTime(0);
    EXPECT_EQ(datum->displayText(), QString());
    EXPECT_EQ(datum->editText(), QString());
    datum->setDisplayFormat(QString());
    EXPECT_EQ(datum->displayText(), QString());
    // The fraction is the time of day: 0.75 of 24 hours is 18:00. Minutes are written nn, since mm
    // stands for the month.
    EXPECT_EQ(DatasetFormat::formatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), 42070.75), QStringLiteral("07.03.2015 18:00"));
    // Directly after an hour, mm means minutes, while mmmm is the German month name; d and h give
    // no leading zero.
    EXPECT_EQ(DatasetFormat::formatDateTime(QStringLiteral("d. mmmm yyyy, h:mm"), 42070.5), QStringLiteral("7. März 2015, 12:00"));
}

// Seventy fields of every kind: null bits beyond the first word, each value
// read back with its type, and the values as read restored after changes.
TEST(ClientDataSet, CompactRowsKeepEveryTypeNullAndOriginalValue)
{
    TClientDataSet ds;
    const TFieldType typen[] = {TFieldType::Integer, TFieldType::String, TFieldType::BCD, TFieldType::Date,
                                TFieldType::Boolean, TFieldType::Float, TFieldType::DateTime, TFieldType::Memo,
                                TFieldType::Blob};
    // The nine types repeat, so the type of a field is its number modulo 9: 64 gives String, 66
    // Date and 69 DateTime. Seventy fields need more null bits than one 64-bit word holds.
    for (int i = 0; i < 70; ++i)
        ds.addField(QStringLiteral("F%1").arg(i), typen[i % 9], 20);
    ds.createDataSet();
    auto f = [&](int i) { return ds.fieldByName(QStringLiteral("F%1").arg(i)); };
    ds.append();
    // 2^53 + 1: passed through a double it would come back as ...992, so this proves that integers
    // are stored as integers.
    f(0)->setAsLargeInt(Q_INT64_C(9007199254740993));   // beyond a double's integers
    f(1)->setAsString(QString());                         // text fields keep "" apart from null
    f(2)->setAsFloat(-0.05);
    f(3)->setAsDate(QDate(2015, 2, 28));
    f(4)->setAsBoolean(false);
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end.
    f(8)->setAsVariant(QByteArray("\x00\x01", 2));        // Blob
    f(64)->setAsString(QStringLiteral("Ümläut"));         // String, in the second word of null bits
    f(69)->setAsDateTime(42000.75);                       // DateTime
    ds.post();
    ds.mergeChangeLog();
    EXPECT_EQ(f(0)->asLargeInt(), Q_INT64_C(9007199254740993));
    EXPECT_EQ(f(0)->asVariant().metaType().id(), QMetaType::LongLong);
    EXPECT_FALSE(f(1)->isNull());
    EXPECT_EQ(f(1)->asVariant().metaType().id(), QMetaType::QString);
    EXPECT_DOUBLE_EQ(f(2)->asFloat(), -0.05);
    EXPECT_EQ(f(3)->asDate(), QDate(2015, 2, 28));
    // A date comes out as a day number in a double, not as a QDate.
    EXPECT_EQ(f(3)->asVariant().metaType().id(), QMetaType::Double);
    EXPECT_FALSE(f(4)->isNull());
    EXPECT_FALSE(f(4)->asBoolean());
    EXPECT_EQ(f(8)->asVariant().toByteArray(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(f(64)->asString(), QStringLiteral("Ümläut"));
    EXPECT_DOUBLE_EQ(f(69)->asDateTime(), 42000.75);
    for (int i = 5; i < 70; ++i)
        if (i != 8 && i != 64 && i != 69) {
            // Everything not set must be null, including the neighbours of the set fields; a wrong
            // bit position would show here.
            EXPECT_TRUE(f(i)->isNull()) << i;
        }
    EXPECT_EQ(f(0)->asVariant(), ds.valueAt(0, 0));

    // Change a value in the first and in the second word of null bits, twice.
    ds.edit();
    f(0)->setAsInteger(5);
    f(66)->setAsInteger(66);                              // Date
    ds.post();
    ds.edit();
    // The second edit of the same row. cancelUpdates() must go back to the values before the first
    // edit, so to the large number and not to the 5 in between.
    f(0)->clear();
    f(1)->setAsString(QStringLiteral("neu"));
    ds.post();
    EXPECT_EQ(ds.updateStatus(), TUpdateStatus::Modified);
    EXPECT_TRUE(f(0)->isNull());
    EXPECT_EQ(f(66)->asInteger(), 66);
    ds.cancelUpdates();
    EXPECT_EQ(ds.updateStatus(), TUpdateStatus::Unmodified);
    EXPECT_EQ(f(0)->asLargeInt(), Q_INT64_C(9007199254740993));
    EXPECT_TRUE(f(66)->isNull());
    EXPECT_TRUE(f(1)->asString().isEmpty());
    EXPECT_FALSE(f(1)->isNull());

    // A cancelled edit leaves the row as stored; an edit that changes nothing logs nothing.
    ds.edit();
    f(2)->setAsFloat(7);
    ds.cancel();
    EXPECT_DOUBLE_EQ(f(2)->asFloat(), -0.05);
    ds.edit();
    // Writes the value already stored. The post compares contents, so the row does not become a
    // change.
    f(2)->setAsFloat(-0.05);
    ds.post();
    EXPECT_EQ(ds.changeCount(), 0);
    ds.edit();
    f(1)->setAsString(QStringLiteral("a"));
    ds.post();
    // Takes back the changes of the current row alone; the text returns to empty, not to null.
    ds.revertRecord();
    EXPECT_TRUE(f(1)->asString().isEmpty());
    EXPECT_EQ(ds.changeCount(), 0);
}

// Sorting, locating and filtering read the typed slots: nulls first, numbers
// by value, Booleans false before true, texts in German order.
TEST(ClientDataSet, CompactRowsSortLocateAndFilterByType)
{
    TClientDataSet ds;
    ds.addField(QStringLiteral("NR"), TFieldType::Integer);
    ds.addField(QStringLiteral("TEXT"), TFieldType::String, 20);
    ds.addField(QStringLiteral("BETRAG"), TFieldType::BCD, 2);
    ds.addField(QStringLiteral("JA"), TFieldType::Boolean);
    ds.addField(QStringLiteral("TAG"), TFieldType::Date);
    ds.createDataSet();
    struct Zeile
    {
        int nr;
        const char *text;
        // A QVariant rather than a double so that row 2 can have no amount at all.
        QVariant betrag;
        bool ja;
        QDate tag;
    };
    const Zeile zeilen[] = {{1, "Zahn", 10.0, true, QDate(2015, 3, 1)},
                            {2, "Ähre", QVariant(), false, QDate(2015, 1, 1)},
                            {3, "apfel", -2.5, true, QDate()},
                            {4, "Bank", 3.0, false, QDate(2014, 12, 31)}};
    for (const Zeile &z : zeilen) {
        ds.append();
        ds.fieldByName(QStringLiteral("NR"))->setAsInteger(z.nr);
        ds.fieldByName(QStringLiteral("TEXT"))->setAsString(QString::fromUtf8(z.text));
        ds.fieldByName(QStringLiteral("BETRAG"))->setAsVariant(z.betrag);
        ds.fieldByName(QStringLiteral("JA"))->setAsBoolean(z.ja);
        ds.fieldByName(QStringLiteral("TAG"))->setAsDate(z.tag);
        ds.post();
    }
    // Sets the index and walks the view in it. The index stays set and the cursor ends on the last
    // row, so the searches below start from there.
    auto reihe = [&](const QString &index) {
        ds.setIndexFieldNames(index);
        QList<int> out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.fieldByName(QStringLiteral("NR"))->asInteger();
        return out;
    };
    // The missing amount comes first, then -2.5, 3 and 10; compared as text, 10 would come before
    // 3.
    EXPECT_EQ(reihe(QStringLiteral("BETRAG")), (QList<int>{2, 3, 4, 1}));
    // Row 3 was given an invalid date and sorts before every real one.
    EXPECT_EQ(reihe(QStringLiteral("TAG")), (QList<int>{3, 4, 2, 1}));
    EXPECT_EQ(reihe(QStringLiteral("JA;NR")), (QList<int>{2, 4, 1, 3}));
    // Ä sorts like a and case does not separate the words: Ähre, apfel, Bank, Zahn. By character
    // codes Bank would come first and Ähre last.
    EXPECT_EQ(reihe(QStringLiteral("TEXT")), (QList<int>{2, 3, 4, 1}));

    // The text is converted to the field's type first, with the decimal comma, and then compared
    // as a number.
    EXPECT_TRUE(ds.locate(QStringLiteral("BETRAG"), QVariant(QStringLiteral("-2,5"))));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NR"))->asInteger(), 3);
    // An empty QVariant searches for null and finds row 2, not a row with the amount 0.
    EXPECT_TRUE(ds.locate(QStringLiteral("BETRAG"), QVariant()));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NR"))->asInteger(), 2);
    EXPECT_TRUE(ds.locate(QStringLiteral("TAG;JA"), {QDate(2014, 12, 31), false}));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NR"))->asInteger(), 4);

    ds.setFilter(QStringLiteral("BETRAG > 0 AND TAG IS NOT NULL"));
    ds.setFiltered(true);
    // Row 2 drops out because a null amount is not greater than 0, row 3 because -2.5 is not
    // either.
    EXPECT_EQ(reihe(QStringLiteral("NR")), (QList<int>{1, 4}));
    ds.setFilter(QStringLiteral("BETRAG IS NULL OR TEXT = 'apfel'"));
    EXPECT_EQ(reihe(QStringLiteral("NR")), (QList<int>{2, 3}));
}
