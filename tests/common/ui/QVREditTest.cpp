#include "common/ui/QVREdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void leave(TQVREdit &edit)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &out);
}

TEST(QVREdit, DefaultsAndDecimals)
{
    TQVREdit edit;
    EXPECT_EQ(edit.dec(), 2);
    EXPECT_EQ(edit.size(), QSize(100, 21));
    for (int bad : {0, -1}) {
        edit.setDec(5);
        edit.setDec(bad);
        EXPECT_EQ(edit.dec(), 2);
    }
    edit.setDec(3);
    edit.setValue(1234.5);
    EXPECT_EQ(edit.text(), QStringLiteral("1.234,500"));
}

TEST(QVREdit, WritingValueShowsGroupedNumber)
{
    struct Case
    {
        double value;
        const char *text;
    };
    const Case cases[] = {{1234.5, "1.234,50"}, {0, "0,00"},          {-1234567.891, "-1.234.567,89"},
                          {0.125, "0,13"},      {999.995, "1.000,00"}, {-0.001, "0,00"}};
    TQVREdit edit;
    for (const Case &c : cases) {
        edit.setValue(c.value);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.text)) << c.value;
    }
}

TEST(QVREdit, ReadingValueParsesAndMovesTheSign)
{
    struct Case
    {
        const char *text;
        double value;
        const char *textAfter;
    };
    const Case cases[] = {{"1.234,50", 1234.5, "1.234,50"}, {"12-", -12, "-12"},   {"1-2", -12, "-12"},
                          {"-5", -5, "-5"},                 {"", 0, ""},           {"abc", 0, "abc"},
                          {"1.000,5", 1000.5, "1.000,5"},    {"+7", 7, "7"},        {"1e999", 0, "1e999"},
                          {"1,2,3", 0, "1,2,3"},            {"5+", 5, "5"},        {"1+2", 12, "12"},
                          {"12,5+", 12.5, "12,5"}};
    TQVREdit edit;
    for (const Case &c : cases) {
        edit.setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(edit.value(), c.value) << c.text;
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.textAfter)) << c.text;
    }
}

TEST(QVREdit, KeyFilterLetsOnlyNumberCharactersThrough)
{
    TQVREdit edit;
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("5-+-"));
    EXPECT_EQ(edit.text(), QStringLiteral("5-"));
    EXPECT_DOUBLE_EQ(edit.value(), -5);
    EXPECT_EQ(edit.text(), QStringLiteral("-5"));

    // a trailing plus passes the filter and reads as the positive number
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("5+-"));
    EXPECT_EQ(edit.text(), QStringLiteral("5+"));
    EXPECT_DOUBLE_EQ(edit.value(), 5);
    EXPECT_EQ(edit.text(), QStringLiteral("5"));

    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("1a.2,3,4x"));
    EXPECT_EQ(edit.text(), QStringLiteral("12,34"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("12,3"));

    // Typing over a selected signed amount: the sign and comma replace the old ones.
    edit.setText(QStringLiteral("-100,30"));
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("-50,10"));
    EXPECT_EQ(edit.text(), QStringLiteral("-50,10"));

    // pasted text is not filtered
    edit.clear();
    edit.insert(QStringLiteral("1.000,5"));
    EXPECT_DOUBLE_EQ(edit.value(), 1000.5);
    edit.insert(QStringLiteral("Text"));
    EXPECT_DOUBLE_EQ(edit.value(), 0);
}

TEST(QVREdit, LeavingReformatsThenSignalsExit)
{
    TQVREdit edit;
    QString textAtExit;
    QObject::connect(&edit, &TQVREdit::exited, [&] { textAtExit = edit.text(); });
    edit.setText(QStringLiteral("1234,5"));
    leave(edit);
    EXPECT_EQ(textAtExit, QStringLiteral("1.234,50"));
    edit.clear();
    leave(edit);
    EXPECT_EQ(edit.text(), QStringLiteral("0,00"));
    edit.setText(QStringLiteral("x"));
    leave(edit);
    EXPECT_EQ(edit.text(), QStringLiteral("0,00"));
}

} // namespace
