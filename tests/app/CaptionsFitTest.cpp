/*
 * Opens the program's windows and has the helpers of CaptionCheck.h report captions that are cut,
 * at the designed size, the minimum size and in part at a small screen's size. The fixture starts
 * a main window on its own program folder and registers one club, which other windows then find in
 * the global QVRVerein. Windows built by a factory are measured directly. A modal one blocks
 * inside its DoIt, so the measuring is queued beforehand, runs in the dialog's event loop, leaves
 * its findings in captured locals and closes the dialog. An empty problem list is a pass.
 */
#include "CaptionCheck.h"
#include "ProgrammOrdner.h"
#include "ShellTestSupport.h"

#include "app/U_CustomGridDialog.h"
#include "app/U_CustomGridEditDialog.h"
#include "app/FensterPlatz.h"
#include "app/U_CustomMainForm.h"
#include "app/U_Daten.h"
#include "app/U_DatenExportieren.h"
#include "app/U_DatenImportieren.h"
#include "app/U_DatenSichern.h"
#include "app/U_DatenUebernehmen.h"
#include "app/U_Datenzuruecksichern.h"
#include "app/U_HauptDialog.h"
#include "app/U_Info.h"
#include "app/U_Register.h"
#include "app/U_Suchen.h"
#include "app/U_Vereinsverwalten.h"
#include "app/SectionNavigator.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_Drucken.h"
#include "app/auswertung/U_GVZeitauswaehlen.h"
#include "app/auswertung/U_VormeldungZeitAuswaehlen.h"
#include "app/auswertung/U_EUERJournalSelector.h"
#include "app/auswertung/U_HaushaltplanungAuswahl.h"
#include "app/auswertung/U_KontenZeitAuswahlen.h"
#include "app/auswertung/U_SachkontenAuswaehlen.h"
#include "app/auswertung/U_SpenderSelector.h"
#include "app/auswertung/U_Spendenliste.h"
#include "app/buchung/U_AuslaendischBuchung.h"
#include "app/buchung/U_Buchung.h"
#include "app/buchung/U_BuchungInfo.h"
#include "app/buchung/U_Finanzkonten.h"
#include "app/inventar/U_Inventar.h"
#include "app/inventar/U_InventarVerteilen.h"
#include "app/inventar/U_Inventarliste.h"
#include "app/kontenplan/U_BKontoAuswaehlen.h"
#include "app/kontenplan/U_Inventarplan.h"
#include "app/kontenplan/U_Kontenauswaehlen.h"
#include "app/kontenplan/U_Kontenplan.h"
#include "app/kontenplan/U_KontenplanPDF.h"
#include "app/kontenplan/U_Kontenverwalten.h"
#include "app/kontenplan/U_KontoEroeffnen.h"
#include "app/kontenplan/U_Kostenstellen.h"
#include "app/kosten/U_Abrechnung.h"
#include "app/kosten/U_AbrechnungAusBuchhaltung.h"
#include "app/kosten/U_AbrechnungManuell.h"
#include "app/kosten/U_BKonten.h"
#include "app/kosten/U_Buchungliste.h"
#include "app/kosten/U_Kostenverteilen.h"
#include "app/kosten/U_Planung.h"
#include "app/kosten/U_PlanungHinzufuegen.h"
#include "app/spenden/U_Spend.h"
#include "app/spenden/U_SpendVerwalten.h"
#include "app/spenden/U_Spender.h"
#include "app/spenden/U_SpenderList.h"
#include "app/spenden/U_SpenderSuchen.h"
#include "app/stammdaten/U_Stammdaten.h"
#include "app/steuer/U_EUER.h"
#include "app/steuer/U_EUERInfo.h"
#include "app/steuer/U_EUERKonto.h"
#include "app/steuer/U_EUERKontoZuordnung.h"
#include "app/steuer/U_BMFInfo.h"
#include "app/steuer/U_Elster.h"
#include "app/steuer/U_ElsterErklaerung.h"
#include "app/steuer/ElsterStammdatenFelder.h"
#include "app/steuer/U_ElsterStammdaten.h"
#include "app/steuer/U_ElsterSondervorauszahlung.h"
#include "app/steuer/U_ElsterUStVoranmeldung.h"
#include "app/steuer/U_ZertifikatPasswort.h"
#include "platform/ui/report/ReportPreview.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"

#include <QComboBox>
#include <QStatusBar>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Every window of the program, each at its designed and at its minimum size,
// on a program folder with one club-year.
class CaptionsFitTest : public ::testing::Test
{
protected:
    // The order counts: the palette is saved before it is changed, the folder exists before the
    // program starts in it, and the answers to the first start are queued before the main window
    // is built.
    void SetUp() override
    {
        // The global club outlives a single test, so one left by an earlier test is dropped before
        // this start.
        QVRVerein.reset();
        // the program's palette: greyed texts as the user sees them
        palette = qApp->palette();
        // The palette belongs to the whole application, not to this fixture; the copy taken just
        // before lets TearDown put it back for the tests that follow.
        QVRUtils::SetReadableDisabledColors(*qApp);
        // A fatal failure here ends SetUp, and googletest then skips the test body but still runs
        // TearDown, where resetting the still empty window pointer does nothing.
        ASSERT_TRUE(ordner.anlegen());

        // The first start asks for a new club: the new-club dialog is checked as it comes.
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        // The callback measures the registration dialog while it is open and keeps the result in
        // registerProblems. It has to be queued first, because the dialog is modal and the test
        // gets no control until it is closed.
        vereinImNaechstenRegister(QStringLiteral("Turn- und Sportverein Musterstadt von 1890 e. V."),
                                  QStringLiteral("12"), QStringLiteral("3456"), QStringLiteral("78"),
                                  [this](TfrmRegister *dlg) { registerProblems = captionProblems(dlg); });
        window = std::make_unique<TfrmHauptDialog>();
        // A main window can exist although its start did not succeed, so the result is asked for
        // before the window is shown and used.
        ASSERT_TRUE(window->startErfolgreich());
        showActive(*window);
    }

    // Undoes SetUp in reverse: the window goes while the club it was started with still exists,
    // then the club, then the changed palette.
    void TearDown() override
    {
        window.reset();
        QVRVerein.reset();
        qApp->setPalette(palette);
    }

    QPalette palette;
    // Declared before the window, so that it is destroyed after it and the program folder outlasts
    // the window working in it.
    TProgrammOrdner ordner;
    std::unique_ptr<TfrmHauptDialog> window;
    // Filled during SetUp, because the dialog appears there, but judged in
    // MainWindowShowsEveryCaptionWhole, so a cut caption in it does not stop the other tests.
    QStringList registerProblems;
};

// Pairs a name with a function that builds a T when called, so a table can list many windows while
// none of them exists yet. T needs a default constructor. The name is kept as a pointer, which
// fits string literals. The window is handed on as a QWidget pointer, whose virtual destructor
// deletes the real type.
template <typename T>
std::pair<const char *, std::function<std::unique_ptr<QWidget>()>> fenster(const char *name)
{
    return {name, [] { return std::make_unique<T>(); }};
}

} // namespace

// Covers three things in turn: the registration dialog measured in SetUp, the main window itself,
// and the question that closing it brings up.
TEST_F(CaptionsFitTest, MainWindowShowsEveryCaptionWhole)
{
    EXPECT_TRUE(registerProblems.isEmpty()) << registerProblems.join(QLatin1Char('\n')).toStdString();
    const QStringList problems = captionProblemsAtDesignedAndMinimumSize(window.get(), QStringLiteral("Hauptfenster"));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    // the question when the program is closed; Abbrechen keeps it running
    QStringList frage;
    // Stays empty when the box has no label of the expected name, and the comparison after the
    // close then fails.
    QString text;
    // The close below waits inside a modal question. A timer of 0 ms set before it fires as soon
    // as that question's event loop runs, which is the moment when the box can be read, measured
    // and answered.
    QTimer::singleShot(0, [&] {
        // qobject_cast gives null both for a missing box and for one that is no QDialog, so one
        // assertion covers both. An ASSERT in a lambda leaves the lambda, not the test.
        auto *box = qobject_cast<QDialog *>(QVRMessageDialog);
        ASSERT_NE(box, nullptr);
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("Message")))
            text = label->text();
        frage = captionProblemsAtDesignedAndMinimumSize(box, QStringLiteral("Beenden-Frage"));
        // Ends the question with the result of Abbrechen. This makes the close below return, and
        // the last check of the test sees that the window stayed open.
        box->done(QVRUtils::mrCancel);
    });
    // Returns after the timer's lambda has answered the question, so text and frage are filled
    // from here on.
    window->close();
    EXPECT_EQ(text, QStringLiteral("Das Programm wird beendet!\n\nWollen Sie eine Datensicherung erstellen?"));
    EXPECT_TRUE(frage.isEmpty()) << frage.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(window->isVisible());
}

// These windows are built and measured without a modal loop, so no callback is needed; the loop
// deals with them one after another.
TEST_F(CaptionsFitTest, EveryDialogShowsEveryCaptionWhole)
{
    // The two version windows are written out as lambdas because their constructor takes a bool,
    // which the fenster template cannot pass on. Both states are measured.
    const std::pair<const char *, std::function<std::unique_ptr<QWidget>()>> fenster_[] = {
        fenster<TfrmDaten>("Daten verwalten"),
        fenster<TfrmDatenSichern>("Daten sichern"),
        fenster<TfrmDatenzuruecksichern>("Daten zurückspeichern"),
        fenster<TfrmDatenUebernehmen>("Datenübernahme"),
        fenster<TfrmDatenImportieren>("Daten importieren"),
        fenster<TfrmDatenExportieren>("Daten exportieren"),
        fenster<TfrmRegister>("Neuer Verein"),
        fenster<TfrmVereinsverwalten>("Vereinsjahre verwalten"),
        fenster<TfrmSuchen>("Suchen"),
        fenster<TfrmCustomDialog>("Dialog"),
        fenster<TfrmCustomGridDialog>("Auswahlliste"),
        fenster<TfrmCustomGridEditDialog>("Bearbeitungsliste"),
        fenster<TfrmCustomMainForm>("Abschnittsfenster"),
        {"Version", [] { return std::make_unique<TfrmInfo>(false); }},
        {"Version, neue Version", [] { return std::make_unique<TfrmInfo>(true); }},
    };
    for (const auto &[name, make] : fenster_) {
        // One window exists at a time: it is built here and destroyed at the end of the turn, so
        // no earlier window lies over the one being measured.
        std::unique_ptr<QWidget> w = make();
        // The names hold umlauts in UTF-8, hence fromUtf8 rather than fromLatin1. The name goes to
        // the checker and also into the failure text.
        const QStringList problems = captionProblemsAtDesignedAndMinimumSize(w.get(), QString::fromUtf8(name));
        EXPECT_TRUE(problems.isEmpty()) << name << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
        w->close();
    }
}

// Same course as EveryDialogShowsEveryCaptionWhole, for the tax windows. They are built after
// SetUp has registered the club, so one that reads the global club while being built finds it.
TEST_F(CaptionsFitTest, DeclarationWindowsShowEveryCaptionWhole)
{
    const std::pair<const char *, std::function<std::unique_ptr<QWidget>()>> fenster_[] = {
        fenster<TfrmElster>("Elster-Auswahl"),
        fenster<TfrmBMFInfo>("Wichtige Info"),
        fenster<TfrmElsterStammdaten>("Einstellungen in Elster"),
        fenster<TfrmZertifkatPasswort>("Zertifikat und Pin"),
        fenster<TfrmElsterUStVoranmeldung>("Umsatzsteuervoranmeldung"),
        fenster<TfrmElsterDauerfristverlaengerung>("Dauerfristverlängerung"),
        fenster<TfrmElsterSondervorauszahlung>("Sondervorauszahlung"),
    };
    for (const auto &[name, make] : fenster_) {
        std::unique_ptr<QWidget> w = make();
        // A cut caption is reported with EXPECT, so the loop goes on and one run names the
        // problems of the remaining windows too.
        const QStringList problems = captionProblemsAtDesignedAndMinimumSize(w.get(), QString::fromUtf8(name));
        EXPECT_TRUE(problems.isEmpty()) << name << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
        w->close();
    }
}

// The section windows and their dialogs open as the program opens them
// (modal, with the new club's chart of accounts), each checked once it is shown.
TEST_F(CaptionsFitTest, SectionWindowsShowEveryCaptionWhole)
{
    // Arguments for the DoIt calls below. The test does not look at what comes back in them;
    // nummer and id are set to 0 again before each window.
    int nummer = 0;
    int id = 0;
    double betrag = 0;
    QString text;
    // klasse is the class name the opened dialog must report. It catches the case that another
    // dialog, such as a message, comes up first and is measured in place of the intended window.
    const struct {
        const char *name;
        const char *klasse;
        std::function<void()> oeffnen;
    } fenster_[] = {
        {"Finanzkonten", "TfrmFinanzkonten", [&] { TfrmFinanzkonten::DoIt(nummer); }},
        {"Kontenplan", "TfrmKontenplan", [] { TfrmKontenplan::DoIt(); }},
        {"Konto eröffnen", "TfrmKontoEroeffnen", [] { TfrmKontoEroeffnen::DoIt(100); }},
        {"Kontenauswahl", "TfrmKontenauswaehlen", [&] { TfrmKontenauswaehlen::DoIt(12, nummer); }},
        {"Kostenstellenauswahl", "TfrmBKontoAuswaehlen", [&] { TfrmBKontoAuswaehlen::DoIt(1, nummer); }},
        {"Kostenstellen", "TfrmKostenstellen", [] { TfrmKostenstellen::DoIt(); }},
        {"Inventarplan", "TfrmInventarplan", [] { TfrmInventarplan::DoIt(); }},
        {"Kontenplan drucken", "TfrmKontenplanPDF", [] { TfrmKontenplanPDF::DoIt(); }},
        {"Kontenpläne verwalten", "TfrmKontenverwalten", [&] { TfrmKontenverwalten::DoIt(nummer); }},
        {"Laufende Buchhaltung", "TfrmBuchung", [&] {
             int kommvon = 0;
             TfrmBuchung::DoIt(kommvon, 100);
         }},
        {"Auslandsbuchung", "TfrmAuslaendischBuchung", [&] {
             // Start values for the dialog's figures. They last for this one call, and their
             // content afterwards does not matter because the dialog is rejected.
             double bmg = 0, ust = 0, vst = 0;
             bool manuell = false;
             TfrmAuslaendischBuchung::DoIt(bmg, ust, vst, manuell, text, true);
         }},
        {"Inventar", "TfrmInventar", [] {
             int kommvon = 0;
             TfrmInventar::DoIt(kommvon);
         }},
        {"Inventarliste", "TfrmInventarliste", [&] { TfrmInventarliste::DoIt(id, nummer, betrag); }},
        {"Inventar verteilen", "TfrmInventarverteilen", [] { TfrmInventarverteilen::DoIt(); }},
        {"Spenden", "TfrmSpendenVerwalten", [] { TfrmSpendenVerwalten::DoIt(); }},
        {"Spendenquittung", "TfrmSpend", [] { TfrmSpend::DoID(0); }},
        {"Spender", "TfrmSpender", [&] { TfrmSpender::DoIt(id, 3); }},
        {"Spenderliste", "TfrmSpenderListe", [&] { TfrmSpenderListe::DoIt(id); }},
        {"Spender suchen", "TfrmSpenderSuchen", [&] { TfrmSpenderSuchen::DoIt(id); }},
        {"Abrechnung", "TfrmAbrechnung", [&] {
             int kommvon = 0;
             TfrmAbrechnung::DoIt(kommvon, nummer);
         }},
        {"Abrechnung aus der Buchhaltung", "TfrmAbrechnungAusBuchhaltung",
         [] { TfrmAbrechnungAusBuchhaltung::DoIt(0, -1); }},
        {"Abrechnung manuell", "TfrmAbrechnungManuell", [&] {
             TfrmAbrechnungManuell::DoIt(0, QStringLiteral("Jugendabteilung"), id);
         }},
        {"Kostenstellenliste", "TfrmBKonten", [&] { TfrmBKonten::DoIt(nummer); }},
        {"Buchungsliste", "TfrmBuchungliste", [&] { TfrmBuchungliste::DoIt(id); }},
        {"Kosten verteilen", "TfrmKostenverteilen", [] { TfrmKostenverteilen::DoIt(); }},
        {"Planung", "TfrmPlanung", [&] {
             int kommvon = 0;
             TfrmPlanung::DoIt(kommvon, nummer);
         }},
        {"Planung hinzufügen", "TfrmPlanungHinzufuegen", [] { TfrmPlanungHinzufuegen::DoIt(0); }},
        {"Stammdaten", "TfrmStammdaten", [] {
             int kommvon = 0;
             TfrmStammdaten::DoIt(kommvon);
         }},
        {"EÜR Info", "TfrmEUERInfo", [] { TfrmEUERInfo::DOIT(); }},
        {"EÜR Zeile", "TfrmEuerKonto", [] { TfrmEuerKonto::DoIt(QStringLiteral("6004304")); }},
        {"EÜR Kontenzuordnung", "TfrmEUERKontoZuordnung",
         [] { TfrmEUERKontoZuordnung::DoIt(QStringLiteral("6004304")); }},
    };
    for (const auto &f : fenster_) {
        QStringList problems;
        QString geoeffnet;
        // Queued before oeffnen, which blocks until the dialog is closed. The lambda may hold
        // references to this turn's locals, since it runs before oeffnen returns and they are
        // still alive.
        whenShown<QDialog>([&, name = f.name](QDialog *dlg) {
            // metaObject is virtual, so this gives the real class of the dialog although it
            // arrives as a plain QDialog.
            geoeffnet = QString::fromLatin1(dlg->metaObject()->className());
            problems = captionProblemsAtDesignedAndMinimumSize(dlg, QString::fromUtf8(name));
            // the booking summary shows over the booking window
            if (geoeffnet == QLatin1String("TfrmBuchung")) {
                // A second modal level: TfrmBuchungInfo::DoIt below blocks in its turn, so its
                // check is queued first. It adds its findings to the same list, and its reject
                // brings control back into this outer callback.
                whenShown<TfrmBuchungInfo>([&](TfrmBuchungInfo *info) {
                    problems << captionProblemsAtDesignedAndMinimumSize(info, QStringLiteral("Buchung bestätigen"));
                    info->reject();
                });
                // The account number, title and amount are fixed sample values, so the summary has
                // text to show without a real booking being entered.
                TfrmBuchungInfo::DoIt(400, QStringLiteral("Mitgliedsbeiträge"), 1234.56);
            }
            // Ends the modal loop and thereby lets the oeffnen call below return; without it the
            // test would stand still here.
            dlg->reject();
        });
        // A dialog may have written its choice into these, so each window starts from 0 and not
        // from the result of the one before.
        nummer = 0;
        id = 0;
        f.oeffnen();
        // geoeffnet stays empty when no dialog was shown, so this also fails for a window that did
        // not open, where an empty problem list alone would look like a pass.
        EXPECT_EQ(geoeffnet, QString::fromLatin1(f.klasse)) << f.name;
        EXPECT_TRUE(problems.isEmpty()) << f.name << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
    }

    // The statement shows its notice before it opens (once the club chose its areas).
    {
        // A reference into the current club, so the flags set next are changed in the object the
        // dialog reads. Nothing here saves them to the database.
        StammdatenDTO &st = *QVRVerein->Stammdaten;
        st.IsEuerIZugeordnet = st.IsEuerVZugeordnet = st.IsEuerZZugeordnet = st.IsEuerWZugeordnet = 1;
        // Answers the notice and must be in place before DoIt, since that call blocks on the
        // notice first.
        MessageBoxAnswerer ok(QStringLiteral("&OK"));
        QStringList problems;
        // Tells a statement that was shown without problems from one that was not shown at all;
        // both leave the list empty.
        bool gezeigt = false;
        // Waits for the type TfrmEUER and not for a QDialog, because the notice comes up earlier
        // and must not be taken for the statement.
        whenShown<TfrmEUER>([&](TfrmEUER *dlg) {
            gezeigt = true;
            problems = captionProblemsAtDesignedAndMinimumSize(dlg, QStringLiteral("EÜR"));
            dlg->reject();
        });
        TfrmEUER::DoIt();
        EXPECT_TRUE(gezeigt);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }

    TReportPreview vorschau;
    // The preview has no DoIt here and gets its starting size from the test; the checker then
    // measures it like the other windows.
    vorschau.resize(800, 600);
    const QStringList problems = captionProblemsAtDesignedAndMinimumSize(&vorschau, QStringLiteral("Vorschau"));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The report windows and parameter dialogs as the program opens them, at
// their designed size, their minimum size and 1024 x 768.
TEST_F(CaptionsFitTest, ReportWindowsShowEveryCaptionWhole)
{
    // These live across the whole table and are not reset between the turns. The dialogs take them
    // as arguments, and the test does not read them back.
    int nummer = 0;
    int id = 0;
    bool haken = false;
    // Starts as a null pointer and is handed to the two dialogs that deal with a list of choices.
    std::unique_ptr<QStringList> liste;
    const struct {
        const char *name;
        const char *klasse;
        std::function<void()> oeffnen;
    } fenster_[] = {
        {"Auswertungen", "TfrmDrucken", [] { TfrmDrucken::DoIt(); }},
        {"Auswertung", "TfrmAuswertung", [] { TfrmAuswertung::DoIt(ncInventar); }},
        {"Journal auswählen", "TfrmKontenZeitAuswahlen", [&] { TfrmKontenZeitAuswahlen::DoIt(1, 1, nummer, id); }},
        {"Journal auswählen jährlich", "TfrmKontenZeitAuswahlen",
         [&] { TfrmKontenZeitAuswahlen::DoIt(2, 3, nummer, id); }},
        {"Sachkonten auswählen", "TfrmSachkontoAuswaehlen", [&] { TfrmSachkontoAuswaehlen::DoID(1, nummer); }},
        {"Zeitraum Monat", "TfrmGVZeitAuswaehlen", [&] { TfrmGVZeitAuswaehlen::DoIt(1, nummer); }},
        {"Zeitraum Quartal", "TfrmGVZeitAuswaehlen", [&] { TfrmGVZeitAuswaehlen::DoIt(2, nummer); }},
        {"Spendenliste", "TfrmSpendenliste", [&] { TfrmSpendenliste::DoIt(id, haken); }},
        {"Haushaltspläne", "TfrmHaushaltplanungAuswahl", [&] { TfrmHaushaltplanungAuswahl::DoIt(nummer, liste); }},
        {"Sammelspendenbescheinigung", "TfrmSpenderSelector", [&] { TfrmSpenderSelector::DoIt(liste); }},
        {"Voranmeldungszeitraum", "TfrmVormeldungZeitAuswaehlen",
         [&] { TfrmVormeldungZeitAuswaehlen::DoIt(1, nummer, haken); }},
        {"Voranmeldungszeitraum jährlich", "TfrmVormeldungZeitAuswaehlen",
         [&] { TfrmVormeldungZeitAuswaehlen::DoIt(3, nummer, haken); }},
        {"EÜR-Journal", "TfrmEuerJournalSelector", [&] { TfrmEuerJournalSelector::DoIt(nummer); }},
    };
    for (const auto &f : fenster_) {
        QStringList problems;
        QString geoeffnet;
        whenShown<QDialog>([&, name = f.name](QDialog *dlg) {
            geoeffnet = QString::fromLatin1(dlg->metaObject()->className());
            problems = captionProblemsAtDesignedAndMinimumSize(dlg, QString::fromUtf8(name));
            // This comes after the first measuring because it changes the size for good. Qt does
            // not shrink a widget below its minimum size, so a dialog with a larger minimum is
            // measured at that minimum.
            dlg->resize(1024, 768);
            // The prefix shows in the failure text that a caption was cut at this size and not at
            // the designed or minimum one.
            for (const QString &p : captionProblems(dlg))
                problems << QStringLiteral("1024 x 768: ") + p;
            dlg->reject();
        });
        f.oeffnen();
        EXPECT_EQ(geoeffnet, QString::fromLatin1(f.klasse)) << f.name;
        EXPECT_TRUE(problems.isEmpty()) << f.name << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
    }
}

// The income statement's period dialog is as high as its one group needs:
// 370 pixels for the months, 240 for the quarters.
TEST_F(CaptionsFitTest, PeriodDialogOfTheIncomeStatementHasTheHeightOfItsKind)
{
    // First the kind passed to DoIt, then the height expected for it in pixels.
    for (const auto &[art, hoehe] : {std::pair{1, 370}, std::pair{2, 240}}) {
        // The 0 stays if the dialog does not appear, and 0 is far from both expected heights, so
        // the height check fails then.
        int gezeigt = 0;
        QStringList problems;
        whenShown<TfrmGVZeitAuswaehlen>([&](TfrmGVZeitAuswaehlen *dlg) {
            // The height is read while the dialog is open; after DoIt has returned there is no
            // window left to ask.
            gezeigt = dlg->height();
            problems = captionProblems(dlg);
            dlg->reject();
        });
        int nummer = 0;
        TfrmGVZeitAuswaehlen::DoIt(art, nummer);
        // The tolerance of 6 allows 364 to 376 for the months and 234 to 246 for the quarters. The
        // two ranges lie far apart, so one kind cannot pass with the other's height.
        EXPECT_NEAR(gezeigt, hoehe, 6) << art;
        EXPECT_TRUE(problems.isEmpty()) << art << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
    }
}

// With a window manager the frame comes around the window: a window as
// large as the screen's free area shrinks until its frame fits it, and the
// section windows can shrink that far on a 1024 x 768 screen (free area
// 1024 x 736 below a panel, frame 4/28/4/4 px): their status line, which
// alone says that a split is unfinished, stays on the screen whole, and
// every caption stays whole.
TEST_F(CaptionsFitTest, WindowsWithTheirFrameFitTheScreensFreeArea)
{
    {
        TfrmBasicForm w;
        const QRect frei = w.screen()->availableGeometry();
        // The inner size is set to the full free area, which leaves no room for the frame; showing
        // the window must then bring it down.
        w.resize(frei.size());
        showActive(w);
        // shrunkBy takes the left and right margins from the width and the top and bottom margins
        // from the height.
        EXPECT_EQ(w.size(), frei.size().shrunkBy(FensterPlatz::rand(&w)));
        // The outer rectangle is put together from the frame's corner and the inner size plus the
        // margins, so the position is checked along with the size.
        EXPECT_TRUE(frei.contains(QRect(w.frameGeometry().topLeft(), w.size().grownBy(FensterPlatz::rand(&w)))));
    }

    // The margins are left 4, top 28, right 4 and bottom 4. From the free area of 1024 x 736 this
    // leaves 1024 - 8 = 1016 in width and 736 - 32 = 704 in height.
    const QSize passend = FensterPlatz::groesse({1024, 768}, {}, QMargins(4, 28, 4, 4), {1024, 768 - 32});
    // Fatal, because the section windows below are resized to this value and would be judged by a
    // wrong measure otherwise.
    ASSERT_EQ(passend, QSize(1016, 704));
    int kommvon = 0;
    int nummer = 0;
    const struct {
        const char *name;
        std::function<void()> oeffnen;
    } fenster_[] = {
        {"Laufende Buchhaltung", [&] { TfrmBuchung::DoIt(kommvon, 100); }},
        {"Inventar", [&] { TfrmInventar::DoIt(kommvon); }},
        {"Spendenquittung", [] { TfrmSpend::DoID(0); }},
        {"Abrechnung", [&] { TfrmAbrechnung::DoIt(kommvon, nummer); }},
        {"Planung", [&] { TfrmPlanung::DoIt(kommvon, nummer); }},
        {"Stammdaten", [&] { TfrmStammdaten::DoIt(kommvon); }},
    };
    for (const auto &f : fenster_) {
        QStringList problems;
        bool gezeigt = false;
        // The windows are taken by their common base class, since it provides the stbBottom that
        // is checked here.
        whenShown<TfrmCustomMainForm>([&](TfrmCustomMainForm *w) {
            gezeigt = true;
            // Checked before the resize, because Qt would stop at the minimum without a word: with
            // a minimum height of 720 a resize to 704 leaves 720.
            if (w->minimumWidth() > passend.width() || w->minimumHeight() > passend.height())
                problems << QStringLiteral("needs at least %1x%2").arg(w->minimumWidth()).arg(w->minimumHeight());
            w->resize(passend);
            // Delivers the waiting layout events, so that the geometry read next belongs to the
            // new size.
            QCoreApplication::sendPostedEvents();
            const QRect status = w->stbBottom->geometry();
            if (!w->stbBottom->isVisible() || status.bottom() >= w->height() || status.height() < w->stbBottom->sizeHint().height())
                problems << QStringLiteral("the status line is not whole at %1x%2").arg(w->width()).arg(w->height());
            problems << captionProblems(w);
            w->reject();
        });
        f.oeffnen();
        // The problem list is also empty when the window did not open, so the showing is checked
        // separately.
        EXPECT_TRUE(gezeigt) << f.name;
        EXPECT_TRUE(problems.isEmpty()) << f.name << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
    }
}

// The windows that outgrew a 1024 x 768 screen, as the program opens them:
// each fits it with every control reachable, the print centre by taking the
// screen's free area, and the Elster tax number shows whole in its field.
TEST_F(CaptionsFitTest, WindowsFitASmallScreenWithEveryControlReachable)
{
    int nummer = 0;
    bool haken = false;
    const struct {
        const char *name;
        const char *klasse;
        std::function<void()> oeffnen;
    } fenster_[] = {
        {"Auswertungen", "TfrmDrucken", [] { TfrmDrucken::DoIt(); }},
        {"Voranmeldungszeitraum", "TfrmVormeldungZeitAuswaehlen",
         [&] { TfrmVormeldungZeitAuswaehlen::DoIt(1, nummer, haken); }},
        {"Voranmeldungszeitraum jährlich", "TfrmVormeldungZeitAuswaehlen",
         [&] { TfrmVormeldungZeitAuswaehlen::DoIt(3, nummer, haken); }},
        {"Finanzkonten", "TfrmFinanzkonten", [&] { TfrmFinanzkonten::DoIt(nummer); }},
    };
    for (const auto &f : fenster_) {
        QStringList problems;
        QString geoeffnet;
        // Checks the dialog in its opened state and rejects it; the class name is kept so that a
        // wrong dialog is noticed after the call.
        whenShown<QDialog>([&](QDialog *dlg) {
            geoeffnet = QString::fromLatin1(dlg->metaObject()->className());
            // the print centre takes the free area of the screen it opens on
            // (the tests' screen is small too), on a small screen see below
            const QSize frei = dlg->screen()->availableGeometry().size();
            // TfrmDrucken is compared with the screen it is really on, because DoIt has fitted it
            // to that screen. The others go through the general small-screen check.
            if (geoeffnet != QLatin1String("TfrmDrucken"))
                problems << smallScreenProblems(dlg);
            else if (dlg->width() > frei.width() || dlg->height() > frei.height())
                problems << QStringLiteral("%1x%2 on a screen of %3x%4")
                                .arg(dlg->width()).arg(dlg->height()).arg(frei.width()).arg(frei.height());
            dlg->reject();
        });
        f.oeffnen();
        EXPECT_EQ(geoeffnet, QString::fromLatin1(f.klasse)) << f.name;
        EXPECT_TRUE(problems.isEmpty()) << f.name << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
    }

    // The print centre's designed size shrinks to a small screen's free area.
    {
        // Built directly and not through DoIt, so the test can give it screen areas of its own
        // choice and no modal loop is involved.
        TfrmDrucken drucken;
        const QSize entworfen = drucken.size();
        drucken.aufFlaecheBegrenzen(QSize(1024, 768 - 32));
        // The area of 1024 x 736 loses 8 in width and 32 in height for the frame, which gives 1016
        // x 704, the same as in the frame test above.
        EXPECT_EQ(drucken.size(), QSize(1024 - 8, 768 - 32 - 32));
        showActive(drucken);
        const QStringList problems = smallScreenProblems(&drucken);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        // Back to the designed size, so the second limit starts from the same state as the first.
        // An area of 1600 x 1200 must leave that size alone.
        drucken.resize(entworfen);
        drucken.aufFlaecheBegrenzen(QSize(1600, 1200));
        EXPECT_EQ(drucken.size(), entworfen);
    }

    // The tax number of 13 digits beside its button, at the designed size and the smallest.
    const auto ganz = [](QLineEdit *e) {
        // Asks the style how much room it leaves for text inside the field, since the widget's own
        // width includes the frame.
        QStyleOptionFrame opt;
        opt.initFrom(e);
        // initFrom does not fill in the line width. Without it the style could count the frame as
        // room for text and the check would be too generous.
        opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
        const QRect innen = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        // the field's inner margins, 2 on each side
        return e->fontMetrics().horizontalAdvance(e->text()) + 4 <= innen.width();
    };
    // Runs the same check for a dialog and the panel of fields inside it. The panel is passed
    // separately because the two dialogs hold it under different names.
    const auto steuernummer = [&](TfrmBasicForm &dlg, TElsterStammdatenFelder *felder, const char *name) {
        // Adds the dialog's name to failures inside this lambda, which two callers share.
        SCOPED_TRACE(name);
        showActive(dlg);
        felder->EditSteuerNr->setText(QStringLiteral("9198057508155"));
        // The button takes its share of the row. If it were hidden, the field would be wider than
        // the user sees it and the check would prove little.
        ASSERT_TRUE(felder->btnSteuernummer->isVisible());
        QStringList problems = smallScreenProblems(&dlg);
        EXPECT_TRUE(ganz(felder->EditSteuerNr)) << "designed: " << felder->EditSteuerNr->width();
        dlg.resize(dlg.minimumSizeHint());
        // The layout has to settle at the small size before the field is measured again.
        QApplication::processEvents();
        EXPECT_TRUE(ganz(felder->EditSteuerNr)) << "minimum: " << felder->EditSteuerNr->width();
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        // the typed number goes: Nein where the dialog asks
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        // The answerer stands before the close because a question about the changed number blocks
        // inside it.
        dlg.close();
    };
    {
        TfrmElsterStammdaten stammdaten;
        showActive(stammdaten);
        // Switches the dialog to editing first, as the check needs the button in panelEdit to be
        // visible.
        stammdaten.btnAendern->click();
        steuernummer(stammdaten, stammdaten.panelEdit, "Einstellungen in Elster");
    }
    {
        TfrmElsterUStVoranmeldung voranmeldung;
        // No click is needed beforehand here; the panel is checked as the window opens.
        steuernummer(voranmeldung, voranmeldung.panelStammdaten, "Umsatzsteuervoranmeldung");
    }
}

TEST_F(CaptionsFitTest, MessageBoxesShowTheirLinesWhole)
{
    // Two texts with \r as line break and one very short one, so both long lines and a nearly
    // empty box are measured.
    const QString texte[] = {
        QStringLiteral("Das Programm wird beendet!\r\rWollen Sie eine Datensicherung erstellen?"),
        QStringLiteral("Wollen Sie die bisher gebuchten Daten wirklich überschreiben?\r\r"
                       "Achtung: Die bisher gebuchten Daten gehen für immer verloren!"),
        QStringLiteral("OK"),
    };
    int nummer = 0;
    for (const QString &text : texte) {
        QStringList problems;
        // Gives Meldung-1 to Meldung-3, so a finding can be matched to its text.
        const QString name = QStringLiteral("Meldung-%1").arg(++nummer);
        // ShowMessageDialog blocks until the box is answered, so the measuring is set as a timer
        // first. The captured references stay valid because the call returns within this turn.
        QTimer::singleShot(0, [&] {
            // The global pointer is read inside the timer, when ShowMessageDialog has put the box
            // up; before the call it would not refer to this box.
            QWidget *box = QVRMessageDialog;
            ASSERT_NE(box, nullptr);
            problems = captionProblemsAtDesignedAndMinimumSize(box, name);
            qobject_cast<QDialog *>(box)->done(QVRUtils::mrCancel);
        });
        // Three buttons are asked for, so even the text OK has to share its box with a full button
        // row.
        QVRUtils::ShowMessageDialog(text, QVRUtils::mtConfirmation, QVRUtils::mbYesNoCancel);
        EXPECT_TRUE(problems.isEmpty()) << text.toStdString() << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
    }
}

// Tests the checker itself on one caption that is too long, one that fits and one with a raw line
// break. The children belong to the window on the stack, which deletes them.
TEST(CaptionCheck, ReportsCutCaptionsAndShownLineBreaks)
{
    QWidget window;
    window.resize(400, 300);
    auto *knopf = new TQVRButton(&window);
    // The report begins with the object name, which is how the assertion below recognises this
    // button.
    knopf->setObjectName(QStringLiteral("btnFest"));
    knopf->setCaption(QStringLiteral("Ausgewähltes Jahr &sichern"));
    // A width of 100 is too small for this caption, while the same size is enough for the short
    // one on the next button.
    knopf->setGeometry(10, 10, 100, 23);
    auto *passt = new TQVRButton(&window);
    passt->setCaption(QStringLiteral("&OK"));
    passt->setGeometry(10, 40, 100, 23);
    auto *label = new QLabel(&window);
    label->setObjectName(QStringLiteral("lblRoh"));
    label->setGeometry(10, 80, 380, 40);
    window.show();
    label->setText(QStringLiteral("Daten sichern\rSichern Sie die Daten."));  // not yet painted
    const QStringList problems = captionProblems(&window);
    // Two findings mean that the fitting button was not reported. Fatal, because the next lines
    // read the entries 0 and 1.
    ASSERT_EQ(problems.size(), 2) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems.at(0).startsWith(QStringLiteral("btnFest"))) << problems.at(0).toStdString();
    EXPECT_TRUE(problems.at(1).contains(QStringLiteral("shows a line break"))) << problems.at(1).toStdString();

    // a painted button grows to its caption where the window gives it no size
    EXPECT_GE(knopf->sizeHint().width(), knopf->shownFace().textWidth + 8);
    // A short caption leaves the hint at 100 x 23, so the growth checked above comes from the long
    // text.
    EXPECT_EQ(passt->sizeHint(), QSize(100, 23));
}

// Guards against a layout that makes room for tall content by squeezing the button column.
TEST(CaptionCheck, DialogButtonsKeepTheirHeightUnderTallContent)
{
    TfrmCustomDialog dlg;
    auto *hoch = new QWidget(dlg.panRight);
    hoch->setMinimumHeight(600);   // tall, yet within a screen of 768
    // The minimum height counts for the dialog's layout once the widget is in it; being a child of
    // the panel alone would not be enough.
    dlg.panRightLayout->addWidget(hoch);
    const QStringList problems = captionProblemsAtDesignedAndMinimumSize(&dlg);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    // The heights are read after the measuring, so they hold for the size in which it left the
    // dialog. 23 is the button height used in the test above as well.
    EXPECT_GE(dlg.btnOK->height(), 23);
    EXPECT_GE(dlg.btnAbbrechen->height(), 23);
    dlg.close();
}
