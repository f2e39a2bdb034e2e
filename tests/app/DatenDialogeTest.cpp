/*
 * Works the data dialogs by mouse clicks and compares messages, files and database content
 * afterwards. The fixture provides a database with one club-year of 2015, a new data-access
 * factory and two temporary folders. Before a click a test installs DateiAntworten for the file
 * dialog and a MessageBoxAnswerer for the message boxes; both record what was asked, and a click
 * returns once the whole exchange is over. UebernahmeTest and ImportTest add earlier club-years
 * and backup files written by the program's own save. The dialogs find club, factory and program
 * path in globals, so SetUp has to set these before a dialog is built.
 */
#include "SchemaDatabase.h"
#include "VereinAnlegen.h"
#include "ShellTestSupport.h"

#include "app/QVRDateiDialog.h"
#include "app/StatusLeiste.h"
#include "app/U_Daten.h"
#include "app/U_DatenExportieren.h"
#include "app/U_DatenImportieren.h"
#include "app/U_DatenSichern.h"
#include "app/U_DatenUebernehmen.h"
#include "app/U_Datenzuruecksichern.h"
#include "app/VereinJahrListe.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/VereinUebernahme.h"
#include "bookkeeping/BuchungCsvExport.h"
#include "bookkeeping/FruehereInstallation.h"
#include "common/ui/QVRButton.h"
#include "platform/format/QVRFormat.h"
#include "platform/system/Uhr.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_Konto.h"
#include "data/DTO_Verein.h"
#include "data/DorvoIni.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/ShownText.h"

#include <QPushButton>
#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The ids of this club follow the formula in ImportTest::id: 15 * 10000000 + 1345678 gives
// 151345678, and the year before gives 141345678.
constexpr int kTsv = 151345678;      // current club-year, 2015
constexpr int kChor = 151999999;     // another club of 2015
constexpr int kTsv2014 = 141345678;  // the same club one year earlier
// Default for neuerVerein and also part of the lookup of automatic data files, so the club and its
// files must agree on it.
const QString kNummer = QStringLiteral("12-3456-78");

// Both ways of taking data over, from a backup and from an earlier installation, ask with this
// text, so the tests share it.
const QString kUeberschreiben = QStringLiteral("Wollen Sie die bisher gebuchten Daten wirklich überschreiben?\n\n"
                                               "Achtung: Die bisher gebuchten Daten gehen für immer verloren!");

// Stands in for the platform file dialog: answers from a list (empty once it
// runs out, i.e. cancelled) and keeps every request.
class DateiAntworten
{
public:
    // Puts a handler into the static hook of QVRDateiDialog that refers to this object. One
    // instance should be active at a time, since a second one replaces the handler; the tests
    // therefore keep successive ones in separate blocks.
    explicit DateiAntworten(QStringList antworten = {})
        : m_antworten(std::move(antworten))
    {
        QVRDateiDialog::setAntwort([this](const QVRDateiDialog::TAnfrage &a) {
            // Recorded before the answer is given, so a cancelled request is counted too.
            anfragen << a;
            // Answers are used up in order. With one file name in the list the first request gets
            // it and the second one gets an empty string.
            return m_antworten.isEmpty() ? QString() : m_antworten.takeFirst();
        });
    }
    // Removes the handler, which would otherwise point to an object that no longer exists.
    ~DateiAntworten() { QVRDateiDialog::setAntwort({}); }

    QList<QVRDateiDialog::TAnfrage> anfragen;

private:
    QStringList m_antworten;
};

// Gives an empty array both for a file that cannot be opened and for an empty one. A test that
// wants to prove a file unchanged therefore needs one with content.
QByteArray inhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folder if needed and replaces an existing file. The data is on disk when the
// function returns, because the QFile closes as it goes out of scope. A failed assertion leaves
// this function, not the calling test.
void schreiben(const QString &pfad, const QByteArray &daten)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(daten);
}

// The click is handled before this returns, including message boxes and file dialogs it opens, so
// the results can be compared on the next line.
void klick(TQVRButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

// Holds what the dialogs need around them, plus helpers to create clubs and bookings and to read
// bookings back.
class DatenDialogeTest : public ::testing::Test
{
protected:
    // The factory and the paths come first, then the business object, then the club, because each
    // step uses the ones before it.
    void SetUp() override
    {
        // A fresh factory each test, so the business objects take its data-access objects.
        factory = std::make_unique<TDBXDAOFacotry>();
        // The factory of the previous test is released after the new one exists. The two therefore
        // cannot have the same address, and a comparison of factory pointers notices the change.
        sLetzteFactory.reset();
        factory->sccAktDorvo = db.database();
        // The global is a plain pointer; the fixture keeps the ownership and clears the global
        // again in TearDown.
        DBXDAOFacotry = factory.get();
        // Ends with a slash, because file and folder names are appended to such paths directly.
        QVRInstallpfad = programm.path() + "/";
        QDir(programm.path()).mkpath(QStringLiteral("data"));
        altProgrammPfad = QVRProgrammPfad;
        // Set before the INI file is written, since the file's place is derived from this path.
        // The entry's %1 stands for the year, so 2014 leads to the folder QVRXA2014, the one
        // vorjahrOrdner(2014) returns.
        QVRProgrammPfad = programm.path() + "/";
        // The earlier installation lives in a temporary folder, set in the INI file.
        schreiben(DorvoIni::dateiName(QVRProgrammPfad),
                  "[Datenuebernahme]\r\nOrdner=" + aussen.filePath(QStringLiteral("QVRXA%1")).toUtf8() + "\r\n");
        bo = VereinBO::getInstance();
        neuerVerein(kTsv, QStringLiteral("TSV"), 2015);
        // The club is read back from the database and not built by hand, so the dialogs work with
        // a complete object as after a normal start.
        QVRVerein = bo->getVerein(kTsv);
    }

    // Gives the globals back. The factory is closed down while the global still points to it, and
    // is then kept for the next SetUp instead of being destroyed.
    void TearDown() override
    {
        QVRDateiDialog::setAntwort({});
        QVRVerein.reset();
        QVRProgrammPfad = altProgrammPfad;
        factory->DataModuleDestroy();
        DBXDAOFacotry = nullptr;
        // The kept factory outlives this test's database, so it must not hold on to the
        // connection.
        factory->sccAktDorvo = QSqlDatabase();
        sLetzteFactory = std::move(factory);
    }

    // Shorthand with the number of the TSV as default. A different club has to bring its own
    // number; the same club in another year keeps the default.
    void neuerVerein(int id, const QString &name, int jahr, const QString &nummer = kNummer)
    {
        vereinAnlegen(id, jahr, name, nummer);
    }

    // Inserts one booking in which everything but club and text is fixed, so the tests recognise a
    // booking by its text. The date stays in February 2015 for the other club-years as well.
    void buchen(int vereinID, const QString &text)
    {
        auto b = std::make_shared<BuchungDTO>();
        // The next free ID is asked for per club, so several bookings can be made in one test.
        b->ID = BuchungBO::getInstance()->getNextBuchungID(vereinID);
        b->BelegNr = 7;
        b->Datum = QVRFormat::fromQDate(QDate(2015, 2, 1));
        b->Betrag = 25;
        b->GKontoNr = 400;
        b->FKontoNr = 100;
        b->Bemerkung = text;
        b->VereinID = vereinID;
        BuchungBO::getInstance()->insertBuchung(b);
    }

    // Reads the bookings from the business object at each call, so the result shows what is stored
    // now. No bookings give an empty list.
    QStringList buchungsTexte(int vereinID)
    {
        QStringList texte;
        const TDTOList<BuchungDTO> liste = BuchungBO::getInstance()->getBuchungList(vereinID);
        for (int i = 0; i < liste.count(); ++i)
            texte << liste.object(i)->Bemerkung;
        return texte;
    }

    // The folder of the earlier installation for a year, as configured.
    QString vorjahrOrdner(int jahr) const { return aussen.filePath(QStringLiteral("QVRXA%1/").arg(jahr)); }

    // Declared before the factory, so it is destroyed after it and the connection outlasts its
    // user.
    SchemaDatabase db;
    std::unique_ptr<TDBXDAOFacotry> factory;
    // Static, because it has to survive the fixture object, which googletest builds anew for each
    // test. The derived fixtures share it.
    static inline std::unique_ptr<TDBXDAOFacotry> sLetzteFactory;
    QTemporaryDir programm;
    QTemporaryDir aussen;   // earlier installations and the user's files
    QString altProgrammPfad;
    VereinBO *bo = nullptr;
};

// --- hub ---------------------------------------------------------------------

TEST_F(DatenDialogeTest, HubButtonsCloseWithTheirNavigationCode)
{
    // The hub does no work itself here: a button closes it with a number, and DoIt returns that
    // number. The table ties button, caption and number together.
    struct Fall {
        const char *knopf;
        QString caption;
        int ergebnis;
    };
    const Fall faelle[] = {
        {"btnSichern", QStringLiteral("Daten &sichern"), 111},
        {"btnZuruecksichern", QStringLiteral("Daten &zurücksichern"), 112},
        {"btnUebernehmen", QStringLiteral("Daten &übernehmen"), 113},
        {"btnOK", QStringLiteral("Daten &importieren"), 114},
        {"btnExport", QStringLiteral("Daten &exportieren"), 119},
        {"btnAbbrechen", QStringLiteral("&Abbrechen"), 2},
    };
    for (const Fall &f : faelle) {
        QString caption;
        // DoIt blocks while the hub is open, so the click is set as a timer before the call. The
        // hub is then found as the active modal window.
        QTimer::singleShot(0, [&] {
            auto *hub = qobject_cast<TfrmDaten *>(QApplication::activeModalWidget());
            ASSERT_TRUE(hub);
            auto *knopf = hub->findChild<TQVRButton *>(QString::fromLatin1(f.knopf));
            ASSERT_TRUE(knopf);
            // The caption is read before the click, as the click closes the hub.
            caption = knopf->caption();
            klick(knopf);
        });
        // The hub is opened afresh for each row, because a click ends it.
        EXPECT_EQ(TfrmDaten::DoIt(), f.ergebnis) << f.knopf;
        EXPECT_EQ(caption, f.caption) << f.knopf;
    }
}

// --- backup ------------------------------------------------------------------

TEST_F(DatenDialogeTest, BackupProposesNameYearAndTimeAndAddsTheExtension)
{
    // With a second club in the list the preselection checked below is a real choice and not the
    // sole row.
    neuerVerein(kChor, QStringLiteral("Chor"), 2015, QStringLiteral("12-9999-99"));
    TfrmDatenSichern dlg;
    showActive(dlg);
    ASSERT_EQ(dlg.liste->ausgewaehlteID(), kTsv);   // the current club-year is preselected

    // The answer has no extension, so the file that is checked further down shows whether the
    // dialog added .xqvr.
    DateiAntworten datei({aussen.filePath(QStringLiteral("meine"))});
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    // The name carries the minute of the backup, even the last one of the year.
    const Uhr::Gestellt uhr(QDateTime(QDate(2015, 12, 31), QTime(23, 59, 58)));
    // The clock stands at 31.12.2015 23:59:58. The proposed name takes date, hour and minute from
    // it and drops the seconds, which gives 31.12.2015_23_59.
    klick(dlg.btnOK);

    // Fatal, because the next line takes the first request and an empty list has none.
    ASSERT_EQ(datei.anfragen.size(), 1);
    const QVRDateiDialog::TAnfrage &a = datei.anfragen.first();
    EXPECT_TRUE(a.speichern);
    EXPECT_EQ(a.filter, QStringLiteral("QVR Dorvo 2011 Datei (*.xqvr)|*.XQVR"));
    EXPECT_EQ(a.dateiName, QStringLiteral("TSV_2015_sicherung_31.12.2015_23_59.xqvr"));

    const QString geschrieben = aussen.filePath(QStringLiteral("meine.xqvr"));
    ASSERT_TRUE(QFile::exists(geschrieben));
    // The file is read with the program's own reader, so it must be a real backup of this club and
    // not just a file of the right name.
    EXPECT_EQ(bo->getVereinDaten(geschrieben)->Verein->ID, kTsv);
    EXPECT_EQ(ok.texts, QStringList{QStringLiteral("Datensichern wird erfolgreich durchgeführt")});
    EXPECT_EQ(dlg.stbStatus->text(), QStringLiteral("QVR Vereins-Dorvo auswählen."));
    EXPECT_TRUE(dlg.isVisible());   // OK leaves the dialog open
}

// Selects the other club by a click, then saves over an existing file twice, first with No and
// then with Yes.
TEST_F(DatenDialogeTest, BackupOverExistingFileOnlyAfterYesAndOfTheSelectedYear)
{
    neuerVerein(kChor, QStringLiteral("Chor"), 2015, QStringLiteral("12-9999-99"));
    const QString ziel = aussen.filePath(QStringLiteral("da.xqvr"));
    // A content that is no backup, so it is easy to see afterwards whether the file was replaced.
    schreiben(ziel, "alte Sicherung");
    TfrmDatenSichern dlg;
    showActive(dlg);
    // Any club-year can be chosen, not only the current one: a click on its row.
    QAbstractItemModel *modell = dlg.dbgJahr->model();
    QStringList titel;
    // The titles are compared before the search, because the search relies on the order of the
    // columns.
    for (int spalte = 0; spalte < modell->columnCount(); ++spalte)
        titel << modell->headerData(spalte, Qt::Horizontal).toString();
    EXPECT_EQ(titel, (QStringList{"Jahr", "Vereinsart", "Name", "Nummer"}));
    int chorZeile = -1;
    // Column 2 is the name, counting from 0 in Jahr, Vereinsart, Name, Nummer. The row is searched
    // for, so the order of the clubs does not matter.
    for (int zeile = 0; zeile < modell->rowCount(); ++zeile)
        if (modell->index(zeile, 2).data().toString() == QStringLiteral("Chor"))
            chorZeile = zeile;
    ASSERT_GE(chorZeile, 0);
    // visualRect gives coordinates inside the viewport, so the click has to go to the viewport and
    // not to the table around it.
    QTest::mouseClick(dlg.dbgJahr->viewport(), Qt::LeftButton, {},
                      dlg.dbgJahr->visualRect(modell->index(chorZeile, 2)).center());
    ASSERT_EQ(dlg.liste->ausgewaehlteID(), kChor);

    {
        // The block ends the life of both answerers before the next pair is installed.
        DateiAntworten datei({ziel});
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        klick(dlg.btnOK);
        // The clock is not set in this test, so just the part before date and time is compared.
        EXPECT_TRUE(datei.anfragen.first().dateiName.startsWith(QStringLiteral("Chor_2015_sicherung_")));
        EXPECT_EQ(nein.texts, QStringList{QStringLiteral("Die Sicherungsdatei existiert bereits!\n"
                                                         "Wollen Sie diese Sicherungsdatei überschreiben?")});
    }
    EXPECT_EQ(inhalt(ziel), QByteArray("alte Sicherung"));

    {
        DateiAntworten datei({ziel});
        MessageBoxAnswerer ja(QStringLiteral("&Ja"));
        klick(dlg.btnOK);
        // Two texts: the question about overwriting, then the message of success.
        ASSERT_EQ(ja.texts.size(), 2);
        EXPECT_EQ(ja.texts.last(), QStringLiteral("Datensichern wird erfolgreich durchgeführt"));
    }
    EXPECT_EQ(bo->getVereinDaten(ziel)->Verein->ID, kChor);
}

// A name with a line break (or another control character) from the save
// dialog is refused and nothing is written.
TEST_F(DatenDialogeTest, BackupNameWithAControlCharacterIsRefused)
{
    // One dialog serves the three names, so it must remain usable after a refusal. The second name
    // has no extension, which shows that adding one does not get around the check.
    TfrmDatenSichern dlg;
    showActive(dlg);
    for (const QString &name : {QStringLiteral("zwei\nZeilen.xqvr"), QStringLiteral("wagen\rruecklauf"),
                                QStringLiteral("tab\tname.xqvr")}) {
        SCOPED_TRACE(name.toStdString());
        DateiAntworten datei({aussen.filePath(name)});
        MessageBoxAnswerer ok(QStringLiteral("OK"));
        klick(dlg.btnOK);
        EXPECT_EQ(ok.texts, QStringList{QStringLiteral("Der Dateiname darf keinen Zeilenumbruch und keine anderen "
                                                       "Steuerzeichen enthalten.\nBitte wählen Sie einen anderen Namen!")});
    }
    // The folder holds no file at all, so nothing was written under a changed name either.
    EXPECT_EQ(QDir(aussen.path()).entryList(QDir::Files), QStringList());
}

// --- restore -----------------------------------------------------------------

TEST_F(DatenDialogeTest, RestoreOfTheOwnBackupBringsTheDataBack)
{
    buchen(kTsv, QStringLiteral("Mitgliedsbeitrag"));
    const QString sicherung = aussen.filePath(QStringLiteral("tsv.xqvr"));
    // savetoFile reports by its return value; an empty string means that the backup was written.
    ASSERT_EQ(bo->savetoFile(kTsv, sicherung), QString());
    // Takes the bookings away after the backup, so that a booking found later can only come from
    // the file.
    BuchungBO::getInstance()->deleteBuchung(kTsv);

    TfrmDatenzuruecksichern dlg;
    showActive(dlg);
    {
        // Without answers the file dialog returns an empty name, which is how a cancel looks to
        // the program.
        DateiAntworten abgebrochen;
        MessageBoxAnswerer ok(QStringLiteral("OK"));
        klick(dlg.btnOK);
        ASSERT_EQ(abgebrochen.anfragen.size(), 1);
        EXPECT_FALSE(abgebrochen.anfragen.first().speichern);
        EXPECT_EQ(abgebrochen.anfragen.first().filter,
                  QStringLiteral("QVR Dorvo Datei 2011 (*.xqvr)|*.XQVR|QVR Datei (*.qvr)|*.QVR|Alle Dateien (*)|*"));
        // A cancel ends the action without question or message.
        EXPECT_TRUE(ok.texts.isEmpty());
    }
    EXPECT_TRUE(buchungsTexte(kTsv).isEmpty());

    // The question names the club-year and the file's date; No changes nothing.
    {
        // The file's time is fixed by hand because the question quotes it. Setting it needs an
        // open file, and the block closes the file again before the dialog reads it.
        QFile f(sicherung);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2015, 12, 31), QTime(18, 45)), QFileDevice::FileModificationTime));
    }
    const QString frage = QStringLiteral("Die Daten des Vereinsjahres 2015 \"TSV\" werden durch die Sicherungsdatei "
                                         "vom 31.12.2015 um 18:45 Uhr ersetzt.\n\nWollen Sie die Daten zurückspeichern?");
    {
        DateiAntworten datei({sicherung});
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        klick(dlg.btnOK);
        EXPECT_EQ(nein.texts, QStringList{frage});
        EXPECT_TRUE(buchungsTexte(kTsv).isEmpty());
    }

    // Keeps the old object alive during the restore. A new object can then not be placed at the
    // same address, which makes the later comparison of the pointers meaningful.
    const std::shared_ptr<VereinDTO> vorher = QVRVerein;
    DateiAntworten datei({sicherung});
    // Two kinds of box come up: the question, answered with Ja, and the closing message, answered
    // with OK.
    MessageBoxAnswerer ok([](const QString &) { return QStringLiteral("&Ja"); }, QStringLiteral("OK"));
    klick(dlg.btnOK);
    EXPECT_EQ(ok.texts, (QStringList{frage, QStringLiteral("Daten zurückspeichern wurde erfolgreich durchgeführt!")}));
    EXPECT_EQ(buchungsTexte(kTsv), QStringList{QStringLiteral("Mitgliedsbeitrag")});
    EXPECT_EQ(dlg.fileName, sicherung);
    // The progress bar is back at 0 when the work is done.
    EXPECT_EQ(dlg.gagZuruecksichern->value(), 0);
    ASSERT_TRUE(QVRVerein);
    EXPECT_NE(QVRVerein, vorher);   // read again
    EXPECT_EQ(QVRVerein->ID, kTsv);
}

TEST_F(DatenDialogeTest, ABackupSavedUnderAnotherExtensionIsRestoredByItsContent)
{
    buchen(kTsv, QStringLiteral("Mitgliedsbeitrag"));
    const QString sicherung = aussen.filePath(QStringLiteral("sicherung2015.xml"));
    {
        TfrmDatenSichern dlg;
        showActive(dlg);
        DateiAntworten datei({sicherung});
        MessageBoxAnswerer ok(QStringLiteral("OK"));
        klick(dlg.btnOK);
        EXPECT_EQ(ok.texts, QStringList{QStringLiteral("Datensichern wird erfolgreich durchgeführt")});
    }
    ASSERT_TRUE(QFile::exists(sicherung));   // a typed extension is kept
    BuchungBO::getInstance()->deleteBuchung(kTsv);

    TfrmDatenzuruecksichern dlg;
    showActive(dlg);
    // The platform's open dialog lists the backup under "Alle Dateien (*)",
    // and the backup is chosen there.
    bool gelistet = false;
    // Queued before the click on OK, which blocks in the file dialog. Each way out of this
    // callback has to leave that dialog closed, or the click would not return.
    whenShown<QFileDialog>([&](QFileDialog *fd) {
        fd->setDirectory(aussen.path());
        fd->selectNameFilter(QStringLiteral("Alle Dateien (*)"));
        // The list, the name field and the button box are found by the object names that Qt's own
        // file dialog gives them.
        auto *liste = fd->findChild<QListView *>(QStringLiteral("listView"));
        if (!liste) {
            ADD_FAILURE() << "no file list";
            fd->reject();
            return;
        }
        // the folder is read on a thread of its own
        gelistet = QTest::qWaitFor([liste] {
            // The model holds the file system as a tree; the shown folder is its root index, so
            // the rows are counted below that index.
            const QAbstractItemModel *m = liste->model();
            for (int r = 0; r < m->rowCount(liste->rootIndex()); ++r)
                if (m->index(r, 0, liste->rootIndex()).data().toString() == QLatin1String("sicherung2015.xml"))
                    return true;
            return false;
        });
        // When the waiting time runs out the dialog is rejected, and the check of gelistet after
        // the click reports it.
        if (!gelistet) {
            fd->reject();
            return;
        }
        // chosen as the user does: its name in the name field, then "Öffnen"
        auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *knoepfe = fd->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        // A missing button box leads to a null button here, so the next condition can test the
        // field and the button together.
        QPushButton *oeffnen = knoepfe ? knoepfe->button(QDialogButtonBox::Open) : nullptr;
        if (!name || !oeffnen) {
            ADD_FAILURE() << "no name field or buttons";
            fd->reject();
            return;
        }
        name->setText(QStringLiteral("sicherung2015.xml"));
        QTest::mouseClick(oeffnen, Qt::LeftButton);
        // A name that is accepted closes the dialog; if it is still open, the name was not taken
        // and the dialog has to be rejected here.
        if (fd->isVisible()) {
            ADD_FAILURE() << "not taken";
            fd->reject();
        }
    });
    MessageBoxAnswerer ok([](const QString &) { return QStringLiteral("&Ja"); }, QStringLiteral("OK"));
    klick(dlg.btnOK);
    EXPECT_TRUE(gelistet);
    ASSERT_FALSE(ok.texts.isEmpty());
    EXPECT_EQ(ok.texts.last(), QStringLiteral("Daten zurückspeichern wurde erfolgreich durchgeführt!"));
    // The booking was deleted after the backup, so its return shows that the .xml file was read as
    // a backup.
    EXPECT_EQ(buchungsTexte(kTsv), QStringList{QStringLiteral("Mitgliedsbeitrag")});
}

// The backup is sound but belongs to another club, so the refusal must come from comparing the
// club and not from reading the file.
TEST_F(DatenDialogeTest, RestoreOfAnotherClubYearsBackupIsRefused)
{
    neuerVerein(kChor, QStringLiteral("Chor"), 2015, QStringLiteral("12-9999-99"));
    buchen(kChor, QStringLiteral("Chorprobe"));
    const QString sicherung = aussen.filePath(QStringLiteral("chor.xqvr"));
    ASSERT_EQ(bo->savetoFile(kChor, sicherung), QString());
    // Gives the current club data of its own that a wrong restore would replace.
    buchen(kTsv, QStringLiteral("Mitgliedsbeitrag"));

    TfrmDatenzuruecksichern dlg;
    showActive(dlg);
    DateiAntworten datei({sicherung});
    MessageBoxAnswerer ok([](const QString &) { return QStringLiteral("&Ja"); }, QStringLiteral("OK"));
    klick(dlg.btnOK);
    // The question comes first and the refusal second, so the user has already agreed when the
    // file is turned down.
    ASSERT_EQ(ok.texts.size(), 2);
    ok.texts.removeFirst();   // the question
    // Beginning and end of the message are compared separately, which leaves the wording between
    // them open.
    EXPECT_TRUE(ok.texts.first().startsWith(QStringLiteral("Dies ist keine Sicherung für diesen ")));
    EXPECT_TRUE(ok.texts.first().contains(QStringLiteral("\nTSV Jahr 2015\n\nBitte wählen Sie eine andere Sicherung aus!")))
        << ok.texts.first().toStdString();
    EXPECT_EQ(buchungsTexte(kTsv), QStringList{QStringLiteral("Mitgliedsbeitrag")});
    // Read from the database again, to show that the club's own record was not overwritten along
    // with the bookings.
    EXPECT_EQ(bo->getVerein(kTsv)->Name, QStringLiteral("TSV"));
}

// Takes a proper backup and changes its version number, so that everything else in the file is as
// the program wrote it.
TEST_F(DatenDialogeTest, RestoreOfADamagedBackupShowsTheRefusalAndKeepsTheData)
{
    buchen(kTsv, QStringLiteral("Mitgliedsbeitrag"));
    const QString sicherung = aussen.filePath(QStringLiteral("tsv.xqvr"));
    ASSERT_EQ(bo->savetoFile(kTsv, sicherung), QString());
    QFile f(sicherung);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray inhalt = f.readAll();
    // The same QFile is opened a second time for writing, which needs it closed first.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Relies on backups carrying version 32. With another number nothing would be replaced, the
    // restore would succeed and the checks below would fail.
    f.write(inhalt.replace("<DateiVersion>32</DateiVersion>", "<DateiVersion>-1</DateiVersion>"));
    f.close();

    TfrmDatenzuruecksichern dlg;
    showActive(dlg);
    DateiAntworten datei({sicherung});
    MessageBoxAnswerer ok([](const QString &) { return QStringLiteral("&Ja"); }, QStringLiteral("OK"));
    klick(dlg.btnOK);
    ASSERT_EQ(ok.texts.size(), 2);
    ok.texts.removeFirst();   // the question
    // The message repeats the number -1 from the file, so it is clear that the altered value was
    // the one read.
    EXPECT_TRUE(ok.texts.first().contains(QStringLiteral("Die Dateiversion -1 ist diesem Programm unbekannt")))
        << ok.texts.first().toStdString();
    EXPECT_EQ(buchungsTexte(kTsv), QStringList{QStringLiteral("Mitgliedsbeitrag")});
}

// --- takeover ----------------------------------------------------------------

class UebernahmeTest : public DatenDialogeTest
{
protected:
    // Prepares a previous year that can be told from 2015 by one account title, and saves it as a
    // backup file.
    void SetUp() override
    {
        DatenDialogeTest::SetUp();
        // An ASSERT that fails in the base SetUp ends just that function, so the failure has to be
        // asked for before going on.
        if (HasFatalFailure())
            return;
        // Club-year 2014 of the same club with one account retitled.
        neuerVerein(kTsv2014, QStringLiteral("TSV"), 2014);
        const TDTOList<KontoDTO> konten = BuchungBO::getInstance()->getKontoList(kTsv2014);
        // Stops at the first suitable account, because kontoNummer is no longer negative once one
        // is found.
        for (int i = 0; i < konten.count() && kontoNummer < 0; ++i) {
            const std::shared_ptr<KontoDTO> k = konten.object(i);
            // Leaves out numbers from 909 upwards and accounts titled frei; the first one that
            // remains gets the new title.
            if (k->Nummer < 909 && k->Bezeichnung != QStringLiteral("frei")) {
                kontoNummer = k->Nummer;
                k->Bezeichnung = QStringLiteral("Titel aus 2014");
                BuchungBO::getInstance()->updateKonto(k);
            }
        }
        ASSERT_GE(kontoNummer, 0);
        vorjahrDatei = aussen.filePath(QStringLiteral("tsv2014.xqvr"));
        // Saved after the title was changed, so the file carries Titel aus 2014.
        ASSERT_EQ(bo->savetoFile(kTsv2014, vorjahrDatei), QString());
    }

    // Reads the title of the same account number in the current year. The takeover tests use it to
    // see whether data has moved from 2014 to 2015.
    QString titel2015() { return BuchungBO::getInstance()->getKontoByNummer(kTsv, kontoNummer)->Bezeichnung; }

    // The automatic data file of 2014 in an installation folder.
    QString automatischeDatei(const QString &ordner)
    {
        return FruehereInstallation::datenDatei(ordner, 2014, 1, kNummer);
    }

    // Expects a folder name ending in a slash. QFile::copy does not replace an existing file, so a
    // second call for the same folder fails the assertion.
    void dateiAblegen(const QString &ordner)
    {
        QDir().mkpath(ordner + QStringLiteral("data"));
        ASSERT_TRUE(QFile::copy(vorjahrDatei, automatischeDatei(ordner)));
    }

    // -1 means that no account has been chosen yet; SetUp ends in a failure if it stays so.
    int kontoNummer = -1;
    QString vorjahrDatei;
};

// Three attempts with one dialog: No to the question, a file of the wrong year, and the right
// file. The title shows after each whether data was taken over.
TEST_F(UebernahmeTest, FromABackupOnlyAfterYes)
{
    TfrmDatenUebernehmen dlg;
    showActive(dlg);
    {
        DateiAntworten datei({vorjahrDatei});
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        klick(dlg.btnOK);
        EXPECT_EQ(datei.anfragen.first().filter, QStringLiteral("QVR Datei (*.xqvr)|*.XQVR"));
        EXPECT_EQ(nein.texts, QStringList{kUeberschreiben});
    }
    EXPECT_NE(titel2015(), QStringLiteral("Titel aus 2014"));

    // A backup of the same year is no previous year: refused, nothing changed.
    const QString gleichesJahr = aussen.filePath(QStringLiteral("tsv2015.xqvr"));
    // A correct backup of the right club whose one flaw is the year, 2015 in place of 2014.
    ASSERT_EQ(bo->savetoFile(kTsv, gleichesJahr), QString());
    {
        DateiAntworten datei({gleichesJahr});
        MessageBoxAnswerer ja(QStringLiteral("&Ja"));
        klick(dlg.btnOK);
        // The question about overwriting comes before the file is judged, so there are two texts
        // even though the file is refused.
        ASSERT_EQ(ja.texts.size(), 2);
        EXPECT_TRUE(ja.texts.last().startsWith(QStringLiteral("Dies ist keine Sicherung für diesen ")));
        // The message names the year that was expected, the one before the current 2015.
        EXPECT_TRUE(ja.texts.last().contains(QStringLiteral("TSV Jahr 2014"))) << ja.texts.last().toStdString();
    }
    EXPECT_NE(titel2015(), QStringLiteral("Titel aus 2014"));

    DateiAntworten datei({vorjahrDatei});
    MessageBoxAnswerer ja(QStringLiteral("&Ja"));
    klick(dlg.btnOK);
    // At least two, since further notices may come between the question and the final message.
    ASSERT_GE(ja.texts.size(), 2);
    EXPECT_EQ(ja.texts.first(), kUeberschreiben);
    EXPECT_EQ(ja.texts.last(), QStringLiteral("Daten zurückspeichern wurde erfolgreich durchgeführt!"));
    // The takeover's notice, once, before the window's own message.
    EXPECT_EQ(ja.texts.count(ShownText::lines(VereinUebernahme::hinweisText())), 1);
    // The second to last text. Together with the count above this fixes the notice to one
    // appearance, directly before the final message. lines() puts the expected text into the form
    // in which a box shows it.
    EXPECT_EQ(ja.texts.at(ja.texts.size() - 2), ShownText::lines(VereinUebernahme::hinweisText()));
    EXPECT_EQ(titel2015(), QStringLiteral("Titel aus 2014"));
    EXPECT_EQ(dlg.gagDatenUebernehmen->value(), 0);
}

// With the file in its expected place no search is needed. Answering No is enough here, as the
// test is about the way to the question.
TEST_F(UebernahmeTest, PreviousInstallationInTheConfiguredFolderGoesStraightToTheQuestion)
{
    dateiAblegen(vorjahrOrdner(2014));
    TfrmDatenUebernehmen dlg;
    showActive(dlg);
    // Has no answers, but would record a request; the empty record below shows that no file dialog
    // was opened.
    DateiAntworten datei;
    MessageBoxAnswerer nein(QStringLiteral("&Nein"));
    klick(dlg.btnVereinsDorvo);
    EXPECT_TRUE(datei.anfragen.isEmpty());
    EXPECT_EQ(nein.texts, QStringList{kUeberschreiben});
    EXPECT_NE(titel2015(), QStringLiteral("Titel aus 2014"));
}

// The configured folder is empty, so the user has to point to the old program. The test follows
// that way for both takeover buttons.
TEST_F(UebernahmeTest, MissingPreviousYearFileLeadsToTheProgramSearch)
{
    // An earlier installation laid out by this program itself: the program
    // beside its data folder, the automatic file written by the program's own save.
    const QString anderswo = aussen.filePath(QStringLiteral("Programme/Verein/"));
    ASSERT_TRUE(QDir().mkpath(anderswo + QStringLiteral("data")));
    // The program file is empty; it is there to be chosen, and the data is looked up from its
    // folder.
    schreiben(anderswo + FruehereInstallation::programmDatei(), "");
    {
        const QString eigenerPfad = QVRInstallpfad;
        QVRInstallpfad = anderswo;
        // This is the call with the club alone, not savetoFile with a file name: it writes to the
        // automatic place below QVRInstallpfad. The path is therefore changed for this one call
        // and then set back.
        ASSERT_EQ(bo->saveToFile(kTsv2014), QString());
        QVRInstallpfad = eigenerPfad;
    }
    // Both buttons search the same way; the accounts-only takeover also carries titles.
    for (const char *knopf : {"btnVereinsDorvo", "btnKontoPlan"}) {
        // Puts the title back to a 2015 value at the start of each turn. Otherwise the second
        // button would pass on what the first one had already brought over.
        auto k = BuchungBO::getInstance()->getKontoByNummer(kTsv, kontoNummer);
        k->Bezeichnung = QStringLiteral("Titel 2015");
        BuchungBO::getInstance()->updateKonto(k);

        TfrmDatenUebernehmen dlg;
        showActive(dlg);
        DateiAntworten datei({anderswo + FruehereInstallation::programmDatei()});
        MessageBoxAnswerer ja(QStringLiteral("&Ja"));
        klick(dlg.findChild<TQVRButton *>(QString::fromLatin1(knopf)));

        ASSERT_EQ(datei.anfragen.size(), 1) << knopf;
        EXPECT_EQ(datei.anfragen.first().filter, QStringLiteral("QVR Vereins-Dorvo (PrjQVRDorvo)|PrjQVRDorvo"));
        // At least three: the hint that the file is missing, the question, and the final message,
        // with room for notices before the last.
        ASSERT_GE(ja.texts.size(), 3) << knopf;
        EXPECT_TRUE(ja.texts.at(0).contains(QStringLiteral("TSV"))) << ja.texts.at(0).toStdString();
        EXPECT_TRUE(ja.texts.at(0).contains(QStringLiteral("2014")));
        EXPECT_TRUE(ja.texts.at(0).endsWith(QStringLiteral("Bitte wählen Sie den richtigen Programmpfad aus!")));
        EXPECT_EQ(ja.texts.at(1), kUeberschreiben);
        EXPECT_EQ(ja.texts.last(), QStringLiteral("Datenübernahme wurde erfolgreich durchgeführt"));
        EXPECT_EQ(titel2015(), QStringLiteral("Titel aus 2014")) << knopf;
        EXPECT_EQ(dlg.gagDatenUebernehmen->value(), 0) << knopf;
    }
}

// The answerer would say Yes to the question, so the single recorded text proves that the question
// was not asked and not merely declined.
TEST_F(UebernahmeTest, CancelledProgramSearchEndsWithoutTheQuestion)
{
    TfrmDatenUebernehmen dlg;
    showActive(dlg);
    DateiAntworten abgebrochen;
    MessageBoxAnswerer ja(QStringLiteral("&Ja"));
    klick(dlg.btnVereinsDorvo);
    EXPECT_EQ(abgebrochen.anfragen.size(), 1);
    ASSERT_EQ(ja.texts.size(), 1);
    EXPECT_TRUE(ja.texts.first().endsWith(QStringLiteral("Bitte wählen Sie den richtigen Programmpfad aus!")));
    EXPECT_NE(titel2015(), QStringLiteral("Titel aus 2014"));
}

// --- import ------------------------------------------------------------------

class ImportTest : public DatenDialogeTest
{
protected:
    // Creates, books and saves the years 2012 and 2013, then deletes 2013. One year is thus new to
    // the import and one is already there.
    void SetUp() override
    {
        DatenDialogeTest::SetUp();
        if (HasFatalFailure())
            return;
        // The earlier installation holds the automatic files of 2012 and 2013;
        // club-year 2012 still exists here, 2013 does not.
        QDir().mkpath(vorjahrOrdner(2014) + QStringLiteral("data"));
        for (int jahr : {2012, 2013}) {
            neuerVerein(id(jahr), QStringLiteral("TSV"), jahr);
            buchen(id(jahr), QStringLiteral("Buchung %1").arg(jahr));
            // The save goes to the automatic file name inside the old installation, where the
            // import dialog looks for years.
            ASSERT_EQ(bo->savetoFile(id(jahr), datei(vorjahrOrdner(2014), jahr)), QString());
        }
        // The backup file stays behind. The database now holds two club-years, 2012 and 2015,
        // which is the count the import tests start from.
        bo->deleteVerein(id(2013));
        ASSERT_FALSE(bo->getVerein(id(2013)));
    }

    // The last two digits of the year go in front: 2013 gives 13 * 10000000 + 1345678 = 131345678.
    static int id(int jahr) { return (jahr % 100) * 10000000 + 1345678; }
    static QString datei(const QString &ordner, int jahr) { return FruehereInstallation::datenDatei(ordner, jahr, 1, kNummer); }

    static QStringList eintraege(const QListWidget *liste)
    {
        QStringList texte;
        for (int i = 0; i < liste->count(); ++i)
            texte << liste->item(i)->text();
        return texte;
    }

    // Clicks the middle of a row. With the control key the row is added to the selection; without
    // it the click starts a new selection.
    static void auswaehlen(QListWidget *liste, int zeile, Qt::KeyboardModifiers tasten = {})
    {
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, tasten,
                          liste->visualItemRect(liste->item(zeile)).center());
    }
};

// Imports one year that exists and one that is new in a single go. The refusal of the first must
// not stop the second.
TEST_F(ImportTest, ListShowsTheYearsFoundAndImportsOnlyNewClubYears)
{
    TfrmDatenImportieren dlg;
    showActive(dlg);
    EXPECT_TRUE(dlg.lbxJahre->isVisible());
    ASSERT_EQ(eintraege(dlg.lbxJahre), (QStringList{"2012", "2013"}));
    EXPECT_EQ(dlg.pfad, vorjahrOrdner(2014));

    auswaehlen(dlg.lbxJahre, 0);
    auswaehlen(dlg.lbxJahre, 1, Qt::ControlModifier);
    ASSERT_EQ(dlg.lbxJahre->selectedItems().size(), 2);
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    klick(dlg.btnOK);

    // The refusal of 2012 comes first because the years are handled in the order of the list; the
    // message of success follows for 2013.
    EXPECT_EQ(ok.texts, (QStringList{QStringLiteral("Dieser Verein existiert bereits!"),
                                     QStringLiteral("Daten importieren wurde erfolgreich durchgeführt!")}));
    const std::shared_ptr<VereinDTO> neu = bo->getVerein(id(2013));
    ASSERT_TRUE(neu);
    EXPECT_EQ(neu->RegisterJahr, 2013);
    EXPECT_EQ(neu->Importiert, 1);
    EXPECT_EQ(buchungsTexte(id(2013)), QStringList{QStringLiteral("Buchung 2013")});
    // One entry and not two: the existing year did not receive its bookings a second time.
    EXPECT_EQ(buchungsTexte(id(2012)), QStringList{QStringLiteral("Buchung 2012")});
    // The years 2012, 2013 and 2015.
    EXPECT_EQ(bo->getVereinList().count(), 3);
    EXPECT_EQ(dlg.stbStatus->gauge()->value(), 0);
}

TEST_F(ImportTest, UnreadableYearIsReportedAndTheNextOneStillImported)
{
    // Replaces the backup by text that cannot be read as one, while name and place stay the same.
    schreiben(datei(vorjahrOrdner(2014), 2012), "keine Sicherung");
    // Without the existing club-year the message about 2012 must come from the file and not from
    // the year being there already.
    bo->deleteVerein(id(2012));
    TfrmDatenImportieren dlg;
    showActive(dlg);
    // The broken file is still listed, so the list goes by the presence of the file; its content
    // is read on import.
    ASSERT_EQ(dlg.lbxJahre->count(), 2);
    auswaehlen(dlg.lbxJahre, 0);
    auswaehlen(dlg.lbxJahre, 1, Qt::ControlModifier);
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    klick(dlg.btnOK);
    ASSERT_EQ(ok.texts.size(), 2);
    EXPECT_TRUE(ok.texts.first().contains(QStringLiteral("kann nicht gelesen werden"))) << ok.texts.first().toStdString();
    EXPECT_EQ(ok.texts.last(), QStringLiteral("Daten importieren wurde erfolgreich durchgeführt!"));
    EXPECT_FALSE(bo->getVerein(id(2012)));
    EXPECT_TRUE(bo->getVerein(id(2013)));
}

TEST_F(ImportTest, WithoutSelectionAsksForAYear)
{
    TfrmDatenImportieren dlg;
    showActive(dlg);
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    klick(dlg.btnOK);
    EXPECT_EQ(ok.texts, QStringList{QStringLiteral("Wählen Sie bitte das Jahr aus!")});
    // Still the two club-years that SetUp left.
    EXPECT_EQ(bo->getVereinList().count(), 2);
}

// A folder without the years (another program, or a data file chosen in
// place of the program) is said so; the list stays empty.
TEST_F(ImportTest, ProgramSearchListsYearsOnlyInAFolderNamedForThePreviousEditionAndSaysWhenNoneIsFound)
{
    // The same files in two folders; only the one with 2014 in its path counts.
    const QString ohneJahr = aussen.filePath(QStringLiteral("Altprogramm/"));
    // Both folders get the same files, so a difference in the result can come from the folder name
    // alone.
    const QString mitJahr = aussen.filePath(QStringLiteral("Kopie2014/"));
    for (const QString &ordner : {ohneJahr, mitJahr}) {
        QDir().mkpath(ordner + QStringLiteral("data"));
        for (int jahr : {2012, 2013})
            ASSERT_TRUE(QFile::copy(datei(vorjahrOrdner(2014), jahr), datei(ordner, jahr)));
    }

    TfrmDatenImportieren dlg;
    showActive(dlg);
    ASSERT_EQ(dlg.lbxJahre->count(), 2);

    // One answer for each of the first three searches. The fourth search finds the list used up
    // and counts as cancelled.
    DateiAntworten programm({ohneJahr + QStringLiteral("QVR.exe"), datei(mitJahr, 2012),
                             mitJahr + QStringLiteral("QVR.exe")});
    // Builds the expected message. cleanPath drops the slash at the end, so a folder passed as
    // Altprogramm/ is quoted as Altprogramm.
    const auto keineDaten = [](const QString &ordner) {
        return QStringLiteral("Im Ordner \"") + QDir::cleanPath(ordner)
               + QStringLiteral("\" wurden keine Daten früherer Jahre des Vereins gefunden.\n"
                                "Bitte wählen Sie das Programm der früheren Installation aus!");
    };
    {
        MessageBoxAnswerer ok(QStringLiteral("OK"));
        klick(dlg.btnSuchen);
        // The two years shown at the start are gone: a search without a result empties the list
        // instead of keeping the old one.
        EXPECT_EQ(dlg.lbxJahre->count(), 0);
        EXPECT_EQ(dlg.pfad, ohneJahr);
        EXPECT_EQ(ok.texts, QStringList{keineDaten(ohneJahr)});
    }
    ASSERT_EQ(programm.anfragen.size(), 1);
    EXPECT_EQ(programm.anfragen.first().filter, QStringLiteral("QVR Dorvo (PrjQVRDorvo)|PrjQVRDorvo"));
    // The search opens in the folder the dialog was using until then, the configured one.
    EXPECT_EQ(programm.anfragen.first().ordner, vorjahrOrdner(2014));
    {
        MessageBoxAnswerer ok(QStringLiteral("OK"));
        klick(dlg.btnSuchen);
        EXPECT_EQ(dlg.lbxJahre->count(), 0);
        // Here the data file itself was chosen, so the folder quoted is the data folder in which
        // it lies and not the program folder above it.
        EXPECT_EQ(ok.texts, QStringList{keineDaten(mitJahr + QStringLiteral("data"))});
    }

    MessageBoxAnswerer keine(QStringLiteral("OK"));
    // The third answer names the program in the folder with 2014 in its path, and the years appear
    // again.
    klick(dlg.btnSuchen);
    EXPECT_EQ(eintraege(dlg.lbxJahre), (QStringList{"2012", "2013"}));
    EXPECT_EQ(dlg.pfad, mitJahr);

    klick(dlg.btnSuchen);   // cancelled: the list stays
    EXPECT_EQ(dlg.lbxJahre->count(), 2);
    EXPECT_EQ(bo->getVereinList().count(), 2);
    // Covers both the successful search and the cancelled one: neither shows a message.
    EXPECT_TRUE(keine.texts.isEmpty());
}

// Imports a single file chosen by the user, without the list of years. 2013 is used because that
// club-year was deleted in SetUp.
TEST_F(ImportTest, FromABackupFileCreatesTheClubYear)
{
    TfrmDatenImportieren dlg;
    showActive(dlg);
    // The local variable hides the fixture's function of the same name, hence the qualified call.
    DateiAntworten datei({ImportTest::datei(vorjahrOrdner(2014), 2013)});
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    klick(dlg.btnSicherung);
    EXPECT_EQ(datei.anfragen.first().filter,
              QStringLiteral("QVR Datei (*.qvr)|*.QVR|QVR Dorvo Datei 2011 (*.xqvr)|*.XQVR"));
    EXPECT_EQ(ok.texts, QStringList{QStringLiteral("Daten importieren wurde erfolgreich durchgeführt!")});
    ASSERT_TRUE(bo->getVerein(id(2013)));
    EXPECT_EQ(buchungsTexte(id(2013)), QStringList{QStringLiteral("Buchung 2013")});
}

// --- CSV export --------------------------------------------------------------

TEST_F(DatenDialogeTest, ExportWritesTheCsvAndOverwritesOnlyAfterYes)
{
    buchen(kTsv, QStringLiteral("Mitgliedsbeitrag"));
    // The expected first line as bytes: the header in the Windows-1252 encoding with the line end
    // of the file, so the comparison covers the encoding too.
    const QByteArray kopf = BuchungCsvExport::windows1252(BuchungCsvExport::kopfZeile()) + "\r\n";
    TfrmDatenExportieren dlg;
    showActive(dlg);

    const QString csv = aussen.filePath(QStringLiteral("pruefung.csv"));
    {
        // Answered without an extension; the file is then looked for as pruefung.csv.
        DateiAntworten datei({aussen.filePath(QStringLiteral("pruefung"))});
        MessageBoxAnswerer ok(QStringLiteral("OK"));
        klick(dlg.btnOK);
        ASSERT_EQ(datei.anfragen.size(), 1);
        EXPECT_TRUE(datei.anfragen.first().speichern);
        EXPECT_EQ(datei.anfragen.first().filter, QStringLiteral("CSV Datei (*.csv)|*.CSV"));
        EXPECT_EQ(ok.texts, QStringList{QStringLiteral("Datensichern wird erfolgreich durchgeführt")});
    }
    const QByteArray exportiert = inhalt(csv);
    EXPECT_TRUE(exportiert.startsWith(kopf));
    EXPECT_TRUE(exportiert.contains("Mitgliedsbeitrag"));
    // Two line ends: one after the header and one after the single booking.
    EXPECT_EQ(exportiert.count("\r\n"), 2);

    // Replaces the export by other content, so that both keeping it after No and replacing it
    // after Yes can be seen.
    schreiben(csv, "alte Datei, die bleiben soll");
    {
        DateiAntworten datei({csv});
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        klick(dlg.btnOK);
        EXPECT_EQ(nein.texts, QStringList{QStringLiteral("Die CSV-Datei existiert bereits!\n"
                                                         "Wollen Sie diese CSV-Datei überschreiben?")});
    }
    EXPECT_EQ(inhalt(csv), QByteArray("alte Datei, die bleiben soll"));

    {
        DateiAntworten datei({csv});
        MessageBoxAnswerer ja(QStringLiteral("&Ja"));
        klick(dlg.btnOK);
    }
    // Equal to the first export byte for byte, so nothing of the old file is left and the same
    // data gives the same output.
    EXPECT_EQ(inhalt(csv), exportiert);
}

} // namespace
