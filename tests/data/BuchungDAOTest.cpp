#include "DAO2Vereinsjahr.h"

#include "data/DBX_DAO_Buchung.h"
#include "data/DTOA_Buchung.h"
#include "platform/system/Uhr.h"

#include <QXmlStreamWriter>

#include <QSqlQuery>
#include <QSqlRecord>
#include <ctime>
#include <iostream>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<BuchungDTO> buchung(int id, int verein, double betrag, int f = 100, int g = 510)
{
    auto b = std::make_shared<BuchungDTO>();
    b->ID = id;
    b->BelegNr = id;
    b->Datum = datum("15.03.2015");
    b->Betrag = betrag;
    b->FKontoNr = f;
    b->GKontoNr = g;
    b->SKontoNR = 0;
    b->FBuchungID = -1;
    b->InventarID = -1;
    b->InventarZweck = -1;
    b->SpendenQuittungID = -1;
    b->VereinID = verein;
    return b;
}

TDTOList<BuchungDTO> liste(std::initializer_list<std::shared_ptr<BuchungDTO>> buchungen)
{
    TDTOList<BuchungDTO> l;
    for (const auto &b : buchungen)
        l.add(QString::number(b->ID), b);
    return l;
}

class BuchungDAOTest : public ::testing::Test
{
protected:
    VereinsjahrDatenbank db{7, 8};
    TBuchungDBXDAO dao{db.database()};
};

TEST_F(BuchungDAOTest, RowsOfEqualIDInTwoClubYearsStayApart)
{
    dao.insert(buchung(1, 7, 10.00));
    dao.insert(buchung(1, 8, 20.00));
    auto b = dao.getBuchung(7, 1);
    ASSERT_TRUE(b);
    EXPECT_EQ(10.00, b->Betrag);

    b->Betrag = 11.50;
    b->Bemerkung = QStringLiteral("O'Neill Spende für's Fest");
    dao.update(b);
    EXPECT_EQ(11.50, dao.getBuchung(7, 1)->Betrag);
    EXPECT_EQ(QStringLiteral("O'Neill Spende für's Fest"), dao.getBuchung(7, 1)->Bemerkung);
    EXPECT_EQ(20.00, dao.getBuchung(8, 1)->Betrag);

    dao.deleteBuchung(8, 1);
    EXPECT_FALSE(dao.getBuchung(8, 1));
    EXPECT_TRUE(dao.getBuchung(7, 1));
}

TEST_F(BuchungDAOTest, MissingRowsAreNoError)
{
    dao.insert(buchung(1, 7, 10.00));
    EXPECT_NO_THROW(dao.update(buchung(2, 7, 99.00)));
    EXPECT_NO_THROW(dao.deleteBuchung(7, 2));
    EXPECT_NO_THROW(dao.update(buchung(1, 8, 99.00)));
    EXPECT_FALSE(dao.getBuchung(7, 2));
    EXPECT_EQ(1, db.count(QStringLiteral("SELECT COUNT(*) FROM BUCHUNG")));
    EXPECT_EQ(10.00, dao.getBuchung(7, 1)->Betrag);
}

TEST_F(BuchungDAOTest, ListInsertKeepsIDsAndMovesTheGeneratorForwardOnly)
{
    dao.insert(TDTOList<BuchungDTO>());
    EXPECT_EQ(0, db.generator(QStringLiteral("BUCHUNG"), 7));
    EXPECT_EQ(0, db.count(QStringLiteral("SELECT COUNT(*) FROM BUCHUNG")));

    dao.insert(liste({buchung(5, 7, 1), buchung(57, 7, 2), buchung(9, 7, 3)}));
    EXPECT_EQ(57, db.generator(QStringLiteral("BUCHUNG"), 7));
    EXPECT_EQ(58, dao.getID(7));
    EXPECT_EQ(0, db.generator(QStringLiteral("BUCHUNG"), 8));

    // IDs handed out before (up to 80) are never handed out again.
    db.generatorSetzen(QStringLiteral("BUCHUNG"), 7, 80);
    dao.insert(liste({buchung(60, 7, 4)}));
    EXPECT_EQ(81, dao.getID(7));

    // Deleting the club-year's bookings leaves the generator and club-year 8 alone.
    dao.insert(buchung(1, 8, 5));
    dao.deleteBuchung(7);
    EXPECT_EQ(0, dao.getBuchungListe(7).count());
    EXPECT_EQ(1, dao.getBuchungListe(8).count());
    EXPECT_EQ(81, db.generator(QStringLiteral("BUCHUNG"), 7));
}

TEST_F(BuchungDAOTest, RejectedWritesReachTheCallerAndKeepNothing)
{
    dao.insert(buchung(3, 7, 1));
    // Same key twice: the database refuses it.
    EXPECT_THROW(dao.insert(buchung(3, 7, 2)), EDatabaseError);
    // A list with one refused row stores none of its rows.
    EXPECT_THROW(dao.insert(liste({buchung(4, 7, 1), buchung(3, 7, 1)})), EDatabaseError);
    EXPECT_FALSE(dao.getBuchung(7, 4));
    // A remark longer than its column is refused, not cut.
    auto lang = buchung(5, 7, 1);
    lang->Bemerkung = QString(51, QLatin1Char('x'));
    EXPECT_THROW(dao.insert(lang), EDatabaseError);
    // A club-year without generators keeps none of the list.
    EXPECT_THROW(dao.insert(liste({buchung(1, 9, 1)})), EDatabaseError);
    EXPECT_EQ(0, dao.getBuchungListe(9).count());
    // IDs the generator cannot go on from: refused before the list is written.
    for (const int id : {0, 2147483647}) {
        try {
            dao.insert(liste({buchung(6, 7, 1), buchung(id, 7, 1)}));
            ADD_FAILURE() << "no error for " << id;
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Die ID %1 in der Tabelle BUCHUNG liegt außerhalb").arg(id)))
                << e.message().toStdString();
        }
    }
    EXPECT_FALSE(dao.getBuchung(7, 6));
    EXPECT_EQ(0, db.generator(QStringLiteral("BUCHUNG"), 7));
}

// Amounts beyond 15 digits would not come back exactly from a backup or CSV:
// refused, naming the column, on the single and the list insert alike; the
// largest amount that fits and half cents are stored by the one rounding rule.
TEST_F(BuchungDAOTest, AmountsBeyondFifteenDigitsAreRefusedAndHalfCentsRoundToEven)
{
    for (const double zuGross : {12345678901234.56, -12345678901234.56, 922337203685478.0}) {
        for (const bool alsListe : {false, true}) {
            SCOPED_TRACE(alsListe);
            try {
                if (alsListe)
                    dao.insert(liste({buchung(1, 7, 1), buchung(2, 7, zuGross)}));
                else
                    dao.insert(buchung(2, 7, zuGross));
                FAIL() << "stored " << zuGross;
            } catch (const EDatabaseError &e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("Feld BETRAG der Tabelle BUCHUNG")))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("mehr als 15 Stellen"))) << e.message().toStdString();
            }
            EXPECT_EQ(0, dao.getBuchungListe(7).count());
        }
    }
    dao.insert(buchung(1, 7, 9999999999999.99));
    dao.insert(liste({buchung(2, 7, -9999999999999.99), buchung(3, 7, -0.005), buchung(4, 7, 2.675)}));
    dao.insert(buchung(5, 7, -2.675));
    EXPECT_EQ(dao.getBuchung(7, 1)->Betrag, 9999999999999.99);
    EXPECT_EQ(dao.getBuchung(7, 2)->Betrag, -9999999999999.99);
    EXPECT_EQ(dao.getBuchung(7, 3)->Betrag, 0.0);
    EXPECT_EQ(dao.getBuchung(7, 4)->Betrag, 2.68);
    EXPECT_EQ(dao.getBuchung(7, 5)->Betrag, -2.68);
}

// The list insert writes its values straight from the data objects; every
// column must come out as the single insert (through the row converter) writes it.
TEST_F(BuchungDAOTest, ListInsertStoresEveryColumnAsTheSingleInsert)
{
    auto muster = [](int id, int verein) {
        auto b = buchung(id, verein, -1234.565);
        b->Datum = 0;                      // no date
        b->SProzent = 19;
        b->SBetrag = 0.125;
        b->IAnteil = 33.333;
        b->Bemerkung = QStringLiteral("Grün & \"Blau\" – 5 €");
        b->UstIdNr.clear();
        b->IsInfo = 1;
        b->IsPauschal = 1;
        b->BemessungsGrundlage = 1e9 + 0.01;
        return b;
    };
    const Uhr::Gestellt uhr(QDate(2015, 12, 31));
    dao.insert(muster(1, 7));
    dao.insert(liste({muster(1, 8), buchung(2, 8, 5)}));

    auto zeile = [&](int verein) {
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM BUCHUNG WHERE ID = 1 AND VEREIN_ID = %1").arg(verein)));
        EXPECT_TRUE(q.next());
        QVariantMap werte;
        for (int c = 0; c < q.record().count(); ++c)
            werte.insert(q.record().fieldName(c), q.value(c));
        return werte;
    };
    const QVariantMap einzeln = zeile(7);
    const QVariantMap perListe = zeile(8);
    ASSERT_EQ(einzeln.keys(), perListe.keys());
    for (const QString &spalte : einzeln.keys()) {
        // the day of writing is today for both, checked below
        if (spalte == QStringLiteral("VEREIN_ID") || spalte == QStringLiteral("LAST_UPDATE_DATE"))
            continue;
        EXPECT_EQ(einzeln.value(spalte), perListe.value(spalte)) << spalte.toStdString();
    }
    EXPECT_EQ(perListe.value(QStringLiteral("UST_ID_NR")).toString(), QString());
    EXPECT_EQ(perListe.value(QStringLiteral("BEMERKUNG")).toString(), QStringLiteral("Grün & \"Blau\" – 5 €"));
    EXPECT_EQ(einzeln.value(QStringLiteral("LAST_UPDATE_DATE")).toDate(), QDate(2015, 12, 31));
    EXPECT_EQ(perListe.value(QStringLiteral("LAST_UPDATE_DATE")).toDate(), QDate(2015, 12, 31));

    // A remark longer than its column is refused with a German text, and the list keeps nothing.
    auto lang = buchung(4, 8, 1);
    lang->Bemerkung = QString(51, QLatin1Char('x'));
    try {
        dao.insert(liste({buchung(3, 8, 1), lang}));
        ADD_FAILURE() << "too long a remark was stored";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("zu lang"))) << e.message().toStdString();
    }
    EXPECT_FALSE(dao.getBuchung(8, 3));
}

// Lists are read straight from the query; every field must come out as the
// single read (through the row converter) gives it, NULL columns included.
TEST_F(BuchungDAOTest, ListReadGivesEveryFieldAsTheSingleRead)
{
    auto b = buchung(1, 7, -1234.56);
    b->Bemerkung = QStringLiteral("Grün & Blau");
    b->UstIdNr = QStringLiteral("DE123456789");
    b->SProzent = 7;
    b->IsPauschal = 1;
    dao.insert(b);
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO BUCHUNG (ID, G_KONTO_NR, F_KONTO_NR, S_KONTO_NR, FBUCHUNG_ID, "
                                      "INVENTAR_ID, SPENDQUITTUNG_ID, VEREIN_ID) VALUES (2, 510, 100, 0, -1, -1, -1, 7)")));

    auto alsText = [](const std::shared_ptr<BuchungDTO> &x) {
        QString out;
        QXmlStreamWriter xml(&out);
        xml.writeStartElement(QStringLiteral("Buchung"));
        BuchungDTOA::toBuchungXMLStream(x, xml);
        xml.writeEndElement();
        return out.toStdString();
    };
    const TDTOList<BuchungDTO> liste = dao.getBuchungListe(7);
    ASSERT_EQ(liste.count(), 2);
    for (int id : {1, 2}) {
        const auto ausListe = liste.object(liste.indexOf(QString::number(id)));
        EXPECT_EQ(alsText(ausListe), alsText(dao.getBuchung(7, id))) << id;
    }
    const auto leer = liste.object(liste.indexOf(QStringLiteral("2")));
    EXPECT_EQ(leer->Datum, 0.0);
    EXPECT_EQ(leer->Betrag, 0.0);
    EXPECT_EQ(leer->Bemerkung, QString());
    EXPECT_EQ(liste.object(liste.indexOf(QStringLiteral("1")))->Datum, datum("15.03.2015"));
}

TEST_F(BuchungDAOTest, FilteredLists)
{
    auto inventar = buchung(3, 7, -500, 110, 990);
    inventar->InventarID = 4;
    dao.insert(liste({buchung(1, 7, 10, 100, 510), buchung(2, 7, 20, 110, 510), inventar, buchung(4, 8, 30, 100, 510)}));

    const TDTOList<BuchungDTO> alle = dao.getBuchungListe(7);
    ASSERT_EQ(3, alle.count());
    EXPECT_EQ(20.00, alle.find(QStringLiteral("2"))->Betrag);

    const TDTOList<BuchungDTO> bank = dao.getBuchungListe(7, 110, 510);
    ASSERT_EQ(1, bank.count());
    EXPECT_EQ(QStringLiteral("2"), bank.key(0));

    const TDTOList<BuchungDTO> anlage = dao.getBuchungListeByInventarID(7, 4);
    ASSERT_EQ(1, anlage.count());
    EXPECT_EQ(QStringLiteral("3"), anlage.key(0));
    EXPECT_EQ(0, dao.getBuchungListeByInventarID(8, 4).count());
}

TEST_F(BuchungDAOTest, FiftyThousandBookingsGoInAndComeBack)
{
    constexpr int kAnzahl = 50000;
    TDTOList<BuchungDTO> gross;
    for (int i = 1; i <= kAnzahl; ++i) {
        auto b = buchung(i, 7, (i % 200) - 99.5, 100 + i % 3, 200 + i % 600);
        b->SKontoNR = 910;
        b->SProzent = 19;
        b->Bemerkung = QStringLiteral("Buchung %1").arg(i);
        gross.add(QString::number(i), b);
    }
    dao.insert(gross);
    const TDTOList<BuchungDTO> gelesen = dao.getBuchungListe(7);

    ASSERT_EQ(kAnzahl, gelesen.count());
    EXPECT_EQ(QStringLiteral("Buchung 777"), gelesen.find(QStringLiteral("777"))->Bemerkung);
    EXPECT_EQ(kAnzahl + 1, dao.getID(7));
}

} // namespace
