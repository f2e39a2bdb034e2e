// The preview as the windows that ask for it meet it: opened from a modal
// window it takes mouse and keyboard input through the window system, and
// closing it gives the input back to that window; a request that makes no
// report opens no preview, and the callers free the window on result 2.
#include "MessageBoxAnswerer.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/app/auswertung/SteuerDruckUmgebung.h"
#include "tests/reports/BerichtVerein.h"

#include "app/QVRDateiDialog.h"
#include "app/auswertung/AuswertungAbschnitt.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_Drucken.h"
#include "app/steuer/SteuerDruck.h"
#include "app/steuer/U_EUER.h"
#include "app/steuer/U_ElsterErklaerung.h"
#include "app/steuer/U_ElsterSondervorauszahlung.h"
#include "common/QVRVariable.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/system/OpenForUser.h"
#include "reports/UD_Dauerfristverlaengerung.h"
#include "reports/UD_EUERAnlage.h"
#include "reports/UD_Titel.h"
#include "tax/QO_Elster.h"
#include "tax/XDBA_Einnahmenueberschussrechnung.h"

#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A click as the window system delivers it: a window blocked by a modal one
// never sees it.
void fensterKlick(QWidget *w)
{
    ASSERT_TRUE(w);
    QWidget *oben = w->window();
    ASSERT_TRUE(oben->windowHandle());
    QTest::mouseClick(oben->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(oben, w->rect().center()));
}

// A key as the window system delivers it, to the window's focus.
void fensterTaste(QWidget *w, Qt::Key taste)
{
    ASSERT_TRUE(w->windowHandle());
    QTest::keyClick(w->windowHandle(), taste);
}

class VorschauTest : public SteuerDruckUmgebung
{
protected:
    // In the shown preview: PDF by a click, then Schließen by a click; what
    // was written, and whether the input went back to the caller.
    void pdfUndSchliessen(QWidget *aufrufer, const QString &name)
    {
        TfrmAuswertung *w = TfrmAuswertung::instance();
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isVisible());
        antwort = dir.filePath(name);
        fensterKlick(w->B_PDF);
        EXPECT_TRUE(QFile::exists(antwort + QStringLiteral(".pdf"))) << name.toStdString();
        EXPECT_EQ(geoeffnet, QStringList{antwort + QStringLiteral(".pdf")});
        fensterKlick(w->ToolButton4);
        EXPECT_FALSE(w->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), aufrufer);
        geoeffnet.clear();
    }

};

} // namespace

TEST_F(VorschauTest, PreviewFromTheModalPrintCentreTakesInputAndGivesItBack)
{
    bool fertig = false;
    whenShown<TfrmDrucken>([&](TfrmDrucken *d) {
        showActive(*d);
        fensterKlick(d->kachel(QStringLiteral("btnTitel")));
        TfrmAuswertung *w = TfrmAuswertung::instance();
        if (!w) {
            ADD_FAILURE() << "no preview";
            d->reject();
            return;
        }
        EXPECT_TRUE(dynamic_cast<TfdTitel *>(w->reportForm()));
        // the page edit takes typed keys
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w));
        w->mskPreviewPage->setFocus();
        fensterTaste(w, Qt::Key_End);
        fensterTaste(w, Qt::Key_Backspace);
        EXPECT_EQ(w->mskPreviewPage->text(), QString());
        pdfUndSchliessen(d, QStringLiteral("titel"));
        // a second tile reuses the window, which again takes input
        fensterKlick(d->kachel(QStringLiteral("btnTitel")));
        EXPECT_EQ(TfrmAuswertung::instance(), w);
        pdfUndSchliessen(d, QStringLiteral("titel2"));
        fertig = true;
        fensterKlick(d->btnOK);
        if (d->isVisible())
            d->reject();
    });
    EXPECT_EQ(TfrmDrucken::DoIt(), 1);
    EXPECT_TRUE(fertig);
}

TEST_F(VorschauTest, PreviewFromTheFilingExtensionWindowTakesInputAndGivesItBack)
{
    bool fertig = false;
    whenShown<TfrmElsterDauerfristverlaengerung>([&](TfrmElsterDauerfristverlaengerung *d) {
        showActive(*d);
        fensterKlick(d->btnDrucken);
        TfrmAuswertung *w = TfrmAuswertung::instance();
        if (!w) {
            ADD_FAILURE() << "no preview";
            d->reject();
            return;
        }
        EXPECT_TRUE(dynamic_cast<TfdDauerfristverlaengerung *>(w->reportForm()));
        pdfUndSchliessen(d, QStringLiteral("dfv"));
        fertig = true;
        fensterKlick(d->btnAbbrechen);
        if (d->isVisible())
            d->reject();
    });
    EXPECT_EQ(TfrmElsterDauerfristverlaengerung::DoIt(), 2);
    EXPECT_TRUE(fertig);
}

// After the filing extension's preview, the income-surplus window's Drucken
// without a saved statement says so and opens no preview; with one it shows
// the annex.
TEST_F(VorschauTest, IncomeSurplusPrintWithoutStatementOpensNoPreview)
{
    whenShown<TfrmElsterDauerfristverlaengerung>([&](TfrmElsterDauerfristverlaengerung *d) {
        showActive(*d);
        fensterKlick(d->btnDrucken);
        if (TfrmAuswertung *w = TfrmAuswertung::instance())
            fensterKlick(w->ToolButton4);
        fensterKlick(d->btnAbbrechen);
        if (d->isVisible())
            d->reject();
    });
    TfrmElsterDauerfristverlaengerung::DoIt();
    TfrmAuswertung *w = TfrmAuswertung::instance();
    ASSERT_TRUE(w);
    ASSERT_FALSE(w->isVisible());

    std::unique_ptr<TfrmEUER> euer;
    {
        MessageBoxAnswerer ok(QStringLiteral("&OK"));
        euer = std::make_unique<TfrmEUER>();
        showActive(*euer);
        QTRY_COMPARE(ok.texts.size(), 1);   // the notice on opening
    }
    {
        MessageBoxAnswerer ok(QStringLiteral("&OK"));
        euer->TabEuer->setCurrentIndex(0);
        euer->btnDrucken->click();
        ASSERT_EQ(ok.texts.size(), 1);
        EXPECT_EQ(ok.texts[0], "Für das Vereinsjahr ist noch keine Einnahmenüberschussrechnung gespeichert.");
    }
    w = TfrmAuswertung::instance();
    EXPECT_TRUE(!w || !w->isVisible());

    const QString datei = EinnahmenueberschussrechnungXDBA::gespeicherteDatei();
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?><Elster><DatenTeil><Nutzdatenblock><Nutzdaten><Jahressteuererklaerung>"
            "<Feld nr=\"6000101\" wert=\"1234,50\"/></Jahressteuererklaerung></Nutzdaten></Nutzdatenblock>"
            "</DatenTeil></Elster>");
    f.close();
    euer->btnDrucken->click();
    w = TfrmAuswertung::instance();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(dynamic_cast<TfrmEUERAnlage *>(w->reportForm()));
    QFile::remove(datei);
}

// A request that returns 2 leaves no evaluation window behind the
// declaration windows' Drucken.
TEST_F(VorschauTest, DeclarationWindowsFreeTheWindowOnResultTwo)
{
    const auto echt = SteuerDruck::anfragen().Formular;
    SteuerDruck::anfragen().Formular = [echt](int k, TBericht b) {
        echt(k, b);
        return 2;
    };
    const struct
    {
        const char *name;
        std::function<std::unique_ptr<TfrmElsterErklaerung>()> fenster;
    } faelle[] = {
        {"Dauerfristverlängerung", [] { return std::make_unique<TfrmElsterDauerfristverlaengerung>(); }},
        {"Sondervorauszahlung", [] { return std::make_unique<TfrmElsterSondervorauszahlung>(); }},
    };
    for (const auto &f : faelle) {
        auto frm = f.fenster();
        frm->show();
        frm->btnDrucken->click();
        EXPECT_EQ(TfrmAuswertung::instance(), nullptr) << f.name;
    }
}
