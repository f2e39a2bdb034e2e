/*
 * Drives the cost-centre windows with clicks and typed text, then checks what they show, which
 * messages they raise and what ends up stored. A test first creates bookings, shares and plans
 * through its fixture, then registers with beiFenster what is to happen in a window, and only then
 * calls that window's DoIt or clicks the button that opens it. The registration has to come first,
 * because the opening call returns only after the window is closed again. Amounts and percentages
 * are compared as whole hundredths, so 60 % appears as 6000 and -120,00 as -12000, and no check
 * depends on floating-point equality.
 */
#include "CaptionCheck.h"
#include "KostenrechnungUmgebung.h"
#include "../ShellTestSupport.h"

#include "app/SectionNavigator.h"
#include "app/U_Grid.h"
#include "app/kosten/KostenAbschnitt.h"
#include "app/kosten/KostenListe.h"
#include "app/kosten/U_Abrechnung.h"
#include "app/kosten/U_AbrechnungAusBuchhaltung.h"
#include "app/kosten/U_AbrechnungManuell.h"
#include "app/kosten/U_BKonten.h"
#include "app/kosten/U_Buchungliste.h"
#include "app/kosten/U_Kostenverteilen.h"
#include "app/kosten/U_Planung.h"
#include "app/kosten/U_PlanungHinzufuegen.h"
#include "common/ui/QVREdit.h"
#include "common/ui/QVRSpeedButton.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/system/Uhr.h"
#include "platform/ui/DBControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <tuple>

namespace {

using U = TKostenrechnungUmgebung;

// The click goes through the widget's own mouse handling, so a disabled button does not react,
// just as for a user. The overload below does the same for the speed buttons, which are a separate
// class.
void klick(TQVRButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
void klick(TQVRSpeedButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

// Runs act on the next window of type T; a window that act left open (a
// failed check) is closed, so that a failure never blocks the test.
template <typename T>
void beiFenster(std::function<void(T *)> act)
{
    // act is captured by value because it runs long after beiFenster has returned. Whatever act
    // itself captures by reference must still exist then; the tests ensure this by opening the
    // window in the scope that holds those locals.
    whenShown<T>([act](T *w) {
        act(w);
        // When act has already closed the window with a button, reject is skipped, so the result
        // of that button remains what DoIt returns.
        if (w->isVisible())
            w->reject();
    });
}

// Returns the raw double; callers pass it through QVRFormat::cents before comparing, so -200.0 is
// checked as -20000.
double wert(TClientDataSet *ds, const char *feld) { return ds->fieldByName(QLatin1String(feld))->asFloat(); }

// GoogleTest builds a new fixture object for each test, so every test starts with its own
// environment and creates the data it needs.
class KostenFensterTest : public ::testing::Test
{
protected:
    // Argument order as used below: buchung takes amount and counter account, zuteilen takes
    // booking ID, cost centre and amount, planen takes year, account and amount. Amounts are in
    // euros with sign, expenses negative.
    TKostenrechnungUmgebung k;
};

// Picks the booking in the picker that opens next.
void buchungWaehlen(int buchungID)
{
    // The ID is captured by value since this function returns before the picker opens. If the
    // booking is missing, ASSERT leaves only the lambda, and beiFenster then closes the picker
    // instead of leaving it open.
    beiFenster<TfrmBuchungliste>([buchungID](TfrmBuchungliste *w) {
        ASSERT_TRUE(w->cdsDaten->locate(QStringLiteral("ID"), QVariant(buchungID)));
        klick(w->btnOK);
    });
}

// Follows one expense of -200,00 through both halves of a split: -120,00 to centre 1, then the
// remaining -80,00 to centre 2.
TEST_F(KostenFensterTest, BookingSplitSixtyFortyBetweenTwoCostCentres)
{
    const auto ausgabe = k.buchung(-200, 650);
    // Never assigned in this test; it is the counter-check at the end that the picker drops only
    // the fully assigned booking.
    const auto einnahme = k.buchung(500, 400);

    // Cost centre 1: 60 % of the expense.
    beiFenster<TfrmAbrechnung>([&](TfrmAbrechnung *w) {
        EXPECT_FALSE(w->btnAendern->isEnabled());
        EXPECT_EQ(w->editAbweichung->text(), "Vergleich nicht möglich");
        klick(w->btnNeu);
        // Registered before the click, because btnAusBuchhaltung opens the picker and comes back
        // only once a booking has been taken.
        buchungWaehlen(ausgabe->ID);
        klick(w->btnAusBuchhaltung);
        // Nothing of the booking is assigned yet, so the whole -200,00 is proposed, which is a
        // share of 100,00 %.
        EXPECT_EQ(QVRFormat::cents(wert(w->cdsDaten, "BETRAG")), -20000);
        EXPECT_EQ(QVRFormat::cents(w->editAnteil->value()), 10000);
        // 60 % of -200,00 is -120,00, the total expected after saving.
        einfuegen(w->editAnteil, "60");
        klick(w->btnSpeichern);
        EXPECT_FALSE(w->editing);
        EXPECT_EQ(QVRFormat::cents(w->medGesamtsaldo->value()), -12000);
        // cutCells lists cells whose text does not fit; the list is also streamed out so that a
        // failure names them.
        EXPECT_TRUE(cutCells(w->fraGrid->dbgDaten).isEmpty()) << cutCells(w->fraGrid->dbgDaten).join(", ").toStdString();
        klick(w->btnOK);
    });
    int kommvon = 0;
    int nummer = 1;
    EXPECT_EQ(TfrmAbrechnung::DoIt(kommvon, nummer), 1);
    // kommvon is passed by reference and carries a result of its own, apart from the return value
    // 1 for OK.
    EXPECT_EQ(kommvon, 2);

    // Cost centre 2: the rest is proposed; more than the rest is refused.
    beiFenster<TfrmAbrechnung>([&](TfrmAbrechnung *w) {
        klick(w->btnNeu);
        buchungWaehlen(ausgabe->ID);
        klick(w->btnAusBuchhaltung);
        // The rest is -200,00 + 120,00 = -80,00, which is 40 % of the booking, not 100 % of the
        // rest.
        EXPECT_EQ(QVRFormat::cents(wert(w->cdsDaten, "BETRAG")), -8000);
        EXPECT_EQ(QVRFormat::cents(w->editAnteil->value()), 4000);
        // The sign is right and the amount is smaller than the booking, so only the limit of
        // -80,00 left over can refuse it.
        einfuegen(w->dbeBetrag, "-100");
        {
            // Must exist before the click, as the message box appears during it. The inner block
            // limits the answerer to this one message.
            MessageBoxAnswerer ok(QStringLiteral("OK"));
            klick(w->btnSpeichern);
            QTRY_COMPARE(ok.texts, QStringList{"Der Betrag ist nicht möglich!"});
        }
        // A refused save keeps the row in editing and marks the amount field with a tooltip, so
        // the input can be corrected on the spot.
        EXPECT_TRUE(w->editing);
        EXPECT_FALSE(w->dbeBetrag->toolTip().isEmpty());
        // Puts the amount back to the full rest, from the refused -100,00 to -80,00, which can
        // then be saved.
        klick(w->sbtPlus);
        EXPECT_EQ(QVRFormat::cents(wert(w->cdsDaten, "BETRAG")), -8000);
        klick(w->btnSpeichern);
        EXPECT_FALSE(w->editing);
        klick(w->btnOK);
    });
    nummer = 2;
    EXPECT_EQ(TfrmAbrechnung::DoIt(kommvon, nummer), 1);

    // Read from the business object rather than from a window: this proves that both shares were
    // stored, -120,00 and -80,00 making up the full -200,00.
    EXPECT_EQ(QVRFormat::cents(k.bo->getKostenstelleGesamtSaldo(U::kVerein, 1)), -12000);
    EXPECT_EQ(QVRFormat::cents(k.bo->getKostenstelleGesamtSaldo(U::kVerein, 2)), -8000);
    // Fully assigned: no longer offered; the income still is.
    beiFenster<TfrmBuchungliste>([&](TfrmBuchungliste *w) {
        EXPECT_FALSE(w->cdsDaten->locate(QStringLiteral("ID"), QVariant(ausgabe->ID)));
        EXPECT_TRUE(w->cdsDaten->locate(QStringLiteral("ID"), QVariant(einnahme->ID)));
        klick(w->btnAbbrechen);
    });
    int gewaehlt = -1;
    // Leaving with Abbrechen gives 2, whereas OK gives 1 elsewhere in these tests.
    EXPECT_EQ(TfrmBuchungliste::DoIt(gewaehlt), 2);
}

TEST_F(KostenFensterTest, ChangedShareIsCheckedAgainstTheRestOfTheBooking)
{
    const auto b = k.buchung(100, 400);
    // Half of the booking is assigned. When this share is edited, its own 50 % counts as available
    // again together with the free 50 %, so the upper limit is 100 %.
    k.zuteilen(b->ID, 1, 50);
    beiFenster<TfrmAbrechnung>([&](TfrmAbrechnung *w) {
        klick(w->btnAendern);
        EXPECT_EQ(QVRFormat::cents(w->editAnteil->value()), 5000);
        // Above the limit of 50 % + 50 %, hence the message naming 100,00% as the upper bound.
        einfuegen(w->editAnteil, "120");
        {
            MessageBoxAnswerer ok(QStringLiteral("OK"));
            klick(w->btnSpeichern);
            QTRY_COMPARE(ok.texts, QStringList{"Der Anteil muss zwischen 0% und 100,00% liegen"});
        }
        einfuegen(w->editAnteil, "60");
        klick(w->btnSpeichern);
        EXPECT_FALSE(w->editing);
        klick(w->btnOK);
    });
    int kommvon = 0;
    int nummer = 1;
    TfrmAbrechnung::DoIt(kommvon, nummer);
    // The changed share replaces the old one: 60,00 in all, where adding it to the stored 50,00
    // would give 110,00.
    EXPECT_EQ(QVRFormat::cents(k.bo->getAbrechnungBetragByBuchungID(U::kVerein, b->ID)), 6000);
}

// The manual amount is dated today's day in the club-year, as a booking is
// (today 17.12.2016: 17.12.2015), and names no cash or bank account: its
// Finanzkonto shows empty in the list and in "Buchung Info", not as 88.
TEST_F(KostenFensterTest, ManualAmountIsAssignedInFullAndListedWithoutAccount88)
{
    // Set before any window opens, because the dialog derives its proposed date from today's date.
    const Uhr::Gestellt uhr(QDate(2016, 12, 17));
    beiFenster<TfrmAbrechnung>([&](TfrmAbrechnung *w) {
        klick(w->btnNeu);
        // Registered from inside the outer window's callback, since this dialog is opened by
        // btnManuell further down.
        beiFenster<TfrmAbrechnungManuell>([](TfrmAbrechnungManuell *m) {
            EXPECT_EQ(m->editKostenstelle->text(), "1 Sommerfest");
            EXPECT_EQ(m->dbeDatum->text(), "17.12.2015");
            // The minus sign is typed after the number, as in the windows' own format; the amount
            // arrives as -75,00.
            einfuegen(m->dbeBetrag, "75,00-");
            einfuegen(m->dbeGKontoNr, "650");
            einfuegen(m->dbeBemerkung, "Getränke aus dem Vorjahr");
            klick(m->btnOK);
        });
        klick(w->btnManuell);
        // No click on btnSpeichern is needed: OK in the dialog already completes the row, with the
        // full amount and a share of 100 %.
        EXPECT_FALSE(w->editing);
        ASSERT_EQ(w->cdsDaten->recordCount(), 1);
        EXPECT_EQ(QVRFormat::cents(wert(w->cdsDaten, "BETRAG")), -7500);
        EXPECT_EQ(QVRFormat::cents(wert(w->cdsDaten, "ANTEIL")), 10000);
        EXPECT_EQ(w->cdsDaten->fieldByName("BELEG_NR")->displayText(), "88");
        // Only the display is empty. The stored booking does hold 88 as its financial account, as
        // checked at the end of the test, so code reading the record still meets that number.
        EXPECT_EQ(w->cdsDaten->fieldByName("F_KONTO_NR")->displayText(), "");
        auto *info = w->findChild<TDBText *>(QStringLiteral("dbtF_KONTO_NR"));
        // Stops here if the label is not found, before the pointer is used in the next check.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->text(), "");
        EXPECT_EQ(w->findChild<TDBText *>(QStringLiteral("dbtBELEG_NR"))->text(), "88");
        EXPECT_EQ(w->cdsDaten->fieldByName("BEMERKUNG")->asString(), "Getränke aus dem Vorjahr");
        EXPECT_EQ(QVRFormat::cents(w->medGesamtsaldo->value()), -7500);
        klick(w->btnOK);
    });
    int kommvon = 0;
    int nummer = 1;
    TfrmAbrechnung::DoIt(kommvon, nummer);
    // The window is gone by now, so these checks see what was stored: first the share on the cost
    // centre, then through its BuchungID the booking created behind it.
    const auto liste = k.bo->getAbrechnungListByKostenstelleNr(U::kVerein, 1);
    ASSERT_EQ(liste.count(), 1);
    const auto info = BuchungBO::getInstance()->getBuchung(U::kVerein, liste.object(0)->BuchungID);
    ASSERT_TRUE(info);
    // A manual amount is kept as a booking with IsInfo 1, and 88 serves as both its financial
    // account and its receipt number.
    EXPECT_EQ(info->IsInfo, 1);
    EXPECT_EQ(info->FKontoNr, 88);
    EXPECT_EQ(info->BelegNr, 88);
    EXPECT_EQ(QVRFormat::toQDate(info->Datum), QDate(2015, 12, 17));
    EXPECT_EQ(info->GKontoNr, 650);
}

// Ja to the question of the close box stores the manual amount as OK does:
// the settlement window shows it assigned, not a row still to fill.
TEST_F(KostenFensterTest, AManualAmountKeptByJaIsAssignedAsAfterOK)
{
    beiFenster<TfrmAbrechnung>([&](TfrmAbrechnung *w) {
        klick(w->btnNeu);
        beiFenster<TfrmAbrechnungManuell>([](TfrmAbrechnungManuell *m) {
            einfuegen(m->dbeBetrag, "75,00-");
            einfuegen(m->dbeGKontoNr, "650");
            einfuegen(m->dbeBemerkung, "Getränke aus dem Vorjahr");
            // Has to be in place before close(), because closing with unsaved input asks the
            // question at once.
            MessageBoxAnswerer ja(QStringLiteral("&Ja"));
            m->close();
            EXPECT_EQ(ja.texts.size(), 1);
        });
        klick(w->btnManuell);
        EXPECT_FALSE(w->editing);
        // EXPECT does not stop the test. If the row is still being edited, it is discarded and the
        // callback left, so the checks below do not run on an unfilled row.
        if (w->editing) {
            klick(w->btnVerwerfen);   // the empty row left to fill
            return;
        }
        ASSERT_EQ(w->cdsDaten->recordCount(), 1);
        EXPECT_EQ(QVRFormat::cents(wert(w->cdsDaten, "BETRAG")), -7500);
        EXPECT_EQ(QVRFormat::cents(wert(w->cdsDaten, "ANTEIL")), 10000);
        klick(w->btnOK);
    });
    int kommvon = 0;
    int nummer = 1;
    TfrmAbrechnung::DoIt(kommvon, nummer);
    const auto liste = k.bo->getAbrechnungListByKostenstelleNr(U::kVerein, 1);
    ASSERT_EQ(liste.count(), 1);
    EXPECT_EQ(QVRFormat::cents(liste.object(0)->Betrag), -7500);
}

// Checks the counter-account rule directly through the static function, without opening a window.
// An empty result means the account is accepted.
TEST_F(KostenFensterTest, ManualAmountCounterAccounts)
{
    // Account 81 is created here so that its case tests whether it is allowed, not whether it
    // exists. The new ID has to be fetched before the insert that uses it.
    auto konto81 = std::make_shared<KontoDTO>();
    konto81->ID = BuchungBO::getInstance()->getNextKontoID(U::kVerein);
    konto81->Nummer = 81;
    konto81->Bezeichnung = "Warenbestand";
    konto81->KontoGroup = std::make_shared<KontoGroupDTO>();
    konto81->VereinID = U::kVerein;
    BuchungBO::getInstance()->insertKonto(konto81);
    const struct
    {
        const char *nummer;
        // The two refusals differ: 110 is a financial account and not valid as a counter account,
        // while 12 is not there at all.
        const char *meldung;
    } faelle[] = {{"81", ""}, {"650", ""}, {"110", "\"110\" ist kein gültiges Konto."},
                  {"12", "Das Konto \"12\" existiert noch nicht."}};
    // The expected texts contain umlauts and are therefore read as UTF-8. The streamed number
    // tells which case failed.
    for (const auto &f : faelle)
        EXPECT_EQ(TfrmAbrechnungManuell::gegenkontoPruefen(f.nummer), QString::fromUtf8(f.meldung)) << f.nummer;
}

TEST_F(KostenFensterTest, AssignmentDialogProposesTheRestAndKeepsTheBookingsSign)
{
    const auto b = k.buchung(-100, 650);
    // Centre 2 holds -60,00 of -100,00, so 40 % or -40,00 remains for centre 1.
    k.zuteilen(b->ID, 2, -60);
    // The generated tax booking of the expense is not offered.
    auto steuer = k.buchung(10, 650, 931, 10);
    // IsInfo 1 and the link to the expense in FBuchungID mark this booking as a generated one.
    // They must be stored before the window loads its list.
    steuer->IsInfo = 1;
    steuer->FBuchungID = b->ID;
    BuchungBO::getInstance()->updateBuchung(steuer);
    beiFenster<TfrmAbrechnungAusBuchhaltung>([&](TfrmAbrechnungAusBuchhaltung *w) {
        EXPECT_FALSE(w->cdsDaten->locate(QStringLiteral("ID"), QVariant(steuer->ID)));
        // Besides checking that the expense is offered, this moves the cursor to it; the share
        // list and restAnteil read below belong to the current booking.
        ASSERT_TRUE(w->cdsDaten->locate(QStringLiteral("ID"), QVariant(b->ID)));
        EXPECT_EQ(w->lstAbrechnung->cds->recordCount(), 1);
        EXPECT_EQ(QVRFormat::cents(wert(w->cdsDaten, "restAnteil")), 4000);
        klick(w->btnNeu);
        EXPECT_EQ(QVRFormat::cents(wert(w->lstAbrechnung->cds, "BETRAG")), -4000);
        EXPECT_EQ(QVRFormat::cents(w->editAnteil->value()), 4000);
        // Centre 1 comes from the first argument of DoIt.
        EXPECT_EQ(w->lstAbrechnung->cds->fieldByName("KOSTENSTELLE_NUMMER")->asInteger(), 1);
        // 30,00 is less than the rest of 40,00 in size, but its sign is opposite to that of the
        // expense, and that alone makes it impossible.
        einfuegen(w->dbeBetrag, "30");
        {
            MessageBoxAnswerer ok(QStringLiteral("OK"));
            klick(w->btnSpeichern);
            QTRY_COMPARE(ok.texts, QStringList{"Der Betrag ist nicht möglich!"});
        }
        // 12 lies within the permitted 1 to 99 but no such centre exists. The amount is corrected
        // along with it, so that the cost centre is the only thing left to refuse.
        einfuegen(w->dbeKostenstelle, "12");
        einfuegen(w->dbeBetrag, "-40");
        {
            MessageBoxAnswerer ok(QStringLiteral("OK"));
            klick(w->btnSpeichern);
            QTRY_COMPARE(ok.texts, QStringList{"Die Kostenstelle 12 existiert noch nicht! "});
        }
        einfuegen(w->dbeKostenstelle, "1");
        klick(w->btnSpeichern);
        EXPECT_FALSE(w->editing);
        // Fully assigned now: no longer among the bookings not yet assigned.
        EXPECT_FALSE(w->cdsDaten->locate(QStringLiteral("ID"), QVariant(b->ID)));
        // Without the filter the booking is listed again. It has to be located anew, because it
        // had dropped out of the list and the cursor is no longer on it.
        w->chkNichtZugeteilt->setChecked(false);
        ASSERT_TRUE(w->cdsDaten->locate(QStringLiteral("ID"), QVariant(b->ID)));
        EXPECT_EQ(w->lstAbrechnung->cds->recordCount(), 2);
        // With -60,00 and -40,00 assigned nothing is left, so a further share cannot even be
        // started.
        EXPECT_FALSE(w->btnNeu->isEnabled());
        klick(w->btnOK);
    });
    EXPECT_EQ(TfrmAbrechnungAusBuchhaltung::DoIt(1, b->ID), 1);
    EXPECT_EQ(QVRFormat::cents(k.bo->getKostenstelleGesamtSaldo(U::kVerein, 1)), -4000);
    // 0 and 100 are the nearest numbers outside the permitted range at either end.
    EXPECT_EQ(QStringList({TfrmAbrechnungAusBuchhaltung::kostenstellePruefen("0"),
                           TfrmAbrechnungAusBuchhaltung::kostenstellePruefen("100")}),
              QStringList({"Die Kostenstelle muss zwischen 1 und 99 liegen!",
                           "Die Kostenstelle muss zwischen 1 und 99 liegen!"}));
}

// A plan of one line is compared at once: no second line, no cursor move needed.
TEST_F(KostenFensterTest, PlanOfASingleLineShowsItsComparison)
{
    const auto b = k.buchung(650, 400);
    k.zuteilen(b->ID, 1, 650);
    k.planen(2015, 400, 500);
    beiFenster<TfrmPlanung>([&](TfrmPlanung *w) {
        ASSERT_EQ(w->cdsDaten->recordCount(), 1);
        // Settled 650,00 minus planned 500,00 gives 150,00; the deviation is positive when the
        // result is better than the plan.
        EXPECT_EQ(QVRFormat::cents(w->editAbweichung->value()), 15000) << w->editAbweichung->text().toStdString();
        EXPECT_EQ(QVRFormat::cents(w->editSaldo->value()), 65000);
    });
    // The callback clicks no button, so beiFenster closes the window by reject; the result of DoIt
    // is therefore not checked.
    int kommvon = 0;
    int nummer = 1;
    TfrmPlanung::DoIt(kommvon, nummer);
}

// A line just saved, new or changed, is compared with what was settled on its
// account at once, not only after reopening.
TEST_F(KostenFensterTest, ASavedPlanLineShowsItsComparisonAtOnce)
{
    const auto b = k.buchung(-100, 650);
    k.zuteilen(b->ID, 1, -60);
    k.planen(2015, 400, 500);   // nothing settled on 400
    beiFenster<TfrmPlanung>([&](TfrmPlanung *w) {
        ASSERT_EQ(w->cdsDaten->recordCount(), 1);
        // An account without settled amounts shows a text instead of a balance of zero.
        EXPECT_EQ(w->editSaldo->text(), "Nicht zugeteilet");
        klick(w->btnNeu);
        einfuegen(w->dbeGKontoNummer, "650");
        einfuegen(w->dbePlanungWert, "50,00-");
        klick(w->btnSpeichern);
        ASSERT_FALSE(w->editing);
        // Both edits describe the current row, so the cursor must be on the line just saved before
        // their values mean anything.
        ASSERT_EQ(w->cdsDaten->fieldByName("KONTO_NUMMER")->asInteger(), 650);
        // settled -60,00 against the plan of -50,00: 10,00 more spent than planned
        EXPECT_EQ(QVRFormat::cents(w->editSaldo->value()), -6000) << w->editSaldo->text().toStdString();
        EXPECT_EQ(QVRFormat::cents(w->editAbweichung->value()), -1000) << w->editAbweichung->text().toStdString();
        // planned -80,00 instead: 20,00 less spent than planned
        klick(w->btnAendern);
        einfuegen(w->dbePlanungWert, "80,00-");
        klick(w->btnSpeichern);
        ASSERT_FALSE(w->editing);
        // The plan does not touch what was settled: the balance stays at -60,00, and only the
        // deviation moves to -60,00 + 80,00 = 20,00.
        EXPECT_EQ(QVRFormat::cents(w->editSaldo->value()), -6000);
        EXPECT_EQ(QVRFormat::cents(w->editAbweichung->value()), 2000) << w->editAbweichung->text().toStdString();
        klick(w->btnOK);
    });
    int kommvon = 0;
    int nummer = 1;
    EXPECT_EQ(TfrmPlanung::DoIt(kommvon, nummer), 1);
}

// At 1024 x 768 the plan shows every field and both lists with all their
// columns and values, without scrolling.
TEST_F(KostenFensterTest, PlanShowsEveryFieldAndColumnAtTenTwentyFourBySevenSixtyEight)
{
    // Long amounts on purpose: narrow values would fit even into columns that are too small.
    const auto b = k.buchung(-12345.67, 650);
    k.zuteilen(b->ID, 1, -12345.67);
    k.planen(2015, 650, -15000);
    beiFenster<TfrmPlanung>([&](TfrmPlanung *w) {
        w->resize(1024, 768);
        // Layout and pending events are processed first; otherwise the measurements below could
        // still see the old geometry.
        w->layout()->activate();
        QApplication::processEvents();
        // Qt does not shrink a window below its minimum size, so without this check the rest might
        // measure a larger window than intended.
        ASSERT_EQ(w->size(), QSize(1024, 768));
        // All findings are collected and reported together, so one run shows every cut-off
        // control, column and cell.
        QStringList problems = cutOffControls(w->panMittel);
        problems << cutOffControls(w->panBottom) << captionProblems(w);
        // The two grids are cast to their common base because a braced list in a range loop needs
        // elements of a single type.
        for (QTableView *grid : {static_cast<QTableView *>(w->fraGrid->dbgDaten), static_cast<QTableView *>(w->dbgSaldo)})
            problems << columnsBehindTheEdge(grid) << cutCells(grid);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    });
    int kommvon = 0;
    int nummer = 1;
    TfrmPlanung::DoIt(kommvon, nummer);
}

// A typed financial or counter account searches on Return and on leaving the
// edit; the sort in force stays shown pressed, also when clicked again.
TEST_F(KostenFensterTest, AccountSearchOnReturnAndOnLeavingKeepsItsSortPressed)
{
    k.buchung(-50, 650);
    // Adds two bookings with other financial accounts, so that the searches for 110 and 400 have
    // to find a particular row. The financial account is set afterwards through an update.
    for (const auto &[betrag, fKonto, gKonto] : {std::tuple{-70.0, 110, 400}, std::tuple{30.0, 120, 650}}) {
        auto b = k.buchung(betrag, gKonto);
        b->FKontoNr = fKonto;
        BuchungBO::getInstance()->updateBuchung(b);
    }
    beiFenster<TfrmAbrechnungAusBuchhaltung>([&](TfrmAbrechnungAusBuchhaltung *w) {
        EXPECT_TRUE(w->sbtFKontoSort->isDown());
        EXPECT_FALSE(w->sbtGKontoSort->isDown());
        // First way to search: Return in the edit. The cursor must land on a booking of account
        // 110.
        tippen(w->editFKonto, "110");
        QTest::keyClick(w->editFKonto, Qt::Key_Return);
        EXPECT_EQ(w->cdsDaten->fieldByName("F_KONTO_NR")->asInteger(), 110);
        // Second way: no Return here, only leaving the edit for editFKonto. The search also
        // switches the sort to the counter account.
        tippen(w->editGKonto, "400", w->editFKonto);
        EXPECT_EQ(w->cdsDaten->fieldByName("G_KONTO_NR")->asInteger(), 400);
        EXPECT_TRUE(w->sbtGKontoSort->isDown());
        EXPECT_FALSE(w->sbtFKontoSort->isDown());
        // A click on the sort already in force must not release it, or no sort would be shown as
        // active.
        klick(w->sbtGKontoSort);
        EXPECT_TRUE(w->sbtGKontoSort->isDown());
        klick(w->sbtFKontoSort);
        EXPECT_TRUE(w->sbtFKontoSort->isDown());
        EXPECT_FALSE(w->sbtGKontoSort->isDown());
        klick(w->btnAbbrechen);
    });
    TfrmAbrechnungAusBuchhaltung::DoIt(1, -1);
}

// While a share is typed the plan row shows the balance it would give; the
// preview is never stored and goes with Verwerfen.
TEST_F(KostenFensterTest, PlanRowPreviewsTheBalanceAndStoresNothing)
{
    const auto alt = k.buchung(-400, 650);
    // -320,00 of -400,00 is assigned, so 80,00 is still free and the later change to -350,00 stays
    // within the booking.
    k.zuteilen(alt->ID, 1, -320);
    const auto neu = k.buchung(-100, 650);
    k.planen(2015, 650, -300);
    beiFenster<TfrmAbrechnung>([&](TfrmAbrechnung *w) {
        TClientDataSet *plan = w->lstPlanung->cds;
        // The plan row of 650; while previewed it is the current row.
        const auto saldo = [plan] {
            // While the row is in Edit state it holds the preview and is already current, so it is
            // read without moving the cursor. Otherwise the row is looked up first.
            if (plan->state() != TDataSetState::Edit) {
                // EXPECT instead of ASSERT, because ASSERT can only be used in a function
                // returning void and this lambda returns the balance.
                EXPECT_TRUE(plan->locate(QStringLiteral("KONTO_NUMMER"), QVariant(650)));
            }
            EXPECT_EQ(plan->fieldByName("KONTO_NUMMER")->asInteger(), 650);
            return QVRFormat::cents(wert(plan, "GEBUCHT_SALDO"));
        };
        EXPECT_EQ(saldo(), -32000);
        // A new share of the whole -100: -320 - 100.
        klick(w->btnNeu);
        buchungWaehlen(neu->ID);
        klick(w->btnAusBuchhaltung);
        EXPECT_EQ(saldo(), -42000);
        // -420,00 previewed against -300,00 planned is -120,00.
        EXPECT_EQ(QVRFormat::cents(w->editAbweichung->value()), -12000);
        klick(w->btnVerwerfen);
        EXPECT_EQ(saldo(), -32000);
        // The stored -320 changed to -350: -320 + 320 - 350.
        ASSERT_TRUE(w->cdsDaten->locate(QStringLiteral("BUCHUNG_ID"), QVariant(alt->ID)));
        // When a stored share is changed, its old amount is taken out before the new one is added.
        // Otherwise the preview would show -670,00 instead of -350,00.
        klick(w->btnAendern);
        einfuegen(w->dbeBetrag, "-350");
        // Moves the focus out of the amount field, so that the balance is read after the input is
        // finished.
        w->editAnteil->setFocus();
        EXPECT_EQ(saldo(), -35000);
        EXPECT_EQ(QVRFormat::cents(w->editAbweichung->value()), -5000);
        klick(w->btnVerwerfen);
        EXPECT_EQ(saldo(), -32000);
        klick(w->btnOK);
    });
    int kommvon = 0;
    int nummer = 1;
    EXPECT_EQ(TfrmAbrechnung::DoIt(kommvon, nummer), 1);
    // The stored plan still has its one line of -300,00, and the centre's total is still -320,00
    // after two discarded previews.
    EXPECT_EQ(U::zeilen(k.bo->getPlanungList(U::kVerein, 1, 2015)), QStringList{"650:-30000"});
    EXPECT_EQ(QVRFormat::cents(k.bo->getKostenstelleGesamtSaldo(U::kVerein, 1)), -32000);
}

TEST_F(KostenFensterTest, PlanBesideTheSettledAmounts)
{
    const auto b = k.buchung(650, 400);
    k.zuteilen(b->ID, 1, 650);
    k.planen(2015, 400, 500);
    // Planned but never settled, so that this line shows the texts for a missing comparison while
    // 400 shows numbers.
    k.planen(2015, 650, -100);
    beiFenster<TfrmPlanung>([&](TfrmPlanung *w) {
        ASSERT_TRUE(w->cdsDaten->locate(QStringLiteral("KONTO_NUMMER"), QVariant(400)));
        EXPECT_EQ(QVRFormat::cents(w->editAbweichung->value()), 15000);
        EXPECT_EQ(QVRFormat::cents(w->editSaldo->value()), 65000);
        ASSERT_TRUE(w->cdsDaten->locate(QStringLiteral("KONTO_NUMMER"), QVariant(650)));
        EXPECT_EQ(w->editAbweichung->text(), "Vergleich nicht möglich");
        EXPECT_EQ(w->editSaldo->text(), "Nicht zugeteilet");
        EXPECT_EQ(w->lblSaldoJahrListe->text(), "Auf Kostenstelle in 2015 aktuell gebucht");
        // No club-year of the club in 2014: a message, the comparison stays on 2015.
        {
            MessageBoxAnswerer ok(QStringLiteral("OK"));
            einfuegen(w->cmbSaldoJahr->lineEdit(), "2014");
            QTest::keyClick(w->cmbSaldoJahr->lineEdit(), Qt::Key_Return);
            QTRY_COMPARE(ok.texts, QStringList{"Für das Jahr 2014 gibt es kein Vereinsjahr dieses Vereins."});
        }
        // Both the year in use and the text in the box must return to 2015, or the window would
        // show a year it does not compare with.
        EXPECT_EQ(w->iSaldoJahr, 2015);
        EXPECT_EQ(w->cmbSaldoJahr->currentText(), "2015");
        // A new line on financial account 110 is refused.
        klick(w->btnNeu);
        einfuegen(w->dbeGKontoNummer, "110");
        {
            MessageBoxAnswerer ok(QStringLiteral("OK"));
            klick(w->btnSpeichern);
            QTRY_COMPARE(ok.texts, QStringList{"\"110\" ist kein gültiges Konto."});
        }
        // The refused line is still being edited, so the account is corrected in place and saved
        // without clicking Neu again.
        einfuegen(w->dbeGKontoNummer, "650");
        einfuegen(w->dbePlanungWert, "20,00-");
        klick(w->btnSpeichern);
        EXPECT_FALSE(w->editing);
        EXPECT_EQ(w->cdsDaten->recordCount(), 3);
        klick(w->btnOK);
    });
    int kommvon = 0;
    int nummer = 1;
    EXPECT_EQ(TfrmPlanung::DoIt(kommvon, nummer), 1);
    // A second line on account 650 is allowed and remains separate: -100,00 and -20,00 are not
    // merged.
    EXPECT_EQ(U::zeilen(k.bo->getPlanungList(U::kVerein, 1, 2015)), (QStringList{"400:50000", "650:-10000", "650:-2000"}));
}

TEST_F(KostenFensterTest, NextYearPlannedFromThisYearsSettlement)
{
    const auto b = k.buchung(650, 400);
    k.zuteilen(b->ID, 1, 650);
    const auto a = k.buchung(-200, 650);
    // Only -120,00 of the -200,00 is assigned to centre 1; the plan must take over this share, not
    // the whole booking.
    k.zuteilen(a->ID, 1, -120);
    beiFenster<TfrmPlanungHinzufuegen>([](TfrmPlanungHinzufuegen *w) {
        EXPECT_EQ(w->editKostenstelle->text(), "1 Sommerfest");
        // No year is planned yet, so all 20 are available; with two years already planned the next
        // test finds 18.
        EXPECT_EQ(w->ListAvailableJahre->count(), 20);
        EXPECT_TRUE(w->rbtAbrechnung->isChecked());
        EXPECT_EQ(w->cmbJahre->currentText(), "2015");
        // Clears any preselection, so that exactly the two years chosen below are moved.
        w->ListAvailableJahre->clearSelection();
        for (const char *jahr : {"2016", "2017"})
            w->ListAvailableJahre->findItems(jahr, Qt::MatchExactly).first()->setSelected(true);
        klick(w->sbtAddOne);
        EXPECT_EQ(w->ListUebnehmenPlanungen->count(), 2);
        klick(w->btnOK);
    });
    EXPECT_EQ(TfrmPlanungHinzufuegen::DoIt(1), 1);
    // Each chosen year receives the same copy of the settlement, one line per account.
    for (int jahr : {2016, 2017})
        EXPECT_EQ(U::zeilen(k.bo->getPlanungList(U::kVerein, 1, jahr)), (QStringList{"400:65000", "650:-12000"})) << jahr;
    EXPECT_EQ(k.bo->getPlanungJahrList(U::kVerein, 1), (QStringList{"2016", "2017"}));
}

TEST_F(KostenFensterTest, MovingAPlanYearBackDeletesItOnlyAfterYes)
{
    k.planen(2016, 400, 300);
    k.planen(2017, 400, 700);
    // Takes 2016 from the active years to the middle list and from there back to the available
    // ones, which grow from 18 to 19. Nothing is deleted yet; that is decided on OK.
    auto zurueck = [](TfrmPlanungHinzufuegen *w) {
        EXPECT_EQ(w->ListAvailableJahre->count(), 18);
        ASSERT_EQ(w->listActiveJahre->count(), 2);
        w->listActiveJahre->clearSelection();
        w->listActiveJahre->item(0)->setSelected(true);   // 2016
        klick(w->sbtRemoveFromAcitve);
        ASSERT_EQ(w->ListUebnehmenPlanungen->count(), 1);
        w->ListUebnehmenPlanungen->item(0)->setSelected(true);
        klick(w->sbtRemoveOne);   // back to the left: its plan would go
        EXPECT_EQ(w->ListAvailableJahre->count(), 19);
    };
    beiFenster<TfrmPlanungHinzufuegen>([&](TfrmPlanungHinzufuegen *w) {
        zurueck(w);
        {
            // Nein must leave both the window and the stored plans as they were, so that the same
            // click can be repeated with Ja.
            MessageBoxAnswerer nein(QStringLiteral("&Nein"));
            klick(w->btnOK);
            QTRY_COMPARE(nein.texts.size(), 1);
            EXPECT_TRUE(nein.texts.first().startsWith("Die Planung der Jahre 2016 wird gelöscht."));
        }
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(k.bo->getPlanungJahrList(U::kVerein, 1), (QStringList{"2016", "2017"}));
        MessageBoxAnswerer ja(QStringLiteral("&Ja"));
        klick(w->btnOK);
    });
    EXPECT_EQ(TfrmPlanungHinzufuegen::DoIt(1), 1);
    EXPECT_EQ(k.bo->getPlanungJahrList(U::kVerein, 1), (QStringList{"2017"}));
}

TEST_F(KostenFensterTest, PlanWindowLeadsToTheSettlementOfTheSameCostCentre)
{
    int kommvon = 0;
    TSectionNavigator nav(kommvon);
    KostenAbschnitt::eintragen(nav.entries());
    QStringList geoeffnet;
    // Keeps a copy of the original entry before it is replaced. The wrapper calls this copy;
    // calling nav's entry instead would recurse without end.
    const auto bkonten = nav.entries().BKonten;
    nav.entries().BKonten = [&](int &nummer) {
        geoeffnet << "BKonten";
        return bkonten(nummer);
    };
    ASSERT_TRUE(nav.isAvailable(TSectionNavigator::TSection::Abrechnung));
    // All three callbacks are registered in advance, because a single click on the navigator runs
    // the whole chain. Each one waits for its own window type.
    beiFenster<TfrmBKonten>([](TfrmBKonten *w) {
        EXPECT_EQ(w->cdsDaten->recordCount(), 2);
        // Centre 2 rather than the first one, so that the later windows can only show it if the
        // number was really handed on.
        ASSERT_TRUE(w->cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(2)));
        klick(w->btnPlanung);
    });
    beiFenster<TfrmPlanung>([&](TfrmPlanung *w) {
        geoeffnet << "Planung " + QString::number(w->iKostenstelleNummer);
        klick(w->btnBetriebswirtschaft);
    });
    beiFenster<TfrmAbrechnung>([&](TfrmAbrechnung *w) {
        geoeffnet << "Abrechnung " + QString::number(w->iKostenstelleNummer) + " " + w->lblKostenstelleBez->text();
        klick(w->btnEnden);
    });
    nav.btnAbrechnungClick();
    EXPECT_EQ(geoeffnet, (QStringList{"BKonten", "Planung 2", "Abrechnung 2 Weihnachtsfeier"}));
    EXPECT_EQ(nav.fBKontoNr, 2);
    EXPECT_EQ(nav.AktForm, 2);
}

// Types a cost-centre number into the window's row and leaves the field;
// returns what the row shows afterwards.
template <typename T>
QString kostenstelleTippen(T *w, const QString &nummer)
{
    einfuegen(w->mseKostenstelleNummer, nummer);
    // Leaving the field is what triggers the check of the number; the pending events are then
    // processed before the row is read.
    w->mseKostenstelleNummer->clearFocus();
    QApplication::processEvents();
    return w->mseKostenstelleNummer->text() + " " + w->lblKostenstelleBez->text();
}

// Both windows change only to a cost centre that exists and hand it back.
template <typename T>
void kostenstelleWechseln()
{
    beiFenster<T>([](T *w) {
        // An unknown number and a non-number both fall back to the last valid centre, number and
        // name together.
        EXPECT_EQ(kostenstelleTippen(w, "7"), "1 Sommerfest");
        EXPECT_EQ(kostenstelleTippen(w, "x"), "1 Sommerfest");
        EXPECT_EQ(kostenstelleTippen(w, "2"), "2 Weihnachtsfeier");
        EXPECT_EQ(w->iKostenstelleNummer, 2);
        klick(w->btnOK);
    });
    int kommvon = 0;
    int nummer = 1;
    // nummer goes in as 1 and is passed by reference, so the 2 checked afterwards must come from
    // the window.
    T::DoIt(kommvon, nummer);
    EXPECT_EQ(nummer, 2);
}

TEST_F(KostenFensterTest, CostCentreTypedIntoTheRowMustExist)
{
    kostenstelleWechseln<TfrmAbrechnung>();
    kostenstelleWechseln<TfrmPlanung>();
}

// Splits two of three bookings on one account anew over the four areas I-V-Z-W; the third is left
// out to show that only chosen bookings change.
TEST_F(KostenFensterTest, ResplitOfChosenBookings)
{
    const auto b1 = k.buchung(-100, 650);
    const auto b2 = k.buchung(10, 650);
    const auto b3 = k.buchung(-30, 650);
    beiFenster<TfrmKostenverteilen>([&](TfrmKostenverteilen *w) {
        // Selects the account, on which the booking list beside it depends; its three rows are the
        // bookings created above.
        ASSERT_TRUE(w->cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(650)));
        EXPECT_EQ(w->lstBuchung->cds->recordCount(), 3);
        klick(w->btnAendern);
        // 33,33 + 33,33 + 33,35 + 0 is 100,01, one hundredth too much, so saving must be refused.
        einfuegen(w->dbeAnteil[0], "33,33");
        einfuegen(w->dbeAnteil[1], "33,33");
        einfuegen(w->dbeAnteil[2], "33,35");
        einfuegen(w->dbeAnteil[3], "0");
        w->dbeAnteil[0]->setFocus();
        {
            MessageBoxAnswerer ok(QStringLiteral("OK"));
            klick(w->btnSpeichern);
            QTRY_COMPARE(ok.texts, QStringList{"Die prozentuale Verteilung in die Bereiche I-V-Z-W ergibt keine 100 "
                                               "Prozent!\nBitte berichtigen Sie die Verteilungsprozente!"});
        }
        EXPECT_TRUE(w->sbtPlus[2]->isVisible());
        EXPECT_EQ(w->sbtPlus[2]->caption(), "-");
        // The minus button takes the excess out of its own area: Z drops from 33,35 to 33,34, the
        // difference becomes 0 and the button disappears.
        klick(w->sbtPlus[2]);
        EXPECT_EQ(QVRFormat::cents(w->fDef), 0);
        EXPECT_FALSE(w->sbtPlus[2]->isVisible());
        // The first two bookings chosen (as Ctrl-clicks do: the cursor stays).
        QList<int> zeilen;
        // Row numbers are collected first because locate moves the cursor; the selection is made
        // afterwards without touching it.
        for (int id : {b1->ID, b2->ID}) {
            ASSERT_TRUE(w->lstBuchung->cds->locate(QStringLiteral("ID"), QVariant(id)));
            zeilen << w->lstBuchung->cds->currentRow();
        }
        QItemSelectionModel *auswahl = w->dbgBuchung->selectionModel();
        for (int zeile : zeilen)
            auswahl->select(w->dbgBuchung->model()->index(zeile, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Makes sure the grid itself counts both rows as chosen, since saving goes by this choice.
        ASSERT_EQ(w->dbgBuchung->selectedBookmarks().size(), 2);
        klick(w->btnSpeichern);
        EXPECT_FALSE(w->btnSpeichern->isEnabled());
        klick(w->btnOK);
    });
    EXPECT_EQ(TfrmKostenverteilen::DoIt(), 1);
    BuchungBO *buchungen = BuchungBO::getInstance();
    // -100 x 33.33 = -3333, Z -100 x 33.34 = -3334: no remainder
    const auto n1 = buchungen->getBuchung(U::kVerein, b1->ID);
    EXPECT_EQ(QVRFormat::cents(n1->IBetrag), -3333);
    EXPECT_EQ(QVRFormat::cents(n1->ZBetrag), -3334);
    // 10.00: 3.33 each, the missing cent to Z
    const auto n2 = buchungen->getBuchung(U::kVerein, b2->ID);
    // 33,33 % of 10,00 is rounded to 3,33, and 33,34 % for Z also to 3,33. That makes 9,99, and
    // the cent still missing raises Z to 3,34.
    EXPECT_EQ(QVRFormat::cents(n2->VBetrag), 333);
    EXPECT_EQ(QVRFormat::cents(n2->ZBetrag), 334);
    const auto n3 = buchungen->getBuchung(U::kVerein, b3->ID);
    // The unchosen booking keeps its zero share and amount, although the account has new
    // percentages.
    EXPECT_EQ(QVRFormat::cents(n3->IAnteil), 0);
    EXPECT_EQ(QVRFormat::cents(n3->IBetrag), 0);
    const auto konto = buchungen->getKontoByNummer(U::kVerein, 650);
    // Saving also stores the new split on the account itself, with Z at the corrected 33,34 %.
    EXPECT_EQ(QVRFormat::cents(konto->ZAnteil), 3334);
    EXPECT_EQ(QVRFormat::cents(konto->WAnteil), 0);
}

} // namespace
