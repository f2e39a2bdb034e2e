/*
 * Runs the main window and the dialogs it opens against a program folder that each fixture test
 * gets anew. Modal dialogs block the line that opens them, so a test first registers what the next
 * dialog shall do, then triggers it, and checks the collected results once the call has returned.
 * The current club-year lives in the global QVRVerein, which is cleared before and after each
 * fixture test. Several tests run the start a second time on the database that the first start
 * filled.
 */
#include "ShellTestSupport.h"
#include "ProgrammOrdner.h"
#include "PaintCounter.h"
#include "VereinAnlegen.h"

#include "app/QVRDateiDialog.h"
#include "app/U_DatenSichern.h"
#include "app/U_HauptDialog.h"
#include "app/U_Register.h"
#include "app/U_Vereinsverwalten.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_Drucken.h"
#include "reports/U_CustomDruckForm.h"
#include "tests/reports/GoldenBericht.h"
#include "app/VereinJahrListe.h"
#include "app/stammdaten/U_Stammdaten.h"
#include "bookkeeping/BO_Verein.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRSpeedButton.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Verein.h"
#include "data/DorvoIni.h"
#include "platform/dataset/FirebirdEarlyStart.h"

#include <QAbstractEventDispatcher>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Creates one club-year in the next new-club dialog.
void createInNextRegister(const QString &name, const QString &n2, const QString &n3)
{
    // The first number part is fixed at "12", so callers vary the other two. This has to run
    // before the code that opens the dialog, because it prepares the next one rather than filling
    // one already open.
    vereinImNaechstenRegister(name, QStringLiteral("12"), n2, n3);
}

// Owns the program folder and at most one main window. A test calls startWithClub() first, unless
// it wants to see the start itself fail.
class MainWindowTest : public ::testing::Test
{
protected:
    // A club-year left in the global would let a test begin with a current club, so it is dropped
    // before the folder is set up. When the assertion fails, the test body is skipped, but
    // TearDown still runs.
    void SetUp() override
    {
        QVRVerein.reset();
        ASSERT_TRUE(ordner.anlegen());
    }
    void TearDown() override
    {
        // The window goes first, while its folder and the current club-year still exist. The
        // prepared file dialog answer and the global outlive the fixture and would otherwise reach
        // the next test.
        window.reset();
        QVRDateiDialog::setAntwort({});
        QVRVerein.reset();
    }

    // Starts the window on the empty database, creating the club-year "TSV".
    void startWithClub()
    {
        // Lives until the end of this function, so it covers message boxes of the start. A test
        // that expects a question later sets up its own answerer.
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        // Must come before the window is built: the constructor runs the start, finds no club-year
        // and opens the new-club dialog inside itself.
        createInNextRegister(QStringLiteral("TSV"), QStringLiteral("3456"), QStringLiteral("78"));
        window = std::make_unique<TfrmHauptDialog>();
        ASSERT_TRUE(window->startErfolgreich());
    }

    // Adds a club-year of 2015 beside the window's back. The selection box shows it after
    // aktualisieren(), so tests call that next. The ID should fit the number as the dialog would
    // form it: 12-9999-99 goes with 151999999.
    std::shared_ptr<VereinDTO> addClub(int id, const QString &name, const QString &nummer)
    {
        return vereinAnlegen(id, 2015, name, nummer);
    }

    // Path of the data file written when a club-year is left or the program closes. It depends on
    // year, club type and number, not on the name, so it can be asked for a club-year that is no
    // longer the current one.
    QString datenDatei(const VereinDTO &v) const
    {
        return VereinBO::getSicherungsDatei(ordner.path() + QStringLiteral("/data/"), v.RegisterJahr, v.VereinType->ID,
                                            v.Nummer);
    }

    // Declared before the window so that it is destroyed after it, even if TearDown did not get to
    // release the window.
    TProgrammOrdner ordner;
    std::unique_ptr<TfrmHauptDialog> window;
};

TEST_F(MainWindowTest, EmptyDatabaseAsksForANewClubAndShowsItSelected)
{
    startWithClub();
    ASSERT_TRUE(QVRVerein);
    // The ID joins the two-digit year, the club type and the last two number parts: 15, 1, 3456
    // and 78 give 151345678. The leading 12 does not enter it.
    EXPECT_EQ(QVRVerein->ID, 151345678);
    EXPECT_EQ(QVRVerein->Nummer, QStringLiteral("12-3456-78"));
    // One entry for the club-year and, behind it, the entry that creates a new one.
    EXPECT_EQ(window->cmbVerein->count(), 2);
    EXPECT_EQ(window->cmbVerein->currentText(), QStringLiteral("2015 | TSV"));
    EXPECT_EQ(window->cmbVerein->itemText(1), QStringLiteral("Neuer Verein"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QVR Vereins-Dorvo 2015 - TSV - Hauptmenue"));
    // Sections without windows stay disabled; the data hub and the fixed buttons work.
    EXPECT_TRUE(window->btnSicherung->isEnabled());
    EXPECT_TRUE(window->btnJahrverwalten->isEnabled());
    EXPECT_TRUE(window->btnAuswertung->isEnabled()) << "the print centre is registered";
    EXPECT_TRUE(window->btnBuchhaltung->isEnabled()) << "the booking section is registered";

    // Runs only on request through the environment and checks nothing about the picture. The wait
    // for exposure comes before the grab so that the window is laid out and on the screen when it
    // is saved.
    if (qEnvironmentVariableIsSet("QVR_SCREENSHOT")) {
        if (qEnvironmentVariableIsSet("QVR_SCREENSHOT_BILD")) {
            window->imgHinterground->setPixmap(QPixmap(qEnvironmentVariable("QVR_SCREENSHOT_BILD")));
            window->imgHinterground->show();
        }
        window->resize(1280, 860);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->grab().save(qEnvironmentVariable("QVR_SCREENSHOT"));
        window->hide();
    }
}

// Started with the engine ahead, the window builds its widgets while the
// database opens; shown at its smallest size, it looks as one started without.
TEST_F(MainWindowTest, StartedWithTheEngineAheadTheWindowLooksAsWithout)
{
    // Leaves a club-year in the database, so the second window further down starts without opening
    // the new-club dialog.
    startWithClub();
    // Captures the fixture, not the window, so the same steps serve whichever window is current.
    // Both runs use one fixed size, since images of different sizes would never compare equal.
    const auto gezeigt = [this] {
        window->resize(1000, 700);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QImage bild = window->grab().toImage();
        window->hide();
        return bild;
    };
    const QImage ohne = gezeigt();
    // Assigning directly would build the new window while the old one is still alive, as
    // make_unique runs before the old pointer is released. The reset ends the first window before
    // the second start begins.
    window.reset();
    window = std::make_unique<TfrmHauptDialog>(TDBXDAOFacotry::vorstartBeginnen(ordner.path()));
    ASSERT_TRUE(window->startErfolgreich());
    // Compares the content of the images, so a single differing pixel fails the test.
    EXPECT_TRUE(gezeigt() == ohne);
}

// While the engine started ahead attaches, the window paints its controls
// once, unseen, so that its first paint on the screen finds their fonts and
// the style's pictures loaded; without an engine started ahead there is no
// such wait. Either way it is not shown before the start is done.
TEST_F(MainWindowTest, StartedWithTheEngineAheadTheWindowPaintsItselfUnseenWhileTheEngineAttaches)
{
    startWithClub();
    for (const bool vorstart : {false, true}) {
        window.reset();
        // A new counter for each pass, so paints of the first start cannot count for the second.
        TPaintCounter paints;
        // Installed on the application object, the filter sees the events of each widget,
        // including those that do not exist yet. It is removed right after the constructor, so
        // what is counted happened during the start.
        qApp->installEventFilter(&paints);
        window = std::make_unique<TfrmHauptDialog>(vorstart ? TDBXDAOFacotry::vorstartBeginnen(ordner.path()) : nullptr);
        qApp->removeEventFilter(&paints);
        ASSERT_TRUE(window->startErfolgreich());
        EXPECT_FALSE(window->isVisible());
        if (vorstart)
            EXPECT_GT(paints.count, 0);
        else
            EXPECT_EQ(paints.count, 0);
        DBXDAOFacotry->vorlesenAuslassen();
    }
}

// The engine started ahead holds the database idle through the start; the
// main window's first paint, once the program waits for the user, gives it
// its word (here, alone on the screen, to read ahead), and it lets go.
TEST_F(MainWindowTest, StartedWithTheEngineAheadTheWindowsFirstPaintLetsItReadAhead)
{
    startWithClub();
    window.reset();
    window = std::make_unique<TfrmHauptDialog>(TDBXDAOFacotry::vorstartBeginnen(ordner.path()));
    ASSERT_TRUE(window->startErfolgreich());
    // Counts the connections that are not the engine's own system ones. The connection asking is
    // itself among them, so 2 means one more is held and 1 means it has gone. A failed query gives
    // -1, which matches neither expectation.
    const auto anmeldungen = [] {
        QSqlQuery q(DBXDAOFacotry->sccAktDorvo);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0")) || !q.next())
            return -1;
        return q.value(0).toInt();
    };
    // The early start works beside this thread, so counting before it has finished could give
    // either number.
    DBXDAOFacotry->vorstartAbwarten();
    EXPECT_EQ(anmeldungen(), 2) << "held, nothing asked of it yet";

    TPaintCounter paints;
    window->installEventFilter(&paints);
    window->resize(1000, 700);
    window->show();
    // the event loop until it waits after the paint
    for (bool gemalt = false; !gemalt;) {
        QEventLoop loop;
        // aboutToBlock comes when the dispatcher has run out of work, which is the moment the
        // program waits for the user. If no paint has arrived by then, another pass follows. The
        // loop object is the receiver, so the connection ends with it.
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            gemalt = paints.count > 0;
            loop.quit();
        });
        // Gives the loop something to handle in each pass before it reaches its wait.
        QTimer::singleShot(0, &loop, [] {});
        loop.exec();
    }
    window->removeEventFilter(&paints);
    // Being told to go on does not mean that the reading ahead is done; the second wait lets the
    // extra connection close before it is counted.
    DBXDAOFacotry->vorstartAbwarten();
    EXPECT_EQ(anmeldungen(), 1);
    window->hide();
}

TEST_F(MainWindowTest, MasterDataButtonOpensTheMasterDataWindowOfTheCurrentClubYear)
{
    startWithClub();
    ASSERT_TRUE(window->btnStammdaten->isEnabled());
    QString verein;
    QString titel;
    // Registered before the click, because the click returns only after the window has closed.
    // Caption and club name are copied out here, since the form may no longer exist when they are
    // checked.
    whenShown<TfrmStammdaten>([&](TfrmStammdaten *frm) {
        verein = frm->lblVereinName->text();
        titel = frm->windowTitle();
        frm->btnEnden->click();
    });
    window->btnStammdaten->click();
    EXPECT_EQ(verein, QStringLiteral("TSV"));
    EXPECT_TRUE(titel.contains(QStringLiteral("Stammdaten verwalten"))) << titel.toStdString();
    // No modal window may be left behind, as it would block the main window.
    EXPECT_FALSE(QApplication::activeModalWidget());
}

// "Auswertungen" opens the print centre; its chart tile previews the new club's chart.
TEST_F(MainWindowTest, ReportsButtonOpensThePrintCentreAndItsTilesTheReports)
{
    startWithClub();
    ASSERT_TRUE(window->btnAuswertung->isEnabled());
    bool kontenplan = false;
    QString text;
    // The report is opened, inspected and exported while the print centre is still up. The PDF has
    // to be read inside the inner block, because its temporary folder is deleted there. value(0)
    // yields an empty text when there is no page, so the later checks fail instead of the access.
    whenShown<TfrmDrucken>([&](TfrmDrucken *d) {
        QTest::mouseClick(d->kachel(QStringLiteral("btnVollstaendigerKontenplan")), Qt::LeftButton);
        if (TfrmAuswertung *w = TfrmAuswertung::instance()) {
            kontenplan = w->reportForm() && w->reportForm()->Titel() == QStringLiteral("Kontenplan");
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("k.pdf"));
            if (w->reportForm() && w->reportForm()->Report()->exportPdf(pdf))
                text = GoldenBericht::seitenText(pdf).value(0);
        }
        // Stands outside the condition so that the print centre closes even when no report
        // appeared; otherwise the click on btnAuswertung would not return.
        d->btnOK->click();
    });
    window->btnAuswertung->click();
    EXPECT_TRUE(kontenplan);
    EXPECT_TRUE(text.contains(QStringLiteral("TSV")));
    EXPECT_TRUE(text.contains(QStringLiteral("Kasse")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("1 von \\d+"))));
    // the evaluation window lives on beside the main window
    ASSERT_NE(TfrmAuswertung::instance(), nullptr);
    EXPECT_TRUE(TfrmAuswertung::instance()->isVisible());
    // The evaluation window is a single shared instance that outlives the print centre, so it is
    // released here before the next test can find it.
    TfrmAuswertung::Freigeben();
}

// The background picture is decoded once, behind the start, and only where it
// is shown: the main window and the print centre show the same pixmap; with
// the pictures switched off in the INI file nothing is read.
TEST_F(MainWindowTest, BackgroundPictureIsDecodedOnceAndOnlyWhereItIsShown)
{
    // Picture and INI file must be in place before startWithClub(), since the start reads the
    // setting.
    const QString bilder = ordner.path() + QStringLiteral("/pictures");
    ASSERT_TRUE(QDir().mkpath(bilder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVR_SOURCE_DIR "/resources/pictures/hintergrund.png"),
                            bilder + QStringLiteral("/hintergrund.png")));
    QFile ini(DorvoIni::dateiName(ordner.path() + QLatin1Char('/')));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[QVR_Dorvo]\r\nHitergrundBilder=0\r\n");
    ini.close();
    startWithClub();
    ASSERT_FALSE(QVRHitergrundBilder);
    // Three steps make the empty pixmap below meaningful: the first run of events lets a pending
    // decode begin, the pool is then waited for, and the second run delivers a result. Without
    // them the pixmap could be empty merely because the picture had not arrived.
    QCoreApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->imgHinterground->isHidden());
    EXPECT_TRUE(window->imgHinterground->pixmap().isNull()) << "decoded though not shown";

    // The switch is a global that the window looks at in aktualisieren(), so setting it alone
    // shows nothing.
    QVRHitergrundBilder = true;
    window->aktualisieren();
    EXPECT_FALSE(window->imgHinterground->isHidden());
    // The picture is delivered later through the event loop, hence the polling with a limit of ten
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->imgHinterground->pixmap().isNull(); }, 10000));
    EXPECT_EQ(window->imgHinterground->pixmap().size(), QSize(1600, 1000));
    // Two pixmaps have the same cache key when they share their data, so equal keys prove one
    // decoding where equal pixels would not. If the label is missing, the 0 stays and the
    // comparison fails.
    qint64 druckzentrum = 0;
    whenShown<TfrmDrucken>([&](TfrmDrucken *d) {
        if (auto *bild = d->findChild<QLabel *>(QStringLiteral("imgDrucken")))
            druckzentrum = bild->pixmap().cacheKey();
        d->btnOK->click();
    });
    window->btnAuswertung->click();
    EXPECT_EQ(druckzentrum, window->imgHinterground->pixmap().cacheKey()) << "decoded a second time";
    TfrmAuswertung::Freigeben();
}

TEST_F(MainWindowTest, SectionButtonsClearTheHeaderAtTheMinimumSizeAndKeepTheirOffsetsWhenLarger)
{
    startWithClub();
    window->show();
    const QList<QWidget *> kopf = {window->lblVerein, window->cmbVerein, window->lblVereinsType, window->btnupdate,
                                   window->imglogo};
    // Direct children only, so speed buttons nested in other panels are not measured: their
    // geometry would refer to a different parent.
    const QList<TQVRSpeedButton *> knoepfe = window->panHaupt->findChildren<TQVRSpeedButton *>(
        QString(), Qt::FindDirectChildrenOnly);
    // The minimum size is the tight case in which header and buttons could meet; the larger one
    // shows that the offsets do not stretch with the window.
    for (const QSize groesse : {window->minimumSize(), QSize(1280, 1000)}) {
        window->resize(groesse);
        // A window system may apply a resize later, so the geometry is read only after the size
        // has arrived.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == groesse; }));
        ASSERT_EQ(window->size(), groesse);
        const QRect flaeche = window->panHaupt->rect();
        for (TQVRSpeedButton *b : knoepfe) {
            // This button belongs to the header list above and would be found to intersect itself.
            if (b == window->btnupdate)
                continue;
            EXPECT_EQ(b->alignment(), taCenter) << b->objectName().toStdString();
            EXPECT_TRUE(flaeche.contains(b->geometry())) << b->objectName().toStdString();
            for (QWidget *k : kopf)
                EXPECT_FALSE(b->geometry().intersects(k->geometry()))
                    << b->objectName().toStdString() << " / " << k->objectName().toStdString();
            EXPECT_FALSE(b->geometry().intersects(window->bvlCenter->geometry())) << b->objectName().toStdString();
        }
        // The rows keep their designed distance to the centre panel.
        EXPECT_EQ(window->bvlCenter->y() - window->btnQVR->y(), 152);
        // Offsets are taken between top edges: btnQVR starts 152 above the centre panel's top and
        // btnBeenden 340 below it, at both sizes.
        EXPECT_EQ(window->btnBeenden->y() - window->bvlCenter->y(), 340);
        EXPECT_EQ(window->btnQVR->x() - window->bvlCenter->x(), 556);
    }
    // Large enough: the centre panel is centred again.
    EXPECT_EQ(window->bvlCenter->y(), (window->panHaupt->height() - window->bvlCenter->height()) / 2);
    window->hide();
}

TEST_F(MainWindowTest, CancellingTheNewClubDialogEndsTheProgram)
{
    // The cancel happens inside the constructor. The window object still exists afterwards, but
    // reports itself as ended and leaves no current club-year.
    whenShown<TfrmRegister>([](TfrmRegister *dlg) { dlg->btnAbbrechen->click(); });
    window = std::make_unique<TfrmHauptDialog>();
    EXPECT_TRUE(window->beendet());
    EXPECT_FALSE(window->startErfolgreich());
    EXPECT_FALSE(QVRVerein);
}

TEST_F(MainWindowTest, SwitchingWritesThePreviousClubYearsDataFileOnlyOnAChange)
{
    startWithClub();
    // Keeps the first club-year alive after the switch has replaced QVRVerein; its file path is
    // still needed then.
    const std::shared_ptr<VereinDTO> tsv = QVRVerein;
    addClub(151999999, QStringLiteral("Chor"), QStringLiteral("12-9999-99"));
    window->aktualisieren();
    // TSV, Chor and the entry for a new club.
    ASSERT_EQ(window->cmbVerein->count(), 3);
    EXPECT_EQ(QVRVerein->ID, tsv->ID);

    // The entry of the current club-year: nothing is written.
    const int tsvIndex = window->cmbVerein->findData(tsv->ID);
    // Qt sends activated for a choice by the user, not for setCurrentIndex, so the tests emit it
    // themselves. Here the index already is the current one.
    emit window->cmbVerein->activated(tsvIndex);
    EXPECT_FALSE(QFile::exists(datenDatei(*tsv)));

    const int chorIndex = window->cmbVerein->findData(151999999);
    // Index first, signal second, the order in which a real choice happens.
    window->cmbVerein->setCurrentIndex(chorIndex);
    emit window->cmbVerein->activated(chorIndex);
    EXPECT_TRUE(QFile::exists(datenDatei(*tsv)));
    EXPECT_EQ(QVRVerein->ID, 151999999);
    EXPECT_EQ(window->cmbVerein->currentText(), QStringLiteral("2015 | Chor"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QVR Vereins-Dorvo 2015 - Chor - Hauptmenue"));
}

TEST_F(MainWindowTest, WithoutACurrentClubYearTheFirstOfTheListBecomesCurrentAndComplete)
{
    startWithClub();
    // The year 2014 puts this club-year ahead of TSV in the list, so the expected choice differs
    // from the one that was current before. Its ID begins with 14 accordingly.
    vereinAnlegen(141999999, 2014, QStringLiteral("Chor"), QStringLiteral("12-9999-99"));
    QVRVerein.reset();
    window->aktualisieren();
    ASSERT_TRUE(QVRVerein);
    EXPECT_EQ(QVRVerein->ID, 141999999);
    EXPECT_EQ(window->cmbVerein->currentText(), QStringLiteral("2014 | Chor"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QVR Vereins-Dorvo 2014 - Chor - Hauptmenue"));
    // Checks the parts hanging on the club-year, not just the fields a list entry needs: its type
    // with a designation, its master data and its tax office.
    EXPECT_FALSE(QVRVerein->VereinType->Bezeichnung.isEmpty());
    EXPECT_EQ(QVRVerein->Stammdaten->ID, 1);
    EXPECT_EQ(QVRVerein->Finanzamt->ID, 1);
}

TEST_F(MainWindowTest, CancelledNewClubEntryReselectsTheCurrentClubYear)
{
    startWithClub();
    whenShown<TfrmRegister>([](TfrmRegister *dlg) { dlg->btnAbbrechen->click(); });
    // The entry for a new club is the last one: with two entries it has index 1, and after the
    // cancel the box must return to TSV at index 0.
    const int neu = window->cmbVerein->count() - 1;
    window->cmbVerein->setCurrentIndex(neu);
    emit window->cmbVerein->activated(neu);
    EXPECT_EQ(window->cmbVerein->currentText(), QStringLiteral("2015 | TSV"));
    EXPECT_EQ(QVRVerein->ID, 151345678);
}

TEST_F(MainWindowTest, CloseQuestionCancelKeepsNoClosesAndYesOffersTheBackupFirst)
{
    startWithClub();
    window->show();
    {
        // The block ends this answerer before the next one with a different answer is created. Its
        // texts also show that exactly one question was asked.
        MessageBoxAnswerer abbrechen(QStringLiteral("&Abbrechen"));
        EXPECT_FALSE(window->close());
        ASSERT_EQ(abbrechen.texts.size(), 1);
        EXPECT_TRUE(abbrechen.texts.first().contains(QStringLiteral("Wollen Sie eine Datensicherung erstellen?")));
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(QFile::exists(datenDatei(*QVRVerein)));

    bool backupShown = false;
    // The backup dialog is cancelled, yet the window closes and the data file is written: the
    // backup is an offer, not a condition.
    whenShown<TfrmDatenSichern>([&](TfrmDatenSichern *dlg) {
        backupShown = true;
        dlg->btnAbbrechen->click();
    });
    {
        MessageBoxAnswerer ja(QStringLiteral("&Ja"));
        EXPECT_TRUE(window->close());
    }
    EXPECT_TRUE(backupShown);
    EXPECT_TRUE(QFile::exists(datenDatei(*QVRVerein)));
}

TEST_F(MainWindowTest, NoToTheCloseQuestionWritesTheDataFileAndCloses)
{
    startWithClub();
    window->show();
    // Stays in scope until the end of the test, so the question that close() raises meets it.
    MessageBoxAnswerer nein(QStringLiteral("&Nein"));
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QFile::exists(datenDatei(*QVRVerein)));
}

TEST_F(MainWindowTest, ClubYearIdsFollowTheNumberAndNeverCollide)
{
    struct Fall {
        int typ;
        QString teil2, teil3;
        qint64 id;
    };
    // Type 2 with 1 and 0 gives 15, 2, 1, 0, thus 15210. The others yield -1: a letter, an empty
    // part, and a sign are refused, and 99999 with 999 would form 15199999999, which does not fit
    // a 32-bit ID.
    for (const Fall &f : {Fall{1, "3456", "78", 151345678}, Fall{2, "1", "0", 15210}, Fall{1, "34a", "1", -1},
                          Fall{1, "", "1", -1}, Fall{1, "99999", "999", -1}, Fall{1, "+1", "2", -1}})
        EXPECT_EQ(TfrmRegister::vereinID(2015, f.typ, f.teil2, f.teil3), f.id) << f.teil2.toStdString();

    startWithClub();
    // 12-345-678 forms the same ID as 12-3456-78; 56-789 the template's 15156789.
    MessageBoxAnswerer nein(QStringLiteral("&Nein"));
    int zweite = -1, vorlage = -1;
    createInNextRegister(QStringLiteral("Zweiter"), QStringLiteral("345"), QStringLiteral("678"));
    // DoIt returns 1 on success and hands the new ID back through its argument. Each call uses up
    // the entry prepared just before it.
    ASSERT_EQ(TfrmRegister::DoIt(zweite), 1);
    createInNextRegister(QStringLiteral("Dritter"), QStringLiteral("56"), QStringLiteral("789"));
    ASSERT_EQ(TfrmRegister::DoIt(vorlage), 1);
    EXPECT_NE(zweite, 151345678);
    EXPECT_NE(vorlage, 15156789);
    EXPECT_NE(zweite, vorlage);
    // The collision changes the ID alone: the number is stored as entered, and the club-year that
    // already held the ID is untouched.
    EXPECT_EQ(VereinBO::getInstance()->getVerein(zweite)->Nummer, QStringLiteral("12-345-678"));
    EXPECT_EQ(VereinBO::getInstance()->getVerein(151345678)->Name, QStringLiteral("TSV"));
}

TEST_F(MainWindowTest, NewClubDialogRefusesDuplicatesAndBadNumbers)
{
    startWithClub();
    // One case for each reason to refuse: the number TSV already has, a letter in the second part,
    // and a slash in the first. The last case ends in 79 so that it cannot fail as a duplicate
    // instead.
    for (const auto &teile : {QStringList{"12", "3456", "78"}, QStringList{"12", "34x", "78"},
                              QStringList{"1/2", "3456", "79"}}) {
        // Created anew in each pass, so its count of messages starts at zero.
        MessageBoxAnswerer ok(QStringLiteral("&OK"));
        bool nochOffen = false;
        whenShown<TfrmRegister>([&](TfrmRegister *dlg) {
            registerAusfuellen(dlg, QStringLiteral("TSV"), teile[0], teile[1], teile[2]);
            dlg->btnOK->click();
            // Gives a closing that was merely posted the chance to happen before the visibility is
            // read. The dialog is then cancelled, which is why DoIt returns 2.
            QCoreApplication::processEvents();
            nochOffen = dlg->isVisible();
            dlg->btnAbbrechen->click();
        });
        int id = -1;
        EXPECT_EQ(TfrmRegister::DoIt(id), 2);
        EXPECT_TRUE(nochOffen);
        EXPECT_EQ(ok.texts.size(), 1) << teile.join('-').toStdString();
    }
    EXPECT_EQ(VereinBO::getInstance()->getVereinList().count(), 1);
}

TEST_F(MainWindowTest, DeletingTheCurrentClubYearLeavesTheProgramOnAnotherOne)
{
    startWithClub();
    addClub(151999999, QStringLiteral("Chor"), QStringLiteral("12-9999-99"));
    window->aktualisieren();
    MessageBoxAnswerer ja(QStringLiteral("&Ja"));
    whenShown<TfrmVereinsverwalten>([](TfrmVereinsverwalten *dlg) {
        // Moves to the row of the current club-year, so that the one being deleted is the one the
        // program is working on.
        ASSERT_TRUE(dlg->cdsJahr->positionieren(151345678));
        dlg->btnLoeschen->click();
        // Posted instead of clicked at once, so the dialog is left after the handler has returned
        // and the event loop has run again.
        QTimer::singleShot(0, dlg->btnAbbrechen, [dlg] { dlg->btnAbbrechen->click(); });
    });
    window->btnJahrverwalten->click();
    ASSERT_TRUE(QVRVerein);
    EXPECT_EQ(QVRVerein->ID, 151999999);
    EXPECT_EQ(window->cmbVerein->count(), 2);
    EXPECT_EQ(window->cmbVerein->currentText(), QStringLiteral("2015 | Chor"));
}

TEST_F(MainWindowTest, DeletingTheLastClubYearDisablesOpenAndCancel)
{
    startWithClub();
    MessageBoxAnswerer ja(QStringLiteral("&Ja"));
    bool oeffnen = true, abbrechen = true;
    whenShown<TfrmVereinsverwalten>([&](TfrmVereinsverwalten *dlg) {
        dlg->btnLoeschen->click();
        oeffnen = dlg->btnOK->isEnabled();
        abbrechen = dlg->btnAbbrechen->isEnabled();
        // With both buttons disabled a click would have no effect, so the dialog is ended
        // directly; otherwise DoIt would not return.
        dlg->done(2);
    });
    std::shared_ptr<VereinDTO> gewaehlt;
    TfrmVereinsverwalten::DoIt(gewaehlt);
    EXPECT_FALSE(oeffnen);
    EXPECT_FALSE(abbrechen);
    EXPECT_EQ(VereinBO::getInstance()->getVereinList().count(), 0);
}

TEST(DatenSichern, ProposesNameYearAndTimeAndKeepsTheNameAFileName)
{
    // A fixed time makes the proposal predictable. The year in the name is the club-year 2014,
    // independent of the date 2015 behind it.
    const QDateTime zeit(QDate(2015, 3, 3), QTime(14, 5));
    EXPECT_EQ(TfrmDatenSichern::dateiVorschlag(QStringLiteral("TSV"), 2014, zeit),
              QStringLiteral("TSV_2014_sicherung_03.03.2015_14_05.xqvr"));
    // A slash in the club name would split the proposal into folder and file, so it becomes an
    // underscore.
    EXPECT_EQ(TfrmDatenSichern::dateiVorschlag(QStringLiteral("A/B"), 2014, zeit),
              QStringLiteral("A_B_2014_sicherung_03.03.2015_14_05.xqvr"));
    // The ending is added when the name has none; an ending typed by the user, here .csv, is kept.
    EXPECT_EQ(QVRDateiDialog::mitEndung(QStringLiteral("/tmp/x"), QStringLiteral(".xqvr")), QStringLiteral("/tmp/x.xqvr"));
    EXPECT_EQ(QVRDateiDialog::mitEndung(QStringLiteral("/tmp/x.csv"), QStringLiteral(".xqvr")), QStringLiteral("/tmp/x.csv"));
}

} // namespace
