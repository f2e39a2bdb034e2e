/*
 * Exercises the storage, backup, restore, takeover, import and deletion of club-years against a
 * real database and real files. A shared fixture gives each test its own database and program
 * environment, creates club-years, fills them with linked rows and writes backups. The usual path
 * is: take a backup, alter rows or the file's bytes, load it, and compare a text image of the
 * club-year's rows, often with every generator value, against one taken before. Methods that
 * answer with a QString return an empty one for success, so the tests check either emptiness or
 * the German wording. QVRVerein, the global current club-year, is set before restores.
 */
#include "DateiGroesseGrenze.h"
#include "DeutscheSystemtexte.h"
#include "FailingDevice.h"
#include "KleinerDatentraeger.h"
#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"
#include "TestLog.h"

#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/VereinBackupReader.h"
#include "bookkeeping/VereinBackupStrom.h"
#include "bookkeeping/VereinBackupWriter.h"
#include "bookkeeping/VereinsjahrTeile.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_VereinDaten.h"
#include "data/IniFile.h"
#include "platform/dataset/Field.h"
#include "tax/BO_EUER.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>


#include <sys/stat.h>

// Readable failure output for row dumps.
void PrintTo(const QString &text, std::ostream *os) { *os << text.toStdString(); }

namespace {

// Returns an empty array when the file cannot be opened, the same as for an empty file. Tests that
// edit the bytes therefore first assert that an expected element is present.
QByteArray dateiInhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content of the file. The ASSERT macros need a void function and leave just
// this helper, so after a failed write the calling test records the failure but carries on.
void schreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(inhalt), inhalt.size());
}

// Every table of a club-year, as its parts declare them.
QStringList vereinTabellen()
{
    // Built from the declared parts rather than a fixed list, so a table added to a part is
    // covered by the row images and the deletion test without a change here.
    QStringList tabellen;
    for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle())
        for (const VereinsjahrTabelle &t : teil.Tabellen)
            tabellen << t.Name;
    return tabellen;
}

// googletest builds a new fixture object for each test, so no rows, generators or files pass from
// one test to the next and the tests may reuse the same IDs.
class VereinBOTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The environment works on the connection of db, so it is made first, before the business
        // object is fetched and used.
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        bo = VereinBO::getInstance();
    }

    void TearDown() override
    {
        // Dropped here while db still exists. The member order gives the same sequence, because
        // umgebung is declared after db and is destroyed before it.
        umgebung.reset();
    }

    // Stores a small club-year through the business object, which also copies the templates of its
    // type. A test that needs a second one passes another number or another year. When the number
    // is refused, insertVerein throws and nothing is returned.
    std::shared_ptr<VereinDTO> neuerVerein(int id, int typ = 1, int jahr = 2015,
                                           const QString &nummer = "12-3456-78", int einkunftsart = 3,
                                           int betriebsInhaber = 2)
    {
        auto v = std::make_shared<VereinDTO>();
        v->ID = id;
        v->Name = "Sportfreunde Überall";
        v->Nummer = nummer;
        v->RegisterJahr = jahr;
        // The type has to be assigned, whereas Finanzamt, Vorsetzende and Stammdaten already exist
        // once the DTO is constructed and are merely filled in.
        v->VereinType = std::make_shared<VereinTypeDTO>(typ, QString());
        v->Finanzamt->Bezeichnung = "Finanzamt Nord";
        v->Vorsetzende->Name = "Müller";
        v->Stammdaten->Einkunftsart = einkunftsart;
        v->Stammdaten->BetriebsInhaber = betriebsInhaber;
        bo->insertVerein(v);
        return v;
    }

    // Reads the types from the database, so that the chart tests cover each type the schema holds.
    // It returns a value and must therefore use EXPECT; callers assert that the list is not empty,
    // or their loops would check nothing.
    QList<int> vereinTypen()
    {
        QList<int> ids;
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec("SELECT ID FROM VEREIN_TYPE ORDER BY ID")) << q.lastError().text().toStdString();
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }

    int anzahl(const QString &sql) { return db.count(sql); }

    // Every row of the club-year in every table, as sorted text lines.
    QStringList abbild(int vereinID)
    {
        // One line per row, in the form TABLE|COLUMN=value|..., so two images can be compared as
        // plain lists and a failure shows the row itself. A query that fails adds no lines but
        // marks the test as failed.
        QStringList zeilen;
        for (const QString &t : vereinTabellen()) {
            QSqlQuery q(db.database());
            EXPECT_TRUE(q.exec(QString("SELECT * FROM %1 WHERE VEREIN_ID = %2").arg(t).arg(vereinID)))
                << t.toStdString() << q.lastError().text().toStdString();
            // The driver reads the columns from the system tables for every record(): once per table.
            const QSqlRecord r = q.record();
            while (q.next()) {
                QStringList werte{t};
                for (int i = 0; i < r.count(); ++i) {
                    // The time stamp is left out because rewriting a row with the same content
                    // would otherwise count as a change.
                    if (r.fieldName(i) != "LAST_UPDATE_DATE")
                        werte << r.fieldName(i) + "=" + q.value(i).toString();
                }
                zeilen << werte.join('|');
            }
        }
        // The SELECT has no ORDER BY, and a restore may bring rows back in another order. Sorting
        // makes equal content give equal lists.
        zeilen.sort();
        return zeilen;
    }

    // A step of 0 makes GEN_ID return the current value without advancing it, so looking does not
    // disturb what the tests compare. A generator that does not exist gives -1.
    qint64 generator(const QString &name)
    {
        QSqlQuery q(db.database());
        if (!q.exec(QString("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(name)) || !q.next())
            return -1;
        return q.value(0).toLongLong();
    }

    // Every generator of the database with its value.
    QStringList generatoren()
    {
        QStringList namen;
        QSqlQuery q(db.database());
        // Takes the user generators of all club-years, not of one. A test thus also notices
        // generators that a refused import left behind for a new club-year.
        EXPECT_TRUE(q.exec("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        while (q.next())
            namen << q.value(0).toString();
        namen.sort();
        QStringList werte;
        for (const QString &n : namen)
            werte << n + "=" + QString::number(generator(n));
        return werte;
    }

    // Counts the generators named SEQ_<something>_<id>. The underscore is a wildcard in LIKE and
    // is escaped, so ID 1 matches SEQ_BUCHUNG_1 but not SEQ_BUCHUNG_101. TRIM removes the padding
    // of the system column, which would keep the pattern from matching at the end.
    int generatorAnzahl(int vereinID)
    {
        return anzahl(QString("SELECT COUNT(*) FROM RDB$GENERATORS WHERE TRIM(RDB$GENERATOR_NAME) "
                              "LIKE 'SEQ\\_%\\_%1' ESCAPE '\\'").arg(vereinID));
    }

    // A club-year as a treasurer has it: bookings, assets, a donor with
    // receipt, a cost centre with share and plan.
    void fuellen(int id)
    {
        // Dates are stored as day numbers in a double, so adding i further down moves a booking by
        // i days: 14 to 18 March 2015.
        const double datum = QVRFormat::fromQDate(QDate(2015, 3, 14));
        TDTOList<BuchungDTO> buchungen;
        // The amounts cover a fraction that binary cannot hold exactly, negative values, a large
        // one and the smallest cent. Some tests look for them literally in the backup, where 0.1
        // appears as "0,1".
        const double betraege[] = {0.1, -1234.56, 19.99, 100000.0, -0.01};
        for (int i = 0; i < 5; ++i) {
            auto b = std::make_shared<BuchungDTO>();
            // IDs 10 to 14 are relied on by many tests: 10 is the booking usually deleted, 11
            // belongs to the donation receipt, 12 to the cost share, and 14 is the highest ID the
            // generator must cover.
            b->ID = 10 + i;
            b->BelegNr = i + 1;
            b->Datum = datum + i;
            b->Betrag = betraege[i];
            b->FKontoNr = 100;
            b->GKontoNr = 200 + i;
            b->SKontoNR = -1;
            b->SProzent = 19;
            // The third text holds a semicolon, quotes, a line break, umlauts, the euro sign and
            // the XML characters & < >, so a round trip proves that escaping and encoding work
            // together.
            b->Bemerkung = i == 2 ? "Beitrag; \"März\"\nÄrger & <Spaß> €" : "Buchung " + QString::number(i);
            b->FBuchungID = -1;
            b->InventarID = -1;
            // Booking 11 and receipt 1 name each other; the receipt created below carries
            // BuchungID 11. The other bookings have -1, meaning no receipt.
            b->SpendenQuittungID = i == 1 ? 1 : -1;
            b->VereinID = id;
            // The list key is the ID as text, which is why tests look bookings up with find("50")
            // or compare key(2) with "12".
            buchungen.add(QString::number(b->ID), b);
        }
        BuchungBO::getInstance()->insertBuchungList(buchungen);

        auto inv = std::make_shared<InventarDTO>();
        inv->ID = 1;
        inv->Nummer = 410;
        inv->TeilNr = 1;
        inv->Beschreibung = "Rasenmäher";
        inv->ABetrag = 899.5;
        inv->ADatum = datum;
        inv->Jahre = 5;
        inv->VereinID = id;
        InventarBO::getInstance()->insertInventar(inv);

        auto spender = std::make_shared<SpenderDTO>();
        spender->ID = 1;
        // The year times 100000 plus a running number, here 201500001.
        spender->SpenderNr = 2015 * 100000 + 1;
        spender->Name = "Schäfer";
        spender->Vorname = "Jörg";
        spender->AdresseID = 4;
        spender->VereinID = id;
        SpendBO::getInstance()->insertSpender(spender);
        auto adresse = std::make_shared<AdresseDTO>();
        // A new club-year already uses address IDs 0 to 3 for itself, the tax office, the adviser
        // and the chair, so 4 is the first free one.
        adresse->ID = 4;
        adresse->STRASSE = "Hauptstraße 1";
        adresse->VereinID = id;
        bo->insertAdresse(id, adresse);

        auto quittung = std::make_shared<SpendQuittungDTO>();
        quittung->ID = 1;
        quittung->Datum = datum;
        quittung->Betrag = 1234.56;
        quittung->BuchungID = 11;
        quittung->SpenderID = 1;
        quittung->VereinID = id;
        SpendBO::getInstance()->insertSpendQuittung(quittung);

        BetriebWirtschaftBO *bw = BetriebWirtschaftBO::getInstance();
        auto ks = std::make_shared<KostenstelleDTO>();
        ks->ID = 1;
        ks->Nummer = 7;
        ks->Bezeichnung = "Jugendfreizeit";
        ks->VereinID = id;
        bw->insertKostenstelle(ks);
        auto ab = std::make_shared<AbrechnungDTO>();
        ab->ID = 1;
        ab->KostenstelleNummer = 7;
        // Booking 12 is the one with the amount 19.99, so the share covers the whole booking. Cost
        // centre, share and plan are tied together by number 7, not by the cost centre's ID.
        ab->BuchungID = 12;
        ab->Betrag = 19.99;
        ab->VereinID = id;
        bw->insertAbrechnung(ab);
        auto plan = std::make_shared<PlanungDTO>();
        plan->ID = 1;
        plan->Jahr = 2016;
        plan->KontoNummer = 210;
        plan->KostenstelleNummer = 7;
        plan->PlanBetrag = 2500.75;
        plan->VereinID = id;
        bw->insertPlanung(plan);
    }

    // Bookings 1000.. of the club-year, more than two batches of the restore.
    void vieleBuchungen(int id, int anzahl = 2500)
    {
        TDTOList<BuchungDTO> buchungen;
        for (int i = 0; i < anzahl; ++i) {
            auto b = std::make_shared<BuchungDTO>();
            b->ID = 1000 + i;
            b->BelegNr = i;
            // The remainder keeps every date within 2015, which has 365 days: i = 364 gives 31
            // December and i = 365 starts again at 1 January.
            b->Datum = QVRFormat::fromQDate(QDate(2015, 1, 1)) + i % 365;
            // Amounts run from -9.76 to 9.76, with odd i negative: i = 1 gives -0.01, and i = 1500
            // gives 5.23, since 1500 % 977 is 523.
            b->Betrag = (i % 2 ? -1 : 1) * (i % 977) / 100.0;
            b->FKontoNr = 100;
            b->GKontoNr = 200 + i % 50;
            // The running number in the text lets a test check that the right record came back:
            // booking 2500 must read "Beitrag 1500".
            b->Bemerkung = "Beitrag " + QString::number(i);
            b->VereinID = id;
            buchungen.add(QString::number(b->ID), b);
        }
        BuchungBO::getInstance()->insertBuchungList(buchungen);
    }

    // Writes the backup into the test's temporary folder and returns its path. A second call with
    // the default name replaces the first file, so tests that need two backups side by side pass a
    // name.
    QString sicherung(int id, const QString &name = "sicherung.xqvr")
    {
        const QString datei = umgebung->filePath(name);
        EXPECT_EQ(bo->savetoFile(id, datei), QString());
        return datei;
    }

    // Declared before umgebung because the environment holds its connection; members are destroyed
    // in reverse order, so the database goes last.
    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
    // Borrowed from getInstance() and not deleted by the fixture.
    VereinBO *bo = nullptr;
};

TEST_F(VereinBOTest, NewClubYearCopiesTheTemplatesOfItsType)
{
    // Template assignments of the 2016 template club-year.
    db.exec("INSERT INTO MAP_EUER_KONTEN (KENNZAHL, KONTO_NUMMER, VEREIN_ID) VALUES ('6000101', 200, 16156789)");
    // With these two rows as template, every 2016 club-year made below must end up with exactly
    // two assignments of its own.
    db.exec("INSERT INTO MAP_EUER_KONTEN (KENNZAHL, KONTO_NUMMER, VEREIN_ID) VALUES ('6004901', 600, 16156789)");

    const QList<int> typen = vereinTypen();
    ASSERT_FALSE(typen.isEmpty());
    int id = 100;
    for (int typ : typen) {
        SCOPED_TRACE(typ);
        ++id;
        // Each club-year gets its own ID and number; the first type uses ID 101 because id is
        // raised before use.
        neuerVerein(id, typ, 2016, QString("NR-%1").arg(typ));
        EXPECT_EQ(anzahl(QString("SELECT COUNT(*) FROM KONTO WHERE VEREIN_ID = %1").arg(id)),
                  anzahl(QString("SELECT COUNT(*) FROM KONTO_PLAN WHERE VEREIN_TYPE_ID = %1").arg(typ)));
        EXPECT_EQ(anzahl(QString("SELECT COUNT(*) FROM INVENTAR_KONTO WHERE VEREIN_ID = %1").arg(id)),
                  anzahl(QString("SELECT COUNT(*) FROM INVENTAR_KONTO_PLAN WHERE VEREIN_TYPE_ID = %1").arg(typ)));
        // The EÜR lines come from one template shared by all types, hence no filter on the type,
        // unlike the two charts above.
        EXPECT_EQ(anzahl(QString("SELECT COUNT(*) FROM EUER_KONTO WHERE VEREIN_ID = %1").arg(id)),
                  anzahl("SELECT COUNT(*) FROM EUER_KONTO_PLAN"));
        EXPECT_EQ(anzahl(QString("SELECT COUNT(*) FROM MAP_EUER_KONTEN WHERE VEREIN_ID = %1").arg(id)), 2);
        // Creating a club-year also creates its 14 generators. The deletion test expects the same
        // number for the club-year it leaves alone and 0 for the deleted one.
        EXPECT_EQ(generatorAnzahl(id), 14);

        std::shared_ptr<VereinDTO> v = bo->getVerein(id);
        ASSERT_TRUE(v);
        // The club's own address has ID 0, and the three linked persons or offices follow with 1
        // to 3. fuellen() continues from here with address 4.
        EXPECT_EQ(v->Adresse->ID, 0);
        ASSERT_TRUE(v->Finanzamt && v->Berater && v->Vorsetzende && v->Stammdaten);
        EXPECT_EQ(v->Finanzamt->ID, 1);
        EXPECT_EQ(v->Finanzamt->Adresse->ID, 1);
        EXPECT_EQ(v->Berater->Adresse->ID, 2);
        EXPECT_EQ(v->Vorsetzende->Adresse->ID, 3);
        EXPECT_EQ(v->Vorsetzende->Name, "Müller");
    }
    // A 2015 club-year copies the shipped template map of 15156789.
    neuerVerein(900, typen.first(), 2015, "LEER");
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM MAP_EUER_KONTEN WHERE VEREIN_ID = 900"),
              anzahl("SELECT COUNT(*) FROM MAP_EUER_KONTEN WHERE VEREIN_ID = 15156789"));
    // The list holds one club-year per type plus number 900; the template club-years 15156789 and
    // 16156789 must not appear in it.
    EXPECT_EQ(bo->getVereinList().count(), typen.size() + 1);
}

// The booking window treats counter accounts 210 to 214 as donations (receipt
// question, "Quittung erstellen"): a new club-year's chart must put its
// donations there and its grants elsewhere, for every club type.
TEST_F(VereinBOTest, NewChartsKeepDonationsOn210To214AndGrantsOutside)
{
    const QList<int> typen = vereinTypen();
    ASSERT_FALSE(typen.isEmpty());
    int id = 300;
    for (int typ : typen) {
        SCOPED_TRACE(typ);
        // The prefix increment makes the first club-year 301, so the ID used in the query below is
        // the one just created.
        neuerVerein(++id, typ, 2016, QString("SP-%1").arg(typ));
        QSqlQuery q(db.database());
        // The range is wider than 210 to 214 on purpose: it also catches a donation account that a
        // chart places among the neighbouring accounts.
        ASSERT_TRUE(q.exec(QString("SELECT NUMMER, BEZEICHNUNG FROM KONTO WHERE VEREIN_ID = %1 "
                                   "AND NUMMER BETWEEN 200 AND 259 ORDER BY NUMMER").arg(id)));
        QStringList spenden;
        while (q.next()) {
            const int nummer = q.value(0).toInt();
            const QString titel = q.value(1).toString();
            // An account counts as a donation by the words of its title, independent of its
            // number, so title and number can be checked against each other.
            const bool spende = titel.contains("spende", Qt::CaseInsensitive) || titel.startsWith("Zuwendungen")
                                || titel.contains("Aufwandserstattung");
            const bool quittungsKonto = nummer >= 210 && nummer <= 214;
            if (titel.startsWith("Weiterleitung"))
                continue;   // passing donations on is an expense
            // The comparison works in both directions. A title with "Spende" at 220 fails, and so
            // would an account at 212 whose title names no donation.
            EXPECT_EQ(spende, quittungsKonto) << nummer << " " << titel.toStdString();
            if (spende)
                spenden << titel;
        }
        // Guards against a chart without any donation account, for which the comparison above
        // could pass unnoticed outside 210 to 214.
        EXPECT_EQ(spenden.size(), 3) << spenden.join(", ").toStdString();
    }
}

TEST_F(VereinBOTest, BackupAndRestoreGiveBackEveryRow)
{
    neuerVerein(1);
    fuellen(1);
    // A second club-year with rows in the same tables shows whether the restore of the first one
    // touches foreign rows.
    neuerVerein(2, 1, 2015, "ANDERER");
    const QStringList vorher = abbild(1);
    const QStringList anderer = abbild(2);
    // Comparing two nearly empty images would prove nothing, so the filled club-year must have a
    // fair number of rows.
    ASSERT_GT(vorher.size(), 20);
    const QString datei = sicherung(1);

    // The file read back holds the lists keyed as the format says.
    std::unique_ptr<VereinDatenDTO> gelesen = bo->getVereinDaten(datei);
    EXPECT_EQ(gelesen->DateiVersion, 32);
    EXPECT_EQ(gelesen->BuchungList.count(), 5);
    // Position 2 holds the third booking, whose ID is 10 + 2; order and keys both survive the
    // file.
    EXPECT_EQ(gelesen->BuchungList.key(2), "12");
    EXPECT_EQ(gelesen->BuchungList.object(2)->Bemerkung, "Beitrag; \"März\"\nÄrger & <Spaß> €");
    EXPECT_DOUBLE_EQ(gelesen->BuchungList.object(0)->Betrag, 0.1);

    // Change the club-year, then restore.
    db.exec("DELETE FROM BUCHUNG WHERE VEREIN_ID = 1 AND ID = 13");
    db.exec("UPDATE KONTO SET BEZEICHNUNG = 'geändert' WHERE VEREIN_ID = 1");
    db.exec("DELETE FROM SPENDER WHERE VEREIN_ID = 1");
    db.exec("DELETE FROM MAP_EUER_KONTEN WHERE VEREIN_ID = 1");
    QVRVerein = bo->getVerein(1);
    EXPECT_EQ(bo->loadFromFile(1, datei), QString());
    const QStringList nachher = abbild(1);
    // Compared in both directions instead of with one equality check, so that a failure names each
    // lost and each additional row.
    for (const QString &z : vorher)
        EXPECT_TRUE(nachher.contains(z)) << "verloren: " << z.toStdString();
    for (const QString &z : nachher)
        EXPECT_TRUE(vorher.contains(z)) << "neu: " << z.toStdString();
    EXPECT_EQ(abbild(2), anderer);
    // The highest booking ID restored is 14. A lower generator would hand out an ID that already
    // exists at the next booking.
    EXPECT_GE(generator("SEQ_BUCHUNG_1"), 14);
}

TEST_F(VereinBOTest, UnchosenMasterDataValuesAreStoredAsTheirDefaults)
{
    // Nothing chosen (0) reads as Einkunftsart 2, Betriebsinhaber 1, Rechtsform 83;
    // the row holds these, so a backup and restore gives back the same row.
    neuerVerein(1, 1, 2015, "12-3456-78", 0, 0);
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec("SELECT EINKUNFTSART, BETRIEBSINHABER, RECHTSFORM_ID FROM STAMMDATEN WHERE VEREIN_ID = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 83);
    // Ends the open SELECT on STAMMDATEN before the restore rewrites that table on the same
    // connection.
    q.finish();
    const QStringList vorher = abbild(1);
    const QString datei = sicherung(1);
    QVRVerein = bo->getVerein(1);
    EXPECT_EQ(bo->loadFromFile(1, datei), QString());
    EXPECT_EQ(abbild(1), vorher);
}

TEST_F(VereinBOTest, RefusedOrBrokenFilesChangeNothing)
{
    neuerVerein(1);
    fuellen(1);
    neuerVerein(2, 1, 2015, "ANDERER");
    const QString fremd = sicherung(2, "fremd.xqvr");
    const QString eigen = sicherung(1);
    // The club-year now differs from its own backup. Had one of the refused files been restored
    // even partly, booking 10 or other rows would show in the image.
    db.exec("DELETE FROM BUCHUNG WHERE VEREIN_ID = 1 AND ID = 10");
    const QStringList vorher = abbild(1);
    QVRVerein = bo->getVerein(1);

    // Another club-year's backup.
    const QString meldung = bo->loadFromFile(1, fremd);
    EXPECT_TRUE(meldung.startsWith("Dies ist keine Sicherung für diesen ")) << meldung.toStdString();
    EXPECT_TRUE(meldung.contains("Sportfreunde Überall Jahr 2015\r\rBitte wählen Sie eine andere Sicherung aus!"));
    EXPECT_EQ(abbild(1), vorher);

    // A missing file is reported as missing by every operation that reads one.
    const int vereine = db.count("SELECT COUNT(*) FROM VEREIN");
    // Both extensions are tried with every operation, because the XML backup and the older format
    // have separate methods that must give the same message.
    for (const char *name : {"fehlt.xqvr", "fehlt.qvr"}) {
        const QString datei = umgebung->filePath(QString::fromLatin1(name));
        const QString erwartet = "Die Datei \"" + QDir::toNativeSeparators(datei)
                                 + "\" wurde nicht gefunden.\rBitte wählen Sie eine vorhandene Datei aus!";
        EXPECT_EQ(bo->loadFromFile(1, datei), erwartet);
        EXPECT_EQ(bo->loadFromOldFile(1, datei), erwartet);
        EXPECT_EQ(bo->uebernameFromFile(1, datei), erwartet);
        EXPECT_EQ(bo->uebernameFromOldFile(1, datei), erwartet);
        EXPECT_EQ(bo->uebernameKontenFromFile(1, datei), erwartet);
        EXPECT_EQ(bo->importFromFile(datei), erwartet);
        EXPECT_EQ(bo->importFromOldFile(datei), erwartet);
    }
    // A directory exists but is not a file that can be read, and it must give the same message as
    // a missing one.
    EXPECT_EQ(bo->loadFromFile(1, umgebung->pfad()), "Die Datei \"" + QDir::toNativeSeparators(umgebung->pfad())
                                                       + "\" wurde nicht gefunden.\rBitte wählen Sie eine vorhandene Datei aus!");
    EXPECT_EQ(abbild(1), vorher);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM VEREIN"), vereine);

    // Cut off in the middle, and without a usable version.
    QFile f(eigen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    f.close();
    const QString kaputt = umgebung->filePath("kaputt.xqvr");
    const QString ohneVersion = umgebung->filePath("ohne.xqvr");
    QFile k(kaputt);
    ASSERT_TRUE(k.open(QIODevice::WriteOnly));
    // The cut lies 200 bytes after the start of the accounts, which the writer places behind the
    // bookings. The reader has complete bookings in hand when the file breaks off.
    k.write(inhalt.left(inhalt.indexOf("<Kontos>") + 200));
    k.close();
    QFile o(ohneVersion);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write(QByteArray(inhalt).replace("<DateiVersion>32</DateiVersion>", "<DateiVersion>x</DateiVersion>"));
    o.close();
    // The refusal comes back as the window's message, not as an exception.
    EXPECT_TRUE(bo->loadFromFile(1, kaputt).startsWith("Die Sicherung \"")) << bo->loadFromFile(1, kaputt).toStdString();
    EXPECT_TRUE(bo->loadFromFile(1, ohneVersion).contains("\"DateiVersion\" fehlt oder ist keine Zahl."));
    // Reading alone raises EVereinDateiFehler, whereas loadFromFile turns the same fault into a
    // message for the window.
    EXPECT_THROW(bo->getVereinDaten(ohneVersion), EVereinDateiFehler);
    EXPECT_EQ(abbild(1), vorher);
}

// Every damaged backup is refused by restore, takeover and import before
// anything is deleted: rows and generators stay as they were.
TEST_F(VereinBOTest, DamagedBackupsAreRefusedBeforeAnythingChanges)
{
    neuerVerein(1);
    fuellen(1);
    const QByteArray echt = dateiInhalt(sicherung(1));
    // replace() does nothing when its search text is missing. Without this check a changed format
    // would leave the version cases testing an undamaged file.
    ASSERT_TRUE(echt.contains("<DateiVersion>32</DateiVersion>"));
    const QStringList vorher = abbild(1);
    const QStringList generatorenVorher = generatoren();
    QVRVerein = bo->getVerein(1);

    // Builds n opening tags followed by n closing tags, so the result is well-formed and the depth
    // alone is at fault.
    const auto tief = [](int n) { return QByteArray("<x>").repeated(n) + QByteArray("</x>").repeated(n); };
    const auto version = [&](const char *v) {
        return QByteArray(echt).replace("<DateiVersion>32</DateiVersion>", QByteArray("<DateiVersion>") + v + "</DateiVersion>");
    };
    // Cuts one list from its opening to the end of its closing tag, or its short form when it is
    // empty. The brackets in the search text keep "<Kontos>" from matching inside
    // "<InventarKontos>".
    const auto ohne = [&](const char *liste) {
        QByteArray t = echt;
        const QByteArray auf = QByteArray("<") + liste + ">";
        const QByteArray zu = QByteArray("</") + liste + ">";
        const qsizetype a = t.indexOf(auf);
        const qsizetype e = t.indexOf(zu);
        if (a >= 0 && e > a)
            return t.remove(a, e + zu.size() - a);
        return t.replace(QByteArray("<") + liste + "/>", "");
    };
    struct Fall
    {
        const char *name;
        QByteArray inhalt;
        const char *meldung;
    };
    // The limits are met closely. With the root as level 1, a booking stands at level 3, so 30
    // further elements reach level 33. Version 33 is one above the current 32. 2147483648 no
    // longer fits an int and so counts as no number, while 2147483647 is a number but an unknown
    // version.
    const Fall faelle[] = {
        {"tief im Datensatz", QByteArray(echt).replace("<Buchung>", "<Buchung>" + tief(100000)), "tiefer als 32 Ebenen"},
        {"tief an der Wurzel", QByteArray(echt).replace("<Name>", "<Name>" + tief(70000)), "tiefer als 32 Ebenen"},
        {"knapp zu tief", QByteArray(echt).replace("<Buchung>", "<Buchung>" + tief(30)), "tiefer als 32 Ebenen"},
        {"Version -1", version("-1"), "Die Dateiversion -1 ist diesem Programm unbekannt"},
        {"Version -2000000000", version("-2000000000"), "Die Dateiversion -2000000000 ist diesem Programm unbekannt"},
        {"Version 2147483647", version("2147483647"), "Die Dateiversion 2147483647 ist diesem Programm unbekannt"},
        {"Version 33", version("33"), "Die Dateiversion 33 ist diesem Programm unbekannt"},
        {"Version jenseits int", version("2147483648"), "\"DateiVersion\" fehlt oder ist keine Zahl."},
        {"ohne Kontos", ohne("Kontos"), "Die Liste \"Kontos\" fehlt."},
        {"ohne Buchungs", ohne("Buchungs"), "Die Liste \"Buchungs\" fehlt."},
        {"ohne Adresses", ohne("Adresses"), "Die Liste \"Adresses\" fehlt."},
        {"ohne EuerKonten", ohne("EuerKonten"), "Die Liste \"EuerKonten\" fehlt."},
        {"Buchungsbetrag 1e17", QByteArray(echt).replace("<Betrag>0,1</Betrag>", "<Betrag>1e17</Betrag>"),
         "Der Wert \"1e17\" im Feld \"Betrag\" ist zu groß für die Datenbank."},
        {"Planbetrag 1e308", QByteArray(echt).replace("<PlanBetrag>2500,75</PlanBetrag>", "<PlanBetrag>1e308</PlanBetrag>"),
         "im Feld \"PlanBetrag\" ist zu groß für die Datenbank."},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const QString datei = umgebung->filePath("beschaedigt.xqvr");
        schreiben(datei, f.inhalt);
        // All four operations run while the list is being built, before the first message is
        // checked. The images below therefore show their joint effect, including what an import
        // would have created.
        for (const QString &meldung : {bo->loadFromFile(1, datei), bo->uebernameFromFile(1, datei),
                                       bo->uebernameKontenFromFile(1, datei), bo->importFromFile(datei)}) {
            EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.meldung))) << meldung.toStdString();
        }
        EXPECT_EQ(abbild(1), vorher);
        // An accepted import would add a new club-year with its own generators, which the image of
        // club-year 1 alone would not show.
        EXPECT_EQ(generatoren(), generatorenVorher);
    }

    // Nesting a real file may have is read, and without "EuerKonten" below version 26.
    schreiben(umgebung->filePath("flach.xqvr"), QByteArray(echt).replace("<Buchung>", "<Buchung>" + tief(27)));
    EXPECT_NO_THROW(bo->getVereinDaten(umgebung->filePath("flach.xqvr")));
    // The same omission is refused in the list above at version 32; only the lower version makes
    // it acceptable.
    QByteArray alt = ohne("EuerKonten");
    schreiben(umgebung->filePath("alt.xqvr"), alt.replace("<DateiVersion>32</DateiVersion>", "<DateiVersion>25</DateiVersion>"));
    EXPECT_EQ(bo->getVereinDaten(umgebung->filePath("alt.xqvr"))->DateiVersion, 25);
}

// Amounts beyond their column are refused with the field's name; nothing is
// stored as another number.
TEST_F(VereinBOTest, AmountsBeyondTheirColumnAreRefused)
{
    neuerVerein(1);
    fuellen(1);
    const QStringList vorher = abbild(1);
    // Infinity and NaN are included because they cannot be caught by a check on the number of
    // digits, and comparisons with NaN are false.
    for (double betrag : {1e17, -1e17, 1e308, std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(betrag);
        auto b = std::make_shared<BuchungDTO>();
        b->ID = 99;
        b->Betrag = betrag;
        b->VereinID = 1;
        TDTOList<BuchungDTO> liste;
        liste.add("99", b);
        // The amount must be refused by an exception. ADD_FAILURE reports a call that returned,
        // while the catch checks that the text names field and table.
        try {
            BuchungBO::getInstance()->insertBuchungList(liste);
            ADD_FAILURE() << "gespeichert";
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("im Feld BETRAG der Tabelle BUCHUNG liegt außerhalb"))
                << e.what();
        }
        // Single and list insertion are separate ways into the table, and both must refuse the
        // amount.
        EXPECT_ANY_THROW(BuchungBO::getInstance()->insertBuchung(b));
        EXPECT_EQ(abbild(1), vorher);
    }
    // Within the column but beyond 15 digits it would not come back exactly
    // from a backup: refused too. The largest amount that does is stored as it is.
    auto b = std::make_shared<BuchungDTO>();
    b->ID = 98;
    // 9e16 has 17 digits before the decimal point alone, so a limit of 15 digits rejects it even
    // though the column could hold it.
    b->Betrag = 9e16;
    b->VereinID = 1;
    try {
        BuchungBO::getInstance()->insertBuchung(b);
        ADD_FAILURE() << "gespeichert";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("im Feld BETRAG der Tabelle BUCHUNG hat mehr als 15 Stellen"))
            << e.what();
    }
    // 13 digits before and 2 after the decimal point make exactly 15. ID 98 can be used again
    // because the attempt above stored nothing.
    b->Betrag = 9999999999999.99;
    BuchungBO::getInstance()->insertBuchung(b);
    // The comparison is made by the database with a decimal literal, so a value rounded while
    // being stored would not be found.
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM BUCHUNG WHERE ID = 98 AND BETRAG = 9999999999999.99"), 1);
}

// Characters XML 1.0 cannot hold never stop a backup: they are dropped where
// text is stored, when a backup is written and when one is read.
TEST_F(VereinBOTest, ControlCharactersNeitherStopNorSurviveABackup)
{
    neuerVerein(1);
    fuellen(1);
    // U+0001, U+001B, U+000C and U+FFFE are not allowed in XML 1.0, while the tab is. The expected
    // result is therefore "ABCDE\tF", with the tab kept.
    const QString fremd = QString("A") + QChar(0x01) + "B" + QChar(0x1B) + "C" + QChar(0x0C) + "D" + QChar(0xFFFE)
                          + "E\tF";
    // Through the business object.
    auto b = std::make_shared<BuchungDTO>();
    b->ID = 50;
    b->Bemerkung = fremd;
    b->VereinID = 1;
    BuchungBO::getInstance()->insertBuchung(b);
    EXPECT_EQ(BuchungBO::getInstance()->getBuchungList(1).find("50")->Bemerkung, "ABCDE\tF");
    // Already stored by an earlier program.
    QSqlQuery q(db.database());
    // Writes straight to the table, past the business object that would drop the character, so
    // that the backup writer is the one that has to deal with it.
    ASSERT_TRUE(q.prepare("UPDATE KONTO SET BEZEICHNUNG = ? WHERE VEREIN_ID = 1 AND NUMMER = 100"));
    q.addBindValue(QString("Kasse") + QChar(0x01));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();

    const QString datei = umgebung->filePath("fremd.xqvr");
    ASSERT_EQ(bo->savetoFile(1, datei), QString());
    std::unique_ptr<VereinDatenDTO> daten = bo->getVereinDaten(datei);
    EXPECT_EQ(daten->BuchungList.find("50")->Bemerkung, "ABCDE\tF");
    // The accounts are searched by title, and "Kasse" must match exactly; a character that
    // survived would make the texts differ.
    bool kasse = false;
    for (const auto &[key, k] : daten->KontoList)
        kasse = kasse || k->Bezeichnung == "Kasse";
    EXPECT_TRUE(kasse);

    // A file that holds them raw is read without them.
    QByteArray roh = dateiInhalt(datei);
    // The bytes EF BF BE are U+FFFE in UTF-8. The literal is split after \x01 because a hex escape
    // takes in every following hex digit, and the c of "ch" would become part of it.
    roh.replace("<Bemerkung>Buchung 0</Bemerkung>", "<Bemerkung>Bu\x01" "ch\x1B" "ung\xEF\xBF\xBE 0</Bemerkung>");
    schreiben(datei, roh);
    daten = bo->getVereinDaten(datei);
    // Booking 10 is the one fuellen() gave the text "Buchung 0", so the original text must come
    // back without the three foreign characters.
    EXPECT_EQ(daten->BuchungList.find("10")->Bemerkung.toStdString(), "Buchung 0");
}

// A backup that cannot be written leaves the previous file and says so.
TEST_F(VereinBOTest, FailedBackupKeepsThePreviousFileAndSaysSo)
{
    neuerVerein(1);
    // The folder "fehlt" does not exist, so the file cannot even be created.
    const QString meldung = bo->savetoFile(1, umgebung->filePath("fehlt/ordner.xqvr"));
    EXPECT_TRUE(meldung.contains("kann nicht geschrieben werden")) << meldung.toStdString();
    EXPECT_TRUE(meldung.contains("Eine bisherige Datei dieses Namens bleibt unverändert."));
}

// Backups, the data file, the CSV export and the INI file are readable by
// their owner only, also when they replace a file that was not.
TEST_F(VereinBOTest, FilesWithClubDataAreReadableByTheirOwnerOnly)
{
    neuerVerein(1);
    fuellen(1);
    // With mask 022 newly created files would normally be readable by everyone. Owner-only files
    // must therefore come from the code that writes them, not from the environment of the test
    // run. The old mask is put back before the checks.
    const mode_t alt = ::umask(022);
    const QString sicherungDatei = umgebung->filePath("sicherung.xqvr");
    const QString csv = umgebung->filePath("export.csv");
    const QString ini = umgebung->filePath("PrjQVRDorvo.INI");
    // The name saveToFile(1) builds itself from year, type and club number. It must match exactly,
    // or the file prepared below would not be the one replaced.
    const QString daten = umgebung->filePath("data/2015_1_12-3456-78_sicherung.xqvr");
    for (const QString &d : {sicherungDatei, csv, ini, daten}) {
        // Each target already exists with read rights for group and others, so keeping the rights
        // of the replaced file would be noticed.
        schreiben(d, "alt");
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                     | QFileDevice::ReadOther);
    }
    EXPECT_EQ(bo->savetoFile(1, sicherungDatei), QString());
    EXPECT_EQ(bo->saveToFile(1), QString());
    EXPECT_EQ(bo->exportToFile(1, csv), QString());
    TIniFile datei;
    datei.writeString("Verein", "Nummer", "12-3456-78");
    EXPECT_TRUE(datei.save(ini));
    // The one file without a predecessor, which covers the rights given at creation.
    const QString neu = umgebung->filePath("neu.xqvr");
    EXPECT_EQ(bo->savetoFile(1, neu), QString());
    ::umask(alt);
    for (const QString &d : {sicherungDatei, csv, ini, daten, neu}) {
        // In Qt's permission flags the lowest hex digit stands for others and the next for the
        // group, so 0x0077 selects exactly their rights and ignores the owner's.
        EXPECT_EQ(QFileInfo(d).permissions() & 0x0077, QFileDevice::Permissions()) << d.toStdString();
        // A file that was not rewritten would still hold "alt", and its rights would say nothing
        // about the writer.
        EXPECT_NE(dateiInhalt(d), "alt") << d.toStdString();
    }
}

// Records waiting for a version that stands behind many root elements are
// all read once it is known (the time it takes is measured in
// qvr_dateien_benchmark).
TEST_F(VereinBOTest, VersionBehindManyRootElementsIsFoundAndEveryRecordRead)
{
    constexpr int n = 32000;
    QByteArray t = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Verein>";
    t += QByteArray("<Leer/>").repeated(n);
    // All accounts share ID 1, yet the count expected below is n: reading keeps each record and
    // does not merge those with an equal key.
    t += "<Kontos>" + QByteArray("<Konto><ID>1</ID></Konto>").repeated(n) + "</Kontos>";
    // A list that is absent is refused at version 32, so the remaining ones are written as empty
    // elements.
    for (const char *l : {"Buchungs", "Inventars", "InventarKontos", "Abrechnungs", "Planungs", "Kostenstelles",
                          "SpendQuittungs", "Spenders", "Adresses", "EuerKonten", "EuerKontoMaps"})
        t += QByteArray("<") + l + "/>";
    t += "<DateiVersion>32</DateiVersion></Verein>";
    const QString pfad = umgebung->filePath("wurzel.xqvr");
    schreiben(pfad, t);
    const std::unique_ptr<VereinDatenDTO> daten = bo->getVereinDaten(pfad);
    EXPECT_EQ(daten->DateiVersion, 32);
    EXPECT_EQ(daten->KontoList.count(), n);
}

// A version that stands behind the lists: the records before it are not
// kept but read once more with the version known; such a file read whole,
// restored while it is read, or refused, gives what the same file with the
// version in front gives.
TEST_F(VereinBOTest, VersionBehindTheListsIsReadAgainInsteadOfKept)
{
    neuerVerein(1);
    fuellen(1);
    vieleBuchungen(1);
    const QByteArray echt = dateiInhalt(sicherung(1));
    const QStringList gesichert = abbild(1);
    const QByteArray version("<DateiVersion>32</DateiVersion>");
    ASSERT_TRUE(echt.contains(version));
    // Takes the version out of its place at the front and puts v just before the end of the root.
    // An empty v gives a file without any version.
    const auto hinten = [&](const QByteArray &v) {
        return QByteArray(echt).replace(version, "").replace("</Verein>", v + "</Verein>");
    };
    const QString datei = umgebung->filePath("hinten.xqvr");
    schreiben(datei, hinten(version));
    // The same club-year with the version in front serves as the measure for the rearranged file.
    const std::unique_ptr<VereinDatenDTO> vorn = bo->getVereinDaten(sicherung(1, "vorn.xqvr"));
    const std::unique_ptr<VereinDatenDTO> gelesen = bo->getVereinDaten(datei);
    EXPECT_EQ(gelesen->DateiVersion, 32);
    ASSERT_EQ(gelesen->BuchungList.count(), vorn->BuchungList.count());
    // Booking 2500 lies deep in the list, at i = 1500 of vieleBuchungen().
    ASSERT_TRUE(gelesen->BuchungList.find("2500"));
    EXPECT_EQ(gelesen->BuchungList.find("2500")->Bemerkung, "Beitrag 1500");
    EXPECT_EQ(gelesen->KontoList.count(), vorn->KontoList.count());

    QVRVerein = bo->getVerein(1);
    // Without a missing row, a restore that did nothing would also give the saved image.
    db.exec("DELETE FROM BUCHUNG WHERE VEREIN_ID = 1 AND ID = 1700");
    EXPECT_EQ(bo->loadFromFile(1, datei), QString());
    EXPECT_EQ(abbild(1), gesichert);

    // Deleted once more, because the successful restore has just brought it back. A refused file
    // that was applied after all would make it reappear.
    db.exec("DELETE FROM BUCHUNG WHERE VEREIN_ID = 1 AND ID = 1700");
    const QStringList vorher = abbild(1);
    const QByteArray ganz = hinten(version);
    const struct
    {
        const char *name;
        QByteArray inhalt;
        const char *meldung;
    } faelle[] = {
        {"abgeschnitten", ganz.left(ganz.indexOf("</Buchungs>") - 50), "Die Sicherung \""},
        {"unbekannte Entität", QByteArray(ganz).replace("Beitrag 1500", "Beitrag &unbekannt;"), "Die Sicherung \""},
        {"Version 33", hinten("<DateiVersion>33</DateiVersion>"), "Die Dateiversion 33 ist diesem Programm unbekannt"},
        {"ohne Version", hinten(""), "\"DateiVersion\" fehlt oder ist keine Zahl."},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        schreiben(datei, f.inhalt);
        EXPECT_THROW(bo->getVereinDaten(datei), EVereinDateiFehler);
        const QString meldung = bo->loadFromFile(1, datei);
        EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.meldung))) << meldung.toStdString();
        EXPECT_EQ(abbild(1), vorher);
    }
}

// A restore writes the bookings while the file is still being read: the
// result, the generators and the progress are those of the restore from
// data read beforehand.
TEST_F(VereinBOTest, RestoreWhileReadingGivesTheSameAsFromReadData)
{
    neuerVerein(1);
    fuellen(1);
    vieleBuchungen(1);
    const QStringList vorher = abbild(1);
    const QString datei = sicherung(1);
    // Rows are both missing and altered, on either side of the batch borders, so inserting alone
    // or updating alone would not restore the image.
    db.exec("DELETE FROM BUCHUNG WHERE VEREIN_ID = 1 AND ID > 2000");
    db.exec("UPDATE BUCHUNG SET BEMERKUNG = 'geändert' WHERE VEREIN_ID = 1 AND ID < 1500");
    QVRVerein = bo->getVerein(1);

    QList<int> ausDatei;
    // The callback records each progress value in order, for the comparison with the second run.
    ASSERT_EQ(bo->loadFromFile(1, datei, [&](int p) { ausDatei << p; }), QString());
    EXPECT_EQ(abbild(1), vorher);
    // The highest booking is 1000 + 2499 = 3499, and the generator must stand exactly there.
    EXPECT_EQ(generator("SEQ_BUCHUNG_1"), 3499);

    QList<int> ausDaten;
    // Here the file is read completely first and the data restored afterwards, the way the restore
    // while reading is measured against.
    ASSERT_EQ(bo->loadFromDaten(1, *bo->getVereinDaten(datei), [&](int p) { ausDaten << p; }), QString());
    // Equal lists mean the same values in the same order and number, so the user cannot tell the
    // two ways apart by the progress.
    EXPECT_EQ(ausDatei, ausDaten);
    EXPECT_EQ(ausDatei.first(), 0);
    EXPECT_EQ(ausDatei.last(), 100);
}

// What is refused only after bookings were written rolls back the whole
// restore: every row and every generator stays as it was.
TEST_F(VereinBOTest, RefusalLateInTheFileRollsTheRestoreBack)
{
    neuerVerein(1);
    fuellen(1);
    vieleBuchungen(1);
    neuerVerein(2, 1, 2015, "ANDERER");
    vieleBuchungen(2);
    // Club-year 2 also has 2500 bookings, so that a foreign file is large enough for bookings to
    // be handed over before the end is read.
    const QString fremd = sicherung(2, "fremd.xqvr");
    const QByteArray echt = dateiInhalt(sicherung(1));
    db.exec("DELETE FROM BUCHUNG WHERE VEREIN_ID = 1 AND ID = 1700");
    const QStringList vorher = abbild(1);
    const QStringList generatorenVorher = generatoren();
    QVRVerein = bo->getVerein(1);

    const qsizetype nachBuchungen = echt.indexOf("</Buchungs>") + 11;
    // The closing tag has 11 characters. If it were missing, indexOf would give -1 and the sum
    // would be 10, which this check rejects.
    ASSERT_GT(nachBuchungen, 11);
    QByteArray letzteBuchung = echt;
    // Searches backwards from the end of the bookings and so finds the amount of the last one. The
    // fault appears after all earlier bookings have passed.
    const qsizetype letzterBetrag = letzteBuchung.lastIndexOf("<Betrag>", nachBuchungen);
    letzteBuchung.replace(letzterBetrag, letzteBuchung.indexOf("</Betrag>", letzterBetrag) - letzterBetrag,
                          "<Betrag>1e17");
    struct Fall
    {
        const char *name;
        QByteArray inhalt;
        const char *meldung;
    };
    // Every fault lies in or behind the last booking, apart from the foreign backup. Renaming both
    // the long and the short form of the last list covers a club-year with and without such rows.
    const Fall faelle[] = {
        {"abgeschnitten", echt.left(nachBuchungen + 40), "Die Sicherung \""},
        {"ohne letzte Liste",
         QByteArray(echt).replace("<EuerKontoMaps>", "<Anderes>").replace("</EuerKontoMaps>", "</Anderes>")
             .replace("<EuerKontoMaps/>", "<Anderes/>"),
         "Die Liste \"EuerKontoMaps\" fehlt."},
        {"Planbetrag 1e308", QByteArray(echt).replace("<PlanBetrag>2500,75</PlanBetrag>", "<PlanBetrag>1e308</PlanBetrag>"),
         "im Feld \"PlanBetrag\" ist zu groß für die Datenbank."},
        {"letzte Buchung 1e17", letzteBuchung, "Der Wert \"1e17\" im Feld \"Betrag\" ist zu groß für die Datenbank."},
        {"anderes Vereinsjahr", dateiInhalt(fremd), "Dies ist keine Sicherung für diesen "},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const QString datei = umgebung->filePath("spaet.xqvr");
        schreiben(datei, f.inhalt);
        const QString meldung = bo->loadFromFile(1, datei);
        EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.meldung))) << meldung.toStdString();
        EXPECT_EQ(abbild(1), vorher);
        // Generators do not take part in a transaction, so rolling back the rows would not bring
        // their values back; they are checked separately.
        EXPECT_EQ(generatoren(), generatorenVorher);
    }

    // The database refuses a booking of a later batch: its refusal comes back
    // as the message, naming the table and the record; the reader is
    // stopped, nothing is kept.
    QByteArray zuLang = echt;
    const qsizetype bemerkung = zuLang.indexOf("<Bemerkung>Beitrag 1500</Bemerkung>");
    ASSERT_GT(bemerkung, 0);
    // 35 is the length of the text replaced: 11 for the opening tag, 12 for "Beitrag 1500" and 12
    // for the closing tag. It belongs to booking 2500, the ID the message must name.
    zuLang.replace(bemerkung, 35, "<Bemerkung>" + QByteArray(5000, 'x') + "</Bemerkung>");
    QByteArray doppelt = echt;
    ASSERT_TRUE(doppelt.contains("<Buchung><ID>2500</ID>"));
    // ID 1001 was already used near the start of the list, so the second one arrives in a much
    // later batch and is refused by the key in the database.
    doppelt.replace("<Buchung><ID>2500</ID>", "<Buchung><ID>1001</ID>");
    // Each file appears twice because one message has to contain two separate statements: what was
    // refused and which record it was.
    const Fall datenbank[] = {
        {"Text zu lang", zuLang, "Der Text im Feld BEMERKUNG der Tabelle BUCHUNG ist zu lang: 5000 Zeichen"},
        {"Text zu lang, Datensatz", zuLang, "Es ist der Datensatz mit der ID 2500."},
        {"zwei mit einer ID", doppelt, "in der Tabelle BUCHUNG abgelehnt: Zwei Datensätze haben denselben Schlüssel"},
        {"zwei mit einer ID, Schlüssel", doppelt, "ID = 1001)"},
    };
    for (const Fall &f : datenbank) {
        SCOPED_TRACE(f.name);
        schreiben(umgebung->filePath("zulang.xqvr"), f.inhalt);
        const QString meldung = bo->loadFromFile(1, umgebung->filePath("zulang.xqvr"));
        EXPECT_TRUE(meldung.startsWith("Die Sicherung \"" + umgebung->filePath("zulang.xqvr")
                                       + "\" kann nicht zurückgesichert werden: "))
            << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.meldung))) << meldung.toStdString();
        EXPECT_TRUE(meldung.endsWith("Das Vereinsjahr bleibt unverändert.")) << meldung.toStdString();
        EXPECT_EQ(abbild(1), vorher);
        EXPECT_EQ(generatoren(), generatorenVorher);
    }
    // The file's own refusal further on comes first, as when the file is read before writing.
    schreiben(umgebung->filePath("zulang.xqvr"), zuLang.replace("<EuerKontoMaps", "<Anderes").replace("</EuerKontoMaps>", "</Anderes>"));
    // This file has both the overlong text and a missing last list. The missing list must be
    // reported, although the database could refuse the booking first.
    EXPECT_TRUE(bo->loadFromFile(1, umgebung->filePath("zulang.xqvr")).contains("Die Liste \"EuerKontoMaps\" fehlt."));
    EXPECT_EQ(abbild(1), vorher);
}

// The engine refusing the restore's writes in its own words (a trigger gives
// the words here): the user reads the cause in German, the engine's text is
// in the log only, and the club-year stays as it was.
TEST_F(VereinBOTest, EngineRefusalOfARestoreIsNamedInGermanAndLoggedRaw)
{
    neuerVerein(1);
    fuellen(1);
    const QString datei = sicherung(1);
    const QStringList vorher = abbild(1);
    QVRVerein = bo->getVerein(1);
    // Each pair holds the engine's text and the German cause expected for it. The last text names
    // no cause, so the general statement about the disk must follow.
    const std::pair<const char *, const char *> faelle[] = {
        {"I/O error during \"write\" operation for file \"/daten/VEREINSDATEN.FDB\" Error while trying to write to "
         "file No space left on device",
         "Auf dem Datenträger ist nicht genug Platz."},
        {"I/O error during \"write\" operation for file \"/daten/VEREINSDATEN.FDB\" Error while trying to write to "
         "file File too large",
         "Die Datei wird zu groß."},
        {"I/O error during \"open\" operation for file \"/daten/VEREINSDATEN.FDB\" Error while trying to open file "
         "Permission denied",
         "Es fehlt die Berechtigung, dort zu schreiben."},
        {"I/O error during \"write\" operation for file \"/daten/VEREINSDATEN.FDB\"",
         "Der Datenträger meldet einen Fehler beim Lesen oder Schreiben."},
    };
    int n = 0;
    for (const auto &[engine, deutsch] : faelle) {
        SCOPED_TRACE(engine);
        // The exception stays in the database after its case, so each one needs a name of its own;
        // only the trigger is dropped.
        const QString name = QStringLiteral("TEST_EA_%1").arg(++n);
        db.exec(QStringLiteral("CREATE EXCEPTION %1 '%2'").arg(name, QString::fromUtf8(engine)));
        // Fires at the first booking inserted, when the restore has already begun to change the
        // club-year. Both places of %1 receive the same name.
        db.exec(QStringLiteral("CREATE TRIGGER %1 FOR BUCHUNG BEFORE INSERT AS BEGIN EXCEPTION %1; END").arg(name));
        QString meldung;
        QString log;
        {
            // The log is collected while this object lives, so its text is copied out before the
            // block ends.
            const TestLog protokoll;
            meldung = bo->loadFromFile(1, datei);
            log = protokoll.text();
        }
        // Dropped before the checks, so the next case meets only its own trigger.
        db.exec(QStringLiteral("DROP TRIGGER %1").arg(name));
        EXPECT_TRUE(meldung.startsWith(QStringLiteral("Die Sicherung \"%1\" kann nicht zurückgesichert werden: ").arg(datei)))
            << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QString::fromUtf8(deutsch))) << meldung.toStdString();
        EXPECT_FALSE(meldung.contains(QStringLiteral("I/O error"))) << meldung.toStdString();
        EXPECT_TRUE(meldung.endsWith(QStringLiteral("\r\rDas Vereinsjahr bleibt unverändert."))) << meldung.toStdString();
        EXPECT_TRUE(log.contains(QString::fromUtf8(engine))) << log.toStdString();
        EXPECT_EQ(abbild(1), vorher);
    }
}

// A file the quick parser gives up on after batches went out is read again
// the general way: the batches written before are void, no row comes twice.
TEST_F(VereinBOTest, FileReadAgainAfterBatchesKeepsEveryRowOnce)
{
    neuerVerein(1);
    fuellen(1);
    vieleBuchungen(1);
    const QStringList vorher = abbild(1);
    QByteArray inhalt = dateiInhalt(sicherung(1));
    // An attribute is well-formed XML the quick parser leaves to the general reader.
    ASSERT_TRUE(inhalt.contains("<Spenders>"));
    // The donors stand behind the bookings in the file, so batches of bookings have been handed
    // over when the attribute is reached.
    schreiben(umgebung->filePath("attribut.xqvr"), inhalt.replace("<Spenders>", "<Spenders art=\"alle\">"));
    // Removes 105 bookings, namely 10 to 14 and 1000 to 1099. They must come back once each,
    // although the file is read twice.
    db.exec("DELETE FROM BUCHUNG WHERE VEREIN_ID = 1 AND ID < 1100");
    QVRVerein = bo->getVerein(1);
    EXPECT_EQ(bo->loadFromFile(1, umgebung->filePath("attribut.xqvr")), QString());
    EXPECT_EQ(abbild(1), vorher);
}

// A backup is parsed while it is still being read, piece by piece of 1 MB:
// dropped characters and a comment across the pieces' borders read as in one piece.
TEST_F(VereinBOTest, BackupReadInPiecesReadsAcrossTheirBorders)
{
    neuerVerein(1);
    fuellen(1);
    vieleBuchungen(1);
    const QByteArray echt = dateiInhalt(sicherung(1));
    // The pieces end at 1048576 and 2097152 bytes, so the file must be longer than two of them for
    // both borders to exist.
    ASSERT_GT(echt.size(), 2100000);
    QByteArray geaendert = echt;
    // Finds the next booking text from a position on and returns the place just behind its opening
    // tag, which has 11 characters. It looks at the current state of the bytes, so each insertion
    // takes the earlier ones into account.
    const auto inText = [&](qsizetype ab) { return geaendert.indexOf("<Bemerkung>Beitrag", ab) + 11; };
    const qsizetype kommentar = geaendert.indexOf("</Buchung>", 2 * 1048576 - 300) + 10;
    // A comment in XML must not contain two hyphens in a row. Turning each pair into a hyphen and
    // a blank keeps the 600 characters well-formed, and the blank at the end keeps the closing
    // mark valid.
    geaendert.insert(kommentar, "<!--" + QByteArray(600, '-').replace("--", "- ") + "-->");
    geaendert.insert(inText(1048576 - 8000), "\x01\x02");
    geaendert.insert(inText(1048576 - 5000), "\xEF\xBF\xBE\xEF\xBF\xBF");
    // U+FFFE with its first byte at the last place of the first piece.
    const qsizetype grenze = inText(1048576 - 2500);
    // The filler moves the character to the border: grenze plus its length is 1048575, the last
    // byte of the first piece, so its other two bytes open the second piece. The check below
    // confirms this position.
    const QByteArray fuell(1048576 - 1 - grenze, 'a');
    geaendert.insert(grenze, fuell + "\xEF\xBF\xBE");
    ASSERT_EQ(geaendert.indexOf("\xEF\xBF\xBE", grenze), 1048575);
    schreiben(umgebung->filePath("stuecke.xqvr"), geaendert);

    const std::unique_ptr<VereinDatenDTO> original = bo->getVereinDaten(sicherung(1, "original.xqvr"));
    const std::unique_ptr<VereinDatenDTO> gelesen = bo->getVereinDaten(umgebung->filePath("stuecke.xqvr"));
    ASSERT_EQ(gelesen->BuchungList.count(), original->BuchungList.count());
    // The dropped characters must leave no trace, while the filler is ordinary text. Exactly one
    // booking therefore differs, by the filler in front of its old text.
    int anders = 0;
    for (int i = 0; i < original->BuchungList.count(); ++i) {
        const QString a = original->BuchungList.object(i)->Bemerkung;
        const QString b = gelesen->BuchungList.object(i)->Bemerkung;
        if (a != b) {
            ++anders;
            EXPECT_EQ(b, QString(fuell) + a);
        }
    }
    EXPECT_EQ(anders, 1);
    EXPECT_EQ(gelesen->KontoList.count(), original->KontoList.count());
}

// The reader's thread hands over batches, carries its errors over and stops
// when the receiver goes, also while it waits for batches to be taken.
TEST_F(VereinBOTest, BackupStreamHandsOverBatchesAndStops)
{
    neuerVerein(1);
    fuellen(1);
    vieleBuchungen(1, 40);
    const QString datei = sicherung(1);
    {
        // Bookings are to come in batches of at most 3 records; everything else is handed over
        // with the final part.
        VereinBackupStrom strom(datei, {"Buchungs"}, 3);
        strom.vorbereitenMit({});
        int buchungen = 0;
        int stapel = 0;
        for (;;) {
            VereinBackupStrom::Teil teil = strom.naechster();
            // No start from the beginning may be announced here, since the file is one the writer
            // made itself and needs no second reading.
            ASSERT_NE(teil.art, VereinBackupStrom::Teil::Art::VonVorn);
            if (teil.art == VereinBackupStrom::Teil::Art::Ende) {
                // The final part carries the other lists and the club-year. Its bookings are empty
                // because they have all gone out in batches.
                EXPECT_EQ(teil.daten->BuchungList.count(), 0);
                EXPECT_EQ(teil.daten->KontoList.count(), bo->getVereinDaten(1)->KontoList.count());
                EXPECT_EQ(teil.daten->Verein->ID, 1);
                break;
            }
            EXPECT_EQ(teil.liste, "Buchungs");
            EXPECT_LE(teil.daten->BuchungList.count(), 3);
            buchungen += teil.daten->BuchungList.count();
            ++stapel;
        }
        // 5 bookings from fuellen() and 40 more make 45, which is 15 full batches of 3 without a
        // remainder.
        EXPECT_EQ(buchungen, 45);
        EXPECT_EQ(stapel, 15);
    }
    {
        // Going out of scope while the reader waits with eight batches.
        VereinBackupStrom strom(datei, {"Buchungs"}, 3);
        strom.vorbereitenMit({});
        // Takes a single batch and then leaves the block. The test would hang here if the waiting
        // reader were not woken and ended.
        EXPECT_EQ(strom.naechster().art, VereinBackupStrom::Teil::Art::Stapel);
    }
    // Takes parts until the end is announced. An error met by the reader's thread has to come out
    // of naechster() on this side, or the loop would not end by exception as expected below.
    const auto bisZumEnde = [](VereinBackupStrom &strom) {
        while (strom.naechster().art != VereinBackupStrom::Teil::Art::Ende) {
        }
    };
    schreiben(umgebung->filePath("kaputt.xqvr"), dateiInhalt(datei).left(3000));
    VereinBackupStrom kaputt(umgebung->filePath("kaputt.xqvr"), {"Buchungs"}, 3);
    kaputt.vorbereitenMit({});
    EXPECT_THROW(bisZumEnde(kaputt), EVereinDateiFehler);
}

TEST_F(VereinBOTest, FailingRestoreIsRolledBack)
{
    neuerVerein(1);
    fuellen(1);
    const QString datei = sicherung(1);
    // The backup still holds booking 10, so it would reappear if the work done before the refusal
    // were kept.
    db.exec("DELETE FROM BUCHUNG WHERE VEREIN_ID = 1 AND ID = 10");
    const QStringList vorher = abbild(1);
    QVRVerein = bo->getVerein(1);

    // The last list is refused by the database after everything else was replaced.
    std::unique_ptr<VereinDatenDTO> daten = bo->getVereinDaten(datei);
    // Changed in the data after reading, so no check of the file can stop it and the refusal has
    // to come while the rows are being stored.
    daten->AdresseList.object(0)->STRASSE = QString(5000, QChar('x'));
    const QString meldung = bo->loadFromDaten(1, *daten);
    EXPECT_TRUE(meldung.contains("kann nicht zurückgesichert werden: Der Text im Feld STRASSE der Tabelle ADRESSE "
                                 "ist zu lang"))
        << meldung.toStdString();
    EXPECT_EQ(abbild(1), vorher);
}

TEST_F(VereinBOTest, RestoredRowsStayInTheTargetClubYear)
{
    neuerVerein(1);
    fuellen(1);
    neuerVerein(2, 1, 2015, "ANDERER");
    const QStringList anderer = abbild(2);
    std::unique_ptr<VereinDatenDTO> daten = bo->getVereinDaten(sicherung(1));
    // A crafted file whose rows name another club-year.
    for (const auto &[key, b] : daten->BuchungList)
        b->VereinID = 2;
    for (const auto &[key, a] : daten->AdresseList)
        a->VereinID = 2;
    QVRVerein = bo->getVerein(1);
    // The club-year passed to the restore decides where the rows go, not the one named in the
    // rows. Club-year 2 stays as it is, and club-year 1 gets its 5 bookings.
    EXPECT_EQ(bo->loadFromDaten(1, *daten), QString());
    EXPECT_EQ(abbild(2), anderer);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM BUCHUNG WHERE VEREIN_ID = 1"), 5);
}

TEST_F(VereinBOTest, DeletingLeavesNoRowsOrGenerators)
{
    neuerVerein(1);
    fuellen(1);
    neuerVerein(2, 1, 2015, "ANDERER");
    // The image covers the tables of the parts, and the count further down covers the generators;
    // together they show that the second club-year loses neither.
    const QStringList anderer = abbild(2);
    bo->deleteVerein(1);
    EXPECT_EQ(abbild(1), QStringList());
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM VEREIN WHERE ID = 1"), 0);
    EXPECT_EQ(generatorAnzahl(1), 0);
    EXPECT_EQ(abbild(2), anderer);
    EXPECT_EQ(generatorAnzahl(2), 14);
    // A club-year that does not exist gives an empty pointer, not an exception.
    EXPECT_FALSE(bo->getVerein(1));
}

TEST_F(VereinBOTest, ClubNumbersThatWouldLeaveTheDataFolderAreRefused)
{
    struct Fall { const char *nummer; bool gueltig; };
    // The number becomes part of a file name, so the refused values include path separators, a
    // drive letter, two dots, blanks in front, a line break, wildcards and a final dot. A single
    // dot within the number is allowed.
    const Fall faelle[] = {{"12-3456-78", true}, {"4711", true}, {"TSV.2", true},
                           {"", false}, {"../../etc/passwd", false}, {"..", false}, {"a/b", false},
                           {"a\\b", false}, {"C:x", false}, {" 12", false}, {"12\n3", false},
                           {"x*?", false}, {"ende.", false}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.nummer);
        QString meldung;
        EXPECT_EQ(VereinBO::isValidVereinNummer(QString::fromUtf8(f.nummer), &meldung), f.gueltig);
        // The reason is filled exactly when the number is refused.
        EXPECT_EQ(meldung.isEmpty(), f.gueltig);
        // For a refused number the path is empty, so a caller that skips the check still gets no
        // place to write to.
        const QString datei = VereinBO::getSicherungsDatei(VereinBO::getDatenOrdner(), 2015, 1, QString::fromUtf8(f.nummer));
        EXPECT_EQ(datei.isEmpty(), !f.gueltig);
    }
    EXPECT_EQ(VereinBO::getSicherungsDatei("/p/data/", 2015, 1, "12-3456-78"), "/p/data/2015_1_12-3456-78_sicherung.xqvr");

    // The business object refuses such a number itself, storing nothing.
    try {
        // The number is checked before anything is stored, so ID 1 is still free for the next
        // club-year below.
        neuerVerein(1, 1, 2015, "../../boese");
        ADD_FAILURE() << "gespeichert";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()).toStdString(), "Die Vereinsnummer darf keine zwei Punkte hintereinander enthalten!");
    }
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM VEREIN WHERE ID = 1"), 0);
    // One stored by an earlier program writes no file anywhere.
    neuerVerein(1, 1, 2015, "boese");
    // Goes past the check of the business object by writing directly to the table. The file name
    // is then built from a number that is refused, and saveToFile must answer with a message.
    db.exec("UPDATE VEREIN SET NUMMER = '../../boese' WHERE ID = 1");
    EXPECT_FALSE(bo->saveToFile(1).isEmpty());
    EXPECT_TRUE(QDir(umgebung->pfad()).entryList({"*.xqvr"}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(umgebung->filePath("data")).entryList(QDir::Files).isEmpty());
}

TEST_F(VereinBOTest, AutomaticDataFileAndExtensionDispatch)
{
    neuerVerein(1);
    EXPECT_EQ(bo->saveToFile(1), QString());
    EXPECT_TRUE(QFile::exists(umgebung->filePath("data/2015_1_12-3456-78_sicherung.xqvr")));
    EXPECT_TRUE(VereinBO::isSicherungsDatei("a.xqvr"));
    EXPECT_TRUE(VereinBO::isSicherungsDatei("a.XQVR"));
    // The extension counts in all lower or all upper case, not in a mixture.
    EXPECT_FALSE(VereinBO::isSicherungsDatei("a.Xqvr"));
    EXPECT_FALSE(VereinBO::isSicherungsDatei("a.qvr"));
    // Under another name the content decides: a backup's XML declaration, also
    // after a byte-order mark and blanks; an older file starts with a section length.
    const struct { QByteArray anfang; bool sicherung; } inhalte[] = {
        {"<?xml version=\"1.0\"?><Verein/>", true},
        {"\xEF\xBB\xBF\r\n <?xml version=\"1.0\"?>", true},
        {QByteArray("I\0\0\0" "0|||TSV", 8), false},
        {"<Verein/>", false},
        {"", false},
    };
    for (const auto &fall : inhalte) {
        const QString name = umgebung->filePath("data/sicherung.xml");
        QFile datei(name);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(fall.anfang);
        datei.close();
        EXPECT_EQ(VereinBO::wirdAlsSicherungGelesen(name), fall.sicherung) << fall.anfang.toStdString();
    }
    // The extension .xqvr decides on its own, even when no such file exists. Under another name
    // there is no content to judge, and the answer is no.
    EXPECT_TRUE(VereinBO::wirdAlsSicherungGelesen("fehlt.xqvr"));
    EXPECT_FALSE(VereinBO::wirdAlsSicherungGelesen(umgebung->filePath("fehlt.xml")));

    QFile f(umgebung->filePath("data/2015_1_12-3456-78_sicherung.xqvr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    EXPECT_TRUE(inhalt.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    EXPECT_TRUE(inhalt.contains("<Buchungs/>") || inhalt.contains("<Buchungs></Buchungs>"));
    // The closing bracket is left out so that both the filled and the empty form of a list are
    // found.
    const char *reihenfolge[] = {"<Buchungs", "<Kontos", "<Inventars", "<InventarKontos", "<Abrechnungs",
                                 "<Planungs", "<Kostenstelles", "<SpendQuittungs", "<Spenders",
                                 "<Adresses", "<EuerKonten", "<EuerKontoMaps"};
    // Starting at -1 makes a missing element fail too: indexOf then gives -1, which is not greater
    // than -1.
    qsizetype letzte = -1;
    for (const char *e : reihenfolge) {
        const qsizetype pos = inhalt.indexOf(e);
        EXPECT_GT(pos, letzte) << e;
        letzte = pos;
    }
}

TEST_F(VereinBOTest, OldFileVersionKeepsTheEuerTables)
{
    neuerVerein(1);
    const QString datei = sicherung(1);
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray inhalt = f.readAll();
    f.close();
    // Only the number is changed and the file still contains the EÜR lines, so their absence from
    // the data read must come from the version.
    inhalt.replace("<DateiVersion>32</DateiVersion>", "<DateiVersion>25</DateiVersion>");
    const QString alt = umgebung->filePath("alt.xqvr");
    QFile a(alt);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write(inhalt);
    a.close();
    std::unique_ptr<VereinDatenDTO> daten = bo->getVereinDaten(alt);
    EXPECT_EQ(daten->DateiVersion, 25);
    EXPECT_TRUE(daten->EuerKontoList.isEmpty());
    // The count is taken right before the restore. A version without EÜR lists must leave the
    // existing rows in place and not replace them by nothing.
    const int zeilen = anzahl("SELECT COUNT(*) FROM EUER_KONTO WHERE VEREIN_ID = 1");
    QVRVerein = bo->getVerein(1);
    EXPECT_EQ(bo->loadFromDaten(1, *daten), QString());
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM EUER_KONTO WHERE VEREIN_ID = 1"), zeilen);
}

TEST_F(VereinBOTest, OldBackupMigratesTheRestoredClubYearOnly)
{
    // Club-year 1 is current; club-year 2 gets a backup of file version 20.
    neuerVerein(1);
    neuerVerein(2, 1, 2015, "ANDERER");
    // The accounts whose titles the migration corrects. 718 is missing from the list although it
    // is deleted below, so the migration has to create it.
    const QList<int> nummern{614, 713, 714, 716, 717, 724};
    // Both club-years are prepared alike. Whatever changes in club-year 1 would show that the
    // migration worked on the current club-year and not on the restored one.
    for (int id : {1, 2}) {
        db.exec(QString("DELETE FROM KONTO WHERE VEREIN_ID = %1 AND NUMMER IN (614, 713, 714, 716, 717, 718, 724)").arg(id));
        for (int n : nummern) {
            auto k = std::make_shared<KontoDTO>();
            k->ID = BuchungBO::getInstance()->getNextKontoID(id);
            k->Nummer = n;
            k->Bezeichnung = "alter Titel";
            k->KontoGroup = std::make_shared<KontoGroupDTO>(6, QString());
            // Only 716 has shares, 25 and 75, so finding them on 718 proves that it was copied
            // from 716.
            k->IAnteil = n == 716 ? 25 : 0;
            k->WAnteil = n == 716 ? 75 : 0;
            k->VereinID = id;
            BuchungBO::getInstance()->insertKonto(k);
        }
    }
    const QString datei = sicherung(2);
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray inhalt = f.readAll();
    f.close();
    ASSERT_TRUE(inhalt.contains("<DateiVersion>32</DateiVersion>"));
    inhalt.replace("<DateiVersion>32</DateiVersion>", "<DateiVersion>20</DateiVersion>");
    const QString alt = umgebung->filePath("alt20.xqvr");
    QFile a(alt);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write(inhalt);
    a.close();

    // The current club-year is 1, while the backup is restored into 2. The migration must use the
    // ID it is given and leave this global as it is.
    QVRVerein = bo->getVerein(1);
    EuerBO::getInstance(); // settles the current club-year's EÜR assignments first
    const QStringList aktuellVorher = abbild(1);
    ASSERT_EQ(bo->loadFromFile(2, alt), QString());

    // The current club-year is untouched and still current.
    const QStringList aktuellNachher = abbild(1);
    for (const QString &z : aktuellVorher)
        EXPECT_TRUE(aktuellNachher.contains(z)) << "verloren: " << z.toStdString();
    for (const QString &z : aktuellNachher)
        EXPECT_TRUE(aktuellVorher.contains(z)) << "neu: " << z.toStdString();
    ASSERT_TRUE(QVRVerein);
    EXPECT_EQ(QVRVerein->ID, 1);

    // The restored one carries the corrected titles and account 718 as a copy of 716.
    const std::pair<int, const char *> titel[] = {
        {614, "Freibeträge § 3 Nr.26,26a /26b EStG"}, {713, "Geschenke §4Abs.5 Nr.1 S. 1 EStG"},
        {714, "Geschenke §4Abs.5 Nr.1 S. 2"},         {716, "Bewirt. §4Abs.5 Nr.2 S. 1 EStG"},
        {717, "Bewirt. §4Abs.5 Nr.2 S. 1 EStG"},      {724, "Bewirt. §4Abs. 5 .Nr5 EStG"},
        {718, "Kranz und Grabgebinde"}};
    for (const auto &[nummer, text] : titel) {
        SCOPED_TRACE(nummer);
        const auto k = BuchungBO::getInstance()->getKontoByNummer(2, nummer);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->Bezeichnung, QString::fromUtf8(text));
    }
    const auto k716 = BuchungBO::getInstance()->getKontoByNummer(2, 716);
    const auto k718 = BuchungBO::getInstance()->getKontoByNummer(2, 718);
    // The copy is a row of its own and needs a new ID within the club-year.
    EXPECT_NE(k718->ID, k716->ID);
    EXPECT_DOUBLE_EQ(k718->IAnteil, 25);
    EXPECT_DOUBLE_EQ(k718->WAnteil, 75);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KONTO WHERE VEREIN_ID = 2 AND NUMMER = 718"), 1);
    // Below version 28 the restored club-year's accounts get the default EÜR line.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM MAP_EUER_KONTEN WHERE VEREIN_ID = 2 AND KONTO_NUMMER = 718 "
                     "AND KENNZAHL = '6004901'"), 1);
    // Below version 23 the restored club-year's asset accounts come from the template.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM INVENTAR_KONTO WHERE VEREIN_ID = 2"),
              anzahl("SELECT COUNT(*) FROM INVENTAR_KONTO_PLAN WHERE VEREIN_TYPE_ID = 1"));
}

} // namespace

// A backup of a filled club-year, byte for byte as the stored file of the
// same club-year (the program version aside). Three rows of each template
// list keep the file small.
TEST_F(VereinBOTest, BackupBytesMatchTheStoredFile)
{
    neuerVerein(1);
    fuellen(1);
    // The bounds are read first: the database re-reads a subquery while it deletes.
    const auto dritte = [&](const QString &spalte, const QString &tabelle) {
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(QString("SELECT %1 FROM %2 WHERE VEREIN_ID = 1 ORDER BY %1 ROWS 3 TO 3").arg(spalte, tabelle)));
        EXPECT_TRUE(q.next());
        return q.value(0).toString();
    };
    for (const char *t : {"KONTO", "INVENTAR_KONTO"})
        db.exec(QString("DELETE FROM %1 WHERE VEREIN_ID = 1 AND ID > %2").arg(t, dritte("ID", t)));
    // The stored file holds one EÜR line and one mapping of its own, not the template's.
    db.exec("DELETE FROM EUER_KONTO WHERE VEREIN_ID = 1");
    db.exec("DELETE FROM MAP_EUER_KONTEN WHERE VEREIN_ID = 1");
    db.exec("INSERT INTO EUER_KONTO (KENNZAHL, KURZKENNZAHL, ZEILE, SPALTE, BEZEICHNUNG, STEUER_TYPE, I_ZUORDNUNG, "
            "VEREIN_ID, GEGEN_KENNZAHL, BETRAG) VALUES ('6000101', 101, 14, 2, 'Mitgliedsbeiträge', 'E', 1, 1, '', 12.5)");
    db.exec("INSERT INTO MAP_EUER_KONTEN (KENNZAHL, KONTO_NUMMER, VEREIN_ID) VALUES ('6000101', 200, 1)");
    // Cuts from the opening tag up to the closing tag, which stays in both texts alike.
    // "<DateiVersion>" is not matched because the bracket belongs to the search text, so the
    // format version is still compared.
    const auto ohneVersion = [](QByteArray inhalt) {
        const qsizetype anfang = inhalt.indexOf("<Version>");
        const qsizetype ende = inhalt.indexOf("</Version>");
        if (anfang >= 0 && ende > anfang)
            inhalt.remove(anfang, ende - anfang);
        return inhalt;
    };
    const QByteArray geschrieben = dateiInhalt(sicherung(1));
    // When the variable is set, its value is taken as a path and the bytes just written are also
    // stored there, which gives a file to replace or compare the stored one with.
    if (qEnvironmentVariableIsSet("QVR_SICHERUNG_ABLEGEN"))
        schreiben(qEnvironmentVariable("QVR_SICHERUNG_ABLEGEN"), geschrieben);
    // QVR_FIXTURES_DIR is a text literal given at build time and is joined with the rest of the
    // path by the compiler.
    EXPECT_EQ(ohneVersion(geschrieben).toStdString(),
              ohneVersion(dateiInhalt(QStringLiteral(QVR_FIXTURES_DIR "/files/sicherung_2015.xqvr"))).toStdString());
}

// A device that takes only part of the backup: the writer says so and never
// reports completion; a reader that fails part-way raises instead of handing
// on part of the data.
TEST_F(VereinBOTest, BackupOnAFailingDeviceIsReportedAsFailure)
{
    neuerVerein(1);
    fuellen(1);
    const std::unique_ptr<VereinDatenDTO> daten = bo->getVereinDaten(1);
    QList<int> werte;
    const QVRProgress prozent = [&](int w) { werte << w; };
    // The device stops taking data at once, within the first bytes, or well inside the lists, so
    // both the start and the later steps of the writer meet the failure.
    for (const qint64 grenze : {0, 20, 3000, 12000}) {
        SCOPED_TRACE(grenze);
        FailingDevice geraet(grenze);
        ASSERT_TRUE(geraet.open(QIODevice::WriteOnly));
        werte.clear();
        const QString meldung = VereinBackupWriter::schreiben(*daten, geraet, prozent);
        EXPECT_TRUE(meldung.contains("nicht vollständig geschrieben")) << meldung.toStdString();
        EXPECT_TRUE(meldung.contains("Kein Platz mehr auf dem Gerät")) << meldung.toStdString();
        // 100 tells the user that the backup is complete and must not be reported when the device
        // has refused data.
        EXPECT_FALSE(werte.contains(100));
    }

    // 1 << 24 is 16 MiB, far more than this club-year needs, so the limit is not reached.
    FailingDevice genug(1 << 24);
    ASSERT_TRUE(genug.open(QIODevice::WriteOnly));
    werte.clear();
    EXPECT_EQ(VereinBackupWriter::schreiben(*daten, genug, prozent), QString());
    // Fixes the exact steps shown to the user, from 0 at the start to 100 after the end of the
    // file.
    EXPECT_EQ(werte, (QList<int>{0, 5, 15, 30, 35, 55, 65, 75, 85, 90, 95, 100}));

    FailingDevice ganz(1 << 24, genug.written());
    ASSERT_TRUE(ganz.open(QIODevice::ReadOnly));
    EXPECT_EQ(VereinBackupReader::lesen(ganz, "Gerät")->BuchungList.count(), 5);
    // Half of the same content can be read before the device fails. The message must name a read
    // error and not merely a file that ends too early.
    FailingDevice abgebrochen(genug.written().size() / 2, genug.written());
    ASSERT_TRUE(abgebrochen.open(QIODevice::ReadOnly));
    try {
        VereinBackupReader::lesen(abgebrochen, "Gerät");
        ADD_FAILURE() << "no error";
    } catch (const EVereinDateiFehler &e) {
        EXPECT_TRUE(e.text().contains("Lesefehler auf dem Gerät")) << e.text().toStdString();
    }
}

// A backup file that cannot be written to its end keeps the former backup
// and leaves no partial file beside it: the disk full early, and full only
// for the last buffered piece, which reaches the disk when the file is put
// in place.
TEST_F(VereinBOTest, BackupThatCannotBeCompletedKeepsTheFormerFile)
{
    neuerVerein(1);
    fuellen(1);
    // A folder of its own, so that the listing below can show a partial file left next to the
    // backup.
    QDir().mkpath(umgebung->filePath("sicherungen"));
    const QString datei = sicherung(1, "sicherungen/verein.xqvr");
    const QByteArray vorher = dateiInhalt(datei);
    // Ensures that 4096 bytes is far below the size needed and that the second limit falls near
    // the end.
    ASSERT_GT(vorher.size(), 20000);
    // The new backup differs from the former one in content, so an overwritten file would be
    // noticed.
    db.exec("UPDATE BUCHUNG SET BEMERKUNG = 'geändert' WHERE VEREIN_ID = 1");
    // Read before the limit is set, so that under the limit only the backup is written and the
    // database is not involved.
    const std::unique_ptr<VereinDatenDTO> daten = bo->getVereinDaten(1);

    for (const rlim_t grenzeBytes : {rlim_t(4096), rlim_t(vorher.size() - 100)}) {
        SCOPED_TRACE(grenzeBytes);
        QList<int> werte;
        QString meldung;
        {
            const DateiGroesseGrenze grenze(grenzeBytes);
            ASSERT_TRUE(grenze.gesetzt());
            meldung = bo->saveToFile(*daten, datei, [&](int w) { werte << w; });
        }
        EXPECT_TRUE(meldung.contains("konnte nicht vollständig geschrieben werden: Die Datei wird zu groß."))
            << meldung.toStdString();
        EXPECT_TRUE(meldung.contains("Eine bisherige Datei dieses Namens bleibt unverändert."));
        EXPECT_FALSE(werte.contains(100));
        EXPECT_EQ(dateiInhalt(datei), vorher);
        // Hidden entries are included because a temporary file may begin with a dot.
        EXPECT_EQ(QDir(umgebung->filePath("sicherungen")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"verein.xqvr"});
    }
}

// A disk that fills up while the backup is written: the cause is named and
// the former file stays.
TEST_F(VereinBOTest, BackupOnAFullDiskNamesTheCauseAndKeepsTheFormerFile)
{
    neuerVerein(1);
    fuellen(1);
    const std::unique_ptr<VereinDatenDTO> daten = bo->getVereinDaten(1);
    // The backup must clearly be larger than what the small file system below can take.
    ASSERT_GT(dateiInhalt(sicherung(1)).size(), 20000);
    KleinerDatentraeger platte(16);
    // Mounting needs rights that not every test run has; the test is then skipped and not counted
    // as failed.
    if (!platte.bereit())
        GTEST_SKIP() << "no right to mount a small file system";
    const QString datei = platte.filePath("verein.xqvr");
    schreiben(datei, "alte Sicherung");
    const QString meldung = bo->saveToFile(*daten, datei, nullptr);
    EXPECT_TRUE(meldung.contains("konnte nicht vollständig geschrieben werden: Auf dem Datenträger ist nicht genug "
                                 "Platz."))
        << meldung.toStdString();
    EXPECT_TRUE(meldung.contains("Eine bisherige Datei dieses Namens bleibt unverändert."));
    EXPECT_EQ(dateiInhalt(datei), QByteArray("alte Sicherung"));
    EXPECT_EQ(QDir(platte.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"verein.xqvr"});
}

// The migration of restored or taken-over data runs in the same transaction:
// when one of its scripts fails, the club-year stays as it was and the
// caller gets the reason.
TEST_F(VereinBOTest, FailingMigrationLeavesTheClubYearAsItWas)
{
    neuerVerein(1);
    fuellen(1);
    // The same club number in the following year, the target for taking over the data of 2015.
    neuerVerein(2, 1, 2016);
    // Points the program folder to the temporary one, so that the migration finds the scripts
    // written here.
    umgebung->factory().setProgrammVerzeichnis(umgebung->pfad());
    QDir().mkpath(umgebung->filePath("SQL"));
    // Statements end with ^, and the placeholder is replaced by the ID of the club-year. The first
    // statement works and the second names a table that does not exist, so success requires the
    // first to be undone as well.
    schreiben(umgebung->filePath("SQL/update_verein_tabledata_32.sql"),
              "UPDATE KONTO SET BEZEICHNUNG = 'migriert' WHERE VEREIN_ID = %VEREIN_NUMMER%^\n"
              "UPDATE KEINE_TABELLE SET X = 1 WHERE VEREIN_ID = %VEREIN_NUMMER%^\n");
    // A backup of file version 31: the club script of level 32 follows it.
    QByteArray inhalt = dateiInhalt(sicherung(1));
    ASSERT_TRUE(inhalt.contains("<DateiVersion>32</DateiVersion>"));
    inhalt.replace("<DateiVersion>32</DateiVersion>", "<DateiVersion>31</DateiVersion>");
    const QString alt = umgebung->filePath("alt31.xqvr");
    schreiben(alt, inhalt);

    db.exec("DELETE FROM BUCHUNG WHERE VEREIN_ID = 1 AND ID = 10");
    // Account 100 gets a title the backup does not have. It would be lost if the restored rows
    // were kept after the failed migration.
    db.exec("UPDATE KONTO SET BEZEICHNUNG = 'eigener Titel' WHERE VEREIN_ID IN (1, 2) AND NUMMER = 100");
    const QStringList vorher1 = abbild(1);
    const QStringList vorher2 = abbild(2);
    QVRVerein = bo->getVerein(1);

    // Restore into club-year 1 and takeover into club-year 2 are run by the same checks; each
    // image must stay unchanged in both cases.
    for (const auto &[name, lauf] : {std::pair<const char *, std::function<QString()>>{
                                         "Rücksicherung", [&] { return bo->loadFromFile(1, alt); }},
                                     {"Übernahme", [&] { return bo->uebernameFromFile(2, alt); }}}) {
        SCOPED_TRACE(name);
        const QString meldung = lauf();
        EXPECT_TRUE(meldung.contains("nicht an diese Programmversion angepasst")) << meldung.toStdString();
        EXPECT_TRUE(meldung.contains("KEINE_TABELLE")) << meldung.toStdString();
        EXPECT_EQ(abbild(1), vorher1);
        EXPECT_EQ(abbild(2), vorher2);
    }

    // Without the failing statement both go through, migration included.
    schreiben(umgebung->filePath("SQL/update_verein_tabledata_32.sql"),
              "UPDATE KONTO SET BEZEICHNUNG = 'migriert' WHERE VEREIN_ID = %VEREIN_NUMMER% AND NUMMER = 100^\n");
    EXPECT_EQ(bo->loadFromFile(1, alt), QString());
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM BUCHUNG WHERE VEREIN_ID = 1 AND ID = 10"), 1);
    // Exactly one row: the script names account 100, and the placeholder limits it to the restored
    // club-year.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KONTO WHERE VEREIN_ID = 1 AND BEZEICHNUNG = 'migriert'"), 1);
}

// IDs a club-year cannot go on from (the end of INTEGER, below 1) are
// refused in German; a refused restore leaves every generator as it was,
// although the engine keeps a generator's change whatever becomes of the
// transaction.
TEST_F(VereinBOTest, RefusedRestoreLeavesEveryGeneratorAsItWas)
{
    neuerVerein(1);
    fuellen(1);
    const QString datei = sicherung(1);
    const QByteArray echt = dateiInhalt(datei);
    const QStringList vorher = abbild(1);
    const QStringList generatorenVorher = generatoren();
    QVRVerein = bo->getVerein(1);
    ASSERT_TRUE(echt.contains("<Adresse><ID>4</ID>"));
    ASSERT_TRUE(echt.contains("<Buchung><ID>10</ID>"));
    ASSERT_TRUE(echt.contains("<Kennzahl>"));
    const QByteArray adresseAmEnde = QByteArray(echt).replace("<Adresse><ID>4</ID>", "<Adresse><ID>2147483647</ID>");
    // Contains the unusable address as well as a Kennzahl 300 characters too long, so two tables
    // could refuse the file.
    const QByteArray kennzahlZuLang = QByteArray(adresseAmEnde).replace("<Kennzahl>", "<Kennzahl>" + QByteArray(300, '9'));
    const struct
    {
        const char *name;
        QByteArray inhalt;
        QString meldung;
    } faelle[] = {
        {"Adresse 2147483647 und Kennzahl zu lang", kennzahlZuLang, QString()},
        {"Adresse 2147483647", adresseAmEnde,
         "Die ID 2147483647 in der Tabelle ADRESSE liegt außerhalb der Nummern, mit denen das Vereinsjahr "
         "weitergeführt werden kann (0 bis 2.146.483.647)."},
        {"Buchung 2147483647", QByteArray(echt).replace("<Buchung><ID>10</ID>", "<Buchung><ID>2147483647</ID>"),
         "Die ID 2147483647 in der Tabelle BUCHUNG liegt außerhalb der Nummern"},
        {"Buchung 0", QByteArray(echt).replace("<Buchung><ID>10</ID>", "<Buchung><ID>0</ID>"),
         "Die ID 0 in der Tabelle BUCHUNG liegt außerhalb der Nummern"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        const QString kaputt = umgebung->filePath("ende.xqvr");
        schreiben(kaputt, f.inhalt);
        // Both ways of restoring are run. Reading the data succeeds, so the refusal has to come
        // from the restore itself.
        for (const QString &meldung : {bo->loadFromFile(1, kaputt), bo->loadFromDaten(1, *bo->getVereinDaten(kaputt))}) {
            EXPECT_TRUE(meldung.contains("kann nicht zurückgesichert werden: ")) << meldung.toStdString();
            EXPECT_TRUE(meldung.contains(f.meldung)) << meldung.toStdString();
            EXPECT_TRUE(meldung.endsWith("Das Vereinsjahr bleibt unverändert.")) << meldung.toStdString();
            EXPECT_EQ(abbild(1), vorher);
            EXPECT_EQ(generatoren(), generatorenVorher);
        }
    }
    // The next address gets the next ID after the restore.
    EXPECT_EQ(bo->loadFromFile(1, datei), QString());
    // The highest address ID in the backup is 4. The generator holds the last ID given, so the
    // next address gets 5.
    EXPECT_EQ(generator("SEQ_ADRESSE_1"), 4);
}

// A backup the XML reader refuses names the fault in German with its place;
// the reader's own English words are in the log only.
TEST_F(VereinBOTest, DamagedBackupNamesTheReadersFaultInGerman)
{
    neuerVerein(1);
    fuellen(1);
    const QByteArray echt = dateiInhalt(sicherung(1));
    ASSERT_TRUE(echt.contains("Rasenmäher"));
    ASSERT_TRUE(echt.contains("</Beschreibung>"));
    const QStringList vorher = abbild(1);
    QVRVerein = bo->getVerein(1);
    const struct
    {
        const char *name;
        QByteArray inhalt;
        const char *grund;
        const char *englisch;
    } faelle[] = {
        {"falsch kodiert", QByteArray(echt).replace("Rasenmäher", "Rasenm\xe4her"),
         "Die Datei enthält Bytes, die kein gültiges Zeichen ihrer Zeichenkodierung sind (Zeile ",
         "Encountered incorrectly encoded content."},
        {"Ende falsch", QByteArray(echt).replace("</Beschreibung>", "</Beschreibun>"),
         "Ein Element wird mit einem anderen Namen geschlossen, als es geöffnet wurde (Zeile ",
         "Opening and ending tag mismatch."},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        const QString datei = umgebung->filePath("kaputt.xqvr");
        schreiben(datei, f.inhalt);
        QString meldung;
        QString log;
        {
            const TestLog protokoll;
            meldung = bo->loadFromFile(1, datei);
            log = protokoll.text();
        }
        EXPECT_TRUE(meldung.startsWith(QStringLiteral("Die Sicherung \"%1\" kann nicht gelesen werden: ").arg(datei)))
            << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.grund))) << meldung.toStdString();
        EXPECT_FALSE(meldung.contains(QString::fromUtf8(f.englisch))) << meldung.toStdString();
        // The original words must be in the log and, by the check above, not in the message, so
        // the exact fault can still be looked up.
        EXPECT_TRUE(log.contains(QString::fromUtf8(f.englisch))) << log.toStdString();
        EXPECT_EQ(abbild(1), vorher);
    }
}

// The database file reaching the file-size limit during a restore is named
// as such also where the system words its errors in German: the cause is
// the error number the engine reports, not its text. Nothing is kept.
TEST_F(VereinBOTest, FileSizeLimitDuringARestoreIsNamedWhateverTheLocale)
{
    neuerVerein(1);
    fuellen(1);
    // IDs 1000 to 30999. The amount is chosen large so that replacing the rows needs more room
    // than the database file has.
    vieleBuchungen(1, 30000);
    const QString datei = sicherung(1);
    const QStringList vorher = abbild(1);
    const QStringList generatorenVorher = generatoren();
    QVRVerein = bo->getVerein(1);
    // The present size becomes the limit, so the file cannot grow by a single byte during the
    // restore.
    const qint64 groesse = QFileInfo(db.database().databaseName()).size();
    ASSERT_GT(groesse, 0);
    QString meldung;
    {
        // German system texts and the size limit hold for this block only; the images below are
        // read after both objects are gone.
        const DeutscheSystemtexte deutsch;
        const DateiGroesseGrenze grenze{rlim_t(groesse)};
        ASSERT_TRUE(grenze.gesetzt());
        meldung = bo->loadFromFile(1, datei);
    }
    EXPECT_TRUE(meldung.contains("kann nicht zurückgesichert werden: Die Datei wird zu groß.")) << meldung.toStdString();
    EXPECT_TRUE(meldung.endsWith("Das Vereinsjahr bleibt unverändert.")) << meldung.toStdString();
    EXPECT_EQ(abbild(1), vorher);
    EXPECT_EQ(generatoren(), generatorenVorher);
}
