// The income-surplus window and its dialogs as a treasurer uses them, on a
// club-year with income of 1.000,00 and one purchase of 119,00 (19,00
// deductible input tax) on the advertising account 650.
#include "MessageBoxAnswerer.h"
#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"
#include "VereinAnlegen.h"
#include "tests/app/ShellTestSupport.h"

#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_Drucken.h"
#include "app/steuer/EuerFormularSeite.h"
#include "app/steuer/U_EUER.h"
#include "app/steuer/U_EUERInfo.h"
#include "app/steuer/U_EUERKonto.h"
#include "app/steuer/U_EUERKontoZuordnung.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVREdit.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_EUERKonto.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "bookkeeping/BO_Inventar.h"
#include "data/DTO_Inventar.h"
#include "platform/format/QVRFormat.h"
#include "reports/UD_EUERAnlage.h"
#include "reports/UD_EUERInventar.h"
#include "tax/BO_EUER.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QListWidget>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Key of the club-year that the bookings, the asset and the lookups in this document share. Data
// filed under another number would be missed by gespeichert, which asks for the lines of this club
// alone.
constexpr int kVerein = 15345678;

// The click is delivered synchronously, so a modal dialog it opens runs inside this call. Answers
// for message boxes and whenShown callbacks therefore have to be in place before klick. The
// assertion on a null button leaves only this helper; the calling test is marked failed but goes
// on.
void klick(QWidget *b)
{
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Fixture for one club-year and at most one open window. Tests change data through the business
// objects, call oeffnen to build the window on them, and then compare two views: text for what a
// field shows and gespeichert for what was stored.
class EuerFensterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program environment is set up on the test database before the first business object
        // is used, since creating the club and booking both go through it.
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        QVRVerein = vereinAnlegen(kVerein, 2015, QStringLiteral("Turnverein Süd"));
        StammdatenDTO &st = *QVRVerein->Stammdaten;
        // All four areas are switched on, so the lines count the bookings at once. With all four
        // at 0 no statement is computed, as a later test checks.
        st.IsEuerIZugeordnet = st.IsEuerVZugeordnet = st.IsEuerZZugeordnet = st.IsEuerWZugeordnet = 1;
        VereinBO::getInstance()->updateVerein(QVRVerein);
        // Income carries no tax: 1.000,00 gross is also 1.000,00 on the income line.
        buchen(200, 1000.00, 1000.00, 0, 0);
        buchen(650, -119.00, -119.00, -19.00, 1);
        // Comes after both bookings so that the figures held by the business object include them.
        EuerBO::getInstance()->refresh();
    }

    void TearDown() override
    {
        // Windows go first, the environment last, because the windows work on the club and
        // business objects it serves. This also removes a window that a failed assertion left
        // open.
        fenster.reset();
        TfrmAuswertung::Freigeben();
        umgebung.reset();
    }

    // A tile of the print centre as the treasurer reaches it: Journale, EÜR, the entry.
    static void druckKachel(TfrmDrucken &d, const char *name)
    {
        // The outer two tiles are opened by hovering, not clicking. The move event is sent
        // straight to the tile, so the position of the real mouse pointer plays no part, and the
        // order matters because the second tile belongs to the level the first one opens.
        for (const char *n : {"BtnJournal", "btnEUER"}) {
            TDruckKachel *k = d.kachel(QLatin1String(n));
            ASSERT_TRUE(k) << n;
            QMouseEvent e(QEvent::MouseMove, QPointF(10, 10), k->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(k, &e);
        }
        TDruckKachel *k = d.kachel(QLatin1String(name));
        // Visibility is asked relative to the print centre, which shows that the hovering really
        // brought up the level with this tile. Merely finding the tile by name would not prove
        // that.
        ASSERT_TRUE(k && k->isVisibleTo(&d)) << name;
        // The click goes to the label inside the tile, the part a user would hit.
        QTest::mouseClick(k->label(), Qt::LeftButton);
    }

    // The club's areas of the statement as the master data store them.
    static void bereiche(int i, int v, int z, int w)
    {
        // The reference points into the current club, so the change holds in memory at once and
        // updateVerein then stores it. The statement's lines are not recomputed here; the caller
        // does that through oeffnen or zuruecksetzen.
        StammdatenDTO &st = *QVRVerein->Stammdaten;
        st.IsEuerIZugeordnet = i;
        st.IsEuerVZugeordnet = v;
        st.IsEuerZZugeordnet = z;
        st.IsEuerWZugeordnet = w;
        VereinBO::getInstance()->updateVerein(QVRVerein);
    }

    void buchen(int konto, double betrag, double iBetrag, double iSteuer, int abzug)
    {
        BuchungBO *b = BuchungBO::getInstance();
        auto d = std::make_shared<BuchungDTO>();
        // Fetched anew for each booking, so that the two bookings of SetUp do not share an ID.
        d->ID = b->getNextBuchungID(kVerein);
        // The date has to lie within the club-year 2015 created in SetUp.
        d->Datum = QVRFormat::fromQDate(QDate(2015, 4, 1));
        d->Betrag = betrag;
        d->GKontoNr = konto;
        d->FKontoNr = 100;
        d->SKontoNR = 925;
        d->IBetrag = iBetrag;
        d->ISteuer = iSteuer;
        d->ISIAbzugfaehig = abzug;
        d->FBuchungID = d->InventarID = d->SpendenQuittungID = -1;
        d->VereinID = kVerein;
        b->insertBuchung(d);
    }

    // The window as DoIt shows it, the notice on opening answered.
    void oeffnen()
    {
        // Must exist before the window is shown, because the notice blocks until it is answered.
        // It ends with this method, so a test that expects further boxes needs an answerer of its
        // own.
        MessageBoxAnswerer ok(QStringLiteral("&OK"));
        // Picks up what a test changed in bookings, lines or areas since the last refresh; the
        // window is then built on the current figures.
        EuerBO::getInstance()->refresh();
        fenster = std::make_unique<TfrmEUER>();
        fenster->show();
        QTRY_VERIFY(fenster->isVisible());
        // Waits with the event loop running until the notice has been answered. Exactly one box is
        // expected, and its text is kept for the tests that check it.
        QTRY_COMPARE(ok.texts.size(), 1);
        hinweis = ok.texts.first();
    }

    // Looks the field up by its line number. A missing field yields a marker text instead of a
    // null access, so the comparison fails with a readable message.
    QString text(const QString &kennzahl) const
    {
        auto *e = fenster->findChild<TQVREdit *>(QStringLiteral("Edit") + kennzahl);
        return e ? e->text() : QStringLiteral("<fehlt>");
    }
    // Finds a child by type and object name. The buttons beside the lines are tool buttons, hence
    // the default type. With no match the result is null, which klick reports.
    template <typename T = QToolButton>
    T *knopf(const QString &name) const
    {
        return fenster->findChild<T *>(name);
    }
    // Reads the line from the club's list rather than from the window, so a test can tell a stored
    // amount from one that is only displayed.
    std::shared_ptr<EUERKontoDTO> gespeichert(const char *k) const
    {
        return EuerBO::getInstance()->getEuerKontoListe(kVerein).find(QLatin1String(k));
    }

    // Members are destroyed in reverse order, so the database declared first outlives the
    // environment and the window.
    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
    std::unique_ptr<TfrmEUER> fenster;
    QString hinweis;
};

TEST_F(EuerFensterTest, OpensWithTheNoticeTheTabsAndTheTotals)
{
    oeffnen();
    EXPECT_TRUE(hinweis.startsWith(QStringLiteral("Hinweis zur EÜR 2015\n\nDas Formular für die EÜR 2015")));
    // Four tabs for the club as SetUp creates it. The fifth appears only with the other legal form
    // set further down.
    ASSERT_EQ(fenster->TabEuer->count(), 4);
    EXPECT_EQ(fenster->TabEuer->tabText(0), QStringLiteral("EÜR – Seite  801"));
    EXPECT_EQ(fenster->TabEuer->tabText(3), QStringLiteral("EÜR - Anlageverzeichnis"));
    // Below the small-business limit: the income is 6000101 and the sum.
    EXPECT_EQ(text("6000101"), QStringLiteral("1.000,00"));
    EXPECT_EQ(text("6001201"), QStringLiteral("1.000,00"));
    // 119,00 gross less 19,00 input tax; the tax has its own line, and the sum of expenses brings
    // both back to 119,00.
    EXPECT_EQ(text("6004304"), QStringLiteral("100,00"));
    EXPECT_EQ(text("6005001"), QStringLiteral("19,00"));
    EXPECT_EQ(text("6005301"), QStringLiteral("119,00"));
    // 1.000,00 income less 119,00 expenses.
    EXPECT_EQ(text("6006801"), QStringLiteral("881,00"));
    EXPECT_TRUE(fenster->panelAnlage01->isVisible());
    EXPECT_FALSE(fenster->PanelAnlage02->isVisible());
    EXPECT_FALSE(fenster->btnSend->isEnabled());
    // This pair shows that a field is created for the first number and none for the second;
    // findChild returns null when no such child exists.
    EXPECT_TRUE(fenster->findChild<TQVREdit *>(QStringLiteral("Edit6007013")));
    EXPECT_FALSE(fenster->findChild<TQVREdit *>(QStringLiteral("Edit6007151")));

    // The old window has to go first: the tabs depend on the legal form, and the second oeffnen
    // builds them afresh.
    fenster.reset();
    // Changed in memory only and not stored, which is enough because the window reads the current
    // club.
    QVRVerein->Stammdaten->RechtsformId = 27;
    oeffnen();
    ASSERT_EQ(fenster->TabEuer->count(), 5);
    EXPECT_EQ(fenster->TabEuer->tabText(4), QStringLiteral("EÜR - SZE"));
    fenster->TabEuer->setCurrentIndex(4);
    EXPECT_TRUE(fenster->panelSZE->isVisible());
    EXPECT_FALSE(fenster->panelAnlage03->isVisible());
}

TEST_F(EuerFensterTest, EnteringAValueInPlaceStoresItAndTheTotalsFollow)
{
    oeffnen();
    // The page must be the current one, since isVisible is false for children of a hidden tab and
    // the button checks below would then prove nothing.
    fenster->TabEuer->setCurrentIndex(2);
    auto *edit = fenster->findChild<TQVREdit *>(QStringLiteral("Edit6006401"));
    ASSERT_TRUE(edit);
    // A line is locked until its change button is pressed. That button then gives way to the save
    // button, so the two are never shown together in the states checked here.
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(knopf(QStringLiteral("btnSpeichern6006401"))->isVisible());
    klick(knopf(QStringLiteral("btnAendern6006401")));
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(knopf(QStringLiteral("btnSpeichern6006401"))->isVisible());
    EXPECT_FALSE(knopf(QStringLiteral("btnAendern6006401"))->isVisible());
    // Selecting everything makes the typed text replace the old amount instead of being inserted
    // into it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1.234,50"));
    klick(knopf(QStringLiteral("btnSpeichern6006401")));
    EXPECT_TRUE(edit->isReadOnly());
    // The German notation is parsed with the point as thousands separator and the comma as decimal
    // sign.
    EXPECT_DOUBLE_EQ(gespeichert("6006401")->Betrag, 1234.50);
    // 1.000,00 - 119,00 + 1.234,50
    EXPECT_EQ(text("6006801"), QStringLiteral("2.115,50"));
    // The changed profit runs on through the later result lines, which must not keep the old
    // 881,00.
    EXPECT_EQ(text("6007002"), QStringLiteral("2.115,50"));
    EXPECT_EQ(text("6007202"), QStringLiteral("2.115,50"));

    // Typed and discarded: the amount as it was, nothing stored.
    klick(knopf(QStringLiteral("btnAendern6006401")));
    // Same steps as before, but left with the discard button: the 99 must reach neither the field
    // nor the database.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("99"));
    klick(knopf(QStringLiteral("btnVerwerfen6006401")));
    EXPECT_EQ(edit->text(), QStringLiteral("1.234,50"));
    EXPECT_DOUBLE_EQ(gespeichert("6006401")->Betrag, 1234.50);
}

// The database refuses the amount: the line stays open with what was typed,
// nothing is stored or counted; once the amount is allowed its save button
// stores it.
TEST_F(EuerFensterTest, RefusedInPlaceSaveKeepsTheLineOpenWithTheTypedAmount)
{
    // The trigger below names this exception, so it has to be created first.
    db.exec(QStringLiteral("CREATE EXCEPTION TEST_BETRAG_GESPERRT 'Betrag gesperrt'"));
    // Refuses exactly one amount. Opening the window and saving 250 later still work, and the
    // refusal comes from a real failed update rather than a simulated one.
    db.exec(QStringLiteral("CREATE TRIGGER TEST_KEIN_BETRAG FOR EUER_KONTO BEFORE UPDATE AS "
                           "BEGIN IF (NEW.BETRAG = 777) THEN EXCEPTION TEST_BETRAG_GESPERRT; END"));
    oeffnen();
    fenster->TabEuer->setCurrentIndex(2);
    auto *edit = fenster->findChild<TQVREdit *>(QStringLiteral("Edit6006401"));
    ASSERT_TRUE(edit);
    // Created after oeffnen so that the notice is not counted, and kept to the end of the test so
    // that a second box on the later save would show up in the count.
    MessageBoxAnswerer ok(QStringLiteral("&OK"));
    klick(knopf(QStringLiteral("btnAendern6006401")));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("777"));
    klick(knopf(QStringLiteral("btnSpeichern6006401")));
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_TRUE(ok.texts[0].startsWith(QStringLiteral("Die Datenbank hat die Änderung in der Tabelle EUER_KONTO abgelehnt")))
        << ok.texts[0].toStdString();
    EXPECT_FALSE(edit->isReadOnly());
    // The typed 777 survives in the field, while the stored amount, the sum held by the business
    // object and the displayed profit all stay as they were. A sum that had taken over the value
    // before the refusal would show 1.658,00.
    EXPECT_DOUBLE_EQ(edit->value(), 777.0);
    EXPECT_TRUE(knopf(QStringLiteral("btnSpeichern6006401"))->isVisible());
    EXPECT_FALSE(knopf(QStringLiteral("btnAendern6006401"))->isVisible());
    EXPECT_EQ(gespeichert("6006401")->Betrag, 0.0);
    EXPECT_EQ(EuerBO::getInstance()->getEuerSumme(QStringLiteral("6006401")), 0.0);
    EXPECT_EQ(text("6006801"), QStringLiteral("881,00"));

    // Allowed now, saved with its own button; OK closes and stores nothing more.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("250"));
    klick(knopf(QStringLiteral("btnSpeichern6006401")));
    // Still the one box from the refusal: the second save went through without a message.
    EXPECT_EQ(ok.texts.size(), 1) << ok.texts.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_DOUBLE_EQ(gespeichert("6006401")->Betrag, 250.0);
    klick(fenster->btnOK);
    EXPECT_FALSE(fenster->isVisible());
    // The window ends with 1 on OK and, as the next test shows, with 2 on the other ways out.
    EXPECT_EQ(fenster->result(), 1);
}

// Two lines open in place: OK stores both without a question; Escape, the
// close box and Abbrechen ask once for both: Ja stores both, Nein neither,
// Abbrechen keeps the window with both lines open as typed.
TEST_F(EuerFensterTest, OKStoresEveryOpenLineAndLeavingAsksOnceForAll)
{
    enum class Weg { OK, Escape, Schliessfeld, Abbrechen };
    // One row for each way of leaving combined with an answer. OK has no answer because no
    // question may appear.
    const struct
    {
        const char *name;
        Weg weg;
        const char *antwort;   // to the question, none for OK
        int ergebnis;          // 0: the window stays open
    } faelle[] = {
        {"OK", Weg::OK, nullptr, 1},
        {"Escape / Ja", Weg::Escape, "&Ja", 2},
        {"Escape / Nein", Weg::Escape, "&Nein", 2},
        {"Escape / Abbrechen", Weg::Escape, "Abbrechen", 0},
        {"Schließfeld / Ja", Weg::Schliessfeld, "&Ja", 2},
        {"Schließfeld / Nein", Weg::Schliessfeld, "&Nein", 2},
        {"Abbrechen / Ja", Weg::Abbrechen, "&Ja", 2},
        {"Abbrechen / Nein", Weg::Abbrechen, "&Nein", 2},
        {"Abbrechen / Abbrechen", Weg::Abbrechen, "Abbrechen", 0},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The database is shared by all cases. Without this reset the 55 and 66 stored by an
        // earlier case would still be there when a Nein case expects 0.
        EuerBO::getInstance()->betragSpeichern(QStringLiteral("6006401"), 0);
        EuerBO::getInstance()->betragSpeichern(QStringLiteral("6006601"), 0);
        oeffnen();
        fenster->TabEuer->setCurrentIndex(2);
        // Keyboard focus can only be given to a field in the active window.
        QApplication::setActiveWindow(fenster.get());
        const std::pair<const char *, const char *> zeilen[] = {{"6006401", "55"}, {"6006601", "66"}};
        // After the loop this is the field opened last, which has the focus and receives the
        // Escape key.
        TQVREdit *zuletzt = nullptr;
        for (const auto &[k, betrag] : zeilen) {
            zuletzt = fenster->findChild<TQVREdit *>(QStringLiteral("Edit") + QLatin1String(k));
            ASSERT_TRUE(zuletzt);
            // The first line stays open while the second is opened, so both hold unsaved amounts
            // when the window is left.
            klick(knopf(QStringLiteral("btnAendern") + QLatin1String(k)));
            zuletzt->setFocus();
            zuletzt->selectAll();
            QTest::keyClicks(zuletzt, QLatin1String(betrag));
        }
        // The callback returns this case's answer, and the texts it was asked are counted below.
        // Two open lines must lead to one question, not two.
        MessageBoxAnswerer frage([&](const QString &) { return QLatin1String(fall.antwort); }, QStringLiteral("OK"));
        switch (fall.weg) {
        case Weg::OK: klick(fenster->btnOK); break;
        case Weg::Escape: QTest::keyClick(zuletzt, Qt::Key_Escape); break;
        case Weg::Schliessfeld: fenster->close(); break;
        case Weg::Abbrechen: klick(fenster->btnAbbrechen); break;
        }
        EXPECT_EQ(frage.texts.size(), fall.antwort ? 1 : 0) << frage.texts.join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(fenster->isVisible(), fall.ergebnis == 0);
        // The result is checked only for a window that was closed; one kept open has not produced
        // a result yet.
        if (fall.ergebnis != 0) {
            EXPECT_EQ(fenster->result(), fall.ergebnis);
        }
        // OK and Ja store both lines. For Escape with Nein, for example, this is false and both
        // amounts must still be 0. The first condition settles the OK case, so its null answer
        // does not matter.
        const bool speichert = fall.weg == Weg::OK || QLatin1String(fall.antwort) == QLatin1String("&Ja");
        EXPECT_DOUBLE_EQ(gespeichert("6006401")->Betrag, speichert ? 55.0 : 0.0);
        EXPECT_DOUBLE_EQ(gespeichert("6006601")->Betrag, speichert ? 66.0 : 0.0);
        for (const auto &[k, betrag] : zeilen) {
            auto *edit = fenster->findChild<TQVREdit *>(QStringLiteral("Edit") + QLatin1String(k));
            // After Abbrechen as the answer both fields must still be editable and contain 55 and
            // 66. In the other cases the lines are locked again.
            EXPECT_EQ(edit->isReadOnly(), fall.ergebnis != 0) << k;
            if (fall.ergebnis == 0) {
                EXPECT_DOUBLE_EQ(edit->value(), QString::fromLatin1(betrag).toDouble()) << k;
            }
        }
        // The next case starts with a new window and therefore with no open lines.
        fenster.reset();
    }
}

// Amounts, entered or computed, are shown in cents, half to even on their
// decimal value, as the declaration and the printed form write them.
TEST_F(EuerFensterTest, AmountsAreShownInCentsByTheMoneyRule)
{
    // As a binary number 2.675 lies slightly below its decimal value, so rounding the double
    // directly would give 2,67. The rule works on the decimal value: a tie goes to the even digit,
    // 7 becomes 8, and 2,68 is shown.
    EuerBO::getInstance()->betragSpeichern(QStringLiteral("6006401"), 2.675);
    oeffnen();
    EXPECT_EQ(text("6006401"), QStringLiteral("2,68"));
    // 1.000,00 - 119,00 + 2,675
    EXPECT_EQ(text("6006801"), QStringLiteral("883,68"));

    fenster->TabEuer->setCurrentIndex(2);
    auto *edit = fenster->findChild<TQVREdit *>(QStringLiteral("Edit6006401"));
    ASSERT_TRUE(edit);
    // Each row is a tie. 0,015 goes up to 0,02 and the profit 881,015 to 881,02. -0,005 becomes
    // 0,00 without a minus sign, and 880,995 becomes 881,00. 0,025 stays at 0,02 because 2 is
    // even, and 881,025 becomes 881,02. Rounding half up would fail on the last row.
    const struct
    {
        const char *getippt, *zeile, *summe;
    } faelle[] = {{"0,015", "0,02", "881,02"}, {"-0,005", "0,00", "881,00"}, {"0,025", "0,02", "881,02"}};
    for (const auto &f : faelle) {
        klick(knopf(QStringLiteral("btnAendern6006401")));
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(f.getippt));
        klick(knopf(QStringLiteral("btnSpeichern6006401")));
        // Rounding affects the display only: the amount is stored with the digits that were typed.
        EXPECT_DOUBLE_EQ(gespeichert("6006401")->Betrag, QVRFormat::strToFloat(QLatin1String(f.getippt))) << f.getippt;
        EXPECT_EQ(text("6006401"), QLatin1String(f.zeile)) << f.getippt;
        EXPECT_EQ(text("6006801"), QLatin1String(f.summe)) << f.getippt;
    }
}

TEST_F(EuerFensterTest, LineDialogChangesAnAreaAssignment)
{
    oeffnen();
    fenster->TabEuer->setCurrentIndex(1);
    // Untick area I and keep it: the line and the totals lose the purchase.
    whenShown<TfrmEuerKonto>([](TfrmEuerKonto *dlg) {
        EXPECT_EQ(dlg->editEuerKontoKennzahl->text(), QStringLiteral("6004304"));
        EXPECT_EQ(dlg->editSumme->text(), QStringLiteral("100,00"));
        EXPECT_EQ(dlg->cdsDaten->recordCount(), 2); // 565 and 650
        // The area boxes are locked until the dialog is switched to editing.
        EXPECT_FALSE(dlg->chbIZuordnung->isEnabled());
        klick(dlg->btnAendern);
        klick(dlg->chbIZuordnung);
        // The sum follows the box at once, before anything is saved. It drops to zero because the
        // whole purchase is booked to area I.
        EXPECT_EQ(dlg->editSumme->text(), QStringLiteral("0,00"));
        klick(dlg->btnOK);
    });
    // This click returns only after the dialog has closed, so the checks below see the finished
    // state. The callback above had to be registered before it.
    klick(knopf(QStringLiteral("btnAendern6004304")));
    EXPECT_EQ(gespeichert("6004304")->IZuordnung, 0);
    EXPECT_EQ(text("6004304"), QStringLiteral("0,00"));
    // Only the 19,00 input tax remains; its line does not depend on the area box of the
    // advertising line.
    EXPECT_EQ(text("6005301"), QStringLiteral("19,00"));

    // Ticked again and left with Abbrechen: stored and shown as before.
    whenShown<TfrmEuerKonto>([](TfrmEuerKonto *dlg) {
        klick(dlg->btnAendern);
        klick(dlg->chbIZuordnung);
        EXPECT_EQ(dlg->editSumme->text(), QStringLiteral("100,00"));
        // Set up just before leaving, so the count covers the question about unsaved changes
        // alone.
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        klick(dlg->btnAbbrechen);
        EXPECT_EQ(nein.texts.size(), 1);
    });
    klick(knopf(QStringLiteral("btnAendern6004304")));
    EXPECT_EQ(gespeichert("6004304")->IZuordnung, 0);
    // The dialog had already recalculated with the ticked box. The line held by the business
    // object must be back at the stored value too, or later sums would include the purchase again.
    EXPECT_EQ(EuerBO::getInstance()->getEuerKonto(QStringLiteral("6004304"))->IZuordnung, 0);
    EXPECT_EQ(text("6004304"), QStringLiteral("0,00"));
}

// The database refuses the new assignment: Speichern and OK keep the dialog
// open and editing with the box as ticked; Abbrechen, answered Nein, puts
// the stored one back.
TEST_F(EuerFensterTest, RefusedLineDialogSaveKeepsTheDialogOpen)
{
    db.exec(QStringLiteral("CREATE EXCEPTION TEST_ZUORDNUNG_GESPERRT 'Zuordnung gesperrt'"));
    db.exec(QStringLiteral("CREATE TRIGGER TEST_KEINE_ZUORDNUNG FOR EUER_KONTO BEFORE UPDATE AS BEGIN "
                           "IF (NEW.KENNZAHL = '6004304' AND NEW.I_ZUORDNUNG = 0) THEN EXCEPTION TEST_ZUORDNUNG_GESPERRT; END"));
    oeffnen();
    fenster->TabEuer->setCurrentIndex(1);
    // Counted outside the callback: if the dialog never appeared, the number would stay 0 and the
    // check at the end would fail.
    int meldungen = 0;
    whenShown<TfrmEuerKonto>([&](TfrmEuerKonto *dlg) {
        // the refusals; Nein to the question of Abbrechen
        MessageBoxAnswerer ok([](const QString &text) {
            // Two kinds of box come up here. The question about unsaved changes is recognised by
            // its wording and gets Nein; the refusals are confirmed with OK.
            return text.contains(QStringLiteral("noch nicht gespeichert")) ? QStringLiteral("&Nein") : QStringLiteral("&OK");
        });
        klick(dlg->btnAendern);
        klick(dlg->chbIZuordnung);
        // Both buttons try to save and must end in the same state. The second pass also shows that
        // a refused save can be repeated.
        for (TQVRButton *b : {dlg->btnSpeichern, dlg->btnOK}) {
            klick(b);
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_TRUE(dlg->editing);
            EXPECT_TRUE(dlg->chbIZuordnung->isEnabled());
            EXPECT_FALSE(dlg->chbIZuordnung->isChecked());
            EXPECT_TRUE(dlg->btnSpeichern->isEnabled());
            EXPECT_EQ(dlg->editSumme->text(), QStringLiteral("0,00"));
        }
        // Taken before Abbrechen is clicked, so its question is not counted with the two refusals.
        meldungen = int(ok.texts.size());
        EXPECT_EQ(gespeichert("6004304")->IZuordnung, 1);
        klick(dlg->btnAbbrechen);
    });
    klick(knopf(QStringLiteral("btnAendern6004304")));
    EXPECT_EQ(meldungen, 2);
    EXPECT_EQ(EuerBO::getInstance()->getEuerKonto(QStringLiteral("6004304"))->IZuordnung, 1);
    EXPECT_EQ(text("6004304"), QStringLiteral("100,00"));
    EXPECT_EQ(text("6005301"), QStringLiteral("119,00"));
}

TEST_F(EuerFensterTest, MappingDialogMovesAnAccountToAnotherLine)
{
    oeffnen();
    fenster->TabEuer->setCurrentIndex(1);
    // Selects the entries that begin with the given text. The space and colon after the number
    // matter: a bare 650 would also match a longer number starting with it. With no match nothing
    // is selected, and the checks after the move fail.
    const auto waehlen = [](QListWidget *l, const QString &anfang) {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().startsWith(anfang))
                l->item(i)->setSelected(true);
    };
    // Out of the advertising line ...
    whenShown<TfrmEuerKonto>([&](TfrmEuerKonto *dlg) {
        // Registered from within the first dialog's callback, because the second dialog opens on
        // top while the first is still running.
        whenShown<TfrmEUERKontoZuordnung>([&](TfrmEUERKontoZuordnung *z) {
            for (int i = 0; i < z->listAndereKonten->count(); ++i) {
                // The account number is the part of the entry before the first blank.
                const int nr = z->listAndereKonten->item(i)->text().section(QLatin1Char(' '), 0, 0).toInt();
                EXPECT_TRUE((nr >= 200 && nr <= 899) || nr == 990) << nr;
            }
            waehlen(z->listZugeordnetKonten, QStringLiteral("650 :"));
            klick(z->sbtRemoveOne);
            // The move is only noted in this list for now; the line dialog shows its effect after
            // OK.
            EXPECT_EQ(z->iRemovedMapList.count(), 1);
            klick(z->btnOK);
        });
        klick(dlg->QVRButton4);
        // Of the two accounts on the line only 565 is left.
        EXPECT_EQ(dlg->cdsDaten->recordCount(), 1);
        EXPECT_EQ(dlg->editSumme->text(), QStringLiteral("0,00"));
        klick(dlg->btnOK);
    });
    klick(knopf(QStringLiteral("btnAendern6004304")));
    EXPECT_EQ(text("6004304"), QStringLiteral("0,00"));

    // ... into the office line; moved there and back first, which stores nothing twice.
    whenShown<TfrmEuerKonto>([&](TfrmEuerKonto *dlg) {
        whenShown<TfrmEUERKontoZuordnung>([&](TfrmEUERKontoZuordnung *z) {
            waehlen(z->listAndereKonten, QStringLiteral("650 :"));
            klick(z->sbtAddOne);
            waehlen(z->listZugeordnetKonten, QStringLiteral("650 :"));
            klick(z->sbtRemoveOne);
            // Adding and removing the same account cancel each other out. If either list kept an
            // entry, OK would carry out a change that is no longer wanted.
            EXPECT_TRUE(z->iNeuMapList.isEmpty());
            EXPECT_TRUE(z->iRemovedMapList.isEmpty());
            // Selected again because the account has moved back to the other list in the meantime.
            waehlen(z->listAndereKonten, QStringLiteral("650 :"));
            klick(z->sbtAddOne);
            klick(z->btnOK);
        });
        klick(dlg->QVRButton4);
        EXPECT_EQ(dlg->editSumme->text(), QStringLiteral("100,00"));
        klick(dlg->btnOK);
    });
    klick(knopf(QStringLiteral("btnAendern6004801")));
    EXPECT_EQ(text("6004801"), QStringLiteral("100,00"));
    EXPECT_EQ(text("6005301"), QStringLiteral("119,00"));
    // Exactly one mapping: the one to the advertising line is gone, and the detour has not created
    // a duplicate.
    EXPECT_EQ(EuerBO::getInstance()->getEuerKontoMapListe(650, kVerein).count(), 1);
}

TEST_F(EuerFensterTest, ResetAsksFirst)
{
    // The amount is set through the business object before the window opens, so it is on display
    // when the reset is tried.
    auto l = EuerBO::getInstance()->getEuerKonto(QStringLiteral("6006401"));
    l->Betrag = 500;
    EuerBO::getInstance()->updateEuerKonto(l);
    oeffnen();
    {
        // The inner block ends this answerer before the one that says Ja takes over.
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        klick(fenster->btnzuruecksetzen);
        EXPECT_EQ(nein.texts.size(), 1);
    }
    EXPECT_DOUBLE_EQ(gespeichert("6006401")->Betrag, 500.0);
    EXPECT_EQ(text("6006401"), QStringLiteral("500,00"));
    {
        MessageBoxAnswerer ja(QStringLiteral("&Ja"));
        klick(fenster->btnzuruecksetzen);
    }
    // After Ja both the stored amount and the field are back to zero; the open window refreshes
    // itself.
    EXPECT_EQ(gespeichert("6006401")->Betrag, 0.0);
    EXPECT_EQ(text("6006401"), QStringLiteral("0,00"));
}

TEST_F(EuerFensterTest, WheelScrollsThePageAndShiftScrollsSideways)
{
    oeffnen();
    // Smaller than the page on purpose, so that there is something to scroll in both directions.
    fenster->resize(700, 500);
    fenster->TabEuer->setCurrentIndex(1);
    QScrollBar *v = fenster->scbEUER->verticalScrollBar();
    QScrollBar *h = fenster->scbEUER->horizontalScrollBar();
    // The scroll ranges are known only after layout. Turning the wheel earlier would leave both
    // bars at 0.
    QTRY_VERIFY(v->maximum() > 0 && h->maximum() > 0);
    // Sends one wheel event straight to the viewport. The turn is passed as an angle on the
    // vertical axis, where -120 is one notch downwards; the pixel delta stays empty.
    const auto drehen = [&](int delta, Qt::KeyboardModifiers mod) {
        QWheelEvent e(QPointF(50, 50), fenster->scbEUER->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, mod, Qt::NoScrollPhase, false);
        QApplication::sendEvent(fenster->scbEUER->viewport(), &e);
    };
    drehen(-120, Qt::NoModifier);
    EXPECT_GT(v->value(), 0);
    const int unten = v->value();
    drehen(120, Qt::NoModifier);
    EXPECT_LT(v->value(), unten);
    // The same vertical turn as before: only the Shift key sends it to the horizontal bar.
    drehen(-120, Qt::ShiftModifier);
    EXPECT_GT(h->value(), 0);
}

TEST_F(EuerFensterTest, InfoDialogStoresAChangedChoiceAfterAsking)
{
    // Serves as a marker: a reset of the lines would wipe out the 500, so its survival shows that
    // none took place.
    auto l = EuerBO::getInstance()->getEuerKonto(QStringLiteral("6006401"));
    l->Betrag = 500;
    EuerBO::getInstance()->updateEuerKonto(l);
    // Unchanged boxes: nothing stored, values kept.
    whenShown<TfrmEUERInfo>([](TfrmEUERInfo *dlg) {
        EXPECT_TRUE(dlg->chbIBereich->isChecked());
        EXPECT_FALSE(dlg->btnAbbrechen->isVisible());
        klick(dlg->btnOK);
    });
    // DOIT runs the dialog modally and returns its result, 1 for OK.
    EXPECT_EQ(TfrmEUERInfo::DOIT(), 1);
    EXPECT_DOUBLE_EQ(gespeichert("6006401")->Betrag, 500.0);

    // V dropped: asked, stored, every line reset.
    MessageBoxAnswerer ja(QStringLiteral("&Ja"));
    whenShown<TfrmEUERInfo>([](TfrmEUERInfo *dlg) {
        klick(dlg->chbVBereich);
        klick(dlg->btnOK);
    });
    EXPECT_EQ(TfrmEUERInfo::DOIT(), 1);
    EXPECT_EQ(ja.texts.size(), 1);
    // Read again through the business object to check the stored choice rather than the state of
    // the dialog.
    EXPECT_EQ(VereinBO::getInstance()->getVerein(kVerein)->Stammdaten->IsEuerVZugeordnet, 0);
    EXPECT_EQ(gespeichert("6006401")->Betrag, 0.0);
    EXPECT_EQ(gespeichert("6004304")->VZuordnung, 0);
    EXPECT_EQ(gespeichert("6004304")->IZuordnung, 1);
}

// Before the club chose the statement's areas (as a new club-year is) the
// statement would count the expenses of the lines' own areas but no income:
// neither the print centre nor the window computes it, both say why. Once
// area I is chosen the printed form shows what the window shows: income
// 1.000,00 (small business, tax-free), expenses 100,00 net plus 19,00 input
// tax, profit 881,00.
TEST_F(EuerFensterTest, NoStatementBeforeAnAreaIsChosenThenThePrintShowsWhatTheWindowShows)
{
    // The full text is compared, so the print centre and the window must give exactly the same
    // reason.
    const QString grund = QStringLiteral("Die Einnahmenüberschussrechnung kann noch nicht berechnet werden: Für sie ist "
                                         "noch kein Vereinsbereich gewählt.\nBitte wählen Sie die Vereinsbereiche im "
                                         "Fenster „EÜR Info“ (Elster, „EÜR - Einnahmenüberschussrechnung“).");
    bereiche(0, 0, 0, 0);
    // One print centre serves the whole test: the tile that is refused now has to work later,
    // after an area has been chosen.
    TfrmDrucken drucken;
    drucken.show();
    for (const char *kachel : {"btnAnlageEUERAutomatik", "btnAnlageAVEUERAutomatik"}) {
        MessageBoxAnswerer ok(QStringLiteral("&OK"));
        druckKachel(drucken, kachel);
        ASSERT_EQ(ok.texts, QStringList{grund}) << kachel;
        ASSERT_TRUE(TfrmAuswertung::instance());
        // The report window exists but holds no report, so the refusal came before one was built.
        EXPECT_EQ(TfrmAuswertung::instance()->reportForm(), nullptr) << kachel;
    }
    {
        MessageBoxAnswerer ok(QStringLiteral("&OK"));
        bool gezeigt = false;
        // A guard for the failure case: should the window open after all, it is closed at once.
        // Otherwise DoIt would wait for a user and the test would hang.
        WheneverShown<TfrmEUER> wache([&](TfrmEUER *f) {
            gezeigt = true;
            f->reject();
        });
        // The refusal returns 2, the same result as leaving the window without OK.
        EXPECT_EQ(TfrmEUER::DoIt(), 2);
        EXPECT_FALSE(gezeigt);
        EXPECT_EQ(ok.texts, QStringList{grund});
    }

    // area I chosen in the hint dialog: asked, stored, the lines follow it
    {
        MessageBoxAnswerer ja([](const QString &) { return QStringLiteral("&Ja"); }, QStringLiteral("&OK"));
        whenShown<TfrmEUERInfo>([](TfrmEUERInfo *dlg) {
            klick(dlg->chbIBereich);
            klick(dlg->btnOK);
        });
        EXPECT_EQ(TfrmEUERInfo::DOIT(), 1);
    }
    oeffnen();
    EXPECT_TRUE(hinweis.startsWith(QStringLiteral("Hinweis zur EÜR 2015")));   // the notice only
    // The texts are copied while the window exists, because it is destroyed before the form is
    // printed and compared.
    QHash<QString, QString> imFenster;
    for (TQVREdit *e : fenster->findChildren<TQVREdit *>())
        if (e->objectName().startsWith(QStringLiteral("Edit")))
            imFenster.insert(e->objectName(), e->text());
    fenster.reset();
    // The amounts that must not be zero. The two sums appear a second time in the lines that lead
    // to the profit, 1.000,00 - 119,00 = 881,00, which is then carried into the result lines.
    const QHash<QString, QString> erwartet{{"Edit6000101", "1.000,00"}, {"Edit6000201", "1.000,00"},
                                           {"Edit6001201", "1.000,00"}, {"Edit6004304", "100,00"},
                                           {"Edit6005001", "19,00"},    {"Edit6005301", "119,00"},
                                           {"Edit6005501", "1.000,00"}, {"Edit6005601", "119,00"},
                                           {"Edit6006801", "881,00"},   {"Edit6007002", "881,00"},
                                           {"Edit6007202", "881,00"}};
    for (auto it = erwartet.begin(); it != erwartet.end(); ++it)
        EXPECT_EQ(imFenster.value(it.key()), it.value()) << it.key().toStdString();

    druckKachel(drucken, "btnAnlageEUERAutomatik");
    // The cast gives null when another kind of report, or none, is loaded.
    auto *anlage = dynamic_cast<TfrmEUERAnlage *>(TfrmAuswertung::instance()->reportForm());
    ASSERT_TRUE(anlage);
    // The values of the form are available only after the report has been generated.
    anlage->Report()->generate();
    int felder = 0;
    for (const char *teil : {"ANLAGE1", "ANLAGE2", "ANLAGE3"})
        for (const QString &k : TfrmEUERFormular::felder(QLatin1String(teil))) {
            const QString name = QStringLiteral("Edit") + k;
            // Every field of the printed form needs a counterpart in the window; a missing one
            // would otherwise look like an empty amount.
            ASSERT_TRUE(imFenster.contains(name)) << name.toStdString();
            // the window shows 0,00 where the form stays empty
            const QString gezeigt = imFenster.value(name) == QLatin1String("0,00") ? QString() : imFenster.value(name);
            EXPECT_EQ(anlage->werte().value(name), gezeigt) << name.toStdString();
            felder += !gezeigt.isEmpty();
        }
    // The form has exactly as many filled fields as expected amounts. This catches a surplus
    // amount that window and form might both show.
    EXPECT_EQ(felder, erwartet.size());
}

// Line 33 takes the asset register's depreciation times the statement's
// share, and so does the asset annex: a movable asset (number 500) with
// 73,32 depreciation, the club's assets half in area I and half in W, the
// statement of W only: 36,66 on both pages, printed and shown.
TEST_F(EuerFensterTest, AssetPageAndLine33ShowTheSameShare)
{
    InventarBO *ib = InventarBO::getInstance();
    auto inv = std::make_shared<InventarDTO>();
    inv->ID = ib->getInventarID(kVerein);
    inv->Nummer = 500;
    inv->TeilNr = 1;
    // The purchase price is shown by its share as well: half of 366,60 is the 183,30 checked
    // below.
    inv->ABetrag = 366.60;
    inv->Abschreibung = 73.32;
    inv->InventarAltID = -1;
    inv->VereinID = kVerein;
    ib->insertInventar(inv);
    // Set before bereiche is called, whose update stores the percentages together with the areas.
    // The statement covers W alone, so the share is 50 percent: 73,32 x 0,5 = 36,66.
    QVRVerein->Stammdaten->IProzent = 50;
    QVRVerein->Stammdaten->WProzent = 50;
    bereiche(0, 0, 0, 1);
    // Follows the change of areas so that the lines take over the new choice before the window is
    // opened.
    EuerBO::getInstance()->zuruecksetzen();
    oeffnen();
    EXPECT_EQ(text("6002101"), QStringLiteral("36,66"));
    EXPECT_EQ(text("6007361"), QStringLiteral("36,66"));
    EXPECT_EQ(text("6007372"), QStringLiteral("36,66"));
    EXPECT_EQ(text("6007353"), QStringLiteral("183,30"));
    fenster.reset();

    TfrmDrucken drucken;
    drucken.show();
    druckKachel(drucken, "btnAnlageAVEUERAutomatik");
    auto *aveuer = dynamic_cast<TfrmEUERInventar *>(TfrmAuswertung::instance()->reportForm());
    ASSERT_TRUE(aveuer);
    aveuer->Report()->generate();
    EXPECT_EQ(aveuer->werte().value("Edit6007361"), QStringLiteral("36,66"));
    EXPECT_EQ(aveuer->werte().value("Edit6007372"), QStringLiteral("36,66"));
    // The second tile loads its report into the same report window, so the form has to be fetched
    // again; the earlier pointer is not used after this.
    druckKachel(drucken, "btnAnlageEUERAutomatik");
    auto *anlage = dynamic_cast<TfrmEUERAnlage *>(TfrmAuswertung::instance()->reportForm());
    ASSERT_TRUE(anlage);
    anlage->Report()->generate();
    EXPECT_EQ(anlage->werte().value("Edit6002101"), QStringLiteral("36,66"));
}

} // namespace
