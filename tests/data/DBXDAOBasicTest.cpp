#include "DAOTestFixture.h"
#include "DeutscheSystemtexte.h"

#include "data/DAO_Adresse.h"
#include "data/DBX_DAO_Adresse.h"
#include "data/DBX_DAO_Basic.h"
#include "data/DatenbankFehler.h"
#include "data/GeneratorNachzug.h"
#include "data/Transaktion.h"
#include "platform/dataset/ConnectionTransaction.h"
#include "data/DTOA_Adresse.h"
#include "data/DTO_Adresse.h"

#include <cerrno>
#include <cstring>
#include <functional>


namespace {

std::shared_ptr<AdresseDTO> adresse(int vereinID, int id, const QString &strasse,
                                    const QString &ort = QStringLiteral("Köln"))
{
    auto a = std::make_shared<AdresseDTO>();
    a->ID = id;
    a->VereinID = vereinID;
    a->STRASSE = strasse;
    a->HAUSENUMMER = QStringLiteral("12");
    a->ORT = ort;
    a->PLZ = QStringLiteral("50667");
    a->EMAIL = QStringLiteral("kasse@example.org");
    return a;
}

TDTOList<AdresseDTO> liste(const std::vector<std::shared_ptr<AdresseDTO>> &objects)
{
    TDTOList<AdresseDTO> list;
    for (const auto &a : objects)
        list.add(QString::number(a->ID), a);
    return list;
}

class AdresseDAOTest : public DAOTest
{
protected:
    AdresseDAO &dao() { return *factory.getAdresseDAO(); }
    int rows(int vereinID)
    {
        return db.count(QStringLiteral("SELECT COUNT(*) FROM ADRESSE WHERE VEREIN_ID = %1").arg(vereinID));
    }
};

TEST_F(AdresseDAOTest, InsertsWithGeneratorIdsAndReadsOneAndList)
{
    verein(3);
    const int first = dao().getID(3);
    const int second = dao().getID(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // Inserted in reverse order: the list keeps the database's order of
    // insertion, its keys are the IDs.
    dao().insertAdresse(3, adresse(3, second, QStringLiteral("Rue d'Alsace"), QStringLiteral("Saint-Dié")));
    dao().insertAdresse(3, adresse(3, first, QStringLiteral("Hauptstraße")));

    const auto got = dao().getAdresse(3, second);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->ID, 2);
    EXPECT_EQ(got->VereinID, 3);
    EXPECT_EQ(got->STRASSE, QStringLiteral("Rue d'Alsace"));
    EXPECT_EQ(got->ORT, QStringLiteral("Saint-Dié"));
    EXPECT_EQ(got->EMAIL, QStringLiteral("kasse@example.org"));
    EXPECT_TRUE(got->FAX_NUMMER.isEmpty());

    const TDTOList<AdresseDTO> list = dao().getAdresseList(3);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.key(0), QStringLiteral("2"));
    EXPECT_EQ(list.key(1), QStringLiteral("1"));
    EXPECT_EQ(list.find(QStringLiteral("1"))->STRASSE, QStringLiteral("Hauptstraße"));

    EXPECT_FALSE(dao().getAdresse(3, 3));
    EXPECT_EQ(dao().getAdresseList(4).count(), 0);
}

TEST_F(AdresseDAOTest, SingleRowsTakeTheClubYearPassed)
{
    verein(5);
    dao().insertAdresse(5, adresse(9, 1, QStringLiteral("Am Markt")));
    EXPECT_EQ(rows(5), 1);
    EXPECT_EQ(rows(9), 0);
    EXPECT_EQ(dao().getAdresse(5, 1)->VereinID, 5);
}

TEST_F(AdresseDAOTest, UpdateAndDeleteOfMissingRowChangeNothing)
{
    verein(3);
    dao().insertAdresse(3, adresse(3, 1, QStringLiteral("Hauptstraße")));

    dao().updateAdresse(3, adresse(3, 99, QStringLiteral("Nirgendwo")));
    dao().updateAdresse(4, adresse(4, 1, QStringLiteral("Falsches Jahr")));
    dao().deleteAdresse(3, 99);
    dao().deleteAdresse(4, 1);

    EXPECT_EQ(rows(3), 1);
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM ADRESSE")), 1);
    EXPECT_EQ(dao().getAdresse(3, 1)->STRASSE, QStringLiteral("Hauptstraße"));
    EXPECT_FALSE(dao().getAdresse(3, 99));
}

TEST_F(AdresseDAOTest, KeyedOperationsTouchOnlyTheClubYearGiven)
{
    verein(1);
    verein(2, QStringLiteral("4711"), 2016);
    dao().insertAdresse(1, adresse(1, 1, QStringLiteral("Erste Straße")));
    dao().insertAdresse(2, adresse(2, 1, QStringLiteral("Zweite Straße")));

    auto changed = adresse(2, 1, QStringLiteral("O'Connell Street"));
    dao().updateAdresse(2, changed);
    EXPECT_EQ(dao().getAdresse(1, 1)->STRASSE, QStringLiteral("Erste Straße"));
    EXPECT_EQ(dao().getAdresse(2, 1)->STRASSE, QStringLiteral("O'Connell Street"));

    dao().deleteAdresse(1, 1);
    EXPECT_FALSE(dao().getAdresse(1, 1));
    ASSERT_TRUE(dao().getAdresse(2, 1));

    dao().insertAdresse(1, adresse(1, 1, QStringLiteral("Neu")));
    dao().deleteAdresse(2);
    EXPECT_EQ(rows(2), 0);
    EXPECT_EQ(rows(1), 1);
}

TEST_F(AdresseDAOTest, ListInsertKeepsIdsAndMovesTheGenerator)
{
    verein(3);
    dao().insertAdresseList({});
    EXPECT_EQ(generator(QStringLiteral("SEQ_ADRESSE_3")), 0);

    dao().insertAdresseList(liste({adresse(3, 5, QStringLiteral("A")), adresse(3, 9, QStringLiteral("B")),
                                   adresse(3, 7, QStringLiteral("C"))}));
    EXPECT_EQ(generator(QStringLiteral("SEQ_ADRESSE_3")), 9);
    EXPECT_EQ(dao().getID(3), 10);
    EXPECT_EQ(dao().getAdresse(3, 7)->STRASSE, QStringLiteral("C"));
}

TEST_F(AdresseDAOTest, ListInsertLeavesAHigherGeneratorWhereItStands)
{
    verein(3);
    setGenerator(QStringLiteral("SEQ_ADRESSE_3"), 20);
    dao().insertAdresseList(liste({adresse(3, 12, QStringLiteral("A")), adresse(3, 4, QStringLiteral("B"))}));
    EXPECT_EQ(generator(QStringLiteral("SEQ_ADRESSE_3")), 20);
    EXPECT_EQ(dao().getID(3), 21);
}

TEST_F(AdresseDAOTest, ListInsertNeverSetsAGeneratorBelowAnIdInUse)
{
    verein(3);
    verein(4, QStringLiteral("4711"), 2016);
    dao().insertAdresse(3, adresse(3, 30, QStringLiteral("Schon da")));

    // Objects of two club-years: each club-year's generator follows its own
    // highest ID, the rows inserted before included.
    dao().insertAdresseList(liste({adresse(3, 2, QStringLiteral("A")), adresse(4, 6, QStringLiteral("B"))}));
    EXPECT_EQ(generator(QStringLiteral("SEQ_ADRESSE_3")), 30);
    EXPECT_EQ(generator(QStringLiteral("SEQ_ADRESSE_4")), 6);
    EXPECT_EQ(dao().getID(3), 31);
}

TEST_F(AdresseDAOTest, RefusedWritesRaiseAndWriteNothing)
{
    verein(3);
    dao().insertAdresse(3, adresse(3, 1, QStringLiteral("Hauptstraße")));

    // The same key twice: the database's refusal reaches the caller.
    try {
        dao().insertAdresse(3, adresse(3, 1, QStringLiteral("Doppelt")));
        FAIL() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ADRESSE"))) << e.message().toStdString();
    }

    // Too long for its column (ORT has 100 characters): a German message,
    // nothing written, the stored row unchanged.
    try {
        dao().updateAdresse(3, adresse(3, 1, QStringLiteral("Neu"), QString(101, QLatin1Char('x'))));
        FAIL() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ORT"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("zu lang"))) << e.message().toStdString();
    }
    EXPECT_EQ(dao().getAdresse(3, 1)->STRASSE, QStringLiteral("Hauptstraße"));

    // A list with one refused row is written not at all; the generator stays.
    EXPECT_THROW(dao().insertAdresseList(liste({adresse(3, 2, QStringLiteral("A")),
                                                adresse(3, 1, QStringLiteral("Doppelt")),
                                                adresse(3, 3, QStringLiteral("C"))})),
                 EDatabaseError);
    EXPECT_EQ(rows(3), 1);
    EXPECT_EQ(generator(QStringLiteral("SEQ_ADRESSE_3")), 0);

    // A list for a club-year without generators is refused as a whole too.
    EXPECT_THROW(dao().insertAdresseList(liste({adresse(8, 1, QStringLiteral("A"))})), EDatabaseError);
}

// The address table with a transaction of the data layer's own, as a
// restore or takeover runs its lists in one.
class AdressTransaktion : public TBasicDBXDAO
{
public:
    explicit AdressTransaktion(const QSqlDatabase &db) : TBasicDBXDAO(db, QStringLiteral("ADRESSE")) {}
    void transaktion(const std::function<void()> &fn) { inTransaction(fn); }
};

// The engine keeps a generator's value whatever becomes of the transaction:
// a list moves the generator only once its rows are committed, and the IDs
// handed out inside the transaction still come above its rows.
TEST_F(AdresseDAOTest, GeneratorsMoveOnlyWithTheCommit)
{
    verein(3);
    AdressTransaktion t(db.database());
    struct Abbruch
    {
    };
    EXPECT_THROW(t.transaktion([&] {
        dao().insertAdresseList(liste({adresse(3, 5, QStringLiteral("A")), adresse(3, 2000000000, QStringLiteral("B"))}));
        throw Abbruch{};
    }),
                 Abbruch);
    EXPECT_EQ(rows(3), 0);
    EXPECT_EQ(generator(QStringLiteral("SEQ_ADRESSE_3")), 0);

    int innen = 0;
    t.transaktion([&] {
        dao().insertAdresseList(liste({adresse(3, 5, QStringLiteral("A")), adresse(3, 9, QStringLiteral("B"))}));
        EXPECT_EQ(generator(QStringLiteral("SEQ_ADRESSE_3")), 0);
        innen = dao().getID(3);
        dao().insertAdresse(3, adresse(3, innen, QStringLiteral("C")));
        EXPECT_EQ(dao().getID(3), innen + 1);
    });
    EXPECT_EQ(innen, 10);
    EXPECT_EQ(generator(QStringLiteral("SEQ_ADRESSE_3")), 11);
    EXPECT_EQ(dao().getID(3), 12);
}

// The one transaction object of the data layer: rolled back unless
// committed, a second one on the same connection joins the first (which
// alone commits), the generator moves recorded in it follow only its
// commit, and a transaction that cannot begin runs nothing.
TEST_F(AdresseDAOTest, ATransactionIsRolledBackUnlessCommittedAndJoinedWhileItRuns)
{
    verein(3);
    QSqlDatabase verbindung = db.database();
    for (const bool festschreiben : {false, true}) {
        SCOPED_TRACE(festschreiben);
        {
            TTransaktion aussen(verbindung);
            EXPECT_TRUE(aussen.eigene());
            dao().insertAdresse(3, adresse(3, 1, QStringLiteral("A")));
            GeneratorNachzug::nachziehen(verbindung, QStringLiteral("ADRESSE"), 3, 40);
            {
                TTransaktion innen(verbindung);
                EXPECT_FALSE(innen.eigene());
                dao().insertAdresse(3, adresse(3, 2, QStringLiteral("B")));
                innen.commit();
            }
            EXPECT_EQ(generator(QStringLiteral("SEQ_ADRESSE_3")), 0);
            if (festschreiben)
                aussen.commit();
        }
        EXPECT_EQ(rows(3), festschreiben ? 2 : 0);
        EXPECT_EQ(generator(QStringLiteral("SEQ_ADRESSE_3")), festschreiben ? 40 : 0);
    }

    AdressTransaktion t(verbindung);
    verbindung.close();
    bool gelaufen = false;
    try {
        t.transaktion([&] { gelaufen = true; });
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Die Datenbank-Transaktion konnte nicht begonnen werden")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(gelaufen);
    EXPECT_TRUE(verbindung.open());
}

// A transaction begun below the data layer (the provider's writes, the
// journal index, the schema update and creation) is the connection's: a
// TTransaktion inside it joins, and a failure inside rolls back the whole,
// the rows written before the TTransaktion began included.
TEST_F(AdresseDAOTest, ATransaktionInsideTheConnectionsTransactionJoinsIt)
{
    verein(3);
    const QSqlDatabase verbindung = db.database();
    for (const bool fehler : {false, true}) {
        SCOPED_TRACE(fehler);
        try {
            TConnectionTransaction aussen(verbindung);
            ASSERT_TRUE(aussen.isActive());
            dao().insertAdresse(3, adresse(3, 1, QStringLiteral("A")));
            TTransaktion::ausfuehren(verbindung, [&] {
                dao().insertAdresse(3, adresse(3, 2, QStringLiteral("B")));
                if (fehler)
                    throw EDatabaseError(QStringLiteral("Abbruch"));
            });
            EXPECT_TRUE(ConnectionTransaction::isOpen(verbindung));
            EXPECT_EQ(rows(3), 2);
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(fehler) << e.message().toStdString();
        }
        EXPECT_FALSE(ConnectionTransaction::isOpen(verbindung));
        EXPECT_EQ(rows(3), 0);
    }
}

// A list brings only IDs its club-year can go on from: from 1 (the club's own
// address 0) to a million below the end of INTEGER; any other is refused in
// German, with nothing written and the generator where it was.
TEST_F(AdresseDAOTest, ListIDsTheGeneratorCannotGoOnFromAreRefused)
{
    verein(3);
    dao().insertAdresseList(liste({adresse(3, 0, QStringLiteral("Verein")), adresse(3, 2146483647, QStringLiteral("Hoch"))}));
    EXPECT_EQ(generator(QStringLiteral("SEQ_ADRESSE_3")), 2146483647);
    db.exec("DELETE FROM ADRESSE");
    setGenerator(QStringLiteral("SEQ_ADRESSE_3"), 7);
    for (const int id : {2146483648, 2147483647, -1}) {
        SCOPED_TRACE(id);
        try {
            dao().insertAdresseList(liste({adresse(3, 1, QStringLiteral("A")), adresse(3, id, QStringLiteral("B"))}));
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Die ID %1 in der Tabelle ADRESSE liegt außerhalb der Nummern, mit "
                                                  "denen das Vereinsjahr weitergeführt werden kann (0 bis "
                                                  "2.146.483.647).")
                                       .arg(id));
        }
        EXPECT_EQ(rows(3), 0);
        EXPECT_EQ(generator(QStringLiteral("SEQ_ADRESSE_3")), 7);
    }
}

// A generator at the end of the range a list may bring back: its last ID,
// then a German refusal every time, never a negative or a repeated ID.
TEST_F(AdresseDAOTest, AGeneratorAtTheEndOfTheRangeSaysSo)
{
    verein(3);
    setGenerator(QStringLiteral("SEQ_ADRESSE_3"), 2146483646);
    EXPECT_EQ(dao().getID(3), 2146483647);
    for (int mal = 0; mal < 2; ++mal) {
        try {
            const int id = dao().getID(3);
            ADD_FAILURE() << "ID " << id;
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Für neue Einträge der Tabelle ADRESSE sind keine Nummern mehr "
                                                  "frei: die Nummern reichen nur bis 2.146.483.647."));
        }
    }
    setGenerator(QStringLiteral("SEQ_VEREIN"), 2147483647);
    EXPECT_THROW(factory.getVereinDAO()->getID(), EDatabaseError);
    // A generator set below the range goes on above the rows.
    dao().insertAdresse(3, adresse(3, 6, QStringLiteral("A")));
    setGenerator(QStringLiteral("SEQ_ADRESSE_3"), -5);
    EXPECT_EQ(dao().getID(3), 7);
    db.exec(QStringLiteral("DELETE FROM ADRESSE"));
    setGenerator(QStringLiteral("SEQ_ADRESSE_3"), -5);
    EXPECT_EQ(dao().getID(3), 1);
    EXPECT_EQ(dao().getID(3), 2);
}

// The list update and the sum, which no interface of the club-year data
// offers, on the address table.
class AdressListe : public TBasicDBXDAO
{
public:
    explicit AdressListe(const QSqlDatabase &db) : TBasicDBXDAO(db, QStringLiteral("ADRESSE")) {}

    void update(const std::vector<std::shared_ptr<AdresseDTO>> &objects)
    {
        updateRows(
            int(objects.size()),
            [&](int i) { return qMakePair(objects[size_t(i)]->VereinID, objects[size_t(i)]->ID); },
            [&](int i, TClientDataSet &row) { AdresseDTOA::toAdresseEO(objects[size_t(i)], row); });
    }
    double idSumme(int vereinID, const QString &ort)
    {
        return sumValue({QStringLiteral(" SELECT SUM(ID) AS SUMME FROM ADRESSE "),
                         QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(vereinID),
                         QStringLiteral(" AND ORT = :ORT ")},
                        {{QStringLiteral("ORT"), ort}});
    }
};

TEST_F(AdresseDAOTest, ListUpdateWritesFoundRowsOnlyAndSumsReadNullAsZero)
{
    verein(1);
    verein(2, QStringLiteral("4711"), 2016);
    dao().insertAdresseList(liste({adresse(1, 1, QStringLiteral("A")), adresse(1, 2, QStringLiteral("B")),
                                   adresse(2, 1, QStringLiteral("C"))}));

    AdressListe rows(db.database());
    rows.update({adresse(1, 2, QStringLiteral("B neu"), QStringLiteral("Aachen")),
                 adresse(1, 7, QStringLiteral("fehlt")), adresse(2, 1, QStringLiteral("C neu"))});
    EXPECT_EQ(dao().getAdresse(1, 1)->STRASSE, QStringLiteral("A"));
    EXPECT_EQ(dao().getAdresse(1, 2)->STRASSE, QStringLiteral("B neu"));
    EXPECT_EQ(dao().getAdresse(2, 1)->STRASSE, QStringLiteral("C neu"));
    EXPECT_FALSE(dao().getAdresse(1, 7));
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM ADRESSE")), 3);

    EXPECT_EQ(rows.idSumme(1, QStringLiteral("Köln")), 1.0);
    EXPECT_EQ(rows.idSumme(1, QStringLiteral("Aachen")), 2.0);
    EXPECT_EQ(rows.idSumme(1, QStringLiteral("Bonn")), 0.0);
}

} // namespace

// The engine's refusals of a write in German words, with the key it names.
TEST(DatenbankFehlerTest, EngineRefusalsInGermanWords)
{
    const struct
    {
        const char *engine;
        const char *deutsch;
    } faelle[] = {
        {"Unable to execute statement violation of PRIMARY or UNIQUE KEY constraint \"PK_BUCHUNG\" on table "
         "\"BUCHUNG\" Problematic key value is (\"VEREIN_ID\" = 1, \"ID\" = 5)",
         "Zwei Datensätze haben denselben Schlüssel (VEREIN_ID = 1, ID = 5)."},
        {"violation of PRIMARY or UNIQUE KEY constraint \"PK_KONTO\" on table \"KONTO\"",
         "Zwei Datensätze haben denselben Schlüssel."},
        {"violation of FOREIGN KEY constraint \"FK_X\" on table \"BUCHUNG\" Foreign key reference target does not "
         "exist Problematic key value is (\"KONTO_ID\" = 7)",
         "Ein Datensatz verweist auf einen Datensatz, den es nicht gibt (KONTO_ID = 7)."},
        {"arithmetic exception, numeric overflow, or string truncation string right truncation expected length 50, "
         "actual 60",
         "Ein Text ist länger, als seine Spalte erlaubt."},
        {"arithmetic exception, numeric overflow, or string truncation numeric value is out of range",
         "Eine Zahl ist größer, als ihre Spalte erlaubt."},
        {"I/O error during \"write\" operation for file \"/daten/VEREINSDATEN.FDB\"\nError while trying to write to "
         "file\nNo space left on device",
         "Auf dem Datenträger ist nicht genug Platz."},
        {"I/O error during \"write\" operation for file \"/daten/VEREINSDATEN.FDB\" File too large",
         "Die Datei wird zu groß."},
        {"I/O error during \"open\" operation for file \"/daten/VEREINSDATEN.FDB\"\nError while trying to open "
         "file\nPermission denied",
         "Es fehlt die Berechtigung, dort zu schreiben."},
        {"I/O error during \"write\" operation for file \"/daten/VEREINSDATEN.FDB\"\nError while trying to write to "
         "file\nRead-only file system",
         "Der Datenträger ist schreibgeschützt."},
        {"I/O error during \"write\" operation for file \"/daten/VEREINSDATEN.FDB\"\nError while trying to write to "
         "file\nInput/output error",
         "Der Datenträger meldet einen Fehler beim Lesen oder Schreiben."},
        {"I/O error during \"write\"", "Der Datenträger meldet einen Fehler beim Lesen oder Schreiben."},
        {"lock conflict on no wait transaction", "lock conflict on no wait transaction"},
        {"  ", "Die Datenbank nennt keinen Grund."},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.engine);
        EXPECT_EQ(DatenbankFehler::grund(QString::fromUtf8(f.engine)), QString::fromUtf8(f.deutsch));
    }
}

// A failed file access of the engine is named by the system's error number
// it reports, whatever words the locale has for it; where only the text
// comes (Qt's driver), the system's words of the running locale are known
// as well as the English ones.
TEST(DatenbankFehlerTest, FileAccessCausesComeFromTheSystemsErrorNumber)
{
    const DeutscheSystemtexte deutsch;
    const QString kopf = QStringLiteral("I/O error during \"write\" operation for file \"/daten/VEREINSDATEN.FDB\" "
                                        "Error while trying to write to file ");
    const struct
    {
        int nummer;
        const char *grund;
    } faelle[] = {
        {ENOSPC, "Auf dem Datenträger ist nicht genug Platz."},
        {EFBIG, "Die Datei wird zu groß."},
        {EROFS, "Der Datenträger ist schreibgeschützt."},
        {EACCES, "Es fehlt die Berechtigung, dort zu schreiben."},
        {EIO, "Der Datenträger meldet einen Fehler beim Lesen oder Schreiben."},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.nummer);
        const QString worte = QString::fromLocal8Bit(std::strerror(f.nummer));
        EXPECT_EQ(DatenbankFehler::grund(kopf + QStringLiteral("irgendwelche Worte"), f.nummer).toStdString(), f.grund);
        EXPECT_EQ(DatenbankFehler::grund(kopf + worte).toStdString(), f.grund) << worte.toStdString();
    }
}
