/*
 * Opens the print centre's report entries by caption and checks which report lands in the preview
 * window and with which parameters. Entries that need a choice first show a modal picker, so its
 * whenShown handler has to be registered before the entry is opened. A result of 1 means that the
 * report is in the window, 2 that the picker was cancelled. The preview window is a single
 * instance reused from entry to entry, and it lives on, like the static entry table and receipt
 * flag, until the fixture clears them.
 */
#include "MessageBoxAnswerer.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/reports/AbschlussVerein.h"

#include "app/SectionNavigator.h"
#include "app/auswertung/AuswertungAbschnitt.h"
#include "app/auswertung/AuswertungEintrag.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_Drucken.h"
#include "app/auswertung/U_GVZeitauswaehlen.h"
#include "app/auswertung/U_HaushaltplanungAuswahl.h"
#include "app/auswertung/U_SachkontenAuswaehlen.h"
#include "app/auswertung/U_SpenderSelector.h"
#include "app/auswertung/U_Spendenliste.h"
#include "app/spenden/U_Spend.h"
#include "common/ui/QVRButton.h"
#include "platform/ui/report/ReportPreview.h"
#include "reports/UD_Abrechnung.h"
#include "reports/UD_AbrechnungVergleich.h"
#include "reports/UD_GVRechnung.h"
#include "reports/UD_Gewinnermittlung.h"
#include "reports/UD_Haushaltplanung.h"
#include "reports/UD_Jahresabschluss.h"
#include "reports/UD_Kostenzusammenstellung.h"
#include "reports/UD_Sammelspendenbescheinigung.h"
#include "reports/UD_SpendQuittung.h"
#include "reports/UD_Spenderliste.h"
#include "reports/UD_Vermoegensaufstellung.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QToolButton>
#include <QButtonGroup>
#include <gtest/gtest.h>

namespace {

// Each test gets its own fixture object and thus its own club; as a member it exists before SetUp
// registers the entries and is destroyed after TearDown has freed the window.
class AbschlussMenueTest : public ::testing::Test
{
protected:
    void SetUp() override { AuswertungAbschnitt::eintragen(); }
    void TearDown() override
    {
        // The window goes first, while the club behind its report still exists; then the static
        // entry and flag are emptied, as they would otherwise carry over into the next test.
        TfrmAuswertung::Freigeben();
        AuswertungEintrag::entry() = {};
        AuswertungEintrag::spendenQuittungDruck() = false;
    }

    // Opens an entry as the print centre does; the result of the request.
    static int oeffnen(const char *aCaption, const char *aParent = "")
    {
        // Captions are passed exactly as registered, including the ampersands, and contain
        // umlauts, hence fromUtf8. The parent caption places entries of a submenu; top-level ones
        // leave it empty.
        return TfrmAuswertung::DoIt(ncAuswertung, QString::fromUtf8(aCaption), QString::fromUtf8(aParent));
    }

    template <class T>
    static T *bericht()
    {
        // Gives null both when no window exists and when it holds a report of another type, so one
        // ASSERT_NE covers both. Tests fetch the report again after each oeffnen, since the window
        // may then hold another one.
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

    // Opened without closing the preview, so the new report has to replace the previous one in the
    // same window.
    ASSERT_EQ(oeffnen("&Kontenzusammenstellung"), 1);
    ASSERT_NE(bericht<TfdKostenzusammenstellung>(), nullptr);
    EXPECT_EQ(bericht<TfdKostenzusammenstellung>()->Titel(), QStringLiteral("Zusammenstellung Einnahmen und Ausgaben"));

    ASSERT_EQ(oeffnen("&Vermögensaufstellung"), 1);
    ASSERT_NE(bericht<TfdVermoegensaufstellung>(), nullptr);
    EXPECT_EQ(bericht<TfdVermoegensaufstellung>()->Titel(), QStringLiteral("Vermögensaufstellung Kalenderjahr 2024"));

    // the statement of a club that is not charitable comes after a warning
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    // The answerer above must already exist, because the warning appears inside this call, before
    // the report can be checked.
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
        // The button IDs count from 0, so 1 is the second quarter: 1 April to 30 June 2024 below.
        d->fQuartale->button(1)->click();
        d->btnOK->click();
    });
    ASSERT_EQ(oeffnen("vierteljährlich", "G&&V Rechnung"), 1);
    auto *gv = bericht<TfdGVRrechnung>();
    ASSERT_NE(gv, nullptr);
    EXPECT_EQ(gv->fZeitType, 2);
    EXPECT_EQ(gv->BeginnDatum(), QDate(2024, 4, 1));
    EXPECT_EQ(gv->EndeDatum(), QDate(2024, 6, 30));

    // No handler is registered here: the yearly statement takes the whole year without asking.
    ASSERT_EQ(oeffnen("jährlich", "G&&V Rechnung"), 1);
    ASSERT_NE(bericht<TfdGVRrechnung>(), nullptr);
    EXPECT_EQ(bericht<TfdGVRrechnung>()->fZeitType, 3);
    EXPECT_EQ(bericht<TfdGVRrechnung>()->EndeDatum(), QDate(2024, 12, 31));

    // Kept only to compare addresses: after the cancel the window must still hold this very
    // report, and the result 2 leaves freeing it to the caller.
    TfrmCustomDruckForm *vorher = TfrmAuswertung::instance()->reportForm();
    whenShown<TfrmGVZeitAuswaehlen>([](TfrmGVZeitAuswaehlen *d) { d->btnAbbrechen->click(); });
    EXPECT_EQ(oeffnen("monatlich", "G&&V Rechnung"), 2);
    EXPECT_EQ(TfrmAuswertung::instance()->reportForm(), vorher);
}

TEST_F(AbschlussMenueTest, ReceiptWindowOpensTheReceiptModallyForPreviewAndPdf)
{
    bool gezeigt = false;
    // Two modal windows are nested here. The inner handler has to be registered before the click
    // on btnDrucken, because that click returns only after the preview has been closed again; then
    // btnEnden can end the outer window.
    whenShown<TfrmSpend>([&](TfrmSpend *w) {
        ASSERT_TRUE(w->btnDrucken->isEnabled());
        // the current receipt: Anna Beispiel's money donation of 10.03.
        ASSERT_TRUE(w->cdsDaten->locate(QStringLiteral("ID"), 1));
        whenShown<TfrmAuswertung>([&](TfrmAuswertung *a) {
            auto *q = dynamic_cast<TfdSpendQuittung *>(a->reportForm());
            // Set inside the inner handler, so the check at the end also fails if the preview
            // never appeared.
            gezeigt = q != nullptr;
            if (q) {
                EXPECT_EQ(q->fSpendID, 1);
                EXPECT_FALSE(q->fHacken);
                EXPECT_TRUE(q->srpGeldSpend->visible());
            }
            EXPECT_EQ(a->ppvPreview->pageCount(), 1);
            EXPECT_EQ(a->kommvon, ncSpende);
            // Closes the preview; until then the click on btnDrucken is still waiting.
            a->ToolButton4->click();
        });
        QTest::mouseClick(w->btnDrucken, Qt::LeftButton);
        QTest::mouseClick(w->btnEnden, Qt::LeftButton);
    });
    TfrmSpend::DoID(-1);
    EXPECT_TRUE(gezeigt);
    // Unlike a preview opened from the print centre, this one must be gone once the receipt window
    // has closed.
    EXPECT_EQ(TfrmAuswertung::instance(), nullptr);
}

TEST_F(AbschlussMenueTest, ReceiptThatDoesNotExistIsReportedAndTheWindowCloses)
{
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    // This overload takes a receipt ID instead of captions; the club has no receipt 99, so a
    // message must appear and no empty window may stay behind.
    TfrmAuswertung::DoIt(ncSpende, 99);
    EXPECT_EQ(ok.texts, QStringList{"Die Spendenquittung wurde nicht gefunden."});
    EXPECT_EQ(TfrmAuswertung::instance(), nullptr);
}

TEST_F(AbschlussMenueTest, DonationEntriesAskForTheirReceiptOrDonor)
{
    ASSERT_EQ(oeffnen("Spenderliste", "Spenden"), 1);
    ASSERT_NE(bericht<TfdSpendenliste>(), nullptr);
    EXPECT_EQ(bericht<TfdSpendenliste>()->Titel(), QStringLiteral("Spendenliste"));

    whenShown<TfrmSpendenliste>([](TfrmSpendenliste *d) {
        // Selection and check box must both reach the report: ID 2 becomes fSpendID and the tick
        // becomes fHacken, which was false when opened from the receipt window.
        d->cdsDaten->locate(QStringLiteral("ID"), 2);
        d->chkHacken->setChecked(true);
        d->btnOK->click();
    });
    ASSERT_EQ(oeffnen("Zuwendungsbescheinigung", "Spenden"), 1);
    auto *q = bericht<TfdSpendQuittung>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->fSpendID, 2);
    EXPECT_TRUE(q->fHacken);

    whenShown<TfrmSpenderSelector>([](TfrmSpenderSelector *d) {
        d->cdsDaten->locate(QStringLiteral("ID"), 1);
        d->btnOK->click();
    });
    ASSERT_EQ(oeffnen("Sammelbestätigung über Geldzuwendungen/Mitgliedsbeiträge", "Spenden"), 1);
    auto *b = bericht<TfdSammelspendenbescheinigung>();
    ASSERT_NE(b, nullptr);
    // Checked before the list is dereferenced. The donor's ID arrives as text, so donor 1 gives a
    // list with the single entry "1".
    ASSERT_TRUE(b->iSpenderList);
    EXPECT_EQ(*b->iSpenderList, QStringList{"1"});
    EXPECT_EQ(TfrmAuswertung::instance()->ppvPreview->pageCount(), 1);

    // cancelled: the caller frees the window
    whenShown<TfrmSpenderSelector>([](TfrmSpenderSelector *d) { d->btnAbbrechen->click(); });
    EXPECT_EQ(oeffnen("Sammelbestätigung über Geldzuwendungen/Mitgliedsbeiträge", "Spenden"), 2);
}

TEST_F(AbschlussMenueTest, DonorSelectorRefusesAnEmptyChoice)
{
    // Leaves the picker without a row to choose; the deletion touches this test's own club alone.
    verein.db.exec(QStringLiteral("DELETE FROM SPENDER"));
    bool offen = false;
    QStringList texte;
    whenShown<TfrmSpenderSelector>([&](TfrmSpenderSelector *d) {
        {
            MessageBoxAnswerer ok(QStringLiteral("OK"));
            d->btnOK->click();
            // Keeps the event loop running until the message has been recorded, so it may also
            // appear after click() has returned.
            QTRY_COMPARE(ok.texts.size(), 1);
            // Copied out because the answerer ends with this block, while the text is compared
            // after DoIt.
            texte = ok.texts;
        }
        // Read before the cancel: the refused OK must have left the dialog open. The cancel is
        // then needed to let DoIt return.
        offen = d->isVisible();
        d->btnAbbrechen->click();
    });
    std::unique_ptr<QStringList> spender;
    EXPECT_EQ(TfrmSpenderSelector::DoIt(spender), 2);
    EXPECT_TRUE(offen);
    EXPECT_FALSE(spender);
    EXPECT_EQ(texte, QStringList{"Es ist kein Spender ausgewählt. Bitte legen Sie zuerst einen Spender an."});
}

TEST_F(AbschlussMenueTest, SettlementEntriesAskForTheCostCentreAndPlansForCostCentreAndYears)
{
    const auto kostenstelle = [](const char *aKnopf, int aNummer = 0) {
        // Arms one handler for the next picker, so it is called again before each entry that asks.
        // It captures by value because the handler runs after this lambda has returned.
        whenShown<TfrmSachkontoAuswaehlen>([=](TfrmSachkontoAuswaehlen *d) {
            // Without a number the picker keeps its current row, which suits the buttons for
            // everything and for cancelling.
            if (aNummer)
                d->cdsDaten->locate(QStringLiteral("NUMMER"), aNummer);
            d->findChild<TQVRButton *>(QLatin1String(aKnopf))->click();
        });
    };
    kostenstelle("btnOK", 10);
    ASSERT_EQ(oeffnen("Sortierung nach Gegenkonto", "Betriebswirtschaftl. Abrechnungen"), 1);
    ASSERT_NE(bericht<TfdAbrechnung>(), nullptr);
    EXPECT_EQ(bericht<TfdAbrechnung>()->fSortArt, 2);
    EXPECT_EQ(bericht<TfdAbrechnung>()->fBKontoNr, 10);

    // Choosing everything is passed on as -1 in place of a cost centre number, whereas the entry
    // before handed over the chosen 10.
    kostenstelle("btnAlle");
    ASSERT_EQ(oeffnen("Sortierung nach Beleg und Datum, Betrag", "Betriebswirtschaftl. Abrechnungen"), 1);
    EXPECT_EQ(bericht<TfdAbrechnung>()->fSortArt, 1);
    EXPECT_EQ(bericht<TfdAbrechnung>()->fBKontoNr, -1);

    kostenstelle("btnOK", 20);
    ASSERT_EQ(oeffnen("Vergleich mit letzter Planung", "Betriebswirtschaftl. Abrechnungen"), 1);
    ASSERT_NE(bericht<TfdAbrechnungVergleich>(), nullptr);
    EXPECT_EQ(bericht<TfdAbrechnungVergleich>()->fBKontoNr, 20);
    EXPECT_EQ(TfrmAuswertung::instance()->ppvPreview->pageCount(), 1);

    kostenstelle("btnAbbrechen");
    EXPECT_EQ(oeffnen("Vergleich mit letzter Planung", "Betriebswirtschaftl. Abrechnungen"), 2);

    // The plans have a picker of their own; its button for everything also yields -1, and the
    // preview then runs to 4 pages.
    whenShown<TfrmHaushaltplanungAuswahl>([](TfrmHaushaltplanungAuswahl *d) { d->btnAlle->click(); });
    ASSERT_EQ(oeffnen("Haushaltpläne &drucken"), 1);
    auto *plan = bericht<TfdHaushaltplanung>();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->fBKontoNr, -1);
    EXPECT_EQ(TfrmAuswertung::instance()->ppvPreview->pageCount(), 4);
}

// The plan picker's grid grows to show all its columns when it is filled;
// it opens at that size, so a window manager frames and places it once.
TEST_F(AbschlussMenueTest, ThePlanPickerOpensAtTheSizeItsFilledGridAsksFor)
{
    TfrmHaushaltplanungAuswahl d(nullptr);
    // Taken before show(), so it is the designed width, which the filled grid must exceed.
    const int entworfen = d.width();
    d.show();
    // Compared with the size after the pending events have run: a resize that came only after
    // showing would make the two differ.
    const QSize gezeigt = d.size();
    QApplication::processEvents();
    EXPECT_EQ(gezeigt, d.size());
    EXPECT_GT(d.width(), entworfen);
}
