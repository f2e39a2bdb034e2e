/*
 * Checks the questions asked before a booking, a donation receipt or a club-year is deleted. The
 * fixture creates a club-year in a database of its own, and its helpers insert records directly
 * through the business objects. The tests then open the real windows, click delete and answer the
 * message box, once with the Enter key and once with Ja. Afterwards they count the stored records
 * again to see whether anything was deleted.
 */
#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"
#include "VereinAnlegen.h"
#include "ShellTestSupport.h"

#include "app/U_Vereinsverwalten.h"
#include "app/buchung/U_Buchung.h"
#include "app/spenden/U_Spend.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_SpendQuittung.h"
#include "data/DTO_Verein.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kVerein = 15345679;

// Month first, then day, always in 2015, the fixture's club-year: tag(1, 2) is 2 January.
QVRFormat::TDateTime tag(int m, int t) { return QVRFormat::fromQDate(QDate(2015, m, t)); }

// db is declared before umgebung and so outlives it; TearDown also releases umgebung explicitly
// while the database still exists.
class LoeschFragenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        QVRVerein = vereinAnlegen(kVerein, 2015, QStringLiteral("Turnverein Süd"));
        TfrmBuchung::dialoge() = {};
    }

    void TearDown() override
    {
        TfrmBuchung::dialoge() = {};
        umgebung.reset();
    }

    // Inserts a booking on cash account 100 and returns its ID, so that a receipt can be linked to
    // it.
    int buchung(int gKonto, double betrag)
    {
        BuchungBO *bo = BuchungBO::getInstance();
        auto b = std::make_shared<BuchungDTO>();
        b->ID = bo->getNextBuchungID(kVerein);
        // The day follows from the bookings already stored: the first is dated 1 January, the
        // second 2 January. Later bookings thus sort after earlier ones, up to 31 in a test, where
        // January ends.
        b->Datum = tag(1, 1 + bo->getBuchungList(kVerein).count());
        b->Betrag = betrag;
        b->GKontoNr = gKonto;
        b->FKontoNr = 100;
        b->SKontoNR = 0;
        b->FBuchungID = -1;
        b->InventarID = -1;
        b->InventarZweck = -1;
        b->SpendenQuittungID = -1;
        b->VereinID = kVerein;
        bo->insertBuchung(b);
        return b->ID;
    }

    // Links the receipt to the booking through BuchungID only; the booking's own SpendenQuittungID
    // stays -1.
    int quittung(int buchungId)
    {
        SpendBO *spenden = SpendBO::getInstance();
        auto q = std::make_shared<SpendQuittungDTO>();
        q->ID = spenden->getNextSpendQuittungID(kVerein);
        q->SpendArt = 1;
        q->Datum = tag(3, 3);
        q->Betrag = 50;
        q->BuchungID = buchungId;
        q->SpenderID = 1;
        q->VereinID = kVerein;
        spenden->insertSpendQuittung(q);
        return q->ID;
    }

    int anzahlBuchungen() { return BuchungBO::getInstance()->getBuchungList(kVerein).count(); }
    int anzahlQuittungen() { return SpendBO::getInstance()->getSpendQuittungListe(kVerein).count(); }

    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
};

// Every question whose Ja deletes something answers Enter with Nein: the
// focus rests on Nein, and nothing is deleted.
TEST_F(LoeschFragenTest, EnterAnswersEveryDeleteQuestionWithNo)
{
    buchung(999, 1000);
    const int spende = buchung(210, 50);
    quittung(spende);

    // Each case pairs the question expected first with a function that opens the window and
    // triggers the deletion. The cases share one set of records, which works because none of them
    // may delete anything.
    const struct
    {
        const char *frage;
        std::function<void()> loeschen;
    } faelle[] = {
        {"Wollen Sie die gewählte Buchung löschen ?",
         [] {
             TfrmBuchung f;
             f.iFKonto = BuchungBO::getInstance()->getKontoByNummer(kVerein, 100);
             showActive(f);
             // Moves to the donation, the later of the two bookings, so the opening entry against
             // 999 is not the one chosen.
             f.cdsDaten->last();
             QTest::mouseClick(f.btnLoeschen, Qt::LeftButton);
         }},
        {"Wollen Sie die ausgewählte Spendenquittung  mit den eingebenen Daten löschen?",
         [] {
             // Waits for the window that DoID opens below; it also closes it, so that the call
             // returns.
             whenShown<TfrmSpend>([](TfrmSpend *w) {
                 QTest::mouseClick(w->btnQuittungLoeschen, Qt::LeftButton);
                 QTest::mouseClick(w->btnEnden, Qt::LeftButton);
             });
             TfrmSpend::DoID(-1);
         }},
        {"Falls Sie dieses Jahr löschen, gehen die aktuellen Daten verloren.\n"
         "Wollen Sie die ausgewählten Vereinsdaten wirklich löschen?",
         [] {
             whenShown<TfrmVereinsverwalten>([](TfrmVereinsverwalten *dlg) {
                 dlg->btnLoeschen->click();
                 dlg->btnAbbrechen->click();
             });
             std::shared_ptr<VereinDTO> gewaehlt;
             TfrmVereinsverwalten::DoIt(gewaehlt);
         }},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.frage);
        // A new one for each case, created before the question appears, so the recorded texts and
        // buttons belong to this case alone.
        EnterTaste enter;
        fall.loeschen();
        // first() must not be called on an empty list, so a missing question ends the test here.
        ASSERT_FALSE(enter.texte.isEmpty());
        EXPECT_EQ(enter.texte.first(), QString::fromUtf8(fall.frage));
        EXPECT_EQ(enter.gedrueckt.first(), QStringLiteral("&Nein"));
        // The full counts are checked after every case: the opening entry and the donation, and
        // the one receipt.
        EXPECT_EQ(anzahlBuchungen(), 2);
        EXPECT_EQ(anzahlQuittungen(), 1);
        EXPECT_TRUE(VereinBO::getInstance()->getVerein(kVerein));
    }
}

// Ja still deletes: the default moved, not the answer.
TEST_F(LoeschFragenTest, YesStillDeletesTheBooking)
{
    buchung(999, 1000);
    buchung(620, -20);
    MessageBoxAnswerer ja(QStringLiteral("&Ja"));
    TfrmBuchung f;
    f.iFKonto = BuchungBO::getInstance()->getKontoByNummer(kVerein, 100);
    showActive(f);
    f.cdsDaten->last();
    QTest::mouseClick(f.btnLoeschen, Qt::LeftButton);
    // Exactly one question was asked, and after its Ja only the opening entry remains.
    EXPECT_EQ(ja.texts, QStringList{QStringLiteral("Wollen Sie die gewählte Buchung löschen ?")});
    EXPECT_EQ(anzahlBuchungen(), 1);
}

} // namespace
