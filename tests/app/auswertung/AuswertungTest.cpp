/*
 * Drives the report window TfrmAuswertung through its menu, its requests, the paged and zoomed
 * preview, PDF export, printing and wheel scrolling. The fixture answers the file dialog and the
 * request to open a file with lambdas, so an export runs without a user and leaves its traces in
 * the fixture's fields. A test builds the window itself or has it opened by a request, then clicks
 * the real buttons and reads labels, pages and files. A window opened by a request without a modal
 * loop outlives the call as the one shared instance, and the handlers are global too, so both are
 * reset after each test.
 */
#include "MessageBoxAnswerer.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/reports/BerichtVerein.h"
#include "tests/reports/GoldenBericht.h"

#include "app/QVRDateiDialog.h"
#include "app/SectionNavigator.h"
#include "app/U_CustomMainForm.h"
#include "app/auswertung/AuswertungAbschnitt.h"
#include "app/auswertung/AuswertungEintrag.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_Drucken.h"
#include "platform/system/OpenForUser.h"
#include "platform/ui/report/ReportPreview.h"
#include "platform/ui/report/ReportPrinter.h"
#include "reports/UD_Inventar.h"
#include "reports/UD_InventarKontenplan.h"
#include "reports/UD_Kontoplan.h"
#include "reports/UD_Kostenstelle.h"

#include <QLabel>
#include <QPrinter>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// The members exist before SetUp runs and are destroyed only after TearDown, so the handlers that
// capture this stay valid exactly as long as they are installed.
class AuswertungTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AuswertungAbschnitt::eintragen();
        // The handler reads antwort when the dialog is asked for, not when it is installed. A test
        // therefore sets antwort first and clicks the PDF button afterwards.
        QVRDateiDialog::setAntwort([this](const QVRDateiDialog::TAnfrage &a) {
            vorgeschlagen = a.dateiName;
            return antwort;
        });
        // Keeps the local path instead of starting a PDF viewer and reports success with true.
        QVRSystem::setOpenHandler([this](const QUrl &url) {
            geoeffnet << url.toLocalFile();
            return true;
        });
    }

    void TearDown() override
    {
        // The window goes while the database in verein still exists.
        TfrmAuswertung::Freigeben();
        AuswertungEintrag::entry() = {};
        AuswertungEintrag::spendenQuittungDruck() = false;
        TfrmCustomMainForm::auswertungEntry() = {};
        // These lambdas hold a pointer to this fixture, and the next test gets a new fixture
        // object, so they must not stay installed.
        QVRDateiDialog::setAntwort({});
        QVRSystem::setOpenHandler({});
        // The handler set by the print test captures local variables of that test by reference and
        // would dangle after it.
        ReportPrinter::setDialogHandler({});
    }

    // Every menu entry as "parent > ... > entry", disabled ones marked "(aus)".
    static QStringList menue(TfrmAuswertung &w)
    {
        // A submenu gets no line of its own, it only lengthens the path of its children. A submenu
        // without children would thus not appear in the result at all.
        QStringList r;
        // A std::function rather than a plain lambda, because the body calls itself by name for
        // each submenu. The references are valid since it runs only within menue.
        std::function<void(QMenu *, const QString &)> gehen = [&](QMenu *m, const QString &vorne) {
            for (QAction *a : m->actions()) {
                if (a->isSeparator()) {
                    r << vorne + QStringLiteral("-");
                } else if (a->menu()) {
                    gehen(a->menu(), vorne + a->text() + QStringLiteral(" > "));
                } else {
                    // Both marks can follow one entry, as in "Journale > EÜR > Anlage SZE (aus)
                    // (unsichtbar)". Hidden entries are thus still part of the comparison.
                    r << vorne + a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (aus)"))
                             + (a->isVisible() ? QString() : QStringLiteral(" (unsichtbar)"));
                }
            }
        };
        // Relies on every entry of the bar having a menu, because gehen goes straight to its
        // actions.
        for (QAction *oben : w.mnuAuswertung->actions())
            gehen(oben->menu(), oben->text() + QStringLiteral(" > "));
        return r;
    }

    // Sets the answer of the file dialog before the click that asks for it. Returns the path
    // exactly as answered, so a caller that passes a name without an extension has to add ".pdf"
    // to get the file written.
    QString pdfExportieren(TfrmAuswertung &w, const QString &name)
    {
        antwort = dir.filePath(name);
        QTest::mouseClick(w.B_PDF, Qt::LeftButton);
        return antwort;
    }

    BerichtVerein verein;
    // Holds the exported files and removes them when the fixture is destroyed.
    QTemporaryDir dir;
    // What the next file dialog returns.
    QString antwort;
    // The file name proposed by the latest dialog; each new dialog overwrites it.
    QString vorgeschlagen;
    // Grows with each file opened during a test, so comparing the whole list also proves that
    // nothing else was opened.
    QStringList geoeffnet;
};

} // namespace

TEST_F(AuswertungTest, MenuHoldsEveryEntryInOrderWithTheBuiltOnesEnabled)
{
    // The window is neither shown nor given a report here: the menu has to be complete after
    // construction alone.
    TfrmAuswertung w;
    // The texts are the raw captions: "&" marks the shortcut letter, "&&" is Qt's way to write a
    // real ampersand, and the two spaces in "Sachkonten  200 - 899" belong to the caption. The
    // list is compared as a whole, so an entry that is added, renamed or moved must change here at
    // the same place.
    const QStringList erwartet = {
        "&Abschlüsse > &Titel Jahresabschluss",
        "&Abschlüsse > &Kontenzusammenstellung",
        "&Abschlüsse > &Jahresabschluss",
        "&Abschlüsse > &Gewinnermittlung > G&&V Rechnung > monatlich",
        "&Abschlüsse > &Gewinnermittlung > G&&V Rechnung > vierteljährlich",
        "&Abschlüsse > &Gewinnermittlung > G&&V Rechnung > jährlich",
        "&Abschlüsse > &Gewinnermittlung > Kostenverteilung 200 - 899",
        "&Abschlüsse > &Gewinnermittlung > nicht gemeinnütziger Jahresabschluss",
        "&Abschlüsse > &Vermögensaufstellung",
        "&Abschlüsse > -",
        "&Abschlüsse > &Inventarliste",
        "&Abschlüsse > Spenden > Spenderliste",
        "&Abschlüsse > Spenden > Zuwendungsbescheinigung",
        "&Abschlüsse > Spenden > Sammelbestätigung über Geldzuwendungen/Mitgliedsbeiträge",
        "&Abschlüsse > Betriebswirtschaftl. Abrechnungen > Sortierung nach Beleg und Datum, Betrag",
        "&Abschlüsse > Betriebswirtschaftl. Abrechnungen > Sortierung nach Gegenkonto",
        "&Abschlüsse > Betriebswirtschaftl. Abrechnungen > Vergleich mit letzter Planung",
        "&Abschlüsse > Haushaltpläne &drucken",
        "Journale > Finanzkonten 100 - 199 > monatlich",
        "Journale > Finanzkonten 100 - 199 > vierteljährlich",
        "Journale > Finanzkonten 100 - 199 > jährlich",
        "Journale > Sachkonten  200 - 899 > mit Zuteilung",
        "Journale > Sachkonten  200 - 899 > ohne Zuteilung",
        "Journale > EÜR > EÜR Journal",
        "Journale > EÜR > Anlage AVEÜR automatik",
        "Journale > EÜR > Anlage AVEÜR manuell",
        "Journale > EÜR > Anlage EÜR automatik",
        "Journale > EÜR > Anlage EÜR manuell",
        "Journale > EÜR > Anlage SZE (aus) (unsichtbar)",
        "Umsatzsteuer > Umsatzsteuervoranmeldung > monatlich",
        "Umsatzsteuer > Umsatzsteuervoranmeldung > vierteljährlich",
        "Umsatzsteuer > Umsatzsteuervoranmeldung > jährlich",
        "Umsatzsteuer > Umsatzsteuerjournale > monatlich",
        "Umsatzsteuer > Umsatzsteuerjournale > vierteljährlich",
        "Umsatzsteuer > Umsatzsteuerjournale > jährlich",
        "Umsatzsteuer > Vorsteuerjournale > monatlich",
        "Umsatzsteuer > Vorsteuerjournale > vierteljährlich",
        "Umsatzsteuer > Vorsteuerjournale > jährlich",
        "Umsatzsteuer > nichtabzugfähige Vorsteuer",
        "Umsatzsteuer > steuerfreie Umsätze",
        "Umsatzsteuer > Dauerfristverlängerung",
        "Umsatzsteuer > Sondervorauszahlung",
        "Kontenplan > Kontenplan > Eigener Kontenplan",
        "Kontenplan > Kontenplan > Vollständiger Kontenplan",
        "Kontenplan > Kostenstellenplan",
        "Kontenplan > Inventarkontenplan",
    };
    EXPECT_EQ(menue(w), erwartet);
}

TEST_F(AuswertungTest, MenuEntriesAreFoundByCaptionAndParentCaption)
{
    TfrmAuswertung w;
    // Turns the action found back into its menu path, so a case can tell which of several entries
    // called "monatlich" was hit. A null action becomes "nichts".
    const auto gefunden = [&](const char *caption, const char *parent) {
        QAction *a = w.MenuItemByCaption(QString::fromUtf8(caption), QString::fromUtf8(parent));
        if (!a)
            return QStringLiteral("nichts");
        QStringList teile{a->text()};
        // Climbs from the action through the menus that own it and stops at the first parent that
        // is not a QMenu. This works only while each action is a child of its menu and each
        // submenu a child of the menu above; the condition has checked the type before the
        // static_cast.
        for (QObject *o = a->parent(); qobject_cast<QMenu *>(o); o = o->parent())
            teile.prepend(static_cast<QMenu *>(o)->title());
        return teile.join(QStringLiteral(" > "));
    };
    // "monatlich" stands in several submenus, so the parent caption decides between them.
    const struct
    {
        const char *caption, *parent, *erwartet;
    } faelle[] = {
        {"Kostenverteilung 200 - 899", "&Gewinnermittlung",
         "&Abschlüsse > &Gewinnermittlung > Kostenverteilung 200 - 899"},
        {"Dauerfristverlängerung", "", "Umsatzsteuer > Dauerfristverlängerung"},
        // "G&&V Rechnung" lies a level deeper: the search descends into "&Gewinnermittlung"
        {"monatlich", "G&&V Rechnung", "&Abschlüsse > &Gewinnermittlung > G&&V Rechnung > monatlich"},
        // nothing in "&Abschlüsse": the journal's entry
        {"monatlich", "Finanzkonten 100 - 199", "Journale > Finanzkonten 100 - 199 > monatlich"},
        // marks in other places and case do not matter
        {"&titel jahresabschluss", "", "&Abschlüsse > &Titel Jahresabschluss"},
        {"Haushaltpläne &drucken", "", "&Abschlüsse > Haushaltpläne &drucken"},
        {"&Inventarliste", "", "&Abschlüsse > &Inventarliste"},
        {"Eigener Kontenplan", "Kontenplan", "Kontenplan > Kontenplan > Eigener Kontenplan"},
        // only direct children without a parent caption
        {"Eigener Kontenplan", "", "nichts"},
        {"Sonstwas", "", "nichts"},
    };
    // The literals hold UTF-8 bytes, hence fromUtf8 on both the inputs and the expected path. The
    // case is named on failure, since one loop runs them all.
    for (const auto &f : faelle)
        EXPECT_EQ(gefunden(f.caption, f.parent), QString::fromUtf8(f.erwartet)) << f.caption << " / " << f.parent;
}

// Request 103 from the asset register: the asset list at once, modal; paged,
// exported as PDF, and the window is gone afterwards.
TEST_F(AuswertungTest, AssetRegisterRequestShowsAssetListAndExportsItAsPdf)
{
    // Filled while the window is open and checked afterwards, because the modal request frees the
    // window before it returns.
    QString pdf;
    QString status;
    bool inventarliste = false;
    // Must be armed before the request: oeffnen runs the modal loop and comes back only once this
    // handler has closed the window.
    whenShown<TfrmAuswertung>([&](TfrmAuswertung *w) {
        inventarliste = dynamic_cast<const TfdInventar *>(w->reportForm()) != nullptr;
        status = w->stbPanel1->text();
        pdf = pdfExportieren(*w, QStringLiteral("Inventarliste"));
        // Closes the window and thereby ends the modal loop.
        w->ToolButton4->click();
    });
    ASSERT_TRUE(AuswertungEintrag::oeffnen(ncInventar, -1));
    EXPECT_TRUE(inventarliste);
    EXPECT_EQ(status, QStringLiteral("Seite1/1"));
    // A modal request leaves no instance behind, unlike the requests without a modal loop in the
    // next test.
    EXPECT_EQ(TfrmAuswertung::instance(), nullptr);
    EXPECT_EQ(vorgeschlagen, QStringLiteral("Gewinnermittlung nach § 4 Abs. 3 EStG"));
    // The name answered was "Inventarliste" without an extension, so the file opened must be that
    // path with ".pdf" added.
    ASSERT_EQ(geoeffnet, QStringList{pdf + QStringLiteral(".pdf")});
    // The form feed keeps the pages apart, while each search below still covers the whole
    // document. value(0) gives an empty string for an empty list.
    const QString text = GoldenBericht::seitenText(geoeffnet.value(0)).join(QLatin1Char('\f'));
    EXPECT_TRUE(text.contains(QStringLiteral("Turnverein Musterstadt e. V.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Notebook")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 von 1")));
}

// From the print centre (request 118 by caption, without a modal loop): the
// complete chart over several pages, paged with the tool bar, exported.
TEST_F(AuswertungTest, RequestByCaptionPreviewsPagesAndSecondRequestReusesTheWindow)
{
    // The additional accounts stretch the chart over enough pages for the paging steps below.
    verein.weitereKonten(120);
    ASSERT_EQ(TfrmAuswertung::DoIt(ncAuswertung, QStringLiteral("Vollständiger Kontenplan"), QStringLiteral("Kontenplan")), 1);
    TfrmAuswertung *w = TfrmAuswertung::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    ASSERT_NE(dynamic_cast<TfdKontoplan *>(w->reportForm()), nullptr);
    // The number of pages depends on the layout, so it is read from the preview and not fixed.
    // With at least three, the last page and the one before it both differ from the first.
    const int seiten = w->ppvPreview->pageCount();
    ASSERT_GE(seiten, 3);
    EXPECT_EQ(w->stbPanel1->text(), QStringLiteral("Seite1/%1").arg(seiten));
    w->NextPage->click();
    EXPECT_EQ(w->mskPreviewPage->text(), QStringLiteral("2"));
    w->LastPage->click();
    // arg replaces both %1 at once: with 5 pages the text is "Seite5/5".
    EXPECT_EQ(w->stbPanel1->text(), QStringLiteral("Seite%1/%1").arg(seiten));
    w->PreviousPage->click();
    // One step back from the last page, so with 5 pages the field shows 4.
    EXPECT_EQ(w->mskPreviewPage->text(), QString::number(seiten - 1));
    w->mskPreviewPage->setText(QStringLiteral("2"));
    // setText only fills the field; the jump to the page comes with the Return key.
    QTest::keyClick(w->mskPreviewPage, Qt::Key_Return);
    EXPECT_EQ(w->ppvPreview->absolutePageNo(), 2);
    w->FirstPage->click();
    EXPECT_EQ(w->ppvPreview->absolutePageNo(), 1);

    // zoom: fixed steps and a typed percentage, anything else reads as 100
    w->Zoom100->click();
    // Clicked right after Zoom100, so the step starts from a known 100 and must give 110.
    w->ToolButton2->click();
    EXPECT_EQ(w->ppvPreview->zoomPercentage(), 110);
    w->mskPreviewPercentage->setText(QStringLiteral("abc"));
    QTest::keyClick(w->mskPreviewPercentage, Qt::Key_Return);
    EXPECT_EQ(w->ppvPreview->zoomPercentage(), 100);
    // The value is 100 again, yet Zoom100 must not be checked: a typed percentage belongs to none
    // of the three buttons.
    EXPECT_FALSE(w->ZoomFit->isChecked() || w->Zoom100->isChecked() || w->ZoomToWidth->isChecked());

    const QString pdf = pdfExportieren(*w, QStringLiteral("Kontenplan.pdf"));
    EXPECT_EQ(vorgeschlagen, QStringLiteral("Kontenplan"));
    // a name that ends in ".pdf" keeps it
    ASSERT_EQ(geoeffnet, QStringList{pdf});
    const QStringList text = GoldenBericht::seitenText(pdf);
    // The zoom was changed before the export, and the PDF must still have as many pages as the
    // preview.
    ASSERT_EQ(text.size(), seiten);
    EXPECT_TRUE(text[0].contains(QStringLiteral("Turnverein Musterstadt e. V.")));
    EXPECT_TRUE(text[0].contains(QStringLiteral("Mitgliedsbeiträge")));
    EXPECT_TRUE(text[0].contains(QStringLiteral("1 von %1").arg(seiten)));

    // a second request while the window is open uses it for the new report
    ASSERT_EQ(TfrmAuswertung::DoIt(ncAuswertung, QStringLiteral("Kostenstellenplan"), QString()), 1);
    // The same pointer proves that the window was reused and not replaced by a second one.
    EXPECT_EQ(TfrmAuswertung::instance(), w);
    EXPECT_NE(dynamic_cast<TfdKostenstelle *>(w->reportForm()), nullptr);
    // closing only hides it; the next request shows it again with a new report
    w->ToolButton4->click();
    EXPECT_FALSE(w->isVisible());
    // In the menu "Inventarkontenplan" is an entry without children, yet here it is passed as the
    // parent caption. This request therefore has no matching menu path, and the test fixes that it
    // still opens the report with the own chart selected.
    ASSERT_EQ(TfrmAuswertung::DoIt(ncInventarkontenplan, QStringLiteral("Eigener Kontenplan"),
                                   QStringLiteral("Inventarkontenplan")),
              1);
    EXPECT_TRUE(w->isVisible());
    auto *ik = dynamic_cast<TfdInventarkontenplan *>(w->reportForm());
    ASSERT_NE(ik, nullptr);
    EXPECT_TRUE(ik->fEigenerKontenplan);

    // a modal request while it is open reuses it and frees it when closed
    bool gezeigt = false;
    // The pointer comparison has to happen in here, since w is freed as soon as the modal request
    // ends and must not be used after it.
    whenShown<TfrmAuswertung>([&](TfrmAuswertung *m) {
        gezeigt = m == w && dynamic_cast<TfdInventar *>(m->reportForm()) != nullptr;
        m->ToolButton4->click();
    });
    TfrmAuswertung::DoIt(ncInventar);
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(TfrmAuswertung::instance(), nullptr);
}

TEST_F(AuswertungTest, UnknownCaptionOpensNothingAndKeepsTheReport)
{
    ASSERT_EQ(TfrmAuswertung::DoIt(ncAuswertung, QStringLiteral("Kostenstellenplan"), QString()), 1);
    TfrmAuswertung *w = TfrmAuswertung::instance();
    // The address stands for the report: both requests below must leave this very object in the
    // window.
    TfrmCustomDruckForm *vorher = w->reportForm();
    // a report not built yet and a caption without an entry change nothing
    EXPECT_EQ(TfrmAuswertung::DoIt(ncAuswertung, QStringLiteral("Kostenverteilung 200 - 899"), QString()), 1);
    // The result is 1 here as well, so it does not tell whether a report was opened; only
    // reportForm does.
    EXPECT_EQ(TfrmAuswertung::DoIt(ncAuswertung, QStringLiteral("Gibt es nicht"), QString()), 1);
    EXPECT_EQ(w->reportForm(), vorher);
}

TEST_F(AuswertungTest, PdfThatCannotBeWrittenSaysSoAndLeavesNoFile)
{
    ASSERT_EQ(TfrmAuswertung::DoIt(ncAuswertung, QStringLiteral("Kostenstellenplan"), QString()), 1);
    TfrmAuswertung *w = TfrmAuswertung::instance();
    // Collects the texts of message boxes and must exist before the click that brings one up.
    Antworten antworten;
    // The folder "fehlt" was never created inside the temporary folder, so the file cannot be
    // written there.
    const QString ziel = dir.filePath(QStringLiteral("fehlt/Kostenstellenplan"));
    antwort = ziel;
    QTest::mouseClick(w->B_PDF, Qt::LeftButton);
    // Keeps processing events until the message has arrived or the time runs out, so it need not
    // be there when the click returns.
    QTRY_COMPARE(antworten.texte.size(), 1);
    EXPECT_TRUE(antworten.texte[0].contains(QStringLiteral("kann nicht geschrieben werden"))) << antworten.texte[0].toStdString();
    EXPECT_FALSE(QFile::exists(ziel + QStringLiteral(".pdf")));
    // A failed export must not hand a file to the opener.
    EXPECT_TRUE(geoeffnet.isEmpty());
}

// After a PDF export the print button still prints on the printer (its dialog asks).
TEST_F(AuswertungTest, PrintAfterPdfExportGoesToThePrinter)
{
    ASSERT_EQ(TfrmAuswertung::DoIt(ncAuswertung, QStringLiteral("Eigener Kontenplan"), QStringLiteral("Kontenplan")), 1);
    TfrmAuswertung *w = TfrmAuswertung::instance();
    pdfExportieren(*w, QStringLiteral("Kontenplan"));
    ASSERT_EQ(geoeffnet.size(), 1);
    int gefragt = 0;
    int seitenImDialog = 0;
    // The "?" tells a handler that never ran from the empty file name expected below.
    QString ausgabeDatei = QStringLiteral("?");
    // Stands in for the printer dialog and notes what it is given. Its captures are local
    // variables, which is why TearDown removes it.
    ReportPrinter::setDialogHandler([&](QPrinter &printer, QWidget *, int seiten) {
        ++gefragt;
        seitenImDialog = seiten;
        ausgabeDatei = printer.outputFileName();
        return false;
    });
    w->Print->click();
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(seitenImDialog, 1);
    // A QPrinter with an output file name writes to that file, so a name left over from the export
    // would send the printout into the PDF.
    EXPECT_EQ(ausgabeDatei, QString());
    EXPECT_EQ(geoeffnet.size(), 1);
}

// The wheel moves the preview by 20 pixels wherever it turns; the hook goes
// with the window when the caller frees it after a request.
TEST_F(AuswertungTest, WheelScrollsThePreviewAndTheHookGoesWithTheWindow)
{
    // A long chart gives the preview something to scroll.
    verein.weitereKonten(120);
    ASSERT_EQ(TfrmAuswertung::DoIt(ncAuswertung, QStringLiteral("Vollständiger Kontenplan"), QStringLiteral("Kontenplan")), 1);
    TfrmAuswertung *w = TfrmAuswertung::instance();
    w->ZoomToWidth->click();
    // A separate widget outside the report window. The wheel events go to it, and the preview must
    // scroll all the same.
    QLineEdit anderes;
    anderes.show();
    int beimAnderen = 0;
    // Counts the wheel events that get as far as the other widget. Qt asks filters on the
    // application before those on an object, so an event swallowed there never arrives here.
    struct Zaehler : QObject
    {
        // Points to the counter in the test, since a local class cannot use the test's local
        // variables; it must be set before the first event.
        int *n;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Wheel)
                ++*n;
            return false;
        }
    } zaehler;
    zaehler.n = &beimAnderen;
    anderes.installEventFilter(&zaehler);
    // An angle of 120 is one notch of an ordinary wheel, negative when turned towards the user.
    // sendEvent delivers before it returns, so the position can be checked at once.
    const auto rad = [&](int delta) {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&anderes, &e);
    };
    // Starts away from the upper end to leave room both ways: 100 goes to 120 with one notch down,
    // then over 100 to 80 with two notches up.
    w->ppvPreview->setVerticalScrollPosition(100);
    rad(-120);
    EXPECT_EQ(w->ppvPreview->verticalScrollPosition(), 120);
    rad(120);
    rad(120);
    EXPECT_EQ(w->ppvPreview->verticalScrollPosition(), 80);
    EXPECT_EQ(beimAnderen, 0);

    // Without the window the hook has to be gone too, or the next wheel event would work on a
    // deleted preview. That event now reaches the other widget, and the counter goes from 0 to 1.
    TfrmAuswertung::Freigeben();
    EXPECT_EQ(TfrmAuswertung::instance(), nullptr);
    rad(-120);
    EXPECT_EQ(beimAnderen, 1);
}
