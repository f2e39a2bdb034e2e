// The windows on an X server with a window manager (openbox, started by the
// test program with --fenstermanager), which frames every window and
// places it by the hints the program gives. The tests read the frames from
// the X server and click through it (XTest).
#include "MessageBoxAnswerer.h"
#include "Pkcs12Fixture.h"
#include "ProgrammOrdner.h"
#include "ShellTestSupport.h"
#include "VereinAnlegen.h"
#include "XSicht.h"
#include "tests/reports/AbschlussVerein.h"

#include "app/SectionNavigator.h"
#include "app/auswertung/AuswertungAbschnitt.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_HaushaltplanungAuswahl.h"
#include "app/stammdaten/U_Stammdaten.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "data/DAOFactory_DBX.h"
#include "platform/system/PinProtection.h"
#include "platform/ui/DBControls.h"
#include "tax/QO_Elster.h"

#include <QApplication>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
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

// Ändern and Speichern, clicked on the framed master data, keep the page
// where the treasurer left it, at the top, scrolled down and at the bottom:
// the fields below the buttons and dates they show or hide stay in place,
// and so does the window.
TEST_F(FensterMitFenstermanager, MasterDataKeepPageAndPlaceOnAendernAndSpeichern)
{
    TProgrammOrdner ordner;
    ASSERT_TRUE(ordner.anlegen());
    ASSERT_TRUE(TDBXDAOFacotry::createInstance()->DataModuleCreate());
    PinProtection::setKeyFilePath(ordner.filePath(QStringLiteral("cfg/pin.key")));
    ElsterQO::freigeben();
    ElsterQO::setBibliothekPfad(QStringLiteral(QVR_PROGRAM_DIR "/libericapi.so"));
    QVRVerein = vereinAnlegen(151345678, 2015, QStringLiteral("Turnverein"));
    ASSERT_TRUE(QVRVerein);
    bool geprueft = false;
    whenShown<TfrmStammdaten>([&](TfrmStammdaten *frm) {
        ASSERT_TRUE(wartenBis([&] { return x.umrahmt(frm) && x.obenMitTastatur(frm); }))
            << x.beschreibung({{&haupt, "main window"}, {frm, "master data"}}).toStdString();
        QScrollBar *bar = frm->findChild<QScrollArea *>(QStringLiteral("sbxSeite"))->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 200);
        // where the fields below the swapped rows are in the window, and the page's place
        const auto stand = [&] {
            QStringList teile{QString::number(bar->value())};
            for (const QWidget *w : std::initializer_list<const QWidget *>{
                     frm->editSteuerNummer, frm->editZertifikatName, frm->chkPinSpeichern, frm->chkPauschal})
                teile << QString::number(w->mapTo(frm, QPoint()).y());
            return teile.join(QLatin1Char(' ')).toStdString();
        };
        MessageBoxAnswerer ok(QStringLiteral("OK"));
        for (const int stelle : {0, 200, bar->maximum()}) {
            bar->setValue(stelle);
            QCoreApplication::sendPostedEvents();
            const std::string vorher = stand();
            const QRect rahmen = x.rahmen(frm);
            for (TQVRButton *knopf : {frm->btnAendern, frm->btnSpeichern}) {
                SCOPED_TRACE(QStringLiteral("%1 at %2").arg(knopf->objectName()).arg(stelle).toStdString());
                const bool bearbeitet = frm->editing;
                x.klicken(knopf);
                ASSERT_TRUE(wartenBis([&] { return frm->editing != bearbeitet; }));
                // the page laid out anew
                QCoreApplication::sendPostedEvents();
                EXPECT_EQ(stand(), vorher);
                EXPECT_EQ(x.rahmen(frm), rahmen);
            }
        }
        EXPECT_TRUE(ok.texts.isEmpty()) << ok.texts.join(QLatin1Char('|')).toStdString();
        geprueft = true;
        frm->done(2);
    });
    int kommvon = 0;
    TfrmStammdaten::DoIt(kommvon);
    EXPECT_TRUE(geprueft);
    QVRVerein.reset();
    ElsterQO::freigeben();
    ElsterQO::setBibliothekPfad(QString());
    PinProtection::setKeyFilePath(QString());
    TDBXDAOFacotry::freeInstance();
}
