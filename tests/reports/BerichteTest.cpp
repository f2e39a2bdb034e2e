#include "BerichtVerein.h"
#include "GoldenBericht.h"

#include "reports/UD_Inventar.h"
#include "reports/UD_InventarKontenplan.h"
#include "reports/UD_Kontoplan.h"
#include "reports/UD_Kostenstelle.h"
#include "reports/UD_Titel.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

QDate jan1() { return QDate(BerichtVerein::kJahr, 1, 1); }
QDate dez31() { return QDate(BerichtVerein::kJahr, 12, 31); }

// The pages of a report as pdftotext reads them.
QStringList seiten(TReport &report)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bericht.pdf"));
    EXPECT_TRUE(report.exportPdf(pdf)) << report.errorString().toStdString();
    return GoldenBericht::seitenText(pdf);
}

class BerichteTest : public ::testing::Test
{
protected:
    BerichtVerein verein;
};

} // namespace

// Each report over the fixture club-year, compared with its golden text; the
// figures in the golden files are the fixture's, worked out by hand (see
// BerichtVerein.h), and the checks below name the ones that matter.
TEST_F(BerichteTest, ChartsAndListsPrintTheirGoldenText)
{
    auto voll = TfrmCustomDruckForm::Erstellen<TfdKontoplan>(nullptr, QStringLiteral("Kontenplan"), false);
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*voll->Report(), QStringLiteral("Kontoplan/vollstaendig")));
    auto eigen = TfrmCustomDruckForm::Erstellen<TfdKontoplan>(nullptr, QStringLiteral("Kontenplan"), true);
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*eigen->Report(), QStringLiteral("Kontoplan/eigener")));
    EXPECT_EQ(GoldenBericht::abgeschnitten(*voll->Report()), QStringList());
    auto kst = TfrmCustomDruckForm::Erstellen<TfdKostenstelle>(nullptr, QStringLiteral("egal"), jan1(), dez31());
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*kst->Report(), QStringLiteral("Kostenstelle/Kostenstellenplan")));
    auto ik = TfrmCustomDruckForm::Erstellen<TfdInventarkontenplan>(nullptr, QStringLiteral("Inventarkontenplan"), false);
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*ik->Report(), QStringLiteral("InventarKontenplan/vollstaendig")));
    auto ikEigen =
        TfrmCustomDruckForm::Erstellen<TfdInventarkontenplan>(nullptr, QStringLiteral("Inventarkontenplan"), true);
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*ikEigen->Report(), QStringLiteral("InventarKontenplan/eigener")));
    auto liste = TfrmCustomDruckForm::Erstellen<TfdInventar>(
        nullptr, QStringLiteral("Gewinnermittlung nach § 4 Abs. 3 EStG"), jan1(), dez31());
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*liste->Report(), QStringLiteral("Inventar/Inventarliste")));
    auto titel = TfrmCustomDruckForm::Erstellen<TfdTitel>(nullptr, QStringLiteral("Titel"), jan1(), dez31());
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*titel->Report(), QStringLiteral("Titel/Titel")));
}

TEST_F(BerichteTest, ChartOfAccountsTakesOwnOrAllAccountsButNeverFreeOnesOrCostCentres)
{
    const auto konten = [](bool eigener) {
        auto f = TfrmCustomDruckForm::Erstellen<TfdKontoplan>(nullptr, QStringLiteral("Kontenplan"), eigener);
        const QString text = seiten(*f->Report()).join(QLatin1Char('\f'));
        QStringList da;
        for (const char *name : {"Kasse", "Girokonto", "Mitgliedsbeiträge", "Spenden", "Getränkeverkauf", "Bürobedarf",
                                 "Umsatzsteuer 19 %", "Vorsteuer 19 %", "frei", "Jugendabteilung"})
            if (text.contains(QString::fromUtf8(name)))
                da << QString::fromUtf8(name);
        return da;
    };
    EXPECT_EQ(konten(false), (QStringList{"Kasse", "Girokonto", "Mitgliedsbeiträge", "Spenden", "Getränkeverkauf",
                                          "Bürobedarf", "Umsatzsteuer 19 %", "Vorsteuer 19 %"}));
    EXPECT_EQ(konten(true),
              (QStringList{"Kasse", "Girokonto", "Mitgliedsbeiträge", "Getränkeverkauf", "Umsatzsteuer 19 %"}));
}

TEST_F(BerichteTest, AssetListShowsHandWorkedTotalsAndAreaSplit)
{
    auto liste = TfrmCustomDruckForm::Erstellen<TfdInventar>(
        nullptr, QStringLiteral("Gewinnermittlung nach § 4 Abs. 3 EStG"), jan1(), dez31());
    const QString text = seiten(*liste->Report()).join(QLatin1Char('\f'));
    // depreciation 4.218,75 + 400,00 + 83,39 + 50,00 = 4.752,14, disposal 50,00: 4.802,14 to split
    EXPECT_DOUBLE_EQ(liste->SumAbschreibung, 4802.14);
    // I 50 %: 2.401,07; V and W 10 %: 480,21 each; Z 30 %: 1.440,64 and the remaining cent
    EXPECT_EQ(liste->maxID, 4);
    EXPECT_DOUBLE_EQ(liste->IAbschreibung, 2401.07);
    EXPECT_DOUBLE_EQ(liste->VAbschreibung, 480.21);
    EXPECT_DOUBLE_EQ(liste->ZAbschreibung, 1440.65);
    EXPECT_DOUBLE_EQ(liste->WAbschreibung, 480.21);
    for (const char *figur : {"4.802,14", "2.401,07", "1.440,65", "17.975,00", "14.472,86", "1.816,61"})
        EXPECT_TRUE(text.contains(QLatin1String(figur))) << figur;
    // the asset without a description shows its account's name; one without an account is left out
    EXPECT_TRUE(text.contains(QStringLiteral("Büromöbel")));
    EXPECT_FALSE(text.contains(QStringLiteral("Altgerät")));
    // the zero date prints as nothing
    EXPECT_FALSE(text.contains(QStringLiteral("30.12.99")));
    EXPECT_FALSE(text.contains(QStringLiteral("1899")));
}

TEST(AfaVerteilungTest, RemainderGoesToTheAreaOfTheLastHoldingTest)
{
    struct Fall
    {
        double summe, i, v, z, w;
        int maxID;
        qint64 ideell, vermoegen, zweck, wirtschaft;
    };
    const Fall faelle[] = {
        // V < Z is the last test that holds: Z takes the cent although I is largest
        {4802.14, 50, 10, 30, 10, 4, 240107, 48021, 144065, 48021},
        // 3333.3333 -> 33.33, 3334.3334 -> 33.34, the remaining cent to Z
        {100.01, 33.33, 33.33, 33.34, 0, 4, 3333, 3333, 3335, 0},
        // I < V and Z < W: the last, W, takes what is left
        {10.00, 10, 20, 30, 40, 5, 100, 200, 300, 400},
        // nothing holds: I takes the cent that is left
        {0.01, 40, 30, 20, 10, 2, 1, 0, 0, 0},
    };
    for (const Fall &f : faelle) {
        const TAfaVerteilung v = TAfaVerteilung::berechnen(f.summe, f.i, f.v, f.z, f.w);
        EXPECT_EQ(v.maxID, f.maxID) << f.summe;
        EXPECT_EQ(v.ideell, f.ideell) << f.summe;
        EXPECT_EQ(v.vermoegen, f.vermoegen) << f.summe;
        EXPECT_EQ(v.zweck, f.zweck) << f.summe;
        EXPECT_EQ(v.wirtschaft, f.wirtschaft) << f.summe;
        EXPECT_EQ(v.ideell + v.vermoegen + v.zweck + v.wirtschaft, v.summe) << f.summe;
    }
    EXPECT_EQ(TfdInventar::abschreibungArtText(2, 25, QString()), QStringLiteral("deg 25 %"));
    EXPECT_EQ(TfdInventar::abschreibungArtText(7, 25, QStringLiteral("man")), QStringLiteral("man"));
}

// Title on the first page only, the page header from the second page on,
// the footer with "n von m" on every page.
TEST_F(BerichteTest, ListOfSeveralPagesHasHeaderFromPageTwoAndCountsPagesInEveryFooter)
{
    verein.weitereKonten(120);
    auto f = TfrmCustomDruckForm::Erstellen<TfdKontoplan>(nullptr, QStringLiteral("Kontenplan"), false);
    const QStringList s = seiten(*f->Report());
    ASSERT_GE(s.size(), 3);
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        const QString seite = s[i];
        EXPECT_TRUE(seite.contains(QStringLiteral("%1 von %2").arg(i + 1).arg(n))) << i + 1;
        // pdftotext reads the two blanks around the slash as one
        EXPECT_TRUE(seite.simplified().contains(QStringLiteral("Vereins-Dorvo / Gewinnermittlung nach § 4 Abs. 3 EStG")));
        EXPECT_TRUE(seite.contains(QStringLiteral("Turnverein Musterstadt e. V.")));
        EXPECT_TRUE(seite.contains(QStringLiteral("Kalenderjahr 2024")));
        EXPECT_TRUE(seite.contains(QStringLiteral("01.01.2024 - 31.12.2024")));
        EXPECT_TRUE(seite.contains(QStringLiteral("Konto Nr.")));
    }
    // the large title only on page 1: its line holds nothing else
    const auto titelZeile = [](const QString &seite) {
        for (const QString &z : seite.split(QLatin1Char('\n')))
            if (z.trimmed() == QStringLiteral("Kontenplan"))
                return true;
        return false;
    };
    EXPECT_TRUE(titelZeile(s[0]));
    EXPECT_FALSE(titelZeile(s[1]));
}

TEST_F(BerichteTest, TitlePageShowsTheLogoOnlyWhenTheFileExists)
{
    auto ohne = TfrmCustomDruckForm::Erstellen<TfdTitel>(nullptr, QStringLiteral("Titel"), jan1(), dez31());
    EXPECT_FALSE(ohne->imgLogo->visible());
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(Qt::darkGreen);
    ASSERT_TRUE(bild.save(verein.programmPfad() + QStringLiteral("/data/%1.jpg").arg(BerichtVerein::kID), "JPG"));
    auto mit = TfrmCustomDruckForm::Erstellen<TfdTitel>(nullptr, QStringLiteral("Titel"), jan1(), dez31());
    EXPECT_TRUE(mit->imgLogo->visible());
}

TEST_F(BerichteTest, EmptyListsPrintTitleAndFooterOnly)
{
    verein.db.exec(QStringLiteral("DELETE FROM KOSTENSTELLE"));
    verein.db.exec(QStringLiteral("DELETE FROM STAMMDATEN"));
    auto kst = TfrmCustomDruckForm::Erstellen<TfdKostenstelle>(nullptr, QStringLiteral("egal"), jan1(), dez31());
    const QStringList s = seiten(*kst->Report());
    ASSERT_EQ(s.size(), 1);
    EXPECT_TRUE(s[0].contains(QStringLiteral("Kostenstellenplan")));
    EXPECT_TRUE(s[0].contains(QStringLiteral("1 von 1")));
    // no master-data row: the title page has no page
    auto titel = TfrmCustomDruckForm::Erstellen<TfdTitel>(nullptr, QStringLiteral("Titel"), jan1(), dez31());
    titel->Report()->generate();
    EXPECT_EQ(titel->Report()->pageCount(), 0);
}
