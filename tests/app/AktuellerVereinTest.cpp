/*
 * Checks that AktuellerVerein::laden fills the global QVRVerein with the club year named in the
 * INI file and leaves it empty when no stored club matches or the INI names none. The fixture
 * supplies a temporary program directory; the test stores one club there through a separate
 * factory, then writes an INI, opens the data module, loads and closes it again for each case.
 */
#include "SchemaDatabase.h"

#include "app/AktuellerVerein.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Verein.h"
#include "data/DorvoIni.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program directory of its own with the data folder and an INI file.
class CurrentClubYearAtStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QVRVerein.reset();
        // The handler captures this fixture and is set globally, so TearDown has to replace it
        // before the fixture is gone.
        TDBXDAOFacotry::setMeldungsAnzeige([this](const QString &text, bool) { messages << text; });
        factory.setProgrammVerzeichnis(dir.path());
    }

    void TearDown() override
    {
        factory.DataModuleDestroy();
        TDBXDAOFacotry::setMeldungsAnzeige({});
        DorvoIni::vergissStart();
        QVRVerein.reset();
    }

    void makeDataFolder()
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QFile::copy(SchemaDatabase::templateFile(), dir.filePath(QStringLiteral("data/VEREINSDATEN.FDB"))));
    }

    void writeIni(const QByteArray &content)
    {
        // WriteOnly truncates, so each case replaces the INI before it; f closes and flushes at
        // the end of the scope.
        QFile f(factory.iniDateiName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QTemporaryDir dir;
    TDBXDAOFacotry factory;
    QStringList messages;
};

TEST_F(CurrentClubYearAtStart, LoadsTheClubYearNamedInTheIni)
{
    makeDataFolder();
    {
        TDBXDAOFacotry setup;
        setup.setProgrammVerzeichnis(dir.path());
        ASSERT_TRUE(setup.DataModuleCreate());
        QSqlQuery q(setup.sccAktDorvo);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO VEREIN (ID, NAME, NUMMER, REGISTER_JAHR, VEREIN_TYPE_ID, "
                                          "ADRESSE_ID, IMPORTIERT) VALUES (7, 'Sportfreunde', '14000001', 2014, 1, 0, 0)")));
        // Closed before the factory under test opens the same database file.
        setup.DataModuleDestroy();
    }
    const struct
    {
        const char *ini;
        int expectedId; // -1: none
    } cases[] = {
        {"[QVR_Dorvo]\nVersion=1.0.0.0\n[Verein]\nJahr=2014\nNummer=14000001\nVereinstype=1\n", 7},
        {"[QVR_Dorvo]\nVersion=1.0.0.0\n[Verein]\nJahr=2015\nNummer=14000001\nVereinstype=1\n", -1},
        {"[QVR_Dorvo]\nVersion=1.0.0.0\n", -1},
    };
    // QVRVerein is not reset between rounds: the 2015 case starts after club 7 was loaded and
    // passes only if that club is gone.
    for (const auto &c : cases) {
        writeIni(c.ini);
        ASSERT_TRUE(factory.DataModuleCreate());
        AktuellerVerein::laden(factory);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        if (c.expectedId < 0) {
            EXPECT_FALSE(QVRVerein) << c.ini;
        } else {
            ASSERT_TRUE(QVRVerein) << c.ini;
            EXPECT_EQ(QVRVerein->ID, c.expectedId);
            EXPECT_EQ(QVRVerein->Name, QStringLiteral("Sportfreunde"));
        }
        factory.DataModuleDestroy();
    }
}

} // namespace
