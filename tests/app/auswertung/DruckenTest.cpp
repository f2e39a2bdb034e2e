/*
 * Exercises the print centre TfrmDrucken, a window of tiles: hovering a group shows its entries,
 * hovering an entry its sub-entries, and a click on a tile with a report opens it in
 * TfrmAuswertung. Tiles are addressed by name, moved over with synthetic mouse events and judged
 * by which of them are then visible. What is shown depends on the hovers before, so the order of
 * the steps within a test matters. One test also compares the tiles with the menu table in
 * AuswertungMenue in both directions, and the last ones cover the CSV export, the background
 * picture and the modal start.
 */
#include "tests/app/ShellTestSupport.h"
#include "tests/reports/BerichtVerein.h"

#include "app/auswertung/AuswertungMenue.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_Drucken.h"
#include "app/U_DatenExportieren.h"
#include "bookkeeping/BO_Verein.h"
#include "reports/UD_Gewinnermittlung.h"
#include "reports/UD_Kontoplan.h"
#include "reports/UD_Kostenstelle.h"

#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

class DruckenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new window for each test, so each starts with no tile hovered.
        fenster = std::make_unique<TfrmDrucken>();
        fenster->show();
    }

    void TearDown() override
    {
        // The print centre goes before the report window it may have opened, and both go while the
        // database in verein exists.
        fenster.reset();
        TfrmAuswertung::Freigeben();
    }

    // The tile belongs to fenster, so the pointer must not be kept beyond it.
    TDruckKachel *k(const char *name) { return fenster->kachel(QLatin1String(name)); }

    // Sends the move event straight to the tile, so the result does not depend on where the real
    // mouse pointer is. Delivery is finished on return, and the visible tiles can be read in the
    // next statement.
    void hover(const char *name)
    {
        TDruckKachel *kachel = k(name);
        ASSERT_NE(kachel, nullptr) << name;
        QMouseEvent e(QEvent::MouseMove, QPointF(10, 10), kachel->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(kachel, &e);
    }

    // The visible entry and sub-entry tiles (groups and the CSV tile left out).
    QStringList sichtbar()
    {
        // The names come in the order of kachelNamen, and the expected lists must follow it. The
        // prefix "btnabschluss" is compared with case and only at the start, so the entry
        // "btngewinnabschluss" stays in.
        QStringList r;
        for (const QString &n : fenster->kachelNamen())
            if (fenster->kachel(n)->isVisibleTo(fenster.get()) && !n.startsWith(QLatin1String("btnabschluss"))
                && n != QLatin1String("BtnJournal") && n != QLatin1String("btnUmsatz") && n != QLatin1String("btnPlan")
                && n != QLatin1String("Panel2"))
                r << n;
        return r;
    }

    BerichtVerein verein;
    // Declared after verein and therefore destroyed before it, even if TearDown has not reset it.
    std::unique_ptr<TfrmDrucken> fenster;
};

// The entries of the first group, which are on display before any hover. They stay visible while
// one of them shows its sub-entries, so longer lists are built on this one.
const QStringList kAbschluesse = {"btnTitel",     "btnZusammenstellung", "btnJabschluss",
                                  "btnGewinn",    "btnVermoegen",        "btnInventar",
                                  "btnSpenden",   "btnBetrieb",          "btnHaushalt"};

} // namespace

TEST_F(DruckenTest, HoversShowTheEntriesOfTheGroupAndTheSubEntriesOfTheEntry)
{
    EXPECT_EQ(sichtbar(), kAbschluesse);
    // Two levels follow each other: this hover brings the three tiles below btnGewinn, the next
    // one adds the three periods and keeps them.
    hover("btnGewinn");
    hover("btnGewinnRechen");
    EXPECT_EQ(sichtbar(), (kAbschluesse + QStringList{"btnGewinnRechen", "btnGewinnVerteilen", "btngewinnabschluss",
                                                      "btnGVM", "btnGVV", "btnGVJ"}));
    // Moving to another entry of the same group has to take away both levels opened under
    // btnGewinn.
    hover("btnSpenden");
    EXPECT_EQ(sichtbar(), (kAbschluesse + QStringList{"btnSpenderliste", "btnSpendenquittung",
                                                      "btnSammelspendenbescheinigung"}));
    // after "&Abschlüsse", "Journale" shows its three entries only
    hover("BtnJournal");
    EXPECT_EQ(sichtbar(), (QStringList{"btnFkto", "btnAllskto", "btnEUER"}));
    hover("btnFkto");
    EXPECT_EQ(sichtbar(), (QStringList{"btnFkto", "btnAllskto", "btnEUER", "btnFktom", "btnfKtoV", "btnFktoJ"}));
    hover("btnUmsatz");
    hover("btnUSt");
    EXPECT_EQ(sichtbar(), (QStringList{"btnmelden", "btnUSt", "btnVSt", "btnNichtVSt", "btnFreiUmsatz",
                                       "btnDauerfristverlaengerung", "btnSondervorauszahlung", "btnUstj", "btnUstV",
                                       "btnUstM"}));
    hover("btnNichtVSt");
    // The seven entries of the group alone: btnNichtVSt has no sub-entries, and those of btnUSt
    // must be gone.
    EXPECT_EQ(sichtbar().size(), 7);
    hover("btnPlan");
    hover("btnKontenplan");
    EXPECT_EQ(sichtbar(), (QStringList{"btnKontenplan", "btnKostenstellen", "btnInventarkontenplan",
                                       "btnEigenerKontenplan", "btnVollstaendigerKontenplan"}));
    // the group hovered last takes the entries' blue, the other three the paler one
    EXPECT_NE(k("btnPlan")->palette().color(QPalette::Window), k("btnUmsatz")->palette().color(QPalette::Window));
    EXPECT_EQ(k("btnUmsatz")->palette().color(QPalette::Window), k("BtnJournal")->palette().color(QPalette::Window));
}

TEST_F(DruckenTest, AnnexSzeShowsOnlyForTheLegalFormsThatFileIt)
{
    // The form that hides the tile stands between two that show it, so the test sees it switched
    // off and on again in the same window.
    for (const auto &[form, sichtbarErwartet] : {std::pair{79, true}, {30, false}, {11, true}}) {
        // Changed while the window is open; the hovers that follow must take the new value into
        // account.
        QVRVerein->Stammdaten->RechtsformId = form;
        hover("BtnJournal");
        hover("btnEUER");
        EXPECT_EQ(k("btnSZE")->isVisibleTo(fenster.get()), sichtbarErwartet) << form;
        EXPECT_TRUE(k("btnAnlageEUERManuell")->isVisibleTo(fenster.get()));
    }
}

TEST_F(DruckenTest, TilesOpenTheirReports)
{
    hover("btnPlan");
    hover("btnKontenplan");
    // Being active does not depend on being visible: the list mixes tiles from several groups,
    // although only one group is open.
    for (const char *aktiv : {"btnEigenerKontenplan", "btnVollstaendigerKontenplan", "btnKostenstellen",
                              "btnInventarkontenplan", "btnTitel", "btnInventar", "btnFktom", "btnUstj",
                              "B_EinzelBuchung", "btnHaushalt"})
        EXPECT_TRUE(k(aktiv)->aktiv()) << aktiv;

    // a click on the tile's label opens the report
    QTest::mouseClick(k("btnVollstaendigerKontenplan")->label(), Qt::LeftButton);
    TfrmAuswertung *w = TfrmAuswertung::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(dynamic_cast<TfdKontoplan *>(w->reportForm()), nullptr);
    QTest::mouseClick(k("btnKostenstellen"), Qt::LeftButton);
    // The second tile must put its report into the window that is already open.
    EXPECT_EQ(TfrmAuswertung::instance(), w);
    EXPECT_NE(dynamic_cast<TfdKostenstelle *>(w->reportForm()), nullptr);
    // a tile that only opens sub-entries opens no report
    QTest::mouseClick(k("btnKontenplan"), Qt::LeftButton);
    // The report of the click before is still there, which proves that this click changed nothing.
    EXPECT_NE(dynamic_cast<TfdKostenstelle *>(w->reportForm()), nullptr);
}

// Tiles name the report they open, not a menu caption: each report of the
// menu has exactly one tile, and a tile is active exactly when its report is built.
TEST_F(DruckenTest, EveryTileReachesItsReportByWhatItIs)
{
    // Collects all tile names for each report, so a report with two tiles shows up as a list of
    // two and fails the count below.
    std::map<TBericht, QStringList> kachelnJeBericht;
    for (const QString &name : fenster->kachelNamen()) {
        // Keiner marks tiles that open no report, such as those that only show further tiles; they
        // are left out.
        const TBericht b = fenster->bericht(name);
        if (b == TBericht::Keiner)
            continue;
        kachelnJeBericht[b] << name;
        const AuswertungMenue::TEintrag *e = AuswertungMenue::eintrag(b);
        ASSERT_NE(e, nullptr) << name.toStdString();
        EXPECT_EQ(e->bericht, b) << name.toStdString();
        // An entry without an operation is a report not built yet, and its tile has to be
        // inactive.
        EXPECT_EQ(fenster->kachel(name)->aktiv(), e->operation != nullptr) << name.toStdString();
    }
    std::map<TBericht, QString> imMenue;
    // Walks the menu tree to any depth through its own name, hence the std::function.
    std::function<void(const std::vector<AuswertungMenue::TEintrag> &)> pruefen =
        [&](const std::vector<AuswertungMenue::TEintrag> &eintraege) {
            for (const AuswertungMenue::TEintrag &e : eintraege) {
                if (e.bericht != TBericht::Keiner) {
                    imMenue[e.bericht] = QString::fromUtf8(e.caption);
                    const auto kacheln = kachelnJeBericht.find(e.bericht);
                    EXPECT_EQ(kacheln == kachelnJeBericht.end() ? 0 : kacheln->second.size(), 1) << e.caption;
                }
                if (qstrcmp(e.caption, "-") != 0) {
                    // Apart from separators, an entry either opens a report or has children, never
                    // both and never neither.
                    EXPECT_EQ(e.bericht == TBericht::Keiner, !e.kinder.empty()) << e.caption;
                }
                pruefen(e.kinder);
            }
        };
    pruefen(AuswertungMenue::menue());
    // no tile opens a report the menu does not have
    for (const auto &[bericht, kacheln] : kachelnJeBericht)
        EXPECT_TRUE(imMenue.count(bericht)) << kacheln.join(u' ').toStdString();
    // Every tile's report was found in the menu above, so equal sizes mean that both sides hold
    // the same set of reports.
    EXPECT_EQ(kachelnJeBericht.size(), imMenue.size());

    // a tile whose text is not its menu entry's caption opens its report all the same
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    // Brings the sub-entries of btnGewinn into view before one of them is clicked.
    hover("btnGewinn");
    QTest::mouseClick(k("btngewinnabschluss"), Qt::LeftButton);
    TfrmAuswertung *w = TfrmAuswertung::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(dynamic_cast<TfdGewinnErmittlung *>(w->reportForm()), nullptr);
}

TEST_F(DruckenTest, CsvTileOpensTheExportAndTheBackgroundFollowsTheSetting)
{
    bool export_ = false;
    // Armed before the click, as the export dialog must be closed from within; reject ends it
    // without exporting.
    whenShown<TfrmDatenExportieren>([&](TfrmDatenExportieren *d) {
        export_ = true;
        d->reject();
    });
    QTest::mouseClick(k("Panel2"), Qt::LeftButton);
    EXPECT_TRUE(export_);

    for (bool bilder : {false, true}) {
        // A new window is built for each value, so the setting is in place before construction.
        QVRHitergrundBilder = bilder;
        TfrmDrucken d;
        d.show();
        EXPECT_EQ(d.imgDrucken->isVisibleTo(&d), bilder);
    }
    // The setting is global and would otherwise reach the tests that follow.
    QVRHitergrundBilder = false;
}

TEST_F(DruckenTest, PrintCentreIsModalAndOkClosesIt)
{
    // The fixture's window has to go first, so that the instance checked below can only be the one
    // DoIt creates.
    fenster.reset();
    QString titel;
    // Starts as true, so the false expected at the end must have been read from the open window.
    bool hinweis = true;
    whenShown<TfrmDrucken>([&](TfrmDrucken *d) {
        titel = d->lblTitel->text();
        hinweis = d->panHinweise->isVisible();
        EXPECT_EQ(TfrmDrucken::instance(), d);
        d->btnOK->click();
    });
    // Returns only after the handler has clicked OK; by then the window is gone, so its texts were
    // copied inside the handler.
    EXPECT_EQ(TfrmDrucken::DoIt(), 1);
    EXPECT_EQ(titel, QStringLiteral("Auswertungen ansehen & ausdrucken"));
    EXPECT_FALSE(hinweis);
    EXPECT_EQ(TfrmDrucken::instance(), nullptr);
}
