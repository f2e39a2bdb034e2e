#include "KostenrechnungUmgebung.h"

#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/Kostenverteilung.h"
#include "platform/format/QVRFormat.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"

#include <QDate>
#include <QSet>
#include <gtest/gtest.h>

namespace {

class BetriebWirtschaftBOTest : public ::testing::Test, public TKostenrechnungUmgebung
{
};

TEST_F(BetriebWirtschaftBOTest, AssignedAmountOfABooking)
{
    const auto b = buchung(-100, 650);
    EXPECT_EQ(bo->getAbrechnungBetragByBuchungID(kVerein, b->ID), 0.0);
    zuteilen(b->ID, 1, 30);
    zuteilen(b->ID, 2, -10);
    EXPECT_EQ(QVRFormat::cents(bo->getAbrechnungBetragByBuchungID(kVerein, b->ID)), 2000);
}

TEST_F(BetriebWirtschaftBOTest, SettlementTotalsOfSharesAndManualAmounts)
{
    // -200.00 split 60/40 between the two cost centres, 500.00 all to 1.
    const auto ausgabe = buchung(-200, 650);
    zuteilen(ausgabe->ID, 1, -120);
    zuteilen(ausgabe->ID, 2, -80);
    const auto einnahme = buchung(500, 400);
    zuteilen(einnahme->ID, 1, 500);

    // A manual amount of -75.00 on 650: an information booking on 88, assigned in full.
    auto manuell = std::make_shared<BuchungDTO>();
    manuell->ID = BuchungBO::getInstance()->getNextBuchungID(kVerein);
    manuell->BelegNr = 88;
    manuell->Betrag = -75;
    manuell->FKontoNr = 88;
    manuell->GKontoNr = 650;
    manuell->IsInfo = 1;
    manuell->FBuchungID = -1;
    manuell->Bemerkung = "Getränke aus dem Vorjahr";
    manuell->VereinID = kVerein;
    const auto anteil = bo->insertManuellerBetrag(manuell, 1);
    ASSERT_TRUE(bo->getAbrechung(kVerein, anteil->ID));
    EXPECT_EQ(anteil->BuchungID, manuell->ID);
    EXPECT_EQ(anteil->Bemerkung, "Getränke aus dem Vorjahr");
    EXPECT_EQ(QVRFormat::cents(anteil->Betrag), -7500);
    ASSERT_TRUE(BuchungBO::getInstance()->getBuchung(kVerein, manuell->ID));

    // 1: -120 + 500 - 75 = 305.00; 2: -80.00
    EXPECT_EQ(QVRFormat::cents(bo->getKostenstelleGesamtSaldo(kVerein, 1)), 30500);
    EXPECT_EQ(QVRFormat::cents(bo->getKostenstelleGesamtSaldo(kVerein, 2)), -8000);
    // 1 on 650: -120 - 75 = -195.00; on 400: 500.00
    EXPECT_EQ(QVRFormat::cents(bo->getKostenstelleKontoGesamtSaldo(kVerein, 1, 650)), -19500);
    EXPECT_EQ(QVRFormat::cents(bo->getKostenstelleKontoGesamtSaldo(kVerein, 1, 400)), 50000);
    EXPECT_EQ(zeilen(bo->getPlanungList(kVerein, 1)), (QStringList{"400:50000", "650:-19500"}));
    EXPECT_EQ(QVRFormat::cents(bo->getAbrechnungBetragByBuchungID(kVerein, ausgabe->ID)), -20000);
}

TEST_F(BetriebWirtschaftBOTest, PlanCopiedFromTheSettlementAndFromAnEarlierPlan)
{
    const auto einnahme = buchung(500, 400);
    zuteilen(einnahme->ID, 1, 450);
    const auto ausgabe = buchung(-200, 650);
    zuteilen(ausgabe->ID, 1, -120);
    planen(2017, 400, 999);   // replaced
    planen(2019, 650, 10);    // moved back: deleted
    planen(2020, 650, 20);    // untouched

    bo->uebernehmenPlanung(kVerein, 1, {2019}, {2016, 2017}, bo->getPlanungList(kVerein, 1));

    for (int jahr : {2016, 2017}) {
        const TDTOList<PlanungDTO> plan = bo->getPlanungList(kVerein, 1, jahr);
        EXPECT_EQ(zeilen(plan), (QStringList{"400:45000", "650:-12000"})) << jahr;
        for (const auto &[key, p] : plan) {
            EXPECT_EQ(p->VereinID, kVerein);
            EXPECT_EQ(p->KostenstelleNummer, 1);
            EXPECT_EQ(key, QString::number(p->ID));
            EXPECT_EQ(p->Bemerkung, p->KontoNummer == 400 ? "Ausgaben sportliche Veranstaltungen" : "Öffentlichkeitsarbeit");
        }
    }
    EXPECT_EQ(bo->getPlanungJahrList(kVerein, 1), (QStringList{"2016", "2017", "2020"}));

    // From the 2016 plan into 2018 and 2020; the source plan stays.
    bo->uebernehmenPlanung(kVerein, 1, {}, {2018, 2020}, bo->getPlanungList(kVerein, 1, 2016));
    EXPECT_EQ(zeilen(bo->getPlanungList(kVerein, 1, 2018)), (QStringList{"400:45000", "650:-12000"}));
    EXPECT_EQ(zeilen(bo->getPlanungList(kVerein, 1, 2020)), (QStringList{"400:45000", "650:-12000"}));
    EXPECT_EQ(zeilen(bo->getPlanungList(kVerein, 1, 2016)), (QStringList{"400:45000", "650:-12000"}));
    QSet<int> ids;
    for (const auto &[key, p] : bo->getPlanungList(kVerein))
        ids.insert(p->ID);
    EXPECT_EQ(ids.size(), 8);
}

// --- cost distribution -------------------------------------------------------

struct VerteilFall
{
    const char *name;
    TBereichAnteile anteile;
    double betrag;
    qint64 i, v, z, w;
};

TEST(KostenverteilungTest, CentRemainderGoesToTheLargestShare)
{
    const VerteilFall faelle[] = {
        {"thirds of 100.00 fit", {33.33, 33.33, 33.34, 0}, 100.00, 3333, 3333, 3334, 0},
        // 333.3, 333.3, 333.4 round to 333 each: 0.01 missing goes to Z
        {"thirds of 10.00", {33.33, 33.33, 33.34, 0}, 10.00, 333, 333, 334, 0},
        // every area rounds to 0; I and V tie, I comes first
        {"a cent", {40, 40, 20, 0}, 0.01, 1, 0, 0, 0},
        // 0.5 and 0.5 cents round to even 0 each: the cent to I
        {"halves to even", {50, 50, 0, 0}, 0.01, 1, 0, 0, 0},
        // -119 x 33.33 = -3966.27 -> -3966; Z -3967.46 -> -3967; -0.01 to Z
        {"negative amount", {33.33, 33.33, 33.34, 0}, -119.00, -3966, -3966, -3968, 0},
        {"W largest", {10, 20, 30, 40}, 0.05, 0, 1, 2, 2},
    };
    for (const VerteilFall &f : faelle) {
        BuchungDTO b;
        b.Betrag = f.betrag;
        Kostenverteilung::verteilen(b, f.anteile);
        EXPECT_EQ(QVRFormat::cents(b.IBetrag), f.i) << f.name;
        EXPECT_EQ(QVRFormat::cents(b.VBetrag), f.v) << f.name;
        EXPECT_EQ(QVRFormat::cents(b.ZBetrag), f.z) << f.name;
        EXPECT_EQ(QVRFormat::cents(b.WBetrag), f.w) << f.name;
    }
}

TEST_F(BetriebWirtschaftBOTest, ResplitOfAnAccountWithThreeBookings)
{
    BuchungBO *buchungen = BuchungBO::getInstance();
    // -119.00 with 19 % input tax contained (-19.00), I not deductible, V and Z deductible.
    auto mitSteuer = buchung(-119, 650, 930, -19);
    mitSteuer->SProzent = 19;
    mitSteuer->ISVAbzugfaehig = 1;
    mitSteuer->ISZAbzugfaehig = 1;
    buchungen->updateBuchung(mitSteuer);
    const auto ohneSteuer = buchung(10, 650);
    auto manuell = buchung(-50, 650, 930, -7.98);
    manuell->IsManuell = 1;
    manuell->VSTBetrag = -5;
    manuell->BemessungsGrundlage = -42;
    buchungen->updateBuchung(manuell);
    // The generated tax booking of the first one, on the same counter account.
    auto steuer = buchung(15.2, 650, 931, 15.2);
    steuer->IsInfo = 1;
    steuer->FBuchungID = mitSteuer->ID;
    steuer->WAnteil = 100;
    steuer->WBetrag = 15.2;
    buchungen->updateBuchung(steuer);
    const auto andere = buchung(-30, 650);

    auto konto = buchungen->getKontoByNummer(kVerein, 650);
    ASSERT_TRUE(konto);
    konto->IAnteil = 33.33;
    konto->VAnteil = 33.33;
    konto->ZAnteil = 33.34;
    konto->WAnteil = 0;
    Kostenverteilung::speichern(konto, {mitSteuer->ID, ohneSteuer->ID, manuell->ID, steuer->ID});

    const auto k = buchungen->getKontoByNummer(kVerein, 650);
    EXPECT_EQ(QVRFormat::cents(k->IAnteil), 3333);
    EXPECT_EQ(QVRFormat::cents(k->ZAnteil), 3334);
    EXPECT_EQ(QVRFormat::cents(k->WAnteil), 0);

    const auto b1 = buchungen->getBuchung(kVerein, mitSteuer->ID);
    // areas -39.66, -39.66, -39.67 + the missing -0.01 on Z
    EXPECT_EQ(QVRFormat::cents(b1->IBetrag), -3966);
    EXPECT_EQ(QVRFormat::cents(b1->VBetrag), -3966);
    EXPECT_EQ(QVRFormat::cents(b1->ZBetrag), -3968);
    EXPECT_EQ(QVRFormat::cents(b1->WBetrag), 0);
    // taxes: -19 x 33.33 = -633.27 -> -6.33, Z -633.46 -> -6.33, -0.01 to Z
    EXPECT_EQ(QVRFormat::cents(b1->ISteuer), -633);
    EXPECT_EQ(QVRFormat::cents(b1->VSteuer), -633);
    EXPECT_EQ(QVRFormat::cents(b1->ZSteuer), -634);
    EXPECT_EQ(QVRFormat::cents(b1->WSteuer), 0);
    // deductible share 33.33 + 33.34 = 66.67: input tax -19 x 66.67 / 100 = -12.6673
    EXPECT_EQ(QVRFormat::cents(b1->BemessungsGrundlage), -10000);
    EXPECT_EQ(QVRFormat::cents(b1->USTBetrag), 0);
    EXPECT_EQ(QVRFormat::cents(b1->VSTBetrag), -1267);

    const auto b2 = buchungen->getBuchung(kVerein, ohneSteuer->ID);
    EXPECT_EQ(QVRFormat::cents(b2->IBetrag), 333);
    EXPECT_EQ(QVRFormat::cents(b2->VBetrag), 333);
    EXPECT_EQ(QVRFormat::cents(b2->ZBetrag), 334);
    EXPECT_EQ(QVRFormat::cents(b2->BemessungsGrundlage), 1000);
    EXPECT_EQ(QVRFormat::cents(b2->VSTBetrag), 0);

    // Figures entered by hand stay; the areas follow the split:
    // -50 x 33.33 = -1666.5 -> -1666 (even), Z -1667; -0.01 to Z
    const auto b3 = buchungen->getBuchung(kVerein, manuell->ID);
    EXPECT_EQ(QVRFormat::cents(b3->IBetrag), -1666);
    EXPECT_EQ(QVRFormat::cents(b3->ZBetrag), -1668);
    EXPECT_EQ(QVRFormat::cents(b3->VSTBetrag), -500);
    EXPECT_EQ(QVRFormat::cents(b3->BemessungsGrundlage), -4200);

    // The generated tax booking and the booking not chosen keep their split.
    const auto s = buchungen->getBuchung(kVerein, steuer->ID);
    EXPECT_EQ(QVRFormat::cents(s->WAnteil), 10000);
    EXPECT_EQ(QVRFormat::cents(s->WBetrag), 1520);
    EXPECT_EQ(QVRFormat::cents(s->IBetrag), 0);
    const auto a = buchungen->getBuchung(kVerein, andere->ID);
    EXPECT_EQ(QVRFormat::cents(a->IAnteil), 0);
    EXPECT_EQ(QVRFormat::cents(a->IBetrag), 0);
}

struct VoranmeldungsFall
{
    const char *name;
    int sKonto;
    double betrag, sBetrag;
    int pauschal;
    qint64 grundlage, ust, vst;
};

TEST(VoranmeldungswerteTest, FiguresFollowTheDeductibleShare)
{
    // I 50 not deductible, V 50 deductible: deductible share 50.
    const VoranmeldungsFall faelle[] = {
        {"reverse charge", 913, -100, 19, 0, -10000, 950, 950},
        {"tax contained, expense", 930, -119, -19, 0, -10000, 0, -950},
        {"tax contained, income", 910, 119, 19, 0, 10000, 950, 0},
        {"flat rate", 910, 119, 19, 1, 10000, 950, 700},
        {"input tax only", 933, -50, -50, 0, 0, 0, -2500},
        {"tax free", 925, 80, 0, 0, 8000, 0, 0},
    };
    for (const VoranmeldungsFall &f : faelle) {
        BuchungDTO b;
        b.SKontoNR = f.sKonto;
        b.Betrag = f.betrag;
        b.SBetrag = f.sBetrag;
        b.IsPauschal = f.pauschal;
        b.ISVAbzugfaehig = 1;
        Kostenverteilung::verteilen(b, {50, 50, 0, 0});
        EXPECT_EQ(QVRFormat::cents(b.BemessungsGrundlage), f.grundlage) << f.name;
        EXPECT_EQ(QVRFormat::cents(b.USTBetrag), f.ust) << f.name;
        EXPECT_EQ(QVRFormat::cents(b.VSTBetrag), f.vst) << f.name;
    }
}

} // namespace
