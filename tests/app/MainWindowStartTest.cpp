/*
 * Runs the main window's start and end against a temporary program directory and checks what they
 * leave behind: the open or released data layer, the ini file and the log. The fixture points the
 * data layer to that directory and collects its messages in a list. A test first builds the data
 * folder if the start is to succeed, then creates the window and asks startErfolgreich(). The ini
 * file and the end of the log are examined only after the window has been destroyed.
 */
#include "SchemaDatabase.h"
#include "ShellTestSupport.h"
#include "TestLog.h"

#include "app/U_HauptDialog.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Verein.h"
#include "data/DorvoIni.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The last entry is empty: the log ends with an empty line after the banner, and the comparison of
// the final four lines includes it.
const QStringList kClosingBanner = {
    QStringLiteral("****************************************************"),
    QStringLiteral("************>>QVR Dorvo wurd geschlossen<<**********"),
    QStringLiteral("****************************************************"),
    QString(),
};

// Start-up and shut-down of the data layer around the main window, in a
// program directory of its own.
class MainWindowStart : public ::testing::Test
{
protected:
    // Both settings have to be in place before a test creates the window, whose constructor
    // already opens the database.
    void SetUp() override
    {
        QVRVerein.reset();
        QVRNeueVersion = false;
        TDBXDAOFacotry::setStandardProgrammVerzeichnis(dir.path());
        TDBXDAOFacotry::setMeldungsAnzeige([this](const QString &text, bool) { messages << text; });
    }
    void TearDown() override
    {
        // The window is destroyed while the directory and the message handler are still set, since
        // shutting down still works with the program folder. The handler captures this fixture and
        // must not outlive it.
        window.reset();
        TDBXDAOFacotry::setStandardProgrammVerzeichnis(QString());
        TDBXDAOFacotry::setMeldungsAnzeige({});
        QVRVerein.reset();
    }

    // Data folder with a level-32 database holding one club-year.
    void makeProgramFolder()
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data")));
        const QString file = dir.filePath(QStringLiteral("data/VEREINSDATEN.FDB"));
        ASSERT_TRUE(QFile::copy(SchemaDatabase::templateFile(), file));
        // QFile::copy also copies the permissions, so a read-only template would give a database
        // that cannot be written.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        {
            // The inner block ends the lives of db and q before removeDatabase is called; Qt
            // requires that no handle or query still uses a connection being removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("setup"));
            db.setDatabaseName(file);
            db.setUserName(QStringLiteral("SYSDBA"));
            db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            // These values come back later: ID 7 as the current club, and name, number and year in
            // the ini's [Verein] section.
            ASSERT_TRUE(q.exec(QStringLiteral(
                "INSERT INTO VEREIN (ID, NAME, NUMMER, REGISTER_JAHR, VEREIN_TYPE_ID, ADRESSE_ID, IMPORTIERT) "
                "VALUES (7, 'Sportfreunde', '14000001', 2014, 1, 0, 0)")))
                << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    }

    QString iniPath() const { return DorvoIni::dateiName(dir.path() + QLatin1Char('/')); }

    QTemporaryDir dir;
    QStringList messages;
    std::unique_ptr<TfrmHauptDialog> window;
};

TEST_F(MainWindowStart, ANormalRunWritesTheIniAndEndsTheLogWithTheClosingBanner)
{
    makeProgramFolder();
    // Created before the window, so that the constructor's first log line is caught.
    TestLog log;
    window = std::make_unique<TfrmHauptDialog>();
    ASSERT_TRUE(window->startErfolgreich()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log.lines().value(0), QStringLiteral("create haupt dialog..."));
    ASSERT_NE(DBXDAOFacotry, nullptr);
    EXPECT_TRUE(DBXDAOFacotry->sccAktDorvo.isOpen());
    EXPECT_FALSE(QVRNeueVersion); // cleared once the window stands
    ASSERT_TRUE(QVRVerein);
    EXPECT_EQ(QVRVerein->ID, 7);

    showActive(*window);
    {
        // A question asked on closing is answered with Nein, and the window must close all the
        // same.
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        EXPECT_TRUE(window->close());
    }

    // Destroying the window releases the data layer, so the global factory pointer is null
    // afterwards.
    window.reset();
    EXPECT_EQ(DBXDAOFacotry, nullptr);
    QFile ini(iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    // Compared as one piece of text, so the order of the keys and the slash after the path count
    // as well.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[QVR_Dorvo]\nInstallpfad=") + dir.path()
                                + QStringLiteral("/\nDateiVersion=32\nVersion=1.0.0.0\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Verein]\nJahr=2014\nNummer=14000001\nVereinstype=1\n"
                                             "Name=Sportfreunde\n")))
        << text.toStdString();
    const QStringList lines = log.lines();
    // Makes sure there are four lines before the last four are cut out.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(lines.size() - 4), kClosingBanner);
}

TEST_F(MainWindowStart, AFailedStartShowsNoWindowAndWritesNoIni)
{
    // No data folder at all.
    TestLog log;
    window = std::make_unique<TfrmHauptDialog>();
    EXPECT_FALSE(window->startErfolgreich());
    // The failure is reported exactly once, through the handler set in SetUp.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(window->isVisible());
    window.reset();
    // After a failed start no ini may appear, yet the log still ends with the closing banner.
    EXPECT_FALSE(QFile::exists(iniPath()));
    const QStringList lines = log.lines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(lines.size() - 4), kClosingBanner);
}

TEST_F(MainWindowStart, ActivationRestoresAMinimisedWindow)
{
    makeProgramFolder();
    window = std::make_unique<TfrmHauptDialog>();
    ASSERT_TRUE(window->startErfolgreich()) << messages.join(QLatin1Char('|')).toStdString();
    window->showMinimized();
    // Lets the pending window events be handled, so that AppMessage meets a window that is already
    // minimised.
    QCoreApplication::processEvents();
    window->AppMessage();
    // Only the minimised bit is tested; other state flags may be set.
    EXPECT_FALSE(window->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
