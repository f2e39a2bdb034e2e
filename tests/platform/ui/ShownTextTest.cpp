/*
 * Checks that carriage returns in texts end up as line breaks, first in the plain string function
 * and then in real controls. The second test installs the conversion before it creates a window,
 * then looks at texts set before showing and at one set afterwards.
 */
#include "platform/ui/ShownText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ShownText, CarriageReturnsBecomeLineBreaks)
{
    // A pair \r\n counts as one break, whereas \n\r counts as two, because there the return does
    // not precede the line feed.
    const std::pair<const char *, const char *> cases[] = {
        {"a\rb", "a\nb"}, {"a\r\nb", "a\nb"}, {"a\r\rb", "a\n\nb"}, {"a\r\n\r\nb", "a\n\nb"},
        {"a\n\rb", "a\n\nb"}, {"a\nb", "a\nb"}, {"ohne", "ohne"}, {"", ""}, {"\r", "\n"}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(ShownText::lines(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(ShownText, ControlsShowTheLinesOfTheirTexts)
{
    ShownText::install();
    ShownText::install(); // a second call changes nothing
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *vorher = new QLabel(QStringLiteral("Daten sichern\rSichern Sie die Daten."), &window);
    auto *spaeter = new QLabel(&window);
    auto *reich = new QLabel(QStringLiteral("<b>fett</b>\rweiter"), &window);
    auto *box = new QCheckBox(QStringLiteral("eins\r\nzwei"), &window);
    auto *gruppe = new QGroupBox(QStringLiteral("Titel\rzwei"), &window);
    for (QWidget *w : {static_cast<QWidget *>(vorher), static_cast<QWidget *>(spaeter), static_cast<QWidget *>(reich),
                       static_cast<QWidget *>(box), static_cast<QWidget *>(gruppe)})
        layout->addWidget(w);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(vorher->text(), QStringLiteral("Daten sichern\nSichern Sie die Daten."));
    // Two lines of height show that the layout used the converted text, not just that text()
    // returns it.
    EXPECT_GE(vorher->height(), 2 * vorher->fontMetrics().height());
    EXPECT_EQ(box->text(), QStringLiteral("eins\nzwei"));
    EXPECT_EQ(gruppe->title(), QStringLiteral("Titel\nzwei"));
    // rich text breaks its lines its own way and is left alone
    EXPECT_EQ(reich->text(), QStringLiteral("<b>fett</b>\rweiter"));

    // a text set while the window is shown is caught before it is painted
    spaeter->setText(QStringLiteral("Zeile 1\r\nZeile 2"));
    // The change arrives through the event loop, so the test waits for it instead of checking
    // right after setText().
    EXPECT_TRUE(QTest::qWaitFor([&] { return spaeter->text() == QStringLiteral("Zeile 1\nZeile 2"); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spaeter->height() >= 2 * spaeter->fontMetrics().height(); }));
}
