#include "GoldenBericht.h"
#include "JournalVerein.h"

#include "reports/UD_FKontoJournal.h"
#include "reports/UD_Konstenverteilung.h"
#include "reports/UD_NichtabzugsfaehigVorsteuer.h"
#include "reports/UD_SKontoJournal.h"
#include "reports/UD_SteuerfreiUmsaetze.h"
#include "reports/UD_UKontoJournal.h"
#include "reports/UD_VKontoJournal.h"
#include "platform/report/ReportText.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>

namespace {

QDate tag(int m, int t) { return QDate(BerichtVerein::kJahr, m, t); }

// The pages of a report as pdftotext reads them, joined.
QString text(TReport &report)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bericht.pdf"));
    EXPECT_TRUE(report.exportPdf(pdf)) << report.errorString().toStdString();
    return GoldenBericht::seitenText(pdf).join(QLatin1Char('\f'));
}

// The recorded texts of every page.
QStringList aufgezeichnet(TReport &report)
{
    report.generate();
    QStringList r;
    for (const TReportPage &p : report.pages())
        r << p.texts();
    return r;
}

// The line of the PDF text that holds aMarke, blanks squeezed.
QString zeile(const QString &aText, const QString &aMarke)
{
    for (const QString &z : aText.split(QLatin1Char('\n')))
        if (z.contains(aMarke))
            return z.simplified();
    return QString();
}

class JournalBerichteTest : public ::testing::Test
{
protected:
    JournalVerein verein;
};

} // namespace

TEST_F(JournalBerichteTest, JournalsAndListsPrintTheirGoldenText)
{
    const auto golden = [](TfrmCustomDruckForm &f, const char *name) {
        EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*f.Report(), QLatin1String(name)));
    };
    golden(*TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31)), "FKontoJournal/jaehrlich");
    golden(*TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 0, 2, tag(4, 1), tag(6, 30)), "FKontoJournal/Quartal2");
    golden(*TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, -1, false, tag(1, 1), tag(12, 31)),
           "SKontoJournal/ohne_Zuteilung");
    golden(*TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, -1, true, tag(1, 1), tag(12, 31)),
           "SKontoJournal/mit_Zuteilung");
    golden(*TfrmCustomDruckForm::Erstellen<TfdKostenverteilung>(
               nullptr, QStringLiteral("Journal Kostenverteilung in die vier Vereinsbereiche I - V - Z - W Konten 200 - 899"),
               tag(1, 1), tag(12, 31)),
           "Konstenverteilung/Kostenverteilung");
    golden(*TfrmCustomDruckForm::Erstellen<TfdUKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31)),
           "UKontoJournal/jaehrlich");
    golden(*TfrmCustomDruckForm::Erstellen<TfdVKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31)),
           "VKontoJournal/jaehrlich");
    golden(*TfrmCustomDruckForm::Erstellen<TfdSteuerfreiUmsaetze>(nullptr, QStringLiteral("Steuerfreie Umsätze"),
                                                                  tag(1, 1), tag(12, 31)),
           "SteuerfreiUmsaetze/Steuerfreie_Umsaetze");
    golden(*TfrmCustomDruckForm::Erstellen<TfdNichtabzugsfaehigVorsteuer>(
               nullptr, QStringLiteral("Nicht abzugsfähige Vorsteuer"), tag(1, 1), tag(12, 31)),
           "NichtabzugsfaehigVorsteuer/Nichtabzugsfaehige_Vorsteuer");
}

// The page header repeats the report's title on every page but the first;
// the journal titles fit its box in the designed 10 pt, the longest one (the
// cost distribution's, 128 mm at 10 pt) a little smaller; none is cut off.
TEST_F(JournalBerichteTest, PageHeaderHoldsTheWholeTitle)
{
    const std::unique_ptr<TfrmCustomDruckForm> forms[] = {
        TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31)),
        TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 0, 2, tag(4, 1), tag(6, 30)),
        TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, -1, true, tag(1, 1), tag(12, 31)),
        TfrmCustomDruckForm::Erstellen<TfdKostenverteilung>(
            nullptr, QStringLiteral("Journal Kostenverteilung in die vier Vereinsbereiche I - V - Z - W Konten 200 - 899"),
            tag(1, 1), tag(12, 31))};
    const double schrift[] = {10, 10, 10, 9.6};
    for (size_t i = 0; i < std::size(forms); ++i) {
        TReport &report = *forms[i]->Report();
        report.generate();
        const QStringList titel = report.pages().front().textsOf(QStringLiteral("lblTitel"));
        ASSERT_EQ(titel.size(), 1);
        auto *kopf = report.component<TReportTextComponent>(QStringLiteral("lblHeaderTitel"));
        ASSERT_NE(kopf, nullptr);
        kopf->OnPrint(*kopf);
        EXPECT_NEAR(kopf->font().pointSizeF(), schrift[i], 0.05) << titel.front().toStdString();
        EXPECT_LE(ReportText::textWidthMM(kopf->font(), titel.front()), ReportUnits::toMM(kopf->width(), report.units()))
            << titel.front().toStdString();
    }
    // on the second page the header draws it uncut
    TReport &zweiSeiten = *forms[2]->Report();
    ASSERT_GE(zweiSeiten.pageCount(), 2);
    const TReportPageItem *kopf = zweiSeiten.pages()[1].firstItemOf(QStringLiteral("lblHeaderTitel"));
    ASSERT_NE(kopf, nullptr);
    EXPECT_FALSE(kopf->clip);
}

// No caption, marker or sum of the journals is wider than its box (it would
// be cut off at the sides).
TEST_F(JournalBerichteTest, NoTextIsCutOff)
{
    const std::unique_ptr<TfrmCustomDruckForm> forms[] = {
        TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31)),
        TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, -1, false, tag(1, 1), tag(12, 31)),
        TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, -1, true, tag(1, 1), tag(12, 31))};
    for (const auto &form : forms)
        EXPECT_EQ(GoldenBericht::abgeschnitten(*form->Report()), QStringList());
}

// Carry-forward, totals and balance by hand: Kasse opens with 500,00 + 250,00;
// Girokonto with 3.000,00. Information bookings (Beleg 15, 20) never count,
// the booking with IS_INFO null (Beleg 16) does.
TEST_F(JournalBerichteTest, FinancialJournalCarriesForwardEveryOpeningBookingAndBalancesEachPeriod)
{
    struct Fall
    {
        QDate beginn, ende;
        double vortragKasse, saldoKasse, vortragGiro, saldoGiro;
    };
    const Fall faelle[] = {
        // the year: 750,00 + 119,00 + 53,50 - 59,50 + 80,00; 3.000,00 + 1.200,00 - 238,00 - 150,00 + 23,80
        {tag(1, 1), tag(12, 31), 750.00, 943.00, 3000.00, 3835.80},
        // the second quarter starts after January: the balance before it is the carry-forward
        {tag(4, 1), tag(6, 30), 922.50, 863.00, 4200.00, 3962.00},
        // a month without bookings keeps its carry-forward as its balance
        {tag(11, 1), tag(11, 30), 943.00, 943.00, 3835.80, 3835.80},
    };
    for (const Fall &f : faelle) {
        auto j = TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 0, 1, f.beginn, f.ende);
        EXPECT_DOUBLE_EQ(j->vortrag(100), f.vortragKasse) << f.beginn.toString().toStdString();
        EXPECT_DOUBLE_EQ(j->saldo(100), f.saldoKasse) << f.beginn.toString().toStdString();
        EXPECT_DOUBLE_EQ(j->vortrag(110), f.vortragGiro) << f.beginn.toString().toStdString();
        EXPECT_DOUBLE_EQ(j->saldo(110), f.saldoGiro) << f.beginn.toString().toStdString();
    }
    auto jahr = TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31));
    const QStringList seiten = aufgezeichnet(*jahr->Report());
    EXPECT_TRUE(seiten.contains(QStringLiteral("+750,00")));
    EXPECT_TRUE(seiten.contains(QStringLiteral("+943,00")));
    EXPECT_TRUE(seiten.contains(QStringLiteral("+252,50")));
    EXPECT_TRUE(seiten.contains(QStringLiteral("-59,50")));
    EXPECT_TRUE(seiten.contains(QStringLiteral("Spende Sommerfest")));
    EXPECT_TRUE(seiten.contains(QStringLiteral("Getränkeverkauf")));   // no text: the counter account's name
    EXPECT_FALSE(seiten.contains(QStringLiteral("Info-Buchung")));
    EXPECT_FALSE(seiten.contains(QStringLiteral("Info Bürobedarf")));
    // opening bookings take no line
    EXPECT_FALSE(seiten.contains(QStringLiteral("Wechselgeld")));
    EXPECT_EQ(jahr->Titel(), QStringLiteral("Journal Finanzkonten 100 bis 199      -      jährlich      -      "));

    // one account: named "frei" it still prints; the all-accounts journal leaves it out
    verein.db.exec(QStringLiteral("UPDATE KONTO SET BEZEICHNUNG = 'frei' WHERE NUMMER = 110"));
    auto alle = TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31));
    EXPECT_FALSE(aufgezeichnet(*alle->Report()).contains(QStringLiteral("Beiträge Januar")));
    auto eins = TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 110, 1, tag(1, 1), tag(1, 31));
    EXPECT_TRUE(aufgezeichnet(*eins->Report()).contains(QStringLiteral("Beiträge Januar")));
    EXPECT_EQ(eins->Titel(), QStringLiteral("Journal Finanzkonten 110      -      monatlich      -      "));
}

// May: Kasse carries 750,00 + 119,00 + 53,50 = 922,50 forward and pays 59,50
// (balance 863,00); Girokonto has no booking in May and carries
// 3.000,00 + 1.200,00 - 238,00 = 3.962,00, its balance. The journal of all
// accounts and the journal of Girokonto alone both print it; "frei" (120) has
// no carry-forward and no booking and stays out.
TEST_F(JournalBerichteTest, FinancialJournalPrintsAnAccountWithoutBookingsInThePeriod)
{
    auto mai = TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 0, 1, tag(5, 1), tag(5, 31));
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*mai->Report(), QStringLiteral("FKontoJournal/Mai")));
    auto giro = TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 110, 1, tag(5, 1), tag(5, 31));
    const QString t = text(*giro->Report());
    EXPECT_EQ(zeile(t, QStringLiteral("Vortrag")), QStringLiteral("110 Girokonto Vortrag +3.962,00"));
    EXPECT_EQ(zeile(t, QStringLiteral("Summe Konto")), QStringLiteral("Summe Konto 110 Girokonto +0,00 -0,00"));
    EXPECT_EQ(zeile(t, QStringLiteral("Saldo")), QStringLiteral("Saldo +3.962,00"));
    EXPECT_FALSE(t.contains(QStringLiteral("Kasse")));
}

// 400 bookings with one document number, day and pair of accounts: more than
// the database sorts without splitting its work. Both journals print them in
// the order they were booked.
TEST_F(JournalBerichteTest, BookingsThatTieInTheJournalsOrderPrintInTheOrderTheyWereBooked)
{
    constexpr int kGleiche = 400;
    for (int i = 0; i < kGleiche; ++i)
        verein.buchung(100 + i, 30, 10, 1, 10 + i, 500, 100, 0, 0, 0, {}, {}, {}, {0, 0, 0}, 0,
                       QStringLiteral("Gleich %1").arg(i, 3, 10, QLatin1Char('0')));
    const std::unique_ptr<TfrmCustomDruckForm> forms[] = {
        TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31)),
        TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, -1, false, tag(1, 1), tag(12, 31))};
    for (const auto &form : forms) {
        QStringList gleiche;
        for (const QString &t : aufgezeichnet(*form->Report()))
            if (t.startsWith(QLatin1String("Gleich ")))
                gleiche << t;
        ASSERT_EQ(gleiche.size(), kGleiche) << form->Titel().toStdString();
        EXPECT_TRUE(std::is_sorted(gleiche.begin(), gleiche.end())) << form->Titel().toStdString();
    }
}

// The journals take the accounts' names and groups from the chart, with what
// joining each booking to its accounts gave: a booking of an account the
// chart lacks stays out; a financial account without name stays out of the
// journal of all accounts like one named "frei" (also with trailing blanks);
// the journal of all Sachkonten takes only the income and expense groups.
// An account number the chart holds twice prints its bookings once, with the
// name of the account entered first.
TEST_F(JournalBerichteTest, JournalsTakeTheirAccountsFromTheChart)
{
    verein.konto(130, QStringLiteral("Sparbuch"), 1);
    verein.konto(140, QStringLiteral("Handkasse"), 1);
    verein.konto(700, QStringLiteral("Sonstiges"), 7);
    verein.db.exec(QStringLiteral("UPDATE KONTO SET BEZEICHNUNG = NULL WHERE NUMMER = 130"));
    verein.db.exec(QStringLiteral("UPDATE KONTO SET BEZEICHNUNG = 'frei  ' WHERE NUMMER = 140"));
    const auto buchung = [this](int id, int g, int f, const char *text) {
        verein.buchung(id, id, 10, 2, 10, g, f, 0, 0, 0, {}, {}, {}, {0, 0, 0}, 0, QString::fromUtf8(text));
    };
    buchung(40, 777, 100, "Ohne Gegenkonto");
    buchung(41, 200, 130, "Auf Sparbuch");
    buchung(42, 200, 140, "In Handkasse");
    buchung(43, 700, 100, "Gruppe sieben");
    buchung(44, 500, 150, "Ohne Finanzkonto");
    const auto texte = [](TfrmCustomDruckForm &f) { return aufgezeichnet(*f.Report()); };
    const QStringList alle = texte(*TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31)));
    for (const char *t : {"Ohne Gegenkonto", "Auf Sparbuch", "In Handkasse", "Ohne Finanzkonto"})
        EXPECT_FALSE(alle.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(alle.contains(QStringLiteral("Gruppe sieben")));
    EXPECT_TRUE(texte(*TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 130, 3, tag(1, 1), tag(12, 31)))
                    .contains(QStringLiteral("Auf Sparbuch")));
    const QStringList handkasse =
        texte(*TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 140, 3, tag(1, 1), tag(12, 31)));
    EXPECT_TRUE(handkasse.contains(QStringLiteral("In Handkasse")));

    const QStringList sachkonten =
        texte(*TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, -1, false, tag(1, 1), tag(12, 31)));
    EXPECT_FALSE(sachkonten.contains(QStringLiteral("Gruppe sieben")));
    EXPECT_FALSE(sachkonten.contains(QStringLiteral("Ohne Gegenkonto")));
    EXPECT_TRUE(sachkonten.contains(QStringLiteral("Auf Sparbuch")));
    const QStringList sieben =
        texte(*TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, 700, false, tag(1, 1), tag(12, 31)));
    EXPECT_TRUE(sieben.contains(QStringLiteral("Gruppe sieben")));
    EXPECT_TRUE(sieben.contains(QStringLiteral("Sonstiges")));
}

TEST_F(JournalBerichteTest, AnAccountNumberHeldTwiceDoesNotPrintItsBookingsTwice)
{
    verein.db.exec(QStringLiteral("INSERT INTO KONTO (ID, NUMMER, BEZEICHNUNG, STATUS, I_ANTEIL, V_ANTEIL, Z_ANTEIL, "
                                  "W_ANTEIL, KONTO_GROUP_ID, SOLLDRUCKEN, IST_MANUELL, VEREIN_ID) VALUES (90, 500, "
                                  "'Zweites Konto 500', '', 0, 0, 0, 100, 5, 1, 0, %1)")
                       .arg(BerichtVerein::kID));
    auto fk = TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31));
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*fk->Report(), QStringLiteral("FKontoJournal/jaehrlich")));
}

TEST_F(JournalBerichteTest, SachkontenJournalOfOneAccountHasNoSummaryAndAreaTotalsLeaveInformationOut)
{
    auto alle = TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, -1, false, tag(1, 1), tag(12, 31));
    // income 1.200,00 + 80,00 + 172,50 + 23,80; expenses 238,00 + 59,50 + 100,00 + 50,00
    EXPECT_DOUBLE_EQ(alle->fEinnamhe, 1476.30);
    EXPECT_DOUBLE_EQ(alle->fAusgabe, -447.50);
    EXPECT_DOUBLE_EQ(alle->fIEinnamhe, 1291.90);
    EXPECT_DOUBLE_EQ(alle->fWEinnamhe, 174.88);
    EXPECT_DOUBLE_EQ(alle->fWUSteuer, 22.88);
    // input tax of area I: 19,00 + 4,75; the information booking's 9,50 stays out
    EXPECT_DOUBLE_EQ(alle->fIVSteuer, -23.75);
    EXPECT_EQ(alle->Titel(), QStringLiteral("Journal Sachkonten 200 bis 899 ohne Zuteilung"));
    EXPECT_TRUE(alle->Report()->summaryBand()->visible());

    auto eins = TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, 600, true, tag(1, 1), tag(12, 31));
    EXPECT_EQ(eins->Titel(), QStringLiteral("Journal Sachkonto 600 mit Zuteilung"));
    EXPECT_FALSE(eins->Report()->summaryBand()->visible());
    const QStringList seiten = aufgezeichnet(*eins->Report());
    EXPECT_FALSE(seiten.contains(QStringLiteral("Summen insgesamt zugeteilt")));
    EXPECT_FALSE(seiten.contains(QStringLiteral("Beiträge Januar")));
    EXPECT_TRUE(seiten.contains(QStringLiteral("-423,70")));

    auto kv = TfrmCustomDruckForm::Erstellen<TfdKostenverteilung>(nullptr, QStringLiteral("Kostenverteilung"), tag(1, 1),
                                                                 tag(12, 31));
    EXPECT_EQ(kv->summe().vsteuer, (TBereichsZahlen::TBereiche{-2375, -475, -1425, -475}));
    EXPECT_EQ(kv->summe().einnahmeSumme(), 147630);
    EXPECT_EQ(kv->summe().ausgabeSumme(), -44750);
}

// The area totals of the journal of all Sachkonten with an investment account
// in an income and expense group: its expenses and input tax are the
// deductible input tax on investments (V 19,00 and W 19,00 of 1.190,00 with
// V deducting), and the output tax of special turnover 951 stays out while
// its income counts (W 100,00).
TEST_F(JournalBerichteTest, SachkontenTotalsTakeInvestmentsDeductibleTaxAndLeaveSpecialTurnoverTaxOut)
{
    verein.konto(990, QStringLiteral("Investitionen"), 6);
    verein.buchung(50, 50, 10, 5, -1190, 990, 110, 930, 19, -190, {50, 10, 30, 10}, {-595, -119, -357, -119},
                   {-95, -19, -57, -19}, {0, 1, 0}, 0, QStringLiteral("Rasenmäher"));
    verein.buchung(51, 51, 10, 6, 100, 500, 100, 951, 0, 10, {0, 0, 0, 100}, {0, 0, 0, 100}, {0, 0, 0, 10}, {0, 0, 0}, 0,
                   QStringLiteral("Sonderumsatz"));
    auto alle = TfrmCustomDruckForm::Erstellen<TfdSKontoJournal>(nullptr, -1, false, tag(1, 1), tag(12, 31));
    // the totals of SachkontenJournalOfOneAccountHasNoSummary... with the two bookings
    EXPECT_DOUBLE_EQ(alle->fEinnamhe, 1576.30);
    EXPECT_DOUBLE_EQ(alle->fAusgabe, -485.50);
    EXPECT_DOUBLE_EQ(alle->fWEinnamhe, 274.88);
    EXPECT_DOUBLE_EQ(alle->fWUSteuer, 22.88);
    // area I deducts nothing: its expenses -119,00 - 29,75 - 50,00 - 25,00 and input tax -19,00 - 4,75 stay
    EXPECT_DOUBLE_EQ(alle->fIAusgabe, -223.75);
    EXPECT_DOUBLE_EQ(alle->fIVSteuer, -23.75);
    // V and W: -23,80 - 5,95 - 10,00 - 5,00 and -3,80 - 0,95, each with -19,00 of the investment
    EXPECT_DOUBLE_EQ(alle->fVAusgabe, -63.75);
    EXPECT_DOUBLE_EQ(alle->fWAusgabe, -63.75);
    EXPECT_DOUBLE_EQ(alle->fVVSteuer, -23.75);
    EXPECT_DOUBLE_EQ(alle->fWVSteuer, -23.75);
}

TEST(SKontoZuteilungTest, AllocationRegionMarksNonDeductibleTaxAndPrintsZeroWithoutLinkedBooking)
{
    using Z = TfdSKontoJournal::TBuchungZeile;
    using E = std::array<double, 4>;
    // a row from euro amounts: the areas' amounts and taxes go in as cents
    const auto zeile = [](double betrag, int sKonto, double sBetrag, double sProzent, E betraege, E steuern,
                          std::array<int, 3> abzug, double verknuepft) {
        Z z{betrag, sKonto, sBetrag, sProzent, {}, verknuepft};
        for (size_t i = 0; i < 4; ++i) {
            z.bereiche.betrag[i] = TfrmJournalDruckForm::cent(betraege[i]);
            z.bereiche.steuer[i] = TfrmJournalDruckForm::cent(steuern[i]);
        }
        z.bereiche.abzug = abzug;
        return z;
    };
    // Papier und Toner: expense at 19 %, only V deducts; I and Z non-deductible
    Z toner = zeile(-238, 930, -38, 19, {-119, -23.8, -71.4, -23.8}, {-19, -3.8, -11.4, -3.8}, {0, 1, 0}, 0);
    auto r = TfdSKontoJournal::zuteilung(toner);
    EXPECT_EQ(r.ustVstName, QStringLiteral("Vorsteuer"));
    EXPECT_EQ(r.nichtAbzugText, QStringLiteral("-30,40"));
    EXPECT_EQ(r.abzugText, QStringLiteral("-7,60"));
    EXPECT_EQ(r.marke, (std::array<QString, 4>{"*", "", "*", ""}));
    EXPECT_EQ(r.kursiv, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(r.prozentText, QStringLiteral("abzugsfähig"));
    // area I deducts when the booking says so, as the booking window stored it
    Z ideell = toner;
    ideell.bereiche.abzug = {1, 1, 0};
    r = TfdSKontoJournal::zuteilung(ideell);
    EXPECT_EQ(r.nichtAbzugText, QStringLiteral("-11,40"));
    EXPECT_EQ(r.abzugText, QStringLiteral("-26,60"));
    EXPECT_EQ(r.marke[0], QString());
    // 939: the whole tax is non-deductible
    Z porto = zeile(-59.5, 939, -9.5, 19, {-29.75, -5.95, -17.85, -5.95}, {-4.75, -0.95, -2.85, -0.95}, {0, 1, 0}, 0);
    r = TfdSKontoJournal::zuteilung(porto);
    EXPECT_EQ(r.bmgText, QStringLiteral("* nicht abzf."));
    EXPECT_EQ(r.nichtAbzugText, QStringLiteral("-9,50"));
    EXPECT_EQ(r.abzugText, QStringLiteral("0,00"));
    EXPECT_EQ(r.marke, (std::array<QString, 4>{"*", "*", "*", "*"}));
    // reverse charge: the linked booking's amount, 0 without one
    Z dach = zeile(-100, 946, 0, 19, {-50, -10, -30, -10}, E{}, {0, 1, 0}, 19);
    EXPECT_EQ(TfdSKontoJournal::zuteilung(dach).nichtAbzugText, QStringLiteral("+19,00"));
    dach.verknuepft = 0;
    EXPECT_EQ(TfdSKontoJournal::zuteilung(dach).nichtAbzugText, QStringLiteral("0,00"));
    // income at 19 % in area W: base and tax; tax-free income prints 0
    Z verkauf = zeile(119, 910, 19, 19, {0, 0, 0, 119}, {0, 0, 0, 19}, {0, 0, 0}, 0);
    r = TfdSKontoJournal::zuteilung(verkauf);
    EXPECT_EQ(r.bmgText, QStringLiteral("BMG"));
    EXPECT_EQ(r.nichtAbzugText, QStringLiteral("+100,00"));
    EXPECT_EQ(r.prozentText, QStringLiteral("19,00 %"));
    EXPECT_EQ(r.steuerText[0], QString());
    Z frei = zeile(1200, 925, 0, 0, {1200, 0, 0, 0}, E{}, {0, 0, 0}, 0);
    r = TfdSKontoJournal::zuteilung(frei);
    EXPECT_EQ(r.nichtAbzugText, QStringLiteral("0,00"));
    EXPECT_EQ(r.marke[3], QStringLiteral("steuerfr. Umsätze"));
    // 950 to 952: zeros and no markers
    Z dreieck = zeile(500, 951, 0, 19, {0, 0, 0, 500}, {0, 0, 0, 10}, {0, 0, 0}, 0);
    r = TfdSKontoJournal::zuteilung(dreieck);
    EXPECT_EQ(r.steuerText, (std::array<QString, 4>{"0,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(r.marke, (std::array<QString, 4>{}));
    EXPECT_EQ(r.abzugText, QStringLiteral("0,00"));
    EXPECT_TRUE(r.prozentText.isEmpty());
}

TEST_F(JournalBerichteTest, TaxJournalsSummariseWhatTheyListAndTitleTheirPeriod)
{
    auto u = TfrmCustomDruckForm::Erstellen<TfdUKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31));
    // 910: 119,00 / 19,00 at 19 %; 911: 53,50 / 3,50 at 7 %; 946: 150,00 / 28,50 at 19 %
    const TfdUKontoJournal::TSumme s = u->summen();
    EXPECT_EQ(s.brutto, (std::array<qint64, 3>{5350, 26900, 0}));
    EXPECT_EQ(s.steuer, (std::array<qint64, 3>{350, 4750, 0}));
    EXPECT_EQ(u->konten().keys(), (QList<int>{910, 911, 946}));
    EXPECT_EQ(u->Titel(), QStringLiteral("Umsatzsteuerjournal Konten 909 bis 929 (ohne 925)      -      jährlich      -       "));
    const QString text = ::text(*u->Report());
    EXPECT_EQ(zeile(text, QStringLiteral("Gesamtsumme Umsatzsteuer")), QStringLiteral("Gesamtsumme Umsatzsteuer 322,50 271,50 51,00"));
    EXPECT_EQ(zeile(text, QStringLiteral("Summe Umsatzsteuer 19%")), QStringLiteral("Summe Umsatzsteuer 19% 269,00 221,50 47,50"));
    // the reverse-charge bookings stand under "andere %" in the journal
    EXPECT_EQ(zeile(text, QStringLiteral("Bauleistung Dach")), QStringLiteral("17 20.08.24 Bauleistung Dach 100,00 110 / 600 19,00"));
    auto u910 = TfrmCustomDruckForm::Erstellen<TfdUKontoJournal>(nullptr, 910, 1, tag(2, 1), tag(2, 29));
    EXPECT_EQ(u910->Titel(), QStringLiteral("Umsatzsteuerjournal Konto 910       -      monatlich       -      "));
    EXPECT_FALSE(aufgezeichnet(*u910->Report()).contains(QStringLiteral("Zusammenstellung der Umsatzsteuer")));

    auto v = TfrmCustomDruckForm::Erstellen<TfdVKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31));
    // the refund of Beleg 19 counts in the journal and in its compilation alike:
    // -238,00 + 23,80; deductible -7,60 + 0,76; non-deductible -30,40 + 3,04
    const TfdVKontoJournal::TSumme k = v->konten().value(930);
    EXPECT_EQ(k.brutto, -21420);
    EXPECT_EQ(k.abzug, -684);
    EXPECT_EQ(k.nicht, -2736);
    EXPECT_EQ(v->summeMit933().brutto, -21420);
    EXPECT_EQ(v->Titel(), QStringLiteral("Vorsteuerjournal Konten 930 bis 938      -      jährlich      -      "));
    const QString vText = ::text(*v->Report());
    EXPECT_EQ(zeile(vText, QStringLiteral("Summen Konto 930")), QStringLiteral("Summen Konto 930 214,20 6,84 27,36"));
    EXPECT_FALSE(vText.contains(QStringLiteral("Info Bürobedarf")));
    auto v930 = TfrmCustomDruckForm::Erstellen<TfdVKontoJournal>(nullptr, 930, 3, tag(1, 1), tag(12, 31));
    EXPECT_EQ(v930->Titel(), QStringLiteral("Vorsteuerjournal Vorsteuerkonto 930     -      jährlich      -      "));
    EXPECT_FALSE(aufgezeichnet(*v930->Report()).contains(QStringLiteral("Zusammenstellung der Vorsteuerbeträge")));
}

// Repairs of 19.159,00 in November with 3.059,00 input tax at 19 %, half in
// area I (not deductible: 1.529,50), half in W (deductible: 1.529,50): every
// amount column, the account sums and the compilation print the thousands point.
TEST_F(JournalBerichteTest, InputTaxJournalPrintsThousandsPointsInEveryColumn)
{
    verein.buchung(15, 21, 11, 12, -19159, 600, 110, 930, 19, -3059, {50, 0, 0, 50}, {-9579.5, 0, 0, -9579.5},
                   {-1529.5, 0, 0, -1529.5}, {0, 1, 0}, 0, QStringLiteral("Reparatur Vereinsbus"));
    auto v = TfrmCustomDruckForm::Erstellen<TfdVKontoJournal>(nullptr, 0, 1, tag(11, 1), tag(11, 30));
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*v->Report(), QStringLiteral("VKontoJournal/November_Tausender")));
}

// A booking without a tax account carries no input tax: an insurance of
// 300,00 on account 600 (area I not deductible) leaves the list of the
// non-deductible input tax as it is, without a group "0".
TEST_F(JournalBerichteTest, NonDeductibleListLeavesOutBookingsWithoutTaxAccount)
{
    verein.buchung(15, 21, 11, 12, -300, 600, 110, 0, 0, 0, {50, 10, 30, 10}, {-150, -30, -90, -30}, {}, {0, 1, 0}, 0,
                   QStringLiteral("Versicherung"));
    auto n = TfrmCustomDruckForm::Erstellen<TfdNichtabzugsfaehigVorsteuer>(
        nullptr, QStringLiteral("Nicht abzugsfähige Vorsteuer"), tag(1, 1), tag(12, 31));
    EXPECT_TRUE(
        GoldenBericht::stimmtMitGolden(*n->Report(), QStringLiteral("NichtabzugsfaehigVorsteuer/Nichtabzugsfaehige_Vorsteuer")));
}

TEST_F(JournalBerichteTest, TaxFreeAndNonDeductibleListsCountTheirAreasAndLeaveInformationOut)
{
    auto frei = TfrmCustomDruckForm::Erstellen<TfdSteuerfreiUmsaetze>(nullptr, QStringLiteral("Steuerfreie Umsätze"),
                                                                      tag(1, 1), tag(12, 31));
    const QString freiText = ::text(*frei->Report());
    // 925: 1.200,00 + 80,00 (IS_INFO null); the information booking's 1.000,00 stays out
    EXPECT_EQ(zeile(freiText, QStringLiteral("Summen 925")), QStringLiteral("Summen 925 steuerfreie Umsätze 1.280,00"));
    // the refund's untaxed areas I and Z: 11,90 + 7,14 at the shares 50 + 30
    EXPECT_EQ(zeile(freiText, QStringLiteral("Gutschrift Toner")),
              QStringLiteral("19 10.09.24 Gutschrift Toner 19,04 110 / 600 80,00 930 19,00"));
    EXPECT_EQ(zeile(freiText, QStringLiteral("Summe ")), QStringLiteral("Summe 1.299,04"));
    EXPECT_FALSE(freiText.contains(QStringLiteral("Info-Buchung")));

    auto nicht = TfrmCustomDruckForm::Erstellen<TfdNichtabzugsfaehigVorsteuer>(
        nullptr, QStringLiteral("Nicht abzugsfähige Vorsteuer"), tag(1, 1), tag(12, 31));
    const QString nichtText = ::text(*nicht->Report());
    EXPECT_EQ(zeile(nichtText, QStringLiteral("Porto")), QStringLiteral("14 20.05.24 Porto 59,50 100 / 600 19,00 9,50 100,00"));
    EXPECT_EQ(zeile(nichtText, QStringLiteral("Summen Konto 930")), QStringLiteral("Summen Konto 930 238,00 30,40"));
    EXPECT_EQ(zeile(nichtText, QStringLiteral("447,50")), QStringLiteral("Summen 447,50 39,90"));
    EXPECT_FALSE(nichtText.contains(QStringLiteral("Info Bürobedarf")));

    // the rows' rules themselves: tests/tax/SteuerAufteilungTest.cpp
}

// A month whose only output-tax bookings are on 926 and 950 still ends with the
// compilation. August: 238,00 on 926 at 19 % (W 100 %: tax 38,00) and 500,00 on
// 950 at 0 %. The account summary lists neither (926 has its own line, 950 is a
// turnover without tax), so "Summen", "netto" and the rate lines show 0,00;
// "926 Summe ..." shows the tax 38,00 and "950 Summe ..." the turnover 500,00.
TEST(UmsatzsteuerjournalTest, CompilationPrintsWhenOnlyTheSpecialAccountsHaveBookings)
{
    JournalBuchungen verein;
    verein.konto(926, QStringLiteral("unberechtigt ausgewiesene USt"), 8);
    verein.konto(950, QStringLiteral("Dreiecksgeschäft § 25b"), 8);
    const QVariant info0 = 0;
    verein.buchung(1, 31, 8, 5, 238, 500, 100, 926, 19, 38, {0, 0, 0, 100}, {0, 0, 0, 238}, {0, 0, 0, 38}, {1, 1, 1},
                   info0, QStringLiteral("Rechnung mit USt"));
    verein.buchung(2, 32, 8, 12, 500, 500, 110, 950, 0, 0, {0, 0, 0, 100}, {0, 0, 0, 500}, {}, {1, 1, 1}, info0,
                   QStringLiteral("Lieferung Dreieck"));
    auto august = TfrmCustomDruckForm::Erstellen<TfdUKontoJournal>(nullptr, 0, 1, tag(8, 1), tag(8, 31));
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*august->Report(), QStringLiteral("UKontoJournal/nur_926_und_950")));
    const QString text = ::text(*august->Report());
    EXPECT_EQ(zeile(text, QStringLiteral("Gesamtsumme Umsatzsteuer")),
              QStringLiteral("Gesamtsumme Umsatzsteuer 0,00 0,00 0,00"));
    EXPECT_EQ(zeile(text, QStringLiteral("926 Summe")),
              QStringLiteral("926 Summe unberechtigt ausgewiesene Umsatzsteuer 38,00"));
    EXPECT_EQ(zeile(text, QStringLiteral("950 Summe")),
              QStringLiteral("950 Summe Lief.d.1.Abneh.in.gem. Dr.eck.gesch.§25b Abs.2UStG 500,00"));
    EXPECT_EQ(zeile(text, QStringLiteral("954 Summe")),
              QStringLiteral("954 Summe Übr.nichtst.bar.Ums. Leist.sort nicht Innland 0,00"));

    // a month without any booking prints the compilation of zeros
    auto leer = TfrmCustomDruckForm::Erstellen<TfdUKontoJournal>(nullptr, 0, 1, tag(11, 1), tag(11, 30));
    const QString leerText = ::text(*leer->Report());
    EXPECT_EQ(zeile(leerText, QStringLiteral("926 Summe")),
              QStringLiteral("926 Summe unberechtigt ausgewiesene Umsatzsteuer 0,00"));
}

// The input-tax journal and the non-deductible list split a booking alike,
// also when an area's flag is missing: only a flag of 1 deducts. -119,00 on
// 930 at 19 %, I 50 % (flag missing) and V 50 % (flag 0): -59,50 / -9,50 each,
// so 9,50 + 9,50 = 19,00 cannot be deducted in both.
TEST(VorsteuerAufteilungTest, MissingAreaFlagCountsAsNotDeductibleInJournalAndList)
{
    JournalBuchungen verein;
    verein.buchung(1, 41, 4, 2, -119, 600, 100, 930, 19, -19, {50, 50, 0, 0}, {-59.5, -59.5, 0, 0}, {-9.5, -9.5, 0, 0},
                   {1, 0, 1}, QVariant(0), QStringLiteral("Altbuchung ohne Kennzeichen"));
    verein.db.exec(QStringLiteral("UPDATE BUCHUNG SET IS_I_ABZUGFAEHIG = NULL WHERE ID = 1"));

    auto journal = TfrmCustomDruckForm::Erstellen<TfdVKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31));
    EXPECT_EQ(zeile(::text(*journal->Report()), QStringLiteral("Summen Konto 930")),
              QStringLiteral("Summen Konto 930 119,00 0,00 19,00"));
    auto liste = TfrmCustomDruckForm::Erstellen<TfdNichtabzugsfaehigVorsteuer>(
        nullptr, QStringLiteral("Nicht abzugsfähige Vorsteuer"), tag(1, 1), tag(12, 31));
    const QString text = ::text(*liste->Report());
    EXPECT_EQ(zeile(text, QStringLiteral("Summen Konto 930")), QStringLiteral("Summen Konto 930 119,00 19,00"));
    EXPECT_EQ(zeile(text, QStringLiteral("Altbuchung")),
              QStringLiteral("41 02.04.24 Altbuchung ohne Kennzeichen 119,00 100 / 600 19,00 19,00 100,00"));
}

// A booking whose area I carries no deduction flag (NULL) is read as one with
// the flag 0, in the journals and in the lists alike; only the flag 1 deducts.
// -119,00 on 930 and +119,00 on 910, each at 19 % and all in area I (tax 19,00).
TEST(AbzugsKennzeichenTest, MissingFlagReadsAsZeroInJournalsAndLists)
{
    struct Fall
    {
        QVariant flag;
        const char *vorsteuerSumme;     // input-tax journal: gross, deductible, non-deductible
        const char *umsatzSumme;        // output-tax journal: 19 % gross and tax
        bool inListen;                  // a row in the non-deductible and in the tax-free list
    };
    const Fall faelle[] = {
        {QVariant(), "Summen Konto 930 119,00 0,00 19,00", "Summe Umsätze 19 % Konto 910 0,00 0,00", true},
        {QVariant(0), "Summen Konto 930 119,00 0,00 19,00", "Summe Umsätze 19 % Konto 910 0,00 0,00", true},
        {QVariant(1), "Summen Konto 930 119,00 19,00 0,00", "Summe Umsätze 19 % Konto 910 119,00 19,00", false},
        // any flag but 1 does not deduct
        {QVariant(2), "Summen Konto 930 119,00 0,00 19,00", "Summe Umsätze 19 % Konto 910 0,00 0,00", true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.flag.isNull() ? std::string("NULL") : f.flag.toString().toStdString());
        JournalBuchungen verein;
        verein.buchung(1, 51, 3, 2, -119, 600, 100, 930, 19, -19, {100, 0, 0, 0}, {-119, 0, 0, 0}, {-19, 0, 0, 0},
                       {0, 0, 0}, QVariant(0), QStringLiteral("Druckerpapier"));
        verein.buchung(2, 52, 3, 3, 119, 200, 100, 910, 19, 19, {100, 0, 0, 0}, {119, 0, 0, 0}, {19, 0, 0, 0},
                       {0, 0, 0}, QVariant(0), QStringLiteral("Festabzeichen"));
        QSqlQuery q(verein.database());
        q.prepare(QStringLiteral("UPDATE BUCHUNG SET IS_I_ABZUGFAEHIG = ?"));
        q.addBindValue(f.flag.isNull() ? QVariant(QMetaType(QMetaType::Int)) : f.flag);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();

        auto vst = TfrmCustomDruckForm::Erstellen<TfdVKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31));
        EXPECT_EQ(zeile(::text(*vst->Report()), QStringLiteral("Summen Konto 930")), QLatin1String(f.vorsteuerSumme));
        auto ust = TfrmCustomDruckForm::Erstellen<TfdUKontoJournal>(nullptr, 910, 3, tag(1, 1), tag(12, 31));
        EXPECT_EQ(zeile(::text(*ust->Report()), QStringLiteral("Summe Umsätze 19 %")), QString::fromUtf8(f.umsatzSumme));

        auto nicht = TfrmCustomDruckForm::Erstellen<TfdNichtabzugsfaehigVorsteuer>(
            nullptr, QStringLiteral("Nicht abzugsfähige Vorsteuer"), tag(1, 1), tag(12, 31));
        EXPECT_EQ(zeile(::text(*nicht->Report()), QStringLiteral("Druckerpapier")),
                  f.inListen ? QStringLiteral("51 02.03.24 Druckerpapier 119,00 100 / 600 19,00 19,00 100,00") : QString());
        auto frei = TfrmCustomDruckForm::Erstellen<TfdSteuerfreiUmsaetze>(nullptr, QStringLiteral("Steuerfreie Umsätze"),
                                                                          tag(1, 1), tag(12, 31));
        EXPECT_EQ(zeile(::text(*frei->Report()), QStringLiteral("Festabzeichen")),
                  f.inListen ? QStringLiteral("52 03.03.24 Festabzeichen 119,00 100 / 200 100,00 910 19,00") : QString());
    }
}

namespace {
// A journal whose query selects the area columns but aWeglassen.
class TfdBereichsProbe : public TfrmJournalDruckForm
{
public:
    explicit TfdBereichsProbe(const QString &aWeglassen) : TfrmJournalDruckForm(nullptr)
    {
        felder({{"BELEG_NR", TFieldType::Integer}});
        fBereiche.anlegen(cdsDaten);
        cdsDaten.BeforeOpen = [this, aWeglassen](TClientDataSet &) {
            QStringList spalten = TBereichsFelder::spalten().split(QStringLiteral(", "));
            spalten.removeAll(QStringLiteral("B.") + aWeglassen);
            qryDaten.sql().clear();
            qryDaten.add(QStringLiteral(" SELECT B.BELEG_NR, ") + spalten.join(QStringLiteral(", ")));
            qryDaten.add(QStringLiteral(" FROM BUCHUNG B WHERE B.VEREIN_ID = ") + QString::number(vereinID()));
        };
    }
    void oeffnen() { datenNeuOeffnen(); }
    SteuerAufteilung::TBereiche bereiche() const { return fBereiche.lesen(); }

private:
    TBereichsFelder fBereiche;
};
} // namespace

// The forms declare the 15 area columns in one place; a query that leaves one
// out fails when the dataset opens, instead of counting that area 0.
TEST(BereichsFelderTest, EveryAreaColumnIsReadAndAMissingOneFailsTheQuery)
{
    JournalBuchungen verein;
    verein.buchung(1, 61, 5, 2, -119, 600, 100, 930, 19, -19, {50, 10, 30, 10}, {-59.5, -11.9, -35.7, -11.9},
                   {-9.5, -1.9, -5.7, -1.9}, {0, 1, 1}, QVariant(0), QStringLiteral("Papier"));
    ASSERT_EQ(TBereichsFelder::namen().size(), 15);
    TfdBereichsProbe alle(QStringLiteral("KEINE"));
    alle.oeffnen();
    const SteuerAufteilung::TBereiche b = alle.bereiche();
    EXPECT_EQ(b.anteil, (std::array<qint64, 4>{5000, 1000, 3000, 1000}));
    EXPECT_EQ(b.betrag, (std::array<qint64, 4>{-5950, -1190, -3570, -1190}));
    EXPECT_EQ(b.steuer, (std::array<qint64, 4>{-950, -190, -570, -190}));
    EXPECT_EQ(b.abzug, (std::array<int, 3>{0, 1, 1}));
    for (const QString &spalte : TBereichsFelder::namen()) {
        SCOPED_TRACE(spalte.toStdString());
        TfdBereichsProbe ohne(spalte);
        EXPECT_THROW(ohne.oeffnen(), EDatabaseError);
    }
}

// Booking texts in scripts beyond Latin print in a journal: both writers'
// files pass qpdf and MuPDF as well as poppler, and the program's own file
// reads back the texts its fonts can show (Indic and CJK have no face on a
// machine without such fonts: their page is painted, as the preview shows).
TEST_F(JournalBerichteTest, BookingTextsInAnyScriptPrintAndReadBackInEveryReader)
{
    const QString texte[] = {
        QStringLiteral("Stoff finanzen Waffel"),
        QStringLiteral("Z\u00E4\u0324\u0301lgo e\u0300\u0302 n\u0303"),
        QStringLiteral("Spende \u0930\u093E\u091C\u0947\u0936"),
        QStringLiteral("Spende \u4E2D\u6587\u5B57"),
    };
    for (const QString &bemerkung : texte) {
        SCOPED_TRACE(bemerkung.toStdString());
        QSqlQuery q(verein.database());
        ASSERT_TRUE(q.prepare(QStringLiteral("UPDATE BUCHUNG SET BEMERKUNG = ? WHERE VEREIN_ID = ?")));
        q.addBindValue(bemerkung);
        q.addBindValue(BerichtVerein::kID);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        auto f = TfrmCustomDruckForm::Erstellen<TfdFKontoJournal>(nullptr, 0, 3, tag(1, 1), tag(12, 31));
        TReport &report = *f->Report();
        EXPECT_TRUE(PdfVergleich::gleichAufBeidenWegen(report, QStringLiteral("FKontoJournal/Schriften")));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("journal.pdf"));
        ASSERT_TRUE(report.exportPdf(pdf)) << report.errorString().toStdString();
        EXPECT_EQ(pdfFehler(pdf), QString());
        const QString erwartet = bemerkung.section(QLatin1Char(' '), 0, 0).normalized(QString::NormalizationForm_C);
        QString fehler;
        const QString poppler = QString::fromUtf8(PdfVergleich::werkzeug(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, fehler));
        const QString mupdf = QString::fromUtf8(
            PdfVergleich::werkzeug(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-N"), QStringLiteral("-F"), QStringLiteral("txt"), QStringLiteral("-o"), QStringLiteral("-"), pdf}, fehler));
        EXPECT_EQ(fehler, QString());
        // MuPDF sets a blank before a mark placed apart from its letter: blanks do not count
        const auto ohneLuecken = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
        EXPECT_TRUE(ohneLuecken(poppler).contains(erwartet)) << poppler.left(2000).toStdString();
        EXPECT_TRUE(ohneLuecken(mupdf).contains(erwartet)) << mupdf.left(2000).toStdString();
    }
}
