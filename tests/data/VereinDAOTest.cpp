/*
 * Runs the club-year data access objects against a live Firebird database and checks both what
 * they return and what they leave in the tables. The fixture supplies db for raw SQL, factory for
 * the access objects, and the helpers verein, generator and generatorCount. A club-year is one row
 * in VEREIN plus fourteen generators whose names end in its ID, so the tests watch the two
 * together on insert, failure and delete. Later tests cover lookups, ordering, and the master-data
 * records kept per club-year, including a column added to an existing table.
 */
#include "DAOTestFixture.h"

#include "data/DAO_Adresse.h"
#include "data/DAO_Berater.h"
#include "data/DAO_Finanzamt.h"
#include "data/DAO_Stammdaten.h"
#include "data/DAO_VereinType.h"
#include "data/DAO_Vorsitzende.h"
#include "data/DBX_DAO_Stammdaten.h"
#include "data/DBX_DAO_Verein.h"
#include "platform/dataset/FirebirdPages.h"

namespace {

// Each name becomes the middle of a generator name: KONTO with club-year 12 gives SEQ_KONTO_12.
// The number of entries must agree with the 14 expected from generatorCount.
const QStringList kGeneratorTabellen{
    "ADRESSE", "FINANZAMT", "ABRECHNUNG", "BUCHUNG", "INVENTAR", "INVENTAR_KONTO", "KONTO",
    "KOSTENSTELLE", "PLANUNG", "SPEND_QUITTUNG", "SPENDER", "VORSITZENDE", "STAMMDATEN", "BERATER"};

class VereinDAOTest : public DAOTest
{
protected:
    VereinDAO &dao() { return *factory.getVereinDAO(); }
};

TEST_F(VereinDAOTest, InsertMakesTheRowAndFourteenGeneratorsAtZero)
{
    // getID moves on with each call, so the first value is stored before the second call is
    // compared with it.
    const int id = dao().getID();
    EXPECT_GT(id, 0);
    EXPECT_EQ(dao().getID(), id + 1);

    auto v = verein(12, QStringLiteral("4711"), 2015, QStringLiteral("Förderverein \"Sonne\" e.V."));
    auto a = std::make_shared<AdresseDTO>();
    a->ID = 0;
    a->STRASSE = QStringLiteral("Lindenallee");
    factory.getAdresseDAO()->insertAdresse(12, a);

    // The total catches a surplus generator, the loop a missing or misnamed one. Zero as start
    // value means the first ID drawn is 1, which the master-data test relies on.
    EXPECT_EQ(generatorCount(12), 14);
    for (const QString &table : kGeneratorTabellen)
        EXPECT_EQ(generator(QStringLiteral("SEQ_") + table + QStringLiteral("_12")), 0) << table.toStdString();

    const auto got = dao().getVereinDTO(12);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Name, QStringLiteral("Förderverein \"Sonne\" e.V."));
    EXPECT_EQ(got->Nummer, QStringLiteral("4711"));
    EXPECT_EQ(got->RegisterJahr, 2015);
    // Club type and address come through their own data access.
    EXPECT_EQ(got->VereinType->ID, 1);
    EXPECT_FALSE(got->VereinType->Bezeichnung.isEmpty());
    EXPECT_EQ(got->Adresse->ID, 0);
    EXPECT_EQ(got->Adresse->STRASSE, QStringLiteral("Lindenallee"));
    EXPECT_FALSE(dao().getVereinDTO(13));
}

TEST_F(VereinDAOTest, DeleteRemovesRowAndGeneratorsAndIgnoresUnknownIds)
{
    verein(12);
    // A second club-year shows that a delete matches the ID suffix and leaves its neighbour's
    // generators alone.
    verein(13, QStringLiteral("4711"), 2016);

    dao().deleteVerein(99);
    EXPECT_EQ(generatorCount(12), 14);
    EXPECT_EQ(generatorCount(13), 14);

    dao().deleteVerein(12);
    EXPECT_FALSE(dao().getVereinDTO(12));
    EXPECT_EQ(generatorCount(12), 0);
    EXPECT_EQ(generatorCount(13), 14);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM VEREIN"), 1);

    // A club-year one of whose generators is already gone is still removed whole.
    db.exec("DROP GENERATOR SEQ_PLANUNG_13");
    // Thirteen generators are left at this point; the delete must cope with the missing one and
    // still drop the others and the row.
    dao().deleteVerein(13);
    EXPECT_EQ(generatorCount(13), 0);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM VEREIN"), 0);
}

TEST_F(VereinDAOTest, RefusedGeneratorLeavesNoHalfMadeClubYear)
{
    // This generator takes a name the insert needs, so creating the set collides and the insert
    // has to throw. The row and any generators made up to then must be gone again, leaving a count
    // of 1.
    db.exec("CREATE GENERATOR SEQ_KONTO_12");
    EXPECT_THROW(verein(12), EDatabaseError);
    EXPECT_FALSE(dao().getVereinDTO(12));
    EXPECT_EQ(generatorCount(12), 1); // only the one that was there before
}

TEST_F(VereinDAOTest, UpdateChangesTheRowAndIgnoresUnknownIds)
{
    auto v = verein(12);
    v->Name = QStringLiteral("TSV Musterstadt 1890");
    v->Importiert = 1;
    dao().updateVerein(v);
    // A copy keeps v untouched while ID 77 points at no row; the row count at the end proves that
    // the update did not insert one.
    auto unknown = std::make_shared<VereinDTO>(*v);
    unknown->ID = 77;
    dao().updateVerein(unknown);

    const auto got = dao().getVereinDTO(12);
    EXPECT_EQ(got->Name, QStringLiteral("TSV Musterstadt 1890"));
    EXPECT_EQ(got->Importiert, 1);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM VEREIN"), 1);
}

TEST_F(VereinDAOTest, FindsByNumberTypeAndYearComparingTheNumberWhole)
{
    verein(12, QStringLiteral("815"), 2015);
    verein(13, QStringLiteral("815"), 2015, QStringLiteral("Anderer Typ"), 2);

    // The misses on the number each rule out a loose comparison: 00815 would match as a number,
    // 815 with a trailing blank would match under SQL's blank-padded equality, and 8150 would
    // match by prefix. The two hits differ in type alone.
    struct Case
    {
        const char *nummer;
        int typ;
        int jahr;
        int expectedID; // 0: none
    } cases[] = {
        {"815", 1, 2015, 12}, {"815", 2, 2015, 13}, {"00815", 1, 2015, 0},
        {"815 ", 1, 2015, 0}, {"8150", 1, 2015, 0}, {"815", 1, 2014, 0},
    };
    for (const Case &c : cases) {
        const auto got = dao().getVereinDTO(QString::fromUtf8(c.nummer), c.typ, c.jahr);
        EXPECT_EQ(got ? got->ID : 0, c.expectedID) << "[" << c.nummer << "] " << c.typ << " " << c.jahr;
    }
}

TEST_F(VereinDAOTest, YearListOfOneClubAscending)
{
    // Years are stored out of order, so an ascending result cannot come from insertion order. ID 4
    // shares the club number but has type 2 and must stay out of the list for type 1.
    verein(1, QStringLiteral("4711"), 2015);
    verein(2, QStringLiteral("4711"), 2013);
    verein(3, QStringLiteral("4711"), 2014);
    verein(4, QStringLiteral("4711"), 2012, QStringLiteral("Anderer Typ"), 2);
    // An apostrophe would end a string literal if the number were pasted into the SQL text.
    verein(5, QStringLiteral("O'Brien 7"), 2011);

    EXPECT_EQ(dao().getVereinJahrList(QStringLiteral("4711"), 1), QStringList({"2013", "2014", "2015"}));
    EXPECT_EQ(dao().getVereinJahrList(QStringLiteral("4711"), 2), QStringList({"2012"}));
    EXPECT_EQ(dao().getVereinJahrList(QStringLiteral("O'Brien 7"), 1), QStringList({"2011"}));
    EXPECT_TRUE(dao().getVereinJahrList(QStringLiteral("0815"), 1).isEmpty());
}

TEST_F(VereinDAOTest, ListOfEveryClubYearByYearAndName)
{
    // Beta of 2015 is stored first yet must come last: year decides before name, and Alpha before
    // Beta decides within 2015.
    verein(1, QStringLiteral("1"), 2015, QStringLiteral("Beta"));
    verein(2, QStringLiteral("2"), 2014, QStringLiteral("Alpha"));
    verein(3, QStringLiteral("2"), 2015, QStringLiteral("Alpha"));

    const TDTOList<VereinDTO> list = dao().getVereinList();
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.key(0), QStringLiteral("2014 | Alpha"));
    EXPECT_EQ(list.key(1), QStringLiteral("2015 | Alpha"));
    EXPECT_EQ(list.key(2), QStringLiteral("2015 | Beta"));
    EXPECT_EQ(list.object(1)->ID, 3);

    // the selector's entries: the same order, keys and IDs
    const QList<VereinEintrag> eintraege = dao().getVereinEintraege();
    ASSERT_EQ(eintraege.size(), list.count());
    for (int i = 0; i < list.count(); ++i) {
        EXPECT_EQ(eintraege[i].Text, list.key(i));
        EXPECT_EQ(eintraege[i].ID, list.object(i)->ID);
    }
}

TEST_F(VereinDAOTest, ClubTypeByIdOrNone)
{
    VereinTypeDAO &types = *factory.getVereinTypeDAO();
    const auto typ = types.getVereinTypeDTO(1);
    ASSERT_TRUE(typ);
    EXPECT_EQ(typ->ID, 1);
    EXPECT_FALSE(typ->Bezeichnung.isEmpty());
    EXPECT_FALSE(types.getVereinTypeDTO(999));
}

TEST_F(VereinDAOTest, FactoryKeepsOneObjectPerKind)
{
    // Compares pointers, so this holds just when repeated calls hand out the same object.
    EXPECT_EQ(factory.getVereinDAO(), factory.getVereinDAO());
    EXPECT_EQ(factory.getAdresseDAO(), factory.getAdresseDAO());
    EXPECT_EQ(factory.getStammdatenDAO(), factory.getStammdatenDAO());
    EXPECT_EQ(factory.getFinanzamtDAO(), factory.getFinanzamtDAO());
    EXPECT_EQ(factory.getBeraterDAO(), factory.getBeraterDAO());
    EXPECT_EQ(factory.getVorsitzendDAO(), factory.getVorsitzendDAO());
    EXPECT_EQ(factory.getVereinTypeDAO(), factory.getVereinTypeDAO());
}

// Master data, tax office, adviser and chairman of one club-year: written,
// read back, updated, and removed with the club-year's rows.
TEST_F(VereinDAOTest, MasterDataRowsRoundTrip)
{
    verein(7);
    // Club-year 8 gets no master data; it serves to show that reads and updates stay within their
    // club-year.
    verein(8, QStringLiteral("4711"), 2016);
    const QDate geburt(1961, 2, 28);

    StammdatenDAO &stamm = *factory.getStammdatenDAO();
    auto s = std::make_shared<StammdatenDTO>();
    // The club-year's generator starts at 0, so the first ID drawn is 1, the value used for the
    // reads below.
    s->ID = stamm.getID(7);
    s->SteuerNummer = QStringLiteral("214/5678/1234");
    s->Vereinszweck = QStringLiteral("Förderung des Sports, \"Jugend\" & Senioren's Gruppe");
    s->IProzent = 62.5;
    s->VProzent = 12.25;
    s->ZProzent = 20;
    s->WProzent = 5.25;
    s->IsPauschal = 1;
    s->FreistellungErstelltAm = QVRFormat::fromQDate(QDate(2014, 11, 3));
    s->RechtsformId = 12;
    stamm.insertStammDaten(7, s);
    EXPECT_EQ(s->ID, 1);

    FinanzamtDAO &fa = *factory.getFinanzamtDAO();
    auto f = std::make_shared<FinanzamtDTO>();
    f->ID = fa.getID(7);
    f->Nummer = QStringLiteral("5214");
    f->Bezeichnung = QStringLiteral("Köln-Altstadt");
    // The address IDs are fixed per role and come back below as 1, 2 and 3 for tax office, adviser
    // and chairman.
    f->Adresse->ID = AdresseDTO::FinanzamtAdresseID;
    fa.insert(7, f);

    BeraterDAO &be = *factory.getBeraterDAO();
    auto b = std::make_shared<BeraterDTO>();
    b->ID = be.getID(7);
    b->Name = QStringLiteral("D'Angelo");
    b->Geburtsdatum = QVRFormat::fromQDate(geburt);
    b->Adresse->ID = AdresseDTO::BeraterAdresseID;
    be.insert(7, b);

    VorsitzendeDAO &vo = *factory.getVorsitzendDAO();
    auto c = std::make_shared<VorsitzendeDTO>();
    c->ID = vo.getID(7);
    c->Geschlecht = 5;
    c->Name = QStringLiteral("Müller");
    c->Vorname = QStringLiteral("Jürgen");
    c->Adresse->ID = AdresseDTO::VorsitzendeAdresseID;
    vo.insert(7, c);

    const auto s2 = stamm.getStammdaten(7, 1);
    ASSERT_TRUE(s2);
    EXPECT_EQ(s2->SteuerNummer, s->SteuerNummer);
    EXPECT_EQ(s2->Vereinszweck, s->Vereinszweck);
    EXPECT_EQ(QVRFormat::roundCents(s2->IProzent), 62.5);
    EXPECT_EQ(QVRFormat::roundCents(s2->VProzent), 12.25);
    EXPECT_EQ(QVRFormat::roundCents(s2->WProzent), 5.25);
    EXPECT_EQ(s2->IsPauschal, 1);
    EXPECT_EQ(QVRFormat::toQDate(s2->FreistellungErstelltAm), QDate(2014, 11, 3));
    EXPECT_EQ(s2->RechtsformId, 12);
    EXPECT_FALSE(stamm.getStammdaten(8, 1));

    const auto f2 = fa.getFinanzamt(7, 1);
    ASSERT_TRUE(f2);
    EXPECT_EQ(f2->Bezeichnung, QStringLiteral("Köln-Altstadt"));
    EXPECT_EQ(f2->Adresse->ID, 1);
    const auto b2 = be.getBerater(7, 1);
    ASSERT_TRUE(b2);
    EXPECT_EQ(b2->Name, QStringLiteral("D'Angelo"));
    EXPECT_EQ(QVRFormat::toQDate(b2->Geburtsdatum), geburt);
    EXPECT_EQ(b2->Adresse->ID, 2);
    const auto c2 = vo.getVorsitzende(7, 1);
    ASSERT_TRUE(c2);
    EXPECT_EQ(c2->Geschlecht, 5);
    EXPECT_EQ(c2->Vorname, QStringLiteral("Jürgen"));
    EXPECT_EQ(c2->Adresse->ID, 3);

    s->IProzent = 50;
    // Zero has to survive the update as zero; the earlier date must not remain in the row.
    s->FreistellungErstelltAm = 0;
    stamm.updateStammDaten(7, s);
    f->Bezeichnung = QStringLiteral("Köln-Nord");
    fa.update(7, f);
    fa.update(8, f); // no such row in club-year 8
    EXPECT_EQ(QVRFormat::roundCents(stamm.getStammdaten(7, 1)->IProzent), 50.0);
    EXPECT_EQ(stamm.getStammdaten(7, 1)->FreistellungErstelltAm, 0.0);
    EXPECT_EQ(fa.getFinanzamt(7, 1)->Bezeichnung, QStringLiteral("Köln-Nord"));
    EXPECT_FALSE(fa.getFinanzamt(8, 1));

    stamm.deleteStammDaten(7);
    fa.Delete(7);
    be.Delete(7);
    vo.Delete(7);
    for (const char *table : {"STAMMDATEN", "FINANZAMT", "BERATER", "VORSITZENDE"})
        EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0) << table;
}

TEST_F(VereinDAOTest, MasterDataTableGainsItsFlatRateColumnOnce)
{
    // Puts the table in the state of a database without the column. This has to happen before the
    // access object is obtained, as the column is expected back right after that.
    db.exec("ALTER TABLE STAMMDATEN DROP IS_PAUSCHAL");
    // RDB$RELATION_FIELDS holds one row per table column, so the count is 0 or 1.
    const QString hasColumn = QStringLiteral(
        "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'STAMMDATEN' AND RDB$FIELD_NAME = 'IS_PAUSCHAL'");
    ASSERT_EQ(db.count(hasColumn), 0);

    verein(7);
    StammdatenDAO &stamm = *factory.getStammdatenDAO();
    EXPECT_EQ(db.count(hasColumn), 1);

    // A second opening (the next start) finds the column and leaves it,
    // writing no page: with forced writes each would wait for the disk.
    const qint64 vorher = FirebirdPages::written(db.database());
    EXPECT_NO_THROW(TStammdatenDBXDAO second(db.database()));
    EXPECT_EQ(FirebirdPages::written(db.database()), vorher);

    auto s = std::make_shared<StammdatenDTO>();
    s->ID = 1;
    s->IsPauschal = 1;
    stamm.insertStammDaten(7, s);
    EXPECT_EQ(stamm.getStammdaten(7, 1)->IsPauschal, 1);
}

} // namespace
