// A treasurer's year through the main window: an asset bought with a
// booking, its depreciation seen in the register, a money donation receipt
// for a new donor, and the asset sold in the next club-year.

#include "ProgrammOrdner.h"
#include "ShellTestSupport.h"
#include "buchung/BuchungTestSupport.h"

#include "app/U_HauptDialog.h"
#include "app/U_Register.h"
#include "app/buchung/U_Buchung.h"
#include "app/buchung/U_BuchungInfo.h"
#include "app/buchung/U_Finanzkonten.h"
#include "app/inventar/U_Inventar.h"
#include "app/inventar/U_Inventarliste.h"
#include "app/spenden/U_Spend.h"
#include "app/spenden/U_Spender.h"
#include "app/spenden/U_SpenderList.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRSpeedButton.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Inventar.h"
#include "data/DTO_SpendQuittung.h"
#include "data/DTO_Spender.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/format/QVRFormat.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Clicks as the mouse would. The button must be enabled, because a click on a disabled one has no
// effect and the test would fail later in a less clear place. A failed assertion leaves only this
// function; the caller goes on without the click.
void klick(TQVRButton *b)
{
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// Gives each test an empty program folder and a handler that confirms booking summaries. The
// helpers drive bookings through the real windows and read the results back through the business
// objects.
class JahresablaufTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QVRVerein.reset();
        ASSERT_TRUE(ordner.anlegen());
        // A rejected field entry becomes a test failure that carries the field's message.
        DBControls::setErrorHandler(
            [](QWidget *, const QString &text) { ADD_FAILURE() << "Feldfehler: " << text.toStdString(); });
    }
    void TearDown() override
    {
        // The window is destroyed first, while the current club is still set; only then are the
        // globals cleared for the next test.
        window.reset();
        TfrmBuchung::dialoge() = {};
        QVRVerein.reset();
    }

    // The cash account 100 opened with 2.000,00 (its opening dialog has tests of its own).
    void kasseEroeffnen(int verein)
    {
        // QVRVerein must already be set, since the opening is dated 1 January of its register
        // year. Opening takes two steps: the account's Status is emptied, and the balance is
        // booked against account 999, which buchungen() later uses to leave this entry out.
        BuchungBO *bo = BuchungBO::getInstance();
        auto konto = bo->getKontoByNummer(verein, 100);
        konto->Status.clear();
        bo->updateKonto(konto);
        auto b = std::make_shared<BuchungDTO>();
        b->ID = bo->getNextBuchungID(verein);
        b->Datum = QVRFormat::fromQDate(QDate(QVRVerein->RegisterJahr, 1, 1));
        b->Betrag = 2000;
        b->GKontoNr = 999;
        b->FKontoNr = 100;
        // -1 in the link fields means that no other booking, asset or receipt belongs to this one.
        b->FBuchungID = -1;
        b->InventarID = -1;
        b->InventarZweck = -1;
        b->SpendenQuittungID = -1;
        b->VereinID = verein;
        bo->insertBuchung(b);
    }

    // Main window -> bookings -> cash account 100 -> the booking window, where act books.
    void buchen(const std::function<void(TfrmBuchung *)> &act)
    {
        // Each handler is registered before the click that opens its window, the inner one from
        // within the outer. They hold references to locals, so they have to run before this method
        // returns. gebucht shows that the booking window was reached; an assertion that fails
        // inside act ends act alone and still leaves gebucht true.
        bool gebucht = false;
        whenShown<TfrmFinanzkonten>([&](TfrmFinanzkonten *liste) {
            ASSERT_TRUE(liste->cdsDaten->locate(QStringLiteral("NUMMER"), 100));
            whenShown<TfrmBuchung>([&](TfrmBuchung *f) {
                act(f);
                gebucht = true;
                klick(f->btnAbbrechen);
            });
            liste->btnOK->click();
        });
        // click() does nothing on a disabled button, so the state is checked first.
        ASSERT_TRUE(window->btnBuchhaltung->isEnabled());
        window->btnBuchhaltung->click();
        ASSERT_TRUE(gebucht);
    }

    // The bookings made by the test itself: opening entries against 999 and rows with IsInfo 1 are
    // left out.
    QList<std::shared_ptr<BuchungDTO>> buchungen(int verein)
    {
        QList<std::shared_ptr<BuchungDTO>> result;
        const TDTOList<BuchungDTO> liste = BuchungBO::getInstance()->getBuchungList(verein);
        for (int i = 0; i < liste.count(); ++i) {
            const auto &b = liste.object(i);
            if (b->GKontoNr != 999 && b->IsInfo != 1)
                result << b;
        }
        // Ordered by ID so that callers can rely on positions: for 2015 the purchase is at 0 and
        // the donation at 1.
        std::sort(result.begin(), result.end(), [](const auto &x, const auto &y) { return x->ID < y->ID; });
        return result;
    }

    // Declared before window, so the folder is destroyed after it.
    TProgrammOrdner ordner;
    std::unique_ptr<TfrmHauptDialog> window;
    // Every save's summary is confirmed with "Buchen".
    WheneverShown<TfrmBuchungInfo> buchenBestaetigen{[](TfrmBuchungInfo *info) {
        // The zero timer puts the click off until the event loop runs again, after this handler
        // has returned. With the button as its context, the timer is dropped if the button is
        // destroyed first.
        QTimer::singleShot(0, info->btnBuchen, [info] { info->btnBuchen->click(); });
    }};
};

TEST_F(JahresablaufTest, AssetBoughtDepreciatedAndSoldNextYearAndAReceiptForANewDonor)
{
    // The club-year 2015, made in the new-club dialog the empty program opens.
    {
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        // Registered before the main window is constructed, because its start on an empty database
        // opens the new-club dialog.
        vereinImNaechstenRegister(QStringLiteral("TSV"));
        window = std::make_unique<TfrmHauptDialog>();
        ASSERT_TRUE(window->startErfolgreich());
    }
    const int jahr2015 = QVRVerein->ID;
    kasseEroeffnen(jahr2015);

    // Bought on 1 July: a notebook for 1.200,00 without input tax; then a money
    // donation of 150,00 with a receipt for a donor entered on the way.
    double abschreibungImFenster = -1;
    buchen([&](TfrmBuchung *f) {
        // The date is typed day first without a year: "0107" is 1 July.
        neueBuchung(*f, "1", "0107", "-1200", "990");
        // With 0 here no tax is split off, so the asset carries the full 1.200,00.
        tippen(f->editSKonto, "0");
        tippen(f->editBemerkung, "Notebook Vorstand");
        // Saving the booking opens the asset list, and its OK opens the asset window, so both
        // handlers stand ready before btnSpeichern is clicked.
        whenShown<TfrmInventarliste>([&](TfrmInventarliste *l) {
            whenShown<TfrmInventar>([&](TfrmInventar *w) {
                tippen(w->editNummer, "220");
                // Read after the number has been typed, since 220 decides the depreciation term.
                // The start value -1 would fail the later check if this line were never reached.
                abschreibungImFenster = w->cdsDaten->fieldByName(QStringLiteral("ABSCHREIBUNG"))->asFloat();
                klick(w->btnOK);
            });
            klick(l->btnOK);   // a new asset
        });
        klick(f->btnSpeichern);
        ASSERT_FALSE(f->editing);

        // Created after the purchase has been saved, so its Ja answers questions of the donation
        // only.
        MessageBoxAnswerer ja(QStringLiteral("&Ja"));
        neueBuchung(*f, "2", "0309", "150", "211");
        tippen(f->editBemerkung, "Spende Jugendarbeit");
        whenShown<TfrmSpend>([](TfrmSpend *q) {
            whenShown<TfrmSpenderListe>([](TfrmSpenderListe *l) {
                whenShown<TfrmSpender>([](TfrmSpender *s) {
                    klick(s->btnNeu);
                    tippen(s->editName, "Kruse");
                    tippen(s->editVorname, "Lena");
                    tippen(s->editPLZ, "54321");
                    tippen(s->editHausnummer, "7");
                    tippen(s->editOrt, "Neustadt");
                    klick(s->btnOK);
                    // If OK leaves the donor window open, it is closed here, so that the click on
                    // btnSpender can return to the list.
                    if (s->isVisible())
                        s->done(2);
                });
                klick(l->btnSpender);
                // Checks that the new donor has reached the list and also makes that row the
                // current one, which the following OK takes over into the receipt.
                EXPECT_TRUE(l->cdsDaten->locate(QStringLiteral("NAME"), QStringLiteral("Kruse")));
                klick(l->btnOK);
            });
            klick(q->btnSpender);
            klick(q->btnOK);
        });
        klick(f->btnSpeichern);
        EXPECT_FALSE(f->editing) << ja.texts.join("|").toStdString();
    });

    // 220 EDV-Hardware: 3 years linear; July to December are 6 of 36 months:
    // 1.200,00 / 36 * 6 = 200,00, book value at the year's end 1.000,00.
    EXPECT_EQ(QVRFormat::cents(abschreibungImFenster), 20000);
    InventarBO *inventar = InventarBO::getInstance();
    const auto kauf = buchungen(jahr2015);
    ASSERT_EQ(kauf.size(), 2);
    // A purchase is stored with InventarZweck 1, the sale further down with 4.
    EXPECT_EQ(kauf[0]->InventarZweck, 1);
    // Amounts are compared in whole cents, so binary rounding of the doubles does not matter:
    // -1.200,00 becomes -120000.
    EXPECT_EQ(QVRFormat::cents(kauf[0]->InventarBetrag), -120000);
    const auto gut = inventar->getInventar(jahr2015, kauf[0]->InventarID);
    ASSERT_TRUE(gut);
    EXPECT_EQ(gut->Nummer, 220);
    EXPECT_EQ(gut->Beschreibung, QStringLiteral("Notebook Vorstand"));

    // The register from the main window shows the year's depreciation.
    bool gesehen = false;
    // The stored asset is looked at again through the register: 1.200,00 less 200,00 leaves
    // 1.000,00 in E_BETRAG. gesehen guards against a window that never opens, in which case none
    // of these checks would run.
    whenShown<TfrmInventar>([&](TfrmInventar *w) {
        EXPECT_EQ(w->cdsDaten->recordCount(), 1);
        EXPECT_EQ(QVRFormat::cents(w->cdsDaten->fieldByName(QStringLiteral("ABSCHREIBUNG"))->asFloat()), 20000);
        EXPECT_EQ(QVRFormat::cents(w->cdsDaten->fieldByName(QStringLiteral("E_BETRAG"))->asFloat()), 100000);
        gesehen = true;
        klick(w->btnAbbrechen);
    });
    ASSERT_TRUE(window->btnInventar->isEnabled());
    window->btnInventar->click();
    EXPECT_TRUE(gesehen);

    // The receipt: money, 150,00, for the new donor, linked both ways.
    const BuchungDTO &spende = *kauf[1];
    // Without a linked receipt the lookups below would have nothing to find, so the test stops
    // here.
    ASSERT_NE(spende.SpendenQuittungID, -1);
    const auto quittung = SpendBO::getInstance()->getSpendQuittung(jahr2015, spende.SpendenQuittungID);
    ASSERT_TRUE(quittung);
    EXPECT_EQ(quittung->SpendArt, 1);
    EXPECT_EQ(quittung->BuchungID, spende.ID);
    EXPECT_EQ(QVRFormat::cents(quittung->Betrag), 15000);
    const auto spender = SpendBO::getInstance()->getSpender(jahr2015, quittung->SpenderID);
    ASSERT_TRUE(spender);
    EXPECT_EQ(spender->Name, QStringLiteral("Kruse"));
    // The donor number is the year followed by the ID in five digits: ID 1 gives 201500001.
    EXPECT_EQ(spender->SpenderNr, 2015 * 100000 + spender->ID);

    // The next club-year takes over the balances and the register from the
    // year's data file, as the next edition's new-club dialog does (this
    // edition makes club-years of 2015 only).
    const QString datei =
        VereinBO::getSicherungsDatei(ordner.path() + QStringLiteral("/"), 2015, 1, QStringLiteral("12-3456-78"));
    VereinBO *vereine = VereinBO::getInstance();
    // The order matters: the 2015 data is saved to the file first, then the 2016 record is
    // inserted, and only then can the file be taken over into it. Both file calls return an error
    // text that is empty on success.
    ASSERT_EQ(vereine->savetoFile(jahr2015, datei).toStdString(), "");
    const int jahr2016 = 161345678;
    {
        // A copy, so the 2015 record keeps its own ID and year; the other fields carry over
        // unchanged.
        auto v = std::make_shared<VereinDTO>(*vereine->getVerein(jahr2015));
        v->ID = jahr2016;
        v->RegisterJahr = 2016;
        vereine->insertVerein(v);
    }
    ASSERT_EQ(vereine->uebernameFromFile(jahr2016, datei).toStdString(), "");
    window->aktualisieren();
    const int index = window->cmbVerein->findData(jahr2016);
    // findData returns -1 when the new club-year is not in the list.
    ASSERT_GE(index, 0);
    window->cmbVerein->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user, so
    // the signal is emitted by hand to make the window switch clubs.
    emit window->cmbVerein->activated(index);
    ASSERT_EQ(QVRVerein->ID, jahr2016);

    // Sold on 20 May 2016 for 900,00.
    buchen([&](TfrmBuchung *f) {
        // "2005" is again day and month, 20 May, and not a year.
        neueBuchung(*f, "1", "2005", "900", "990");
        tippen(f->editSKonto, "0");
        whenShown<TfrmInventarliste>([](TfrmInventarliste *l) {
            whenShown<TfrmInventar>([](TfrmInventar *w) {
                EXPECT_TRUE(w->cbVerkauft->isChecked());
                klick(w->btnOK);
            });
            // The sale picks the asset carried over from 2015 and uses btnVerkaufen, where the
            // purchase used btnOK to make a new one.
            ASSERT_TRUE(l->cdsDaten->locate(QStringLiteral("NUMMER"), 220));
            klick(l->btnVerkaufen);
        });
        klick(f->btnSpeichern);
        EXPECT_FALSE(f->editing);
    });

    const auto verkauf = buchungen(jahr2016);
    // The sale is the only booking counted here, as entries against 999 are filtered out.
    ASSERT_EQ(verkauf.size(), 1);
    EXPECT_EQ(verkauf[0]->InventarZweck, 4);
    EXPECT_EQ(QVRFormat::cents(verkauf[0]->InventarBetrag), 90000);
    const auto verkauft = inventar->getInventar(jahr2016, verkauf[0]->InventarID);
    ASSERT_TRUE(verkauft);
    // Carried in at 1.000,00 with 30 of 36 months left; January to May are 5:
    // 1.000,00 * 5 / 30 = 166,67; the remaining 833,33 leave with the sale.
    EXPECT_EQ(verkauft->Verkauft, 1);
    EXPECT_EQ(QVRFormat::cents(verkauft->BBetrag), 100000);
    EXPECT_EQ(QVRFormat::cents(verkauft->Abschreibung), 16667);
    // VBetrag is the book value that leaves, not the price of 900,00, which stays in the booking's
    // InventarBetrag. The year adds up: 1.000,00 - 166,67 - 833,33 = 0,00.
    EXPECT_EQ(QVRFormat::cents(verkauft->VBetrag), 83333);
    EXPECT_EQ(QVRFormat::cents(verkauft->EBetrag), 0);
}

} // namespace
