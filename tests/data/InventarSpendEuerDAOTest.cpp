// Assets, inventory numbers, donors, receipts and the EÜR lines with their
// account map against a level-32 database; the fixture is written through the DAOs.
#include "DAO2Vereinsjahr.h"

#include "data/DBX_DAO_EuerKonto.h"
#include "data/DBX_DAO_EuerKontoPlan.h"
#include "data/DBX_DAO_Inventar.h"
#include "data/DBX_DAO_InventarKonto.h"
#include "data/DBX_DAO_InventarKontoPlan.h"
#include "data/DBX_DAO_SpendQuittung.h"
#include "data/DBX_DAO_Spender.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so every test gets its own db and none
// relies on rows of another. 7 and 8 are the two club-years: rows in 8 often repeat an ID or
// number of 7, so that a query which ignores the club-year gives a wrong result.
class InventarSpendEuerDAOTest : public ::testing::Test
{
protected:
    VereinsjahrDatenbank db{7, 8};
};

// Builds an asset from the values the tests vary and fixes the rest; v becomes VBetrag and s
// becomes SBetrag. InventarAltID is 100 + id, so asset 3 can be looked up by 103 without its ID
// and its old ID being mixed up.
std::shared_ptr<InventarDTO> inventar(int id, int nummer, int teil, double abschreibung, double v, double s,
                                      int verein = 7)
{
    auto i = std::make_shared<InventarDTO>();
    i->ID = id;
    i->Nummer = nummer;
    i->TeilNr = teil;
    i->Beschreibung = QStringLiteral("Beamer %1").arg(teil);
    i->AFA = 33.33;
    i->Jahre = 3;
    i->ABetrag = 900;
    i->ADatum = datum("01.03.2015");
    i->Abschreibung = abschreibung;
    i->VBetrag = v;
    i->SBetrag = s;
    i->InventarAltID = 100 + id;
    i->InventarGroupID = 2;
    i->VereinID = verein;
    return i;
}

// Builds an inventory number whose name holds the number itself, such as "Nummer 205", so a row
// read back can be told by its text. The group carries only its ID 2 and an empty name.
std::shared_ptr<InventarKontoDTO> inventarKonto(int id, int nummer, int verein = 7)
{
    auto k = std::make_shared<InventarKontoDTO>();
    k->ID = id;
    k->InventarNr = nummer;
    k->Bezeichnung = QStringLiteral("Nummer %1").arg(nummer);
    k->AFA = 20;
    k->Jahre = 5;
    k->InventarGroup = std::make_shared<InventarGroupDTO>(2, QString());
    k->VereinID = verein;
    return k;
}

TEST_F(InventarSpendEuerDAOTest, AssetsPartNumbersAndYearTotals)
{
    TInventarDBXDAO dao(db.database());
    EXPECT_EQ(0, dao.getInventarTeilNr(7, 500));
    TDTOList<InventarDTO> liste;
    // The last asset repeats ID 1 and number 500 in club-year 8, with part number 9 and amounts of
    // 1000, so it would change the part number and all three totals of club-year 7 if it were
    // counted there. It also repeats the list key "1", and both entries must still be stored.
    for (auto i : {inventar(1, 500, 1, 300.00, 0, 0), inventar(2, 500, 2, 150.50, 0, 0), inventar(3, 500, 4, 0, 250.25, 0),
                   inventar(4, 510, 1, 10.00, 0, 99.99), inventar(1, 500, 9, 1000, 1000, 1000, 8)})
        liste.add(QString::number(i->ID), i);
    dao.insert(liste);

    // The result is the highest part number in use, not the number of parts: parts 1, 2 and 4 give
    // 4, where counting would give 3.
    EXPECT_EQ(4, dao.getInventarTeilNr(7, 500));
    // The rows bring their own IDs, so the insert has to move the generator up to the highest one,
    // 4; getID then gives 5, which no row holds yet.
    EXPECT_EQ(4, db.generator(QStringLiteral("INVENTAR"), 7));
    EXPECT_EQ(5, dao.getID(7));
    // Depreciation 300 + 150.50 + 10; disposals 250.25; special 99.99 (club-year 8 apart).
    EXPECT_EQ(460.50, QVRFormat::roundCents(dao.getGesamtAbschreibung(7)));
    EXPECT_EQ(250.25, QVRFormat::roundCents(dao.getGesamtVBetrag(7)));
    EXPECT_EQ(99.99, QVRFormat::roundCents(dao.getGesamtSBetrag(7)));
    // A club-year without any assets totals 0.
    EXPECT_EQ(0, dao.getGesamtAbschreibung(9));

    auto alt = dao.getInventarByAltID(7, 103);
    ASSERT_TRUE(alt);
    EXPECT_EQ(3, alt->ID);
    alt->Verkauft = 1;
    dao.update(alt);
    // Read again from the database, since alt itself holds the new value whether or not update
    // stored it.
    EXPECT_EQ(1, dao.getInventar(7, 3)->Verkauft);
    dao.deleteInventar(7, 3);
    EXPECT_FALSE(dao.getInventar(7, 3));
    EXPECT_EQ(3, dao.getInventarListe(7).count());
    // Asset 1 exists in both club-years, so deletes and reads need the club-year beside the ID.
    EXPECT_TRUE(dao.getInventar(8, 1));
}

TEST_F(InventarSpendEuerDAOTest, InventoryNumbersAndTheirTemplate)
{
    TInventarKontoDBXDAO dao(db.database());
    TDTOList<InventarKontoDTO> liste;
    for (auto k : {inventarKonto(1, 500), inventarKonto(2, 510), inventarKonto(3, 205)})
        liste.add(QString::number(k->ID), k);
    dao.insert(liste);
    EXPECT_EQ(3, dao.getID(7) - 1);

    const TDTOList<InventarKontoDTO> gelesen = dao.getInventarKontoList(7);
    ASSERT_EQ(3, gelesen.count());
    // The list read back is keyed by inventory number, unlike the one inserted above, whose keys
    // are IDs.
    EXPECT_EQ(2, gelesen.find(QStringLiteral("510"))->ID);
    EXPECT_EQ(QStringLiteral("Nummer 205"), dao.getInventarKonto(7, 3)->Bezeichnung);
    auto k = dao.getInventarKontoByNummer(7, 500);
    ASSERT_TRUE(k);
    k->Bezeichnung = QStringLiteral("Technik");
    dao.update(k);
    EXPECT_EQ(QStringLiteral("Technik"), dao.getInventarKonto(7, 1)->Bezeichnung);
    dao.deleteInventarKonto(7, 2);
    EXPECT_FALSE(dao.getInventarKontoByNummer(7, 510));

    TInventarDBXDAO anlagen(db.database());
    anlagen.insert(inventar(1, 500, 1, 0, 0, 0));
    anlagen.insert(inventar(2, 500, 2, 0, 0, 0));
    anlagen.insert(inventar(3, 205, 1, 0, 0, 0));
    // Number 500 has two assets but is listed once, and the list is sorted here because the check
    // does not depend on the order in which the numbers are returned.
    QStringList benutzt = dao.getBenutztInventarNrList(7);
    benutzt.sort();
    EXPECT_EQ(QStringList({"205", "500"}), benutzt);

    // A refused list insert is passed on, and keeps none of its rows.
    TDTOList<InventarKontoDTO> doppelt;
    // ID 9 is free and comes first, while ID 1 is already taken in club-year 7 and makes the
    // insert fail. That 900 is missing afterwards shows that the first row was taken back too.
    doppelt.add(QStringLiteral("9"), inventarKonto(9, 900));
    doppelt.add(QStringLiteral("1"), inventarKonto(1, 901));
    EXPECT_THROW(dao.insert(doppelt), EDatabaseError);
    EXPECT_FALSE(dao.getInventarKontoByNummer(7, 900));

    // Template: rows 200 to 219 of every club type go below file version 23.
    TInventarKontoPlanDBXDAO plan(db.database());
    // Adds a row of club type 2 inside the range, so that there is at least one to delete and a
    // delete limited to type 1 would leave it behind.
    db.exec(QStringLiteral("INSERT INTO INVENTAR_KONTO_PLAN (ID, INVENTAR_NR, BEZEICHNUNG, AFA, JAHRE, ART, "
                           "INVENTAR_GROUP_ID, VEREIN_TYPE_ID) VALUES (900205, 205, 'alt', 10, 10, 1, 2, 2)"));
    const QString imBereich = QStringLiteral("SELECT COUNT(*) FROM INVENTAR_KONTO_PLAN WHERE INVENTAR_NR >= 200 AND INVENTAR_NR < 220");
    const int vorher = db.count(QStringLiteral("SELECT COUNT(*) FROM INVENTAR_KONTO_PLAN"));
    const int bereich = db.count(imBereich);
    // 23 is the first version that leaves the template alone, 22 the last that clears the range.
    // The total must then fall by exactly the rows counted in the range, so rows outside it are
    // untouched.
    plan.updateTable(23);
    EXPECT_EQ(vorher, db.count(QStringLiteral("SELECT COUNT(*) FROM INVENTAR_KONTO_PLAN")));
    plan.updateTable(22);
    EXPECT_EQ(0, db.count(imBereich));
    EXPECT_EQ(vorher - bereich, db.count(QStringLiteral("SELECT COUNT(*) FROM INVENTAR_KONTO_PLAN")));

    // The first argument is the club-year written into each entry, the second the club type that
    // selects the template rows. Here the keys are IDs, not inventory numbers.
    const TDTOList<InventarKontoDTO> vorlage = plan.getInventarKontoListe(8, 1);
    ASSERT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM INVENTAR_KONTO_PLAN WHERE VEREIN_TYPE_ID = 1")), vorlage.count());
    EXPECT_EQ(8, vorlage.object(0)->VereinID);
    EXPECT_EQ(QString::number(vorlage.object(0)->ID), vorlage.key(0));
}

TEST_F(InventarSpendEuerDAOTest, DonorsAndReceipts)
{
    TSpenderDBXDAO spender(db.database());
    // Only the first element names std::tuple: it fixes the element type of the list, and the
    // other braces are converted to it.
    for (auto [id, verein, name] : {std::tuple{1, 7, "O'Brien"}, {2, 7, "Müller"}, {1, 8, "O'Brien"}}) {
        auto s = std::make_shared<SpenderDTO>();
        s->ID = id;
        // The donor number is the year followed by five digits, so donor 1 gets 201500001, which
        // still fits into an int.
        s->SpenderNr = 2015 * 100000 + id;
        s->Name = QString::fromUtf8(name);
        s->Vorname = QStringLiteral("Anna");
        s->AdresseID = 10 + id;
        s->VereinID = verein;
        spender.insert(s);
    }
    // The apostrophe has to reach the query as part of the name. Both names must match in full and
    // in case, so neither "Ann" nor "o'brien" finds this donor.
    auto s = spender.getSpender(7, QStringLiteral("O'Brien"), QStringLiteral("Anna"));
    ASSERT_TRUE(s);
    EXPECT_EQ(1, s->ID);
    EXPECT_FALSE(spender.getSpender(7, QStringLiteral("O'Brien"), QStringLiteral("Ann")));
    EXPECT_FALSE(spender.getSpender(7, QStringLiteral("o'brien"), QStringLiteral("Anna")));
    EXPECT_EQ(2, spender.getSpenderListe(7).count());

    TSpendQuittungDBXDAO quittungen(db.database());
    TDTOList<SpendQuittungDTO> liste;
    // Club-years 7 and 8 each hold a receipt for booking 12.
    for (auto [id, verein, buchung, spenderID] : {std::tuple{1, 7, 12, 1}, {2, 7, 13, 2}, {3, 7, 14, 1}, {1, 8, 12, 1}}) {
        auto q = std::make_shared<SpendQuittungDTO>();
        q->ID = id;
        q->SpendArt = 1;
        q->Datum = datum("01.04.2015");
        q->Betrag = 50.0 * id;
        q->VereinName = QStringLiteral("Verein %1").arg(verein);
        q->BuchungID = buchung;
        q->SpenderID = spenderID;
        q->VereinID = verein;
        liste.add(QString::number(id), q);
    }
    quittungen.insert(liste);
    // Each club-year has its own generator, set to the highest ID inserted there: 3 for club-year
    // 7 and 1 for club-year 8.
    EXPECT_EQ(3, db.generator(QStringLiteral("SPEND_QUITTUNG"), 7));
    EXPECT_EQ(1, db.generator(QStringLiteral("SPEND_QUITTUNG"), 8));

    auto q = quittungen.getSpendQuittungByBuchungID(8, 12);
    ASSERT_TRUE(q);
    EXPECT_EQ(QStringLiteral("Verein 8"), q->VereinName);
    // The second argument is the donor: receipts 1 and 3 belong to donor 1, receipt 2 to donor 2.
    EXPECT_EQ(2, quittungen.getSpendQuittungListe(7, 1).count());
    quittungen.deleteByBuchungID(7, 12);
    EXPECT_FALSE(quittungen.getSpendQuittungByBuchungID(7, 12));
    EXPECT_TRUE(quittungen.getSpendQuittungByBuchungID(8, 12));
    EXPECT_EQ(2, quittungen.getSpendQuittungListe(7).count());
}

// Builds an EÜR line whose four assignment fields all start at 1, so a test that sets one of them
// to 0 can see the change arrive. The tests vary the method in RechnungsWeise and the form in
// SteuerType, by which the lines are filtered.
std::shared_ptr<EUERKontoDTO> zeile(const QString &kennzahl, int rechnungsweise, const QString &typ, int verein = 7)
{
    auto z = std::make_shared<EUERKontoDTO>();
    z->Kennzahl = kennzahl;
    z->Zeile = 10;
    z->Spalte = 1;
    z->Bezeichnung = QStringLiteral("Zeile ") + kennzahl;
    z->SteuerType = typ;
    z->IZuordnung = z->VZuordnung = z->ZZuordnung = z->WZuordnung = 1;
    z->RechnungsWeise = rechnungsweise;
    z->VereinId = verein;
    return z;
}

TEST_F(InventarSpendEuerDAOTest, EuerLinesAndAccountMap)
{
    TEuerKontoDBXDAO dao(db.database());
    TDTOList<EUERKontoDTO> zeilen;
    for (auto z : {zeile("6000101", 1, "ANLAGE1"), zeile("6004901", 4, "ANLAGE2"), zeile("6004902", 4, "ANLAGE2"),
                   zeile("6004901", 4, "ANLAGE2", 8)})
        zeilen.add(z->Kennzahl, z);
    dao.insertEuerKontenListe(zeilen);
    EXPECT_EQ(3, dao.getEuerKontenListe(7).count());
    EXPECT_EQ(2, dao.getEuerKontenListe(QStringLiteral("ANLAGE2"), 7).count());
    // The quotes belong to the value looked for; no line has this whole text as its SteuerType, so
    // none is found.
    EXPECT_EQ(0, dao.getEuerKontenListe(QStringLiteral("ANLAGE2' OR '1'='1"), 7).count());

    // updateEuerKonto inserts a missing line, then updates that same line.
    auto neu = zeile(QStringLiteral("6007000"), 9, QStringLiteral("SZE"));
    neu->Betrag = 12.345678;
    dao.updateEuerKonto(neu);
    neu->Betrag = 99.5;
    neu->WZuordnung = 0;
    dao.updateEuerKonto(neu);
    // Two calls must leave one row; a second insert would make it 2.
    EXPECT_EQ(1, db.count(QStringLiteral("SELECT COUNT(*) FROM EUER_KONTO WHERE KENNZAHL = '6007000'")));
    auto gelesen = dao.getEuerKonto(QStringLiteral("6007000"), 7);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(99.5, gelesen->Betrag);
    EXPECT_EQ(0, gelesen->WZuordnung);
    EXPECT_FALSE(dao.getEuerKonto(QStringLiteral("6007000"), 8));

    // The template map of a year goes to club-year 7 under its own ID (a year
    // without a shipped map).
    const int vorlage = 14156789;
    TDTOList<EUERKontoMapDTO> map;
    // Account 400 is mapped to two lines on purpose, 230 to one; the lookups by account and by
    // method below rest on this.
    for (auto [kz, konto] : {std::pair{"6004901", 400}, {"6004902", 400}, {"6000101", 230}}) {
        auto m = std::make_shared<EUERKontoMapDTO>(QString::fromLatin1(kz), konto, vorlage);
        map.add(m->getIndex(), m);
    }
    dao.insertEuerKontoMapListe(map);
    // With 7 as second argument each entry is stored under that ID in place of the one it was read
    // with. The template's own three entries stay as they are.
    dao.insertEuerKontoMapListe(dao.getEuerKontoMapListe(vorlage), 7);
    const TDTOList<EUERKontoMapDTO> eigene = dao.getEuerKontoMapListe(7);
    ASSERT_EQ(3, eigene.count());
    // The key is made of line, account and owner, so its ending _7 shows that the key follows the
    // new owner as well. indexOf gives a negative value when a key is missing.
    EXPECT_GE(eigene.indexOf(QStringLiteral("6004901_400_7")), 0);
    EXPECT_EQ(3, dao.getEuerKontoMapListe(vorlage).count());
    EXPECT_EQ(2, dao.getEuerKontoMapListe(400, 7).count());

    // Account 400 on two lines of method 4: two entries under the same key.
    const TDTOList<EUERKontoMapDTO> methode4 = dao.getZugeordnetEuerKontoMapListe(4, 7);
    ASSERT_EQ(2, methode4.count());
    // These entries are keyed by the account number alone, so keys can repeat and the entries are
    // checked by position.
    EXPECT_EQ(QStringLiteral("400"), methode4.key(0));
    EXPECT_EQ(QStringLiteral("400"), methode4.key(1));
    auto m1 = dao.getEuerKontoMap(230, 1, 7);
    ASSERT_TRUE(m1);
    EXPECT_EQ(QStringLiteral("6000101"), m1->Kennzahl);
    EXPECT_FALSE(dao.getEuerKontoMap(230, 4, 7));
    EXPECT_TRUE(dao.getEuerKontoMap(QStringLiteral("6004902"), 400, 7));

    dao.deleteEuerKontoMap(QStringLiteral("6004902"), 400, 7);
    EXPECT_FALSE(dao.getEuerKontoMap(QStringLiteral("6004902"), 400, 7));
    EXPECT_TRUE(dao.getEuerKontoMap(QStringLiteral("6004902"), 400, vorlage));
    // This overload takes its key from the entry passed in. Of the three entries of club-year 7
    // only the one for account 230 is left.
    dao.deleteEuerKontoMap(std::make_shared<EUERKontoMapDTO>(QStringLiteral("6004901"), 400, 7));
    EXPECT_EQ(1, dao.getEuerKontoMapListe(7).count());
    // Given a club-year alone, these calls clear all its entries and lines, and the line of
    // club-year 8 must outlive them.
    dao.deleteEuerKontoMap(7);
    dao.deleteEuerKonto(7);
    EXPECT_EQ(0, dao.getEuerKontoMapListe(7).count());
    EXPECT_EQ(0, dao.getEuerKontenListe(7).count());
    EXPECT_EQ(1, dao.getEuerKontenListe(8).count());
}

TEST_F(InventarSpendEuerDAOTest, EuerTemplateAndLegalForms)
{
    // The shipped template.
    TEUERKontoPlanDBXDAO plan(db.database());
    const TDTOList<EUERKontoDTO> liste = plan.getEuerKontoListe(7);
    ASSERT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM EUER_KONTO_PLAN")), liste.count());
    ASSERT_GE(liste.count(), 2);
    EXPECT_EQ(QStringLiteral("Übrige unbeschränkt abziehbare Betriebsausgaben"),
              liste.find(QStringLiteral("6004901"))->Bezeichnung);
    EXPECT_EQ(4, liste.find(QStringLiteral("6004901"))->RechnungsWeise);
    // A template line belongs to no club-year yet, so the reader fills in the one asked for, sets
    // the assignments to 1 and starts the amount at 0.
    for (const auto &[key, z] : liste) {
        EXPECT_EQ(z->Kennzahl, key);
        EXPECT_EQ(7, z->VereinId);
        EXPECT_EQ(1, z->IZuordnung);
        EXPECT_EQ(1, z->WZuordnung);
        EXPECT_EQ(0, z->Betrag);
    }
    EXPECT_EQ(QStringLiteral("Einzelunternehmen"), plan.getRechtsform(1));
    // An unknown legal form gives an empty text, not an exception.
    EXPECT_EQ(QString(), plan.getRechtsform(987654));
}

} // namespace
