// Cost-centre and asset-account editors, driven through their widgets.
#include "KontenTestSupport.h"
#include "KostenrechnungUmgebung.h"

#include "app/SectionNavigator.h"
#include "app/inventar/InventarAbschnitt.h"
#include "app/inventar/U_Inventar.h"
#include "app/kontenplan/U_Inventarplan.h"
#include "app/kontenplan/U_Kostenstellen.h"
#include "app/kosten/U_Abrechnung.h"
#include "app/kosten/U_BKonten.h"
#include "bookkeeping/BO_Inventar.h"
#include "common/ui/QVRButton.h"
#include "data/DTO_InventarKonto.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"
#include "platform/system/Uhr.h"

#include <QRadioButton>

namespace {

// The tests run the cost-centre editor over an environment that already holds two cost centres.
// The helper imEditor arms a callback, opens the editor on iNummer and leaves the chosen number in
// that variable, while the stored state is read through the business object k.bo. Expected counts
// therefore start from two. The last test reaches the same editor, and the one for asset accounts,
// from other windows by nesting callbacks.
class KostenstellenTest : public ::testing::Test
{
protected:
    // Opens the editor on pNummer and runs act inside it; act closes it.
    static int imEditor(const std::function<void(TfrmKostenstellen *)> &act, int pNummer = -1)
    {
        whenShown<TfrmKostenstellen>([act](TfrmKostenstellen *frm) {
            showActive(*frm);
            act(frm);
            // A safety net for callbacks that end early, for instance through a failing ASSERT:
            // without it the editor would stay open and DoIt would not return.
            if (frm->isVisible())
                frm->reject();
        });
        iNummer = pNummer;
        return TfrmKostenstellen::DoIt(iNummer);
    }

    // Leaves the number before typing the title, so the check of the number has run and its
    // tooltip is set when this returns. Nothing is stored yet.
    static void neu(TfrmKostenstellen *frm, const QString &nummer, const QString &titel)
    {
        frm->btnNeu->click();
        eingeben(frm, frm->editNummer, nummer);
        eingeben(frm, frm->editBezeichnung, titel);
    }

    // Counts what is stored, not the rows of the editor, which may include an unsaved one.
    int anzahl() const { return k.bo->getKostenstelleList(U::kVerein).count(); }

    using U = TKostenrechnungUmgebung;
    TKostenrechnungUmgebung k;   // cost centres 1 Sommerfest and 2 Weihnachtsfeier
    static inline int iNummer = -1;
};

TEST_F(KostenstellenTest, BadOrTakenNumbersAreRefusedWhenLeftAndWhenStored)
{
    const struct
    {
        // The first two cases lie just outside the range 1 to 99, the third is no number at all,
        // and the last is already taken by Weihnachtsfeier.
        const char *nummer, *meldung;
    } faelle[] = {
        {"0", "Die von Ihnen eingegebe Kontonummer ist ungültig, es können nur Nummern zwischen 1 und 99 vergeben werden."},
        {"100", "Die von Ihnen eingegebe Kontonummer ist ungültig, es können nur Nummern zwischen 1 und 99 vergeben werden."},
        {"zehn", "Die von Ihnen eingegebe Kontonummer ist ungültig, es können nur Nummern zwischen 1 und 99 vergeben werden."},
        {"2", "Die von Ihnen eingegebe Kontonummer existiert bereits!"},
    };
    for (const auto &f : faelle) {
        // the two refusals, then Nein to the question of Abbrechen
        MessageBoxFolge ok({QStringLiteral("&OK"), QStringLiteral("&OK"), QStringLiteral("&Nein")});
        imEditor([&](TfrmKostenstellen *frm) {
            neu(frm, QString::fromUtf8(f.nummer), QStringLiteral("Jugendfreizeit"));
            // Leaving the field reports the error in the tooltip only. The message box follows
            // with Speichern, which is why the total below is three and not four.
            EXPECT_EQ(frm->editNummer->toolTip(), QString::fromUtf8(f.meldung)) << f.nummer;
            frm->btnSpeichern->click();
            EXPECT_TRUE(frm->editing) << f.nummer;
            // OK stores only after the same check.
            frm->btnOK->click();
            EXPECT_TRUE(frm->isVisible()) << f.nummer;
            frm->btnAbbrechen->click();
        });
        ASSERT_EQ(ok.texts.size(), 3) << f.nummer << ": " << ok.texts.join('|').toStdString();
        EXPECT_EQ(ok.texts.value(0), QString::fromUtf8(f.meldung));
        EXPECT_EQ(anzahl(), 2) << f.nummer;
    }
    // The refused row used the number 2 with another title; the stored cost centre must not have
    // been overwritten by it.
    EXPECT_EQ(k.bo->getKostenstelleByNummer(U::kVerein, 2)->Bezeichnung, QStringLiteral("Weihnachtsfeier"));
}

TEST_F(KostenstellenTest, NewCostCentreIsStoredAndHandedBack)
{
    MessageBoxFolge ok;
    // Fixes today's date for the length of the test. The new cost centre takes it as its start
    // date, so the check below does not depend on the day the test runs.
    const Uhr::Gestellt uhr(QDate(2015, 12, 31));
    EXPECT_EQ(imEditor([](TfrmKostenstellen *frm) {
                  // The highest number allowed, so its tooltip has to stay empty.
                  neu(frm, QStringLiteral("99"), QStringLiteral("Jugendfreizeit"));
                  EXPECT_TRUE(frm->editNummer->toolTip().isEmpty());
                  frm->btnSpeichern->click();
                  EXPECT_FALSE(frm->editing);
                  // After saving, the editor must stay on the row just stored and not jump back to
                  // the first one.
                  EXPECT_EQ(frm->cdsDaten->fieldByName("NUMMER")->asInteger(), 99);
                  EXPECT_EQ(frm->editNummer->text(), QStringLiteral("99"));
                  // A second one through OK alone.
                  neu(frm, QStringLiteral("7"), QStringLiteral("Vereinsausflug"));
                  frm->btnOK->click();
              }),
              1);
    EXPECT_TRUE(ok.texts.isEmpty()) << ok.texts.join('|').toStdString();
    // Two cost centres were made, and the one handed back is the current row when OK was pressed.
    EXPECT_EQ(iNummer, 7);
    const auto jugend = k.bo->getKostenstelleByNummer(U::kVerein, 99);
    ASSERT_TRUE(jugend);
    EXPECT_EQ(jugend->Bezeichnung, QStringLiteral("Jugendfreizeit"));
    EXPECT_EQ(jugend->GKostenstelleNmmer, -1);
    EXPECT_EQ(jugend->GVereinID, -1);
    EXPECT_EQ(QVRFormat::toQDate(jugend->DatumBegin), QDate(2015, 12, 31));
    EXPECT_EQ(k.bo->getKostenstelleByNummer(U::kVerein, 7)->Bezeichnung, QStringLiteral("Vereinsausflug"));
    // The two of the environment plus 99 and 7.
    EXPECT_EQ(anzahl(), 4);
}

TEST_F(KostenstellenTest, ChangingKeepsItsNumberAndEachCallStartsAfresh)
{
    {
        // The block ends the life of this message list before the single answer further down is
        // set up, so the two do not compete for the same question.
        MessageBoxFolge ok;
        imEditor(
            [](TfrmKostenstellen *frm) {
                // Opened on the number asked for.
                EXPECT_EQ(frm->cdsDaten->fieldByName("NUMMER")->asInteger(), 2);
                frm->btnAendern->click();
                EXPECT_TRUE(frm->editNummer->isReadOnly());
                eingeben(frm, frm->editBezeichnung, QStringLiteral("Adventsfeier"));
                // OK alone stores the change; there was no Speichern, and no message may have come
                // up.
                frm->btnOK->click();
            },
            2);
        EXPECT_TRUE(ok.texts.isEmpty()) << ok.texts.join('|').toStdString();
    }
    EXPECT_EQ(iNummer, 2);
    EXPECT_EQ(k.bo->getKostenstelleByNummer(U::kVerein, 2)->Bezeichnung, QStringLiteral("Adventsfeier"));
    EXPECT_EQ(anzahl(), 2);

    // A new row left behind by Abbrechen (Nein to its question) is gone on the next call.
    imEditor([](TfrmKostenstellen *frm) {
        neu(frm, QStringLiteral("5"), QStringLiteral("Halbfertig"));
        // Lives until the callback ends, so it is there when Abbrechen asks its question.
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        frm->btnAbbrechen->click();
    });
    // The second call must show the list as it is stored: two rows, browse mode and a number that
    // cannot be edited, with no trace of the unfinished 5.
    imEditor([this](TfrmKostenstellen *frm) {
        EXPECT_FALSE(frm->editing);
        EXPECT_EQ(frm->cdsDaten->state(), TDataSetState::Browse);
        EXPECT_EQ(frm->cdsDaten->recordCount(), 2);
        EXPECT_TRUE(frm->editNummer->isReadOnly());
        frm->btnOK->click();
    });
    EXPECT_FALSE(k.bo->getKostenstelleByNummer(U::kVerein, 5));
}

TEST_F(KostenstellenTest, OnlyACostCentreWithoutAllocationsIsDeletedWithItsPlans)
{
    // Cost centre 1 gets a booking allocated to it, and cost centre 2 only a plan. The first
    // blocks the delete, the second does not and has to disappear with its cost centre.
    const auto b = k.buchung(-80, 650);
    k.zuteilen(b->ID, 1, -80);
    k.planen(2015, 650, -300, 2);
    // the notice, then the question before the delete
    MessageBoxFolge ok({QStringLiteral("&OK"), QStringLiteral("&Ja")});
    imEditor(
        [](TfrmKostenstellen *frm) {
            // The button is enabled even for a cost centre with allocations; the refusal comes
            // only when it is clicked, as a notice.
            EXPECT_TRUE(frm->btnLoeschen->isEnabled());
            frm->btnLoeschen->click();
            EXPECT_EQ(frm->cdsDaten->recordCount(), 2);
            // Without this row the next click would act on the wrong cost centre, so the callback
            // ends here if it is not found; the helper then closes the editor.
            ASSERT_TRUE(frm->cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(2)));
            frm->btnLoeschen->click();
            EXPECT_EQ(frm->cdsDaten->recordCount(), 1);
            frm->btnOK->click();
        },
        1);
    ASSERT_EQ(ok.texts.size(), 2);
    EXPECT_EQ(ok.texts.value(0), QStringLiteral("Die Betriebswirtschaftliche Abrechnung von dieser Kostenstelle ist "
                                                "nicht leer!\nBitte zuerst die Abrechnung löschen!"));
    EXPECT_EQ(ok.texts.value(1), QStringLiteral("Wollen Sie die gewählte Kostenstelle löschen ?"));
    EXPECT_TRUE(k.bo->getKostenstelleByNummer(U::kVerein, 1));
    EXPECT_FALSE(k.bo->getKostenstelleByNummer(U::kVerein, 2));
    // Deleting must also remove the plans, or they would remain for a number that no longer exists
    // and could turn up under a new cost centre with the same number.
    EXPECT_TRUE(k.bo->getPlanungList(U::kVerein, 2).isEmpty());
}

TEST_F(KostenstellenTest, OpenedFromTheCostCentreListTheSettlementAndTheAssetWindow)
{
    // The list locates the cost centre created in the editor and leads to its settlement.
    whenShown<TfrmBKonten>([](TfrmBKonten *liste) {
        showActive(*liste);
        // Armed inside the callback of the list, before the click that opens the editor from it.
        // The editor starts on 1, the number the list itself was opened with.
        whenShown<TfrmKostenstellen>([](TfrmKostenstellen *frm) {
            showActive(*frm);
            EXPECT_EQ(frm->cdsDaten->fieldByName("NUMMER")->asInteger(), 1);
            neu(frm, QStringLiteral("7"), QStringLiteral("Vereinsausflug"));
            frm->btnOK->click();
        });
        liste->btnKontenplan->click();
        // The list has to reload and move to the cost centre made in the editor; the next click
        // then leads to the settlement of 7.
        EXPECT_EQ(liste->cdsDaten->fieldByName("NUMMER")->asInteger(), 7);
        liste->btnAbrechnung->click();
    });
    int nummer = 1;
    // The value 101 is not a plain OK: it tells the caller that the settlement was asked for, with
    // its cost centre in nummer.
    EXPECT_EQ(TfrmBKonten::DoIt(nummer), 101);
    EXPECT_EQ(nummer, 7);

    // The checks inside a callback count only if it runs. This flag turns a window that did not
    // open into a failure.
    bool gezeigt = false;
    whenShown<TfrmAbrechnung>([&gezeigt](TfrmAbrechnung *w) {
        showActive(*w);
        whenShown<TfrmKostenstellen>([&gezeigt](TfrmKostenstellen *frm) {
            gezeigt = true;
            // From the settlement the editor is opened without a number, although the settlement
            // itself shows cost centre 7.
            EXPECT_EQ(frm->iKontoNr, -1);
            frm->btnAbbrechen->click();
        });
        EXPECT_TRUE(w->btnKostenstellenVerwalten->isEnabled());
        w->btnKostenstellenVerwalten->click();
        w->reject();
    });
    int kommvon = 0;
    TfrmAbrechnung::DoIt(kommvon, nummer);
    EXPECT_TRUE(gezeigt);

    // The asset window's plan button, once its section is registered.
    TSectionEntries eintraege;
    // Has to come before the asset window is opened: its plan button is expected to be enabled
    // once these entries exist.
    InventarAbschnitt::eintragen(eintraege);
    // Set back, since the settlement part above has already turned it to true.
    gezeigt = false;
    whenShown<TfrmInventar>([&gezeigt](TfrmInventar *w) {
        showActive(*w);
        whenShown<TfrmInventarplan>([&gezeigt](TfrmInventarplan *frm) {
            gezeigt = true;
            frm->btnAbbrechen->click();
        });
        EXPECT_TRUE(w->btnInventarplan->isEnabled());
        w->btnInventarplan->click();
        w->reject();
    });
    TfrmInventar::DoIt(kommvon);
    EXPECT_TRUE(gezeigt);
}

// The tests work the editor for asset accounts in the same manner as the cost-centre editor: a
// callback acts on the form, iNummer takes the result, and the stored account is read back through
// the business object. They use the club of the account fixture, but with its asset chart emptied,
// so the accounts found afterwards are the ones a test made.
class InventarplanTest : public KontenTest
{
protected:
    // Each test builds the asset chart it needs.
    void SetUp() override
    {
        KontenTest::SetUp();
        // Only possible after the base has set up the club. It allows a test to expect an exact
        // number of accounts and to know which row the editor opens on.
        InventarBO::getInstance()->deleteInventarKonto(kVerein);
    }

    static int imEditor(const std::function<void(TfrmInventarplan *)> &act, int pNummer = -1)
    {
        whenShown<TfrmInventarplan>([act](TfrmInventarplan *frm) {
            showActive(*frm);
            act(frm);
            // Closes the editor if the callback ended early, so that DoIt returns.
            if (frm->isVisible())
                frm->reject();
        });
        iNummer = pNummer;
        return TfrmInventarplan::DoIt(iNummer);
    }

    // The number comes first, since leaving it sets the group and the methods on offer. All values
    // are texts in German notation and pass the exit check of their field.
    static void neu(TfrmInventarplan *frm, const QString &nummer, const QString &titel, const QString &afa,
                    const QString &jahre)
    {
        frm->btnNeu->click();
        eingeben(frm, frm->editNummer, nummer);
        eingeben(frm, frm->editBezeichnung, titel);
        eingeben(frm, frm->editAfa, afa);
        eingeben(frm, frm->editJahre, jahre);
    }

    // Gives null if no account has the number, which the refusal cases use to show that nothing
    // was stored.
    static std::shared_ptr<InventarKontoDTO> gespeichert(int nummer)
    {
        return InventarBO::getInstance()->getInventarKontoByInventarNummer(kVerein, nummer);
    }

    static inline int iNummer = -1;
};

TEST_F(InventarplanTest, ChecksOfNumberRateAndUsefulLife)
{
    const struct
    {
        // The bad values lie just outside what is accepted: 5051 follows the last number 5050, and
        // 100,01 and -0,01 miss the range of 0 to 100 percent by a hundredth. The other fields of
        // each case are valid, so the message can only come from the one meant.
        const char *nummer, *afa, *jahre, *meldung;
    } faelle[] = {
        {"99", "10", "10", "Die Inventarnummer ist nicht möglich!"},
        {"5051", "10", "10", "Die Inventarnummer ist nicht möglich!"},
        {"5010", "100,01", "1", "Die Prozentzahl ist nicht möglich!"},
        {"5010", "-0,01", "1", "Die Prozentzahl ist nicht möglich!"},
        {"5010", "10", "-1", "Diese Nutzungsdauer ist nicht möglich!"},
    };
    for (const auto &f : faelle) {
        // the two refusals, then Nein to the question of Abbrechen
        MessageBoxFolge ok({QStringLiteral("&OK"), QStringLiteral("&OK"), QStringLiteral("&Nein")});
        imEditor([&](TfrmInventarplan *frm) {
            neu(frm, QString::fromUtf8(f.nummer), QStringLiteral("Notenständer"), QString::fromUtf8(f.afa),
                QString::fromUtf8(f.jahre));
            frm->btnSpeichern->click();
            // The row stays open after the refusal, so the user can correct it.
            EXPECT_TRUE(frm->editing) << f.nummer;
            frm->btnOK->click();
            EXPECT_TRUE(frm->isVisible()) << f.nummer;
            frm->btnAbbrechen->click();
        });
        // One refusal for Speichern, one for OK and the question of Abbrechen; leaving the bad
        // field opens no message box.
        ASSERT_EQ(ok.texts.size(), 3) << f.nummer << ": " << ok.texts.join('|').toStdString();
        EXPECT_EQ(ok.texts.value(0), QString::fromUtf8(f.meldung));
        EXPECT_EQ(ok.texts.value(1), QString::fromUtf8(f.meldung));
        EXPECT_FALSE(gespeichert(QString::fromUtf8(f.nummer).toInt())) << f.nummer;
        EXPECT_EQ(iNummer, -1);
    }

    // The edges are accepted: 100 % in one year, no useful life, the last number.
    MessageBoxFolge ok;
    EXPECT_EQ(imEditor([](TfrmInventarplan *frm) {
                  neu(frm, QStringLiteral("5050"), QStringLiteral("Geringwertige Güter"), QStringLiteral("100"),
                      QStringLiteral("0"));
                  // Chooses the method by its button; it is stored as 3 in Art, while linear is 1
                  // and degressive 2.
                  frm->rbtManuell->click();
                  frm->btnOK->click();
              }),
              1);
    EXPECT_TRUE(ok.texts.isEmpty()) << ok.texts.join('|').toStdString();
    EXPECT_EQ(iNummer, 5050);
    const auto konto = gespeichert(5050);
    ASSERT_TRUE(konto);
    // The rate is compared in hundredths, so 100 percent is 10000.
    EXPECT_EQ(QVRFormat::cents(konto->AFA), 10000);
    EXPECT_EQ(konto->Jahre, 0);
    EXPECT_EQ(konto->Art, 3);
    EXPECT_EQ(konto->InventarGroup->ID, InventarBO::getInventarGroupID(5050));
}

// Stores account 300 directly and then meets it from the editor: first typed by mistake for a new
// account, then deliberately to change it. In between, account 120 is really stored, which shows
// that Nein leaves a usable new row.
TEST_F(InventarplanTest, ExistingNumberQuestionMethodsAndChanging)
{
    InventarBO *bo = InventarBO::getInstance();
    auto vorhanden = std::make_shared<InventarKontoDTO>();
    vorhanden->ID = bo->getNextInventarKontoID(kVerein);
    vorhanden->InventarNr = 300;
    vorhanden->Bezeichnung = QStringLiteral("Musikinstrumente");
    vorhanden->AFA = 10;
    vorhanden->Jahre = 10;
    // Degressive. The check for the marked button further down relies on it, and the change to
    // linear must turn it into 1.
    vorhanden->Art = 2;
    vorhanden->InventarGroup = std::make_shared<InventarGroupDTO>(InventarBO::getInventarGroupID(300), QString());
    vorhanden->VereinID = kVerein;
    bo->insertInventarKonto(vorhanden);

    MessageBoxFolge antworten({QStringLiteral("&Nein"), QStringLiteral("&Ja")});
    imEditor([](TfrmInventarplan *frm) {
        TClientDataSet *ds = frm->cdsDaten;
        // The stored method is shown.
        EXPECT_TRUE(frm->rbtDegressiv->isChecked());
        // Small buildings are written off in equal parts only.
        neu(frm, QStringLiteral("120"), QStringLiteral("Geräteschuppen"), QStringLiteral("4"), QStringLiteral("25"));
        // The number 120 belongs to a group without the degressive method: the button disappears
        // and linear is marked, although 300 was shown with degressive just before.
        EXPECT_FALSE(frm->rbtDegressiv->isVisibleTo(frm));
        EXPECT_TRUE(frm->rbtLinear->isChecked());
        EXPECT_EQ(ds->fieldByName("INVENTAR_GROUP_ID")->asInteger(), InventarBO::getInventarGroupID(120));
        // No: the number typed before comes back.
        eingeben(frm, frm->editNummer, QStringLiteral("300"));
        EXPECT_EQ(ds->fieldByName("NUMMER")->asInteger(), 120);
        EXPECT_EQ(ds->state(), TDataSetState::Insert);
        // The row got its number 120 back after Nein and can be stored as it is; the question has
        // not damaged the other fields.
        frm->btnSpeichern->click();
        EXPECT_FALSE(frm->editing);

        // Yes: the new row becomes a change of the stored account.
        frm->btnNeu->click();
        eingeben(frm, frm->editNummer, QStringLiteral("300"));
        // The inserted row is gone and the stored one is being edited, with its own title and
        // method.
        EXPECT_EQ(ds->state(), TDataSetState::Edit);
        EXPECT_EQ(ds->fieldByName("BEZEICHNUNG")->asString(), QStringLiteral("Musikinstrumente"));
        EXPECT_TRUE(frm->editNummer->isReadOnly());
        // Has to stop here if the account is missing, since the next line reads from it.
        ASSERT_TRUE(frm->iInventarKonto);
        EXPECT_EQ(frm->iInventarKonto->InventarNr, 300);
        EXPECT_TRUE(frm->rbtDegressiv->isVisibleTo(frm));
        EXPECT_TRUE(frm->rbtDegressiv->isChecked());
        // Changing it asks nothing more and keeps the edits.
        eingeben(frm, frm->editAfa, QStringLiteral("12,5"));
        frm->rbtLinear->click();
        // The number is entered again while its own account is being changed. If that loaded the
        // stored values once more, the rate would fall back to 10 percent, or 1000, instead of the
        // typed 12,5, or 1250.
        eingeben(frm, frm->editNummer, QStringLiteral("300"));
        EXPECT_EQ(QVRFormat::cents(ds->fieldByName("AFA")->asFloat()), 1250);
        frm->btnOK->click();
    });
    ASSERT_EQ(antworten.texts.size(), 2) << antworten.texts.join('|').toStdString();
    EXPECT_EQ(antworten.texts.value(0), QStringLiteral("Das Konto \"300\" existiert bereits!\nWollen Sie das Konto aendern?"));
    EXPECT_EQ(iNummer, 300);
    const auto geaendert = gespeichert(300);
    // The same ID proves that the account was changed in place and not deleted and added again.
    EXPECT_EQ(geaendert->ID, vorhanden->ID);
    EXPECT_EQ(QVRFormat::cents(geaendert->AFA), 1250);
    EXPECT_EQ(geaendert->Art, 1);
    EXPECT_EQ(geaendert->Bezeichnung, QStringLiteral("Musikinstrumente"));
    const auto schuppen = gespeichert(120);
    ASSERT_TRUE(schuppen);
    EXPECT_EQ(schuppen->Jahre, 25);
    EXPECT_EQ(schuppen->Art, 1);
    // The stored 300 and the new 120; the second new row became the change of 300 and added none.
    EXPECT_EQ(bo->getInventarKontoList(kVerein).count(), 2);

    // Without a number the editor opens on the last account; Abbrechen hands back -1.
    imEditor([](TfrmInventarplan *frm) {
        EXPECT_FALSE(frm->editing);
        // With 120 and 300 stored and no number given, the current row is 300, the higher one.
        EXPECT_EQ(frm->cdsDaten->fieldByName("NUMMER")->asInteger(), 300);
        frm->btnAbbrechen->click();
    });
    // Abbrechen must not hand back 300, although that was the current row.
    EXPECT_EQ(iNummer, -1);
}

} // namespace
