/*
 * Drives sample objects through the DTOA converters into a real table row, back out of it and then
 * through a backup XML element, and compares the record text after both legs. Table joins query,
 * provider and client data set, and its insert() loads the rows again so that the readers see what
 * the database returned. The fixture's roundTrip() takes a type's four converters as callbacks and
 * runs this path, while the later tests call converters directly to check club-year arguments, PIN
 * storage, lookups and template rows. The PIN key path lives outside the fixture, so SetUp() has
 * to set it before a test converts master data and TearDown() has to clear it.
 */
#include "DTOSamples.h"
#include "SchemaDatabase.h"

#include "data/DTOA_Abrechnung.h"
#include "data/DTOA_Adresse.h"
#include "data/DTOA_Berater.h"
#include "data/DTOA_Buchung.h"
#include "data/DTOA_EUERKonto.h"
#include "data/DTOA_EUERKontoMap.h"
#include "data/DTOA_EUERKontoPlan.h"
#include "data/DTOA_Finanzamt.h"
#include "data/DTOA_Inventar.h"
#include "data/DTOA_InventarKonto.h"
#include "data/DTOA_InventarKontoPlan.h"
#include "data/DTOA_Konto.h"
#include "data/DTOA_KontoPlan.h"
#include "data/DTOA_Kostenstelle.h"
#include "data/DTOA_Planung.h"
#include "data/DTOA_SpendQuittung.h"
#include "data/DTOA_Spender.h"
#include "data/DTOA_Stammdaten.h"
#include "data/DTOA_Verein.h"
#include "data/DTOA_Vorsitzende.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetProvider.h"
#include "platform/dataset/SQLQuery.h"
#include "platform/system/PinProtection.h"
#include "platform/system/Uhr.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace DTOSamples;

namespace {

// One table of the test database as the data-access objects see it.
struct Table
{
    // The order of these members matters: rows is given a pointer to provider, and provider one to
    // query. Members are destroyed in reverse order, so the data set goes first and the query it
    // draws on goes last.
    TSQLQuery query;
    TDataSetProvider provider;
    TClientDataSet rows;

    // The where text is appended to the SELECT unchanged, so it must bring its own leading space
    // and keyword: " WHERE KENNZAHL = 'T1'" gives "SELECT * FROM EUER_KONTO_PLAN WHERE KENNZAHL =
    // 'T1'". The default selects the whole table. Rows are loaded here, so later SQL run on the
    // database does not show up until the set is reopened.
    Table(const QSqlDatabase &db, const QString &table, const QString &where = QString())
        : query(db)
    {
        query.setSQL("SELECT * FROM " + table + where);
        provider.setDataSet(&query);
        provider.setTableName(table);
        rows.setProvider(&provider);
        rows.open();
    }

    // Appends one row through the writer, stores it and reads the table anew.
    void insert(const std::function<void(TClientDataSet &)> &write)
    {
        rows.append();
        write(rows);
        rows.post();
        // ASSERT_EQ leaves insert() and not the calling test, so after a failed store the test
        // goes on with rows that were not reloaded.
        ASSERT_EQ(rows.applyUpdates(0), 0) << rows.lastApplyError().toStdString();
        // Reopening runs the SELECT again, which replaces the values just written in memory by
        // those the database gives back. The SELECT has no ORDER BY, so first() is sure to reach
        // the new row only when the table was empty before.
        rows.close();
        rows.open();
        rows.first();
    }
};

class DTOARoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The key file sits in this fixture's own temporary directory, so protecting a PIN in a
        // test uses a key of its own. The path must be set before toStammdatenEO() or
        // toStammdatenDTO() meets a PIN.
        PinProtection::setKeyFilePath(keyDir.filePath("pin.key"));
        // The tables hold only the rows these tests write (not the shipped template map).
        db.exec(QStringLiteral("DELETE FROM MAP_EUER_KONTEN"));
    }
    // TearDown() runs before the fixture's members are destroyed, so the path is cleared while
    // keyDir still exists. It also drops a path that a test has switched to a directory of its
    // own.
    void TearDown() override { PinProtection::setKeyFilePath(QString()); }

    // Gives the first column of the first result row. A failing statement or an empty result is
    // reported as a test failure and returns an invalid QVariant; that one would read as 0 or as
    // null, so the report is what keeps an isNull() check from passing unnoticed.
    QVariant column(const QString &sql)
    {
        QSqlQuery q(db.database());
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString();
            return {};
        }
        return q.value(0);
    }

    // Writes the object into a row, reads it back, passes it through a backup
    // record (file version 32) and compares the record texts.
    template <typename T>
    std::shared_ptr<T> roundTrip(const QString &table, const std::shared_ptr<T> &original,
                                 const std::function<void(const std::shared_ptr<T> &, TClientDataSet &)> &toRow,
                                 const std::function<std::shared_ptr<T>(const TClientDataSet &)> &fromRow,
                                 const std::function<void(const std::shared_ptr<T> &, QDomElement &)> &toXml,
                                 const std::function<std::shared_ptr<T>(const QDomElement &, int)> &fromXml,
                                 const std::function<void(T &)> &rowForm = {})
    {
        // Both comparisons use the text that toXml writes, so a column without an element in that
        // text can differ unnoticed here. Such columns need a separate column() query in the test.
        Table t(db.database(), table);
        t.insert([&](TClientDataSet &row) { toRow(original, row); });
        // fromRow reads the current row, so the table has to be empty before the call. A second
        // roundTrip() on the same table within one test would find two rows and fail here.
        EXPECT_EQ(t.rows.recordCount(), 1);
        std::shared_ptr<T> fromDb = fromRow(t.rows);

        // What the row form keeps of the original.
        auto expected = std::make_shared<T>(*original);
        // The copy is shallow: its shared_ptr members still point at the objects inside original.
        // A rowForm must therefore put new objects in their place, since changing the shared ones
        // would alter original too. Without a rowForm the std::function is empty and the copy
        // stays as it is.
        if (rowForm)
            rowForm(*expected);
        const QString expectedXml = recordXml<std::shared_ptr<T>>(expected, toXml);
        EXPECT_EQ(recordXml<std::shared_ptr<T>>(fromDb, toXml), expectedXml) << table.toStdString();

        // The backup is made from the object read from the row, not from original. A value lost in
        // the row thus fails both comparisons, while one lost in the XML reader fails just the
        // second.
        QDomDocument doc;
        doc.setContent(recordXml<std::shared_ptr<T>>(fromDb, toXml));
        std::shared_ptr<T> fromBackup = fromXml(doc.documentElement(), 32);
        EXPECT_EQ(recordXml<std::shared_ptr<T>>(fromBackup, toXml), expectedXml) << table.toStdString();
        // The caller gets the object that has passed both legs, so its checks on single values
        // cover the row and the backup together.
        return fromBackup;
    }

    QTemporaryDir keyDir;
    SchemaDatabase db;
};

// Person and tax-office rows keep only the address ID.
template <typename T>
void addressByID(T &object)
{
    // The ID is taken from the old address before the pointer is replaced, so object.Adresse must
    // not be null. The new object leaves the other fields at their defaults and the original's
    // address untouched.
    auto a = std::make_shared<AdresseDTO>();
    a->ID = object.Adresse->ID;
    object.Adresse = a;
}

} // namespace

TEST_F(DTOARoundTrip, MasterDataRecordsSurviveRowAndBackup)
{
    // Holds the clock at a known day for the rest of the test, so that the update date written to
    // the row can be compared with a constant. It has to be a named local that lives until the
    // last check.
    const Uhr::Gestellt uhr(QDate(2016, 1, 1));
    // The type is named explicitly because T cannot be deduced from lambdas passed as
    // std::function. The lambdas are needed since toAdresseDTO takes either a row or an element
    // with a version, and a bare overloaded name would be ambiguous; the call inside picks the
    // form by its arguments.
    roundTrip<AdresseDTO>("ADRESSE", adresse(5, 7),
                          [](auto &a, auto &r) { AdresseDTOA::toAdresseEO(a, r); },
                          [](auto &r) { return AdresseDTOA::toAdresseDTO(r); },
                          AdresseDTOA::toAdresseXMLNode,
                          [](auto &x, int v) { return AdresseDTOA::toAdresseDTO(x, v); });

    auto s = roundTrip<StammdatenDTO>("STAMMDATEN", stammdaten(),
                                      [](auto &s, auto &r) { StammdatenDTOA::toStammdatenEO(7, s, r); },
                                      [](auto &r) { return StammdatenDTOA::toStammdatenDTO(r); },
                                      StammdatenDTOA::toStammdateXMLNode,
                                      [](auto &x, int v) { return StammdatenDTOA::toStammdatenDTO(x, v); });
    EXPECT_EQ(s->ElsterZertifikatPasswort, ""); // a backup never carries the PIN

    // The club-year goes in as an argument here, as FinanzamtDTO is written for a given club-year.
    // addressByID reduces the expected address to its ID before the texts are compared.
    roundTrip<FinanzamtDTO>("FINANZAMT", finanzamt(7),
                            [](auto &f, auto &r) { FinanzamtDTOA::toFinanzamtEO(7, f, r); },
                            [](auto &r) { return FinanzamtDTOA::toFinanzamtDTO(r); },
                            FinanzamtDTOA::toFinanzamtXMLNode,
                            [](auto &x, int v) { return FinanzamtDTOA::toFinanzamtDTO(x, v); },
                            addressByID<FinanzamtDTO>);
    roundTrip<VorsitzendeDTO>("VORSITZENDE", vorsitzende(7),
                              [](auto &o, auto &r) { VorsitzendeDTOA::toVorsitzendeEO(7, o, r); },
                              [](auto &r) { return VorsitzendeDTOA::toVorsitzendeDTO(r); },
                              VorsitzendeDTOA::toVorsitzendeXMLNode,
                              [](auto &x, int v) { return VorsitzendeDTOA::toVorsitzendeDTO(x, v); },
                              addressByID<VorsitzendeDTO>);
    roundTrip<BeraterDTO>("BERATER", berater(7),
                          [](auto &o, auto &r) { BeraterDTOA::toBeraterEO(7, o, r); },
                          [](auto &r) { return BeraterDTOA::toBeraterDTO(r); },
                          BeraterDTOA::toBeraterXMLNode,
                          [](auto &x, int v) { return BeraterDTOA::toBeraterDTO(x, v); },
                          addressByID<BeraterDTO>);
    // The adviser's record text has no element of its own for the club-year or the update date, so
    // roundTrip() cannot compare these two columns and they are read straight from the table.
    EXPECT_EQ(column("SELECT VEREIN_ID FROM BERATER").toInt(), 7);
    EXPECT_EQ(column("SELECT LAST_UPDATE_DATE FROM BERATER").toDate(), QDate(2016, 1, 1));
}

TEST_F(DTOARoundTrip, BookkeepingRecordsSurviveRowAndBackup)
{
    const Uhr::Gestellt uhr(QDate(2016, 1, 1));
    auto b = roundTrip<BuchungDTO>("BUCHUNG", buchung(1, 7),
                                   [](auto &o, auto &r) { BuchungDTOA::toBuchungEO(o, r); },
                                   [](auto &r) { return BuchungDTOA::toBuchungDTO(r); },
                                   BuchungDTOA::toBuchungXMLNode,
                                   [](auto &x, int v) { return BuchungDTOA::toBuchungDTO(x, v); });
    // The comparison in roundTrip() uses one writer for both texts, so a value that this writer
    // dropped would still match. Fixed numbers and a text with an umlaut pin down what must really
    // arrive.
    EXPECT_DOUBLE_EQ(b->Betrag, -1234.5);
    EXPECT_DOUBLE_EQ(b->Datum, day(2015, 3, 1));
    EXPECT_EQ(b->Bemerkung, "Trikots für die C-Jugend");
    EXPECT_EQ(column("SELECT LAST_UPDATE_DATE FROM BUCHUNG").toDate(), QDate(2016, 1, 1));

    // The row brings the account group back with its ID but an empty name, so the expected object
    // gets a new group with ID 6 and no name. The 6 has to agree with the group that konto() sets
    // up, or both comparisons fail.
    roundTrip<KontoDTO>("KONTO", konto(1, 7),
                        [](auto &o, auto &r) { KontoDTOA::toKontoEO(o, r); },
                        [](auto &r) { return KontoDTOA::toKontoDTO(r); },
                        KontoDTOA::toKontoXMLNode,
                        [](auto &x, int v) { return KontoDTOA::toKontoDTO(x, v); },
                        [](KontoDTO &k) { k.KontoGroup = std::make_shared<KontoGroupDTO>(6, QString()); });
    roundTrip<KostenstelleDTO>("KOSTENSTELLE", kostenstelle(1, 7),
                               [](auto &o, auto &r) { KostenstelleDTOA::toKostenstelleEO(o, r); },
                               [](auto &r) { return KostenstelleDTOA::toKostenstelleDTO(r); },
                               KostenstelleDTOA::toKostenstelleXMLNode,
                               [](auto &x, int v) { return KostenstelleDTOA::toKostenstelleDTO(x, v); });
    roundTrip<AbrechnungDTO>("ABRECHNUNG", abrechnung(1, 7),
                             [](auto &o, auto &r) { AbrechnungDTOA::toAbrechnungEO(o, r); },
                             [](auto &r) { return AbrechnungDTOA::toAbrechnungDTO(r); },
                             AbrechnungDTOA::toAbrechnungXMLNode,
                             [](auto &x, int v) { return AbrechnungDTOA::toAbrechnungDTO(x, v); });
    // The settlement's record text has no element for NUMMER, so the -1 that the writer stores has
    // to be queried.
    EXPECT_EQ(column("SELECT NUMMER FROM ABRECHNUNG").toInt(), -1);
    roundTrip<PlanungDTO>("PLANUNG", planung(1, 7),
                          [](auto &o, auto &r) { PlanungDTOA::toPlanungEO(o, r); },
                          [](auto &r) { return PlanungDTOA::toPlanungDTO(r); },
                          PlanungDTOA::toPlanungXMLNode,
                          [](auto &x, int v) { return PlanungDTOA::toPlanungDTO(x, v); });
}

TEST_F(DTOARoundTrip, AssetDonationAndEuerRecordsSurviveRowAndBackup)
{
    // No clock is set in this test because none of its checks looks at an update date.
    roundTrip<InventarKontoDTO>("INVENTAR_KONTO", inventarKonto(1, 7),
                                [](auto &o, auto &r) { InventarKontoDTOA::toInventarKontoEO(o, r); },
                                [](auto &r) { return InventarKontoDTOA::toInventarKontoDTO(r); },
                                InventarKontoDTOA::toInventarKontoXMLNode,
                                [](auto &x, int v) { return InventarKontoDTOA::toInventarKontoDTO(x, v); });
    auto i = roundTrip<InventarDTO>("INVENTAR", inventar(1, 7),
                                    [](auto &o, auto &r) { InventarDTOA::toInventarEO(o, r); },
                                    [](auto &r) { return InventarDTOA::toInventarDTO(r); },
                                    InventarDTOA::toInventarXMLNode,
                                    [](auto &x, int v) { return InventarDTOA::toInventarDTO(x, v); });
    EXPECT_DOUBLE_EQ(i->ABetrag, 899.99);
    EXPECT_DOUBLE_EQ(i->ADatum, day(2014, 6, 15));
    roundTrip<SpenderDTO>("SPENDER", spender(1, 7),
                          [](auto &o, auto &r) { SpenderDTOA::toSpenderEO(o, r); },
                          [](auto &r) { return SpenderDTOA::toSpenderDTO(r); },
                          SpenderDTOA::toSpenderXMLNode,
                          [](auto &x, int v) { return SpenderDTOA::toSpenderDTO(x, v); });
    roundTrip<SpendQuittungDTO>("SPEND_QUITTUNG", spendQuittung(1, 7),
                                [](auto &o, auto &r) { SpendQuittungDTOA::toSpendQuittungEO(o, r); },
                                [](auto &r) { return SpendQuittungDTOA::toSpendQuittungDTO(r); },
                                SpendQuittungDTOA::toSpendQuittungXMLNode,
                                [](auto &x, int v) { return SpendQuittungDTOA::toSpendQuittungDTO(x, v); });
    roundTrip<EUERKontoDTO>("EUER_KONTO", euerKonto("4711", 7),
                            [](auto &o, auto &r) { EUERKontoDTOA::toEUERKontoEO(o, r); },
                            [](auto &r) { return EUERKontoDTOA::toEUERKontoDTO(r); },
                            EUERKontoDTOA::toEUERKontoXMLNode,
                            [](auto &x, int v) { return EUERKontoDTOA::toEUERKontoDTO(x, v); });
    // This relies on SetUp() having emptied the table: with template rows left in it, the row
    // count would not be 1 and the first row could be one of those.
    roundTrip<EUERKontoMapDTO>("MAP_EUER_KONTEN", euerKontoMap("4711", 600, 7),
                               [](auto &o, auto &r) { EUERKontoMapDTOA::toEUERKontoMapEO(o, r); },
                               [](auto &r) { return EUERKontoMapDTOA::toEUERKontoMapDTO(r); },
                               EUERKontoMapDTOA::toEUERKontoMapXMLNode,
                               [](auto &x, int v) { return EUERKontoMapDTOA::toEUERKontoMapDTO(x, v); });
}

TEST_F(DTOARoundTrip, ClubYearArgumentDecidesTheStoredClubYear)
{
    Table buchungen(db.database(), "BUCHUNG");
    // The booking itself carries club-year 7 and the argument says 9. Finding 9 in the row shows
    // that the argument wins; the two-argument form used in the round trip keeps the object's own
    // club-year.
    buchungen.insert([](TClientDataSet &r) { BuchungDTOA::toBuchungEO(9, buchung(1, 7), r); });
    EXPECT_EQ(column("SELECT VEREIN_ID FROM BUCHUNG").toInt(), 9);

    Table maps(db.database(), "MAP_EUER_KONTEN");
    // For the map writer the club-year is the last argument, not the first as for bookings. Here
    // 12 replaces the 7 of the object.
    maps.insert([](TClientDataSet &r) { EUERKontoMapDTOA::toEUERKontoMapEO(euerKontoMap("A1", 600, 7), r, 12); });
    EXPECT_EQ(column("SELECT VEREIN_ID FROM MAP_EUER_KONTEN").toInt(), 12);
}

TEST_F(DTOARoundTrip, CostCentreRowKeepsBothClubYears)
{
    // The club-year goes to VEREIN_ID, the parent's club-year to G_VEREIN_ID.
    Table t(db.database(), "KOSTENSTELLE");
    // Three club-years are in play: 9 from the argument, 7 in the object and 15006 for the parent.
    // The argument replaces just the 7, and the parent's value must come through unchanged.
    t.insert([](TClientDataSet &r) { KostenstelleDTOA::toKostenstelleEO(9, kostenstelle(1, 7), r); });
    EXPECT_EQ(column("SELECT VEREIN_ID FROM KOSTENSTELLE").toInt(), 9);
    EXPECT_EQ(column("SELECT G_VEREIN_ID FROM KOSTENSTELLE").toInt(), 15006);
    // Unlike the booking and adviser writers, this one leaves the update date empty.
    EXPECT_TRUE(column("SELECT LAST_UPDATE_DATE FROM KOSTENSTELLE").isNull());
    EXPECT_EQ(KostenstelleDTOA::toKostenstelleDTO(t.rows)->GVereinID, 15006);
}

TEST_F(DTOARoundTrip, MasterDataRowDefaultsAndPin)
{
    // The row names four columns and leaves the others to the schema, so the checks below show
    // what a sparse row turns into. It gives 83, 2 and 1, whereas a fresh StammdatenDTO has 83, 0
    // and 0; the 2 and the 1 thus do not come from the object's own defaults.
    db.exec("INSERT INTO STAMMDATEN (ID, VEREIN_ID, IS_ZERTIFIKAT_PIN_SPEICHERT, ZERTIFIKAT_PASSWORT) "
            "VALUES (1, 7, 1, '4711')");
    {
        Table t(db.database(), "STAMMDATEN");
        auto s = StammdatenDTOA::toStammdatenDTO(t.rows);
        EXPECT_EQ(s->RechtsformId, 83);
        EXPECT_EQ(s->Einkunftsart, 2);
        EXPECT_EQ(s->BetriebsInhaber, 1);
        EXPECT_EQ(s->ElsterZertifikatPasswort, "4711"); // clear value of an earlier version

        // The next write stores it protected.
        t.rows.edit();
        // The data set is in edit mode on the row read above, so this overwrites that row and adds
        // no second one. The object still holds the clear PIN, which the writer now has to
        // protect.
        StammdatenDTOA::toStammdatenEO(7, s, t.rows);
        t.rows.post();
        ASSERT_EQ(t.rows.applyUpdates(0), 0) << t.rows.lastApplyError().toStdString();
    }
    const QString stored = column("SELECT ZERTIFIKAT_PASSWORT FROM STAMMDATEN").toString();
    EXPECT_TRUE(PinProtection::isProtected(stored));
    EXPECT_FALSE(stored.contains("4711"));
    {
        // A new Table reads the stored value again; with the same key the protected text must turn
        // back into the PIN.
        Table t(db.database(), "STAMMDATEN");
        EXPECT_EQ(StammdatenDTOA::toStammdatenDTO(t.rows)->ElsterZertifikatPasswort, "4711");
    }

    // A value protected for another user (another key) counts as no PIN.
    QTemporaryDir otherUser;
    // The stored row stays as it is and just the key path changes. The reader must then give an
    // empty PIN instead of raising an error. This path stays in force until TearDown().
    PinProtection::setKeyFilePath(otherUser.filePath("pin.key"));
    {
        Table t(db.database(), "STAMMDATEN");
        EXPECT_EQ(StammdatenDTOA::toStammdatenDTO(t.rows)->ElsterZertifikatPasswort, "");
    }

    // Without the keep flag nothing is stored and nothing is read.
    auto s = stammdaten();
    s->IsZertifikatPinSpeihert = 0;
    // The old row has to go before the Table is opened, because the set loads its rows on opening
    // and insert() then moves to the first one.
    db.exec("DELETE FROM STAMMDATEN");
    Table t(db.database(), "STAMMDATEN");
    t.insert([&](TClientDataSet &r) { StammdatenDTOA::toStammdatenEO(7, s, r); });
    // COALESCE makes NULL and an empty text equal, so the check leaves open which of the two the
    // writer stores.
    EXPECT_EQ(column("SELECT COALESCE(ZERTIFIKAT_PASSWORT, '') FROM STAMMDATEN").toString(), "");
    EXPECT_EQ(StammdatenDTOA::toStammdatenDTO(t.rows)->ElsterZertifikatPasswort, "");
}

TEST_F(DTOARoundTrip, ClubYearRowResolvesTypeAndAddressOrKeepsTheirIDs)
{
    Table t(db.database(), "VEREIN");
    t.insert([](TClientDataSet &r) { VereinDTOA::toVereinEO(verein(7), r); });
    EXPECT_TRUE(column("SELECT LAST_UPDATE_DATE FROM VEREIN").isNull());

    // The address lookup is called with the club-year first and the address ID second, while the
    // sample function adresse() takes them the other way round. The lambda swaps them; passing
    // them straight through would build an address with the wrong ID.
    auto found = VereinDTOA::toVereinDTO(
        t.rows, [](int id) { return std::make_shared<VereinTypeDTO>(id, "Sportverein"); },
        [](int vereinID, int adresseID) { return adresse(adresseID, vereinID); });
    EXPECT_EQ(found->ID, 7);
    EXPECT_EQ(found->Name, "TSV Münsterland e.V.");
    EXPECT_EQ(found->Nummer, "12-3456-78");
    EXPECT_EQ(found->RegisterJahr, 2015);
    EXPECT_EQ(found->Importiert, 1);
    EXPECT_EQ(found->VereinType->Bezeichnung, "Sportverein");
    EXPECT_EQ(found->Adresse->ORT, "Münster");
    EXPECT_EQ(found->Vorsetzende->Name, ""); // filled by the club business object

    // Lookups that find nothing leave objects that still carry the row's IDs.
    auto missing = VereinDTOA::toVereinDTO(t.rows, [](int) { return nullptr; },
                                           [](int, int) { return nullptr; });
    // The pointers are tested first because the checks below go through them. The IDs 1 and 0 come
    // from the row: a fresh VereinDTO has -1 in both places, so a placeholder that ignored the row
    // would fail.
    ASSERT_TRUE(missing->VereinType && missing->Adresse);
    EXPECT_EQ(missing->VereinType->ID, 1);
    EXPECT_EQ(missing->Adresse->ID, 0);
    EXPECT_EQ(missing->Adresse->VereinID, 7);
}

TEST_F(DTOARoundTrip, TemplateRowsBecomeClubYearObjects)
{
    // A comparison with NULL is not true in SQL, so this filter leaves out accounts whose
    // GEAENDERT is empty. The flag compared below is then a real 0 or 1 from the table.
    Table kontoPlan(db.database(), "KONTO_PLAN", " WHERE GEAENDERT = 1 OR GEAENDERT = 0");
    ASSERT_FALSE(kontoPlan.rows.isEmpty());
    kontoPlan.rows.first();
    auto k = KontoPlanDTOA::toKontoDTO(7, kontoPlan.rows);
    // The expected values are read from the same template row, so the test does not depend on
    // which account comes first.
    EXPECT_EQ(k->ID, kontoPlan.rows.fieldByName("ID")->asInteger());
    EXPECT_EQ(k->Nummer, kontoPlan.rows.fieldByName("NUMMER")->asInteger());
    EXPECT_EQ(k->IstManuell, kontoPlan.rows.fieldByName("GEAENDERT")->asInteger());
    EXPECT_EQ(k->SollDrucken, 0);
    EXPECT_EQ(k->VereinID, 7);
    ASSERT_TRUE(k->KontoGroup);
    EXPECT_EQ(k->KontoGroup->ID, kontoPlan.rows.fieldByName("KONTO_GROUP_ID")->asInteger());

    Table inventarPlan(db.database(), "INVENTAR_KONTO_PLAN");
    ASSERT_FALSE(inventarPlan.rows.isEmpty());
    auto ik = InventarKontoPlanDTOA::toInventarKontoDTO(7, inventarPlan.rows);
    EXPECT_EQ(ik->InventarNr, inventarPlan.rows.fieldByName("INVENTAR_NR")->asInteger());
    // Inventory accounts taken from the template start with the print flag set, whereas ledger
    // accounts start with 0.
    EXPECT_EQ(ik->SollDrucken, 1);
    EXPECT_EQ(ik->IstManuell, 0);
    EXPECT_EQ(ik->VereinID, 7);

    // The row is written before the Table below opens, and the code T1 lets the filter find it.
    // The numbers 11, 12, 2 and 1 all differ, so a reader that mixed up two of these columns would
    // fail.
    db.exec("INSERT INTO EUER_KONTO_PLAN (KENNZAHL, KURZKENNZAHL, ZEILE, SPALTE, BEZEICHNUNG, "
            "STEUER_TYPE, RECHNUNG_WEISE, GEGEN_KENNZAHL) VALUES ('T1', 11, 12, 2, 'Betriebseinnahmen', "
            "'E', 1, 'T2')");
    Table euerPlan(db.database(), "EUER_KONTO_PLAN", " WHERE KENNZAHL = 'T1'");
    ASSERT_FALSE(euerPlan.rows.isEmpty());
    auto e = EUERKontoPlanDTOA::toEUERKontoDTO(euerPlan.rows, 7);
    EXPECT_EQ(e->Kennzahl, "T1");
    EXPECT_EQ(e->KurzKennzahl, 11);
    EXPECT_EQ(e->Zeile, 12);
    EXPECT_EQ(e->Spalte, 2);
    EXPECT_EQ(e->RechnungsWeise, 1);
    EXPECT_EQ(e->GegenKennzahl, "T2");
    // The insert gives no values for the four assignments. One each makes 1 + 1 + 1 + 1 = 4, and a
    // single one left at 0 would give 3.
    EXPECT_EQ(e->IZuordnung + e->VZuordnung + e->ZZuordnung + e->WZuordnung, 4);
    EXPECT_EQ(e->Betrag, 0.0);
    EXPECT_EQ(e->VereinId, 7);
}
