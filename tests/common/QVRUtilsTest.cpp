#include "common/ui/QVRButton.h"
#include "common/ui/QVREdit.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace QVRUtils;

namespace {

struct SeenBox
{
    QString title;
    QStringList captions;
    QColor background;
    bool globalSet = false;
    bool allAqua = true;
};

// Runs the message box and acts on it once it is shown.
int runBox(const QString &text, int kind, int buttons, SeenBox &seen,
           const std::function<void(QDialog *, const QList<TQVRButton *> &)> &act)
{
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen.title = dialog->windowTitle();
        seen.background = dialog->palette().color(QPalette::Window);
        seen.globalSet = QVRMessageDialog == dialog;
        const QList<TQVRButton *> list = dialog->findChildren<TQVRButton *>();
        for (TQVRButton *b : list) {
            seen.captions << b->caption();
            seen.allAqua = seen.allAqua && b->color() == QColor(148, 206, 236);
        }
        act(dialog, list);
    });
    return ShowMessageDialog(text, kind, buttons);
}

TQVRButton *byCaption(const QList<TQVRButton *> &list, const QString &caption)
{
    for (TQVRButton *b : list)
        if (b->caption() == caption)
            return b;
    return nullptr;
}

TEST(QVRUtils, MessageBoxButtonsAnswerWithTheirResult)
{
    struct Case
    {
        int kind;
        int buttons;
        const char *press;
        int result;
        const char *title;
        QStringList captions;
    };
    const Case cases[] = {
        {mtConfirmation, mbYesNo, "&Nein", mrNo, "Bestätigen", {"&Ja", "&Nein"}},
        {mtConfirmation, mbYesNoCancel, "&Ja", mrYes, "Bestätigen", {"&Ja", "&Nein", "Abbrechen"}},
        {mtWarning, mbOKCancel, "Abbrechen", mrCancel, "Warnung", {"OK", "Abbrechen"}},
        {mtError, mbOK, "OK", mrOk, "Fehler", {"OK"}},
        {mtInformation, mbOK, "OK", mrOk, "Informationen", {"OK"}},
    };
    for (const Case &c : cases) {
        SeenBox seen;
        const int result = runBox(QStringLiteral("Text"), c.kind, c.buttons, seen,
                                  [&](QDialog *, const QList<TQVRButton *> &list) {
                                      TQVRButton *b = byCaption(list, QString::fromUtf8(c.press));
                                      ASSERT_NE(b, nullptr);
                                      QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
                                  });
        EXPECT_EQ(result, c.result) << c.press;
        EXPECT_EQ(seen.title, QString::fromUtf8(c.title));
        EXPECT_EQ(seen.captions, c.captions);
        EXPECT_TRUE(seen.globalSet);
        EXPECT_TRUE(seen.allAqua);
        EXPECT_EQ(seen.background, QColor(166, 202, 240));
        EXPECT_EQ(QVRMessageDialog, nullptr);
    }
}

TEST(QVRUtils, MessageBoxClosedWithoutButtonAnswersCancel)
{
    SeenBox seen;
    const int closed = runBox(QStringLiteral("Text"), mtConfirmation, mbYesNo, seen,
                              [](QDialog *dialog, const QList<TQVRButton *> &) { dialog->close(); });
    EXPECT_EQ(closed, mrCancel);
    const int escaped = runBox(QStringLiteral("Text"), mtConfirmation, mbYesNo, seen,
                               [](QDialog *dialog, const QList<TQVRButton *> &) {
                                   QTest::keyClick(dialog, Qt::Key_Escape);
                               });
    EXPECT_EQ(escaped, mrCancel);
}

TEST(QVRUtils, MessageBoxShowsTextAndKeysReachFirstButton)
{
    SeenBox seen;
    QString shown;
    const int result = runBox(QStringLiteral("Buchung <b>speichern</b>?"), mtConfirmation, mbYesNo, seen,
                              [&](QDialog *dialog, const QList<TQVRButton *> &list) {
                                  for (QLabel *l : dialog->findChildren<QLabel *>())
                                      if (!l->text().isEmpty())
                                          shown = l->text();
                                  QTest::keyClick(list.first(), Qt::Key_Space);
                              });
    EXPECT_EQ(result, mrYes);
    EXPECT_EQ(shown, QStringLiteral("Buchung <b>speichern</b>?"));
}

TEST(QVRUtils, MessageBoxShowsTheLinesOfCarriageReturnTexts)
{
    const struct { const char *text; QStringList lines; } cases[] = {
        {"Das Programm wird beendet!\r\rWollen Sie eine Datensicherung erstellen?",
         {"Das Programm wird beendet!", "", "Wollen Sie eine Datensicherung erstellen?"}},
        {"Zeile 1\r\nZeile 2", {"Zeile 1", "Zeile 2"}},
    };
    for (const auto &c : cases) {
        SeenBox seen;
        QString shown;
        int labelHeight = 0;
        int lineHeight = 0;
        runBox(QString::fromUtf8(c.text), mtConfirmation, mbYesNo, seen,
               [&](QDialog *dialog, const QList<TQVRButton *> &list) {
                   auto *label = dialog->findChild<QLabel *>(QStringLiteral("Message"));
                   shown = label->text();
                   labelHeight = label->height();
                   lineHeight = label->fontMetrics().height();
                   list.last()->click();
               });
        EXPECT_EQ(shown.split(QLatin1Char('\n')), c.lines) << c.text;
        EXPECT_GE(labelHeight, int(c.lines.size()) * lineHeight) << c.text;
    }
}

TEST(QVRUtils, DelphiColorSwapsRedAndBlue)
{
    EXPECT_EQ(DelphiColor(15780518), QColor(166, 202, 240));
    EXPECT_EQ(DelphiColor(255), QColor(255, 0, 0));
    EXPECT_EQ(DelphiColor(65535), QColor(255, 255, 0));
}

TEST(QVRUtils, FieldMarksColourEditsAndSetTheirHint)
{
    QLineEdit line;
    TQVREdit amount;
    QPlainTextEdit memo;
    const QColor normal = QApplication::palette().color(QPalette::Base);
    for (QWidget *w : std::initializer_list<QWidget *>{&line, &amount, &memo}) {
        MarkFieldRed(w, QStringLiteral("Pflichtfeld"));
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(255, 0, 0));
        EXPECT_EQ(w->toolTip(), QStringLiteral("Pflichtfeld"));
        MarkFieldYellow(w, QStringLiteral("Hinweis"));
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(255, 255, 0));
        EXPECT_EQ(w->toolTip(), QStringLiteral("Hinweis"));
        MarkFieldRed(w, QString());
        EXPECT_EQ(w->palette().color(QPalette::Base), normal);
        EXPECT_TRUE(w->toolTip().isEmpty());
    }
    QLabel label;
    label.setToolTip(QStringLiteral("bleibt"));
    MarkFieldRed(&label, QStringLiteral("x"));
    EXPECT_EQ(label.toolTip(), QStringLiteral("bleibt"));
    MarkFieldRed(nullptr, QStringLiteral("x"));
}

TEST(QVRUtils, SetFieldFormatsReachesDirectlyOwnedDatasets)
{
    QObject owner;
    auto *cds = new TClientDataSet(&owner);
    TField *datum = cds->addField(QStringLiteral("DATUM"), TFieldType::Date);
    TField *zeit = cds->addField(QStringLiteral("ZEIT"), TFieldType::DateTime);
    TField *betrag = cds->addField(QStringLiteral("BETRAG"), TFieldType::BCD);
    TField *satz = cds->addField(QStringLiteral("SATZ"), TFieldType::Float);
    TField *nummer = cds->addField(QStringLiteral("NUMMER"), TFieldType::Integer);
    TField *text = cds->addField(QStringLiteral("TEXT"), TFieldType::String, 20);
    QObject inner(&owner);
    auto *nested = new TClientDataSet(&inner);
    TField *deep = nested->addField(QStringLiteral("BETRAG"), TFieldType::Float);

    SetFieldFormats(&owner, QStringLiteral("dd.mm.yyyy"), QStringLiteral("+###,##0.00;-###,##0.00;0"));
    EXPECT_EQ(datum->displayFormat(), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(zeit->displayFormat(), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(betrag->displayFormat(), QStringLiteral("+###,##0.00;-###,##0.00;0"));
    EXPECT_EQ(satz->displayFormat(), QStringLiteral("+###,##0.00;-###,##0.00;0"));
    EXPECT_TRUE(nummer->displayFormat().isEmpty());
    EXPECT_TRUE(text->displayFormat().isEmpty());
    EXPECT_TRUE(deep->displayFormat().isEmpty());
}

TEST(QVRUtils, StringToListSplitsOlderRecords)
{
    EXPECT_EQ(StringToList(QStringLiteral("a|||b|||c")), (QStringList{"a", "b"}));
    EXPECT_EQ(StringToList(QStringLiteral("|||x|||")), (QStringList{"", "x"}));
    EXPECT_TRUE(StringToList(QStringLiteral("abc")).isEmpty());
    EXPECT_TRUE(StringToList(QString()).isEmpty());
    EXPECT_EQ(StringToList(QStringLiteral("a||||||b")), (QStringList{"a", ""}));
}

TEST(QVRUtils, TextHelpers)
{
    const std::pair<const char *, const char *> signs[] = {
        {"12,50-", "-12,50"}, {"5-", "-5"}, {"-", "-"}, {"12,50", "12,50"}, {"", ""}, {"3+", "+3"}, {"4-+", "+4-"}};
    for (const auto &[in, out] : signs)
        EXPECT_EQ(SignToFront(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;

    EXPECT_EQ(PadWithBlanks(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    EXPECT_EQ(PadWithBlanks(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(PadWithZeros(QStringLiteral("12345"), 3), QStringLiteral("123"));
    EXPECT_EQ(PadWithZeros(QStringLiteral("7"), 3), QStringLiteral("007"));
    EXPECT_EQ(PadWithZeros(QStringLiteral("12"), 5), QStringLiteral("00012"));
    EXPECT_EQ(PadWithZeros(QStringLiteral("123"), 3), QStringLiteral("123"));
    EXPECT_EQ(PadWithZeros(QStringLiteral("7"), 0), QString());
    EXPECT_EQ(PadWithBlanks(QStringLiteral("7"), -2), QString());
}

TEST(QVRUtils, NumberTexts)
{
    const std::pair<const char *, double> numbers[] = {
        {"1.234,56", 1234.56}, {"-0,5", -0.5}, {"abc", 0}, {"", 0}, {"12.345.678", 12345678},
        {"-1.000", -1000}, {"999,5", 999.5},
        // a full stop outside a thousands position makes no number (no factor 100)
        {"12.50", 0}, {"1.23,4", 0}, {"1234.567", 0}, {".500", 0}, {"1,234.5", 0}, {"1.2345", 0}};
    for (const auto &[text, value] : numbers)
        EXPECT_DOUBLE_EQ(TextToFloat(QString::fromUtf8(text)), value) << text;

    EXPECT_EQ(FloatToIntText(2.5), QStringLiteral("3"));
    EXPECT_EQ(FloatToIntText(-2.5), QStringLiteral("-3"));
    EXPECT_EQ(FloatToIntText(1234567.4), QStringLiteral("1234567"));
    EXPECT_EQ(FloatToDotText(1234.5), QStringLiteral("1234.50"));
    EXPECT_EQ(FloatToDotText(0.125), QStringLiteral("0.13"));
    EXPECT_EQ(FloatToDotText(-1000000), QStringLiteral("-1000000.00"));

    const std::pair<double, const char *> cents[] = {
        {0.125, "12"}, {0.375, "38"}, {-3.07, "07"}, {12.5, "50"}, {1.99, "99"}, {0.05, "05"}, {7, "00"}};
    for (const auto &[value, text] : cents)
        EXPECT_EQ(CentsText(value), QString::fromUtf8(text)) << value;
}

TEST(QVRUtils, ProgramVersionHasFourParts)
{
    const QString v = GetProgramVersion();
    EXPECT_EQ(v.split(QLatin1Char('.')).size(), 4) << v.toStdString();
    EXPECT_EQ(v, QStringLiteral("%1.%2.%3.%4")
                     .arg(QVR_VERSION_MAJOR)
                     .arg(QVR_VERSION_MINOR)
                     .arg(QVR_VERSION_PATCH)
                     .arg(QVR_VERSION_TWEAK));
}

TEST(QVRVariable, GlobalsStartEmpty)
{
    EXPECT_EQ(QVREditionYear, 2015);
    EXPECT_EQ(QVRMessageDialog, nullptr);
    EXPECT_FALSE(QVRUpdateGestartet);
}

} // namespace
