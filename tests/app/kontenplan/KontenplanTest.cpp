// Chart-of-accounts editor and opening balances, driven through their widgets.
#include "KontenTestSupport.h"

#include "app/kontenplan/U_Kontenplan.h"
#include "app/kontenplan/U_KontoEroeffnen.h"
#include "common/ui/QVRButton.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QCheckBox>
#include <optional>
#include <QGroupBox>

namespace {

// The tests open the chart editor or the opening-balance dialog, work it through its fields and
// buttons, and then check the messages, the number handed back and the stored accounts. The helper
// imEditor arms the callback, sets iNummer and runs the editor until the callback has closed it.
// The editor writes its result into iNummer, which the tests read afterwards. Further dialogs
// opened from within the editor need their own whenShown callback before the click that leads to
// them.
class KontenplanTest : public KontenTest
{
protected:
    // Opens the editor (browse, no account) and runs act inside it; act closes it.
    static int imEditor(const std::function<void(TfrmKontenplan *)> &act, int state = 1, int nummer = -1)
    {
        // The function is captured by value, so the callback does not depend on the lifetime of
        // the argument.
        whenShown<TfrmKontenplan>([act](TfrmKontenplan *frm) {
            showActive(*frm);
            act(frm);
        });
        // Set anew in each call, since the variable is static and would otherwise carry the result
        // of an earlier test into this one.
        iNummer = nummer;
        return TfrmKontenplan::DoIt(state, iNummer);
    }

    // Neu, then number (leaving it), title and optionally the tax accounts.
    static void neuesKonto(TfrmKontenplan *frm, const QString &nummer, const QString &titel,
                           const QString &ust = QString(), const QString &vst = QString())
    {
        frm->btnNeu->click();
        eingeben(frm, frm->editNummer, nummer);
        eingeben(frm, frm->editBezeichnung, titel);
        // Null and empty differ here: a null text leaves the field with its default, while an
        // empty one would clear it.
        if (!ust.isNull())
            eingeben(frm, frm->editUStKonto, ust);
        if (!vst.isNull())
            eingeben(frm, frm->editVStKonto, vst);
    }

    // Static, because the helper that fills it is static, and kept outside of it so that a test
    // can read the number after the editor has closed.
    static inline int iNummer = -1;
};

TEST_F(KontenplanTest, SavingRefusesEachBadFieldWithItsMessage)
{
    const struct
    {
        // A null pointer for a tax account means that the field is not touched and keeps its
        // default. The cases cover, in order, the number, the title, the USt account and the VSt
        // account, with the fields before the bad one filled in correctly.
        const char *nummer, *titel, *ust, *vst, *meldung;
    } faelle[] = {
        {"0", "Null", nullptr, nullptr,
         "Die von Ihnen eingegebe Kontonummer ist ungültig, es können nur Nummern kleiner als 899 vergeben werden."},
        {"950", "Steuer", nullptr, nullptr,
         "Die von Ihnen eingegebe Kontonummer ist ungültig, es können nur Nummern kleiner als 899 vergeben werden."},
        {"650", "", nullptr, nullptr, "Die Kontobezeichung darf nicht leer sein!"},
        {"650", "Miete", "934", nullptr, "\"934\" ist kein gültiges USt Konto!"},
        {"650", "Miete", "-1", nullptr, "\"-1\" ist kein gültiges USt Konto!"},
        {"650", "Miete", "910", "941", "\"941\" ist kein gültiges VSt Konto!"},
    };
    for (const auto &f : faelle) {
        // the two refusals, then Nein to the question of Abbrechen
        MessageBoxFolge ok({QStringLiteral("&OK"), QStringLiteral("&OK"), QStringLiteral("&Nein")});
        imEditor([&](TfrmKontenplan *frm) {
            neuesKonto(frm, QString::fromUtf8(f.nummer), QString::fromUtf8(f.titel),
                       f.ust ? QString::fromUtf8(f.ust) : QString(), f.vst ? QString::fromUtf8(f.vst) : QString());
            frm->btnSpeichern->click();
            // A refused save must leave the row open for correction, with the typed values still
            // in it.
            EXPECT_TRUE(frm->editing) << f.nummer << " " << f.titel;
            // OK stores only after the same checks.
            frm->btnOK->click();
            // OK would normally close the editor; after a refusal it has to stay open, or the
            // input would be lost.
            EXPECT_TRUE(frm->isVisible());
            frm->btnAbbrechen->click();
        });
        // Three texts are one refusal for Speichern, one for OK and the question of Abbrechen.
        // Leaving the bad field must therefore not have raised a message box of its own.
        ASSERT_EQ(ok.texts.size(), 3) << ok.texts.join('|').toStdString();
        EXPECT_EQ(ok.texts.value(0), QString::fromUtf8(f.meldung));
        EXPECT_EQ(ok.texts.value(1), QString::fromUtf8(f.meldung));
        // Neither the refusals nor the Nein at the end may have stored anything under the number.
        EXPECT_FALSE(BuchungBO::getInstance()->getKontoByNummer(kVerein, QString::fromUtf8(f.nummer).toInt()));
    }
}

// The numbers 1 to 99 are cost centres, which this chart does not take: the
// number is refused as it is left, with a message that names the window where
// cost centres are made, and Speichern and OK store nothing.
TEST_F(KontenplanTest, ACostCentreNumberIsRefusedAtOnceNamingTheCostCentreWindow)
{
    const QString meldung = QStringLiteral(
        "Die Nummern 1 bis 99 sind Kostenstellen, keine Konten des Kontenplans.\n"
        "Eine Kostenstelle legen Sie bitte unter \"Kostenstellen verwalten\" an (Kontenpläne verwalten, "
        "Kostenstellenplan).");
    // Both ends of the refused range; the numbers between them take no test of their own.
    for (const char *nummer : {"1", "99"}) {
        SCOPED_TRACE(nummer);
        MessageBoxFolge ok;
        imEditor([&](TfrmKontenplan *frm) {
            frm->btnNeu->click();
            eingeben(frm, frm->editNummer, QString::fromLatin1(nummer));
            // Compares the whole list, so it proves that leaving the number raised exactly one
            // message before any button was pressed.
            EXPECT_EQ(ok.texts, QStringList{meldung});
            EXPECT_TRUE(frm->editNummer->toolTip().contains(QStringLiteral("\"Kostenstellen verwalten\"")));
            // Leaving the title must not repeat the message about the number: the total of three
            // at the end has no room for a fourth.
            eingeben(frm, frm->editBezeichnung, QStringLiteral("Jugendabteilung"));
            frm->btnSpeichern->click();
            EXPECT_TRUE(frm->editing);
            frm->btnOK->click();
            EXPECT_TRUE(frm->isVisible());
            EXPECT_TRUE(frm->editing);
            // a number of the chart is taken again
            eingeben(frm, frm->editNummer, QStringLiteral("650"));
            EXPECT_TRUE(frm->editNummer->toolTip().isEmpty());
            // Discarding first ends the editing, so that Abbrechen has nothing to ask about and
            // the count of messages stays at three.
            frm->btnVerwerfen->click();
            frm->btnAbbrechen->click();
        });
        // One message from leaving the number, one from Speichern and one from OK.
        ASSERT_EQ(ok.texts.size(), 3) << ok.texts.join('|').toStdString();
        EXPECT_EQ(ok.texts.value(1), meldung);
        EXPECT_EQ(ok.texts.value(2), meldung);
        EXPECT_FALSE(BuchungBO::getInstance()->getKontoByNummer(kVerein, QString::fromLatin1(nummer).toInt()));
    }
}

// Three new accounts are begun in one editor session: 230 with tax accounts, the finance account
// 120 without them, and 990. The first two are discarded, because only the defaults matter, and
// the third is stored. No message may appear on the way.
TEST_F(KontenplanTest, NumberAndTaxAccountsSetTheirDefaults)
{
    MessageBoxFolge ok;
    imEditor([&](TfrmKontenplan *frm) {
        neuesKonto(frm, QStringLiteral("230"), QStringLiteral("Mitgliedsbeiträge"));
        TClientDataSet *ds = frm->cdsDaten;
        // These values are not typed by the test; they were filled in when the number 230 was
        // left. The tax rate is 0 and the group 2.
        EXPECT_EQ(ds->fieldByName("UST_KONTO_NUMMER")->asInteger(), 925);
        EXPECT_EQ(ds->fieldByName("VST_KONTO_NUMMER")->asInteger(), 939);
        EXPECT_EQ(ds->fieldByName("UST_PROZENT")->asFloat(), 0.0);
        EXPECT_EQ(ds->fieldByName("KONTO_GROUP_ID")->asInteger(), 2);
        EXPECT_TRUE(frm->grbSteuer->isVisibleTo(frm));

        eingeben(frm, frm->editUStKonto, QStringLiteral("914"));
        // The rate follows the tax account as soon as the field is left: 914 gives 7.0, compared
        // as 700, and 913 gives 19.0, compared as 1900.
        EXPECT_EQ(cent(ds->fieldByName("UST_PROZENT")->asFloat()), 700);
        eingeben(frm, frm->editUStKonto, QStringLiteral("913"));
        EXPECT_EQ(cent(ds->fieldByName("UST_PROZENT")->asFloat()), 1900);
        eingeben(frm, frm->editUStKonto, QStringLiteral("999"));
        // While typing, a bad tax account is reported only in the tooltip; the message box comes
        // when the account is saved. That is why the list of messages can still be empty at the
        // end.
        EXPECT_EQ(frm->editUStKonto->toolTip(), QStringLiteral("\"999\" ist kein gültiges USt Konto!"));
        eingeben(frm, frm->editUStKonto, QStringLiteral("934"));
        // A valid number has to clear the tooltip of the one before it.
        EXPECT_TRUE(frm->editUStKonto->toolTip().isEmpty());
        eingeben(frm, frm->editVStKonto, QStringLiteral("939"));
        EXPECT_TRUE(frm->editVStKonto->toolTip().isEmpty());
        eingeben(frm, frm->editVStKonto, QStringLiteral("941"));
        EXPECT_EQ(frm->editVStKonto->toolTip(), QStringLiteral("\"941\" ist kein gültiges VSt Konto!"));
        // Ends the editing of this row, so that the next Neu starts from an empty one.
        frm->btnVerwerfen->click();

        neuesKonto(frm, QStringLiteral("120"), QStringLiteral("Sparkasse"));
        // A finance account starts as unopened, gets 0 as its USt account and hides the whole tax
        // box, whereas 230 showed it.
        EXPECT_EQ(ds->fieldByName("STATUS")->asString(), QStringLiteral("nicht eröffnet"));
        EXPECT_EQ(ds->fieldByName("UST_KONTO_NUMMER")->asInteger(), 0);
        EXPECT_FALSE(frm->grbSteuer->isVisibleTo(frm));
        frm->btnVerwerfen->click();

        // The investments account: its tax accounts, and it can be stored.
        neuesKonto(frm, QStringLiteral("990"), QStringLiteral("Investitionen"));
        EXPECT_EQ(ds->fieldByName("UST_KONTO_NUMMER")->asInteger(), 910);
        EXPECT_EQ(ds->fieldByName("VST_KONTO_NUMMER")->asInteger(), 930);
        EXPECT_EQ(cent(ds->fieldByName("VST_PROZENT")->asFloat()), 1900);
        frm->btnSpeichern->click();
        EXPECT_FALSE(frm->editing);
        frm->btnOK->click();
    });
    EXPECT_EQ(iNummer, 990);
    const auto konto = BuchungBO::getInstance()->getKontoByNummer(kVerein, 990);
    ASSERT_TRUE(konto);
    // Group 7 is derived from the number 990; the test did not set it.
    EXPECT_EQ(konto->KontoGroup->ID, 7);
    EXPECT_EQ(konto->USTKonto, 910);
    EXPECT_TRUE(ok.texts.isEmpty()) << ok.texts.join('|').toStdString();
}

// Goes through the ways a typed number can meet an existing one: refused by the user, accepted by
// the user, and taken over without a question because the account is only a placeholder.
TEST_F(KontenplanTest, ExistingNumberPlaceholderAndChangingAnAccount)
{
    konto(650, QStringLiteral("Miete"), QString(), 910, 930);
    konto(660, QStringLiteral("frei"));
    // Nein answers the first attempt with 650 and Ja the second. A further question would fail the
    // count of two below.
    MessageBoxFolge antworten({QStringLiteral("&Nein"), QStringLiteral("&Ja")});
    imEditor([&](TfrmKontenplan *frm) {
        TClientDataSet *ds = frm->cdsDaten;
        // No: the number typed before comes back.
        neuesKonto(frm, QStringLiteral("640"), QStringLiteral("Reisen"));
        eingeben(frm, frm->editNummer, QStringLiteral("650"));
        // After Nein the row is still a new one, and its number is back at 640, not empty and not
        // 650.
        EXPECT_EQ(ds->fieldByName("NUMMER")->asInteger(), 640);
        EXPECT_EQ(ds->state(), TDataSetState::Insert);
        // Yes: the new row becomes a change of the existing account.
        eingeben(frm, frm->editNummer, QStringLiteral("650"));
        // After Ja the dataset has left the inserted row and edits the stored one, so the title
        // "Reisen" typed before is replaced by "Miete" and the number can no longer be changed.
        EXPECT_EQ(ds->state(), TDataSetState::Edit);
        EXPECT_EQ(ds->fieldByName("BEZEICHNUNG")->asString(), QStringLiteral("Miete"));
        EXPECT_TRUE(frm->editNummer->isReadOnly());
        EXPECT_EQ(frm->iState, 2);

        // Changing it: leaving the number asks nothing and keeps the edits.
        eingeben(frm, frm->editBezeichnung, QStringLiteral("Hallenmiete"));
        eingeben(frm, frm->editUStKonto, QStringLiteral("914"));
        // The number is read-only now, so nothing is typed; only the focus is set and the exit
        // check is run. The check must not take the account's own number for a duplicate, nor load
        // the stored values over the edits.
        frm->editNummer->setFocus(Qt::OtherFocusReason);
        frm->checkFocusedField();
        EXPECT_EQ(ds->fieldByName("BEZEICHNUNG")->asString(), QStringLiteral("Hallenmiete"));
        EXPECT_EQ(ds->fieldByName("UST_KONTO_NUMMER")->asInteger(), 914);
        frm->btnSpeichern->click();
        EXPECT_FALSE(frm->editing);

        // The placeholder gives its number to the new account.
        neuesKonto(frm, QStringLiteral("660"), QStringLiteral("Noten"));
        frm->btnOK->click();
    });
    // Two questions in all, so neither leaving the number while changing 650 nor taking over 660
    // asked anything.
    EXPECT_EQ(antworten.texts.size(), 2);
    EXPECT_EQ(antworten.texts.value(0), QStringLiteral("Das Konto existiert bereits!\nWollen Sie das Konto ändern?"));
    BuchungBO *bo = BuchungBO::getInstance();
    const auto miete = bo->getKontoByNummer(kVerein, 650);
    ASSERT_TRUE(miete);
    EXPECT_EQ(miete->Bezeichnung, QStringLiteral("Hallenmiete"));
    EXPECT_EQ(miete->USTKonto, 914);
    // The rate was not typed: it changed together with the tax account 914 and is stored as 7.0.
    EXPECT_EQ(cent(miete->USTProzent), 700);
    const auto noten = bo->getKontoByNummer(kVerein, 660);
    ASSERT_TRUE(noten);
    EXPECT_EQ(noten->Bezeichnung, QStringLiteral("Noten"));
    // Still two accounts: 650 was changed and 660 reused. The number 640 was given up when the row
    // turned into a change of 650, so it was not stored.
    EXPECT_EQ(bo->getKontoList(kVerein).count(), 2);
}

// State 3 with a number opens the editor directly on a new row for it, as needed when a booking
// names an account that does not exist. The second call checks that nothing of that unfinished row
// is left over.
TEST_F(KontenplanTest, StateThreeStartsTheMissingAccountAndEachCallStartsAfresh)
{
    imEditor(
        [](TfrmKontenplan *frm) {
            EXPECT_TRUE(frm->editing);
            // The number comes from the call, and the tax account is its default, set without the
            // user leaving the field.
            EXPECT_EQ(frm->cdsDaten->fieldByName("NUMMER")->asInteger(), 270);
            EXPECT_EQ(frm->cdsDaten->fieldByName("UST_KONTO_NUMMER")->asInteger(), 910);
            EXPECT_FALSE(frm->btnSpeichern->isEnabled());
            // the account begun for the booking goes only after the question
            MessageBoxAnswerer nein(QStringLiteral("&Nein"));
            frm->btnAbbrechen->click();
            EXPECT_EQ(nein.texts.size(), 1);
        },
        3, 270);
    // An account that was given up must not be handed back, although the call started with 270.
    EXPECT_EQ(iNummer, -1);
    EXPECT_FALSE(BuchungBO::getInstance()->getKontoByNummer(kVerein, 270));

    // The next call shows the list in browse mode again.
    konto(270, QStringLiteral("Zinsen"));
    // Called with the default state 1 and no number. The editor has to open in browse mode on the
    // stored account, which is the only one in the chart.
    imEditor([](TfrmKontenplan *frm) {
        EXPECT_FALSE(frm->editing);
        EXPECT_EQ(frm->iState, 1);
        EXPECT_EQ(frm->cdsDaten->state(), TDataSetState::Browse);
        frm->btnOK->click();
    });
    EXPECT_EQ(iNummer, 270);
}

TEST_F(KontenplanTest, NewBankAccountIsOpenedWithItsBalanceAndShowsItAgain)
{
    MessageBoxFolge ja({QStringLiteral("&Ja")});
    // Armed before the editor is opened, because storing the new finance account leads to this
    // dialog while the editor is still waiting for it to end.
    whenShown<TfrmKontoEroeffnen>([](TfrmKontoEroeffnen *dlg) {
        // The date is proposed by the dialog: the first day of the club's year 2015.
        EXPECT_EQ(dlg->editDatum->text(), QStringLiteral("01.01.2015"));
        // German notation with a point for thousands and a comma for decimals: "1.234,56" has to
        // become 1234.56, compared as 123456 cents.
        eingeben(dlg, dlg->editSaldo, QStringLiteral("1.234,56"));
        dlg->btnOK->click();
    });
    imEditor([](TfrmKontenplan *frm) {
        neuesKonto(frm, QStringLiteral("150"), QStringLiteral("Girokonto Volksbank"));
        frm->btnSpeichern->click();
        frm->btnOK->click();
    });
    ASSERT_EQ(ja.texts.size(), 1);
    EXPECT_EQ(ja.texts.value(0), QStringLiteral("Auf dem Finanzkonto \"150\" wurde bisher nicht gebucht.\n\n"
                                                "Soll das Konto angelegt werden?"));
    BuchungBO *bo = BuchungBO::getInstance();
    // Once the opening balance is stored, the status is empty, which is how an opened account is
    // told from an unopened one.
    EXPECT_TRUE(bo->getKontoByNummer(kVerein, 150)->Status.isEmpty());
    auto eroeffnung = bo->getEroeffenungsbuchung(kVerein, 150);
    ASSERT_TRUE(eroeffnung);
    EXPECT_EQ(cent(eroeffnung->Betrag), 123456);
    EXPECT_EQ(QVRFormat::dateToStr(eroeffnung->Datum), QStringLiteral("01.01.2015"));
    EXPECT_EQ(eroeffnung->BelegNr, 1);
    EXPECT_EQ(eroeffnung->Bemerkung, QStringLiteral("Konto Eröffnung"));
    EXPECT_EQ(eroeffnung->FBuchungID, -1);

    // Re-opened: the stored balance is shown; a trailing minus is a negative balance.
    QString gezeigt;
    whenShown<TfrmKontoEroeffnen>([&](TfrmKontoEroeffnen *dlg) {
        showActive(*dlg);
        // Has to be read before the new amount is typed over it.
        gezeigt = dlg->editSaldo->text();
        eingeben(dlg, dlg->editSaldo, QStringLiteral("500,00-"));
        dlg->btnOK->click();
    });
    EXPECT_EQ(TfrmKontoEroeffnen::DoIt(150), 1);
    EXPECT_EQ(gezeigt, QStringLiteral("1.234,56"));
    // Fetched again, because the booking read above belongs to the time before the second dialog.
    eroeffnung = bo->getEroeffenungsbuchung(kVerein, 150);
    EXPECT_EQ(cent(eroeffnung->Betrag), -50000);
    // The account was opened twice but has one opening booking against 999: the second run changed
    // it instead of adding another, which would have doubled the balance.
    EXPECT_EQ(bo->getBuchungListByFKonto_GKonto(kVerein, 150, 999).count(), 1);
}

// The box is clicked without Neu or a change being started. The account was created with 1 in
// SollDrucken, so the 0 at the end comes from this click alone, with no Speichern in between.
TEST_F(KontenplanTest, OwnChartFlagOutsideEditingIsStoredAtOnce)
{
    konto(650, QStringLiteral("Miete"), QString(), 910, 930);
    imEditor([](TfrmKontenplan *frm) {
        EXPECT_TRUE(frm->cbxEigenerKontenplan->isChecked());
        frm->cbxEigenerKontenplan->click();
        frm->btnOK->click();
    });
    EXPECT_EQ(BuchungBO::getInstance()->getKontoByNummer(kVerein, 650)->SollDrucken, 0);
}

// The balance is typed over the shown "0,00", however the field takes the
// focus: as the dialog opens, by a click or by Tab.
TEST_F(KontenplanTest, OpeningBalanceTypedReplacesTheShownAmount)
{
    konto(150, QStringLiteral("Girokonto"), QStringLiteral("nicht eröffnet"));
    const struct
    {
        // The three ways may select the old text differently, so each has its own round. A digit
        // added to the old amount instead of replacing it would give another sum.
        std::optional<FokusWeg> weg;   // none: as the dialog opens
        const char *text;
        long long cent;
    } faelle[] = {{std::nullopt, "420,00", 42000}, {FokusWeg::Klick, "421,50", 42150}, {FokusWeg::Tab, "500,00-", -50000}};
    QStringList feldfehler;
    // Field errors are collected as text, so an amount the field refuses shows up in the check at
    // the end of the round.
    DBControls::setErrorHandler([&](QWidget *, const QString &text) { feldfehler << text; });
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.text);
        feldfehler.clear();
        whenShown<TfrmKontoEroeffnen>([&f](TfrmKontoEroeffnen *dlg) {
            // A failing ASSERT returns from the function it stands in. Inside this inner function
            // it ends only the typing, and the lines after it still run to close the dialog.
            [&] {
                if (f.weg) {
                    fokusUndTippen(dlg->editSaldo, *f.weg, QString::fromLatin1(f.text));
                } else {
                    // The window has to be active and its events handled before the focus can be
                    // asked for; the test then demands that the dialog itself has put it on the
                    // balance.
                    QApplication::setActiveWindow(dlg);
                    QApplication::processEvents();
                    ASSERT_EQ(QApplication::focusWidget(), dlg->editSaldo);
                    // The keys go to the window and not to the field, so they land wherever the
                    // focus really is, as on a user's keyboard.
                    for (const char *c = f.text; *c; ++c)
                        QTest::keyClick(dlg->windowHandle(), *c);
                }
                QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
            }();
            // Still visible means that OK was refused. Closing with 2 lets DoIt return, so the
            // round fails on its result and does not hang.
            if (dlg->isVisible())
                dlg->done(2);
        });
        MessageBoxAnswerer ok(QStringLiteral("OK"));
        // From the second round on the account is already opened, so the field starts with the
        // balance of the round before, such as 420,00, and the typed 421,50 has to replace it
        // completely.
        EXPECT_EQ(TfrmKontoEroeffnen::DoIt(150), 1);
        EXPECT_TRUE(ok.texts.isEmpty()) << ok.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(feldfehler.isEmpty()) << feldfehler.join(QLatin1Char('|')).toStdString();
        const auto eroeffnung = BuchungBO::getInstance()->getEroeffenungsbuchung(kVerein, 150);
        ASSERT_TRUE(eroeffnung);
        EXPECT_EQ(cent(eroeffnung->Betrag), f.cent);
    }
    // The handler refers to the local list, so it is taken away before the list ends.
    DBControls::setErrorHandler({});
}

} // namespace
