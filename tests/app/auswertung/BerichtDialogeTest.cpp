/*
 * Runs the dialogs that ask for an account, a period, a cost centre, a receipt, a donor or plan
 * years, against the database of a test association. Each test first changes the tables, then arms
 * a handler for the dialog and calls its static function, which blocks until the handler clicks a
 * closing button. The choice comes back through reference parameters; the return value is 1 for OK
 * and for the button that takes all, and 2 for cancel. What a dialog offers is read from its
 * dataset cdsDaten, whose current record is also what OK takes, so moving the cursor is how a test
 * selects.
 */
#include "MessageBoxAnswerer.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/reports/BerichtVerein.h"

#include "app/U_Grid.h"
#include "app/buchung/U_Finanzkonten.h"
#include "app/kontenplan/U_KontoEroeffnen.h"
#include "app/auswertung/U_GVZeitauswaehlen.h"
#include "app/auswertung/U_HaushaltplanungAuswahl.h"
#include "app/auswertung/U_KontenZeitAuswahlen.h"
#include "app/auswertung/U_SachkontenAuswaehlen.h"
#include "app/auswertung/U_SpenderSelector.h"
#include "app/auswertung/U_Spendenliste.h"
#include "common/ui/QVRButton.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// A new association is built for every test, so rows inserted with fixed IDs do not meet those of
// another test.
class BerichtDialogeTest : public ::testing::Test
{
protected:
    // Belongs before the call that opens a dialog, as the tests read the list the dialog has
    // loaded by then.
    void sql(const QString &text) { verein.db.exec(text); }

    BerichtVerein verein;
};

// Reads the NUMMER column from the first to the last record. An empty dataset is at its end at
// once and gives an empty list.
QStringList nummern(TClientDataSet *ds)
{
    QStringList r;
    for (ds->first(); !ds->eof(); ds->next())
        r << ds->fieldByName(QStringLiteral("NUMMER"))->asString();
    // Back to the first record: the dialog takes the current one on OK, and a cursor left at the
    // end would change the outcome of the handler that runs next.
    ds->first();
    return r;
}

} // namespace

TEST_F(BerichtDialogeTest, AccountAndPeriodDialogReturnsAccountAndPeriodNumber)
{
    struct Fall
    {
        // The inputs of the call. The expected labels show what zeit selects: 1 is monthly, 2
        // quarterly and 3 yearly.
        int kontoType, zeit;
        // Operates the open dialog and has to end with a button that closes it, or the call never
        // returns.
        std::function<void(TfrmKontenZeitAuswahlen *)> tun;
        // An account number of 0 means all accounts or none to choose from; -1 in both numbers
        // marks a cancelled dialog.
        int ergebnis, kontoNr, zeitNr;
        QString zeitLabel;
        QStringList konten;
    };
    const QStringList finanzkonten{"100", "110"};
    const Fall faelle[] = {
        // the second financial account in March
        {1, 1,
         [](TfrmKontenZeitAuswahlen *d) {
             // The cursor stands on account 100 after nummern, so one step selects 110.
             d->cdsDaten->next();
             // The period number is the list index plus one: index 2 gives month 3, and index 3 in
             // the next case gives quarter 4.
             d->cmbZeit->setCurrentIndex(2);
             d->btnOK->click();
         },
         1, 110, 3, "Monat", finanzkonten},
        {1, 2,
         [](TfrmKontenZeitAuswahlen *d) {
             d->cmbZeit->setCurrentIndex(3);
             // Taking all accounts ignores the current record, but the chosen quarter still
             // counts.
             d->btnAlle->click();
         },
         1, 0, 4, "Quartal", finanzkonten},
        // yearly: no period list, number 0
        {1, 3, [](TfrmKontenZeitAuswahlen *d) { d->btnOK->click(); }, 1, 100, 0, "jährlich", finanzkonten},
        {1, 1, [](TfrmKontenZeitAuswahlen *d) { d->btnAbbrechen->click(); }, 2, -1, -1, "Monat", finanzkonten},
        // no VAT bookings: an empty list, whose "A&lle" and OK both give 0
        {2, 1, [](TfrmKontenZeitAuswahlen *d) { d->btnAlle->click(); }, 1, 0, 1, "Monat", {}},
        {3, 3, [](TfrmKontenZeitAuswahlen *d) { d->btnOK->click(); }, 1, 0, 0, "jährlich", {}},
    };
    for (const Fall &f : faelle) {
        QString label;
        QStringList konten;
        // Starts as true so that the yearly case proves the list was really found hidden.
        bool listeSichtbar = true;
        int eintraege = 0;
        // The state is read before f.tun, because that click closes the dialog.
        whenShown<TfrmKontenZeitAuswahlen>([&](TfrmKontenZeitAuswahlen *d) {
            label = d->lblZeit->text();
            listeSichtbar = d->cmbZeit->isVisible();
            eintraege = d->cmbZeit->count();
            konten = nummern(d->cdsDaten);
            f.tun(d);
        });
        // 99 is no expected result, so the checks show that both numbers are written in every
        // case, even on cancel.
        int konto = 99, zeit = 99;
        EXPECT_EQ(TfrmKontenZeitAuswahlen::DoIt(f.kontoType, f.zeit, konto, zeit), f.ergebnis);
        EXPECT_EQ(konto, f.kontoNr) << f.kontoType << "/" << f.zeit;
        EXPECT_EQ(zeit, f.zeitNr) << f.kontoType << "/" << f.zeit;
        EXPECT_EQ(label, f.zeitLabel);
        EXPECT_EQ(konten, f.konten);
        EXPECT_EQ(listeSichtbar, f.zeit != 3);
        // Twelve months, four quarters, and no entries for the year, where the list is hidden as
        // well.
        EXPECT_EQ(eintraege, f.zeit == 1 ? 12 : f.zeit == 2 ? 4 : 0);
    }
}

// Accounts opened in the financial-accounts window, as a new chart has them
// unopened, are listed for the financial-account journal; "frei" is not.
TEST_F(BerichtDialogeTest, FinancialAccountJournalListsTheAccountsOpenedInTheWindow)
{
    // Puts all financial accounts into the unopened state first, so that any account listed later
    // must have been opened by the steps below.
    sql(QStringLiteral("UPDATE KONTO SET STATUS = 'nicht eröffnet' WHERE NUMMER BETWEEN 100 AND 199 AND VEREIN_ID = %1")
            .arg(BerichtVerein::kID));
    // Stays armed for every opening dialog, because the loop below brings up two, one for each
    // account.
    WheneverShown<TfrmKontoEroeffnen> eroeffnen([](TfrmKontoEroeffnen *dlg) {
        showActive(*dlg);
        dlg->editSaldo->setFocus();
        // Selecting the old content lets insert replace the amount instead of adding to it.
        dlg->editSaldo->selectAll();
        dlg->editSaldo->insert(QStringLiteral("100,00"));
        dlg->btnOK->click();
    });
    whenShown<TfrmFinanzkonten>([](TfrmFinanzkonten *frm) {
        showActive(*frm);
        // Account 120 is left out on purpose and serves as the counterexample in the checks.
        for (int nummer : {100, 110}) {
            ASSERT_TRUE(frm->cdsDaten->locate("NUMMER", nummer));
            frm->btnEroeffnen->click();
        }
        // Leaving the window this way does not take back the openings, as the query below shows.
        frm->btnAbbrechen->click();
    });
    int gewaehlt = -1;
    TfrmFinanzkonten::DoIt(gewaehlt);
    // opening stores the empty status
    QSqlQuery q(verein.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT NUMMER, STATUS FROM KONTO WHERE NUMMER BETWEEN 100 AND 199 AND VEREIN_ID = %1 "
                                      "ORDER BY NUMMER").arg(BerichtVerein::kID)));
    QStringList stati;
    // Writes NULL and the empty text differently, as "100 NULL" against "100 ''", because toString
    // alone would make them look the same.
    while (q.next())
        stati << q.value(0).toString() + (q.value(1).isNull() ? QStringLiteral(" NULL") : QStringLiteral(" '")
                                                                    + q.value(1).toString() + QStringLiteral("'"));
    EXPECT_EQ(stati, (QStringList{"100 ''", "110 ''", "120 'nicht eröffnet'"}));

    QStringList konten;
    whenShown<TfrmKontenZeitAuswahlen>([&](TfrmKontenZeitAuswahlen *d) {
        konten = nummern(d->cdsDaten);
        d->btnAbbrechen->click();
    });
    int konto = 0, zeit = 0;
    // Account type 1 with the yearly period; only the list matters here, so the handler cancels.
    TfrmKontenZeitAuswahlen::DoIt(1, 3, konto, zeit);
    EXPECT_EQ(konten, (QStringList{"100", "110"}));
}

// Accounts written by older files or imports may hold no status at all:
// they count as opened.
TEST_F(BerichtDialogeTest, FinancialAccountJournalCountsAnAccountWithoutStatusAsOpened)
{
    sql(QStringLiteral("UPDATE KONTO SET STATUS = NULL WHERE NUMMER = 110 AND VEREIN_ID = %1").arg(BerichtVerein::kID));
    // Account 120 loses its status too but is still not expected in the list, so a missing status
    // alone does not bring an account in.
    sql(QStringLiteral("UPDATE KONTO SET STATUS = NULL WHERE NUMMER = 120 AND VEREIN_ID = %1")
            .arg(BerichtVerein::kID));
    QStringList konten;
    whenShown<TfrmKontenZeitAuswahlen>([&](TfrmKontenZeitAuswahlen *d) {
        konten = nummern(d->cdsDaten);
        d->btnAbbrechen->click();
    });
    int konto = 0, zeit = 0;
    TfrmKontenZeitAuswahlen::DoIt(1, 1, konto, zeit);
    EXPECT_EQ(konten, (QStringList{"100", "110"}));
}

TEST_F(BerichtDialogeTest, CostCentreDialogListsCostCentresWithSettlementOrPlan)
{
    // The plan row ties cost centre 20 to account 600 for 2024, and 20 is the one number the
    // dialog is expected to offer.
    sql(QStringLiteral("INSERT INTO PLANUNG (ID, JAHR, KONTO_NUMMER, KOSTENSTELLE_NUMMER, VEREIN_ID) "
                       "VALUES (1, 2024, 600, 20, %1)").arg(BerichtVerein::kID));
    // Taking all and cancelling both give the number -1; only the return value, 1 or 2, tells them
    // apart.
    const struct
    {
        const char *knopf;
        int ergebnis, nummer;
    } faelle[] = {{"btnOK", 1, 20}, {"btnAlle", 1, -1}, {"btnAbbrechen", 2, -1}};
    for (const auto &f : faelle) {
        QStringList liste;
        bool zuteilungSichtbar = true;
        whenShown<TfrmSachkontoAuswaehlen>([&](TfrmSachkontoAuswaehlen *d) {
            liste = nummern(d->cdsDaten);
            zuteilungSichtbar = d->chkZuteilung->isVisible();
            // Finds the button by its object name, so the names in the table must match those in
            // the dialog.
            d->findChild<TQVRButton *>(QLatin1String(f.knopf))->click();
        });
        int nummer = 0;
        // Starts as true, so the false expected below must have been written by the call.
        bool zuteilen = true;
        // With 5 as the first argument the check box for the allocation stays hidden, and the flag
        // comes back false whichever button is used.
        EXPECT_EQ(TfrmSachkontoAuswaehlen::DoID(5, nummer, zuteilen), f.ergebnis) << f.knopf;
        EXPECT_EQ(nummer, f.nummer) << f.knopf;
        EXPECT_FALSE(zuteilen);
        EXPECT_FALSE(zuteilungSichtbar);
        EXPECT_EQ(liste, QStringList{"20"});
    }
}

TEST_F(BerichtDialogeTest, MonthOrQuarterDialogReturnsTheChosenNumberOrZero)
{
    // The first argument of DoIt decides which of the two groups is shown: 1 the months, 2 the
    // quarters.
    whenShown<TfrmGVZeitAuswaehlen>([&](TfrmGVZeitAuswaehlen *d) {
        EXPECT_TRUE(d->rgpMonat->isVisible());
        EXPECT_FALSE(d->rgpQuartal->isVisible());
        // The button IDs count from 0, so ID 4 is the fifth month and the call returns 5.
        d->fMonate->button(4)->click();
        d->btnOK->click();
    });
    int nr = 0;
    EXPECT_EQ(TfrmGVZeitAuswaehlen::DoIt(1, nr), 1);
    EXPECT_EQ(nr, 5);

    whenShown<TfrmGVZeitAuswaehlen>([&](TfrmGVZeitAuswaehlen *d) {
        EXPECT_TRUE(d->rgpQuartal->isVisible());
        EXPECT_FALSE(d->rgpMonat->isVisible());
        d->btnAbbrechen->click();
    });
    // Cleared because the first call left 5 in it; a cancelled dialog must leave 0.
    nr = 0;
    EXPECT_EQ(TfrmGVZeitAuswaehlen::DoIt(2, nr), 2);
    EXPECT_EQ(nr, 0);
}

TEST_F(BerichtDialogeTest, ReceiptChooserShowsKindAndWritesItsSettingBack)
{
    sql(QStringLiteral("INSERT INTO ADRESSE (ID, STRASSE, VEREIN_ID) VALUES (50, 'Weg 1', %1)").arg(BerichtVerein::kID));
    // Zander has the lower ID and Albers the higher one, so an order by ID and an order by name
    // give different lists and the check below can tell them apart.
    sql(QStringLiteral("INSERT INTO SPENDER (ID, NAME, VORNAME, VEREIN_ID, ADRESSE_ID) VALUES (7, 'Zander', 'Ute', %1, "
                       "50)").arg(BerichtVerein::kID));
    sql(QStringLiteral("INSERT INTO SPENDER (ID, NAME, VORNAME, VEREIN_ID, ADRESSE_ID) VALUES (8, 'Albers', 'Jan', %1, "
                       "50)").arg(BerichtVerein::kID));
    // Kind 1 appears in the list as "Geld Spend" and kind 2, the next insert, as "Sach Spend".
    sql(QStringLiteral("INSERT INTO SPEND_QUITTUNG (ID, SPEND_ART, BETRAG, SPENDER_ID, VEREIN_ID) "
                       "VALUES (31, 1, 50, 7, %1)").arg(BerichtVerein::kID));
    sql(QStringLiteral("INSERT INTO SPEND_QUITTUNG (ID, SPEND_ART, BETRAG, SACHBEZEICHNUNG, SPENDER_ID, VEREIN_ID) "
                       "VALUES (32, 2, 80, 'Trikots', 8, %1)").arg(BerichtVerein::kID));
    // The setting is global, so its value is kept here and put back once the receipt chooser has
    // been checked.
    const bool vorher = QVRSpendquittungManuellHacken;
    QVRSpendquittungManuellHacken = true;
    QStringList arten;
    whenShown<TfrmSpendenliste>([&](TfrmSpendenliste *d) {
        EXPECT_TRUE(d->chkHacken->isChecked());
        for (d->cdsDaten->first(); !d->cdsDaten->eof(); d->cdsDaten->next())
            arten << d->cdsDaten->fieldByName(QStringLiteral("NAME"))->asString() + QLatin1Char(' ')
                         + d->cdsDaten->fieldByName(QStringLiteral("SPEND_ART_BEZEICHNUNG"))->asString();
        // The loop has run to the end; going back makes Albers' receipt 32 the one that OK
        // returns.
        d->cdsDaten->first();
        d->chkHacken->setChecked(false);
        d->btnOK->click();
    });
    int id = 0;
    // Starts opposite to the expected result, so the false must come from the unchecked box.
    bool haken = true;
    EXPECT_EQ(TfrmSpendenliste::DoIt(id, haken), 1);
    // sorted by donor: Albers' receipt in kind first
    EXPECT_EQ(arten, (QStringList{"Albers Sach Spend", "Zander Geld Spend"}));
    EXPECT_EQ(id, 32);
    EXPECT_FALSE(haken);
    EXPECT_FALSE(QVRSpendquittungManuellHacken);
    // A kind without a name gives an empty text.
    EXPECT_EQ(TfrmSpendenliste::spendArtBezeichnung(3), QString());
    QVRSpendquittungManuellHacken = vorher;

    // donor chooser: the current donor, or no list for all
    whenShown<TfrmSpenderSelector>([](TfrmSpenderSelector *d) { d->btnOK->click(); });
    // A null pointer stands for all donors, a list for the chosen ones.
    std::unique_ptr<QStringList> spender;
    EXPECT_EQ(TfrmSpenderSelector::DoIt(spender), 1);
    ASSERT_TRUE(spender);
    // The list holds the donor's ID as text; 8 is Albers, the first by name.
    EXPECT_EQ(*spender, QStringList{"8"});
    whenShown<TfrmSpenderSelector>([](TfrmSpenderSelector *d) { d->btnAlle->click(); });
    EXPECT_EQ(TfrmSpenderSelector::DoIt(spender), 1);
    // The pointer still held the list with "8" from the call before, so the second call must have
    // cleared it.
    EXPECT_FALSE(spender);
}

TEST_F(BerichtDialogeTest, PlanYearChooserMovesYearsAndNeedsOneToPrint)
{
    // Cost centre 10 gets three plan years and cost centre 20 only 2024, so switching between them
    // visibly changes the years on offer.
    for (const auto &[id, jahr, kst] : {std::tuple{1, 2023, 10}, {2, 2024, 10}, {3, 2025, 10}, {4, 2024, 20}})
        sql(QStringLiteral("INSERT INTO PLANUNG (ID, JAHR, KONTO_NUMMER, KOSTENSTELLE_NUMMER, VEREIN_ID) "
                           "VALUES (%1, %2, 600, %3, %4)")
                .arg(id)
                .arg(jahr)
                .arg(kst)
                .arg(BerichtVerein::kID));
    const auto texte = [](QListWidget *l) {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    };
    // Has to exist before the dialog opens, since the first OK brings up the hint whose text is
    // checked at the end.
    Antworten antworten;
    whenShown<TfrmHaushaltplanungAuswahl>([&](TfrmHaushaltplanungAuswahl *d) {
        EXPECT_EQ(texte(d->lstAuswaehlbar), (QStringList{"2023", "2024", "2025"}));
        // an empty print list: the hint, and the dialog stays
        d->btnOK->click();
        QTRY_COMPARE(antworten.texte.size(), 1);
        EXPECT_TRUE(d->isVisible());
        // "<<" with nothing selected in the print list moves nothing
        d->btnAlleHinzu->click();
        EXPECT_EQ(texte(d->lstDrucken), (QStringList{"2023", "2024", "2025"}));
        // Drops any selection left from adding, which sets up the case with nothing selected.
        d->lstDrucken->clearSelection();
        d->btnAlleWeg->click();
        EXPECT_EQ(d->lstDrucken->count(), 3);
        // Only 2023 is selected, so one click on btnWeg leaves 2024 and 2025.
        d->lstDrucken->item(0)->setSelected(true);
        d->btnWeg->click();
        EXPECT_EQ(texte(d->lstDrucken), (QStringList{"2024", "2025"}));
        // another cost centre empties the print list
        d->cdsDaten->next();
        EXPECT_EQ(d->lstDrucken->count(), 0);
        EXPECT_EQ(texte(d->lstAuswaehlbar), QStringList{"2024"});
        // The single year must be selected before btnHinzu can move it; with it in the print list
        // the second OK is accepted.
        d->lstAuswaehlbar->item(0)->setSelected(true);
        d->btnHinzu->click();
        d->btnOK->click();
    });
    int kst = 0;
    std::unique_ptr<QStringList> jahre;
    EXPECT_EQ(TfrmHaushaltplanungAuswahl::DoIt(kst, jahre), 1);
    EXPECT_EQ(antworten.texte.value(0), QStringLiteral("Bitte wählen Sie zuerst die Kostenstelle und das Jahr aus\nund "
                                                       "klicken Sie dann auf Planung und Jahr hinzufügen"));
    EXPECT_EQ(kst, 20);
    ASSERT_TRUE(jahre);
    EXPECT_EQ(*jahre, QStringList{"2024"});

    // kst and jahre still hold 20 and "2024" here, so the -1 and the null pointer expected for all
    // plans must have been written by this call.
    whenShown<TfrmHaushaltplanungAuswahl>([](TfrmHaushaltplanungAuswahl *d) { d->btnAlle->click(); });
    EXPECT_EQ(TfrmHaushaltplanungAuswahl::DoIt(kst, jahre), 1);
    EXPECT_EQ(kst, -1);
    EXPECT_FALSE(jahre);
}
