#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"

#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/VereinUebernahme.h"
#include "platform/format/QVRFormat.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_VereinDaten.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QVRFormat::TDateTime tag(int j, int m, int t) { return QVRFormat::fromQDate(QDate(j, m, t)); }

constexpr int kZiel = 15345678;

class UebernahmeInventarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());

        auto v = std::make_shared<VereinDTO>();
        v->ID = kZiel;
        v->Name = "Schützenverein Am Rhein";
        v->Nummer = "12-3456-78";
        v->RegisterJahr = 2015;
        v->VereinType = std::make_shared<VereinTypeDTO>(1, QString());
        VereinBO::getInstance()->insertVerein(v);
        QVRVerein = VereinBO::getInstance()->getVerein(kZiel);
    }

    void TearDown() override
    {
        umgebung.reset();
    }

    // Club-year 2014 with three assets at the end of the year.
    static VereinDatenDTO vorjahr()
    {
        VereinDatenDTO d;
        d.DateiVersion = 32;
        d.Verein->ID = 14345678;
        d.Verein->Nummer = "12-3456-78";
        d.Verein->RegisterJahr = 2014;
        d.Verein->VereinType = std::make_shared<VereinTypeDTO>(1, QString());

        // Linear, 1200 bought 1 July 2014 for 3 years: 200 in 2014, 1000 left.
        auto tribuene = std::make_shared<InventarDTO>();
        tribuene->ID = 7;
        tribuene->Nummer = 400;
        tribuene->TeilNr = 2;
        tribuene->Beschreibung = "Tribüne";
        tribuene->AFA = 33.33;
        tribuene->Jahre = 3;
        tribuene->AbschreibungArt = 1;
        tribuene->ABetrag = 1200;
        tribuene->ADatum = tag(2014, 7, 1);
        tribuene->BDatum = tag(2014, 1, 1);
        tribuene->ZBetrag = 1200;
        tribuene->ZDatum = tag(2014, 7, 1);
        tribuene->Abschreibung = 200;
        tribuene->EBetrag = 1000;
        tribuene->EDatum = tag(2014, 12, 31);
        tribuene->InventarAltID = -1;
        tribuene->InventarGroupID = 7;
        tribuene->VereinID = d.Verein->ID;

        auto verkauft = std::make_shared<InventarDTO>(*tribuene);
        verkauft->ID = 8;
        verkauft->Nummer = 410;
        verkauft->Verkauft = 1;
        verkauft->VBetrag = 1000;
        verkauft->VDatum = tag(2014, 11, 3);
        verkauft->EBetrag = 0;

        // Bought 1 March 2014 for one year and written off within 2014.
        auto beamer = std::make_shared<InventarDTO>(*tribuene);
        beamer->ID = 9;
        beamer->Nummer = 420;
        beamer->TeilNr = 1;
        beamer->Jahre = 1;
        beamer->ABetrag = 600;
        beamer->ADatum = tag(2014, 3, 1);
        beamer->ZBetrag = 600;
        beamer->ZDatum = tag(2014, 3, 1);
        beamer->Abschreibung = 600;
        beamer->EBetrag = 0;

        for (const auto &i : {tribuene, verkauft, beamer})
            d.InventarList.add(QString::number(i->ID), i);
        return d;
    }

    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
};

TEST_F(UebernahmeInventarTest, CarriesUnsoldAssetsWithTheNewYearsFigures)
{
    ASSERT_EQ(VereinUebernahme::uebernehmen(kZiel, vorjahr(), nullptr), QString());

    InventarBO *bo = InventarBO::getInstance();
    EXPECT_EQ(bo->getInventarList(kZiel).count(), 2);
    EXPECT_FALSE(bo->getInventarByAltID(kZiel, 8)); // sold

    const auto i = bo->getInventarByAltID(kZiel, 7);
    ASSERT_TRUE(i);
    EXPECT_NE(i->ID, 7);
    EXPECT_EQ(i->TeilNr, 2);
    EXPECT_EQ(i->VereinID, kZiel);
    EXPECT_EQ(i->Nummer, 400);
    EXPECT_EQ(i->Beschreibung, "Tribüne");
    EXPECT_DOUBLE_EQ(i->AFA, 33.33);
    EXPECT_EQ(i->InventarGroupID, 7);
    EXPECT_DOUBLE_EQ(i->ABetrag, 1200.0);
    EXPECT_EQ(i->ADatum, tag(2014, 7, 1));
    EXPECT_DOUBLE_EQ(i->BBetrag, 1000.0);
    EXPECT_EQ(i->BDatum, tag(2015, 1, 1));
    EXPECT_EQ(i->EDatum, tag(2015, 12, 31));
    EXPECT_EQ(i->ZBetrag, 0.0);
    EXPECT_EQ(i->ZDatum, 0.0);
    EXPECT_EQ(i->SBetrag, 0.0);
    EXPECT_EQ(i->VBetrag, 0.0);
    EXPECT_EQ(i->Verkauft, 0);
    // 2015: remaining life (3 - 1) * 12 + 7 - 1 = 30 months, 12 of them: 1000 * 12 / 30 = 400.
    EXPECT_DOUBLE_EQ(i->Abschreibung, 400.0);
    EXPECT_DOUBLE_EQ(i->EBetrag, 600.0);

    // Written off in 2014: nothing left to depreciate.
    const auto beamer = bo->getInventarByAltID(kZiel, 9);
    ASSERT_TRUE(beamer);
    EXPECT_EQ(beamer->BBetrag, 0.0);
    EXPECT_EQ(beamer->Abschreibung, 0.0);
    EXPECT_EQ(beamer->EBetrag, 0.0);
}

TEST_F(UebernahmeInventarTest, SecondTakeoverUpdatesAndKeepsTheYearsAddition)
{
    InventarBO *bo = InventarBO::getInstance();
    ASSERT_EQ(VereinUebernahme::uebernehmen(kZiel, vorjahr(), nullptr), QString());
    auto i = bo->getInventarByAltID(kZiel, 7);
    ASSERT_TRUE(i);
    const int id = i->ID;
    i->ZBetrag = 300;
    i->ZDatum = tag(2015, 7, 1);
    bo->updateInventar(i);

    ASSERT_EQ(VereinUebernahme::uebernehmen(kZiel, vorjahr(), nullptr), QString());

    EXPECT_EQ(bo->getInventarList(kZiel).count(), 2);
    i = bo->getInventarByAltID(kZiel, 7);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->ID, id);
    EXPECT_DOUBLE_EQ(i->ZBetrag, 300.0);
    EXPECT_EQ(i->ZDatum, tag(2015, 7, 1));
    // 400 on the start value plus the addition: rest 24 months, 6 of them: 300 * 6 / 24 = 75.
    EXPECT_DOUBLE_EQ(i->Abschreibung, 475.0);
    // 1000 + 300 - 475
    EXPECT_DOUBLE_EQ(i->EBetrag, 825.0);
}

TEST_F(UebernahmeInventarTest, FiguresBelongToTheTargetYearWhateverClubYearIsCurrent)
{
    // The previous year still current: its register year must not count as the target's.
    auto alt = std::make_shared<VereinDTO>(*QVRVerein);
    alt->ID = 14345678;
    alt->RegisterJahr = 2014;
    QVRVerein = alt;

    ASSERT_EQ(VereinUebernahme::uebernehmen(kZiel, vorjahr(), nullptr), QString());

    InventarBO *bo = InventarBO::getInstance();
    const auto i = bo->getInventarByAltID(kZiel, 7);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->BDatum, tag(2015, 1, 1));
    EXPECT_DOUBLE_EQ(i->EBetrag, 600.0);
    // Taken as bought in the current year, it would end the year at 600 again.
    const auto beamer = bo->getInventarByAltID(kZiel, 9);
    ASSERT_TRUE(beamer);
    EXPECT_EQ(beamer->EBetrag, 0.0);
}

} // namespace
