// Balances and journal sums checked against figures worked out by hand from
// the fixture journal below (club-year 7, period 2015).
#include "DAO2Vereinsjahr.h"

#include "data/Abzugsfaehigkeit.h"
#include "data/DBX_DAO_Buchung.h"
#include "data/DBX_DAO_Konto.h"
#include "platform/dataset/ConnectionTransaction.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <map>
#include <optional>

namespace {

struct Zeile
{
    int id;
    const char *datum;
    double betrag;
    int g, f, s;
    double prozent, sBetrag;
    std::array<double, 4> anteil;   // I V Z W in percent
    std::array<double, 4> bereich;  // I V Z W amounts
    std::array<double, 4> steuer;   // I V Z W taxes
    std::array<int, 3> abzug;       // I V Z deductible
    double ust, vst, bmg;
    int info;
    int verein;
};

// Financial accounts 100 (cash), 110 (bank). Counter accounts: 230 (I), 270 (V),
// 300 (Z), 510 (W), 650/720 (split costs), 520 has no account row.
const Zeile kJournal[] = {
    // id datum         betrag     G    F    S     p    S_BETRAG  shares          area amounts                      area taxes                      flags      UST    VST     BMG    info verein
    {1, "01.02.2015", 119.00, 510, 100, 910, 19, 19.00, {0, 0, 0, 100}, {0, 0, 0, 119.00}, {0, 0, 0, 19.00}, {0, 0, 0}, 19.00, 0, 100.00, 0, 7},
    {2, "03.02.2015", 107.00, 300, 110, 911, 7, 7.00, {0, 0, 100, 0}, {0, 0, 107.00, 0}, {0, 0, 7.00, 0}, {0, 0, 1}, 7.00, 0, 100.00, 0, 7},
    {3, "05.02.2015", 53.50, 300, 110, 911, 7, 3.50, {0, 0, 100, 0}, {0, 0, 53.50, 0}, {0, 0, 3.50, 0}, {0, 0, 0}, 0, 0, 50.00, 0, 7},
    {4, "10.02.2015", 50.00, 230, 100, 925, 0, 0, {100, 0, 0, 0}, {50.00, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0}, 0, 0, 50.00, 0, 7},
    {5, "12.02.2015", 116.00, 270, 110, 909, 16, 16.00, {0, 100, 0, 0}, {0, 116.00, 0, 0}, {0, 16.00, 0, 0}, {0, 1, 0}, 16.00, 0, 100.00, 0, 7},
    {6, "15.02.2015", 238.00, 650, 110, 910, 19, 38.00, {50, 50, 0, 0}, {119.00, 119.00, 0, 0}, {19.00, 19.00, 0, 0}, {0, 1, 0}, 19.00, 0, 200.00, 0, 7},
    {7, "20.02.2015", -119.00, 650, 100, 930, 19, -19.00, {25, 25, 25, 25}, {-29.75, -29.75, -29.75, -29.75}, {-4.75, -4.75, -4.75, -4.75}, {1, 0, 1}, 0, -14.25, -100.00, 0, 7},
    {8, "22.02.2015", -107.00, 720, 110, 931, 7, -7.00, {0, 0, 0, 100}, {0, 0, 0, -107.00}, {0, 0, 0, -7.00}, {0, 0, 0}, 0, -7.00, -100.00, 0, 7},
    {9, "25.02.2015", -59.50, 650, 100, 939, 19, -9.50, {100, 0, 0, 0}, {-59.50, 0, 0, 0}, {-9.50, 0, 0, 0}, {0, 0, 0}, 0, 0, -50.00, 0, 7},
    // reverse charge and its generated input-tax booking (information)
    {10, "01.03.2015", -100.00, 720, 110, 944, 19, -19.00, {0, 0, 0, 100}, {0, 0, 0, -100.00}, {0, 0, 0, -19.00}, {0, 0, 0}, 19.00, 0, -100.00, 0, 7},
    {11, "01.03.2015", -19.00, 720, 110, 936, 100, -19.00, {0, 0, 0, 100}, {0, 0, 0, -19.00}, {0, 0, 0, -19.00}, {0, 0, 0}, 19.00, 0, -100.00, 1, 7},
    // generated flat-rate input tax (information)
    {12, "02.03.2015", 0, 510, 100, 935, 7, -3.50, {0, 0, 0, 100}, {0, 0, 0, 0}, {0, 0, 0, -3.50}, {0, 0, 0}, 0, 3.50, 50.00, 1, 7},
    // an information booking that would otherwise count everywhere
    {13, "03.03.2015", 595.00, 510, 100, 910, 19, 95.00, {0, 0, 0, 100}, {0, 0, 0, 595.00}, {0, 0, 0, 95.00}, {0, 0, 0}, 95.00, 0, 500.00, 1, 7},
    // opening balance and a transfer between cash and bank
    {14, "01.01.2015", 1000.00, 999, 100, 0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 7},
    {15, "04.03.2015", -200.00, 110, 100, 0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 7},
    {16, "04.03.2015", 200.00, 100, 110, 0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 7},
    // another club-year, and the next year
    {17, "01.02.2015", 1190.00, 510, 100, 910, 19, 190.00, {0, 0, 0, 100}, {0, 0, 0, 1190.00}, {0, 0, 0, 190.00}, {0, 0, 0}, 190.00, 0, 1000.00, 0, 8},
    {18, "01.01.2016", 119.00, 510, 100, 910, 19, 19.00, {0, 0, 0, 100}, {0, 0, 0, 119.00}, {0, 0, 0, 19.00}, {0, 0, 0}, 19.00, 0, 100.00, 0, 7},
    // deductibility flags set to NULL after writing (older data)
    {19, "05.03.2015", 119.00, 650, 110, 910, 19, 19.00, {50, 0, 0, 50}, {59.50, 0, 0, 59.50}, {9.50, 0, 0, 9.50}, {0, 0, 0}, 9.50, 0, 100.00, 0, 7},
    // negative booking with a positive area-I amount
    {20, "06.03.2015", -10.00, 650, 100, 0, 0, 0, {0, 0, 0, 0}, {20.00, -30.00, 0, 0}, {0, 0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 7},
    // counter account without an account row
    {21, "07.03.2015", 50.00, 520, 100, 925, 0, 0, {0, 0, 0, 100}, {0, 0, 0, 50.00}, {0, 0, 0, 0}, {0, 0, 0}, 0, 0, 50.00, 0, 7},
};

std::shared_ptr<BuchungDTO> buchung(const Zeile &z)
{
    auto b = std::make_shared<BuchungDTO>();
    b->ID = z.id;
    b->BelegNr = z.id;
    b->Datum = datum(z.datum);
    b->Betrag = z.betrag;
    b->GKontoNr = z.g;
    b->FKontoNr = z.f;
    b->SKontoNR = z.s;
    b->SProzent = z.prozent;
    b->SBetrag = z.sBetrag;
    b->IAnteil = z.anteil[0];
    b->VAnteil = z.anteil[1];
    b->ZAnteil = z.anteil[2];
    b->WAnteil = z.anteil[3];
    b->IBetrag = z.bereich[0];
    b->VBetrag = z.bereich[1];
    b->ZBetrag = z.bereich[2];
    b->WBetrag = z.bereich[3];
    b->ISteuer = z.steuer[0];
    b->VSteuer = z.steuer[1];
    b->ZSteuer = z.steuer[2];
    b->WSteuer = z.steuer[3];
    b->ISIAbzugfaehig = z.abzug[0];
    b->ISVAbzugfaehig = z.abzug[1];
    b->ISZAbzugfaehig = z.abzug[2];
    b->USTBetrag = z.ust;
    b->VSTBetrag = z.vst;
    b->BemessungsGrundlage = z.bmg;
    b->IsInfo = z.info;
    b->FBuchungID = -1;
    b->InventarID = -1;
    b->InventarZweck = -1;
    b->SpendenQuittungID = -1;
    b->VereinID = z.verein;
    return b;
}

std::shared_ptr<KontoDTO> konto(int id, int nummer, int gruppe, int verein = 7)
{
    auto k = std::make_shared<KontoDTO>();
    k->ID = id;
    k->Nummer = nummer;
    k->Bezeichnung = QStringLiteral("Konto %1").arg(nummer);
    k->KontoGroup = std::make_shared<KontoGroupDTO>(gruppe, QString());
    k->VereinID = verein;
    return k;
}

class BuchungSummenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TDTOList<KontoDTO> konten;
        int id = 0;
        for (auto [nummer, gruppe] : {std::pair{100, 1}, {110, 1}, {230, 2}, {270, 3}, {300, 4}, {510, 5},
                                      {650, 6}, {720, 6}, {999, 9}}) {
            ++id;
            konten.add(QString::number(nummer), konto(id, nummer, gruppe));
        }
        // The same number twice in the chart must not count a booking twice.
        konten.add(QStringLiteral("510"), konto(++id, 510, 5));
        kontoDAO.insert(konten);

        TDTOList<BuchungDTO> liste;
        for (const Zeile &z : kJournal)
            liste.add(QString::number(z.id), buchung(z));
        buchungDAO.insert(liste);
        db.exec(QStringLiteral("UPDATE BUCHUNG SET IS_I_ABZUGFAEHIG = NULL, IS_V_ABZUGFAEHIG = NULL, "
                               "IS_Z_ABZUGFAEHIG = NULL WHERE VEREIN_ID = 7 AND ID = 19"));
        db.exec(QStringLiteral("UPDATE BUCHUNG SET IS_INFO = NULL WHERE VEREIN_ID = 7 AND ID = 1"));
    }

    VereinsjahrDatenbank db{7, 8};
    TKontoDBXDAO kontoDAO{db.database()};
    TBuchungDBXDAO buchungDAO{db.database()};
    const QVRFormat::TDateTime von = datum("01.01.2015");
    const QVRFormat::TDateTime bis = datum("31.12.2015");
};

#define EXPECT_CENTS(expected, actual) EXPECT_EQ(QVRFormat::roundCents(expected), QVRFormat::roundCents(actual))

TEST_F(BuchungSummenTest, BalancesLeaveOutInformationBookings)
{
    // Cash 100, every date: 119 + 50 - 119 - 59.50 + 1000 (opening) - 200
    // (transfer) + 119 (2016) - 10 + 50 = 949.50; 12 and 13 are information.
    EXPECT_CENTS(949.50, buchungDAO.getFinanzKontoSaldo(7, 100));
    // Bank 110: 107 + 53.50 + 116 + 238 - 107 - 100 + 200 + 119 = 626.50; 11 is information.
    EXPECT_CENTS(626.50, buchungDAO.getFinanzKontoSaldo(7, 110));
    EXPECT_CENTS(0, buchungDAO.getFinanzKontoSaldo(7, 120));
    // Club-year 8 holds only booking 17.
    EXPECT_CENTS(1190.00, buchungDAO.getFinanzKontoSaldo(8, 100));

    // Running balance of 100 in ID order: first booking 119; up to 6 (no
    // booking 6 on 100): 119 + 50 = 169; up to 9: 169 - 119 - 59.50 = -9.50;
    // up to 13 (12 and 13 information): -9.50.
    EXPECT_CENTS(119.00, buchungDAO.getLineSaldo(7, 100, 1));
    EXPECT_CENTS(169.00, buchungDAO.getLineSaldo(7, 100, 6));
    EXPECT_CENTS(-9.50, buchungDAO.getLineSaldo(7, 100, 9));
    EXPECT_CENTS(-9.50, buchungDAO.getLineSaldo(7, 100, 13));
}

// The same balances read beside the connection, with word once each is read.
// While the connection holds a transaction there is none: the other
// connection would not see its bookings.
TEST_F(BuchungSummenTest, BalancesReadBesideTheConnectionAreTheSame)
{
    struct Fall
    {
        int verein, konto;
        double saldo;
    };
    for (const Fall &fall : {Fall{7, 100, 949.50}, Fall{7, 110, 626.50}, Fall{7, 120, 0}, Fall{8, 100, 1190.00}}) {
        SCOPED_TRACE(fall.konto);
        QObject kontext;
        int gelesen = 0;
        std::optional<double> saldo;
        const auto nebenher = buchungDAO.getFinanzKontoSaldoNebenher(fall.verein, fall.konto, &kontext,
                                                                     [&](std::optional<double> pSaldo) {
                                                                         ++gelesen;
                                                                         saldo = pSaldo;
                                                                     });
        ASSERT_TRUE(nebenher);
        nebenher->abwarten();
        ASSERT_TRUE(saldo);
        EXPECT_CENTS(fall.saldo, *saldo);
        EXPECT_EQ(gelesen, 1);
    }
    QSqlDatabase verbindung = db.database();
    ASSERT_TRUE(ConnectionTransaction::begin(verbindung));
    EXPECT_FALSE(buchungDAO.getFinanzKontoSaldoNebenher(7, 100, nullptr, [](std::optional<double>) {}));
    EXPECT_TRUE(ConnectionTransaction::rollback(verbindung));
}

TEST_F(BuchungSummenTest, AccountGroupSums)
{
    // Group 5 (510): booking 1 only (12, 13 information, 17 other club-year,
    // 18 next year); the second chart row 510 does not double it.
    EXPECT_CENTS(119.00, buchungDAO.BereichKontoEinnahme(7, 5, von, bis, -1));
    // Group 4 (300): 107 + 53.50.
    EXPECT_CENTS(160.50, buchungDAO.BereichKontoEinnahme(7, 4, von, bis, -1));
    EXPECT_CENTS(160.50, buchungDAO.BereichKontoEinnahme(7, 4, von, bis, 300));
    EXPECT_CENTS(0, buchungDAO.BereichKontoEinnahme(7, 4, von, bis, 230));
    // Group 6 (650, 720): income 238 + 119 = 357; expense -119 - 107 - 59.50 - 100 - 10 = -395.50.
    EXPECT_CENTS(357.00, buchungDAO.BereichKontoEinnahme(7, 6, von, bis, -1));
    EXPECT_CENTS(-395.50, buchungDAO.BereichKontoAusgabe(7, 6, von, bis, -1));
    // 720 alone: -107 - 100 (11 is information).
    EXPECT_CENTS(-207.00, buchungDAO.BereichKontoAusgabe(7, 6, von, bis, 720));
}

TEST_F(BuchungSummenTest, SplitAccountAreaSums)
{
    struct Fall { int bereich; double einnahme, ausgabe, vorsteuer; };
    // Split accounts > 599: income by BETRAG > 0: bookings 6 and 19;
    // expense: 7, 8, 9, 10, 20 (11 is information).
    // I: 119 + 59.50 | -29.75 - 59.50 + 20 | tax < 0 with flag 1: 7 (-4.75), 9 has flag 0
    // V: 119 | -29.75 - 30 | 7's V flag is 0
    // Z: 0 | -29.75 | -4.75
    // W: 59.50 | -29.75 - 107 - 100 | no flag: -4.75 - 7 - 19 - 19 (11, the
    //    generated input tax, counts here)
    const Fall faelle[] = {{2, 178.50, -69.25, -4.75}, {3, 119.00, -59.75, 0}, {4, 0, -29.75, -4.75},
                           {5, 59.50, -236.75, -49.75}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.bereich);
        EXPECT_CENTS(f.einnahme, buchungDAO.BereichZuteilenEinnahme(7, f.bereich, von, bis, -1));
        EXPECT_CENTS(f.ausgabe, buchungDAO.BereichZuteilenAusgabe(7, f.bereich, von, bis, -1));
        EXPECT_CENTS(f.vorsteuer, buchungDAO.BereichZuteilenAbzugfaehigVorsteuer(7, f.bereich, von, bis, -1));
    }
    // One account: 650 income I: 119 + 59.50 (20 has BETRAG < 0); expense I: -29.75 - 59.50 + 20.
    EXPECT_CENTS(178.50, buchungDAO.BereichZuteilenEinnahme(7, 2, von, bis, 650));
    EXPECT_CENTS(-69.25, buchungDAO.BereichZuteilenAusgabe(7, 2, von, bis, 650));
}

TEST_F(BuchungSummenTest, AreaSumsBySignOfTheAreaAmount)
{
    struct Fall { int bereich; double einnahme, ausgabe; };
    // Counter accounts > 199 except 999, by the area amount's own sign:
    // I: 50 (4) + 119 (6) + 59.50 (19) + 20 (20) | -29.75 (7) - 59.50 (9)
    // V: 116 (5) + 119 (6) | -29.75 (7) - 30 (20)
    // Z: 107 (2) + 53.50 (3) | -29.75 (7)
    // W: 119 (1) + 59.50 (19) + 50 (21) | -29.75 (7) - 107 (8) - 100 (10)
    const Fall faelle[] = {{2, 248.50, -89.25}, {3, 235.00, -59.75}, {4, 160.50, -29.75}, {5, 228.50, -236.75}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.bereich);
        EXPECT_CENTS(f.einnahme, buchungDAO.BereichEinnahme(7, f.bereich, von, bis, -1));
        EXPECT_CENTS(f.ausgabe, buchungDAO.BereichAusgabe(7, f.bereich, von, bis, -1));
    }
    // Booking 20 (BETRAG -10, I +20) counts as area income: 119 + 59.50 + 20.
    EXPECT_CENTS(198.50, buchungDAO.BereichEinnahme(7, 2, von, bis, 650));
    EXPECT_THROW(buchungDAO.BereichEinnahme(7, 6, von, bis, -1), EDatabaseError);
}

TEST_F(BuchungSummenTest, GrossAndTaxByTaxAccountAndRate)
{
    // V amount on 910 at 19 % with V deductible: 6 (119); 19's null flag counts as 0.
    EXPECT_CENTS(119.00, buchungDAO.BereichBruttoSteuerVonSKontoUndSPozent(7, 3, 910, 19, von, bis, false, false));
    // I amount not deductible: 1 (0) + 6 (119) + 19 (59.50, null flag); 13 is information.
    EXPECT_CENTS(178.50, buchungDAO.BereichBruttoSteuerVonSKontoUndSPozent(7, 2, 910, 19, von, bis, false, true));
    // I tax not deductible: 19 + 9.50.
    EXPECT_CENTS(28.50, buchungDAO.BereichBruttoSteuerVonSKontoUndSPozent(7, 2, 910, 19, von, bis, true, true));
    // W tax: 19 (1) + 9.50 (19).
    EXPECT_CENTS(28.50, buchungDAO.BereichBruttoSteuerVonSKontoUndSPozent(7, 5, 910, 19, von, bis, true, false));
    EXPECT_EQ(0, buchungDAO.BereichBruttoSteuerVonSKontoUndSPozent(7, 5, 910, 19, von, bis, true, true));
    // Other rates (-1): 909 at 16 %, V tax 16.
    EXPECT_CENTS(16.00, buchungDAO.BereichBruttoSteuerVonSKontoUndSPozent(7, 3, 909, -1, von, bis, true, false));
    // 911 at 7 % Z tax: deductible 7 (2), not deductible 3.50 (3).
    EXPECT_CENTS(7.00, buchungDAO.BereichBruttoSteuerVonSKontoUndSPozent(7, 4, 911, 7, von, bis, true, false));
    EXPECT_CENTS(3.50, buchungDAO.BereichBruttoSteuerVonSKontoUndSPozent(7, 4, 911, 7, von, bis, true, true));
    EXPECT_CENTS(0, buchungDAO.BereichBruttoSteuerVonSKontoUndSPozent(7, 4, 911, 19, von, bis, true, false));
}

TEST_F(BuchungSummenTest, TaxableTurnoverDerivedFromDeductibleTax)
{
    struct Fall { int konto; double satz; double betrag, steuer; };
    // 910 at 19: 1 (W 19 -> 100), 6 (V 19 deductible, I not -> 19 -> 100),
    //   19 (W 9.50, null flags -> 9.50 -> 50); 13 is information: 47.50 / 250.
    // 911 at 7: 2 (Z 7 -> 100), 3 (not deductible -> 0): 7 / 100.
    // -1 / -1: 909 to 929 at rates other than 19, 7, 0: 5 (16 at 16 % -> 100).
    // -1 / -2: every rate but 0 on 909 to 929: 47.50 + 7 + 16 = 70.50 / 450.
    const Fall faelle[] = {{910, 19, 250.00, 47.50}, {911, 7, 100.00, 7.00}, {-1, -1, 100.00, 16.00},
                           {-1, -2, 450.00, 70.50}, {910, 7, 0, 0}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(f.konto).arg(f.satz).toStdString());
        double betrag = -1, steuer = -1;
        buchungDAO.SteuerPflichtigUmsatz(7, f.konto, f.satz, von, bis, betrag, steuer);
        EXPECT_CENTS(f.betrag, betrag);
        EXPECT_CENTS(f.steuer, steuer);
    }
}

TEST_F(BuchungSummenTest, SumsByTaxAccountIncludeGeneratedTaxBookings)
{
    // 910: 119 + 238 + 595 (13, information) + 119 = 1071; tax 19 + 38 + 95 + 19 = 171.
    EXPECT_CENTS(1071.00, buchungDAO.BetragVonSKontoNr(7, 910, von, bis));
    EXPECT_CENTS(171.00, buchungDAO.getSteuerVonSKontoNr(7, 910, von, bis));
    EXPECT_CENTS(-19.00, buchungDAO.BetragVonSKontoNr(7, 936, von, bis));
    EXPECT_CENTS(-3.50, buchungDAO.getSteuerVonSKontoNr(7, 935, von, bis));

    // Deductible input tax: 930: 7 with I and Z deductible: -4.75 (W) - 4.75 - 4.75.
    EXPECT_CENTS(-14.25, buchungDAO.AbzugsfaehigVorsteuerVonSKontoNr(7, 930, von, bis));
    // 936: the generated booking 11 carries the reverse-charge input tax.
    EXPECT_CENTS(-19.00, buchungDAO.AbzugsfaehigVorsteuerVonSKontoNr(7, 936, von, bis));
    // -1: 930 (-14.25) + 931 (-7) + 935 (-3.50) + 936 (-19); 939 (booking 9) left out.
    EXPECT_CENTS(-43.75, buchungDAO.AbzugsfaehigVorsteuerVonSKontoNr(7, -1, von, bis));
}

// The tax-account sums of the declarations take the tax accounts 900 to 989:
// a booking on 989 counts, one whose tax account is 990 (investments) does not.
TEST_F(BuchungSummenTest, TaxAccountSumsEndAtTheLastTaxAccount)
{
    TDTOList<BuchungDTO> liste;
    for (const Zeile &z : {Zeile{22, "08.03.2015", 11.00, 650, 100, 989, 0, 0, {0, 0, 0, 100}, {0, 0, 0, 11.00}, {0, 0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 7},
                           Zeile{23, "08.03.2015", 13.00, 650, 100, 990, 0, 0, {0, 0, 0, 100}, {0, 0, 0, 13.00}, {0, 0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 7}})
        liste.add(QString::number(z.id), buchung(z));
    buchungDAO.insert(liste);
    std::map<int, double> betrag;
    for (const BuchungDAO::TSteuerkontoSumme &z : buchungDAO.getSteuerkontoSummen(7, von, bis, von, bis))
        betrag[z.konto] += z.betrag;
    EXPECT_CENTS(11.00, betrag[989]);
    EXPECT_EQ(betrag.count(990), 0u);
    // 910 as in BetragVonSKontoNr: 119 + 238 + 595 + 119
    EXPECT_CENTS(1071.00, betrag[910]);
}

// The deductible share in its three forms, on shares I 10, V 20, Z 30, W 40:
// W and the areas flagged 1 count; 0, 2 and a missing flag do not.
TEST_F(BuchungSummenTest, DeductibleShareIsTheSameInPercentCentsAndSql)
{
    struct Fall
    {
        int id;
        std::array<int, 3> flags;
        double anteil;
    };
    const Fall faelle[] = {{31, {1, 1, 1}, 100}, {32, {0, 0, 0}, 40}, {33, {1, 0, 2}, 50}, {34, {0, 1, 1}, 90}};
    TDTOList<BuchungDTO> liste;
    for (const Fall &f : faelle) {
        auto b = buchung(Zeile{f.id, "09.03.2015", 100.00, 650, 100, 910, 19, 15.97, {10, 20, 30, 40}, {10, 20, 30, 40},
                               {1.60, 3.19, 4.79, 6.39}, f.flags, 0, 0, 0, 0, 7});
        SCOPED_TRACE(f.id);
        EXPECT_CENTS(f.anteil, Abzugsfaehigkeit::anteil(*b));
        EXPECT_EQ(Abzugsfaehigkeit::summe<qint64>({1000, 2000, 3000, 4000}, f.flags), QVRFormat::cents(f.anteil));
        liste.add(QString::number(f.id), b);
    }
    buchungDAO.insert(liste);
    db.exec(QStringLiteral("UPDATE BUCHUNG SET IS_I_ABZUGFAEHIG = NULL, IS_V_ABZUGFAEHIG = NULL, "
                           "IS_Z_ABZUGFAEHIG = NULL WHERE VEREIN_ID = 7 AND ID = 32"));
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT B.ID, %1 FROM BUCHUNG B WHERE B.VEREIN_ID = 7 AND B.ID > 30 ORDER BY B.ID")
                           .arg(Abzugsfaehigkeit::sqlSumme(QStringLiteral("ANTEIL")))));
    for (const Fall &f : faelle) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), f.id);
        EXPECT_CENTS(f.anteil, q.value(1).toDouble());
    }
}

TEST_F(BuchungSummenTest, VatReturnFiguresByRate)
{
    // UST on 910: 19 (1) + 19 (6) + 95 (13) + 9.50 (19) at 19 %; -2 every rate.
    EXPECT_CENTS(142.50, buchungDAO.getUSTBetragVonSKontoNr(7, 910, 19, von, bis));
    EXPECT_CENTS(142.50, buchungDAO.getUSTBetragVonSKontoNr(7, 910, -2, von, bis));
    EXPECT_CENTS(0, buchungDAO.getUSTBetragVonSKontoNr(7, 910, 7, von, bis));
    // -1: rates other than 19, 7, 0: 909 at 16 % gives 16; 911 at 7 % gives nothing.
    EXPECT_CENTS(16.00, buchungDAO.getUSTBetragVonSKontoNr(7, 909, -1, von, bis));
    EXPECT_CENTS(0, buchungDAO.getUSTBetragVonSKontoNr(7, 911, -1, von, bis));
    // VST: flat-rate information booking 12 on 935; 930 at 19 %.
    EXPECT_CENTS(3.50, buchungDAO.getVSTBetragVonSKontoNr(7, 935, -2, von, bis));
    EXPECT_CENTS(-14.25, buchungDAO.getVSTBetragVonSKontoNr(7, 930, 19, von, bis));
    // Tax base 911: 100 (2) + 50 (3).
    EXPECT_CENTS(150.00, buchungDAO.getBemessungsGrundlageVonSKontoNr(7, 911, 7, von, bis));
    EXPECT_CENTS(150.00, buchungDAO.getBemessungsGrundlageVonSKontoNr(7, 911, -2, von, bis));
    EXPECT_CENTS(0, buchungDAO.getBemessungsGrundlageVonSKontoNr(7, 911, 19, von, bis));
    EXPECT_CENTS(-100.00, buchungDAO.getBemessungsGrundlageVonSKontoNr(7, 944, -2, von, bis));
}

TEST_F(BuchungSummenTest, EuerSumsSplitIncomeIntoTaxFreeAndTaxableOnce)
{
    struct Fall { std::array<int, 4> w; double einnahme, frei, netto, steuer; };
    // Income (BETRAG > 0, counted, counter account > 199 but not 999, in the chart):
    //   1 W 119, 2 Z 107, 3 Z 53.50, 4 I 50, 5 V 116, 6 I 119 + V 119, 19 I 59.50 + W 59.50;
    //   21 (520, not in the chart) left out; 510 twice in the chart counts once.
    // Tax-free: 3 (Z not deductible: share 0) Z 53.50, 4 (925) I 50, 21 (925) W 50.
    // Taxable (909..929 but 925, rate > 0, share > 0): net / deductible tax
    //   1 W 119 - 19 = 100 / 19; 2 Z 107 - 7 = 100 / 7; 5 V 116 - 16 = 100 / 16;
    //   6 I 119 (tax not deductible) + V 119 - 19 = 100 / 19;
    //   19 (null flags, share W 50) I 59.50 + W 59.50 - 9.50 = 50 / 9.50.
    const Fall faelle[] = {
        // all areas: 119+107+53.50+50+116+238+119 | 53.50+50+50 | 100+100+100+219+109.50 | 19+7+16+19+9.50
        {{1, 1, 1, 1}, 802.50, 153.50, 628.50, 70.50},
        // I: 50 + 119 + 59.50 | 50 | 119 + 59.50 | 0
        {{1, 0, 0, 0}, 228.50, 50.00, 178.50, 0},
        // V: 116 + 119 | 0 | 100 + 100 | 16 + 19
        {{0, 1, 0, 0}, 235.00, 0, 200.00, 35.00},
        // Z: 107 + 53.50 | 53.50 | 100 | 7
        {{0, 0, 1, 0}, 160.50, 53.50, 100.00, 7.00},
        // W: 119 + 59.50 | 50 | 100 + 50 | 19 + 9.50
        {{0, 0, 0, 1}, 178.50, 50.00, 150.00, 28.50},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(QStringLiteral("%1%2%3%4").arg(f.w[0]).arg(f.w[1]).arg(f.w[2]).arg(f.w[3]).toStdString());
        const EuerBuchungssummen s = buchungDAO.getEUERBuchungssummen(7, von, bis, f.w[0], f.w[1], f.w[2], f.w[3]);
        EXPECT_CENTS(f.einnahme, s.Einnahme);
        EXPECT_CENTS(f.frei, s.SteuerFrei);
        EXPECT_CENTS(f.netto, s.SteuerPflichtigNetto);
        EXPECT_CENTS(f.steuer, s.SteuerPflichtigSteuer);
    }
}

TEST_F(BuchungSummenTest, TaxFreeAt925NeverCountsAsTaxable)
{
    // A 925 booking carrying a rate: tax-free only (W 119), not also taxable.
    auto b = buchung(kJournal[0]);
    b->ID = 40;
    b->SKontoNR = 925;
    buchungDAO.insert(b);
    const EuerBuchungssummen s = buchungDAO.getEUERBuchungssummen(7, von, bis, 1, 1, 1, 1);
    EXPECT_CENTS(153.50 + 119.00, s.SteuerFrei);
    EXPECT_CENTS(628.50, s.SteuerPflichtigNetto);
    EXPECT_CENTS(70.50, s.SteuerPflichtigSteuer);
}

TEST_F(BuchungSummenTest, EmptyPeriodGivesZeroEverywhere)
{
    const auto a = datum("01.01.2014"), e = datum("31.12.2014");
    double betrag = -1, steuer = -1;
    buchungDAO.SteuerPflichtigUmsatz(7, -1, -2, a, e, betrag, steuer);
    EXPECT_EQ(0, betrag);
    EXPECT_EQ(0, steuer);
    EXPECT_EQ(0, buchungDAO.BereichKontoEinnahme(7, 5, a, e, -1));
    EXPECT_EQ(0, buchungDAO.BereichZuteilenAbzugfaehigVorsteuer(7, 5, a, e, -1));
    EXPECT_EQ(0, buchungDAO.BereichEinnahme(7, 2, a, e, -1));
    EXPECT_EQ(0, buchungDAO.BetragVonSKontoNr(7, 910, a, e));
    EXPECT_EQ(0, buchungDAO.AbzugsfaehigVorsteuerVonSKontoNr(7, -1, a, e));
    EXPECT_EQ(0, buchungDAO.getUSTBetragVonSKontoNr(7, 910, -2, a, e));
    const EuerBuchungssummen euer = buchungDAO.getEUERBuchungssummen(7, a, e, 1, 1, 1, 1);
    EXPECT_EQ(0, euer.Einnahme);
    EXPECT_EQ(0, euer.SteuerFrei);
    EXPECT_EQ(0, euer.SteuerPflichtigNetto);
    EXPECT_EQ(0, euer.SteuerPflichtigSteuer);
    // The period's last day counts: booking 18 on 01.01.2016.
    EXPECT_CENTS(119.00, buchungDAO.BetragVonSKontoNr(7, 910, datum("01.01.2016"), datum("01.01.2016")));
}

} // namespace
