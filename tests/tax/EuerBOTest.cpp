// The EÜR lines of a club-year: template, default mapping, line totals from
// the books and entered values (figures worked out by hand below).
#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"
#include "VereinAnlegen.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "common/QVRVariable.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_Inventar.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/format/QVRFormat.h"
#include "data/SchemaUpdateScripts.h"
#include "tax/BO_EUER.h"

#include <QDate>
#include <gtest/gtest.h>

#include <set>

namespace {

// Exercises EuerBO against a fresh schema database holding one club-year. Each fixture test
// changes bookings, mappings, club areas or line values, has the cache rebuilt by a refresh or a
// reset where the change went past the line update, and then compares line totals with figures
// worked out by hand. The fixture, the global QVRVerein and the EuerBO instance share the same
// club-year, so the club-year must exist before any helper runs. A separate test without a
// database checks which totals depend on which line.
constexpr int kVerein = 15345678;

// Shared setup and helpers. The members are destroyed in reverse order of declaration, so db,
// declared first, outlives everything built on its connection.
class EuerBOTest : public ::testing::Test
{
protected:
    // The order matters: the environment is built on the open database, vereinAnlegen fills the
    // global QVRVerein, and only then can bereiche write through its Stammdaten pointer. All four
    // areas start switched on, which the tests rely on unless they call bereiche themselves.
    void SetUp() override
    {
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        QVRVerein = vereinAnlegen(kVerein, 2015, QStringLiteral("Turnverein Süd"));
        bereiche(1, 1, 1, 1);
        bo = EuerBO::getInstance();
    }

    // Lets go of the global club-year before the environment, the reverse of SetUp, so that no
    // club-year is left behind for the next test.
    void TearDown() override
    {
        QVRVerein.reset();
        umgebung.reset();
    }

    // Changes the flags in memory only. The tests that call it follow up with refresh or
    // zuruecksetzen before they read a total.
    static void bereiche(int i, int v, int z, int w)
    {
        StammdatenDTO &st = *QVRVerein->Stammdaten;
        st.IsEuerIZugeordnet = i;
        st.IsEuerVZugeordnet = v;
        st.IsEuerZZugeordnet = z;
        st.IsEuerWZugeordnet = w;
    }

    struct Buchung
    {
        int gKonto;
        double betrag;
        double iBetrag = 0, vBetrag = 0, zBetrag = 0, wBetrag = 0;
        double iSteuer = 0;
        int iAbzug = 0;
        int info = 0;
        int sKonto = 925;
        double sProzent = 0, wSteuer = 0, wAnteil = 0;
    };

    // Bookings against the cash account 100 in March of the club-year.
    void buchen(std::initializer_list<Buchung> buchungen)
    {
        BuchungBO *b = BuchungBO::getInstance();
        for (const Buchung &x : buchungen) {
            auto d = std::make_shared<BuchungDTO>();
            // The number is fetched inside the loop, after the previous booking was inserted, so
            // that several bookings in one call do not end up with the same ID.
            d->ID = b->getNextBuchungID(kVerein);
            d->BelegNr = d->ID;
            d->Datum = QVRFormat::fromQDate(QDate(2015, 3, 1));
            d->Betrag = x.betrag;
            d->GKontoNr = x.gKonto;
            d->FKontoNr = 100;
            d->SKontoNR = x.sKonto;
            d->SProzent = x.sProzent;
            d->WAnteil = x.wAnteil;
            d->WSteuer = x.wSteuer;
            d->IBetrag = x.iBetrag;
            d->VBetrag = x.vBetrag;
            d->ZBetrag = x.zBetrag;
            d->WBetrag = x.wBetrag;
            d->ISteuer = x.iSteuer;
            d->ISIAbzugfaehig = x.iAbzug;
            d->IsInfo = x.info;
            // -1 stands for no linked record: these bookings belong to no other booking, no asset
            // and no donation receipt.
            d->FBuchungID = -1;
            d->InventarID = -1;
            d->SpendenQuittungID = -1;
            d->VereinID = kVerein;
            b->insertBuchung(d);
        }
        // One refresh after the whole batch brings the totals up to date. Bookings from earlier
        // calls stay, so two calls in a row add up, and a test that wants a clean start deletes
        // the bookings first.
        bo->refresh();
    }

    // A line of the club-year changed in storage and in the cache.
    void zeile(const char *kennzahl, int methode, int i = 1, int v = 1, int z = 1, int w = 1, double betrag = 0)
    {
        auto l = bo->getEuerKonto(QLatin1String(kennzahl));
        // ASSERT leaves only this helper, not the calling test. For an unknown line the test is
        // marked as failed but runs on with the line unchanged.
        ASSERT_TRUE(l) << kennzahl;
        l->RechnungsWeise = methode;
        l->IZuordnung = i;
        l->VZuordnung = v;
        l->ZZuordnung = z;
        l->WZuordnung = w;
        // The default of 0 is written too, so calling this without an amount wipes a value entered
        // earlier.
        l->Betrag = betrag;
        bo->updateEuerKonto(l);
    }

    // Enters an amount as a user would and, unlike zeile, leaves the method and the areas of the
    // line alone.
    void eingeben(const char *kennzahl, double betrag)
    {
        auto l = bo->getEuerKonto(QLatin1String(kennzahl));
        ASSERT_TRUE(l) << kennzahl;
        l->Betrag = betrag;
        bo->updateEuerKonto(l);
    }

    // Total of one line. An unknown line number gives 0.0 rather than an error, so a typing
    // mistake in a test can pass as an expected zero.
    double S(const char *kennzahl) { return bo->getEuerSumme(QLatin1String(kennzahl)); }

    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
    EuerBO *bo = nullptr;
};

// Collects everything that depends on k, directly or through other lines. A line is followed
// further only when it is newly inserted, so shared branches are walked once and a cycle would
// still end. k itself is left out unless one of its dependents leads back to it.
std::set<QString> huelle(const QString &k)
{
    std::set<QString> result;
    std::function<void(const QString &)> gehe = [&](const QString &x) {
        for (const QString &a : EuerBO::direktAbhaengige(x))
            if (result.insert(a).second)
                gehe(a);
    };
    gehe(k);
    return result;
}

// Turns plain literals into the same set type that huelle returns, so the two can be compared
// whole: a missing and a surplus line both fail.
std::set<QString> menge(std::initializer_list<const char *> l)
{
    std::set<QString> s;
    for (const char *k : l)
        s.insert(QLatin1String(k));
    return s;
}

TEST_F(EuerBOTest, NewClubYearHasTheTemplateLinesAndMap)
{
    const TDTOList<EUERKontoDTO> zeilen = bo->getEuerKontoListe(kVerein);
    // 20 + 39 + 27 lines of the three pages, 23 of the SZE, 92 asset figures.
    EXPECT_EQ(zeilen.count(), 201);
    const struct
    {
        const char *kennzahl;
        const char *typ;
        int methode;
    } faelle[] = {{"6000101", "ANLAGE1", 9}, {"6001401", "ANLAGE1", 4}, {"6000801", "ANLAGE1", 2},
                  {"6004901", "ANLAGE2", 4}, {"6003102", "ANLAGE2", 9}, {"6006401", "ANLAGE3", 9},
                  {"6012302", "SZE", 9},     {"6013901", "SZE", 0},     {"6007013", "AVEUER", 0},
                  {"6017399", "AVEUER", 0}};
    for (const auto &f : faelle) {
        const auto l = zeilen.find(QLatin1String(f.kennzahl));
        ASSERT_TRUE(l) << f.kennzahl;
        EXPECT_EQ(l->SteuerType, QLatin1String(f.typ)) << f.kennzahl;
        EXPECT_EQ(l->RechnungsWeise, f.methode) << f.kennzahl;
        // The flags are 0 or 1, so a sum of 4 means that the line counts in all four areas.
        EXPECT_EQ(l->IZuordnung + l->VZuordnung + l->ZZuordnung + l->WZuordnung, 4) << f.kennzahl;
    }
    int aveuer = 0;
    for (const auto &[k, l] : zeilen)
        aveuer += l->SteuerType == QLatin1String("AVEUER");
    EXPECT_EQ(aveuer, 92);

    // The template map: purchases to goods, interest to interest, advertising;
    // everything else 200 to 898 to the default line, never 899, cash or investments.
    const TDTOList<EUERKontoMapDTO> map = bo->getEuerKontoMapListe(kVerein);
    // Builds the key under which the list holds a mapping, line_account_club-year, for example
    // 6001401_550_15345678. A negative index means there is no such mapping.
    const auto gemappt = [&](const char *k, int konto) {
        return map.indexOf(QLatin1String(k) + QLatin1Char('_') + QString::number(konto) + QLatin1Char('_')
                           + QString::number(kVerein))
            >= 0;
    };
    EXPECT_TRUE(gemappt("6001401", 550));
    EXPECT_TRUE(gemappt("6004303", 678));
    EXPECT_TRUE(gemappt("6004304", 650));
    // 650 has its own advertising line, so it must not be on the default line as well, or the
    // expense would be counted twice.
    EXPECT_FALSE(gemappt("6004901", 650));
    EXPECT_TRUE(gemappt("6004901", 200));
    EXPECT_TRUE(gemappt("6004901", 690));
    for (const int konto : {100, 110, 899, 910, 990, 999})
        for (const auto &[key, m] : map)
            EXPECT_NE(m->KontoNummer, konto) << key.toStdString();
}

TEST_F(EuerBOTest, RefreshMapsOnlyAccountsWithoutAnExpenseLine)
{
    // 650 mapped only to an income line: the default line takes it as well.
    bo->deleteEuerKontoMap(QStringLiteral("6004304"), 650, kVerein);
    bo->insertEuerKontoMap(QStringLiteral("6000801"), 650, kVerein);
    // With 6004304 gone, the only mapping left is to an income line, so the refresh adds an
    // expense line for 650. That makes two mappings. The second refresh finds the expense line and
    // adds nothing.
    bo->refresh();
    EXPECT_TRUE(bo->getEuerKontoMap(650, 4, kVerein));
    EXPECT_EQ(bo->getEuerKontoMapListe(650, kVerein).count(), 2);
    bo->refresh();
    EXPECT_EQ(bo->getEuerKontoMapListe(650, kVerein).count(), 2);

    // The three-value insert stores a duplicate, the object insert does not.
    auto m = std::make_shared<EUERKontoMapDTO>(QStringLiteral("6000801"), 650, kVerein);
    bo->insertEuerKontoMap(m);
    EXPECT_EQ(bo->getEuerKontoMapListe(650, kVerein).count(), 2);
    // This goes past the check for duplicates: the same line and account are stored a second time
    // and the count rises from 2 to 3.
    bo->insertEuerKontoMap(QStringLiteral("6000801"), 650, kVerein);
    EXPECT_EQ(bo->getEuerKontoMapListe(650, kVerein).count(), 3);
}

TEST_F(EuerBOTest, MappingCandidatesAndMappedAccounts)
{
    const TDTOList<KontoDTO> zugeordnet = bo->getMapKontoList(QStringLiteral("6001401"));
    EXPECT_EQ(zugeordnet.count(), 2);
    EXPECT_GE(zugeordnet.indexOf(QStringLiteral("550 : Wareneinkauf Speisen und Getränke 19 %")), 0);
    const TDTOList<KontoDTO> andere = bo->getGegenMapKontoList(QStringLiteral("6001401"));
    std::set<int> nummern;
    // The list is keyed by display text such as "550 : ...", so the bare account numbers are
    // gathered first to be looked up.
    for (const auto &[text, konto] : andere)
        nummern.insert(konto->Nummer);
    // 899 and 990 are offered for mapping by hand although the template maps neither of them.
    EXPECT_TRUE(nummern.count(899));
    EXPECT_TRUE(nummern.count(990));
    EXPECT_TRUE(nummern.count(200));
    for (const int nie : {100, 110, 550, 551, 909, 930, 989, 999})
        EXPECT_FALSE(nummern.count(nie)) << nie;

    // The counter mapping of an account on a line of the same part and method.
    const auto gegen = bo->getGegenEuerKontoMap(650, bo->getEuerKonto(QStringLiteral("6004901")));
    ASSERT_TRUE(gegen);
    EXPECT_EQ(gegen->Kennzahl, QStringLiteral("6004304"));
    // 6001401 uses the same method as 6004901 but belongs to ANLAGE1, so the advertising mapping
    // of 650 is no counterpart for it.
    EXPECT_FALSE(bo->getGegenEuerKontoMap(650, bo->getEuerKonto(QStringLiteral("6001401"))));
    EXPECT_FALSE(bo->getEuerKonto(QStringLiteral("6099999")));
    EXPECT_EQ(S("6099999"), 0.0);
}

TEST_F(EuerBOTest, MappedAccountAmountsByMethodAndArea)
{
    // One purchase of 119,00 in area I with 19,00 deductible input tax, and an
    // information booking of the same size that counts nowhere.
    buchen({{650, -119.00, -119.00, 0, 0, 0, -19.00, 1},
            {650, -119.00, -119.00, 0, 0, 0, -19.00, 1, 1},
            {650, 50.00, 50.00, 0, 0, 0, 0, 0}});
    const struct
    {
        const char *name;
        int methode, i, v;
        double betrag;
        double erwartet;
    } faelle[] = {
        {"net expense", 4, 1, 0, 0, 100.00},
        {"net expense without area I", 4, 0, 1, 0, 0.0},
        {"gross expense", 3, 1, 1, 0, 119.00},
        {"gross income", 1, 1, 0, 0, 50.00},
        {"entered value, mapped bookings not read", 9, 1, 1, 250.00, 250.00},
        {"unknown method", 5, 1, 1, 0, 0.0},
    };
    for (const auto &f : faelle) {
        zeile("6004304", f.methode, f.i, f.v, 0, 0, f.betrag);
        EXPECT_DOUBLE_EQ(S("6004304"), f.erwartet) << f.name;
    }
}

TEST_F(EuerBOTest, SmallBusinessLimitOnBothSides)
{
    // Income in area I, tax-free; 600,00 of it from selling an asset (account
    // 605 on line 6000801, income net of tax).
    bo->insertEuerKontoMap(QStringLiteral("6000801"), 605, kVerein);
    const struct
    {
        const char *name;
        double einnahme, anlage;
        double e101, e201, e401, e501;
    } faelle[] = {
        {"17.499,99 is below the limit", 17499.99, 0, 17499.99, 17499.99, 0, 0},
        {"17.500,00 is not", 17500.00, 0, 0, 0, 0, 17500.00},
        // T = 18.000 - 600 = 17.400
        {"asset sale taken off the income", 17400.00, 600.00, 17400.00, 18000.00, 0, 0},
    };
    for (const auto &f : faelle) {
        // Each case starts without bookings, otherwise the income of the previous one would push
        // the next over the limit. The totals catch up through the refresh in buchen.
        BuchungBO::getInstance()->deleteBuchung(kVerein);
        buchen({{200, f.einnahme, f.einnahme}});
        if (f.anlage != 0)
            buchen({{605, f.anlage, f.anlage}});
        EXPECT_NEAR(S("6000101"), f.e101, 0.001) << f.name;
        EXPECT_NEAR(S("6000201"), f.e201, 0.001) << f.name;
        EXPECT_NEAR(S("6000401"), f.e401, 0.001) << f.name;
        EXPECT_NEAR(S("6000501"), f.e501, 0.001) << f.name;
        EXPECT_EQ(S("6000601"), 0.0) << f.name;
        if (f.e101 > 0) {
            EXPECT_EQ(S("6000301"), 0.0) << f.name;
        }
    }
}

TEST_F(EuerBOTest, IncomeCarryingOutputTaxIsNoSmallBusiness)
{
    // W income of 3.189,00: 2.975,00 at 19 % (475,00 tax) and 214,00 at 7 % (14,00 tax), so
    // taxable net 2.500,00 + 200,00 = 2.700,00 and output tax 489,00, far below 17.500,00.
    const Buchung neunzehn{.gKonto = 200, .betrag = 2975.00, .wBetrag = 2975.00, .sKonto = 910, .sProzent = 19,
                           .wSteuer = 475.00, .wAnteil = 100};
    const Buchung sieben{.gKonto = 200, .betrag = 214.00, .wBetrag = 214.00, .sKonto = 911, .sProzent = 7,
                         .wSteuer = 14.00, .wAnteil = 100};
    const struct
    {
        const char *name;
        double steuerfrei; // I income on 925 besides
        double e401, e501, e601, e1201;
    } faelle[] = {
        {"taxable income only", 0, 2700.00, 0, 489.00, 3189.00},
        // 2.700 + 500 + 489
        {"with 500,00 tax-free income", 500.00, 2700.00, 500.00, 489.00, 3689.00},
    };
    for (const auto &f : faelle) {
        BuchungBO::getInstance()->deleteBuchung(kVerein);
        buchen({neunzehn, sieben});
        // A second call adds to the two taxed bookings, it does not replace them.
        if (f.steuerfrei != 0)
            buchen({{200, f.steuerfrei, f.steuerfrei}});
        // lines 14 and 16 (and 15), not 11 and 12
        EXPECT_EQ(S("6000101"), 0.0) << f.name;
        EXPECT_EQ(S("6000201"), 0.0) << f.name;
        EXPECT_NEAR(S("6000401"), f.e401, 0.001) << f.name;
        EXPECT_NEAR(S("6000501"), f.e501, 0.001) << f.name;
        EXPECT_NEAR(S("6000601"), f.e601, 0.001) << f.name;
        // The total is net income plus tax-free income plus output tax. Without the tax-free part
        // that is 2.700,00 + 489,00 = 3.189,00, the gross amount booked.
        EXPECT_NEAR(S("6001201"), f.e1201, 0.001) << f.name;
    }
    // Ties the line numbers of the form named above to the keys used in the checks.
    EXPECT_EQ(bo->getEuerKonto(QStringLiteral("6000101"))->Zeile, 11);
    EXPECT_EQ(bo->getEuerKonto(QStringLiteral("6000401"))->Zeile, 14);
    EXPECT_EQ(bo->getEuerKonto(QStringLiteral("6000601"))->Zeile, 16);
}

TEST_F(EuerBOTest, SmallBusinessLineFollowsItsInputsAndKeepsAnEnteredValue)
{
    bo->insertEuerKontoMap(QStringLiteral("6000801"), 605, kVerein);
    // Together 18.000,00, of which 600,00 come from the asset sale; whether the year stays below
    // 17.500,00 hangs on that deduction alone.
    buchen({{200, 17400.00, 17400.00}, {605, 600.00, 600.00}});
    // Without area I on the asset line T is 18.000: above the limit.
    zeile("6000801", 2, 0, 1, 1, 1);
    EXPECT_EQ(S("6000101"), 0.0);
    zeile("6000801", 2, 1, 1, 1, 1);
    EXPECT_NEAR(S("6000101"), 17400.00, 0.001);
    // A computed amount is no entered value: back above the limit it is 0 again.
    zeile("6000801", 2, 0, 1, 1, 1);
    EXPECT_EQ(S("6000101"), 0.0);

    eingeben("6000101", 12000.00);
    EXPECT_DOUBLE_EQ(S("6000101"), 12000.00);
    EXPECT_EQ(S("6000401"), 0.0);
    bo->refresh();
    EXPECT_DOUBLE_EQ(S("6000101"), 12000.00);
    // Reset: nothing entered any more, the amount is computed again (all areas: T = 17.400).
    bo->zuruecksetzen();
    EXPECT_NEAR(S("6000101"), 17400.00, 0.001);
    // The computed 17.400,00 shows up only in the total. The stored amount stays 0, otherwise the
    // next calculation would take it for an entered value.
    EXPECT_EQ(bo->getEuerKontoListe(kVerein).find(QStringLiteral("6000101"))->Betrag, 0.0);
}

TEST_F(EuerBOTest, PageThreeAndSzeTotals)
{
    // Interest of 2.170,00 on account 678 (line 6004303, no input tax).
    buchen({{678, -2170.00, -2170.00}});
    eingeben("6006401", 1234.50);
    EXPECT_DOUBLE_EQ(S("6005601"), 2170.00);
    // 0 - 2.170,00 + 1.234,50
    EXPECT_DOUBLE_EQ(S("6006801"), -935.50);
    EXPECT_DOUBLE_EQ(S("6007002"), -935.50);
    // Overdrawn earlier years: 5.000 * 6 % = 300; ceiling 2.170 - 2.050 = 120.
    eingeben("6013001", 5000.00);
    EXPECT_DOUBLE_EQ(S("6013401"), 300.00);
    EXPECT_NEAR(S("6013801"), 120.00, 1e-9);
    // The smaller of 300,00 and the ceiling of 120,00 is carried over. It is then added to the
    // result: -935,50 + 120,00 = -815,50.
    EXPECT_NEAR(S("6007102"), 120.00, 1e-9);
    EXPECT_NEAR(S("6013901"), 120.00, 1e-9);
    EXPECT_NEAR(S("6007202"), -815.50, 1e-9);
    // The loss of the year: nothing positive, 935,50 as a loss.
    EXPECT_EQ(S("6012201"), 0.0);
    EXPECT_DOUBLE_EQ(S("6013702"), 935.50);

    // The entered value changes: the totals follow at once.
    eingeben("6006401", 2435.50);
    EXPECT_DOUBLE_EQ(S("6006801"), 265.50);
    EXPECT_DOUBLE_EQ(S("6012201"), 265.50);
    EXPECT_EQ(S("6013702"), 0.0);

    // Interest below the allowance.
    BuchungBO::getInstance()->deleteBuchung(kVerein);
    buchen({{678, -2000.00, -2000.00}});
    // 2.000,00 - 2.050,00 would be -50,00, but the ceiling stops at 0. The 5.000,00 entered above
    // are still there, so it is the ceiling that brings 6007102 down to 0.
    EXPECT_EQ(S("6013801"), 0.0);
    EXPECT_EQ(S("6007102"), 0.0);
}

TEST_F(EuerBOTest, InputTaxAndAssetDepreciationShare)
{
    // Input tax of the club's areas: I deductible, V not.
    buchen({{650, -238.00, -119.00, -119.00, 0, 0, -19.00, 1}});
    // The 19,00 are the tax on the half in area I. The half in V enters with its gross amount and
    // adds no input tax.
    EXPECT_DOUBLE_EQ(S("6005001"), 19.00);

    // Areas I only at 60 %: depreciation of 1.000,00 on asset 135 gives 600,00.
    QVRVerein->Stammdaten->IProzent = 60;
    bereiche(1, 0, 0, 0);
    auto inv = std::make_shared<InventarDTO>();
    InventarBO *ib = InventarBO::getInstance();
    inv->ID = ib->getInventarID(kVerein);
    inv->Nummer = 135;
    inv->TeilNr = 1;
    inv->Abschreibung = 1000.00;
    inv->InventarAltID = -1;
    inv->VereinID = kVerein;
    ib->insertInventar(inv);
    // insertInventar works on the assets alone, so the lines need their own refresh, which buchen
    // does by itself for bookings.
    bo->refresh();
    EXPECT_DOUBLE_EQ(S("6001901"), 600.00);
    EXPECT_EQ(S("6002001"), 0.0);
}

TEST_F(EuerBOTest, ResetTakesTheClubAreasAndStoresZero)
{
    // Gives the reset something to clear. The areas then differ from the all-on state of SetUp, so
    // the loop below can tell a reset to the club's areas from lines left as they were.
    eingeben("6006401", 100.00);
    bereiche(1, 0, 0, 1);
    bo->zuruecksetzen();
    for (const auto &[k, l] : bo->getEuerKontoListe(kVerein)) {
        EXPECT_EQ(l->IZuordnung, 1) << k.toStdString();
        EXPECT_EQ(l->VZuordnung, 0) << k.toStdString();
        EXPECT_EQ(l->ZZuordnung, 0) << k.toStdString();
        EXPECT_EQ(l->WZuordnung, 1) << k.toStdString();
        EXPECT_EQ(l->Betrag, 0.0) << k.toStdString();
    }
    EXPECT_EQ(S("6006401"), 0.0);
}

// Needs no fixture: direktAbhaengige is static and is asked here without a database or a
// club-year.
TEST(EuerDependencyTest, ChangesDropTheirDependentTotals)
{
    // The lines from the profit downwards. Whatever changes income or expenses reaches all of
    // them, so the cases below name only what lies in between.
    const std::set<QString> kette = menge({"6006801", "6007002", "6012403", "6007202", "6012802", "6012201",
                                           "6013702", "6012601", "6012901", "6013502", "6013201", "6013202",
                                           "6013301", "6013401", "6007102", "6013901"});
    auto mit = [&](std::initializer_list<const char *> l) {
        std::set<QString> s = menge(l);
        s.insert(kette.begin(), kette.end());
        return s;
    };
    EXPECT_EQ(huelle(QStringLiteral("6001401")), mit({"6005301", "6005601"}));
    // The small-business lines follow the lines taken off the income.
    EXPECT_EQ(huelle(QStringLiteral("6000701")),
              mit({"6000101", "6000201", "6000301", "6000401", "6000501", "6000601", "6001201", "6005501"}));
    // 6000101 drops the lines after it but not 6000201, which depends on the deductions and not on
    // this line.
    EXPECT_EQ(huelle(QStringLiteral("6000101")),
              mit({"6000301", "6000401", "6000501", "6000601", "6001201", "6005501"}));
    // An end point: nothing is computed from this line.
    EXPECT_EQ(huelle(QStringLiteral("6013301")), std::set<QString>{});
    // This line feeds only the interest ceiling and what follows from it, not the profit chain.
    EXPECT_EQ(huelle(QStringLiteral("6012302")), menge({"6013801", "6007102", "6013901", "6007202"}));
}

} // namespace

namespace {

TEST_F(EuerBOTest, ClubYearsWithoutLinesGetTheTemplate)
{
    // A club-year made before the template existed: the update scripts of the
    // database bring template and lines back, and so does the next refresh.
    QSqlDatabase d = db.database();
    // All three tables are emptied, the template included, so the script has to restore the
    // template before it can give the club-year its lines and mappings.
    db.exec(QStringLiteral("DELETE FROM EUER_KONTO"));
    db.exec(QStringLiteral("DELETE FROM MAP_EUER_KONTEN"));
    db.exec(QStringLiteral("DELETE FROM EUER_KONTO_PLAN"));
    // The callback tells the scripts which club-years to fill. Here it is the one of the fixture,
    // and returning true reports that the list could be read.
    SchemaUpdateScripts skripte(d, QStringLiteral(QVR_SOURCE_DIR "/resources/SQL"),
                                [](QList<int> &ids, QString &) {
                                    ids = {kVerein};
                                    return true;
                                });
    QString fehler;
    skripte.updateTable(31, &fehler);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    EXPECT_EQ(bo->getEuerKontoPlanListe(kVerein).count(), 201);
    EXPECT_EQ(bo->getEuerKontoListe(kVerein).count(), 201);
    EXPECT_EQ(bo->getEuerKontoMapListe(550, kVerein).count(), 1);
    // Run again: nothing twice.
    skripte.updateTable(31, &fehler);
    EXPECT_EQ(bo->getEuerKontoListe(kVerein).count(), 201);
    EXPECT_EQ(bo->getEuerKontoMapListe(550, kVerein).count(), 1);

    // Only the rows of this club-year go this time and the template stays, so the refresh has
    // something to copy from. The number in the SQL and in the key below is kVerein written out
    // and has to change with it.
    db.exec(QStringLiteral("DELETE FROM EUER_KONTO WHERE VEREIN_ID = 15345678"));
    db.exec(QStringLiteral("DELETE FROM MAP_EUER_KONTEN WHERE VEREIN_ID = 15345678"));
    bo->refresh();
    EXPECT_EQ(bo->getEuerKontoListe(kVerein).count(), 201);
    EXPECT_TRUE(bo->getEuerKonto(QStringLiteral("6001401")));
    EXPECT_GE(bo->getEuerKontoMapListe(kVerein).indexOf(QStringLiteral("6001401_550_15345678")), 0);
}

} // namespace
