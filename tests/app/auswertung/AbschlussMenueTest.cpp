#include "MessageBoxAnswerer.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/reports/AbschlussVerein.h"

#include "app/SectionNavigator.h"
#include "app/auswertung/AuswertungAbschnitt.h"
#include "app/auswertung/AuswertungEintrag.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_Drucken.h"
#include "app/auswertung/U_GVZeitauswaehlen.h"
#include "platform/ui/report/ReportPreview.h"
#include "reports/UD_GVRechnung.h"
#include "reports/UD_Gewinnermittlung.h"
#include "reports/UD_Jahresabschluss.h"
#include "reports/UD_Kostenzusammenstellung.h"
#include "reports/UD_Vermoegensaufstellung.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <gtest/gtest.h>

namespace {

class AbschlussMenueTest : public ::testing::Test
{
protected:
    void SetUp() override { AuswertungAbschnitt::eintragen(); }
    void TearDown() override
    {
        TfrmAuswertung::Freigeben();
        AuswertungEintrag::entry() = {};
    }

    // Opens an entry as the print centre does; the result of the request.
    static int oeffnen(const char *aCaption, const char *aParent = "")
    {
        return TfrmAuswertung::DoIt(ncAuswertung, QString::fromUtf8(aCaption), QString::fromUtf8(aParent));
    }

    template <class T>
    static T *bericht()
    {
        TfrmAuswertung *w = TfrmAuswertung::instance();
        return w ? dynamic_cast<T *>(w->reportForm()) : nullptr;
    }

    AbschlussVerein verein;
};

} // namespace

TEST_F(AbschlussMenueTest, YearEndEntriesPreviewTheirReportForTheWholeYear)
{
    ASSERT_EQ(oeffnen("&Jahresabschluss"), 1);
    auto *ja = bericht<TfdJahresabschluss>();
    ASSERT_NE(ja, nullptr);
    EXPECT_EQ(ja->Titel(), QStringLiteral("Jahresabschluss für gemeinnützige Vereine"));
    EXPECT_EQ(ja->BeginnDatum(), QDate(2024, 1, 1));
    EXPECT_EQ(ja->EndeDatum(), QDate(2024, 12, 31));
    EXPECT_EQ(TfrmAuswertung::instance()->ppvPreview->pageCount(), 1);

    ASSERT_EQ(oeffnen("&Kontenzusammenstellung"), 1);
    ASSERT_NE(bericht<TfdKostenzusammenstellung>(), nullptr);
    EXPECT_EQ(bericht<TfdKostenzusammenstellung>()->Titel(), QStringLiteral("Zusammenstellung Einnahmen und Ausgaben"));

    ASSERT_EQ(oeffnen("&Vermögensaufstellung"), 1);
    ASSERT_NE(bericht<TfdVermoegensaufstellung>(), nullptr);
    EXPECT_EQ(bericht<TfdVermoegensaufstellung>()->Titel(), QStringLiteral("Vermögensaufstellung Kalenderjahr 2024"));

    // the statement of a club that is not charitable comes after a warning
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    ASSERT_EQ(oeffnen("nicht gemeinnütziger Jahresabschluss", "&Gewinnermittlung"), 1);
    ASSERT_NE(bericht<TfdGewinnErmittlung>(), nullptr);
    EXPECT_EQ(bericht<TfdGewinnErmittlung>()->Titel(), QStringLiteral("Gewinnermittlung nach § 4 Abs. 3 EStG"));
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_EQ(ok.texts[0],
              QStringLiteral("Achtung! \n\nDieser Jahresabschluss kann nicht für\ngemeinnützige Vereine verwendet werden."));
}

TEST_F(AbschlussMenueTest, IncomeStatementAsksForMonthOrQuarterAndACancelAsksToFreeTheWindow)
{
    whenShown<TfrmGVZeitAuswaehlen>([](TfrmGVZeitAuswaehlen *d) {
        d->fQuartale->button(1)->click();
        d->btnOK->click();
    });
    ASSERT_EQ(oeffnen("vierteljährlich", "G&&V Rechnung"), 1);
    auto *gv = bericht<TfdGVRrechnung>();
    ASSERT_NE(gv, nullptr);
    EXPECT_EQ(gv->fZeitType, 2);
    EXPECT_EQ(gv->BeginnDatum(), QDate(2024, 4, 1));
    EXPECT_EQ(gv->EndeDatum(), QDate(2024, 6, 30));

    ASSERT_EQ(oeffnen("jährlich", "G&&V Rechnung"), 1);
    ASSERT_NE(bericht<TfdGVRrechnung>(), nullptr);
    EXPECT_EQ(bericht<TfdGVRrechnung>()->fZeitType, 3);
    EXPECT_EQ(bericht<TfdGVRrechnung>()->EndeDatum(), QDate(2024, 12, 31));

    TfrmCustomDruckForm *vorher = TfrmAuswertung::instance()->reportForm();
    whenShown<TfrmGVZeitAuswaehlen>([](TfrmGVZeitAuswaehlen *d) { d->btnAbbrechen->click(); });
    EXPECT_EQ(oeffnen("monatlich", "G&&V Rechnung"), 2);
    EXPECT_EQ(TfrmAuswertung::instance()->reportForm(), vorher);
}
