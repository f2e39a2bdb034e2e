#include "SchemaDatabase.h"
#include "SeitenGelesen.h"
#include "TestLog.h"

#include "common/QVRUtils.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Verein.h"
#include "data/DorvoIni.h"
#include "data/JournalIndex.h"
#include "platform/dataset/FirebirdEarlyStart.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A program directory of its own: optional data folder with a database file,
// INI file and SQL scripts.
class FactoryStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QVRInstallpfad.clear();
        QVRVersion.clear();
        QVRDateiVersion = 0;
        QVRNeueVersion = false;
        QVRHitergrundBilder = false;
        QVRSpendquittungManuellHacken = true;
        QVRVerein.reset();
        TDBXDAOFacotry::setMeldungsAnzeige([this](const QString &text, bool) { messages << text; });
        factory.setProgrammVerzeichnis(dir.path());
    }

    void TearDown() override
    {
        factory.DataModuleDestroy();
        TDBXDAOFacotry::setMeldungsAnzeige({});
        DorvoIni::vergissStart();
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }

    void makeDataFolder(bool withDatabase = true)
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data")));
        if (withDatabase) {
            ASSERT_TRUE(QFile::copy(SchemaDatabase::templateFile(),
                                    path(QStringLiteral("data/VEREINSDATEN.FDB"))));
        }
    }

    void writeFile(const QString &relative, const QByteArray &content)
    {
        QDir(dir.path()).mkpath(QFileInfo(path(relative)).path());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    void writeIni(const QByteArray &content) { writeFile(QFileInfo(factory.iniDateiName()).fileName(), content); }

    bool tableExists(const QString &name)
    {
        QSqlQuery q(factory.sccAktDorvo);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"));
        q.addBindValue(name);
        return q.exec() && q.next() && q.value(0).toInt() == 1;
    }

    QTemporaryDir dir;
    TDBXDAOFacotry factory;
    QStringList messages;
};

TEST_F(FactoryStart, WithoutDataFolderTheProgramEndsWithAMessage)
{
    TestLog log;
    EXPECT_FALSE(factory.DataModuleCreate());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Datenordner"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Das Programm wird beendet.")));
    // No connection, no INI, nothing of the later steps.
    EXPECT_FALSE(factory.sccAktDorvo.isOpen());
    EXPECT_TRUE(QVRInstallpfad.isEmpty());
    EXPECT_FALSE(DorvoIni::startGemerkt());
    EXPECT_FALSE(log.text().contains(QStringLiteral("databasename")));
}

// A missing database file is said in German, not in the engine's words; a
// file that is no database cannot be opened.
TEST_F(FactoryStart, ADatabaseThatCannotBeOpenedEndsTheProgram)
{
    makeDataFolder(false);
    EXPECT_FALSE(factory.DataModuleCreate());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Die Datenbank \"%1\" wurde nicht gefunden.\rDas Programm wird beendet.")
                               .arg(QDir::toNativeSeparators(path(QStringLiteral("data/VEREINSDATEN.FDB")))));
    EXPECT_FALSE(factory.sccAktDorvo.isValid());
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("sccAktDorvo")));
    EXPECT_FALSE(DorvoIni::startGemerkt());

    writeFile(QStringLiteral("data/VEREINSDATEN.FDB"), QByteArray(4096, 'x'));
    messages.clear();
    EXPECT_FALSE(factory.DataModuleCreate());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("konnte nicht geöffnet werden"))) << messages[0].toStdString();
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("sccAktDorvo")));
}

TEST_F(FactoryStart, StartsOnARealFileWithTheDefaultsAndLogsEachStep)
{
    makeDataFolder();
    writeIni("[Datenbank]\nPasswort=geheim-4711\n");
    TestLog log;
    ASSERT_TRUE(factory.DataModuleCreate()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.isEmpty());

    ASSERT_TRUE(factory.sccAktDorvo.isOpen());
    QSqlQuery q(factory.sccAktDorvo);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
    EXPECT_TRUE(q.next());

    const QString programDir = dir.path() + QLatin1Char('/');
    EXPECT_EQ(QVRInstallpfad, programDir);
    EXPECT_EQ(QVRVersion, QStringLiteral("0.0.0.0"));
    EXPECT_TRUE(QVRNeueVersion);
    EXPECT_EQ(QVRDateiVersion, 32);
    EXPECT_TRUE(QVRHitergrundBilder);
    EXPECT_FALSE(QVRSpendquittungManuellHacken);
    EXPECT_FALSE(QVRVerein);
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));

    const QString db = programDir + QStringLiteral("data/VEREINSDATEN.FDB");
    EXPECT_EQ(log.lines(),
              QStringList({QStringLiteral("qvr dorvo 2015 install pfad: ") + programDir,
                           QStringLiteral("databasename: ") + db,
                           QStringLiteral("versuchen mit database ") + db + QStringLiteral(" zu verbinden."),
                           QStringLiteral("the database wurd verbunden."),
                           QStringLiteral("Verein register Jahr: 2015"),
                           QStringLiteral("Verein nummer: 15156789"),
                           QStringLiteral("Verein type: 1"),
                           QStringLiteral("QVR_Dorvo version: 0.0.0.0"),
                           QStringLiteral("QVR_Dorvo version 1.0.0.0 wird nach neu installation erst mal "
                                          "gestartet ! die alte version ist: 0.0.0.0")}));
    EXPECT_FALSE(log.text().contains(QStringLiteral("geheim-4711")));

    factory.DataModuleDestroy();
    EXPECT_FALSE(factory.sccAktDorvo.isOpen());
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("sccAktDorvo")));
}

TEST_F(FactoryStart, TakesTheIniValuesOver)
{
    makeDataFolder();
    writeIni("[QVR_Dorvo]\nVersion=1.0.0.0\nDateiVersion=30\nHitergrundBilder=0\n"
             "SpendquittungManuellHacken=1\n[Verein]\nJahr=2014\nNummer=14000001\nVereinstype=2\n");
    ASSERT_TRUE(factory.DataModuleCreate());
    EXPECT_EQ(QVRVersion, QStringLiteral("1.0.0.0"));
    EXPECT_FALSE(QVRNeueVersion);
    EXPECT_EQ(QVRDateiVersion, 30);
    EXPECT_FALSE(QVRHitergrundBilder);
    EXPECT_TRUE(QVRSpendquittungManuellHacken);
    const TDorvoIniWerte w = DorvoIni::werteZumSchliessen();
    EXPECT_EQ(w.Jahr, 2014);
    EXPECT_EQ(w.Nummer, QStringLiteral("14000001"));
    EXPECT_EQ(w.Vereinstype, 2);
}

TEST_F(FactoryStart, UpdateScriptsRunOnlyWhenAnotherVersionStarts)
{
    const struct
    {
        const char *ini;
        bool expectTable;
    } cases[] = {
        {"[QVR_Dorvo]\nVersion=1.0.0.0\nDateiVersion=31\n", false}, // same version: nothing runs
        {"[QVR_Dorvo]\nVersion=0.9.0.0\nDateiVersion=31\n", true},  // another version: level 32 runs
        {"[QVR_Dorvo]\nVersion=0.9.0.0\nDateiVersion=32\n", false}, // already at level 32
    };
    for (const auto &c : cases) {
        QTemporaryDir caseDir;
        factory.setProgrammVerzeichnis(caseDir.path());
        QDir(caseDir.path()).mkpath(QStringLiteral("data"));
        QDir(caseDir.path()).mkpath(QStringLiteral("SQL"));
        ASSERT_TRUE(QFile::copy(SchemaDatabase::templateFile(),
                                caseDir.filePath(QStringLiteral("data/VEREINSDATEN.FDB"))));
        QFile script(caseDir.filePath(QStringLiteral("SQL/update_table_32.sql")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("CREATE TABLE NEU_TABELLE (A INTEGER)^");
        script.close();
        QFile ini(factory.iniDateiName());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(c.ini);
        ini.close();

        ASSERT_TRUE(factory.DataModuleCreate()) << c.ini;
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(tableExists(QStringLiteral("NEU_TABELLE")), c.expectTable) << c.ini;
        factory.DataModuleDestroy();
    }
}

TEST_F(FactoryStart, AFailedUpdateIsShownAndRunsAgainNextTime)
{
    makeDataFolder();
    writeFile(QStringLiteral("SQL/update_table_31.sql"), "CREATE TABLE STUFE_31 (A INTEGER)^");
    writeFile(QStringLiteral("SQL/update_table_32.sql"), "CREATE TABELLE KAPUTT^");
    writeIni("[QVR_Dorvo]\nVersion=0.9.0.0\nDateiVersion=30\n");

    ASSERT_TRUE(factory.DataModuleCreate());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("nicht vollständig aktualisiert")))
        << messages[0].toStdString();
    EXPECT_TRUE(tableExists(QStringLiteral("STUFE_31")));
    // Written back at close: the level reached and the old version.
    const TDorvoIniWerte w = DorvoIni::werteZumSchliessen();
    EXPECT_EQ(w.DateiVersion, 31);
    EXPECT_EQ(w.Version, QStringLiteral("0.9.0.0"));
}

// The segments of an index, "-" in front when it is descending; empty when there is none.
QString indexText(QSqlDatabase db, const QString &name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT I.RDB$INDEX_TYPE, TRIM(S.RDB$FIELD_NAME) FROM RDB$INDICES I "
                             "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                             "WHERE I.RDB$INDEX_NAME = ? AND I.RDB$RELATION_NAME = 'BUCHUNG' "
                             "ORDER BY S.RDB$FIELD_POSITION"));
    q.addBindValue(name);
    if (!q.exec())
        return q.lastError().text();
    QStringList segmente;
    QString art;
    while (q.next()) {
        art = q.value(0).toInt() == 1 ? QStringLiteral("-") : QString();
        segmente << q.value(1).toString();
    }
    return segmente.isEmpty() ? QString() : art + segmente.join(QLatin1Char(','));
}

// A new database has the journal's index and not the one it replaces; one
// made before it gets the journal's index at the next start and loses the
// replaced one, also when no update script runs (same program version), and
// only once.
TEST_F(FactoryStart, ADatabaseWithoutTheJournalIndexGetsItAtStart)
{
    const QString erwartet = QStringLiteral("-VEREIN_ID,F_KONTO_NR,ID");
    makeDataFolder();
    writeIni("[QVR_Dorvo]\nDateiVersion=32\nVersion=" + QVRUtils::GetProgramVersion().toUtf8() + "\n");
    ASSERT_TRUE(factory.DataModuleCreate()) << messages.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(QVRNeueVersion);
    EXPECT_EQ(indexText(factory.sccAktDorvo, JournalIndex::Name).toStdString(), erwartet.toStdString())
        << "a new database";
    EXPECT_EQ(indexText(factory.sccAktDorvo, JournalIndex::Ersetzt), QString()) << "a new database";
    QSqlQuery q(factory.sccAktDorvo);
    ASSERT_TRUE(q.exec(QStringLiteral("DROP INDEX ") + JournalIndex::Name));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE INDEX %1 ON BUCHUNG (VEREIN_ID, F_KONTO_NR)").arg(JournalIndex::Ersetzt)));
    q.finish();
    factory.DataModuleDestroy();

    for (int start : {1, 2}) {
        SCOPED_TRACE(start);
        TestLog log;
        ASSERT_TRUE(factory.DataModuleCreate()) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(indexText(factory.sccAktDorvo, JournalIndex::Name).toStdString(), erwartet.toStdString());
        EXPECT_EQ(indexText(factory.sccAktDorvo, JournalIndex::Ersetzt), QString());
        EXPECT_EQ(log.text().count(QStringLiteral("Der Index %1 wurde angelegt.").arg(JournalIndex::Name)),
                  start == 1 ? 1 : 0);
        EXPECT_EQ(log.text().count(QStringLiteral("Der Index %1 wurde entfernt.").arg(JournalIndex::Ersetzt)),
                  start == 1 ? 1 : 0);
        factory.DataModuleDestroy();
    }
}

// The database's attachments other than the engine's own.
int anmeldungen(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// A connection of its own on a database file, closed and removed with the object.
class TempDatabaseConnection
{
public:
    explicit TempDatabaseConnection(const QString &pDatei)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), kName);
        db.setDatabaseName(pDatei);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(QStringLiteral("masterkey"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~TempDatabaseConnection()
    {
        database().close();
        QSqlDatabase::removeDatabase(kName);
    }
    TempDatabaseConnection(const TempDatabaseConnection &) = delete;
    TempDatabaseConnection &operator=(const TempDatabaseConnection &) = delete;
    QSqlDatabase database() const { return QSqlDatabase::database(kName, false); }

private:
    static inline const QString kName = QStringLiteral("vorbereitung");
};

// The engine started ahead holds the database while the start-up checks
// change the schema and lets go after the start; the log reads as without it.
TEST_F(FactoryStart, TheEngineStartedAheadIsLetGoAfterTheStartAndTheLogReadsAsWithout)
{
    makeDataFolder();
    writeIni("[QVR_Dorvo]\nDateiVersion=32\nVersion=" + QVRUtils::GetProgramVersion().toUtf8() + "\n");
    auto start = [this](bool pVorstart) {
        if (pVorstart)
            factory.setVorstart(TDBXDAOFacotry::vorstartBeginnen(dir.path()));
        TestLog log;
        EXPECT_TRUE(factory.DataModuleCreate()) << messages.join(QLatin1Char('|')).toStdString();
        // as the program's first window asks once it is painted
        factory.vorlesenBeginnen();
        factory.vorstartAbwarten();
        EXPECT_EQ(anmeldungen(factory.sccAktDorvo), 1);
        // the index made again at the next start, a change of the schema
        QSqlQuery q(factory.sccAktDorvo);
        EXPECT_TRUE(q.exec(QStringLiteral("DROP INDEX ") + JournalIndex::Name));
        q.finish();
        factory.DataModuleDestroy();
        return log.lines();
    };
    start(false);
    const QStringList ohne = start(false);
    ASSERT_TRUE(ohne.join(QLatin1Char('|')).contains(QStringLiteral("wurde angelegt")));
    EXPECT_EQ(start(true), ohne);
    EXPECT_TRUE(messages.isEmpty());
}

// Once the program asks for it after the start, the engine started ahead
// reads the bookings of the INI file's club-year, and only those, into the
// engine's page cache: the first balance of a financial account takes its
// rows from memory. Until it is asked it holds the database idle, and told to
// leave the read out it lets go without reading.
TEST_F(FactoryStart, TheEngineStartedAheadReadsTheCurrentClubYearsBookingsIntoTheCacheWhenAsked)
{
    makeDataFolder();
    {
        TempDatabaseConnection setup(path(QStringLiteral("data/VEREINSDATEN.FDB")));
        QSqlDatabase db = setup.database();
        QSqlQuery q(db);
        for (const char *sql : {
                 "INSERT INTO VEREIN (ID, NAME, NUMMER, REGISTER_JAHR, VEREIN_TYPE_ID, ADRESSE_ID)"
                 " VALUES (1, 'Laufendes Jahr', '12-3456-78', 2015, 1, 0)",
                 "INSERT INTO VEREIN (ID, NAME, NUMMER, REGISTER_JAHR, VEREIN_TYPE_ID, ADRESSE_ID)"
                 " VALUES (2, 'Vorjahr', '12-3456-78', 2014, 1, 0)",
                 // each club-year's rows on pages of their own, hardly compressible
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 4000) DO BEGIN"
                 " INSERT INTO BUCHUNG (ID, BELEG_NR, BETRAG, G_KONTO_NR, F_KONTO_NR, S_KONTO_NR, BEMERKUNG,"
                 " FBUCHUNG_ID, INVENTAR_ID, SPENDQUITTUNG_ID, VEREIN_ID)"
                 " VALUES (:I, :I, 1.25, 200, 110, 0, LEFT(UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID()), 50),"
                 " -1, -1, -1, IIF(:I <= 2000, 2, 1)); I = I + 1; END END",
             })
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql << ": " << q.lastError().text().toStdString();
        q.finish();
        if (!JournalIndex::stand(db).journal) {
            ASSERT_EQ(JournalIndex::anlegen(db), QString());
        }
    }
    writeIni("[QVR_Dorvo]\nDateiVersion=32\nVersion=" + QVRUtils::GetProgramVersion().toUtf8()
             + "\n[Verein]\nJahr=2015\nNummer=12-3456-78\nVereinstype=1\n");
    enum class Vorstart { Ohne, Beginnen, Auslassen, Ungefragt };
    // pages read from the file for each club-year's balance of account 110
    auto start = [this](Vorstart pVorstart) {
        if (pVorstart != Vorstart::Ohne)
            factory.setVorstart(TDBXDAOFacotry::vorstartBeginnen(dir.path()));
        EXPECT_TRUE(factory.DataModuleCreate()) << messages.join(QLatin1Char('|')).toStdString();
        if (pVorstart == Vorstart::Beginnen)
            factory.vorlesenBeginnen();
        if (pVorstart == Vorstart::Auslassen) {
            factory.vorlesenAuslassen();
            // the first word counts
            factory.vorlesenBeginnen();
        }
        factory.vorstartAbwarten();
        EXPECT_EQ(anmeldungen(factory.sccAktDorvo), pVorstart == Vorstart::Ungefragt ? 2 : 1);
        QList<qint64> seiten;
        for (int verein : {1, 2}) {
            const qint64 vorher = seitenGelesen(factory.sccAktDorvo);
            QSqlQuery q(factory.sccAktDorvo);
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT SUM(BETRAG) FROM BUCHUNG WHERE F_KONTO_NR = 110 AND VEREIN_ID = %1")
                                   .arg(verein))
                        && q.next());
            EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 2500.0);
            q.finish();
            seiten << seitenGelesen(factory.sccAktDorvo) - vorher;
        }
        factory.DataModuleDestroy();
        return seiten;
    };
    const QList<qint64> ohne = start(Vorstart::Ohne);
    const QList<qint64> mit = start(Vorstart::Beginnen);
    EXPECT_GT(ohne[0], 20);
    EXPECT_LT(mit[0] * 4, ohne[0]) << mit[0] << " of " << ohne[0] << " pages read";
    EXPECT_GT(mit[1] * 2, ohne[1]) << "the other club-year is not read ahead: " << mit[1] << " of " << ohne[1];
    for (const Vorstart ohneLesen : {Vorstart::Auslassen, Vorstart::Ungefragt}) {
        const QList<qint64> seiten = start(ohneLesen);
        EXPECT_GT(seiten[0] * 2, ohne[0]) << "not read ahead: " << seiten[0] << " of " << ohne[0] << " pages read";
    }
    EXPECT_TRUE(messages.isEmpty());
}

// The caller's work for the wait runs on its thread before the connection
// opens: with an engine started ahead a first step always, further steps as
// long as it attaches and work is left (here always: the steps end with the
// attach); without one there is no wait and no step.
TEST_F(FactoryStart, TheCallersWorkFillsTheWaitForTheEngineStartedAhead)
{
    makeDataFolder();
    writeIni("[QVR_Dorvo]\nDateiVersion=32\nVersion=" + QVRUtils::GetProgramVersion().toUtf8() + "\n");
    for (const bool vorstart : {false, true}) {
        if (vorstart)
            factory.setVorstart(TDBXDAOFacotry::vorstartBeginnen(dir.path()));
        int schritte = 0;
        bool offen = false;
        bool anderswo = false;
        const Qt::HANDLE faden = QThread::currentThreadId();
        ASSERT_TRUE(factory.DataModuleCreate([&] {
            ++schritte;
            offen = offen || factory.sccAktDorvo.isOpen();
            anderswo = anderswo || QThread::currentThreadId() != faden;
            return true;
        })) << messages.join(QLatin1Char('|')).toStdString();
        if (vorstart)
            EXPECT_GE(schritte, 1);
        else
            EXPECT_EQ(schritte, 0);
        EXPECT_FALSE(offen);
        EXPECT_FALSE(anderswo);
        factory.vorlesenAuslassen();
        factory.DataModuleDestroy();
    }
    EXPECT_TRUE(messages.isEmpty());
}

// A start that fails says the same with the engine started ahead as without.
TEST_F(FactoryStart, AFailedStartSaysTheSameWithTheEngineStartedAhead)
{
    EXPECT_FALSE(TDBXDAOFacotry::vorstartBeginnen(dir.path())) << "no data folder";
    makeDataFolder(false);
    EXPECT_FALSE(TDBXDAOFacotry::vorstartBeginnen(dir.path())) << "no database file";
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("data/VEREINSDATEN.FDB"))));

    writeFile(QStringLiteral("data/VEREINSDATEN.FDB"), QByteArray(4096, 'x'));
    EXPECT_FALSE(factory.DataModuleCreate());
    const QStringList ohne = messages;
    ASSERT_EQ(ohne.size(), 1);
    messages.clear();
    auto vorstart = TDBXDAOFacotry::vorstartBeginnen(dir.path());
    ASSERT_TRUE(vorstart);
    factory.setVorstart(std::move(vorstart));
    EXPECT_FALSE(factory.DataModuleCreate());
    EXPECT_EQ(messages, ohne);
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("sccAktDorvo")));
}

// Business objects tell factories apart by this identity: a factory made at
// the address of a freed one, or a restarted data layer, is never taken for the old.
TEST(FactoryIdentity, NewForEveryFactoryAndEveryRestart)
{
    quint64 frei = 0;
    {
        TDBXDAOFacotry erste;
        frei = erste.kennung();
    }
    TDBXDAOFacotry zweite;
    EXPECT_NE(zweite.kennung(), frei);
    const quint64 vorher = zweite.kennung();
    zweite.DataModuleDestroy();
    EXPECT_NE(zweite.kennung(), vorher);
}

} // namespace
