/*
 * Prints the donation papers (single receipt, collective letter, donor list) from the test club's
 * data and checks the texts of their components, with golden texts for whole pages. The receipt
 * form holds a part for money and a part for goods and shows the one that fits the stored
 * donation. einmal joins what a component printed with blanks, so an expected "X" also proves that
 * it printed once, and an empty string that it printed nothing. The collective letter depends on
 * today's date and therefore runs under a set clock. The static helpers for donor text, ID lists
 * and kinds of donation are also tested directly, without a report.
 */
#include "AbschlussVerein.h"
#include "BerichtSeiten.h"
#include "GoldenBericht.h"

#include "reports/UD_Sammelspendenbescheinigung.h"
#include "reports/UD_SpendQuittung.h"
#include "reports/UD_Spenderliste.h"
#include "platform/system/Uhr.h"

namespace {

using BerichtSeiten::gedruckt;

// The text a component printed, empty when it printed nothing.
QString einmal(TReport &aReport, const QString &aName) { return gedruckt(aReport, aName).join(QLatin1Char(' ')); }

class SpendenBerichteTest : public ::testing::Test
{
protected:
    // Built before the test body and destroyed after it, so the data outlives the forms a test
    // creates.
    AbschlussVerein verein;
};

} // namespace

TEST_F(SpendenBerichteTest, MoneyReceiptPrintsItsStoredChoicesDonorAmountAndExemption)
{
    // Receipt 1 is a money donation. The last argument, false, prints the stored choices; true
    // prints a receipt to be ticked by hand.
    auto q = TfrmCustomDruckForm::Erstellen<TfdSpendQuittung>(nullptr, 1, false);
    // An ASSERT, because the checks that follow make no sense without a stored receipt.
    ASSERT_TRUE(q->vorhanden());
    // Both parts belong to the same form, and one of them has to be hidden. Components of the
    // money part start with dbtG or lblG, those of the goods part with dbtS or lblS.
    EXPECT_TRUE(q->srpGeldSpend->visible());
    EXPECT_FALSE(q->srpSachSpend->visible());
    TReport &r = *q->Report();
    EXPECT_EQ(einmal(r, QStringLiteral("dbtGZuwendender")),
              QStringLiteral("Frau Anna Beispiel, Lindenweg 3 b, 12345 Musterstadt, Tel. 0301-123456"));
    EXPECT_EQ(gedruckt(r, QStringLiteral("lblGAussteller1")), QStringList{"Turnverein Musterstadt e. V."});
    EXPECT_EQ(gedruckt(r, QStringLiteral("lblGAussteller2")), QStringList{"Dr. Max Mustermann"});
    EXPECT_EQ(gedruckt(r, QStringLiteral("lblGAussteller3")), QStringList{"Hauptstraße 5 a"});
    EXPECT_EQ(gedruckt(r, QStringLiteral("lblGAussteller4")), QStringList{"12345 Musterstadt"});
    EXPECT_EQ(einmal(r, QStringLiteral("dbtGBetrag")), QStringLiteral("300,00"));
    EXPECT_EQ(einmal(r, QStringLiteral("dbtGBuchstaben")), QStringLiteral("dreihundert Euro"));
    EXPECT_EQ(einmal(r, QStringLiteral("dbtGDatum")), QStringLiteral("10.03.2024"));
    // ERSTATTUNG 0, FOERDERUNG1 1, FOERDERUNG2 0, FOERDERUNG3 1
    EXPECT_EQ(einmal(r, QStringLiteral("lblGJa")), QStringLiteral("X"));
    EXPECT_EQ(einmal(r, QStringLiteral("lblGNein")), QString());
    EXPECT_EQ(einmal(r, QStringLiteral("lblGFoerderung1")), QStringLiteral("X"));
    EXPECT_EQ(einmal(r, QStringLiteral("lblGFoerderung2")), QString());
    EXPECT_EQ(einmal(r, QStringLiteral("lblGFoederung3")), QStringLiteral("X"));
    // FOERDERUNG1 is set, so the tax office, tax number and date of the first paragraph are filled
    // in. FOERDERUNG2 is 0, so the fields ending in 2 stay empty.
    EXPECT_EQ(einmal(r, QStringLiteral("dbtGFinanzamt1")), QStringLiteral("Finanzamt Musterstadt"));
    EXPECT_EQ(einmal(r, QStringLiteral("dbtGSteuernummer1")), QStringLiteral("12/345/67890"));
    EXPECT_EQ(einmal(r, QStringLiteral("dbtGErstelltAm1")), QStringLiteral("15.01.2023"));
    EXPECT_EQ(einmal(r, QStringLiteral("dbtGGueltigFor")), QStringLiteral("2019 bis 2021"));
    EXPECT_EQ(einmal(r, QStringLiteral("dbtGFinanzamt2")), QString());
    EXPECT_EQ(einmal(r, QStringLiteral("dbtGZweck2")), QString());
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(r, QStringLiteral("SpendQuittung/Geld")));
}

TEST_F(SpendenBerichteTest, ReceiptForTickingByHandMarksNothingAndLeavesOutTheParagraphData)
{
    // The same receipt as in the test before, so a difference in the output comes from the last
    // argument alone.
    auto q = TfrmCustomDruckForm::Erstellen<TfdSpendQuittung>(nullptr, 1, true);
    TReport &r = *q->Report();
    // Receipt 1 has choices stored, yet no box may carry a mark, neither the X nor a text in its
    // place.
    for (const char *kasten : {"lblGJa", "lblGNein", "lblGFoerderung1", "lblGFoerderung2", "lblGFoederung3"})
        EXPECT_EQ(einmal(r, QLatin1String(kasten)), QString()) << kasten;
    // These fields belong to a paragraph that is still to be chosen by hand, so they stay empty
    // whatever is stored.
    for (const char *feld : {"dbtGFinanzamt1", "dbtGSteuernummer1", "dbtGErstelltAm1", "dbtGZweck1", "dbtGFinanzamt2",
                             "dbtGZweck2"})
        EXPECT_EQ(einmal(r, QLatin1String(feld)), QString()) << feld;
    // Not all data is left out: the period, the purpose in dbtGZweck3 and the amount in words do
    // not depend on the boxes and still print.
    EXPECT_EQ(einmal(r, QStringLiteral("dbtGGueltigFor")), QStringLiteral("2019 bis 2021"));
    EXPECT_EQ(einmal(r, QStringLiteral("dbtGZweck3")), QStringLiteral("Förderung des Sports"));
    EXPECT_EQ(einmal(r, QStringLiteral("dbtGBuchstaben")), QStringLiteral("dreihundert Euro"));
}

TEST_F(SpendenBerichteTest, InKindReceiptMarksItsOriginBoxesAndTheSeparateNotice)
{
    // Receipt 2 is a donation of goods, so the visible part is the other way round from receipt 1.
    auto q = TfrmCustomDruckForm::Erstellen<TfdSpendQuittung>(nullptr, 2, false);
    EXPECT_FALSE(q->srpGeldSpend->visible());
    EXPECT_TRUE(q->srpSachSpend->visible());
    TReport &r = *q->Report();
    // no prefix (a leading blank), no house-number suffix and no area code: the rest still prints
    EXPECT_EQ(einmal(r, QStringLiteral("dbtSZuwendender")),
              QStringLiteral(" Bernd Ohnefurcht, Gartenstraße 12, 54321 Neustadt"));
    EXPECT_EQ(einmal(r, QStringLiteral("dbtSSachbezeichnung")), QStringLiteral("Tischtennisplatte, 2 Jahre alt"));
    // no words stored: the amount is written out
    EXPECT_EQ(einmal(r, QStringLiteral("dbtSBuchstaben")), QStringLiteral("einhundertfünfzig Euro"));
    // Collected into one list so that a single comparison covers the four boxes and a failure
    // shows them side by side: the second and the fourth are marked.
    const QStringList marken = {einmal(r, QStringLiteral("lblSEntnahme1")), einmal(r, QStringLiteral("lblSEntnahme2")),
                                einmal(r, QStringLiteral("lblSEntnahme3")), einmal(r, QStringLiteral("lblSEntnahme4"))};
    EXPECT_EQ(marken, (QStringList{"", "X", "", "X"}));
    // The reverse of the money receipt: here the second paragraph is chosen, so dbtSFinanzamt2 and
    // dbtSZweck2 are filled, while dbtSFinanzamt1 and dbtSGueltigFor stay empty.
    EXPECT_EQ(einmal(r, QStringLiteral("lblSFoerderung1")), QString());
    EXPECT_EQ(einmal(r, QStringLiteral("lblSFoerderung2")), QStringLiteral("X"));
    EXPECT_EQ(einmal(r, QStringLiteral("dbtSFinanzamt2")), QStringLiteral("Finanzamt Musterstadt"));
    EXPECT_EQ(einmal(r, QStringLiteral("dbtSZweck2")), QStringLiteral("Jugendarbeit"));
    EXPECT_EQ(einmal(r, QStringLiteral("dbtSFinanzamt1")), QString());
    EXPECT_EQ(einmal(r, QStringLiteral("dbtSGueltigFor")), QString());
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(r, QStringLiteral("SpendQuittung/Sache")));
}

TEST_F(SpendenBerichteTest, ReceiptThatDoesNotExistIsNoPage)
{
    // For an unknown ID the form is still created; vorhanden() tells the caller that there is
    // nothing to print, and generating gives no page, not an empty one.
    auto q = TfrmCustomDruckForm::Erstellen<TfdSpendQuittung>(nullptr, 99, false);
    EXPECT_FALSE(q->vorhanden());
    q->Report()->generate();
    EXPECT_EQ(q->Report()->pageCount(), 0);
}

TEST_F(SpendenBerichteTest, DonorTextFollowsItsRules)
{
    // The first field, the prefix, is empty, which leaves the leading blank. The house-number
    // suffix and the telephone number are a single blank and count as missing; the area code 030
    // alone prints no "Tel.".
    TfdSpendQuittung::TZuwendender z{"", "Eva", "Ohne", "Weg", "1", " ", "12345", "Ort", "030", " "};
    EXPECT_EQ(TfdSpendQuittung::zuwendendenText(z), QStringLiteral(" Eva Ohne, Weg 1, 12345 Ort"));
    // With both parts filled, the suffix follows the house number after a blank, and the telephone
    // number follows the area code after a hyphen.
    z.hausnummerZusatz = QStringLiteral("c");
    z.telefonNummer = QStringLiteral("4711");
    EXPECT_EQ(TfdSpendQuittung::zuwendendenText(z), QStringLiteral(" Eva Ohne, Weg 1 c, 12345 Ort, Tel. 030-4711"));
    // A name of 300 characters makes the text longer than the limit; the result is cut to exactly
    // 200.
    z.name = QString(300, QLatin1Char('x'));
    EXPECT_EQ(TfdSpendQuittung::zuwendendenText(z).size(), 200);
}

TEST_F(SpendenBerichteTest, CollectiveLetterGivesEachDonorAPageWithHisReceiptsAndTheirTotal)
{
    // Written in January for the year before: the letter carries the day it is written.
    const Uhr::Gestellt uhr(QDate(2025, 1, 10));
    // No list of IDs (nullptr) means all donors.
    auto b = TfrmCustomDruckForm::Erstellen<TfdSammelspendenbescheinigung>(nullptr, nullptr);
    TReport &r = *b->Report();
    r.generate();
    // One page per donor. It is an ASSERT because the pages are indexed below.
    ASSERT_EQ(r.pageCount(), 3);
    EXPECT_EQ(gedruckt(r, QStringLiteral("EditSpender")),
              (QStringList{"Frau Anna Beispiel, ", " Bernd Ohnefurcht, ", " Carla Zuletzt, "}));
    // three receipts of Anna Beispiel by voucher; Carla Zuletzt has one line without data
    EXPECT_EQ(r.pages()[0].textsOf(QStringLiteral("dbtBelegNr")), (QStringList{"2", "4", "5"}));
    EXPECT_EQ(r.pages()[0].textsOf(QStringLiteral("dbtBetrag")), (QStringList{"300,00", "25,50", "50,00"}));
    // Each letter has its own total: 300,00 + 25,50 + 50,00 = 375,50 for the first donor. The
    // total starts again on the next page, and a donor without receipts gets 0,00.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbcGesamtspende")), (QStringList{"375,50", "150,00", "0,00"}));
    EXPECT_EQ(r.pages()[2].textsOf(QStringLiteral("dbtBelegNr")), QStringList{});
    // The year of the donations, one before the year of the set clock.
    EXPECT_EQ(gedruckt(r, QStringLiteral("EditJahr")), (QStringList{"2024", "2024", "2024"}));
    EXPECT_EQ(r.pages()[0].textsOf(QStringLiteral("EditVerein")),
              QStringList{"Gemeinnütziger Verein Turnverein Musterstadt e. V."});
    // The place and the set day, printed as day, month and year.
    EXPECT_EQ(r.pages()[0].textsOf(QStringLiteral("EditOrt")), QStringList{"Musterstadt, 10.01.2025"});
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(r, QStringLiteral("Sammelspendenbescheinigung/Sammelspendenbescheinigung")));
}

TEST_F(SpendenBerichteTest, CollectiveLetterTakesOnlyWholeNumbersAsDonorIDs)
{
    // The form takes a pointer, so the list is a named local; declared before the form, it also
    // outlives it.
    const QStringList eine{"2"};
    auto b = TfrmCustomDruckForm::Erstellen<TfdSammelspendenbescheinigung>(nullptr, &eine);
    EXPECT_EQ(gedruckt(*b->Report(), QStringLiteral("EditSpender")), QStringList{" Bernd Ohnefurcht, "});
    // Neither entry is a whole number. A list without a usable ID selects no donor and gives no
    // page, whereas nullptr selects all of them.
    const QStringList falsch{"1) OR (1=1", ""};
    auto keine = TfrmCustomDruckForm::Erstellen<TfdSammelspendenbescheinigung>(nullptr, &falsch);
    keine->Report()->generate();
    EXPECT_EQ(keine->Report()->pageCount(), 0);
    // " 12 " is trimmed and kept; "x" and "3;4" are dropped as a whole, so no 3 or 4 is taken out
    // of the latter.
    EXPECT_EQ(TfdSammelspendenbescheinigung::idListe({"7", " 12 ", "x", "3;4"}), QStringLiteral("7,12"));
}

TEST_F(SpendenBerichteTest, DonorListShowsEveryDonorWithContactDataAndReceipts)
{
    // The title and the period are passed in; the period covers the calendar year 2024 named in
    // the title band.
    auto l = TfrmCustomDruckForm::Erstellen<TfdSpendenliste>(nullptr, QStringLiteral("Spendenliste"),
                                                             QDate(2024, 1, 1), QDate(2024, 12, 31));
    TReport &r = *l->Report();
    // Carla Zuletzt has no receipt and is listed all the same.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtSpenderName")),
              (QStringList{"Anna Beispiel", "Bernd Ohnefurcht", "Carla Zuletzt"}));
    // a missing part leaves the others: no suffix, no area code, no fax
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtAnschrift")), (QStringList{"Lindenweg 3 b", "Gartenstraße 12", "Am Ende 1"}));
    // Two entries for three donors: one has no telephone number. A number without area code prints
    // alone, without the hyphen.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtTelefon")), (QStringList{"0301-123456", "98765"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtFax")), QStringList{"0301-654321"});
    // Four receipts, three of the first donor and one of the second, in the same order as the
    // amounts below.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtArt")),
              (QStringList{"Geldzuwendung", "Geldzuwendung", "Geldzuwendung", "Sachzuwendung"}));
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtBetrag")), (QStringList{"300,00", "25,50", "50,00", "150,00"}));
    // the purpose under "Bemerkung", the goods under "Bezeichnung", and the
    // words the receipt printed, also where none were stored (150,00)
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtBemerkung")),
              (QStringList{"Förderung des Sports", "Förderung des Sports", "Förderung des Sports", "Jugendarbeit"}));
    // One entry for four receipts, because money donations have no goods to name.
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtSachbezeichnung")), QStringList{"Tischtennisplatte, 2 Jahre alt"});
    EXPECT_EQ(gedruckt(r, QStringLiteral("dbtBuchstaben")),
              (QStringList{"dreihundert Euro", "fünfundzwanzig Euro und fünfzig Cent", "fünfzig Euro",
                           "einhundertfünfzig Euro"}));
    // the year of the title band stands clear of the title and of the captions' box
    const TReportPage &seite = r.pages().front();
    const TReportPageItem *jahr = seite.firstItemOf(QStringLiteral("lblTitelJahr2"));
    // The pointer is used on the next line, so a missing component has to end the test here.
    ASSERT_NE(jahr, nullptr);
    EXPECT_EQ(jahr->text, QStringLiteral("Kalenderjahr 2024"));
    // The title, its box and a column caption are the neighbours that must not overlap the year.
    for (const char *name : {"lblTitel", "shpTitel", "lbl1Spalte4_0"}) {
        const TReportPageItem *anderes = seite.firstItemOf(QLatin1String(name));
        ASSERT_NE(anderes, nullptr) << name;
        EXPECT_FALSE(jahr->rect.intersects(anderes->rect)) << name;
    }
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(r, QStringLiteral("Spenderliste/Spendenliste")));
    // A null value and a number that stands for no known kind both give an empty text.
    EXPECT_EQ(TfdSpendenliste::artBezeichnung(QVariant()), QString());
    EXPECT_EQ(TfdSpendenliste::artBezeichnung(3), QString());
}
