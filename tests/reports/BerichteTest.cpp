/*
 * Runs the club's printed reports over the fixture club-year and checks what comes out. Forms from
 * TfrmCustomDruckForm::Erstellen, and the template charts built directly, hand over a report that
 * is either compared with a golden text or exported to a PDF and read back page by page through
 * seiten(). Reports take their rows from the database, so a test that needs other rows changes
 * them first and creates the form afterwards. Expected figures follow from the amounts in
 * BerichtVerein.h, so a change there also changes the golden files and the numbers below.
 */
#include "BerichtVerein.h"
#include "GoldenBericht.h"

#include "reports/UD_Inventar.h"
#include "reports/UD_InventarKontenplan.h"
#include "reports/UD_KontenplanVorlage.h"
#include "reports/UD_Kontoplan.h"
#include "reports/UD_Kostenstelle.h"
#include "reports/UD_Titel.h"

#include <QImage>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

QDate jan1() { return QDate(BerichtVerein::kJahr, 1, 1); }
QDate dez31() { return QDate(BerichtVerein::kJahr, 12, 31); }

// The pages of a report as pdftotext reads them.
QStringList seiten(TReport &report)
{
    // The directory and the PDF in it are deleted when the function returns, so the text has to be
    // read before that.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bericht.pdf"));
    // EXPECT instead of ASSERT, because GoogleTest's fatal assertions only compile in functions
    // returning void. After a failed export the reading below still runs.
    EXPECT_TRUE(report.exportPdf(pdf)) << report.errorString().toStdString();
    return GoldenBericht::seitenText(pdf);
}

// GoogleTest builds a new fixture object for each test, so the club-year is set up again before
// each body runs and a test may delete or change rows freely.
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
    // The last argument chooses the chart: false prints the accounts whatever their SOLLDRUCKEN
    // flag, true only those that have it set. The asset account chart below takes the same switch.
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

// The flag alone does not decide: 120 frei and 10 Jugendabteilung have SOLLDRUCKEN 1 in the
// fixture and still must be absent from both charts.
TEST_F(BerichteTest, ChartOfAccountsTakesOwnOrAllAccountsButNeverFreeOnesOrCostCentres)
{
    // Returns the names found in the order of the candidate list, not in printing order. The
    // comparisons below therefore tell which accounts print, while their order is left to the
    // golden texts.
    const auto konten = [](bool eigener) {
        auto f = TfrmCustomDruckForm::Erstellen<TfdKontoplan>(nullptr, QStringLiteral("Kontenplan"), eigener);
        const QString text = seiten(*f->Report()).join(QLatin1Char('\f'));
        QStringList da;
        // A name counts as found wherever it occurs, even inside a longer word. A new candidate
        // must not be part of some other text the report prints. The names hold umlauts, hence
        // fromUtf8.
        for (const char *name : {"Kasse", "Girokonto", "Mitgliedsbeiträge", "Spenden", "Getränkeverkauf", "Bürobedarf",
                                 "Umsatzsteuer 19 %", "Vorsteuer 19 %", "frei", "Jugendabteilung"})
            if (text.contains(QString::fromUtf8(name)))
                da << QString::fromUtf8(name);
        return da;
    };
    EXPECT_EQ(konten(false), (QStringList{"Kasse", "Girokonto", "Mitgliedsbeiträge", "Spenden", "Getränkeverkauf",
                                          "Bürobedarf", "Umsatzsteuer 19 %", "Vorsteuer 19 %"}));
    // Spenden, Bürobedarf and Vorsteuer 19 % drop out here, the three accounts stored with
    // SOLLDRUCKEN 0.
    EXPECT_EQ(konten(true),
              (QStringList{"Kasse", "Girokonto", "Mitgliedsbeiträge", "Getränkeverkauf", "Umsatzsteuer 19 %"}));
}

TEST_F(BerichteTest, AssetListShowsHandWorkedTotalsAndAreaSplit)
{
    auto liste = TfrmCustomDruckForm::Erstellen<TfdInventar>(
        nullptr, QStringLiteral("Gewinnermittlung nach § 4 Abs. 3 EStG"), jan1(), dez31());
    // The export comes before the sum fields are read, so the checks below see them as they stand
    // after a full run.
    const QString text = seiten(*liste->Report()).join(QLatin1Char('\f'));
    // depreciation 4.218,75 + 400,00 + 83,39 + 50,00 = 4.752,14, disposal 50,00: 4.802,14 to split
    EXPECT_DOUBLE_EQ(liste->SumAbschreibung, 4802.14);
    // I 50 %: 2.401,07 and the remaining cent (the largest share); V and W 10 %: 480,21 each; Z 30 %: 1.440,64
    EXPECT_EQ(liste->maxID, 2);
    EXPECT_DOUBLE_EQ(liste->IAbschreibung, 2401.08);
    EXPECT_DOUBLE_EQ(liste->VAbschreibung, 480.21);
    EXPECT_DOUBLE_EQ(liste->ZAbschreibung, 1440.64);
    EXPECT_DOUBLE_EQ(liste->WAbschreibung, 480.21);
    // The last three are sums of the list: start values 16.875,00 + 1.000,00 + 100,00 = 17.975,00,
    // end values 12.656,25 + 1.216,61 + 600,00 + 0,00 = 14.472,86, and the end value of group 7
    // alone, 1.216,61 + 600,00 = 1.816,61.
    for (const char *figur : {"4.802,14", "2.401,08", "1.440,64", "17.975,00", "14.472,86", "1.816,61"})
        EXPECT_TRUE(text.contains(QLatin1String(figur))) << figur;
    // the asset without a description shows its account's name; one without an account is left out
    EXPECT_TRUE(text.contains(QStringLiteral("Büromöbel")));
    // Altgerät must be missing from the sums as well: its depreciation of 50,00 would raise the
    // total above to 4.852,14.
    EXPECT_FALSE(text.contains(QStringLiteral("Altgerät")));
    // the zero date prints as nothing
    EXPECT_FALSE(text.contains(QStringLiteral("30.12.99")));
    // Both spellings are searched, since a date with a two-digit year would not contain 1899.
    EXPECT_FALSE(text.contains(QStringLiteral("1899")));
}

// Needs no club-year, as the function is static and works from its arguments alone, hence TEST and
// not TEST_F. Kind 2 builds its text from the rate, while for kind 7 the text passed in is
// returned and the rate does not show.
TEST(AssetListTest, NamesTheDepreciationKinds)
{
    EXPECT_EQ(TfdInventar::abschreibungArtText(2, 25, QString()), QStringLiteral("deg 25 %"));
    EXPECT_EQ(TfdInventar::abschreibungArtText(7, 25, QStringLiteral("man")), QStringLiteral("man"));
}

// Title on the first page only, the page header from the second page on,
// the footer with "n von m" on every page.
TEST_F(BerichteTest, ListOfSeveralPagesHasHeaderFromPageTwoAndCountsPagesInEveryFooter)
{
    // Adds accounts 300 to 419, which with the eight of the full chart makes 128 rows. That has to
    // fill at least three pages, so that there is a page which is neither first nor last.
    verein.weitereKonten(120);
    auto f = TfrmCustomDruckForm::Erstellen<TfdKontoplan>(nullptr, QStringLiteral("Kontenplan"), false);
    const QStringList s = seiten(*f->Report());
    // Stops the test here when pages are missing, because s[0] and s[1] are indexed below.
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
        // Compares whole trimmed lines, so a page header that has the title beside other text does
        // not count as the large title.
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
    // This form has to be created before the picture is saved. Visibility is read without
    // generating the report, so it is already settled when Erstellen returns, and the second half
    // needs a new form.
    auto ohne = TfrmCustomDruckForm::Erstellen<TfdTitel>(nullptr, QStringLiteral("Titel"), jan1(), dez31());
    EXPECT_FALSE(ohne->imgLogo->visible());
    QImage bild(40, 30, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so without the fill the picture would differ from run
    // to run.
    bild.fill(Qt::darkGreen);
    // The logo is looked up by club ID, here data/24000001.jpg below the program path.
    // QImage::save creates no directories, so data must already exist there.
    ASSERT_TRUE(bild.save(verein.programmPfad() + QStringLiteral("/data/%1.jpg").arg(BerichtVerein::kID), "JPG"));
    auto mit = TfrmCustomDruckForm::Erstellen<TfdTitel>(nullptr, QStringLiteral("Titel"), jan1(), dez31());
    EXPECT_TRUE(mit->imgLogo->visible());
    EXPECT_TRUE(PdfVergleich::gleichAufBeidenWegen(*mit->Report(), QStringLiteral("Titel/mitLogo")));
}

TEST_F(BerichteTest, EmptyListsPrintTitleAndFooterOnly)
{
    // Both tables are emptied before any form is created, so the cost-centre plan is also checked
    // without master data.
    verein.db.exec(QStringLiteral("DELETE FROM KOSTENSTELLE"));
    verein.db.exec(QStringLiteral("DELETE FROM STAMMDATEN"));
    auto kst = TfrmCustomDruckForm::Erstellen<TfdKostenstelle>(nullptr, QStringLiteral("egal"), jan1(), dez31());
    const QStringList s = seiten(*kst->Report());
    ASSERT_EQ(s.size(), 1);
    EXPECT_TRUE(s[0].contains(QStringLiteral("Kostenstellenplan")));
    EXPECT_TRUE(s[0].contains(QStringLiteral("1 von 1")));
    // no master-data row: the title page has no page
    auto titel = TfrmCustomDruckForm::Erstellen<TfdTitel>(nullptr, QStringLiteral("Titel"), jan1(), dez31());
    // Generated directly and not through seiten(), since there is no page whose text could be read
    // from a PDF. The count is taken after generating.
    titel->Report()->generate();
    EXPECT_EQ(titel->Report()->pageCount(), 0);
}

// "erstellt am" takes the engine's date display: an empty date (NULL or the
// zero date 30.12.1899 that an emptied date field stores) prints nothing.
TEST_F(BerichteTest, TitlePagePrintsNoDateForAnEmptyCreationDate)
{
    const struct
    {
        // Holds a piece of SQL, quotes included, because it is pasted into the UPDATE below. That
        // lets NULL stand unquoted beside the text dates.
        const char *wert;
        const char *zeile;
    } faelle[] = {
        {"NULL", "am von Erika Kassenwart"},
        {"'30.12.1899'", "am von Erika Kassenwart"},
        {"'15.01.2025'", "am 15.01.2025 von Erika Kassenwart"},
    };
    for (const auto &fall : faelle) {
        verein.db.exec(QStringLiteral("UPDATE STAMMDATEN SET ERSTELLT_AM = %1 WHERE VEREIN_ID = %2")
                           .arg(QLatin1String(fall.wert))
                           .arg(BerichtVerein::kID));
        // A new form for each case, so that it works from the row just updated.
        auto titel = TfrmCustomDruckForm::Erstellen<TfdTitel>(nullptr, QStringLiteral("Titel"), jan1(), dez31());
        const QStringList s = seiten(*titel->Report());
        ASSERT_EQ(s.size(), 1) << fall.wert;
        QString am;
        // With an empty date the blanks on both sides of it meet, and simplified() folds them into
        // the single one of "am von Erika Kassenwart". If no line begins with "am ", the string
        // stays empty and the comparison fails.
        for (const QString &z : s[0].split(QLatin1Char('\n')))
            if (z.trimmed().startsWith(QStringLiteral("am ")))
                am = z.simplified();
        EXPECT_EQ(am, QLatin1String(fall.zeile)) << fall.wert;
        EXPECT_FALSE(s[0].contains(QStringLiteral("1899"))) << fall.wert;
    }
}

// The template charts of a club type, as the chart window makes them when the
// installation brings no document. Club type 90 holds a few templates: the
// chart leaves out 'frei' and the numbers below 100 and prints no tax account
// for 0, -1 or none; the asset chart names the methods 1 to 3 and prints
// nothing for another one.
TEST_F(BerichteTest, TemplateChartsPrintTheirGoldenText)
{
    // Binds the values by position, so each list must follow the column order of its statement. A
    // failed ASSERT leaves only this lambda, and the test goes on with the next row.
    const auto ausfuehren = [this](const QString &sql, const QVariantList &werte) {
        QSqlQuery q(verein.database());
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString();
        for (const QVariant &w : werte)
            q.addBindValue(w);
        ASSERT_TRUE(q.exec()) << sql.toStdString();
    };
    constexpr int kTyp = 90;
    ausfuehren(QStringLiteral("INSERT INTO VEREIN_TYPE (ID, BEZEICHNUNG) VALUES (?, ?)"),
               {kTyp, QStringLiteral("Testvereine")});
    // An invalid QVariant is bound as SQL NULL, which gives the case of an account with no tax
    // number at all.
    const QVariant kein;
    const QString konto = QStringLiteral("INSERT INTO KONTO_PLAN (ID, NUMMER, BEZEICHNUNG, UST_KONTO_NR, VST_KONTO_NR, "
                                         "KONTO_GROUP_ID, VEREIN_TYPE_ID) VALUES (?, ?, ?, ?, ?, ?, ?)");
    // Counts on through both tables: the account templates get 900001 to 900007, the asset
    // templates 900008 to 900011.
    int id = 900000;
    // Each row gives number, name, sales tax account, input tax account and group; the ID goes in
    // front and the club type behind to complete the seven placeholders. 50 and 120 are the rows
    // to be left out, 500 has only a sales tax account and 600 only an input tax account.
    for (const QVariantList &k : {QVariantList{50, QStringLiteral("Jugendabteilung"), 0, 0, 9},
                                  QVariantList{100, QStringLiteral("Kasse"), 0, -1, 1},
                                  QVariantList{120, QStringLiteral("frei"), 0, 0, 1},
                                  QVariantList{200, QStringLiteral("Mitgliedsbeiträge"), kein, kein, 2},
                                  QVariantList{500, QStringLiteral("Getränkeverkauf"), 910, 0, 5},
                                  QVariantList{600, QStringLiteral("Bürobedarf"), 0, 930, 6},
                                  QVariantList{910, QStringLiteral("Umsatzsteuer 19 %"), 0, 0, 8}})
        ausfuehren(konto, QVariantList{++id} + k + QVariantList{kTyp});
    const QString anlage = QStringLiteral("INSERT INTO INVENTAR_KONTO_PLAN (ID, INVENTAR_NR, BEZEICHNUNG, AFA, JAHRE, ART, "
                                          "INVENTAR_GROUP_ID, VEREIN_TYPE_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // The next to last value is the method: 2, 1 and 3 have a name, and the 0 of Sonstiges is the
    // one that prints nothing.
    for (const QVariantList &a : {QVariantList{150, QStringLiteral("Pkw"), 25, 6, 2, 6},
                                  QVariantList{210, QStringLiteral("Büromöbel"), 7.69, 13, 1, 7},
                                  QVariantList{250, QStringLiteral("Sammelposten"), 20, 5, 3, 10},
                                  QVariantList{260, QStringLiteral("Sonstiges"), 10, 10, 0, 7}})
        ausfuehren(anlage, QVariantList{++id} + a + QVariantList{kTyp});

    // Built directly with the database and the club type, as the templates belong to a type and
    // not to the fixture club. One class prints both charts, chosen by TArt.
    TfdKontenplanVorlage konten(verein.database(), TfdKontenplanVorlage::TArt::Konten, kTyp,
                                QStringLiteral("Kontenplan Testvereine"));
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(konten.report(), QStringLiteral("KontenplanVorlage/Kontenplan")));
    TfdKontenplanVorlage inventar(verein.database(), TfdKontenplanVorlage::TArt::Inventar, kTyp,
                                  QStringLiteral("Inventar Testvereine"));
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(inventar.report(), QStringLiteral("KontenplanVorlage/Inventarkontenplan")));
    EXPECT_EQ(GoldenBericht::abgeschnitten(konten.report()), QStringList());
    EXPECT_EQ(GoldenBericht::abgeschnitten(inventar.report()), QStringList());
}

// A report's PDF file carries the form's title, also where the form works it
// out itself (the cost-centre plan names itself whatever it is asked as).
TEST_F(BerichteTest, EachReportsFileCarriesTheFormsTitle)
{
    auto kontenplan = TfrmCustomDruckForm::Erstellen<TfdKontoplan>(nullptr, QStringLiteral("Kontenplan"), false);
    auto kst = TfrmCustomDruckForm::Erstellen<TfdKostenstelle>(nullptr, QStringLiteral("egal"), jan1(), dez31());
    // The dash in this title lies outside Latin-1 and the umlaut outside ASCII, so the case also
    // shows that such characters reach the file's title intact.
    auto liste = TfrmCustomDruckForm::Erstellen<TfdInventar>(nullptr, QStringLiteral("Inventarliste 2024 – Übersicht"),
                                                            jan1(), dez31());
    // The pointers are only borrowed; the three variables above own the forms and must live until
    // the loop ends.
    const std::pair<TfrmCustomDruckForm *, QString> faelle[] = {
        {kontenplan.get(), QStringLiteral("Kontenplan")},
        {kst.get(), QStringLiteral("Kostenstellenplan")},
        {liste.get(), QStringLiteral("Inventarliste 2024 – Übersicht")},
    };
    QTemporaryDir dir;
    for (const auto &[form, titel] : faelle) {
        SCOPED_TRACE(titel.toStdString());
        const QString pdf = dir.filePath(QStringLiteral("bericht.pdf"));
        // Each pass writes to the same file name. Stopping on a failed export keeps pdfinfo from
        // reading the file of the pass before.
        ASSERT_TRUE(form->Report()->exportPdf(pdf)) << form->Report()->errorString().toStdString();
        const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
        // The pattern is tied to the start and end of the Title line, so a longer title that
        // merely contains the expected one fails. The title is escaped because it is plain text
        // and not a pattern.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("(^|\\n)Title: +") + QRegularExpression::escape(titel)
                                                     + QStringLiteral("\\n"))))
            << info.toStdString();
    }
}
