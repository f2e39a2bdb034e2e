/*
 * Drives the data-bound widgets against in-memory datasets and checks that values travel both ways
 * between field and control. A test connects controls to a dataset through a TDataSource, then
 * acts as the user with QTest events or as the program through dataset calls. Typed text stays
 * pending in an edit until focus leaves or post() collects it, and cancel() discards it. Datasets
 * are declared ahead of the controls, so they are destroyed after them.
 */
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QStyle>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Five posted records with ID 1 to 5 and BETRAG at 1000.5 times the ID, so a row can be recognised
// by its amount: ID 2 holds 2001, shown as 2.001,00. The cursor starts on ID 1.
struct Journal
{
    TClientDataSet ds;
    // Takes the address of ds, which therefore stays declared above it: members are built in order
    // and destroyed in reverse.
    TDataSource source{&ds};
    Journal()
    {
        ds.addField(QStringLiteral("ID"), TFieldType::Integer);
        ds.addField(QStringLiteral("BETRAG"), TFieldType::BCD, 2)->setDisplayLabel(QStringLiteral("Betrag"));
        ds.addField(QStringLiteral("BEMERKUNG"), TFieldType::String, 50);
        ds.addField(QStringLiteral("IS_INFO"), TFieldType::Integer)->setVisible(false);
        ds.createDataSet();
        for (int i = 1; i <= 5; ++i) {
            ds.append();
            ds.fieldByName(QStringLiteral("ID"))->setAsInteger(i);
            ds.fieldByName(QStringLiteral("BETRAG"))->setAsFloat(i * 1000.5);
            ds.fieldByName(QStringLiteral("BEMERKUNG"))->setAsString(QStringLiteral("Zeile %1").arg(i));
            ds.fieldByName(QStringLiteral("IS_INFO"))->setAsInteger(0);
            ds.post();
        }
        ds.mergeChangeLog();
        ds.first();
        // The pattern uses comma and point, the output German separators: 1000.5 appears as
        // 1.000,50.
        ds.fieldByName(QStringLiteral("BETRAG"))->setDisplayFormat(QStringLiteral("###,##0.00"));
    }
    int id() { return ds.fieldByName(QStringLiteral("ID"))->asInteger(); }
};

class DBControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler captures this fixture, hence TearDown clears it; one left behind would point
        // to a destroyed object. Collecting the messages lets a test count them.
        DBControls::setErrorHandler([this](QWidget *, const QString &m) { errors << m; });
    }
    void TearDown() override { DBControls::setErrorHandler(nullptr); }
    QStringList errors;
};

} // namespace

TEST_F(DBControlsTest, GridShowsVisibleFieldsAndFollowsTheCursorBothWays)
{
    Journal j;
    TDBGrid grid;
    grid.setDataSource(&j.source);
    grid.resize(500, 300);
    grid.show();
    QAbstractItemModel *m = grid.model();
    ASSERT_EQ(m->columnCount(), 3);   // IS_INFO is hidden
    EXPECT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Betrag"));
    EXPECT_EQ(m->data(m->index(1, 1)).toString(), QStringLiteral("2.001,00"));

    // Record numbers count from 1 and model rows from 0, so record 4 is row 3.
    j.ds.setRecNo(4);
    EXPECT_EQ(grid.currentIndex().row(), 3);

    // The opposite direction: a click on row 1 moves the dataset cursor to ID 2. visualRect()
    // gives viewport coordinates, so the viewport gets the click.
    const QRect cell = grid.visualRect(m->index(1, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(j.id(), 2);

    // posting a change shows up in the grid; sorting is the dataset's
    j.ds.edit();
    j.ds.fieldByName(QStringLiteral("BEMERKUNG"))->setAsString(QStringLiteral("geändert"));
    j.ds.post();
    EXPECT_EQ(m->data(m->index(1, 2)).toString(), QStringLiteral("geändert"));
    QSignalSpy titles(&grid, &TDBGrid::titleClick);
    // Five pixels into section 0 hits the ID title; the signal hands over the field name, not a
    // column number.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid.horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.at(0).at(0).toString(), QStringLiteral("ID"));
    // The test sets the order itself: rows now read 5, 4, 3, 2, 1, and the cursor must stay with
    // its record instead of its row number.
    j.ds.addIndex(QStringLiteral("INDEX_SORT"), QStringLiteral("ID"), ixDescending);
    j.ds.setIndexName(QStringLiteral("INDEX_SORT"));
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("5"));
    EXPECT_EQ(grid.currentIndex().row(), 3);   // the cursor's record (ID 2) is now the fourth row
    EXPECT_EQ(j.id(), 2);

    // rows appended while controls are disabled arrive at once
    QSignalSpy resets(m, &QAbstractItemModel::modelReset);
    // The spy starts after the index change, so that change can't count. The 15 appends cause no
    // reset, enableControls() causes one, and 5 + 15 rows make 20.
    j.ds.disableControls();
    for (int i = 6; i <= 20; ++i) {
        j.ds.append();
        j.ds.fieldByName(QStringLiteral("ID"))->setAsInteger(i);
        j.ds.post();
    }
    EXPECT_EQ(resets.count(), 0);
    j.ds.enableControls();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(m->rowCount(), 20);
}

TEST_F(DBControlsTest, GridMultiSelectionGivesBookmarks)
{
    Journal j;
    TDBGrid grid;
    grid.setDataSource(&j.source);
    grid.setMultiSelect(true);
    grid.resize(500, 300);
    grid.show();
    QAbstractItemModel *m = grid.model();
    // A plain click starts the selection and Ctrl clicks extend it. Rows 0, 2 and 4 hold IDs 1, 3
    // and 5; the gaps would expose a range selection.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(m->index(0, 0)).center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, grid.visualRect(m->index(2, 0)).center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, grid.visualRect(m->index(4, 0)).center());
    const QList<TBookmark> marks = grid.selectedBookmarks();
    ASSERT_EQ(marks.size(), 3);
    QList<int> ids;
    for (TBookmark b : marks) {
        j.ds.gotoBookmark(b);
        ids << j.id();
    }
    EXPECT_EQ(ids, (QList<int>{1, 3, 5}));
}

TEST_F(DBControlsTest, EditWritesBackWhenLeftAndBeforePost)
{
    Journal j;
    QWidget form;
    auto *betrag = new TDBEdit(&form);
    auto *bemerkung = new TDBEdit(&form);
    auto *text = new TDBText(&form);
    betrag->setDataSource(&j.source);
    betrag->setDataField(QStringLiteral("BETRAG"));
    bemerkung->setDataSource(&j.source);
    bemerkung->setDataField(QStringLiteral("BEMERKUNG"));
    text->setDataSource(&j.source);
    text->setDataField(QStringLiteral("BETRAG"));
    form.show();
    EXPECT_EQ(betrag->text(), QStringLiteral("1.000,50"));
    EXPECT_EQ(text->text(), QStringLiteral("1.000,50"));

    j.ds.edit();
    // Focus switches the edit from formatted to plain text; processEvents() lets pending events
    // run before the check.
    betrag->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(betrag->text(), QStringLiteral("1000,5"));   // edit text while typing
    betrag->selectAll();
    QTest::keyClicks(betrag, QStringLiteral("12,30"));
    bemerkung->setFocus();                                   // leaving writes the field
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(j.ds.fieldByName(QStringLiteral("BETRAG"))->asFloat(), 12.3);
    EXPECT_EQ(betrag->text(), QStringLiteral("12,30"));
    EXPECT_EQ(text->text(), QStringLiteral("12,30"));

    // Focus stays in this edit, so the text can reach the field only because post() collects it
    // from the control.
    bemerkung->selectAll();
    QTest::keyClicks(bemerkung, QStringLiteral("Miete Maerz"));
    j.ds.post();                                             // pending text goes in before the post
    EXPECT_EQ(j.ds.fieldByName(QStringLiteral("BEMERKUNG"))->asString(), QStringLiteral("Miete Maerz"));

    // text that is no number is reported and kept; post fails and nothing is lost
    j.ds.edit();
    betrag->setFocus();
    betrag->selectAll();
    QTest::keyClicks(betrag, QStringLiteral("zwoelf"));
    bemerkung->setFocus();
    QApplication::processEvents();
    // Exactly one message also proves that the earlier valid entries raised none; the ASSERT
    // guards first() below.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("zwoelf")));
    EXPECT_EQ(betrag->text(), QStringLiteral("zwoelf"));
    // The rejected text is still pending, so post() meets it again and throws. The record stays in
    // Edit state with the last good amount, and cancel() then brings back the posted 12,30.
    EXPECT_THROW(j.ds.post(), EDatabaseError);
    EXPECT_EQ(j.ds.state(), TDataSetState::Edit);
    EXPECT_DOUBLE_EQ(j.ds.fieldByName(QStringLiteral("BETRAG"))->asFloat(), 12.3);
    j.ds.cancel();
    EXPECT_EQ(betrag->text(), QStringLiteral("12,30"));
}

TEST_F(DBControlsTest, AValueWrittenByTheProgramReplacesPendingText)
{
    Journal j;
    QWidget form;
    auto *bemerkung = new TDBEdit(&form);
    auto *betrag = new TDBEdit(&form);
    bemerkung->setDataSource(&j.source);
    bemerkung->setDataField(QStringLiteral("BEMERKUNG"));
    betrag->setDataSource(&j.source);
    betrag->setDataField(QStringLiteral("BETRAG"));
    form.show();
    j.ds.edit();
    bemerkung->setFocus();
    bemerkung->selectAll();
    QTest::keyClicks(bemerkung, QStringLiteral("getippt"));
    // Keys go straight to betrag without giving it focus, so both edits hold pending text at the
    // same time.
    betrag->selectAll();
    QTest::keyClicks(betrag, QStringLiteral("7,5"));
    // The window writes the field while the typed text is pending: its value wins.
    j.ds.fieldByName(QStringLiteral("BEMERKUNG"))->setAsString(QString());
    // Writing the field must refresh the edit and drop its pending text; otherwise post() would
    // put "getippt" back over the empty value.
    EXPECT_TRUE(bemerkung->text().isEmpty());
    j.ds.post();
    EXPECT_TRUE(j.ds.fieldByName(QStringLiteral("BEMERKUNG"))->asString().isEmpty());
    // Another field's pending text still goes in.
    EXPECT_DOUBLE_EQ(j.ds.fieldByName(QStringLiteral("BETRAG"))->asFloat(), 7.5);
}

TEST_F(DBControlsTest, TypingIntoABrowsingDatasetStartsEditing)
{
    Journal j;
    TDBEdit edit;
    edit.setDataSource(&j.source);
    edit.setDataField(QStringLiteral("BEMERKUNG"));
    edit.show();
    // The dataset is still browsing, so the first key has to open the record. It lands behind the
    // existing text and gives "Zeile 1!".
    QTest::keyClicks(&edit, QStringLiteral("!"));
    EXPECT_EQ(j.ds.state(), TDataSetState::Edit);
    EXPECT_TRUE(edit.updateRecord());
    EXPECT_EQ(j.ds.fieldByName(QStringLiteral("BEMERKUNG"))->asString(), QStringLiteral("Zeile 1!"));

    j.ds.cancel();
    j.source.setAutoEdit(false);
    QTest::keyClicks(&edit, QStringLiteral("?"));
    EXPECT_EQ(j.ds.state(), TDataSetState::Browse);
    EXPECT_EQ(edit.text(), QStringLiteral("Zeile 1"));
}

TEST_F(DBControlsTest, CheckBoxAndLookupComboWriteTheirValues)
{
    Journal j;
    TClientDataSet konten;
    konten.addField(QStringLiteral("NUMMER"), TFieldType::Integer);
    konten.addField(QStringLiteral("BEZEICHNUNG"), TFieldType::String, 50);
    konten.createDataSet();
    // The combo finds the key in NUMMER and shows BEZEICHNUNG; 200 is at index 0 and 210 at index
    // 1.
    for (int nr : {200, 210}) {
        konten.append();
        konten.fieldByName(QStringLiteral("NUMMER"))->setAsInteger(nr);
        konten.fieldByName(QStringLiteral("BEZEICHNUNG"))->setAsString(QStringLiteral("Konto %1").arg(nr));
        konten.post();
    }
    TDataSource kontenSource(&konten);

    QWidget form;
    auto *info = new TDBCheckBox(&form);
    info->setDataSource(&j.source);
    info->setDataField(QStringLiteral("IS_INFO"));
    info->setValueChecked(QStringLiteral("1"));
    info->setValueUnchecked(QStringLiteral("0"));
    auto *combo = new TDBLookupComboBox(&form);
    combo->setListSource(&kontenSource);
    combo->setKeyField(QStringLiteral("NUMMER"));
    combo->setListField(QStringLiteral("BEZEICHNUNG"));
    combo->setDataSource(&j.source);
    combo->setDataField(QStringLiteral("ID"));   // any integer field will do for the test
    form.show();

    EXPECT_FALSE(info->isChecked());
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), -1);        // ID 1 is no account

    j.ds.edit();
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_TRUE(info->isChecked());
    EXPECT_EQ(j.ds.fieldByName(QStringLiteral("IS_INFO"))->asInteger(), 1);

    // Stands in for the user's choice, because setting the index by program does not emit
    // activated(). Index 1 is account 210, whose key goes into ID.
    emit combo->activated(1);
    EXPECT_EQ(j.ds.fieldByName(QStringLiteral("ID"))->asInteger(), 210);
    j.ds.post();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Konto 210"));

    // The record is opened again below, so the read-only flag alone has to stop the click: the
    // field keeps 1 and the box its check.
    info->setReadOnly(true);
    j.ds.edit();
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_EQ(j.ds.fieldByName(QStringLiteral("IS_INFO"))->asInteger(), 1);
    EXPECT_TRUE(info->isChecked());
}

// A column sized by its field shows a whole date and amount: digits are
// measured as digits, not as the average letter.
TEST_F(DBControlsTest, ColumnsSizedByTheirFieldShowWholeDatesAndAmounts)
{
    TClientDataSet ds;
    ds.addField(QStringLiteral("DATUM"), TFieldType::Date)->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    ds.addField(QStringLiteral("BETRAG"), TFieldType::BCD, 2)->setDisplayFormat(QStringLiteral("###,##0.00"));
    ds.createDataSet();
    ds.append();
    ds.fieldByName(QStringLiteral("DATUM"))->setAsDate(QDate(2015, 1, 20));
    ds.fieldByName(QStringLiteral("BETRAG"))->setAsFloat(-888888.88);
    ds.post();
    TDataSource source(&ds);
    TDBGrid grid;
    grid.setDataSource(&source);
    grid.resize(600, 200);
    grid.show();
    const QFontMetrics fm(grid.font());
    // Item views draw text with the focus-frame margin plus one pixel on either side; a margin of
    // 2 gives 2 * 2 + 2 = 6 pixels.
    const int rand = 2 * grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 2;
    EXPECT_GE(grid.columnWidth(0), fm.horizontalAdvance(QStringLiteral("20.01.2015")) + rand);
    EXPECT_GE(grid.columnWidth(1), fm.horizontalAdvance(QStringLiteral("-888.888,88")) + rand);
}
