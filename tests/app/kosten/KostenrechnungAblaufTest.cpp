// A year of cost-centre accounting through the real main window: cost
// centres created, bookings assigned (one split 60/40), both settlements seen
// against their plans, next year planned from this year's settlement and a
// mixed-cost account re-split over the four areas.
#include "ProgrammOrdner.h"
#include "../ShellTestSupport.h"

#include "app/U_HauptDialog.h"
#include "app/U_Register.h"
#include "app/buchung/U_Buchung.h"
#include "app/buchung/U_Finanzkonten.h"
#include "app/kontenplan/U_Kostenstellen.h"
#include "app/kosten/KostenListe.h"
#include "app/kosten/U_Abrechnung.h"
#include "app/kosten/U_BKonten.h"
#include "app/kosten/U_Buchungliste.h"
#include "app/kosten/U_Kostenverteilen.h"
#include "app/kosten/U_Planung.h"
#include "app/kosten/U_PlanungHinzufuegen.h"
#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Buchung.h"
#include "common/QVRVariable.h"
#include "common/ui/QVREdit.h"
#include "common/ui/QVRSpeedButton.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Konto.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/format/QVRFormat.h"
#include "platform/ui/DBControls.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void klick(TQVRButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
void klick(TQVRSpeedButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

// Runs act on the next window of type T; a window act left open is closed,
// so that a failed step never blocks the run.
template <typename T>
void beiFenster(std::function<void(T *)> act)
{
    whenShown<T>([act](T *w) {
        showActive(*w);
        act(w);
        if (w->isVisible())
            w->reject();
    });
}

void buchungWaehlen(int buchungID)
{
    beiFenster<TfrmBuchungliste>([buchungID](TfrmBuchungliste *w) {
        ASSERT_TRUE(w->cdsDaten->locate(QStringLiteral("ID"), QVariant(buchungID)));
        klick(w->btnOK);
    });
}

// In the settlement window: a new share of a booking, with its percentage
// when given (the rest of the booking is proposed otherwise).
void zuteilen(TfrmAbrechnung *w, int buchungID, const QString &prozent = QString())
{
    klick(w->btnNeu);
    buchungWaehlen(buchungID);
    klick(w->btnAusBuchhaltung);
    if (!prozent.isEmpty())
        einfuegen(w->editAnteil, prozent);
    klick(w->btnSpeichern);
    EXPECT_FALSE(w->editing);
}

// In the plan window: a plan line of the shown plan year.
void planen(TfrmPlanung *w, const QString &konto, const QString &betrag)
{
    klick(w->btnNeu);
    einfuegen(w->dbeGKontoNummer, konto);
    einfuegen(w->dbePlanungWert, betrag);
    klick(w->btnSpeichern);
    EXPECT_FALSE(w->editing);
}

// The deviation shown for the share of the booking.
QString abweichung(TfrmAbrechnung *w, int buchungID)
{
    if (!w->cdsDaten->locate(QStringLiteral("BUCHUNG_ID"), QVariant(buchungID)))
        return QStringLiteral("keine Zeile");
    return w->editAbweichung->text();
}

class KostenrechnungAblaufTest : public ::testing::Test
{
protected:
    static constexpr int kVerein = 151345678;   // the first club-year of the empty database

    void SetUp() override
    {
        QVRVerein.reset();
        ASSERT_TRUE(ordner.anlegen());

        // The treasurer starts the program and creates the club.
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        vereinImNaechstenRegister(QStringLiteral("TSV"));
        window = std::make_unique<TfrmHauptDialog>();
        ASSERT_TRUE(window->startErfolgreich());
        ASSERT_TRUE(QVRVerein);
        ASSERT_EQ(QVRVerein->ID, kVerein);
        showActive(*window);
    }

    void TearDown() override
    {
        window.reset();
        QVRVerein.reset();
    }

    // A booking of the cash account 100, all in the ideal area.
    static std::shared_ptr<BuchungDTO> buchung(int beleg, double betrag, int gKonto, int sKonto = 0,
                                               double sProzent = 0, double sBetrag = 0)
    {
        BuchungBO *bo = BuchungBO::getInstance();
        auto b = std::make_shared<BuchungDTO>();
        b->ID = bo->getNextBuchungID(kVerein);
        b->BelegNr = beleg;
        b->Datum = QVRFormat::fromQDate(QDate(2015, 6, 20));
        b->Betrag = betrag;
        b->GKontoNr = gKonto;
        b->FKontoNr = 100;
        b->SKontoNR = sKonto;
        b->SProzent = sProzent;
        b->SBetrag = sBetrag;
        b->IAnteil = 100;
        b->IBetrag = betrag;
        b->ISteuer = sBetrag;
        b->ISZAbzugfaehig = 1;   // the Zweckbetrieb may deduct input tax
        b->BemessungsGrundlage = betrag - sBetrag;
        b->FBuchungID = -1;
        b->InventarID = -1;
        b->InventarZweck = -1;
        b->SpendenQuittungID = -1;
        b->VereinID = kVerein;
        bo->insertBuchung(b);
        return b;
    }

    TProgrammOrdner ordner;
    std::unique_ptr<TfrmHauptDialog> window;
};

TEST_F(KostenrechnungAblaufTest, CostCentresSettlementsPlansAndAResplitThroughTheMainWindow)
{
    BuchungBO *buchungen = BuchungBO::getInstance();
    BetriebWirtschaftBO *bw = BetriebWirtschaftBO::getInstance();
    // The cash account is open; the journal holds the summer fête's bookings.
    auto kasse = buchungen->getKontoByNummer(kVerein, 100);
    ASSERT_TRUE(kasse);
    kasse->Status.clear();
    buchungen->updateKonto(kasse);
    ASSERT_TRUE(buchungen->getKontoByNummer(kVerein, 650));
    const auto zelt = buchung(1, -200.00, 650);          // tent hire, shared 60/40
    const auto eintritt = buchung(2, 500.00, 400);       // entrance fees of the fête
    // Decoration with 19 % input tax: 33.33 x 19 / 119 = 5.3216... -> 5.32
    const auto deko = buchung(3, -33.33, 650, 930, 19, -5.32);

    // 1. Settlement section: the cost centres are created in the editor, then
    //    cost centre 1 gets 60 % of the tent and the entrance fees.
    beiFenster<TfrmBKonten>([](TfrmBKonten *liste) {
        EXPECT_EQ(liste->cdsDaten->recordCount(), 0);
        beiFenster<TfrmKostenstellen>([](TfrmKostenstellen *frm) {
            for (const auto &[nummer, titel] : {std::pair{"1", "Sommerfest"}, std::pair{"2", "Jugendfreizeit"}}) {
                klick(frm->btnNeu);
                einfuegen(frm->editNummer, QString::fromUtf8(nummer));
                einfuegen(frm->editBezeichnung, QString::fromUtf8(titel));
                klick(frm->btnSpeichern);
                EXPECT_FALSE(frm->editing) << nummer;
            }
            ASSERT_TRUE(frm->cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(1)));
            klick(frm->btnOK);
        });
        klick(liste->btnKontenplan);
        EXPECT_EQ(liste->cdsDaten->recordCount(), 2);
        EXPECT_EQ(liste->cdsDaten->fieldByName("NUMMER")->asInteger(), 1);
        klick(liste->btnAbrechnung);
    });
    beiFenster<TfrmAbrechnung>([&](TfrmAbrechnung *w) {
        EXPECT_EQ(w->iKostenstelleNummer, 1);
        zuteilen(w, zelt->ID, QStringLiteral("60"));
        zuteilen(w, eintritt->ID);
        // -200.00 x 60 % = -120.00; + 500.00
        EXPECT_EQ(QVRFormat::cents(w->medGesamtsaldo->value()), 38000);
        EXPECT_EQ(abweichung(w, zelt->ID), QStringLiteral("Vergleich nicht möglich"));

        // 2. Its plan for 2015, and 2016 planned from this year's settlement.
        beiFenster<TfrmPlanung>([&](TfrmPlanung *p) {
            EXPECT_EQ(p->iKostenstelleNummer, 1);
            planen(p, QStringLiteral("650"), QStringLiteral("150,00-"));
            planen(p, QStringLiteral("400"), QStringLiteral("450,00"));
            ASSERT_TRUE(p->cdsDaten->locate(QStringLiteral("KONTO_NUMMER"), QVariant(650)));
            // assigned -120.00 against a plan of -150.00
            EXPECT_EQ(QVRFormat::cents(p->editSaldo->value()), -12000);
            EXPECT_EQ(QVRFormat::cents(p->editAbweichung->value()), 3000);
            beiFenster<TfrmPlanungHinzufuegen>([](TfrmPlanungHinzufuegen *d) {
                EXPECT_TRUE(d->rbtAbrechnung->isChecked());
                EXPECT_EQ(d->cmbJahre->currentText(), QStringLiteral("2015"));
                d->ListAvailableJahre->clearSelection();
                d->ListAvailableJahre->findItems(QStringLiteral("2016"), Qt::MatchExactly).first()->setSelected(true);
                klick(d->sbtAddOne);
                klick(d->btnOK);
            });
            klick(p->btnPlanungHinzufuegen);
            // Back to the settlement of the same cost centre.
            beiFenster<TfrmAbrechnung>([&](TfrmAbrechnung *a) {
                EXPECT_EQ(a->iKostenstelleNummer, 1);
                // tent: -120.00 - (-150.00); fees: 500.00 - 450.00
                EXPECT_EQ(abweichung(a, zelt->ID), QStringLiteral("30,00"));
                EXPECT_EQ(abweichung(a, eintritt->ID), QStringLiteral("50,00"));
                klick(a->btnEnden);
            });
            klick(p->btnBetriebswirtschaft);
        });
        klick(w->btnHaushaltsplanung);
    });
    klick(window->btnAbrechnung);

    // 3. Cost centre 2: the rest of the tent is proposed (40 %), planned at -100.00.
    beiFenster<TfrmBKonten>([](TfrmBKonten *liste) {
        ASSERT_TRUE(liste->cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(2)));
        klick(liste->btnAbrechnung);
    });
    beiFenster<TfrmAbrechnung>([&](TfrmAbrechnung *w) {
        EXPECT_EQ(w->iKostenstelleNummer, 2);
        zuteilen(w, zelt->ID);
        ASSERT_TRUE(w->cdsDaten->locate(QStringLiteral("BUCHUNG_ID"), QVariant(zelt->ID)));
        EXPECT_EQ(QVRFormat::cents(w->cdsDaten->fieldByName("BETRAG")->asFloat()), -8000);
        EXPECT_EQ(QVRFormat::cents(w->cdsDaten->fieldByName("ANTEIL")->asFloat()), 4000);
        EXPECT_EQ(QVRFormat::cents(w->medGesamtsaldo->value()), -8000);
        beiFenster<TfrmPlanung>([&](TfrmPlanung *p) {
            EXPECT_EQ(p->iKostenstelleNummer, 2);
            planen(p, QStringLiteral("650"), QStringLiteral("100,00-"));
            beiFenster<TfrmAbrechnung>([&](TfrmAbrechnung *a) {
                // -80.00 - (-100.00)
                EXPECT_EQ(abweichung(a, zelt->ID), QStringLiteral("20,00"));
                klick(a->btnEnden);
            });
            klick(p->btnBetriebswirtschaft);
        });
        klick(w->btnHaushaltsplanung);
    });
    klick(window->btnAbrechnung);

    EXPECT_EQ(QVRFormat::cents(bw->getKostenstelleGesamtSaldo(kVerein, 1)), 38000);
    EXPECT_EQ(QVRFormat::cents(bw->getKostenstelleGesamtSaldo(kVerein, 2)), -8000);
    EXPECT_EQ(QVRFormat::cents(bw->getAbrechnungBetragByBuchungID(kVerein, zelt->ID)), -20000);
    const auto zeilen = [bw](int kostenstelle, int jahr) {
        QStringList out;
        for (const auto &[key, p] : bw->getPlanungList(kVerein, kostenstelle, jahr))
            out << QStringLiteral("%1:%2").arg(p->KontoNummer).arg(QVRFormat::cents(p->PlanBetrag));
        out.sort();
        return out;
    };
    EXPECT_EQ(zeilen(1, 2015), (QStringList{"400:45000", "650:-15000"}));
    // 2016 takes what was settled in 2015: 500.00 fees, -120.00 tent.
    EXPECT_EQ(zeilen(1, 2016), (QStringList{"400:50000", "650:-12000"}));
    EXPECT_EQ(zeilen(2, 2015), (QStringList{"650:-10000"}));

    // 4. Bookings: the cash journal's "Verteilung ändern" re-splits account 650
    //    half ideal area, half Zweckbetrieb, for both of its bookings.
    beiFenster<TfrmFinanzkonten>([](TfrmFinanzkonten *f) {
        ASSERT_TRUE(f->cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(100)));
        klick(f->btnOK);
    });
    beiFenster<TfrmBuchung>([&](TfrmBuchung *b) {
        beiFenster<TfrmKostenverteilen>([&](TfrmKostenverteilen *k) {
            ASSERT_TRUE(k->cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(650)));
            ASSERT_EQ(k->lstBuchung->cds->recordCount(), 2);
            klick(k->btnAendern);
            for (int i = 0; i < 4; ++i)
                einfuegen(k->dbeAnteil[i], i == 0 || i == 2 ? QStringLiteral("50") : QStringLiteral("0"));
            k->dbeAnteil[0]->setFocus();
            QItemSelectionModel *auswahl = k->dbgBuchung->selectionModel();
            for (int zeile = 0; zeile < 2; ++zeile)
                auswahl->select(k->dbgBuchung->model()->index(zeile, 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
            ASSERT_EQ(k->dbgBuchung->selectedBookmarks().size(), 2);
            klick(k->btnSpeichern);
            EXPECT_FALSE(k->btnSpeichern->isEnabled());
            klick(k->btnOK);
        });
        klick(b->btnFunction3);
        klick(b->btnEnden);
    });
    klick(window->btnBuchhaltung);

    // Tent -200.00: -100.00 in each of the two areas.
    const auto z = buchungen->getBuchung(kVerein, zelt->ID);
    EXPECT_EQ(QVRFormat::cents(z->IBetrag), -10000);
    EXPECT_EQ(QVRFormat::cents(z->ZBetrag), -10000);
    EXPECT_EQ(QVRFormat::cents(z->VBetrag), 0);
    // Decoration -33.33: Round(-1666.5) = -1666 cents in each area; the
    // missing cent goes to I (equal shares: the earlier area). Tax -5.32:
    // -2.66 each. Figures: tax base -33.33 + 5.32 = -28.01, input tax from the
    // deductible half: 50 % of -5.32 = -2.66 (none before the re-split).
    const auto d = buchungen->getBuchung(kVerein, deko->ID);
    EXPECT_EQ(QVRFormat::cents(d->IAnteil), 5000);
    EXPECT_EQ(QVRFormat::cents(d->ZAnteil), 5000);
    EXPECT_EQ(QVRFormat::cents(d->IBetrag), -1667);
    EXPECT_EQ(QVRFormat::cents(d->ZBetrag), -1666);
    EXPECT_EQ(QVRFormat::cents(d->ISteuer), -266);
    EXPECT_EQ(QVRFormat::cents(d->ZSteuer), -266);
    EXPECT_EQ(QVRFormat::cents(d->BemessungsGrundlage), -2801);
    EXPECT_EQ(QVRFormat::cents(d->USTBetrag), 0);
    EXPECT_EQ(QVRFormat::cents(d->VSTBetrag), -266);
    const auto konto = buchungen->getKontoByNummer(kVerein, 650);
    EXPECT_EQ(QVRFormat::cents(konto->IAnteil), 5000);
    EXPECT_EQ(QVRFormat::cents(konto->ZAnteil), 5000);
    // The assignments to the cost centres stay as they were.
    EXPECT_EQ(QVRFormat::cents(bw->getKostenstelleGesamtSaldo(kVerein, 1)), 38000);
    EXPECT_EQ(QVRFormat::cents(bw->getKostenstelleGesamtSaldo(kVerein, 2)), -8000);
}

} // namespace
