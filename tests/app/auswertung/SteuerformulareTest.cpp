// The official tax forms reached from the declaration windows' print buttons
// (requests 126, 128 and 129) and from the evaluation window's menu.
#include "MessageBoxAnswerer.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/app/auswertung/SteuerDruckUmgebung.h"
#include "tests/reports/BerichtVerein.h"
#include "tests/reports/GoldenBericht.h"
#include "tests/reports/SteuerBuchungen.h"

#include "app/QVRDateiDialog.h"
#include "app/auswertung/AuswertungAbschnitt.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_VormeldungZeitAuswaehlen.h"
#include "app/steuer/SteuerDruck.h"
#include "app/steuer/U_ElsterSondervorauszahlung.h"
#include "app/steuer/U_ElsterUStVoranmeldung.h"
#include "common/ui/QVREdit.h"
#include "platform/system/OpenForUser.h"
#include "app/auswertung/U_EUERJournalSelector.h"
#include "reports/UD_Dauerfristverlaengerung.h"
#include "reports/UD_EUERAnlage.h"
#include "reports/UD_EUERInventar.h"
#include "reports/UD_EUERJournal.h"
#include "tax/XDBA_Einnahmenueberschussrechnung.h"
#include "reports/UD_USteuerVoranmeldung.h"
#include "tax/QO_Elster.h"
#include "tax/XDBA_Sondervorauszahlung.h"

#include "app/SectionNavigator.h"

#include <QAction>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Adds to the shared surroundings a way to read back what the evaluation window writes as PDF.
class SteuerformulareTest : public SteuerDruckUmgebung
{
protected:
    // Saves the shown report through the window's PDF button and returns the text of the file,
    // with a form feed between pages. The window must already hold a report.
    QString pdfText(TfrmAuswertung &w, const QString &name)
    {
        antwort = dir.filePath(name);
        QTest::mouseClick(w.B_PDF, Qt::LeftButton);
        return GoldenBericht::seitenText(antwort + QStringLiteral(".pdf")).join(QLatin1Char('\f'));
    }
};

} // namespace

TEST_F(SteuerformulareTest, VatWindowPrintsTheFormOfItsPeriodModally)
{
    // 119.00 at 19 percent is 100 net plus 19 tax, which is why the form must show 100 in Kz81.
    // The date lies in the second quarter, the one chosen below.
    steuerBuchen(QDate(2024, 5, 2), 119.00, 500, 910, 19);
    QString text;
    // Whatever is checked after the print is copied out while the preview is open. The window is
    // gone once the click returns, so this pointer may then only be compared with nullptr, never
    // followed.
    const TfdUSteuerVoranmeldung *form = nullptr;
    QDate beginn, ende;
    // Runs inside the call to btnDrucken->click() below, which does not return until the modal
    // preview is closed.
    whenShown<TfrmAuswertung>([&](TfrmAuswertung *w) {
        form = dynamic_cast<const TfdUSteuerVoranmeldung *>(w->reportForm());
        if (form) {
            beginn = form->BeginnDatum();
            ende = form->EndeDatum();
            EXPECT_EQ(form->werte().value("Kz81"), "100");
            EXPECT_TRUE(form->fBerichtigt);
        }
        text = pdfText(*w, QStringLiteral("ustva"));
        // Closes the preview. Without this the modal call would keep waiting and the test would
        // hang.
        w->ToolButton4->click();
    });
    TfrmElsterUStVoranmeldung frm;
    frm.show();
    // The kind of period is chosen before the entry in the list, so that index 1 means the second
    // quarter, April to June.
    frm.rbtQuatal->click();
    frm.listZeit->setCurrentIndex(1);
    frm.chkBerichtigt->click();
    ASSERT_TRUE(frm.btnDrucken->isEnabled());
    frm.btnDrucken->click();
    EXPECT_NE(form, nullptr);
    EXPECT_EQ(beginn, QDate(2024, 4, 1));
    EXPECT_EQ(ende, QDate(2024, 6, 30));
    // The modal print leaves no evaluation window behind.
    EXPECT_EQ(TfrmAuswertung::instance(), nullptr);
    EXPECT_TRUE(text.contains(QStringLiteral("Umsatzsteuer-Voranmeldung 2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Finanzamt Musterstadt")));
}

TEST_F(SteuerformulareTest, VatFormFromTheMenuAsksForThePeriodAndMissingTaxOfficeIsReported)
{
    // from the print centre by caption: the period dialog first
    whenShown<TfrmVormeldungZeitAuswaehlen>([](TfrmVormeldungZeitAuswaehlen *d) {
        // The caption of the request decides what the dialog offers: four quarters here, of which
        // index 2 is July to September.
        EXPECT_EQ(d->lblzeit->text(), "Quartal:");
        EXPECT_EQ(d->listZeit->count(), 4);
        EXPECT_FALSE(d->chkBerichtigt->isChecked());
        d->listZeit->setCurrentIndex(2);
        d->btnOK->click();
    });
    EXPECT_EQ(TfrmAuswertung::DoIt(ncAuswertung, QStringLiteral("vierteljährlich"),
                                   QStringLiteral("Umsatzsteuervoranmeldung")),
              1);
    TfrmAuswertung *w = TfrmAuswertung::instance();
    ASSERT_TRUE(w);
    auto *form = dynamic_cast<const TfdUSteuerVoranmeldung *>(w->reportForm());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->BeginnDatum(), QDate(2024, 7, 1));
    EXPECT_EQ(form->EndeDatum(), QDate(2024, 9, 30));
    EXPECT_FALSE(form->fBerichtigt);

    // cancelled: nothing new
    whenShown<TfrmVormeldungZeitAuswaehlen>([](TfrmVormeldungZeitAuswaehlen *d) { d->btnAbbrechen->click(); });
    w->MenuItemByCaption(QStringLiteral("jährlich"), QStringLiteral("Umsatzsteuervoranmeldung"))->trigger();
    // Compares the pointers: the window must still hold the very same form, not an equal one made
    // anew.
    EXPECT_EQ(w->reportForm(), form);

    // Takes away the tax office of this club only, so that the next request lacks what the form
    // needs.
    verein.db.exec(QStringLiteral("DELETE FROM FINANZAMT WHERE VEREIN_ID = %1").arg(BerichtVerein::kID));
    // Must exist before the request, because it presses OK in the message box and keeps the text
    // for the checks below.
    MessageBoxAnswerer ok(QStringLiteral("&OK"));
    whenShown<TfrmVormeldungZeitAuswaehlen>([](TfrmVormeldungZeitAuswaehlen *d) { d->btnOK->click(); });
    w->MenuItemByCaption(QStringLiteral("monatlich"), QStringLiteral("Umsatzsteuervoranmeldung"))->trigger();
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_TRUE(ok.texts[0].contains(QStringLiteral("fehlt das Finanzamt"))) << ok.texts[0].toStdString();
    // Unlike a cancelled dialog, a request that fails clears the window's report, so form must not
    // be used from here on.
    EXPECT_EQ(w->reportForm(), nullptr);
}

TEST_F(SteuerformulareTest, SpecialPrepaymentWindowPrintsWhatItHoldsAndFilingExtensionItsAmount)
{
    {
        // The declaration window is destroyed at the end of this block. The preview its button
        // opened stays, and the checks below do without the window.
        TfrmElsterSondervorauszahlung frm;
        frm.show();
        // German notation, with a dot for thousands and a comma for decimals: 12.345,67 rounds up
        // to 12346, and 1.122,33 further down rounds down to 1122.
        frm.EditKZX->setText(QStringLiteral("12.345,67"));
        frm.EditKZ38->setText(QStringLiteral("1.122,33"));
        frm.chkKZ29->click();
        frm.btnDrucken->click();
    }
    // This print was not modal, so the evaluation window is still there after the click, and the
    // rest of the test reuses it.
    TfrmAuswertung *w = TfrmAuswertung::instance();
    ASSERT_TRUE(w);
    auto *svz = dynamic_cast<const TfdSondervorauszahlung *>(w->reportForm());
    ASSERT_TRUE(svz);
    const QString text = pdfText(*w, QStringLiteral("svz"));
    // whole euros, rounded; only the ticked box shows its 1
    EXPECT_EQ(svz->werte().value("EditKZX"), "12346");
    EXPECT_EQ(svz->werte().value("EditKZ38"), "1122");
    EXPECT_EQ(svz->werte().value("EditKZ29"), "1");
    // A box that is not ticked has no entry at all, rather than an empty one or a 0.
    EXPECT_FALSE(svz->werte().contains("EditKZ26"));
    EXPECT_EQ(svz->werte().value("EditVereinAdresse"), "Hauptstraße 5 a");
    EXPECT_TRUE(text.contains(QStringLiteral("12346")));
    EXPECT_TRUE(text.contains(QStringLiteral("Finanzamt Musterstadt")));

    // the filing-extension form shows the amount its holder was given
    DauerfristverlaengerungXDBA::getInstance()->setKZ09(250.4);
    // Calls the hook that the print buttons use, without opening a declaration window. The amount
    // is set first because the form takes it from the holder; 250.4 becomes 250.
    SteuerDruck::anfragen().Formular(129, TBericht::Dauerfristverlaengerung);
    auto *dfv = dynamic_cast<const TfdDauerfristverlaengerung *>(w->reportForm());
    ASSERT_TRUE(dfv);
    pdfText(*w, QStringLiteral("dfv"));
    EXPECT_EQ(dfv->werte().value("EditKZ09"), "250");
    // The holder is shared and outlives this test, so the amount is taken back.
    DauerfristverlaengerungXDBA::getInstance()->setKZ09(0);

    // from the menu, the special prepayment's stored values: after printing, those the window saved
    w->MenuItemByCaption(QStringLiteral("Sondervorauszahlung"), QString())->trigger();
    // The window has shown another form in between, so the pointer is fetched again instead of
    // using the earlier one.
    svz = dynamic_cast<const TfdSondervorauszahlung *>(w->reportForm());
    ASSERT_TRUE(svz);
    pdfText(*w, QStringLiteral("svz2"));
    EXPECT_EQ(svz->werte().value("EditKZ38"), "1122");
}

// Request 127 of the income-surplus window, by caption: the annexes as last
// declared, the SZE page although its entry is hidden, and the journal.
TEST_F(SteuerformulareTest, IncomeSurplusRequestsPrintTheDeclaredAnnexesOrSayWhyNot)
{
    // the statement covers all of the club's areas (the SZE page computes its lines)
    StammdatenDTO &st = *QVRVerein->Stammdaten;
    st.IsEuerIZugeordnet = st.IsEuerVZugeordnet = st.IsEuerZZugeordnet = st.IsEuerWZugeordnet = 1;
    {
        // The block limits the answerer to this one request, so that exactly its message is
        // counted.
        MessageBoxAnswerer ok(QStringLiteral("&OK"));
        TfrmAuswertung::DoIt(ncElsterEUER, QStringLiteral("Anlage EÜR manuell"), QStringLiteral("EÜR"));
        ASSERT_EQ(ok.texts.size(), 1);
        EXPECT_EQ(ok.texts[0], "Für das Vereinsjahr ist noch keine Einnahmenüberschussrechnung gespeichert.");
    }
    // The window exists although the request made no report, and the requests below go on using
    // this instance.
    TfrmAuswertung *w = TfrmAuswertung::instance();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->reportForm(), nullptr);

    // The path comes from the class that reads the statement, so the test writes the file just
    // where the request will look for it.
    const QString datei = EinnahmenueberschussrechnungXDBA::gespeicherteDatei();
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The smallest statement that serves both annexes, with one field for each. The form groups
    // thousands, so 1234,50 appears as 1.234,50, while 99,00 stays as it is.
    f.write("<?xml version=\"1.0\"?><Elster><DatenTeil><Nutzdatenblock><Nutzdaten><Jahressteuererklaerung>"
            "<Feld nr=\"6000101\" wert=\"1234,50\"/><Feld nr=\"6007013\" wert=\"99,00\"/>"
            "</Jahressteuererklaerung></Nutzdaten></Nutzdatenblock></DatenTeil></Elster>");
    // Closing writes out what is still buffered, so the request reads the whole document.
    f.close();
    TfrmAuswertung::DoIt(ncElsterEUER, QStringLiteral("Anlage EÜR manuell"), QStringLiteral("EÜR"));
    auto *anlage = dynamic_cast<const TfrmEUERAnlage *>(w->reportForm());
    ASSERT_TRUE(anlage);
    EXPECT_TRUE(pdfText(*w, QStringLiteral("euer")).contains(QStringLiteral("1.234,50")));
    EXPECT_EQ(anlage->werte().value("Edit6000101"), "1.234,50");
    TfrmAuswertung::DoIt(ncElsterEUER, QStringLiteral("Anlage AVEÜR manuell"), QStringLiteral("EÜR"));
    auto *aveuer = dynamic_cast<const TfrmEUERInventar *>(w->reportForm());
    ASSERT_TRUE(aveuer);
    pdfText(*w, QStringLiteral("aveuer"));
    EXPECT_EQ(aveuer->werte().value("Edit6007013"), "99,00");
    // the fixture's legal form needs no SZE: the entry is hidden, the request still prints it
    EXPECT_FALSE(w->MenuItemByCaption(QStringLiteral("Anlage SZE"), QStringLiteral("EÜR"))->isVisible());
    TfrmAuswertung::DoIt(ncElsterEUER, QStringLiteral("Anlage SZE"), QStringLiteral("EÜR"));
    EXPECT_TRUE(dynamic_cast<const TfdEUERSZE *>(w->reportForm()));

    whenShown<TfrmEuerJournalSelector>([](TfrmEuerJournalSelector *d) {
        // The dialog opens with the button of id 1 checked. Choosing id 0 gives the report the
        // value 2, so the button's id is not the number the report holds.
        EXPECT_EQ(d->fEintraege->checkedId(), 1);
        d->fEintraege->button(0)->click();
        d->btnOK->click();
    });
    w->MenuItemByCaption(QStringLiteral("EÜR Journal"), QStringLiteral("EÜR"))->trigger();
    auto *journal = dynamic_cast<const TfdEuerJournal *>(w->reportForm());
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->iEuerJournal, 2);
    // Removed so that a later request finds no saved statement again.
    QFile::remove(datei);
}

// The EÜR entries are switched by the report they open, whatever their captions say.
TEST_F(SteuerformulareTest, RenamedEuerEntriesAreStillSwitched)
{
    // A copy of the menu. The new captions reach only the window built from it below, not the
    // program's own menu.
    std::vector<AuswertungMenue::TEintrag> menue = AuswertungMenue::menue();
    // Entries can hold further entries, so the renaming has to call itself. A lambda held by auto
    // could not name itself in its own body; the std::function can be captured by reference, which
    // is sound while it stays in scope.
    const std::function<void(std::vector<AuswertungMenue::TEintrag> &)> umbenennen =
        [&umbenennen](std::vector<AuswertungMenue::TEintrag> &aEintraege) {
            // By reference, so that the captions change in the list itself and not in copies of
            // its entries.
            for (AuswertungMenue::TEintrag &e : aEintraege) {
                if (e.bericht == TBericht::AnlageEuerManuell)
                    e.caption = "Anlage EÜR (von Hand)";
                if (e.bericht == TBericht::AnlageAVEuerManuell)
                    e.caption = "Anlage AVEÜR (von Hand)";
                if (e.bericht == TBericht::AnlageSZE)
                    e.caption = "Anlage SZE (Sonderrechtsform)";
                umbenennen(e.kinder);
            }
        };
    umbenennen(menue);
    TfrmAuswertung fenster(nullptr, menue);
    // The actions are looked up by report, since the usual captions no longer exist in this
    // window.
    QAction *euer = fenster.aktion(TBericht::AnlageEuerManuell);
    QAction *aveuer = fenster.aktion(TBericht::AnlageAVEuerManuell);
    QAction *sze = fenster.aktion(TBericht::AnlageSZE);
    ASSERT_TRUE(euer && aveuer && sze);
    // Shown first, so that finding it hidden below proves the call did it and not the state the
    // window started with.
    sze->setVisible(true);
    // no EÜR stored and a legal form without SZE: both entries off, SZE hidden
    fenster.SteuerMenueZustand();
    EXPECT_FALSE(euer->isEnabled());
    EXPECT_FALSE(aveuer->isEnabled());
    EXPECT_FALSE(sze->isVisible());
    // a request for a manual form enables both
    fenster.SteuerMenueZustand(true);
    EXPECT_TRUE(euer->isEnabled());
    EXPECT_TRUE(aveuer->isEnabled());
}
