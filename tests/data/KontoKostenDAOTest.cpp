// Accounts, chart templates, cost centres, settlements and budget lines
// against a level-32 database; the fixture is written through the DAOs.
#include "DAO2Vereinsjahr.h"

#include "data/DBX_DAO_Abrechnung.h"
#include "data/DBX_DAO_Buchung.h"
#include "data/DBX_DAO_EuerKonto.h"
#include "data/DBX_DAO_Konto.h"
#include "data/DBX_DAO_KontoPlan.h"
#include "data/DBX_DAO_Kostenstelle.h"
#include "data/DBX_DAO_Planung.h"

#include <gtest/gtest.h>

namespace {

// The caller picks ID, number, title and club-year; the rest is the same for every account. The
// fixed share 75 and tax account 930 serve later as marks: the first test finds them again in a
// row the update has copied.
std::shared_ptr<KontoDTO> konto(int id, int nummer, const QString &titel, int verein)
{
    auto k = std::make_shared<KontoDTO>();
    k->ID = id;
    k->Nummer = nummer;
    k->Bezeichnung = titel;
    k->IAnteil = 25;
    k->VAnteil = 75;
    k->USTKonto = 910;
    k->USTProzent = 19;
    k->VSTKonto = 930;
    k->VSTProzent = 19;
    k->KontoGroup = std::make_shared<KontoGroupDTO>(6, QString());
    k->SollDrucken = 1;
    k->VereinID = verein;
    return k;
}

// f, g and s fill the three account numbers of a booking, and these plus the amount are what the
// queries under test work on. The date is the same for all bookings, so no result here can depend
// on it.
std::shared_ptr<BuchungDTO> buchung(int id, int verein, int f, int g, int s, double betrag)
{
    auto b = std::make_shared<BuchungDTO>();
    b->ID = id;
    b->Datum = datum("01.06.2015");
    b->Betrag = betrag;
    b->FKontoNr = f;
    b->GKontoNr = g;
    b->SKontoNR = s;
    b->FBuchungID = b->InventarID = b->InventarZweck = b->SpendenQuittungID = -1;
    b->VereinID = verein;
    return b;
}

class KontoKostenDAOTest : public ::testing::Test
{
protected:
    // db has to stay the first member: the DAOs below are built from db.database(), and C++
    // initialises members in the order of their declaration and destroys them in reverse.
    VereinsjahrDatenbank db{7, 8};
    TKontoDBXDAO konten{db.database()};
    TBuchungDBXDAO buchungen{db.database()};
};

// Two club-years share one table, and each step updates one of them and then looks at both.
// Accounts are found by club-year and number, so a correction that forgot the club-year in its
// condition would show up in the other one.
TEST_F(KontoKostenDAOTest, TitleCorrectionsStayInTheLoadedClubYear)
{
    // Both club-years hold the old titles; 7 lacks account 718, 8 has it.
    for (int verein : {7, 8}) {
        TDTOList<KontoDTO> liste;
        // The count restarts for each club-year: 7 gets the IDs 1 to 6, 8 gets 1 to 7. An ID is
        // therefore unique only together with its club-year, and the ID expected for the new
        // account 718 depends on this.
        int id = 0;
        for (int nummer : {614, 713, 714, 716, 717, 724})
            liste.add(QString::number(nummer), konto(++id, nummer, QStringLiteral("alt %1").arg(nummer), verein));
        if (verein == 8)
            liste.add(QStringLiteral("718"), konto(++id, 718, QStringLiteral("alt 718"), verein));
        konten.insert(liste);
    }

    // With 20 the six old titles are replaced and the missing account 718 is added, both for
    // club-year 7 only.
    konten.updateKontoTable(7, 20);
    EXPECT_EQ(QStringLiteral("Freibeträge § 3 Nr.26,26a /26b EStG"), konten.getKontoByNummer(7, 614)->Bezeichnung);
    EXPECT_EQ(QStringLiteral("Geschenke §4Abs.5 Nr.1 S. 1 EStG"), konten.getKontoByNummer(7, 713)->Bezeichnung);
    EXPECT_EQ(QStringLiteral("Geschenke §4Abs.5 Nr.1 S. 2"), konten.getKontoByNummer(7, 714)->Bezeichnung);
    EXPECT_EQ(QStringLiteral("Bewirt. §4Abs.5 Nr.2 S. 1 EStG"), konten.getKontoByNummer(7, 716)->Bezeichnung);
    EXPECT_EQ(QStringLiteral("Bewirt. §4Abs.5 Nr.2 S. 1 EStG"), konten.getKontoByNummer(7, 717)->Bezeichnung);
    EXPECT_EQ(QStringLiteral("Bewirt. §4Abs. 5 .Nr5 EStG"), konten.getKontoByNummer(7, 724)->Bezeichnung);
    // 718 is a copy of 716 with its own ID from the generator (which stood at 6).
    auto k718 = konten.getKontoByNummer(7, 718);
    // ASSERT ends the test here if the account is missing; with EXPECT the next lines would
    // dereference an empty pointer.
    ASSERT_TRUE(k718);
    EXPECT_EQ(QStringLiteral("Kranz und Grabgebinde"), k718->Bezeichnung);
    EXPECT_EQ(7, k718->ID);
    // 75 and 930 were set by konto() on account 716, so finding them here shows that more than the
    // title was written to the copy.
    EXPECT_EQ(75, k718->VAnteil);
    EXPECT_EQ(930, k718->VSTKonto);
    // The other club-year is not touched.
    EXPECT_EQ(QStringLiteral("alt 614"), konten.getKontoByNummer(8, 614)->Bezeichnung);
    EXPECT_EQ(QStringLiteral("alt 718"), konten.getKontoByNummer(8, 718)->Bezeichnung);

    // 21: only account 718 of the loaded club-year, retitled in place.
    konten.updateKontoTable(8, 21);
    EXPECT_EQ(QStringLiteral("alt 614"), konten.getKontoByNummer(8, 614)->Bezeichnung);
    EXPECT_EQ(QStringLiteral("Kranz und Grabgebinde"), konten.getKontoByNummer(8, 718)->Bezeichnung);
    // Still the seven accounts inserted above: an existing 718 is renamed, and no second one is
    // added.
    EXPECT_EQ(7, konten.getKontoListe(8).count());

    // 22 and above change nothing.
    konten.updateKontoTable(8, 22);
    EXPECT_EQ(QStringLiteral("alt 614"), konten.getKontoByNummer(8, 614)->Bezeichnung);
}

TEST_F(KontoKostenDAOTest, AccountsByNumberCodeAndUse)
{
    // The first and third account agree in ID and number and differ only in club-year and title,
    // so the title tells which row a lookup has hit.
    konten.insert(konto(1, 400, QStringLiteral("Beiträge"), 7));
    konten.insert(konto(2, 410, QStringLiteral("Spenden"), 7));
    konten.insert(konto(1, 400, QStringLiteral("Beiträge 8"), 8));
    EXPECT_EQ(QStringLiteral("Beiträge"), konten.getKontoByNummer(7, 400)->Bezeichnung);
    EXPECT_FALSE(konten.getKontoByNummer(7, 500));

    const TDTOList<KontoDTO> liste = konten.getKontoListe(7);
    ASSERT_EQ(2, liste.count());
    // This list is keyed by the account number as text, not by the ID.
    EXPECT_EQ(QStringLiteral("Spenden"), liste.find(QStringLiteral("410"))->Bezeichnung);

    // A code with an apostrophe, account 400 mapped to it twice: listed once.
    TEuerKontoDBXDAO euer(db.database());
    // The apostrophe would end a quoted SQL literal early if the code were pasted into the
    // statement, so it has to arrive as plain data both when writing and when reading.
    euer.insertEuerKontoMap(QStringLiteral("60'01"), 400, 7);
    euer.insertEuerKontoMap(QStringLiteral("60'01"), 400, 7);
    euer.insertEuerKontoMap(QStringLiteral("60'01"), 400, 8);
    const TDTOList<KontoDTO> gemappt = konten.getKontoListe(QStringLiteral("60'01"), 7);
    ASSERT_EQ(1, gemappt.count());
    EXPECT_EQ(QStringLiteral("400"), gemappt.key(0));
    // "60" is only the beginning of the stored code; the code has to match as a whole.
    EXPECT_EQ(0, konten.getKontoListe(QStringLiteral("60"), 7).count());

    // Club-year 7 uses 100 twice and 110 once as first account, which must give two entries. The
    // booking of club-year 8 has three numbers of its own (120, 500, 930), so a missing filter
    // would be seen in each of the lists.
    buchungen.insert(buchung(1, 7, 100, 400, 910, 10));
    buchungen.insert(buchung(2, 7, 110, 400, 0, 10));
    buchungen.insert(buchung(3, 7, 100, 410, 910, 10));
    buchungen.insert(buchung(1, 8, 120, 500, 930, 10));
    QStringList f = konten.getBenutztFKonto(7), g = konten.getBenutztGKonto(7), s = konten.getBenutztSKonto(7);
    // Sorted here because the test does not demand an order from the DAO. The entries are strings,
    // so this is text order.
    f.sort();
    g.sort();
    s.sort();
    EXPECT_EQ(QStringList({"100", "110"}), f);
    EXPECT_EQ(QStringList({"400", "410"}), g);
    // The 0 of booking 2 is reported like any other number; callers have to expect it in the list.
    EXPECT_EQ(QStringList({"0", "910"}), s);

    // Update of a list, delete by number and of a whole club-year.
    auto k400 = konten.getKontoByNummer(7, 400);
    k400->Bezeichnung = QStringLiteral("Mitgliedsbeiträge");
    TDTOList<KontoDTO> aenderung;
    aenderung.add(QStringLiteral("400"), k400);
    // Account 999 has no row. The update of the list must change 400 and must not create the
    // unknown one.
    aenderung.add(QStringLiteral("999"), konto(99, 999, QStringLiteral("fehlt"), 7));
    konten.update(aenderung);
    EXPECT_EQ(QStringLiteral("Mitgliedsbeiträge"), konten.getKontoByNummer(7, 400)->Bezeichnung);
    EXPECT_EQ(QStringLiteral("Beiträge 8"), konten.getKontoByNummer(8, 400)->Bezeichnung);
    EXPECT_FALSE(konten.getKontoByNummer(7, 999));
    konten.deleteByNummer(7, 410);
    EXPECT_EQ(1, konten.getKontoListe(7).count());
    konten.deleteKonto(7);
    EXPECT_EQ(0, konten.getKontoListe(7).count());
    EXPECT_EQ(1, konten.getKontoListe(8).count());
}

TEST_F(KontoKostenDAOTest, ChartTemplateBecomesAccountsOfTheClubYear)
{
    TKontoPlanDBXDAO plan(db.database());
    const int vorlage = db.count(QStringLiteral("SELECT COUNT(*) FROM KONTO_PLAN WHERE VEREIN_TYPE_ID = 1"));
    // With an empty template the comparisons below would hold as 0 == 0 and prove nothing.
    ASSERT_GT(vorlage, 0);
    const TDTOList<KontoDTO> liste = plan.getKontoListe(7, 1);
    ASSERT_EQ(vorlage, liste.count());
    for (const auto &[key, k] : liste) {
        EXPECT_EQ(7, k->VereinID);
        // Here the key is the ID, unlike the list of the account DAO, which is keyed by number.
        EXPECT_EQ(QString::number(k->ID), key);
    }
    // The new club-year takes the list as its chart.
    konten.insert(liste);
    EXPECT_EQ(vorlage, konten.getKontoListe(7).count());
    // Only a lower bound, since the template IDs may have gaps and the generator may then stand
    // above the number of rows.
    EXPECT_GE(db.generator(QStringLiteral("KONTO"), 7), vorlage);
    EXPECT_EQ(0, plan.getKontoListe(7, 999).count());
}

TEST_F(KontoKostenDAOTest, CostCentresInNumberOrder)
{
    TKostenstelleDBXDAO dao(db.database());
    // Inserted as 20, 5, 10, so neither insertion order nor ID order gives the expected result.
    for (auto [id, nummer] : {std::pair{1, 20}, {2, 5}, {3, 10}}) {
        auto k = std::make_shared<KostenstelleDTO>();
        k->ID = id;
        k->Nummer = nummer;
        k->Bezeichnung = QStringLiteral("KSt %1").arg(nummer);
        k->DatumBegin = datum("01.01.2015");
        k->DatumEnde = datum("31.12.2015");
        k->GKostenstelleNmmer = -1;
        k->GVereinID = 7;
        k->VereinID = 7;
        dao.insert(k);
    }
    const TDTOList<KostenstelleDTO> liste = dao.getKostenstelleListe(7);
    ASSERT_EQ(3, liste.count());
    // The key is number and title joined by a blank. Sorted as text the keys would run 10, 20, 5;
    // the list has to follow the numeric value instead.
    EXPECT_EQ(QStringLiteral("5 KSt 5"), liste.key(0));
    EXPECT_EQ(QStringLiteral("10 KSt 10"), liste.key(1));
    EXPECT_EQ(QStringLiteral("20 KSt 20"), liste.key(2));

    auto k = dao.getKostenstelleByNummer(7, 10);
    ASSERT_TRUE(k);
    // Number 10 belongs to ID 3. The calls below take the ID, the one above takes the number, and
    // mixing them up would find nothing.
    EXPECT_EQ(3, k->ID);
    k->Bezeichnung = QStringLiteral("Jugend");
    dao.update(k);
    EXPECT_EQ(QStringLiteral("Jugend"), dao.getKostenstelle(7, 3)->Bezeichnung);
    dao.deleteKostenstelle(7, 3);
    EXPECT_FALSE(dao.getKostenstelle(7, 3));
}

// A share names a booking, the booking names the counter account, and the chart gives that account
// its title. The balances of a cost centre are built along this path, with the club-year needed at
// every step.
TEST_F(KontoKostenDAOTest, SettlementsSumPerCounterAccount)
{
    konten.insert(konto(1, 400, QStringLiteral("Beiträge"), 7));
    konten.insert(konto(2, 410, QStringLiteral("Spenden"), 7));
    // A plain join on the account number would meet booking 3 once per chart row and report 160
    // instead of 80.
    konten.insert(konto(3, 410, QStringLiteral("Spenden doppelt"), 7));
    buchungen.insert(buchung(1, 7, 100, 400, 0, 100));
    buchungen.insert(buchung(2, 7, 100, 400, 0, 50));
    buchungen.insert(buchung(3, 7, 100, 410, 0, 80));
    buchungen.insert(buchung(4, 7, 100, 500, 0, 30));
    // Same ID as booking 1 but counter account 410: a join without the club-year would add shares
    // of booking 1 to the wrong account.
    buchungen.insert(buchung(1, 8, 100, 410, 0, 999));

    TAbrechnungDBXDAO dao(db.database());
    TDTOList<AbrechnungDTO> anteile;
    // cost centre 5: 400 -> 60 + 50, 410 -> 80; cost centre 6: 400 -> 40; club-year 8 on the same IDs.
    for (auto [id, kst, buchungID, betrag, verein] :
         {std::tuple{1, 5, 1, 60.0, 7}, {2, 6, 1, 40.0, 7}, {3, 5, 2, 50.0, 7}, {4, 5, 3, 80.0, 7}, {1, 5, 1, 999.0, 8}}) {
        auto a = std::make_shared<AbrechnungDTO>();
        a->ID = id;
        a->KostenstelleNummer = kst;
        a->BuchungID = buchungID;
        a->Betrag = betrag;
        a->Bemerkung = QStringLiteral("Anteil");
        a->VereinID = verein;
        // Key "1" is added twice, once for each club-year, and the list has to keep both entries,
        // as the checks on club-year 8 show.
        anteile.add(QString::number(id), a);
    }
    dao.insert(anteile);
    // One insert call carried rows of two club-years; each generator must end at the highest ID of
    // its own year.
    EXPECT_EQ(4, db.generator(QStringLiteral("ABRECHNUNG"), 7));
    EXPECT_EQ(1, db.generator(QStringLiteral("ABRECHNUNG"), 8));

    const TDTOList<PlanungDTO> salden = dao.getSaldoList(7, 5);
    ASSERT_EQ(2, salden.count());
    const auto s400 = salden.find(QStringLiteral("400")), s410 = salden.find(QStringLiteral("410"));
    ASSERT_TRUE(s400 && s410);
    EXPECT_EQ(110.00, s400->PlanBetrag);  // 60 + 50
    EXPECT_EQ(QStringLiteral("Beiträge"), s400->Bemerkung);
    // In these balance rows ID and Jahr both carry the account number, not a record ID or a year.
    EXPECT_EQ(400, s400->ID);
    EXPECT_EQ(400, s400->Jahr);
    EXPECT_EQ(80.00, s410->PlanBetrag);   // 80, not doubled by the second chart row 410
    EXPECT_EQ(QStringLiteral("Spenden"), s410->Bemerkung);

    EXPECT_EQ(110.00, dao.getKostenstelleKontoSaldo(7, 5, 400));
    // 110 + 80. The 40 of cost centre 6 and the 999 of club-year 8 stay out.
    EXPECT_EQ(190.00, dao.getKostenstelleGesamtSaldo(7, 5));
    EXPECT_EQ(0, dao.getKostenstelleGesamtSaldo(7, 9));
    EXPECT_EQ(2, dao.getAbrechnungListe(7, 5, 400).count());
    EXPECT_EQ(3, dao.getAbrechnungListeByKostenstelleNummer(7, 5).count());
    // Selected by booking alone: share 1 of cost centre 5 and share 2 of cost centre 6.
    EXPECT_EQ(2, dao.getAbrechnungListeByBuchungID(7, 1).count());

    // Removes shares 1 and 2, leaving 3 and 4. Share 1 of club-year 8 also names booking 1 and
    // must survive.
    dao.deleteByBuchungID(7, 1);
    EXPECT_EQ(2, dao.getAbrechnungListe(7).count());
    EXPECT_TRUE(dao.getAbrechnung(8, 1));
}

TEST_F(KontoKostenDAOTest, BudgetLinesByCostCentreAndYear)
{
    TPlanungDBXDAO dao(db.database());
    TDTOList<PlanungDTO> liste;
    for (auto [id, jahr, kontoNr, kst] : {std::tuple{1, 2016, 400, 5}, {2, 2015, 400, 5}, {3, 2016, 410, 5},
                                          {4, 2015, 400, 6}, {5, 2016, 400, 5}}) {
        auto p = std::make_shared<PlanungDTO>();
        p->ID = id;
        p->Jahr = jahr;
        p->KontoNummer = kontoNr;
        p->KostenstelleNummer = kst;
        // 100.125 is exact in binary, so it can be compared with EXPECT_EQ, and rounding to two
        // decimals would change it.
        p->PlanBetrag = 100.125;
        p->Bemerkung = QStringLiteral("Plan");
        p->VereinID = 7;
        liste.add(QString::number(id), p);
    }
    dao.insert(liste);

    auto p = dao.getPlanung(7, 5, 400);
    ASSERT_TRUE(p);
    EXPECT_EQ(5, p->KostenstelleNummer);
    EXPECT_EQ(400, p->KontoNummer);
    EXPECT_EQ(100.125, dao.getPlanung(7, 2)->PlanBetrag);  // six decimals kept
    EXPECT_FALSE(dao.getPlanung(7, 7, 400));

    // Each year once and ascending, although 2016 was inserted first and occurs three times for
    // this cost centre.
    EXPECT_EQ(QStringList({"2015", "2016"}), dao.getPlanungJahrList(7, 5));
    EXPECT_EQ(3, dao.getPlanungListe(7, 5, 2016).count());
    dao.deletePlanung(7, 5, 2016);
    EXPECT_EQ(QStringList({"2015"}), dao.getPlanungJahrList(7, 5));
    dao.deleteByKostenstelleNummer(7, 5);
    EXPECT_EQ(1, dao.getPlanungListe(7).count());
    // The highest ID inserted was 5. Deleting that line does not free its number, so the next ID
    // is 6.
    EXPECT_EQ(6, dao.getID(7));
}

} // namespace
