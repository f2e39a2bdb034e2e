// A treasurer's first steps with the chart through the main window: a bank
// account with its opening balance and an expense account, then the account's journal.
#include "ShellTestSupport.h"
#include "ProgrammOrdner.h"
#include "kontenplan/KontenTestSupport.h"

#include "app/U_HauptDialog.h"
#include "app/U_Register.h"
#include "app/buchung/U_Buchung.h"
#include "app/buchung/U_Finanzkonten.h"
#include "app/kontenplan/U_Kontenplan.h"
#include "app/kontenplan/U_Kontenverwalten.h"
#include "app/kontenplan/U_KontoEroeffnen.h"
#include "app/stammdaten/U_Stammdaten.h"
#include "bookkeeping/BO_Buchung.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRSpeedButton.h"
#include "data/DAOFactory_DBX.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// Starts with the main window open on a newly made club-year, so a test can go straight to its
// buttons and use QVRVerein.
class KontenplanDurchlaufTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QVRVerein.reset();
        ASSERT_TRUE(ordner.anlegen());
        // The new-club dialog of the empty database, then No to the takeover.
        MessageBoxFolge nein({QStringLiteral("&Nein")});
        // The handler has to be waiting before the constructor below runs, because the dialog
        // opens during the start.
        vereinImNaechstenRegister(QStringLiteral("Musikverein Nord"));
        window = std::make_unique<TfrmHauptDialog>();
        ASSERT_TRUE(window->startErfolgreich());
        ASSERT_TRUE(QVRVerein);
    }
    void TearDown() override
    {
        // The window goes while the club is still set; the globals are cleared after it.
        window.reset();
        TfrmBuchung::dialoge() = {};
        QVRVerein.reset();
    }

    // Enters a new account with nothing but number and title. Saving a financial account raises a
    // question and then the opening dialog, so the caller must have both answers ready before
    // calling this.
    static void neuesKonto(TfrmKontenplan *frm, const QString &nummer, const QString &titel)
    {
        frm->btnNeu->click();
        eingeben(frm, frm->editNummer, nummer);
        eingeben(frm, frm->editBezeichnung, titel);
        frm->btnSpeichern->click();
    }

    TProgrammOrdner ordner;
    std::unique_ptr<TfrmHauptDialog> window;
};

TEST_F(KontenplanDurchlaufTest, BankAccountWithOpeningBalanceAndExpenseAccountThroughTheMainWindow)
{
    BuchungBO *bo = BuchungBO::getInstance();
    const int verein = QVRVerein->ID;
    // Neither account may exist beforehand, or the checks after the dialogs would prove nothing.
    ASSERT_FALSE(bo->getKontoByNummer(verein, 155));
    ASSERT_FALSE(bo->getKontoByNummer(verein, 688));

    // Master data, "Kontenpläne verwalten", the chart of accounts.
    MessageBoxFolge ja({QStringLiteral("&Ja")});
    bool kontenplanOffen = false;
    // The handlers are nested in the order in which the windows open. Those for the hub and the
    // chart are registered side by side before btnFunction3 is clicked, since the click inside the
    // hub is what opens the chart.
    whenShown<TfrmStammdaten>([&](TfrmStammdaten *stamm) {
        EXPECT_TRUE(stamm->btnFunction3->isVisible());
        whenShown<TfrmKontenverwalten>([&](TfrmKontenverwalten *hub) { hub->btnKontenplan->click(); });
        whenShown<TfrmKontenplan>([&](TfrmKontenplan *frm) {
            kontenplanOffen = true;
            showActive(*frm);
            // The new bank account asks to be opened: Yes, with its balance.
            whenShown<TfrmKontoEroeffnen>([](TfrmKontoEroeffnen *dlg) {
                showActive(*dlg);
                eingeben(dlg, dlg->editSaldo, QStringLiteral("1.234,56"));
                dlg->btnOK->click();
            });
            // Only 155 leads to the question and the opening dialog; 688 is saved without either,
            // which is why exactly one message text is expected below.
            neuesKonto(frm, QStringLiteral("155"), QStringLiteral("Volksbank Vereinskonto"));
            neuesKonto(frm, QStringLiteral("688"), QStringLiteral("Notenmaterial"));
            frm->btnOK->click();
        });
        stamm->btnFunction3->click();
        stamm->btnEnden->click();
    });
    window->btnStammdaten->click();
    // Stops the test if the chart never opened and its handler therefore never ran.
    ASSERT_TRUE(kontenplanOffen);
    ASSERT_EQ(ja.texts.size(), 1) << ja.texts.join('|').toStdString();
    // Line feeds are turned into carriage returns before comparing, so the check holds for either
    // kind of line break.
    EXPECT_EQ(QString(ja.texts[0]).replace(u'\n', u'\r'), QStringLiteral("Auf dem Finanzkonto \"155\" wurde bisher nicht gebucht.\r\r"
                                          "Soll das Konto angelegt werden?"));
    const auto bank = bo->getKontoByNummer(verein, 155);
    ASSERT_TRUE(bank);
    // An empty Status is the mark of an account that has been opened.
    EXPECT_TRUE(bank->Status.isEmpty());
    const auto aufwand = bo->getKontoByNummer(verein, 688);
    ASSERT_TRUE(aufwand);
    EXPECT_EQ(aufwand->Bezeichnung, QStringLiteral("Notenmaterial"));
    // Only number and title were typed, so the two tax accounts were filled in by the program.
    EXPECT_EQ(aufwand->USTKonto, 910);
    EXPECT_EQ(aufwand->VSTKonto, 930);

    // "Buchhaltung": the financial accounts list, the bank account, its journal.
    ASSERT_TRUE(window->btnBuchhaltung->isEnabled());
    // The start values are ones that the checks below reject: "?" is not empty, -1 is not one row
    // and 0 is no expected account. A journal that never opens therefore shows up as a failure.
    QString status = QStringLiteral("?");
    QString saldo;
    int zeilen = -1;
    int gegenkonto = 0;
    int journalKonto = 0;
    whenShown<TfrmFinanzkonten>([&](TfrmFinanzkonten *liste) {
        ASSERT_TRUE(liste->cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(155)));
        status = liste->cdsDaten->fieldByName(QStringLiteral("STATUS"))->asString();
        whenShown<TfrmBuchung>([&](TfrmBuchung *journal) {
            // Falls back to 0 when the journal has no account, so the test fails on the comparison
            // and does not crash on a null pointer.
            journalKonto = journal->iFKonto ? journal->iFKonto->Nummer : 0;
            saldo = journal->lblGesamtSaldo->text();
            zeilen = journal->cdsDaten->recordCount();
            gegenkonto = journal->cdsDaten->isEmpty() ? 0 : journal->feld("G_KONTO_NR")->asInteger();
            journal->btnEnden->click();
        });
        liste->btnOK->click();
    });
    window->btnBuchhaltung->click();
    EXPECT_TRUE(status.isEmpty()) << status.toStdString();
    EXPECT_EQ(journalKonto, 155);
    EXPECT_EQ(saldo, QStringLiteral("+ 1.234,56"));
    // Nothing booked yet: the journal holds only the opening balance against 999.
    EXPECT_EQ(zeilen, 1);
    EXPECT_EQ(gegenkonto, 999);
    // All dialogs have been closed again; none is left blocking the main window.
    EXPECT_FALSE(QApplication::activeModalWidget());

    // Opened again, the account shows its stored opening balance.
    QString gezeigt;
    // Registered before DoIt, which opens the dialog. The text is copied out while the dialog
    // exists, and leaving with btnAbbrechen changes nothing.
    whenShown<TfrmKontoEroeffnen>([&](TfrmKontoEroeffnen *dlg) {
        gezeigt = dlg->editSaldo->text();
        dlg->btnAbbrechen->click();
    });
    TfrmKontoEroeffnen::DoIt(155);
    EXPECT_EQ(gezeigt, QStringLiteral("1.234,56"));
}

} // namespace
