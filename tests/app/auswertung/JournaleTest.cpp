/*
 * Drives the evaluation window by menu caption, by print-centre tile and by triggering its
 * actions, then checks which report form it holds and with which period, accounts or sort order. A
 * request may stop at a parameter dialog, so the handler that answers the dialog is registered
 * before the request is made. The first two tests work on the window's shared instance, which
 * later requests reuse and the fixture frees; the third builds a window of its own.
 */
#include "tests/app/ShellTestSupport.h"
#include "tests/reports/JournalVerein.h"

#include "app/SectionNavigator.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_Drucken.h"
#include "app/auswertung/U_GVZeitauswaehlen.h"
#include "app/auswertung/U_KontenZeitAuswahlen.h"
#include "app/auswertung/U_SachkontenAuswaehlen.h"
#include "app/auswertung/U_VormeldungZeitAuswaehlen.h"
#include "common/ui/QVRButton.h"
#include "platform/ui/report/ReportPreview.h"
#include "reports/UD_Abrechnung.h"
#include "reports/UD_FKontoJournal.h"
#include "reports/UD_Konstenverteilung.h"
#include "reports/UD_NichtabzugsfaehigVorsteuer.h"
#include "reports/UD_SKontoJournal.h"
#include "reports/UD_SteuerfreiUmsaetze.h"
#include "reports/UD_UKontoJournal.h"
#include "reports/UD_VKontoJournal.h"

#include <QAction>
#include <QComboBox>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

class JournaleTest : public ::testing::Test
{
protected:
    // The window outlives the request that opened it. It is freed here, while the fixture's club
    // is still alive, so that the next test starts without this test's report.
    void TearDown() override { TfrmAuswertung::Freigeben(); }

    // The request by menu caption; the report form it shows, nullptr when none.
    template <class T>
    T *oeffnen(const char *aCaption, const char *aParent, int aErgebnis = 1)
    {
        // A wrong result is recorded but does not stop the helper, so the caller still gets the
        // form to check.
        EXPECT_EQ(TfrmAuswertung::DoIt(ncAuswertung, QString::fromUtf8(aCaption), QString::fromUtf8(aParent)), aErgebnis)
            << aCaption;
        TfrmAuswertung *w = TfrmAuswertung::instance();
        // The cast also gives nullptr for a report of another type, so a caller's check against
        // nullptr tests the kind of report as well as its presence.
        return w ? dynamic_cast<T *>(w->reportForm()) : nullptr;
    }

    // Needs an open window: call it only after a request that returned a form.
    static int seiten() { return TfrmAuswertung::instance()->ppvPreview->pageCount(); }

    JournalVerein verein;
};

} // namespace

TEST_F(JournaleTest, MenuEntriesAskForTheirParametersAndPreviewTheirReports)
{
    // financial accounts for February, all accounts
    whenShown<TfrmKontenZeitAuswahlen>([](TfrmKontenZeitAuswahlen *d) {
        // Index 1 is the second month. The range must therefore end on 29 February, 2024 being a
        // leap year.
        d->cmbZeit->setCurrentIndex(1);
        d->btnAlle->click();
    });
    auto *fkonto = oeffnen<TfdFKontoJournal>("monatlich", "Finanzkonten 100 - 199");
    ASSERT_NE(fkonto, nullptr);
    EXPECT_EQ(fkonto->BeginnDatum(), QDate(2024, 2, 1));
    EXPECT_EQ(fkonto->EndeDatum(), QDate(2024, 2, 29));
    EXPECT_TRUE(fkonto->Titel().contains(QStringLiteral("monatlich")));
    EXPECT_GE(seiten(), 1);

    // Each request brings up a new dialog, so its handler is registered again every time.
    whenShown<TfrmKontenZeitAuswahlen>([](TfrmKontenZeitAuswahlen *d) { d->btnAlle->click(); });
    auto *ukonto = oeffnen<TfdUKontoJournal>("vierteljährlich", "Umsatzsteuerjournale");
    ASSERT_NE(ukonto, nullptr);
    EXPECT_TRUE(ukonto->Titel().contains(QStringLiteral("vierteljährlich")));

    whenShown<TfrmKontenZeitAuswahlen>([](TfrmKontenZeitAuswahlen *d) { d->btnAlle->click(); });
    auto *vkonto = oeffnen<TfdVKontoJournal>("jährlich", "Vorsteuerjournale");
    ASSERT_NE(vkonto, nullptr);
    EXPECT_EQ(vkonto->BeginnDatum(), QDate(2024, 1, 1));
    EXPECT_EQ(vkonto->EndeDatum(), QDate(2024, 12, 31));

    whenShown<TfrmSachkontoAuswaehlen>([](TfrmSachkontoAuswaehlen *d) { d->btnAlle->click(); });
    auto *mit = oeffnen<TfdSKontoJournal>("mit Zuteilung", "Sachkonten  200 - 899");
    ASSERT_NE(mit, nullptr);
    EXPECT_TRUE(mit->fMitZuteilung);
    // After the button for all accounts the report holds -1, which is no single account's number.
    EXPECT_EQ(mit->fKontoNr, -1);
    EXPECT_GE(seiten(), 2);

    // a cancelled dialog asks the caller to free the window and keeps the report
    whenShown<TfrmSachkontoAuswaehlen>([](TfrmSachkontoAuswaehlen *d) { d->btnAbbrechen->click(); });
    // The form found here is still the journal of the request before, so a result other than
    // nullptr shows that cancelling did not clear it.
    EXPECT_NE(oeffnen<TfdSKontoJournal>("ohne Zuteilung", "Sachkonten  200 - 899", 2), nullptr);

    // Does what result 2 asks of a caller. The requests below then start with a new window, and no
    // dialog handler is registered for them.
    TfrmAuswertung::Freigeben();
    ASSERT_NE(oeffnen<TfdKostenverteilung>("Kostenverteilung 200 - 899", "&Gewinnermittlung"), nullptr);
    ASSERT_NE(oeffnen<TfdNichtabzugsfaehigVorsteuer>("nichtabzugfähige Vorsteuer", ""), nullptr);
    auto *frei = oeffnen<TfdSteuerfreiUmsaetze>("steuerfreie Umsätze", "");
    ASSERT_NE(frei, nullptr);
    EXPECT_EQ(frei->Titel(), QStringLiteral("Steuerfreie Umsätze"));
    EXPECT_EQ(seiten(), 1);
}

TEST_F(JournaleTest, PrintCentreTilesOpenTheJournals)
{
    TfrmDrucken drucken;
    drucken.show();
    const auto klick = [&](const char *aName) {
        TDruckKachel *k = drucken.kachel(QLatin1String(aName));
        // ASSERT leaves only the lambda, so a missing tile fails the test but the clicks after it
        // still run.
        ASSERT_NE(k, nullptr) << aName;
        EXPECT_TRUE(k->aktiv()) << aName;
        // The tile gets a move with no button held before it gets the click, as it would from a
        // real mouse. sendEvent delivers the move at once, so the order is certain.
        QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), k->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(k, &e);
        QTest::mouseClick(k, Qt::LeftButton);
    };
    klick("BtnJournal");
    klick("btnFkto");
    // The handler is registered just before the one tile of these three that asks for parameters.
    whenShown<TfrmKontenZeitAuswahlen>([](TfrmKontenZeitAuswahlen *d) { d->btnOK->click(); });
    klick("btnFktoJ");
    ASSERT_NE(TfrmAuswertung::instance(), nullptr);
    auto *fkonto = dynamic_cast<TfdFKontoJournal *>(TfrmAuswertung::instance()->reportForm());
    ASSERT_NE(fkonto, nullptr);
    // OK takes the first account of the list, Kasse
    EXPECT_EQ(fkonto->Titel(), QStringLiteral("Journal Finanzkonten 100      -      jährlich      -      "));
    klick("btnUmsatz");
    klick("btnFreiUmsatz");
    EXPECT_NE(dynamic_cast<TfdSteuerfreiUmsaetze *>(TfrmAuswertung::instance()->reportForm()), nullptr);
    // These tiles are only checked for being active; they are not clicked, so no dialog needs an
    // answer.
    for (const char *kachel : {"btnNichtVSt", "btnUstM", "btnVstj", "btnGewinnVerteilen", "btnMitZuteilung",
                               "btnOhneZuteilung", "btnFktom", "btnfKtoV", "btnUstV", "btnVstV"})
        EXPECT_TRUE(drucken.kachel(QLatin1String(kachel))->aktiv()) << kachel;
}

// The period of an entry comes with the entry, not from its shown caption:
// with every caption changed, each entry still asks for its own period.
TEST_F(JournaleTest, EntriesCarryTheirPeriodWhateverTheirCaption)
{
    TfrmAuswertung w;
    // Unlike whenShown, these answer every dialog of their type while they are in scope.
    // Cancelling is enough here, because the test reads the period type from the window and not
    // from a report.
    WheneverShown<TfrmKontenZeitAuswahlen> konten([](TfrmKontenZeitAuswahlen *d) { d->btnAbbrechen->click(); });
    WheneverShown<TfrmGVZeitAuswaehlen> gv([](TfrmGVZeitAuswaehlen *d) { d->btnAbbrechen->click(); });
    WheneverShown<TfrmVormeldungZeitAuswaehlen> ust([](TfrmVormeldungZeitAuswaehlen *d) { d->btnAbbrechen->click(); });
    const char *monate[] = {"monatlich", "vierteljährlich", "jährlich"};
    // The doubled ampersand is Qt's way of writing a literal one in a menu text, and the lookup
    // takes the caption in that form.
    for (const char *parent : {"Finanzkonten 100 - 199", "Umsatzsteuerjournale", "Vorsteuerjournale", "G&&V Rechnung",
                               "Umsatzsteuervoranmeldung"}) {
        // All three actions are looked up before any is renamed, since afterwards their captions
        // would no longer find them.
        QList<QAction *> eintraege;
        for (const char *m : monate)
            eintraege << w.MenuItemByCaption(QString::fromUtf8(m), QString::fromUtf8(parent));
        for (QAction *a : eintraege) {
            ASSERT_NE(a, nullptr) << parent;
            a->setText(QStringLiteral("Zeitraum"));
        }
        for (int art = 1; art <= 3; ++art) {
            // 0 is none of the expected values, so a period left by the previous entry cannot
            // pass. With art 2, for example, the action at index 1, the quarterly one, must set 2.
            w.fZeitType = 0;
            eintraege[art - 1]->trigger();
            EXPECT_EQ(w.fZeitType, art) << parent << " " << monate[art - 1];
        }
    }
    // the settlement's sort order likewise
    WheneverShown<TfrmSachkontoAuswaehlen> kostenstelle([](TfrmSachkontoAuswaehlen *d) { d->btnAlle->click(); });
    // The sort order is read from the report, so here the dialog is confirmed and not cancelled.
    // Each entry is renamed only after its own lookup, which leaves the second caption intact for
    // the second round.
    for (const auto &[caption, sortArt] : {std::pair{"Sortierung nach Beleg und Datum, Betrag", 1},
                                           std::pair{"Sortierung nach Gegenkonto", 2}}) {
        QAction *a = w.MenuItemByCaption(QString::fromUtf8(caption), QStringLiteral("Betriebswirtschaftl. Abrechnungen"));
        ASSERT_NE(a, nullptr) << caption;
        a->setText(QStringLiteral("Abrechnung"));
        a->trigger();
        auto *abrechnung = dynamic_cast<TfdAbrechnung *>(w.reportForm());
        ASSERT_NE(abrechnung, nullptr) << caption;
        EXPECT_EQ(abrechnung->fSortArt, sortArt) << caption;
    }
}
