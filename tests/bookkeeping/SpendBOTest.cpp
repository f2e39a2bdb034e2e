#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"

#include <gtest/gtest.h>

namespace {

class SpendBOTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        auto v = std::make_shared<VereinDTO>();
        v->ID = kVerein;
        v->Name = "Chorverein";
        v->Nummer = "12-3456-78";
        v->RegisterJahr = 2015;
        v->VereinType = std::make_shared<VereinTypeDTO>(1, QString());
        VereinBO::getInstance()->insertVerein(v);
        QVRVerein = VereinBO::getInstance()->getVerein(kVerein);
        bo = SpendBO::getInstance();
    }

    std::shared_ptr<SpenderDTO> spender(const QString &name, const QString &vorname)
    {
        auto s = std::make_shared<SpenderDTO>();
        s->ID = bo->getNextSpenderID(kVerein);
        s->SpenderNr = SpendBO::getSpenderNummer(2015, s->ID);
        s->Name = name;
        s->Vorname = vorname;
        s->AdresseID = 100 + s->ID;
        s->VereinID = kVerein;
        bo->insertSpender(s);
        return s;
    }

    static constexpr int kVerein = 15123456;
    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
    SpendBO *bo = nullptr;
};

TEST_F(SpendBOTest, DonorNumberFollowsYearAndID)
{
    EXPECT_EQ(SpendBO::getSpenderNummer(2015, 12), 201500012);
}

TEST_F(SpendBOTest, SearchByNameOrNumber)
{
    const auto mueller = spender("Müller", "Anna");
    const auto obrien = spender("O'Brien", "Sean");

    EXPECT_EQ(bo->sucheSpender(kVerein, " Müller ", "Anna"), mueller->ID);
    EXPECT_EQ(bo->sucheSpender(kVerein, "O'Brien", "Sean"), obrien->ID);
    EXPECT_EQ(bo->sucheSpender(kVerein, "Müller", "Berta"), -1);
    EXPECT_EQ(bo->sucheSpender(kVerein, "müller", "Anna"), -1);

    EXPECT_EQ(bo->sucheSpender(kVerein, obrien->ID), obrien->ID);
    EXPECT_EQ(bo->sucheSpender(kVerein, obrien->SpenderNr), obrien->ID);
    EXPECT_EQ(bo->sucheSpender(kVerein, 987), -1);
}

TEST_F(SpendBOTest, DeletingABookedReceiptClearsTheBookingsLink)
{
    const auto s = spender("Meier", "Otto");
    BuchungBO *buchungen = BuchungBO::getInstance();

    auto quittung = std::make_shared<SpendQuittungDTO>();
    quittung->ID = bo->getNextSpendQuittungID(kVerein);
    quittung->SpendArt = 1;
    quittung->Betrag = 50;
    quittung->SpenderID = s->ID;
    quittung->VereinID = kVerein;

    auto buchung = std::make_shared<BuchungDTO>();
    buchung->ID = buchungen->getNextBuchungID(kVerein);
    buchung->Betrag = 50;
    buchung->FKontoNr = 100;
    buchung->GKontoNr = 210;
    buchung->FBuchungID = -1;
    buchung->InventarID = -1;
    buchung->SpendenQuittungID = quittung->ID;
    buchung->VereinID = kVerein;
    buchungen->insertBuchung(buchung);
    quittung->BuchungID = buchung->ID;
    bo->insertSpendQuittung(quittung);

    // A second receipt without a booking.
    auto frei = std::make_shared<SpendQuittungDTO>(*quittung);
    frei->ID = bo->getNextSpendQuittungID(kVerein);
    frei->BuchungID = -1;
    bo->insertSpendQuittung(frei);

    bo->deleteSpendQuittung(kVerein, quittung->ID);
    EXPECT_FALSE(bo->getSpendQuittung(kVerein, quittung->ID));
    EXPECT_EQ(buchungen->getBuchung(kVerein, buchung->ID)->SpendenQuittungID, -1);

    bo->deleteSpendQuittung(kVerein, frei->ID);
    EXPECT_FALSE(bo->getSpendQuittung(kVerein, frei->ID));
    EXPECT_EQ(bo->getSpendQuittungListe(kVerein, s->ID).count(), 0);
}

} // namespace
