#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"
#include "VereinAnlegen.h"

#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_Inventar.h"
#include "data/DTO_Planung.h"
#include "data/DTO_Spender.h"
#include "platform/dataset/Field.h"
#include "platform/format/QVRFormat.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace {

constexpr int kVerein = 1;
const char kAuftrag[] = "QVR_TEST_ABBRUCH";
const char kErgebnis[] = "ABBRUCH-ERGEBNIS|";

// Two database triggers count the transactions a connection starts and
// commits once the session variable ABBRUCH_AB is set; from the count
// ABBRUCH_AB on, every start and every commit is refused. For the program
// that is a database gone at that statement: nothing from there on reaches
// the file, as when the program is killed there.
QString zaehlerTrigger(const QString &name, const QString &ereignis)
{
    return QStringLiteral("CREATE TRIGGER %1 ON %2 AS DECLARE N INTEGER; DECLARE GESETZT INTEGER; BEGIN "
                          "IF (RDB$GET_CONTEXT('USER_SESSION', 'ABBRUCH_AB') IS NOT NULL) THEN BEGIN "
                          "N = COALESCE(CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZAEHLER') AS INTEGER), 0) + 1; "
                          "GESETZT = RDB$SET_CONTEXT('USER_SESSION', 'ZAEHLER', N); "
                          "IF (CAST(RDB$GET_CONTEXT('USER_SESSION', 'ABBRUCH_AB') AS INTEGER) BETWEEN 1 AND N) "
                          "THEN EXCEPTION ABBRUCH; END END")
        .arg(name, ereignis);
}

int sitzungsWert(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

class Generatoren : public ::testing::Test
{
protected:
    void oeffnen(const QSqlDatabase &verbindung)
    {
        umgebung = std::make_unique<TProgrammUmgebung>(verbindung);
        QVRVerein = VereinBO::getInstance()->getVerein(kVerein);
    }

    // The copy of this program: the restore with the database refusing
    // from transaction event pAb on (0: never), then killed. Prints the
    // restore's message and, without a refusal, the events it counted.
    [[noreturn]] void kopie(const QStringList &auftrag)
    {
        QSqlDatabase verbindung = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("kopie"));
        verbindung.setDatabaseName(auftrag.at(0));
        verbindung.setUserName(QStringLiteral("SYSDBA"));
        verbindung.setPassword(QStringLiteral("masterkey"));
        verbindung.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!verbindung.open()) {
            std::printf("%s\n", qPrintable(verbindung.lastError().text()));
            std::fflush(stdout);
            std::_Exit(3);
        }
        umgebung.reset();
        oeffnen(verbindung);
        const int ab = auftrag.at(2).toInt();
        sitzungsWert(verbindung, QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'ABBRUCH_AB', %1) "
                                                "FROM RDB$DATABASE")
                                     .arg(ab));
        const QString meldung = VereinBO::getInstance()->loadFromFile(kVerein, auftrag.at(1));
        const int zaehler =
            ab == 0 ? sitzungsWert(verbindung,
                                   QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZAEHLER') FROM RDB$DATABASE"))
                    : -1;
        std::printf("%s%d|%s\n", kErgebnis, zaehler, qPrintable(QString(meldung).replace(QLatin1Char('\r'), ' ')));
        std::fflush(stdout);
        ::kill(::getpid(), SIGKILL);
        std::_Exit(4);
    }

    struct Ergebnis
    {
        int zaehler = -1;
        QString meldung;
    };

    // The database file set back to pLeer, the copy run on it to its kill,
    // then the database opened again as at the next start.
    Ergebnis kopieLaufen(const QString &pLeer, const QString &pSicherung, int pAb)
    {
        umgebung.reset();
        QSqlDatabase verbindung = db.database();
        verbindung.close();
        EXPECT_TRUE(QFile::remove(db.filePath()));
        EXPECT_TRUE(QFile::copy(pLeer, db.filePath()));
        QFile::setPermissions(db.filePath(), QFile::ReadOwner | QFile::WriteOwner);

        QProcess kopie;
        QProcessEnvironment umgebungVariablen = QProcessEnvironment::systemEnvironment();
        umgebungVariablen.insert(QString::fromLatin1(kAuftrag),
                                 QStringList{db.filePath(), pSicherung, QString::number(pAb)}.join(QLatin1Char('\n')));
        kopie.setProcessEnvironment(umgebungVariablen);
        kopie.setProcessChannelMode(QProcess::MergedChannels);
        kopie.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=Generatoren.*")});
        EXPECT_TRUE(kopie.waitForFinished(120000)) << "the copy did not end";
        const QString ausgabe = QString::fromLocal8Bit(kopie.readAll());
        EXPECT_EQ(kopie.exitStatus(), QProcess::CrashExit) << ausgabe.toStdString();

        EXPECT_TRUE(verbindung.open()) << verbindung.lastError().text().toStdString();
        oeffnen(verbindung);

        Ergebnis e;
        const qsizetype stelle = ausgabe.indexOf(QString::fromLatin1(kErgebnis));
        if (stelle < 0) {
            ADD_FAILURE() << "no result from the copy: " << ausgabe.toStdString();
            return e;
        }
        const QStringList teile = ausgabe.mid(stelle).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('|'));
        e.zaehler = teile.value(1).toInt();
        e.meldung = teile.value(2);
        return e;
    }

    int hoechste(const QString &tabelle)
    {
        return db.count(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1 WHERE VEREIN_ID = %2").arg(tabelle).arg(kVerein));
    }

    // A booking, an asset, a donor and a plan line as the windows store
    // them: each with the next ID of its business object, above every row
    // of its table, stored without a refusal.
    void neueEintraegeSpeichern()
    {
        const double datum = QVRFormat::fromQDate(QDate(2015, 6, 1));
        {
            SCOPED_TRACE("Buchung");
            const int vorher = hoechste(QStringLiteral("BUCHUNG"));
            auto b = std::make_shared<BuchungDTO>();
            b->ID = BuchungBO::getInstance()->getNextBuchungID(kVerein);
            b->Datum = datum;
            b->Betrag = 12.5;
            b->FKontoNr = 100;
            b->GKontoNr = 200;
            b->VereinID = kVerein;
            EXPECT_GT(b->ID, vorher);
            EXPECT_NO_THROW(BuchungBO::getInstance()->insertBuchung(b));
        }
        {
            SCOPED_TRACE("Inventar");
            const int vorher = hoechste(QStringLiteral("INVENTAR"));
            auto inv = std::make_shared<InventarDTO>();
            inv->ID = InventarBO::getInstance()->getInventarID(kVerein);
            inv->Nummer = 410;
            inv->Beschreibung = QStringLiteral("Beamer");
            inv->ADatum = datum;
            inv->VereinID = kVerein;
            EXPECT_GT(inv->ID, vorher);
            EXPECT_NO_THROW(InventarBO::getInstance()->insertInventar(inv));
        }
        {
            SCOPED_TRACE("Spender");
            const int vorher = hoechste(QStringLiteral("SPENDER"));
            const int vorherAdresse = hoechste(QStringLiteral("ADRESSE"));
            int id = 0;
            EXPECT_NO_THROW(id = spenderAnlegen(kVerein, 2015, QStringLiteral("Neumann")));
            EXPECT_GT(id, vorher);
            EXPECT_GT(hoechste(QStringLiteral("ADRESSE")), vorherAdresse);
        }
        {
            SCOPED_TRACE("Planung");
            const int vorher = hoechste(QStringLiteral("PLANUNG"));
            auto plan = std::make_shared<PlanungDTO>();
            plan->ID = BetriebWirtschaftBO::getInstance()->getNextPlanungID(kVerein);
            plan->Jahr = 2016;
            plan->KontoNummer = 210;
            plan->PlanBetrag = 100;
            plan->VereinID = kVerein;
            EXPECT_GT(plan->ID, vorher);
            EXPECT_NO_THROW(BetriebWirtschaftBO::getInstance()->insertPlanung(plan));
        }
    }

    // Rows with their own IDs, well above the generators of a new club-year.
    void fuellen()
    {
        const double datum = QVRFormat::fromQDate(QDate(2015, 3, 1));
        TDTOList<BuchungDTO> buchungen;
        for (int i = 1; i <= 30; ++i) {
            auto b = std::make_shared<BuchungDTO>();
            b->ID = i;
            b->BelegNr = i;
            b->Datum = datum + i;
            b->Betrag = i;
            b->FKontoNr = 100;
            b->GKontoNr = 200;
            b->FBuchungID = -1;
            b->InventarID = -1;
            b->SpendenQuittungID = -1;
            b->VereinID = kVerein;
            buchungen.add(QString::number(i), b);
        }
        BuchungBO::getInstance()->insertBuchungList(buchungen);
        TDTOList<InventarDTO> inventar;
        for (int i = 1; i <= 3; ++i) {
            auto inv = std::make_shared<InventarDTO>();
            inv->ID = i;
            inv->Nummer = 410;
            inv->TeilNr = i;
            inv->Beschreibung = QStringLiteral("Rasenmäher %1").arg(i);
            inv->ADatum = datum;
            inv->VereinID = kVerein;
            inventar.add(QString::number(i), inv);
        }
        InventarBO::getInstance()->insertInventarList(inventar);
        spenderAnlegen(kVerein, 2015, QStringLiteral("Schäfer"));
        spenderAnlegen(kVerein, 2015, QStringLiteral("Weber"));
        TDTOList<PlanungDTO> plaene;
        for (int i = 1; i <= 2; ++i) {
            auto plan = std::make_shared<PlanungDTO>();
            plan->ID = i;
            plan->Jahr = 2016;
            plan->KontoNummer = 200 + i;
            plan->PlanBetrag = 500;
            plan->VereinID = kVerein;
            plaene.add(QString::number(i), plan);
        }
        BetriebWirtschaftBO::getInstance()->insertPlanungList(plaene);
    }

    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
};

// The restore commits its rows, then moves the generators in statements of
// their own. Killed at its commit or at any statement after it, the program
// leaves a club-year that takes a new booking, asset, donor and plan line at
// the next start, each with an ID above every row of its table. The kill
// comes in a copy of this program; the events are counted in a first run
// without a kill, then each is the kill point, from the last one back to the
// commit (the first kill point that leaves the club-year as it was).
TEST_F(Generatoren, AKillAtOrAfterARestoresCommitLeavesEveryGeneratorAboveItsRows)
{
    if (const QString auftrag = qEnvironmentVariable(kAuftrag); !auftrag.isEmpty())
        kopie(auftrag.split(QLatin1Char('\n')));

    db.exec(QStringLiteral("CREATE EXCEPTION ABBRUCH 'Abbruch'"));
    db.exec(zaehlerTrigger(QStringLiteral("ABBRUCH_START"), QStringLiteral("TRANSACTION START")));
    db.exec(zaehlerTrigger(QStringLiteral("ABBRUCH_COMMIT"), QStringLiteral("TRANSACTION COMMIT")));
    oeffnen(db.database());
    vereinAnlegen(kVerein, 2015, QStringLiteral("Sportfreunde Überall"));
    QVRVerein = VereinBO::getInstance()->getVerein(kVerein);

    // The club-year as it is before the restore: new, its generators low.
    const QString leer = db.folder() + QStringLiteral("/leer.fdb");
    umgebung.reset();
    db.database().close();
    ASSERT_TRUE(QFile::copy(db.filePath(), leer));
    ASSERT_TRUE(db.database().open());
    oeffnen(db.database());
    fuellen();
    const QString sicherung = db.folder() + QStringLiteral("/sicherung.xqvr");
    ASSERT_EQ(VereinBO::getInstance()->savetoFile(kVerein, sicherung), QString());
    const int buchungenDerSicherung = db.count("SELECT COUNT(*) FROM BUCHUNG WHERE VEREIN_ID = 1");

    const Ergebnis ohneAbbruch = kopieLaufen(leer, sicherung, 0);
    ASSERT_TRUE(ohneAbbruch.meldung.isEmpty()) << ohneAbbruch.meldung.toStdString();
    ASSERT_GT(ohneAbbruch.zaehler, 2);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM BUCHUNG WHERE VEREIN_ID = 1"), buchungenDerSicherung);
    neueEintraegeSpeichern();

    // The last event before the count was read is the read's own start.
    bool vorDemCommit = false;
    for (int ab = ohneAbbruch.zaehler - 1; ab > 1 && !vorDemCommit; --ab) {
        SCOPED_TRACE(ab);
        const Ergebnis e = kopieLaufen(leer, sicherung, ab);
        const int buchungen = db.count("SELECT COUNT(*) FROM BUCHUNG WHERE VEREIN_ID = 1");
        vorDemCommit = buchungen == 0;
        if (vorDemCommit)
            EXPECT_TRUE(e.meldung.endsWith(QStringLiteral("Das Vereinsjahr bleibt unverändert."))) << e.meldung.toStdString();
        else
            EXPECT_EQ(buchungen, buchungenDerSicherung);
        neueEintraegeSpeichern();
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_TRUE(vorDemCommit) << "no kill point left the club-year as it was";
}

// The last IDs of the range go to new rows, then a German refusal; a backup
// of the club-year with those rows is restored as it was written.
TEST_F(Generatoren, EveryIdHandedOutComesBackWithTheBackup)
{
    oeffnen(db.database());
    vereinAnlegen(kVerein, 2015, QStringLiteral("Sportfreunde Überall"));
    QVRVerein = VereinBO::getInstance()->getVerein(kVerein);
    db.exec(QStringLiteral("ALTER SEQUENCE SEQ_BUCHUNG_1 RESTART WITH 2146483645"));
    BuchungBO *bo = BuchungBO::getInstance();
    QList<int> vergeben;
    for (int i = 0; i < 3; ++i) {
        try {
            auto b = std::make_shared<BuchungDTO>();
            b->ID = bo->getNextBuchungID(kVerein);
            b->Betrag = 1;
            b->FKontoNr = 100;
            b->GKontoNr = 200;
            b->VereinID = kVerein;
            bo->insertBuchung(b);
            vergeben << b->ID;
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Für neue Einträge der Tabelle BUCHUNG sind keine Nummern mehr frei: "
                                                  "die Nummern reichen nur bis 2.146.483.647."));
        }
    }
    EXPECT_EQ(vergeben, (QList<int>{2146483646, 2146483647}));

    const QString sicherung = umgebung->filePath(QStringLiteral("ende.xqvr"));
    ASSERT_EQ(VereinBO::getInstance()->savetoFile(kVerein, sicherung), QString());
    db.exec(QStringLiteral("DELETE FROM BUCHUNG"));
    EXPECT_EQ(VereinBO::getInstance()->loadFromFile(kVerein, sicherung), QString());
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM BUCHUNG WHERE ID >= 2146483646")), 2);
}

} // namespace
