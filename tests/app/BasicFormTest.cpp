/*
 * Drives TfrmBasicForm with synthetic keys, clicks and focus changes, and checks which control
 * ends up with the focus, when exit checks run, and what the read-only switch and the window title
 * do. The last test covers how TQVRApplication::deliverSafely turns exceptions into message boxes.
 * The keyboard tests share KeyForm, which has to be shown and active before focus can be tested.
 * Tests that touch the global QVRVerein save it first and put it back at the end.
 */
#include "ShellTestSupport.h"

#include "app/QVRApplication.h"
#include "app/U_BasicForm.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QWindow>
#include <QRadioButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Two line edits and a default button in one layout. The form must stay the first member: members
// are initialised in declaration order, and the others are created as its children, which it also
// deletes. The click handler captures this, so a KeyForm must not be copied or moved.
struct KeyForm {
    TfrmBasicForm form;
    QLineEdit *edit1 = new QLineEdit(&form);
    QLineEdit *edit2 = new QLineEdit(&form);
    TQVRButton *button = new TQVRButton(&form);
    int clicks = 0;

    KeyForm()
    {
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(edit1);
        layout->addWidget(edit2);
        layout->addWidget(button);
        button->setCaption(QStringLiteral("&OK"));
        // Being the default button gives the Enter test its meaning: an Enter that the form does
        // not use up could press it and raise clicks.
        button->setDefault(true);
        QObject::connect(button, &TQVRButton::clicked, [this] { ++clicks; });
        showActive(form);
        // Focus is set only after the form is shown and active, and pending events are processed
        // so that a test starts with edit1 settled as the focused control.
        edit1->setFocus();
        QApplication::processEvents();
    }
};

} // namespace

TEST(BasicForm, EnterMovesFocusWithoutFiringTheDefaultButton)
{
    KeyForm f;
    ASSERT_TRUE(f.edit1->hasFocus());
    QTest::keyClick(f.edit1, Qt::Key_Return);
    EXPECT_TRUE(f.edit2->hasFocus());
    // Qt reports the keypad's Enter as a key of its own, distinct from Key_Return, so both are
    // tried.
    QTest::keyClick(f.edit2, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(f.button->hasFocus());
    EXPECT_EQ(f.clicks, 0);

    // Up and Down leave the focus alone with the default options.
    f.edit1->setFocus();
    QTest::keyClick(f.edit1, Qt::Key_Down);
    EXPECT_TRUE(f.edit1->hasFocus());

    // On a focused button Enter is the button's own key.
    f.button->setFocus();
    QTest::keyClick(f.button, Qt::Key_Return);
    EXPECT_EQ(f.clicks, 1);
}

TEST(BasicForm, UpDownOptionMovesFocusBothWays)
{
    KeyForm f;
    // moEnter stays in the set, so the arrow keys are tested as an addition to the Enter handling.
    f.form.FOptions = moEnter | moUpDn;
    QTest::keyClick(f.edit1, Qt::Key_Down);
    EXPECT_TRUE(f.edit2->hasFocus());
    QTest::keyClick(f.edit2, Qt::Key_Up);
    EXPECT_TRUE(f.edit1->hasFocus());
}

TEST(BasicForm, ExitCheckRunsBeforeTheButtonActs)
{
    TClientDataSet cds;
    cds.addField(QStringLiteral("NAME"), TFieldType::String, 40);
    cds.createDataSet();
    // The edit writes into this new record. It is never posted here, so the action below reads the
    // typed name from the pending record.
    cds.append();
    TDataSource dsc(&cds);

    // Declared after the dataset and its data source, so the form and its bound edit are destroyed
    // before them.
    TfrmBasicForm form;
    auto *layout = new QVBoxLayout(&form);
    auto *edit = new TDBEdit(&form);
    edit->setDataSource(&dsc);
    edit->setDataField(QStringLiteral("NAME"));
    auto *other = new QLineEdit(&form);
    auto *button = new TQVRButton(&form);
    button->setCaption(QStringLiteral("&Speichern"));
    layout->addWidget(edit);
    layout->addWidget(other);
    layout->addWidget(button);

    QStringList order;
    // Captured by reference: changing it later changes the answer of the check already registered.
    bool accept = true;
    QString valueSeenByAction;
    form.setExitCheck(edit, [&] {
        order << QStringLiteral("check");
        return accept;
    });
    form.connectClick(button, [&] {
        order << QStringLiteral("action");
        valueSeenByAction = cds.fieldByName(QStringLiteral("NAME"))->asString();
    });
    showActive(form);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Turnverein"));

    // Pressed without taking the focus (as by its access key): the field is
    // committed and checked first.
    button->click();
    EXPECT_EQ(order, QStringList({"check", "action"}));
    EXPECT_EQ(valueSeenByAction, QStringLiteral("Turnverein"));
    EXPECT_TRUE(edit->hasFocus());

    // A refused value stops the action and keeps the focus on the field.
    order.clear();
    accept = false;
    button->click();
    EXPECT_EQ(order, QStringList({"check"}));
    EXPECT_TRUE(edit->hasFocus());

    // Leaving the field normally runs the check once.
    order.clear();
    accept = true;
    other->setFocus();
    EXPECT_EQ(order, QStringList({"check"}));
}

// The application-wide filter also sees the focus events of objects that are
// no widgets (windows, the style): they pass untouched and run no check.
TEST(BasicForm, FocusEventsOfObjectsThatAreNoWidgetsPassTheFilter)
{
    KeyForm f;
    int checks = 0;
    // edit1 has the focus and a check of its own, so a filter that took the foreign FocusOut for
    // edit1's would show up in the count.
    f.form.setExitCheck(f.edit1, [&] {
        ++checks;
        return true;
    });
    struct Empfaenger : QObject
    {
        int focusOut = 0;
        bool event(QEvent *e) override
        {
            if (e->type() == QEvent::FocusOut)
                ++focusOut;
            return QObject::event(e);
        }
    } empfaenger;
    QFocusEvent aus(QEvent::FocusOut, Qt::TabFocusReason);
    // sendEvent delivers at once and through the application's event filters, so the event can
    // live on the stack and the counts are final on return.
    QCoreApplication::sendEvent(&empfaenger, &aus);
    EXPECT_EQ(empfaenger.focusOut, 1);
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(f.edit1->hasFocus());
}

TEST(BasicForm, EditControlsSwitchBetweenWritableAndReadOnly)
{
    TfrmBasicForm form;
    auto *layout = new QVBoxLayout(&form);
    auto *panel = new QWidget(&form);
    auto *inner = new QVBoxLayout(panel);
    auto *edit = new QLineEdit(panel);
    auto *nested = new QWidget(panel);
    auto *nestedEdit = new QLineEdit(nested);
    auto *radio = new QRadioButton(panel);
    auto *check = new TDBCheckBox(panel);
    inner->addWidget(edit);
    inner->addWidget(nested);
    inner->addWidget(radio);
    inner->addWidget(check);
    layout->addWidget(panel);

    // Only the panel is passed, yet nestedEdit two levels below it must change too. Line edits and
    // the TDBCheckBox become read-only; a QRadioButton has no read-only state and is disabled
    // instead.
    TfrmBasicForm::disableEdit(panel);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(nestedEdit->isReadOnly());
    EXPECT_FALSE(radio->isEnabled());
    EXPECT_TRUE(check->isReadOnly());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(166, 202, 240));

    TfrmBasicForm::enableEdit(panel);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_FALSE(nestedEdit->isReadOnly());
    EXPECT_TRUE(radio->isEnabled());
    EXPECT_FALSE(check->isReadOnly());
    // Compared with the application's palette, not with a fixed colour, so the check holds under a
    // light or a dark theme.
    EXPECT_EQ(edit->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
}

TEST(BasicForm, CaptionShowsCurrentClubYearOrKeepsDesignedOne)
{
    // QVRVerein is global and shared with other tests. The checks here are EXPECTs, which do not
    // leave the test on failure, so the restoring line at the end is still reached.
    const auto saved = QVRVerein;
    QVRVerein.reset();
    {
        TfrmBasicForm form;
        form.setWindowTitle(QStringLiteral("Entwurf"));
        form.FormCaption = QStringLiteral("Buchhaltung");
        form.show();
        // Without a club FormCaption is ignored and the designed title stays.
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Entwurf"));
    }
    QVRVerein = std::make_shared<VereinDTO>();
    QVRVerein->Name = QStringLiteral("Sportfreunde Ölbach");
    QVRVerein->RegisterJahr = 2015;
    {
        TfrmBasicForm form;
        form.FormCaption = QStringLiteral("Buchhaltung");
        form.show();
        // With a club the title is built from the program's name, RegisterJahr, Name and
        // FormCaption, in that order.
        EXPECT_EQ(form.windowTitle(), QStringLiteral("QVR Vereins-Dorvo 2015 - Sportfreunde Ölbach - Buchhaltung"));
    }
    QVRVerein = saved;
}

// The first dialog, before a club exists, has no title of its own: it takes
// the program's name as the main window shows it (the window system would
// show the executable's). The application sets no display name, which the
// window system would add to every title (see FensterTitelProcessTest).
TEST(QVRApplication, WindowWithoutTitleShowsTheProgramsName)
{
    const auto saved = QVRVerein;
    QVRVerein.reset();
    {
        TfrmBasicForm form;
        form.FormCaption = QStringLiteral("Neuer Verein");
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("QVR Vereins-Dorvo"));
    }
    QVRVerein = saved;
}

TEST(QVRApplication, EscapedErrorIsShownInGermanBoxAndSwallowed)
{
    // Has to exist before the first exception, because a message box waits for an answer; it also
    // records the texts compared at the end.
    MessageBoxAnswerer answer(QStringLiteral("OK"));
    EXPECT_FALSE(TQVRApplication::deliverSafely(
        []() -> bool { throw std::runtime_error("Feld NAME darf nicht leer sein "); }));
    // An int carries no message, so the general German text appears. The lambda spells out bool
    // because one that only throws would otherwise return void.
    EXPECT_FALSE(TQVRApplication::deliverSafely([]() -> bool { throw 42; }));
    EXPECT_TRUE(TQVRApplication::deliverSafely([] { return true; }));
    // Two texts for three calls: the call that returned true opened no box. The first text is the
    // exception's own, trailing space included.
    EXPECT_EQ(answer.texts, QStringList({QStringLiteral("Feld NAME darf nicht leer sein "),
                                         QStringLiteral("Es ist ein unerwarteter Fehler aufgetreten.")}));
}
