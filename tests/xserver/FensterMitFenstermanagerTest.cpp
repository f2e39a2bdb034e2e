// The windows on an X server with a window manager (openbox, started by the
// test program with --fenstermanager), which frames every window and
// places it by the hints the program gives. The tests read the frames from
// the X server and click through it (XTest).
#include "MessageBoxAnswerer.h"
#include "Pkcs12Fixture.h"
#include "ProgrammOrdner.h"
#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"
#include "ShellTestSupport.h"
#include "VereinAnlegen.h"
#include "XSicht.h"
#include "tests/reports/AbschlussVerein.h"

#include "app/auswertung/AuswertungAbschnitt.h"
#include "app/buchung/U_Buchung.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_HaushaltplanungAuswahl.h"
#include "app/SectionNavigator.h"
#include "app/inventar/InventarAbschnitt.h"
#include "app/inventar/U_Inventar.h"
#include "app/kontenplan/U_Inventarplan.h"
#include "app/stammdaten/U_Stammdaten.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Buchung.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/system/PinProtection.h"
#include "platform/ui/DBControls.h"
#include "tax/QO_Elster.h"

#include <QApplication>
#include <QMainWindow>
#include <QScrollArea>
#include <QScopeGuard>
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
        // a failed check ends the test, not the window: it closes on every way out
        const auto schliessen = qScopeGuard([frm] {
            if (frm->isVisible())
                frm->done(2);
        });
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

// After Speichern the asset window browses, whatever the picker "…" left:
// Speichern, Verwerfen and the picker are disabled, Ändern is enabled, and
// the focus is on Neu for the next asset.
TEST_F(FensterMitFenstermanager, AfterSpeichernTheAssetWindowBrowsesWithTheFocusOnNeu)
{
    constexpr int kVerein = 15111111;
    SchemaDatabase db;
    TProgrammUmgebung umgebung(db.database());
    vereinAnlegen(kVerein, 2015, QStringLiteral("Musikverein"));
    QVRVerein = VereinBO::getInstance()->getVerein(kVerein);
    TSectionEntries eintraege;
    InventarAbschnitt::eintragen(eintraege);
    bool geprueft = false;
    whenShown<TfrmInventar>([&](TfrmInventar *w) {
        const auto schliessen = qScopeGuard([w] {
            if (w->isVisible())
                w->done(2);
        });
        ASSERT_TRUE(wartenBis([&] { return x.umrahmt(w) && x.obenMitTastatur(w); }));
        x.klicken(w->btnNeu);
        ASSERT_TRUE(wartenBis([&] { return w->editing && w->sbtInventarNr->isEnabled(); }));
        // the asset account from the picker
        klickenSobaldOben(x, [](QWidget *d) -> QWidget * {
            auto *plan = qobject_cast<TfrmInventarplan *>(d);
            return plan && plan->cdsDaten->locate(QStringLiteral("NUMMER"), 220) ? plan->btnOK : nullptr;
        });
        x.klicken(w->sbtInventarNr);
        ASSERT_TRUE(wartenBis([&] {
            return QApplication::activeModalWidget() == w && w->cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger() == 220
                   && x.obenMitTastatur(w);
        }));
        // each field clicked on the X server, then typed into
        for (const auto &[feld, text] : {std::pair<QLineEdit *, const char *>{w->medADatum, "01072015"},
                                         std::pair<QLineEdit *, const char *>{w->editABetrag, "1200"}}) {
            x.klicken(feld);
            ASSERT_TRUE(wartenBis([&, f = feld] { return QApplication::focusWidget() == f; }));
            QTest::keyClicks(feld, QLatin1String(text));
        }
        MessageBoxAnswerer keine(QStringLiteral("OK"));
        const auto speichern = [&](const char *fall) {
            SCOPED_TRACE(fall);
            x.klicken(w->btnSpeichern);
            ASSERT_TRUE(wartenBis([&] { return !w->editing; })) << keine.texts.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(wartenBis([&] { return QApplication::focusWidget() == w->btnNeu; }))
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
            EXPECT_FALSE(w->btnSpeichern->isEnabled());
            EXPECT_FALSE(w->btnVerwerfen->isEnabled());
            EXPECT_FALSE(w->sbtInventarNr->isEnabled());
            EXPECT_TRUE(w->btnAendern->isEnabled());
        };
        speichern("new asset");
        x.klicken(w->btnAendern);
        ASSERT_TRUE(wartenBis([&] { return w->editing; }));
        tippen(w->editBeschreibung, QStringLiteral(" neu"));
        speichern("changed asset");
        EXPECT_TRUE(keine.texts.isEmpty()) << keine.texts.join(QLatin1Char('|')).toStdString();
        geprueft = true;
        w->done(2);
    });
    int kommvon = 0;
    TfrmInventar::DoIt(kommvon);
    EXPECT_TRUE(geprueft);
    EXPECT_EQ(InventarBO::getInstance()->getInventarList(kVerein).count(), 1);
    QVRVerein.reset();
}

// After a booking is deleted, by clicks on Löschen and on Ja in the question,
// the focus is where the next entry starts, not on Löschen, where a key
// would start the next delete.
TEST_F(FensterMitFenstermanager, AfterADeleteTheBookingWindowHasTheFocusOnNeu)
{
    constexpr int kVerein = 15345678;
    SchemaDatabase db;
    TProgrammUmgebung umgebung(db.database());
    QVRVerein = vereinAnlegen(kVerein, 2015, QStringLiteral("Turnverein Süd"));
    BuchungBO *bo = BuchungBO::getInstance();
    for (const auto &[gegenkonto, betrag] : {std::pair{999, 1000.0}, std::pair{200, 50.0}, std::pair{200, 30.0}}) {
        auto b = std::make_shared<BuchungDTO>();
        b->ID = bo->getNextBuchungID(kVerein);
        b->Datum = QVRFormat::fromQDate(QDate(2015, 1, 1));
        b->Betrag = betrag;
        b->GKontoNr = gegenkonto;
        b->FKontoNr = 110;
        b->SKontoNR = 0;
        b->IAnteil = gegenkonto == 200 ? 100 : 0;
        b->IBetrag = gegenkonto == 200 ? betrag : 0;
        b->FBuchungID = -1;
        b->InventarID = -1;
        b->InventarZweck = -1;
        b->SpendenQuittungID = -1;
        b->VereinID = kVerein;
        bo->insertBuchung(b);
    }
    TfrmBuchung::dialoge() = {};
    {
        TfrmBuchung f;
        f.iFKonto = bo->getKontoByNummer(kVerein, 110);
        f.show();
        f.activateWindow();
        ASSERT_TRUE(wartenBis([&] { return x.umrahmt(&f) && x.obenMitTastatur(&f); }))
            << x.beschreibung({{&haupt, "main window"}, {&f, "booking window"}}).toStdString();
        f.cdsDaten->last();   // the booking after the opening
        ASSERT_TRUE(f.btnLoeschen->isEnabled());
        klickenSobaldOben(x, [](QWidget *d) -> QWidget * {
            if (d != QVRMessageDialog)
                return nullptr;
            for (TQVRButton *b : d->findChildren<TQVRButton *>())
                if (b->caption() == QStringLiteral("&Ja"))
                    return b;
            return nullptr;
        });
        x.klicken(f.btnLoeschen);
        ASSERT_TRUE(wartenBis([&] { return bo->getBuchungList(kVerein).count() == 2 && !QVRMessageDialog; }));
        EXPECT_TRUE(f.btnLoeschen->isEnabled());
        // the window's own focus: whether and when the window manager gives
        // the keyboard back after the question is its own affair (on a busy
        // machine openbox may not), where the window puts its focus is ours
        EXPECT_TRUE(wartenBis([&] { return f.focusWidget() == f.btnNeu; }))
            << (f.focusWidget() ? f.focusWidget()->objectName().toStdString() : "none");
    }
    QVRVerein.reset();
}
