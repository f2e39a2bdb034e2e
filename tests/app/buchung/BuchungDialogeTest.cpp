// The booking dialogs: the summary before a save and the manual VAT figures.
#include "../kontenplan/KontenTestSupport.h"

#include "app/buchung/U_AuslaendischBuchung.h"
#include "app/buchung/U_BuchungInfo.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVREdit.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QCheckBox>

namespace {

// One journal row with the fields the summary shows.
struct Journalzeile
{
    // The dialog gets only the address of this data set, so a Journalzeile has to be declared
    // before the dialog that shows it. It is then destroyed after it.
    TClientDataSet ds;
    // Builds the table in memory without a database and fills one row. Fields that get no value
    // here, such as G_KONTO_NR, DATUM and the area figures, stay unset, which is why the cases
    // below have no counter account.
    Journalzeile(double betrag, int sKonto, double sBetrag, int iAbzug, int vAbzug, int zAbzug, int pauschal)
    {
        using T = TFieldType;
        for (const char *n : {"BELEG_NR", "G_KONTO_NR", "S_KONTO_NR", "IS_I_ABZUGFAEHIG", "IS_V_ABZUGFAEHIG",
                              "IS_Z_ABZUGFAEHIG", "IS_PAUSCHAL"})
            ds.addField(QLatin1String(n), T::Integer);
        for (const char *n : {"BETRAG", "S_PROZENT", "S_BETRAG", "VST_BETRAG", "I_ANTEIL", "V_ANTEIL", "Z_ANTEIL",
                              "W_ANTEIL", "I_BETRAG", "V_BETRAG", "Z_BETRAG", "W_BETRAG", "I_STEUER", "V_STEUER",
                              "Z_STEUER", "W_STEUER"})
            ds.addField(QLatin1String(n), T::BCD, 20);
        ds.addField(QStringLiteral("DATUM"), T::Date);
        for (const char *n : {"BEMERKUNG", "G_KONTO_BEZ", "S_KONTO_BEZ"})
            ds.addField(QLatin1String(n), T::String, 50);
        // The data set is built from the field definitions, so every addField call has to come
        // before this line.
        ds.createDataSet();
        // The row is appended but not posted. The dialog therefore reads the values of a row that
        // is still being inserted.
        ds.append();
        ds.fieldByName(QStringLiteral("BETRAG"))->setAsFloat(betrag);
        ds.fieldByName(QStringLiteral("S_KONTO_NR"))->setAsInteger(sKonto);
        ds.fieldByName(QStringLiteral("S_BETRAG"))->setAsFloat(sBetrag);
        ds.fieldByName(QStringLiteral("IS_I_ABZUGFAEHIG"))->setAsInteger(iAbzug);
        ds.fieldByName(QStringLiteral("IS_V_ABZUGFAEHIG"))->setAsInteger(vAbzug);
        ds.fieldByName(QStringLiteral("IS_Z_ABZUGFAEHIG"))->setAsInteger(zAbzug);
        ds.fieldByName(QStringLiteral("IS_PAUSCHAL"))->setAsInteger(pauschal);
        ds.fieldByName(QStringLiteral("BEMERKUNG"))->setAsString(QStringLiteral("Miete"));
    }
};

TEST(BuchungInfo, ShowsNetAmountMarkersInputTaxAndCostCentreLine)
{
    // Each row holds the stored figures first and then what the dialog must show for them. The net
    // text is the amount less the VAT with its sign, so -119 less -19 gives -100,00 and 50,05 less
    // 7,99 gives 42,06.
    const struct
    {
        double betrag;
        int sKonto;
        double sBetrag;
        int iAbzug, vAbzug, zAbzug, pauschal;
        const char *netto;
        bool vst;
        bool marken[4];
        const char *hinweis;
    } faelle[] = {
        // The marks and the note follow the stored figures (see the note table of the
        // bookkeeping layer); these rows carry no counter account, so neither shows.
        // 119,00 with 19 % VAT: 100,00 net.
        {119.0, 910, 19.0, 0, 0, 0, 0, "+ 100,00", false, {false, false, false, false}, ""},
        // An expense with deductible input tax in V and Z only.
        {-119.0, 935, -19.0, 0, 1, 1, 0, "-100,00", true, {false, false, false, false}, ""},
        // The tax-free accounts mark all four areas.
        {60.0, 925, 0.0, 1, 1, 1, 0, "+ 60,00", false, {false, false, false, false}, ""},
        // Flat rate: an income shows the input-tax figure whatever its account.
        {50.05, 910, 7.99, 1, 1, 1, 1, "+ 42,06", true, {false, false, false, false}, ""},
        {0.0, 939, 0.0, 0, 0, 0, 0, "+ 0,00", false, {false, false, false, false}, ""},
    };
    // Each case gets a row and a dialog of its own, so no label keeps its visibility from the case
    // before.
    for (const auto &f : faelle) {
        Journalzeile z(f.betrag, f.sKonto, f.sBetrag, f.iAbzug, f.vAbzug, f.zAbzug, f.pauschal);
        TfrmBuchungInfo frm(&z.ds);
        frm.show();
        EXPECT_EQ(frm.FormCaption, QStringLiteral("Buchung Information"));
        EXPECT_EQ(frm.lblNetto->text(), QString::fromUtf8(f.netto)) << f.sKonto;
        // isVisibleTo asks whether the label was hidden inside the form, so the result does not
        // depend on the state of the form on the screen.
        EXPECT_EQ(frm.lblVSt->isVisibleTo(&frm), f.vst) << f.sKonto;
        EXPECT_EQ(frm.lblVStText->isVisibleTo(&frm), f.vst) << f.sKonto;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(frm.imgBereich[i]->isVisibleTo(&frm), f.marken[i]) << f.sKonto << " Bereich " << i;
        EXPECT_EQ(frm.lblHinweis->text(), QString::fromUtf8(f.hinweis));
        // The first character of an empty C string is 0, so an empty expected note also means that
        // the label must be hidden.
        EXPECT_EQ(frm.lblHinweis->isVisibleTo(&frm), *f.hinweis != 0);
        EXPECT_FALSE(frm.lblKostenstelle->isVisibleTo(&frm));
        // hasFocus needs an active window, which a test run may not have. focusWidget names the
        // button that would get the focus, and that is enough here.
        EXPECT_TRUE(frm.btnBuchen->hasFocus() || frm.focusWidget() == frm.btnBuchen);
    }

    // The case with a cost centre. The three values are set after construction, so the line can
    // only be filled later. Its amount comes from fBBetrag, hence "+ 50,00" although the booking
    // itself is -50.
    Journalzeile z(-50.0, 930, -7.98, 0, 0, 0, 0);
    TfrmBuchungInfo frm(&z.ds);
    frm.fBKontoNr = 12;
    frm.fBKontoBez = QStringLiteral("Sommerfest");
    frm.fBBetrag = 50.0;
    frm.show();
    EXPECT_TRUE(frm.lblKostenstelle->isVisibleTo(&frm));
    EXPECT_EQ(frm.lblKostenstelle->text(),
              QStringLiteral("Der Betrag + 50,00 wird betriebswirtschaftlich auf die Kostenstelle 12 - Sommerfest gebucht!"));
}

TEST(BuchungInfo, ButtonsGiveOneForBookingAndTwoOtherwise)
{
    for (const auto &[knopf, ergebnis] : std::initializer_list<std::pair<const char *, int>>{
             {"btnBuchen", 1}, {"btnNochmalsAendern", 2}, {"btnAbbrechen", 2}}) {
        Journalzeile z(10.0, 925, 0.0, 0, 0, 0, 0);
        TfrmBuchungInfo frm(&z.ds);
        // exec blocks until the dialog closes, so the click is queued first and runs in the
        // dialog's own event loop. The button is found by its object name, which must therefore
        // equal the member name. The init capture is used because C++17 lambdas cannot capture a
        // structured binding directly.
        QTimer::singleShot(0, &frm, [&frm, k = knopf] { frm.findChild<TQVRButton *>(QLatin1String(k))->click(); });
        EXPECT_EQ(frm.exec(), ergebnis) << knopf;
    }
}

class AuslaendischBuchungTest : public ::testing::Test
{
protected:
    // Runs act in the dialog opened with the figures; returns its result.
    int dialog(bool zeigeUSt, const std::function<void(TfrmAuslaendischBuchung *)> &act)
    {
        // The action is registered before DoIt, which returns only when the dialog is closed. So
        // act has to end with a click that closes it.
        whenShown<TfrmAuslaendischBuchung>([act](TfrmAuslaendischBuchung *dlg) {
            showActive(*dlg);
            act(dlg);
        });
        return TfrmAuslaendischBuchung::DoIt(bmg, ust, vst, manuell, ustId, zeigeUSt);
    }
    // The figures handed to DoIt, which also carry its results back. GoogleTest makes a new
    // fixture for each test, so both tests start from 100,00 and 19,00 without the manual mark.
    double bmg = 100.0;
    double ust = 19.0;
    double vst = 0.0;
    bool manuell = false;
    QString ustId = QStringLiteral("ATU12345678");
};

TEST_F(AuslaendischBuchungTest, ChangedFiguresMarkTheBookingAndGoBackOnOK)
{
    // Records the state before the first input. It is checked after the dialog has closed, when
    // the widgets can no longer be asked.
    bool angezeigt = false;
    EXPECT_EQ(dialog(true, [&](TfrmAuslaendischBuchung *dlg) {
                  angezeigt = dlg->editBemessungsgrundlage->text() == QStringLiteral("100,00")
                              && dlg->editUStBetrag->isEnabled() && !dlg->chkManuell->isChecked();
                  // 120 differs from the 100 given in, so the mark is set without a click on the
                  // check box.
                  eingeben(dlg, dlg->editBemessungsgrundlage, QStringLiteral("120"));
                  EXPECT_TRUE(dlg->chkManuell->isChecked());
                  // Back to the value given in: no longer changed.
                  eingeben(dlg, dlg->editBemessungsgrundlage, QStringLiteral("100,00"));
                  EXPECT_FALSE(dlg->chkManuell->isChecked());
                  // A minus sign behind the number is accepted: "3,80-" comes back as -380 cents.
                  eingeben(dlg, dlg->editVStBetrag, QStringLiteral("3,80-"));
                  EXPECT_TRUE(dlg->chkManuell->isChecked());
                  dlg->editUstIdNr->setText(QStringLiteral("DE123456789"));
                  dlg->btnOK->click();
              }),
              1);
    EXPECT_TRUE(angezeigt);
    // The base was typed back to 100,00, so only the input tax and the VAT ID differ from the
    // start values.
    EXPECT_EQ(cent(bmg), 10000);
    EXPECT_EQ(cent(ust), 1900);
    EXPECT_EQ(cent(vst), -380);
    EXPECT_TRUE(manuell);
    EXPECT_EQ(ustId, QStringLiteral("DE123456789"));
}

TEST_F(AuslaendischBuchungTest, AMarkGivenInStaysAndCancelKeepsTheFigures)
{
    // With the mark given in, typing the unchanged 100 must not clear it. In the test above the
    // same step does, because there the mark came from the typing alone.
    manuell = true;
    EXPECT_EQ(dialog(false, [](TfrmAuslaendischBuchung *dlg) {
                  // Tax accounts 918 to 921 carry no VAT amount of their own.
                  EXPECT_FALSE(dlg->editUStBetrag->isEnabled());
                  eingeben(dlg, dlg->editBemessungsgrundlage, QStringLiteral("100"));
                  EXPECT_TRUE(dlg->chkManuell->isChecked());
                  eingeben(dlg, dlg->editBemessungsgrundlage, QStringLiteral("250"));
                  // the changed figure is not dropped unasked: Nein drops it
                  MessageBoxAnswerer nein(QStringLiteral("&Nein"));
                  dlg->btnAbbrechen->click();
                  // Comparing the whole list also proves that the question came exactly once.
                  EXPECT_EQ(nein.texts, QStringList{QStringLiteral("Die Eingabe ist noch nicht gespeichert.\n\n"
                                                                   "Wollen Sie die Eingabe speichern?")});
              }),
              2);
    // The 250 typed in the dialog is dropped, and the caller still has 100,00.
    EXPECT_EQ(cent(bmg), 10000);
    EXPECT_TRUE(manuell);
    EXPECT_EQ(ustId, QStringLiteral("ATU12345678"));
}

} // namespace
