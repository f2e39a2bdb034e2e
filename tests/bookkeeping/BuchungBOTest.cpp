// Booking business object against a small journal whose balances are worked
// out by hand (club-year 2015, cash 100 and bank 110).
#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"

#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BO_Verein.h"
#include "platform/format/QVRFormat.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "data/DTO_VereinType.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using QVRFormat::TDateTime;

TDateTime tag(int m, int t) { return QVRFormat::fromQDate(QDate(2015, m, t)); }

long long cent(double betrag) { return std::llround(betrag * 100.0); }

TEST(BuchungBOGruppenTest, AccountGroupsByNumberRange)
{
    const struct
    {
        int nummer;
        int gruppe;
    } faelle[] = {{0, 9},   {1, 9},   {99, 9},  {100, 1}, {199, 1}, {200, 2},  {259, 2},  {260, 3},
                  {279, 3}, {280, 4}, {499, 4}, {500, 5}, {599, 5}, {600, 6},  {899, 6},  {900, -1},
                  {989, -1}, {990, 7}, {991, -1}, {999, -1}, {-1, -1}};
    for (const auto &f : faelle)
        EXPECT_EQ(BuchungBO::getKontoGroupID(f.nummer), f.gruppe) << "Konto " << f.nummer;
}

class BuchungBOTest : public ::testing::Test
{
protected:
    static constexpr int kVerein = 15345678;
    static constexpr int kAnderer = 15999999;

    void SetUp() override
    {
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        verein(kVerein, "12-3456-78");
        verein(kAnderer, "99-9999-99");
        QVRVerein = VereinBO::getInstance()->getVerein(kVerein);
        bo = BuchungBO::getInstance();
        journal();
    }

    void TearDown() override { umgebung.reset(); }

    static void verein(int id, const QString &nummer)
    {
        auto v = std::make_shared<VereinDTO>();
        v->ID = id;
        v->Name = QStringLiteral("Musikverein Nord");
        v->Nummer = nummer;
        v->RegisterJahr = 2015;
        v->VereinType = std::make_shared<VereinTypeDTO>(1, QString());
        VereinBO::getInstance()->insertVerein(v);
    }

    std::shared_ptr<BuchungDTO> buchen(int id, TDateTime datum, double betrag, int f, int g, int s = 0,
                                       double sBetrag = 0, int fBuchung = -1, int info = 0, int verein = kVerein)
    {
        auto b = std::make_shared<BuchungDTO>();
        b->ID = id;
        b->BelegNr = id;
        b->Datum = datum;
        b->Betrag = betrag;
        b->FKontoNr = f;
        b->GKontoNr = g;
        b->SKontoNR = s;
        b->SBetrag = sBetrag;
        b->FBuchungID = fBuchung;
        b->IsInfo = info;
        b->InventarID = -1;
        b->InventarZweck = -1;
        b->SpendenQuittungID = -1;
        b->VereinID = verein;
        bo->insertBuchung(b);
        return b;
    }

    void journal()
    {
        buchen(1, tag(1, 1), 500.00, 100, 999);                // opening cash
        buchen(2, tag(1, 1), 1234.56, 110, 999);               // opening bank
        buchen(3, tag(2, 3), 119.00, 100, 510, 910, 19.00);    // income, 19 % VAT
        buchen(4, tag(2, 10), -59.50, 110, 650, 930, -9.50);   // expense, input tax
        buchen(5, tag(3, 1), -200.00, 100, 110, 0, 0, 6);      // transfer cash -> bank
        buchen(6, tag(3, 1), 200.00, 110, 100, 0, 0, 5);       // its counter booking
        buchen(7, tag(3, 5), -100.00, 110, 720, 944, -19.00, 8); // reverse charge
        buchen(8, tag(3, 5), -19.00, 110, 720, 936, -19.00, 7, 1); // its generated tax booking
        buchen(9, tag(4, 2), -30.25, 100, 230);                // expense area I
        buchen(10, tag(4, 2), 1000.00, 100, 510, 0, 0, -1, 0, kAnderer); // another club-year
    }

    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
    BuchungBO *bo = nullptr;
};

TEST_F(BuchungBOTest, BalancesOfCashAndBank)
{
    // cash: 500.00 + 119.00 - 200.00 - 30.25
    EXPECT_EQ(cent(bo->getGesamteSaldo(kVerein, 100)), 38875);
    // bank: 1234.56 - 59.50 + 200.00 - 100.00 (the tax booking is information only)
    EXPECT_EQ(cent(bo->getGesamteSaldo(kVerein, 110)), 127506);
    // bank up to the counter booking: 1234.56 - 59.50 + 200.00
    EXPECT_EQ(cent(bo->getLineSaldo(kVerein, 110, 6)), 137506);
    EXPECT_EQ(cent(bo->getGesamteSaldo(kAnderer, 100)), 100000);
    EXPECT_EQ(cent(bo->getGesamteSaldo(kVerein, 120)), 0);

    const TDTOList<BuchungDTO> liste = bo->getBuchungList(kVerein);
    EXPECT_EQ(liste.count(), 9);
    EXPECT_EQ(cent(BuchungBO::getFinanzKontoSaldo(100, liste)), 38875);
    EXPECT_EQ(cent(BuchungBO::getFinanzKontoSaldo(110, liste)), 127506);
}

TEST_F(BuchungBOTest, OpeningBookingAndUsedAccounts)
{
    const auto eroeffnung = bo->getEroeffenungsbuchung(kVerein, 110);
    ASSERT_TRUE(eroeffnung);
    EXPECT_EQ(eroeffnung->ID, 2);
    EXPECT_EQ(cent(eroeffnung->Betrag), 123456);
    EXPECT_FALSE(bo->getEroeffenungsbuchung(kVerein, 120));
    EXPECT_FALSE(bo->getEroeffenungsbuchung(kAnderer, 100));

    const QStringList eigen = bo->getEigenKontoplan(kVerein);
    for (const char *nummer : {"999", "510", "650", "110", "720", "230", "100", "910", "930", "944", "936"})
        EXPECT_TRUE(eigen.contains(QString::fromLatin1(nummer))) << nummer;
    EXPECT_FALSE(eigen.contains(QStringLiteral("120")));
}

TEST_F(BuchungBOTest, TaxSumsForwardToTheJournal)
{
    EXPECT_EQ(cent(bo->getSteuerVonSKontoNr(kVerein, 910, tag(1, 1), tag(12, 31))), 1900);
    EXPECT_EQ(cent(bo->getSteuerVonSKontoNr(kVerein, 936, tag(1, 1), tag(12, 31))), -1900);
    EXPECT_EQ(cent(bo->getSteuerVonSKontoNr(kVerein, 910, tag(3, 1), tag(12, 31))), 0);
    EXPECT_EQ(cent(bo->BetragVonSKontoNr(kVerein, 930, tag(1, 1), tag(12, 31))), -5950);
}

TEST_F(BuchungBOTest, DeletingABookingTakesItsTaxBookingSharesAndReceiptAlong)
{
    BetriebWirtschaftBO *bw = BetriebWirtschaftBO::getInstance();
    bw->insertAbrechnung(std::make_shared<AbrechnungDTO>(1, 12, QStringLiteral("Teil"), 7, -60.00, kVerein));
    bw->insertAbrechnung(std::make_shared<AbrechnungDTO>(2, 13, QStringLiteral("Rest"), 7, -40.00, kVerein));
    bw->insertAbrechnung(std::make_shared<AbrechnungDTO>(3, 12, QStringLiteral("andere"), 4, -59.50, kVerein));
    auto quittung = std::make_shared<SpendQuittungDTO>();
    quittung->ID = 1;
    quittung->BuchungID = 7;
    quittung->SpenderID = -1;
    quittung->VereinID = kVerein;
    SpendBO::getInstance()->insertSpendQuittung(quittung);

    bo->deleteBuchung(kVerein, 7);

    EXPECT_FALSE(bo->getBuchung(kVerein, 7));
    EXPECT_FALSE(bo->getBuchung(kVerein, 8)) << "the generated tax booking must go with its booking";
    EXPECT_EQ(cent(bo->getSteuerVonSKontoNr(kVerein, 936, tag(1, 1), tag(12, 31))), 0);
    EXPECT_EQ(bw->getAbrechnungListByBuchungID(kVerein, 7).count(), 0);
    EXPECT_EQ(bw->getAbrechnungListByBuchungID(kVerein, 4).count(), 1);
    EXPECT_FALSE(SpendBO::getInstance()->getSpendQuittung(kVerein, 1));
    // bank: 1234.56 - 59.50 + 200.00
    EXPECT_EQ(cent(bo->getGesamteSaldo(kVerein, 110)), 137506);
    EXPECT_EQ(bo->getBuchungList(kVerein).count(), 7);
}

TEST_F(BuchungBOTest, DeletingATaxBookingOrATransferLeavesTheOtherBooking)
{
    // The booking window replaces a tax booking while it changes its booking.
    bo->deleteBuchung(kVerein, 8);
    EXPECT_TRUE(bo->getBuchung(kVerein, 7));
    EXPECT_FALSE(bo->getBuchung(kVerein, 8));

    // A counter booking is a booking of its own; the booking window deletes it itself.
    bo->deleteBuchung(kVerein, 5);
    EXPECT_FALSE(bo->getBuchung(kVerein, 5));
    EXPECT_TRUE(bo->getBuchung(kVerein, 6));
    EXPECT_EQ(bo->getBuchungList(kVerein).count(), 7);
}

TEST_F(BuchungBOTest, AFailedDeleteKeepsEverything)
{
    BetriebWirtschaftBO *bw = BetriebWirtschaftBO::getInstance();
    bw->insertAbrechnung(std::make_shared<AbrechnungDTO>(1, 12, QStringLiteral("Teil"), 7, -100.00, kVerein));
    db.exec(QStringLiteral("CREATE EXCEPTION TEST_GESPERRT 'gesperrt'"));
    db.exec(QStringLiteral("CREATE TRIGGER TEST_KEIN_LOESCHEN FOR BUCHUNG BEFORE DELETE AS "
                           "BEGIN IF (OLD.ID = 7) THEN EXCEPTION TEST_GESPERRT; END"));

    EXPECT_ANY_THROW(bo->deleteBuchung(kVerein, 7));

    EXPECT_TRUE(bo->getBuchung(kVerein, 7));
    EXPECT_TRUE(bo->getBuchung(kVerein, 8));
    EXPECT_EQ(bw->getAbrechnungListByBuchungID(kVerein, 7).count(), 1);
}

TEST_F(BuchungBOTest, DeletingACostCentreTakesItsPlanLinesButNotItsShares)
{
    BetriebWirtschaftBO *bw = BetriebWirtschaftBO::getInstance();
    auto kostenstelle = std::make_shared<KostenstelleDTO>();
    kostenstelle->ID = bw->getNextKostenstelleID(kVerein);
    kostenstelle->Nummer = 12;
    kostenstelle->Bezeichnung = QStringLiteral("Sommerfest");
    kostenstelle->GKostenstelleNmmer = -1;
    kostenstelle->GVereinID = -1;
    kostenstelle->VereinID = kVerein;
    bw->insertKostenstelle(kostenstelle);
    for (int jahr : {2014, 2015}) {
        auto plan = std::make_shared<PlanungDTO>();
        plan->ID = bw->getNextPlanungID(kVerein);
        plan->Jahr = jahr;
        plan->KontoNummer = 510;
        plan->KostenstelleNummer = 12;
        plan->PlanBetrag = 100;
        plan->VereinID = kVerein;
        bw->insertPlanung(plan);
    }
    bw->insertAbrechnung(std::make_shared<AbrechnungDTO>(1, 12, QStringLiteral("Teil"), 3, 119.00, kVerein));

    bw->deleteKostenstelle(kVerein, kostenstelle->ID);

    EXPECT_FALSE(bw->getKostenstelleByNummer(kVerein, 12));
    EXPECT_EQ(bw->getPlanungList(kVerein).count(), 0);
    EXPECT_EQ(bw->getAbrechnungListByKostenstelleNr(kVerein, 12).count(), 1);
}

} // namespace
