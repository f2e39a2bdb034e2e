/*
 * Drives the club-year dialog and the new-club dialog through their real widgets, against a
 * database in a program folder set up for each test. DoIt blocks while its dialog is open, so a
 * test first registers a whenShown handler, which clicks through the dialog while DoIt waits;
 * results are captured in locals and mostly checked after it returns. DoIt reports 1 when it hands
 * a club-year out and 2 when it was cancelled. The current club-year QVRVerein and the DAO factory
 * are shared by the whole process, so the fixture resets both around each test.
 */
#include "ShellTestSupport.h"
#include "ProgrammOrdner.h"
#include "VereinAnlegen.h"

#include "app/QVRDateiDialog.h"
#include "app/U_Register.h"
#include "app/U_Vereinsverwalten.h"
#include "app/VereinJahrListe.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/FruehereInstallation.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRSpeedButton.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Verein.h"
#include "data/DorvoIni.h"

#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Creates the club-year "Chor" 34-5678-90 (ID 151567890) in the next new-club dialog.
void chorImNaechstenRegister()
{
    // Only prepares the input, so it has to run before the click or DoIt that opens the dialog.
    // The expected ID is made of 15 for the year, a 1 and the last six digits 567890; the leading
    // 34 does not show up in it.
    vereinImNaechstenRegister(QStringLiteral("Chor"), QStringLiteral("34"), QStringLiteral("5678"), QStringLiteral("90"));
}

// A program folder with the empty level-32 database, opened by the program's factory.
class VereinsverwaltenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder has to exist before the factory opens the database in it. A failed ASSERT
        // here makes gtest skip the test body, while TearDown still runs.
        QVRVerein.reset();
        ASSERT_TRUE(ordner.anlegen());
        ASSERT_TRUE(TDBXDAOFacotry::createInstance()->DataModuleCreate());
    }
    void TearDown() override
    {
        // The club-year is let go before the factory it was loaded through; the folder object is a
        // member and outlives both.
        QVRVerein.reset();
        TDBXDAOFacotry::freeInstance();
    }

    // The ID is passed in and not derived here, so callers keep it in step with year and number:
    // 2015 and 12-3456-78 go with 151345678, 2014 with 141345678.
    std::shared_ptr<VereinDTO> addClub(int id, int jahr, const QString &name, const QString &nummer)
    {
        return vereinAnlegen(id, jahr, name, nummer);
    }

    TProgrammOrdner ordner;
};

TEST_F(VereinsverwaltenTest, OpeningTheSameClubsPreviousYearAsksNothingAndReturnsIt)
{
    // The previous year of the current club: same number and type, one year earlier.
    addClub(141345678, 2014, QStringLiteral("TSV"), QStringLiteral("12-3456-78"));
    QVRVerein = addClub(151345678, 2015, QStringLiteral("TSV"), QStringLiteral("12-3456-78"));
    ASSERT_TRUE(QVRVerein);

    // Stays in place for the whole test: an unexpected question would be answered and recorded in
    // ja.texts, which must still be empty at the end.
    MessageBoxAnswerer ja(QStringLiteral("&Ja"));
    bool positioniert = false;
    whenShown<TfrmVereinsverwalten>([&](TfrmVereinsverwalten *dlg) {
        // Read before the selection is moved, because it checks that the dialog opens on the
        // current club-year.
        positioniert = dlg->cdsJahr->ausgewaehlteID() == 151345678;
        dlg->cdsJahr->positionieren(141345678);
        dlg->btnOK->click();
    });
    std::shared_ptr<VereinDTO> gewaehlt;
    EXPECT_EQ(TfrmVereinsverwalten::DoIt(gewaehlt), 1);
    EXPECT_TRUE(positioniert);
    ASSERT_TRUE(gewaehlt);
    EXPECT_EQ(gewaehlt->ID, 141345678);
    EXPECT_EQ(gewaehlt->RegisterJahr, 2014);
    EXPECT_TRUE(ja.texts.isEmpty()) << ja.texts.join('|').toStdString();
    // The current club-year is switched by the caller, not by the dialog.
    EXPECT_EQ(QVRVerein->ID, 151345678);
}

TEST_F(VereinsverwaltenTest, CancelKeepsTheCurrentClubYear)
{
    QVRVerein = addClub(151345678, 2015, QStringLiteral("TSV"), QStringLiteral("12-3456-78"));
    addClub(151999999, 2015, QStringLiteral("Chor"), QStringLiteral("12-9999-99"));
    whenShown<TfrmVereinsverwalten>([](TfrmVereinsverwalten *dlg) {
        // Moves the selection off the current club-year first, so the test shows that a mere
        // selection is not handed out on cancel.
        dlg->cdsJahr->positionieren(151999999);
        dlg->btnAbbrechen->click();
    });
    std::shared_ptr<VereinDTO> gewaehlt;
    EXPECT_EQ(TfrmVereinsverwalten::DoIt(gewaehlt), 2);
    EXPECT_FALSE(gewaehlt);
}

TEST_F(VereinsverwaltenTest, NewClubAfterTheListBecameEmptyEnablesOpenAndCancelAgain)
{
    QVRVerein = addClub(151345678, 2015, QStringLiteral("TSV"), QStringLiteral("12-3456-78"));

    struct Zustand {
        // Starting with true makes the checks on the empty list fail if the handler never ran; for
        // the state after creation the -1 in ausgewaehlt does the same.
        bool oeffnen = true, abbrechen = true, loeschen = true;
    };
    Zustand leer, nachNeu;
    int ausgewaehlt = -1;
    whenShown<TfrmVereinsverwalten>([&](TfrmVereinsverwalten *dlg) {
        {
            // The block limits this answer to the deletion; the later question about a takeover
            // needs the opposite button.
            MessageBoxAnswerer ja(QStringLiteral("&Ja"));
            dlg->btnLoeschen->click();
        }
        // The only club-year has just been deleted, so there is nothing to open and nothing to
        // return to.
        leer = {dlg->btnOK->isEnabled(), dlg->btnAbbrechen->isEnabled(), dlg->btnLoeschen->isEnabled()};

        chorImNaechstenRegister();
        {
            MessageBoxAnswerer nein(QStringLiteral("&Nein")); // no takeover from an earlier program
            dlg->btnNeu->click();
        }
        nachNeu = {dlg->btnOK->isEnabled(), dlg->btnAbbrechen->isEnabled(), dlg->btnLoeschen->isEnabled()};
        ausgewaehlt = dlg->cdsJahr->ausgewaehlteID();
        // A click on a disabled button does nothing and DoIt would never return; done(0) ends the
        // dialog so that the checks below can report the failure.
        if (dlg->btnOK->isEnabled())
            dlg->btnOK->click();
        else
            dlg->done(0);
    });
    std::shared_ptr<VereinDTO> gewaehlt;
    const int ergebnis = TfrmVereinsverwalten::DoIt(gewaehlt);

    EXPECT_FALSE(leer.oeffnen);
    EXPECT_FALSE(leer.abbrechen);
    EXPECT_FALSE(leer.loeschen);
    EXPECT_TRUE(nachNeu.oeffnen);
    EXPECT_TRUE(nachNeu.abbrechen);
    EXPECT_TRUE(nachNeu.loeschen);
    EXPECT_EQ(ausgewaehlt, 151567890);
    EXPECT_EQ(ergebnis, 1);
    ASSERT_TRUE(gewaehlt);
    EXPECT_EQ(gewaehlt->ID, 151567890);
    EXPECT_EQ(gewaehlt->Nummer, QStringLiteral("34-5678-90"));
}

TEST_F(VereinsverwaltenTest, CancelAfterDeletingAndCreatingReturnsTheNewClubYear)
{
    // The current club-year is gone; Abbrechen hands the selected new one out.
    QVRVerein = addClub(151345678, 2015, QStringLiteral("TSV"), QStringLiteral("12-3456-78"));
    whenShown<TfrmVereinsverwalten>([](TfrmVereinsverwalten *dlg) {
        {
            MessageBoxAnswerer ja(QStringLiteral("&Ja"));
            dlg->btnLoeschen->click();
        }
        chorImNaechstenRegister();
        {
            MessageBoxAnswerer nein(QStringLiteral("&Nein"));
            dlg->btnNeu->click();
        }
        dlg->btnAbbrechen->click();
    });
    std::shared_ptr<VereinDTO> gewaehlt;
    // The same button gives 2 while the current club-year still exists; here that one was deleted,
    // so the result is 1 and the new club-year is handed out.
    EXPECT_EQ(TfrmVereinsverwalten::DoIt(gewaehlt), 1);
    ASSERT_TRUE(gewaehlt);
    EXPECT_EQ(gewaehlt->ID, 151567890);
}

} // namespace

namespace {

// The dialogs' push buttons carry the aqua preset with the modern face; the
// help button's caption is centred; the left column fits the greeting's words.
TEST_F(VereinsverwaltenTest, DialogButtonsAndLeftColumnHaveTheDesignedLook)
{
    QVRVerein = addClub(151345678, 2015, QStringLiteral("TSV"), QStringLiteral("12-3456-78"));
    // Uses EXPECT and prints the object name, so one run reports every deviating button and
    // colour.
    auto aqua = [](TQVRButton *b) {
        EXPECT_EQ(b->color(), QColor(148, 206, 236)) << b->objectName().toStdString();
        EXPECT_EQ(b->lightColor(), QColor(212, 230, 252)) << b->objectName().toStdString();
        EXPECT_EQ(b->shadowColor(), QColor(0, 0, 0)) << b->objectName().toStdString();
        EXPECT_EQ(b->buttonStyle(), bsModern) << b->objectName().toStdString();
    };

    TfrmRegister reg;
    reg.show();
    // The label and panel sizes measured below are settled only once the window is really on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reg));
    aqua(reg.btnOK);
    aqua(reg.btnAbbrechen);
    EXPECT_EQ(reg.sbtHilfe->alignment(), taCenter);
    const QStringList zeilen = reg.lblTitel->text().split(QLatin1Char('\n'));
    // Must be an ASSERT, since the next check indexes into the list.
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_EQ(zeilen[1], QStringLiteral("Vereins-Dorvo"));
    // Measured in the label's own font, so the required width follows the fonts installed on the
    // machine instead of a fixed pixel count.
    const int wort = QFontMetrics(reg.lblTitel->font()).horizontalAdvance(QStringLiteral("Buchhaltungsprogramm"));
    EXPECT_GE(reg.lblTitel->contentsRect().width(), wort);
    // rect() is in the panel's own coordinates and geometry() in those of the label's parent, so
    // the comparison holds as long as the label sits directly in panLeft.
    EXPECT_TRUE(reg.panLeft->rect().contains(reg.lblTitel->geometry()));
    reg.hide();

    // Buttons a dialog adds itself get the same face.
    whenShown<TfrmVereinsverwalten>([&](TfrmVereinsverwalten *dlg) {
        aqua(dlg->btnLoeschen);
        aqua(dlg->btnNeu);
        aqua(dlg->btnOK);
        dlg->btnAbbrechen->click();
    });
    std::shared_ptr<VereinDTO> gewaehlt;
    TfrmVereinsverwalten::DoIt(gewaehlt);
}

// The club's name goes into every declaration: a character it cannot carry is
// refused at entry and no club-year is made.
TEST_F(VereinsverwaltenTest, NewClubRefusesANameTheDeclarationsCannotCarry)
{
    // Shown directly instead of through DoIt: show() returns at once, and the dialog can still be
    // inspected after the refused OK.
    TfrmRegister reg;
    reg.show();
    ASSERT_GE(reg.lucVereinstype->count(), 1);
    reg.lucVereinstype->setCurrentIndex(0);
    reg.dbeVereinsname->setText(QStringLiteral("Fest 🎉"));
    // The number is filled in completely, so the name is what the refusal has to be about.
    reg.editNummer1->setText(QStringLiteral("12"));
    reg.editNummer2->setText(QStringLiteral("3456"));
    reg.editNummer3->setText(QStringLiteral("78"));
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    reg.btnOK->click();
    ASSERT_EQ(ok.texts.size(), 1);
    // The character lies beyond U+FFFF and takes two QChars (D83C DF89) in a QString; the message
    // has to name the whole code point and not one half.
    EXPECT_TRUE(ok.texts[0].startsWith(QStringLiteral("Im Feld \"Vereinsname\" steht das Zeichen \"🎉\" (U+1F389)")))
        << ok.texts[0].toStdString();
    EXPECT_TRUE(reg.isVisible());
    EXPECT_EQ(reg.iVereinID, -1);
    // Asks the database as well, so a club-year stored in spite of the message would be noticed.
    EXPECT_FALSE(VereinBO::getInstance()->getVerein(QStringLiteral("12-3456-78"), reg.lucVereinstype->currentData().toInt(),
                                                    QVREditionYear));
}

// The new-club dialog looks for the previous year's automatic data file in the
// earlier installation's folder set in the INI file.
TEST_F(VereinsverwaltenTest, NewClubTakesThePreviousYearFromTheConfiguredFolder)
{
    QTemporaryDir programm;
    QTemporaryDir frueher;
    const QString altProgrammPfad = QVRProgrammPfad;
    // Has to be set before the INI file is written, because the file's name is derived from this
    // path.
    QVRProgrammPfad = programm.path() + "/";
    {
        QFile ini(DorvoIni::dateiName(QVRProgrammPfad));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The %1 goes into the file literally and stands for the year: asked for 2014, the folder
        // becomes QVRXA2014/, as the ASSERT below confirms. Leaving the block closes the file, so
        // its content is on disk before it is read.
        ini.write("[Datenuebernahme]\r\nOrdner=" + frueher.filePath(QStringLiteral("QVRXA%1")).toUtf8() + "\r\n");
    }
    const QString ordner = frueher.filePath(QStringLiteral("QVRXA2014/"));
    ASSERT_EQ(FruehereInstallation::ordner(2014), ordner);
    ASSERT_TRUE(QDir().mkpath(ordner + QStringLiteral("data")));
    addClub(141345678, 2014, QStringLiteral("TSV"), QStringLiteral("12-3456-78"));
    // Exports the 2014 club-year to the place where the new-club dialog will look for it; an empty
    // result means that it worked.
    ASSERT_EQ(VereinBO::getInstance()->savetoFile(
                  141345678, FruehereInstallation::datenDatei(ordner, 2014, 1, QStringLiteral("12-3456-78"))),
              QString());
    int dateiDialoge = 0;
    // Stands in for the file dialog: it counts the requests and returns no file name, which
    // amounts to cancelling.
    QVRDateiDialog::setAntwort([&](const QVRDateiDialog::TAnfrage &) {
        ++dateiDialoge;
        return QString();
    });

    struct Fall {
        QString name, teil1, teil2, teil3;
        int id;
        bool gefunden;
    };
    const Fall faelle[] = {
        {QStringLiteral("TSV"), QStringLiteral("12"), QStringLiteral("3456"), QStringLiteral("78"), 151345678, true},
        // No file for this club: the program search opens; cancelling it keeps the new club-year.
        {QStringLiteral("Chor"), QStringLiteral("34"), QStringLiteral("5678"), QStringLiteral("90"), 151567890, false},
    };
    // Counter and answerer start afresh in each round, so messages of the first club cannot
    // satisfy the checks for the second.
    for (const Fall &f : faelle) {
        dateiDialoge = 0;
        MessageBoxAnswerer ja(QStringLiteral("&Ja"));
        vereinImNaechstenRegister(f.name, f.teil1, f.teil2, f.teil3);
        int id = -1;
        EXPECT_EQ(TfrmRegister::DoIt(id), 1) << f.name.toStdString();
        EXPECT_EQ(id, f.id);
        const QString texte = ja.texts.join(QLatin1Char('|'));
        // Comparing with f.gefunden checks both directions: TSV must show the success message and
        // not the other one, Chor the reverse.
        EXPECT_EQ(texte.contains(QStringLiteral("Datenübernahme wird erfolgreich durchgeführt")), f.gefunden)
            << texte.toStdString();
        EXPECT_EQ(texte.contains(QStringLiteral("wurden keine Daten aus dem Jahr 2014 gefunden")), !f.gefunden)
            << texte.toStdString();
        EXPECT_EQ(dateiDialoge, f.gefunden ? 0 : 1);
        EXPECT_TRUE(VereinBO::getInstance()->getVerein(f.id));
    }
    // Both settings are process-wide and the fixture does not reset them, so they are put back
    // here for later tests.
    QVRDateiDialog::setAntwort({});
    QVRProgrammPfad = altProgrammPfad;
}

} // namespace
