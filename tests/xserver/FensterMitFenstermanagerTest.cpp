// The windows on an X server with a window manager (openbox, started by the
// test program with --fenstermanager), which frames every window and
// places it by the hints the program gives. The tests read the frames from
// the X server and click through it (XTest).
#include "MessageBoxAnswerer.h"
#include "ShellTestSupport.h"
#include "XSicht.h"
#include "tests/reports/AbschlussVerein.h"

#include "app/SectionNavigator.h"
#include "app/auswertung/AuswertungAbschnitt.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_HaushaltplanungAuswahl.h"
#include "common/ui/QVRButton.h"

#include <QApplication>
#include <QMainWindow>
#include <gtest/gtest.h>

namespace {

class FensterMitFenstermanager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!x.mitFenstermanager())
            GTEST_SKIP() << "runs with a window manager: test_xserver --fenstermanager";
        haupt.setWindowTitle(QStringLiteral("Hauptmenue"));
        haupt.resize(1000, 700);
        haupt.show();
        haupt.activateWindow();
        ASSERT_TRUE(wartenBis([&] { return x.umrahmt(&haupt) && x.obenMitTastatur(&haupt); }))
            << x.beschreibung({{&haupt, "main window"}}).toStdString();
    }

    // The window is framed and its frame lies wholly on the screen.
    bool ganzAufDemBildschirm(const QWidget *w) const
    {
        return x.umrahmt(w) && x.bildschirm().contains(x.rahmen(w));
    }

    std::string rahmenText(const QWidget *w) const
    {
        const QRect r = x.rahmen(w);
        return QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(x.bildschirm().width())
            .arg(x.bildschirm().height())
            .toStdString();
    }

    const XSicht x;
    QMainWindow haupt;
};

} // namespace

// The first print preview after the start opens with its frame on the
// screen, as later ones do: its title bar and close box are reachable; and
// so does the plan dialog, asked before the first preview and over it.
TEST_F(FensterMitFenstermanager, TheFirstPreviewAndItsPlanDialogOpenWithTheirFramesOnTheScreen)
{
    AbschlussVerein verein;
    AuswertungAbschnitt::eintragen();
    int dialoge = 0;
    const auto planDialog = [&] {
        whenShown<TfrmHaushaltplanungAuswahl>([&](TfrmHaushaltplanungAuswahl *d) {
            ++dialoge;
            EXPECT_TRUE(wartenBis([&] { return ganzAufDemBildschirm(d); }))
                << "plan dialog " << dialoge << ": " << rahmenText(d);
            d->btnAlle->click();
        });
    };
    planDialog();
    ASSERT_EQ(TfrmAuswertung::DoIt(ncAuswertung, TBericht::Haushaltplaene), 1);
    TfrmAuswertung *vorschau = TfrmAuswertung::instance();
    ASSERT_TRUE(vorschau);
    EXPECT_TRUE(wartenBis([&] { return ganzAufDemBildschirm(vorschau) && x.obenMitTastatur(vorschau); }))
        << "preview: " << rahmenText(vorschau);
    planDialog();
    ASSERT_EQ(TfrmAuswertung::DoIt(ncAuswertung, TBericht::Haushaltplaene), 1);
    EXPECT_EQ(dialoge, 2);
    TfrmAuswertung::Freigeben();
}
