// Financial accounts list: choosing, opening and closing cash and bank accounts.
#include "CaptionCheck.h"
#include "../kontenplan/KontenTestSupport.h"

#include "app/buchung/U_Finanzkonten.h"
#include "app/kontenplan/U_KontoEroeffnen.h"
#include "common/ui/QVRButton.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QLabel>

namespace {

// Runs the modal list for the tests below, on accounts they first create through the inherited
// helpers.
class FinanzkontenTest : public KontenTest
{
protected:
    // The steps must be registered before DoIt, which blocks until the list closes. So act has to
    // end by closing the window with OK or Abbrechen. The parameter konto carries the chosen
    // number back to the test.
    static int liste(const std::function<void(TfrmFinanzkonten *)> &act, int &konto)
    {
        whenShown<TfrmFinanzkonten>([act](TfrmFinanzkonten *frm) {
            showActive(*frm);
            act(frm);
        });
        return TfrmFinanzkonten::DoIt(konto);
    }
};

// DoIt reports the way out in its result, 100 for a chosen account and 2 for a cancelled list,
// while the account number travels through the reference.
TEST_F(FinanzkontenTest, ChoosingAnOpenAccountReturnsIt)
{
    konto(100, QStringLiteral("Kasse"));
    konto(110, QStringLiteral("Girokonto"));
    konto(230, QStringLiteral("Beiträge"));
    // A start value that is none of the three accounts, so the 110 expected at the end can only
    // have been written by the list.
    int gewaehlt = 4711;
    const int ergebnis = liste(
        [](TfrmFinanzkonten *frm) {
            EXPECT_EQ(frm->cdsDaten->recordCount(), 2) << "only accounts 100 to 199";
            frm->cdsDaten->locate("NUMMER", 110);
            frm->btnOK->click();
        },
        gewaehlt);
    EXPECT_EQ(ergebnis, 100);
    EXPECT_EQ(gewaehlt, 110);
}

TEST_F(FinanzkontenTest, UnopenedAccountIsOpenedFirstOrTheListStays)
{
    // The status text marks an account as unopened; an opened one has an empty status.
    konto(120, QStringLiteral("Sparbuch"), QStringLiteral("nicht eröffnet"));
    int gewaehlt = -1;
    {
        // No: the list stays open.
        MessageBoxFolge nein({QStringLiteral("&Nein")});
        // This block also ends the life of the Nein answers before the Ja answers are set up below
        // it.
        bool offen = false;
        const int ergebnis = liste(
            [&](TfrmFinanzkonten *frm) {
                EXPECT_TRUE(frm->btnEroeffnen->isVisibleTo(frm));
                EXPECT_FALSE(frm->btnSchliessen->isVisibleTo(frm));
                frm->btnOK->click();
                // The question is asked and answered inside the click, so visibility read directly
                // afterwards tells whether No kept the list open.
                offen = frm->isVisible();
                frm->btnAbbrechen->click();
            },
            gewaehlt);
        EXPECT_TRUE(offen);
        EXPECT_EQ(ergebnis, 2);
        ASSERT_EQ(nein.texts.size(), 1);
        EXPECT_EQ(nein.texts.value(0), QStringLiteral("Es können nur eröffnete Konten bebucht werden! \nDas Konto 120 "
                                                      "ist bisher nicht eröffnet.\n\nWollen Sie das Konto 120 eröffnen ?"));
    }
    // Yes: the opening balance, naming the account, then the account is booked on.
    MessageBoxFolge ja({QStringLiteral("&Ja")});
    QString genannt;
    // Has to be registered before the list runs: the opening dialog appears in the middle of the
    // click on OK, while the list itself is still open.
    whenShown<TfrmKontoEroeffnen>([&genannt](TfrmKontoEroeffnen *dlg) {
        showActive(*dlg);
        genannt = dlg->lblFinanzkonto->text();
        eingeben(dlg, dlg->editSaldo, QStringLiteral("250,00"));
        dlg->btnOK->click();
    });
    // With one account in the list no row has to be located. The same click opens account 120 and
    // then returns it, with no second OK.
    EXPECT_EQ(liste([](TfrmFinanzkonten *frm) { frm->btnOK->click(); }, gewaehlt), 100);
    EXPECT_EQ(gewaehlt, 120);
    EXPECT_EQ(genannt, QStringLiteral("120 - Sparbuch"));
    // The list shows the state of both kinds of account.
    konto(110, QStringLiteral("Girokonto"), QStringLiteral("nicht eröffnet"));
    // Account 110 was added after 120 was opened, so the two rows show one state each, in the
    // order of their numbers: 110 first, then 120.
    QStringList stati;
    liste(
        [&stati](TfrmFinanzkonten *frm) {
            const int spalte = frm->cdsDaten->fieldByName(QStringLiteral("STATUS_ANZEIGE"))->index();
            for (int zeile = 0; zeile < frm->cdsDaten->recordCount(); ++zeile)
                stati << frm->cdsDaten->displayTextAt(zeile, spalte).trimmed();
            frm->btnAbbrechen->click();
        },
        gewaehlt);
    EXPECT_EQ(stati, (QStringList{QStringLiteral("nicht eröffnet"), QStringLiteral("eröffnet")}));
    const auto konto = BuchungBO::getInstance()->getKontoByNummer(kVerein, 120);
    // The stored status is empty although the list displays "eröffnet". The typed 250,00 is
    // compared as 25000 cents.
    EXPECT_TRUE(konto->Status.isEmpty());
    EXPECT_EQ(konto->SollDrucken, 1);
    EXPECT_EQ(cent(BuchungBO::getInstance()->getGesamteSaldo(kVerein, 120)), 25000);
}

// A balance typed and then kept by Ja to the question of Escape, the close
// box or Abbrechen opens the account as OK does: the list shows it opened and
// marks it for the prints.
TEST_F(FinanzkontenTest, AnOpeningBalanceKeptByJaOpensTheAccountAsAfterOK)
{
    const struct
    {
        const char *weg;
        std::function<void(TfrmKontoEroeffnen *)> verlassen;
    } faelle[] = {
        {"Escape", [](TfrmKontoEroeffnen *dlg) { QTest::keyClick(dlg->editSaldo, Qt::Key_Escape); }},
        {"Schließfeld", [](TfrmKontoEroeffnen *dlg) { dlg->close(); }},
        {"Abbrechen", [](TfrmKontoEroeffnen *dlg) { dlg->btnAbbrechen->click(); }},
    };
    // Incremented before use, so the three ways out work on accounts 121, 122 and 123 and no run
    // finds an account opened by an earlier one.
    int nummer = 120;
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.weg);
        konto(++nummer, QStringLiteral("Sparbuch"), QStringLiteral("nicht eröffnet"));
        BuchungBO *bo = BuchungBO::getInstance();
        auto neu = bo->getKontoByNummer(kVerein, nummer);
        // Cleared first, so that the 1 expected after the run must come from the opening.
        neu->SollDrucken = 0;
        bo->updateKonto(neu);
        bool offen = true;
        whenShown<TfrmKontoEroeffnen>([&](TfrmKontoEroeffnen *dlg) {
            showActive(*dlg);
            eingeben(dlg, dlg->editSaldo, QStringLiteral("250,00"));
            fall.verlassen(dlg);
            offen = dlg->isVisible();
            // Ends a dialog that did not close by itself; otherwise its modal loop would go on and
            // the test would hang instead of failing at the check of offen.
            if (offen)
                dlg->done(2);
        });
        MessageBoxFolge ja({QStringLiteral("&Ja")});
        bool eroeffnet = false;
        int gewaehlt = -1;
        liste(
            [&](TfrmFinanzkonten *frm) {
                ASSERT_TRUE(frm->cdsDaten->locate("NUMMER", nummer));
                frm->btnEroeffnen->click();
                // Read from the buttons while the list is still open, without reloading it: the
                // current row must already offer closing and no longer opening.
                eroeffnet = frm->btnSchliessen->isVisibleTo(frm) && !frm->btnEroeffnen->isVisibleTo(frm);
                frm->btnAbbrechen->click();
            },
            gewaehlt);
        EXPECT_FALSE(offen);
        // Comparing the whole list also proves that the question came exactly once.
        EXPECT_EQ(ja.texts, QStringList{QStringLiteral("Die Eingabe ist noch nicht gespeichert.\n\n"
                                                       "Wollen Sie die Eingabe speichern?")});
        EXPECT_TRUE(eroeffnet);
        const auto konto = bo->getKontoByNummer(kVerein, nummer);
        EXPECT_TRUE(konto->Status.isEmpty());
        EXPECT_EQ(konto->SollDrucken, 1);
        EXPECT_EQ(cent(bo->getGesamteSaldo(kVerein, nummer)), 25000);
    }
}

// On a screen of 1024 x 768 the list fits and shows its buttons whole, for an
// open and for an unopened account.
TEST_F(FinanzkontenTest, FitsASmallScreenWithEveryButton)
{
    // One account of each state, because the button shown depends on the state of the current row.
    konto(100, QStringLiteral("Kasse"));
    konto(110, QStringLiteral("Girokonto"), QStringLiteral("nicht eröffnet"));
    int gewaehlt = -1;
    liste(
        [](TfrmFinanzkonten *frm) {
            EXPECT_LE(frm->width(), 1024);
            EXPECT_LE(frm->height(), 768);
            // Shrinks the window just where it exceeds the screen; a smaller one keeps its size.
            frm->resize(frm->size().boundedTo(QSize(1024, 768)));
            for (int nummer : {100, 110}) {
                frm->cdsDaten->locate("NUMMER", nummer);
                // Lets pending layout and paint events run after the change of row, so the
                // controls are measured where they finally stand.
                QApplication::processEvents();
                EXPECT_TRUE(frm->btnSchliessen->isVisible() || frm->btnEroeffnen->isVisible()) << nummer;
                const QStringList problems = cutOffControls(frm) << captionProblems(frm);
                EXPECT_TRUE(problems.isEmpty()) << nummer << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
            }
            frm->btnAbbrechen->click();
        },
        gewaehlt);
}

// Account 100 keeps 50.00 - 49.99 = 0.01, the smallest balance that must prevent closing, and
// account 110 comes to 20.00 - 20.00 = 0.
TEST_F(FinanzkontenTest, OnlyAnAccountWithoutBalanceIsClosed)
{
    konto(100, QStringLiteral("Kasse"));
    konto(110, QStringLiteral("Girokonto"));
    buchen(100, 999, 50.00);
    buchen(100, 230, -49.99);
    buchen(110, 999, 20.00);
    buchen(110, 650, -20.00);
    MessageBoxFolge ok;
    int gewaehlt = -1;
    liste(
        [](TfrmFinanzkonten *frm) {
            frm->cdsDaten->locate("NUMMER", 100);
            // The refusal is a message answered inside the click. The list stays open, so the
            // second account can be tried in the same run.
            frm->btnSchliessen->click();
            frm->cdsDaten->locate("NUMMER", 110);
            frm->btnSchliessen->click();
            frm->btnAbbrechen->click();
        },
        gewaehlt);
    // One message for two attempts: account 110 was closed without any.
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_EQ(ok.texts.value(0), QStringLiteral("Das Finanzkonto 100 muss einen Saldo von Null ausweisen!"));
    BuchungBO *bo = BuchungBO::getInstance();
    EXPECT_TRUE(bo->getKontoByNummer(kVerein, 100)->Status.isEmpty());
    EXPECT_EQ(bo->getKontoByNummer(kVerein, 110)->Status, QStringLiteral("nicht eröffnet"));
}

} // namespace
