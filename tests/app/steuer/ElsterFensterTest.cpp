// The declaration windows as a treasurer uses them: offscreen, clicked, with a
// real database and the program's stand-in filing library.
#include "ElsterGrenzenPruefung.h"
#include "ElsterVerein.h"
#include "MessageBoxAnswerer.h"
#include "Pkcs12Fixture.h"
#include "ProgrammOrdner.h"
#include "TestLog.h"
#include "VereinAnlegen.h"

#include "app/QVRDateiDialog.h"
#include "app/SectionNavigator.h"
#include "app/steuer/ElsterStammdatenFelder.h"
#include "app/steuer/ElsterUebermittlungsAblauf.h"
#include "app/steuer/SteuerAbschnitt.h"
#include "app/steuer/SteuerDruck.h"
#include "app/steuer/U_BMFInfo.h"
#include "app/steuer/U_EUER.h"
#include "app/steuer/U_Elster.h"
#include "app/steuer/U_ElsterErklaerung.h"
#include "app/steuer/U_ElsterStammdaten.h"
#include "app/steuer/U_ElsterSondervorauszahlung.h"
#include "app/steuer/U_ElsterUStVoranmeldung.h"
#include "app/steuer/U_ZertifikatPasswort.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/BuchungBerechnung.h"
#include "bookkeeping/BuchungSpeichern.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVREdit.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/system/OpenForUser.h"
#include "platform/system/PinProtection.h"
#include "tax/BO_EUER.h"
#include "tax/QO_Elster.h"
#include "tax/XDBA_Sondervorauszahlung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test runs against a fresh program folder, a newly created data module and a club of 2015
// whose master data are complete, so a test has to spoil only the one value it is about. The
// windows reach outside through process-wide state: QVRVerein, the hooks of dialoge() and
// anfragen(), the file dialog's answer, the open handler and environment variables. SetUp fills
// that state, tests replace single hooks, and TearDown puts it back. A failed ASSERT in SetUp
// skips the test body, but TearDown still runs.
class ElsterFensterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QVRVerein.reset();
        ASSERT_TRUE(ordner.anlegen());
        ASSERT_TRUE(TDBXDAOFacotry::createInstance()->DataModuleCreate());
        PinProtection::setKeyFilePath(ordner.filePath(QStringLiteral("cfg/pin.key")));
        // The library is released before its path changes, so that nothing an earlier test loaded
        // stays in use. TearDown keeps the same order.
        ElsterQO::freigeben();
        ElsterQO::setBibliothekPfad(QStringLiteral(QVR_PROGRAM_DIR "/libericapi.so"));
        // A value inherited from the calling shell would send test files to a foreign folder.
        // Tests that look into the outbox set their own.
        qunsetenv("QVR_ERIC_AUSGANG");
        QVRVerein = vereinAnlegen(151345678, 2015, QStringLiteral("Turnverein Müßig e.V."));
        ASSERT_TRUE(QVRVerein);
        // The ELSTER master data of a complete club-year, saved.
        const auto voll = elsterVollstaendig();
        QVRVerein->Stammdaten->SteuerNummer = voll->Stammdaten->SteuerNummer;
        QVRVerein->Stammdaten->ElsterSteuerNummer = voll->Stammdaten->ElsterSteuerNummer;
        // Into the stored rows' objects, so that their IDs stay.
        const auto nimm = [](VereinDTO &v, const VereinDTO &q) {
            v.Finanzamt->Nummer = q.Finanzamt->Nummer;
            v.Finanzamt->Bezeichnung = q.Finanzamt->Bezeichnung;
            v.Finanzamt->LandNummer = q.Finanzamt->LandNummer;
            v.Finanzamt->LandName = q.Finanzamt->LandName;
            v.Vorsetzende->Name = q.Vorsetzende->Name;
            v.Vorsetzende->Vorname = q.Vorsetzende->Vorname;
            v.Berater->Name = q.Berater->Name;
            v.Berater->Vorname = q.Berater->Vorname;
            // Chairman and adviser both get the chairman's address. Later tests rely on it: the
            // adviser's town is expected to be Stuttgart, the postcode 70173, and the adviser's
            // house number is the 1 that counts towards the street's length.
            for (AdresseDTO *a : {v.Vorsetzende->Adresse.get(), v.Berater->Adresse.get()}) {
                a->STRASSE = q.Vorsetzende->Adresse->STRASSE;
                a->HAUSENUMMER = q.Vorsetzende->Adresse->HAUSENUMMER;
                a->PLZ = q.Vorsetzende->Adresse->PLZ;
                a->ORT = q.Vorsetzende->Adresse->ORT;
            }
        };
        nimm(*QVRVerein, *voll);
        // Written to the database, because many tests read the club back with getVerein and
        // compare it with what was stored before the dialog opened.
        VereinBO::getInstance()->updateVerein(QVRVerein);
        ASSERT_TRUE(schreibePkcs12(zertifikat(), QStringLiteral("4711")));
        // Taken before a test can replace a hook; TearDown puts the whole set back, whichever of
        // its members the test changed.
        altDialoge = TElsterUebermittlungsAblauf::dialoge();
        // Instead of starting a viewer, the handler notes the local path and reports success, so a
        // test can check which documents were opened and in what order.
        QVRSystem::setOpenHandler([this](const QUrl &url) {
            geoeffnet << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        // The hooks a test installs often capture its local variables by reference. Those are gone
        // by now, so the hooks must not outlive the test.
        TElsterUebermittlungsAblauf::dialoge() = altDialoge;
        SteuerDruck::anfragen() = {};
        QVRDateiDialog::setAntwort({});
        QVRSystem::setOpenHandler({});
        qunsetenv("QVR_ERIC_AUSGANG");
        // The club is given up while the data module still exists; the factory is freed last.
        QVRVerein.reset();
        ElsterQO::freigeben();
        ElsterQO::setBibliothekPfad(QString());
        PinProtection::setKeyFilePath(QString());
        TDBXDAOFacotry::freeInstance();
    }

    QString zertifikat() const { return ordner.filePath(QStringLiteral("verein.pfx")); }

    // Writes one booking of the club's year through the program's own calculation and saving. The
    // month is m, the day t, the gross amount betrag with expenses negative, and p the tax rate in
    // percent, so 119.00 at 19 means 100.00 net and 19.00 tax. The ASSERT at the end leaves only
    // this helper; the calling test goes on with its failure recorded.
    void buchen(int m, int t, double betrag, int g, int s, double p)
    {
        auto b = std::make_shared<BuchungDTO>();
        // The document number takes the same value as the new ID, so two bookings of one test do
        // not share a number.
        b->ID = BuchungBO::getInstance()->getNextBuchungID(QVRVerein->ID);
        b->BelegNr = b->ID;
        b->VereinID = QVRVerein->ID;
        b->Datum = QVRFormat::fromQDate(QDate(QVRVerein->RegisterJahr, m, t));
        b->Betrag = betrag;
        b->FKontoNr = 100;
        b->GKontoNr = g;
        b->SKontoNR = s;
        b->SProzent = p;
        b->WAnteil = 100;
        b->FBuchungID = -1;
        b->InventarID = -1;
        b->SpendenQuittungID = -1;
        // The calculation works on the finished entry, so it comes after the amount, accounts and
        // rate are set and before the entry is written.
        BuchungBerechnung::berechnen(*b);
        TBuchungSpeicherAuftrag auftrag;
        auftrag.buchung = b;
        ASSERT_TRUE(BuchungSpeichern::schreiben(auftrag));
    }

    // Clicks the named button of the next modal dialog as soon as it shows.
    static void spaeterKlicken(const QString &fenster, const QString &knopf)
    {
        // The timer fires once an event loop runs, which for a modal dialog is the dialog's own. A
        // call must therefore be queued before the dialog opens, since opening it blocks. While
        // another window or none is modal the function queues itself again, so several clicks for
        // different windows can wait side by side.
        QTimer::singleShot(0, [fenster, knopf] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w->objectName() != fenster) {
                spaeterKlicken(fenster, knopf);
                return;
            }
            // A button name that does not exist clicks nothing and is not tried again; the dialog
            // would then stay open and the test would not return.
            if (auto *b = w->findChild<TQVRButton *>(knopf))
                b->click();
        });
    }

    // The certificate dialog with its real check: the PIN typed, OK.
    void pinEintippen(const QString &pin = QStringLiteral("4711"))
    {
        // Sets the path only in the club held in memory, so that typing the PIN is all that is
        // left to do in the dialog.
        QVRVerein->Stammdaten->ElsterZertifikatPfad = zertifikat();
        TElsterUebermittlungsAblauf::dialoge().Zertifikat = [pin] {
            // Unlike spaeterKlicken this tries only once. The timer is queued before DoIt blocks
            // and fires inside the dialog's event loop; if some other window is modal at that
            // moment, nothing is typed.
            QTimer::singleShot(0, [pin] {
                auto *d = qobject_cast<TfrmZertifkatPasswort *>(QApplication::activeModalWidget());
                if (!d)
                    return;
                d->editZertifkatPasswort->setText(pin);
                d->btnOK->click();
            });
            return TfrmZertifkatPasswort::DoIt();
        };
    }

    TProgrammOrdner ordner;
    TElsterUebermittlungsAblauf::TDialoge altDialoge;
    // The files handed to the open handler, in the order of the calls.
    QStringList geoeffnet;
};

TEST_F(ElsterFensterTest, ChooserReturnsTheCodeOfEachButton)
{
    const std::vector<std::pair<const char *, int>> faelle = {
        {"btnOK", 126}, {"btnEUER", 127}, {"btnSondervorauszahlung", 128}, {"btnDauerfristverlaengerung", 129},
        {"QVRButton1", 130}, {"btnAbbrechen", 2}};
    for (const auto &[knopf, code] : faelle) {
        // Queued first, because DoIt returns only after the button has closed the chooser. The
        // extra click for the hint dialog can be queued at the same time, as each waits for its
        // own window name.
        spaeterKlicken(QStringLiteral("frmElster"), QLatin1String(knopf));
        // the EÜR button shows the hint dialog before it returns
        if (code == 127)
            spaeterKlicken(QStringLiteral("frmEUERInfo"), QStringLiteral("btnOK"));
        EXPECT_EQ(TfrmElster::DoIt(), code) << knopf;
    }
}

TEST_F(ElsterFensterTest, MainWindowButtonLeadsThroughTheChooserToTheWindow)
{
    int kommvon = 0;
    TSectionNavigator nav(kommvon);
    // The navigator knows the section only after its entry has been registered, which the
    // availability check confirms before the button is used.
    SteuerAbschnitt::eintragen(nav.entries());
    EXPECT_TRUE(nav.isAvailable(TSectionNavigator::TSection::Elster));
    // Both clicks are queued before the button is pressed. The second finds the chooser modal at
    // first and keeps waiting until the prepayment window has taken its place.
    spaeterKlicken(QStringLiteral("frmElster"), QStringLiteral("btnSondervorauszahlung"));
    spaeterKlicken(QStringLiteral("frmElsterSondervorauszahlung"), QStringLiteral("btnAbbrechen"));
    nav.btnElsterClick();
    EXPECT_EQ(nav.AktForm, 2);
}

TEST_F(ElsterFensterTest, VatWindowPeriodsAndDates)
{
    TfrmElsterUStVoranmeldung frm;
    // The first argument is the kind of period, 1 for months and 2 for quarters, and the second
    // counts the periods from 1. The list in the window counts from 0, so index 1 is February.
    frm.setZeitraum(1, 1);
    frm.show();
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Einstellungen in Elster"));
    EXPECT_TRUE(frm.rbtMonatlich->isChecked());
    EXPECT_EQ(frm.listZeit->currentText(), QStringLiteral("01 Januar"));
    EXPECT_EQ(QVRFormat::toQDate(frm.BeginnDatum), QDate(2015, 1, 1));
    EXPECT_EQ(QVRFormat::toQDate(frm.EndeDatum), QDate(2015, 1, 31));
    frm.listZeit->setCurrentIndex(1);
    EXPECT_EQ(QVRFormat::toQDate(frm.EndeDatum), QDate(2015, 2, 28));
    // Changing the kind refills the list and goes back to its first entry, with both dates
    // following: from February to the first quarter, and below from the fourth quarter to January.
    frm.rbtQuatal->click();
    EXPECT_EQ(frm.listZeit->currentText(), QStringLiteral("1. Quartal"));
    EXPECT_EQ(frm.ZeitArt, 2);
    EXPECT_EQ(QVRFormat::toQDate(frm.EndeDatum), QDate(2015, 3, 31));
    // Index 3 is the fourth quarter, October to December, so the end date must be the last day of
    // its third month.
    frm.listZeit->setCurrentIndex(3);
    EXPECT_EQ(QVRFormat::toQDate(frm.BeginnDatum), QDate(2015, 10, 1));
    EXPECT_EQ(QVRFormat::toQDate(frm.EndeDatum), QDate(2015, 12, 31));
    frm.rbtMonatlich->click();
    EXPECT_EQ(frm.listZeit->currentText(), QStringLiteral("01 Januar"));
    EXPECT_EQ(QVRFormat::toQDate(frm.EndeDatum), QDate(2015, 1, 31));

    // February ends on the 29th in leap years only (2100 is none).
    for (const auto &[jahr, letzter] : std::vector<std::pair<int, int>>{{2016, 29}, {2015, 28}, {2100, 28}, {2000, 29}}) {
        // The window takes the year from the current club when the period is set, so the year has
        // to change before setZeitraum. 2000 is a leap year because 400 divides it; 2100 is
        // divisible by 100 but not by 400.
        QVRVerein->RegisterJahr = jahr;
        frm.setZeitraum(1, 2);
        EXPECT_EQ(QVRFormat::toQDate(frm.EndeDatum), QDate(jahr, 2, letzter)) << jahr;
    }
}

TEST_F(ElsterFensterTest, VatWindowChecksStopEveryAction)
{
    TfrmElsterUStVoranmeldung frm;
    frm.setZeitraum(1, 1);
    frm.show();
    // Wrong state: the number of Bavaria in front of a Stuttgart office.
    frm.panelStammdaten->EditSteuerNr->setText(QStringLiteral("9181081508155"));
    {
        // The recorder lives only in this block, so the next check starts with an empty list of
        // messages. It also answers the box; without that the click would block.
        Antworten antworten;
        frm.btnSenden->click();
        ASSERT_FALSE(antworten.texte.isEmpty());
        // Either refusal will do here: what matters is that the state and the tax number do not
        // fit together and that the window stops before sending.
        EXPECT_TRUE(antworten.texte.first() == QStringLiteral("Bitte wählen Sie Ihr Bundesland aus!")
                    || antworten.texte.first().startsWith(QStringLiteral("Steuernummer ist nicht korrekt!")))
            << antworten.texte.first().toStdString();
    }
    // The number fits the Stuttgart office again, so the emptied street is the only thing left to
    // complain about, and exactly one message is expected.
    frm.panelStammdaten->EditSteuerNr->setText(QStringLiteral("2893081508152"));
    frm.panelStammdaten->EditAbsenderStrasse->clear();
    {
        Antworten antworten;
        frm.btnSeitenansicht->click();
        ASSERT_EQ(antworten.texte.size(), 1);
        EXPECT_EQ(antworten.texte.first(), QStringLiteral("Angabe des Absenders darf nicht leer sein!"));
    }
    // The refused field gets the focus, so the user lands where the correction is needed.
    EXPECT_EQ(frm.focusWidget(), frm.panelStammdaten->EditAbsenderStrasse);
}

TEST_F(ElsterFensterTest, MarchTestTransmissionIntoTheOutboxWithItsPrintout)
{
    // Two sales and one purchase in March. The tax on the sales is 19.00 + 14.00 = 33.00, and the
    // 19.00 paid on the purchase comes off, which leaves the 14.00 expected in the file.
    buchen(3, 2, 119.00, 510, 910, 19);
    buchen(3, 4, -119.00, 620, 930, 19);
    buchen(3, 9, 214.00, 510, 911, 7);
    // The folder deletes itself at the end of the test, so the files must be read while it is in
    // scope. The variable that names it is cleared in TearDown.
    QTemporaryDir ausgang;
    qputenv("QVR_ERIC_AUSGANG", ausgang.path().toUtf8());
    const QString pdf = ordner.filePath(QStringLiteral("Maerz"));
    // Answers the save dialog with a path without an extension. The window adds \".pdf\" itself,
    // which the checks for the file and for the opened document rely on.
    QVRDateiDialog::setAntwort([pdf](const QVRDateiDialog::TAnfrage &) { return pdf; });
    pinEintippen();

    TfrmElsterUStVoranmeldung frm;
    frm.setZeitraum(1, 1);
    frm.show();
    // The window opened with January; choosing March must also move the dates, as the bookings lie
    // only in March.
    frm.listZeit->setCurrentIndex(2);
    EXPECT_EQ(QVRFormat::toQDate(frm.EndeDatum), QDate(2015, 3, 31));
    {
        Antworten ja;
        frm.btnTest->click();
        // One box is expected, which tells the result and asks about saving in the same text. If a
        // check had stopped the run, the joined messages show which one.
        ASSERT_EQ(ja.texte.size(), 1) << ja.texte.join(u'|').toStdString();
        EXPECT_TRUE(ja.texte.first().startsWith(
            QStringLiteral("Die Umsatzsteuervoranmeldung wurde geprüft, aber nicht gesendet:")))
            << ja.texte.first().toStdString();
    }
    // The waiting panel must be gone once the run has ended, or it would still cover the window.
    EXPECT_FALSE(frm.panWarten->isVisible());
    const QStringList dateien = QDir(ausgang.filePath(QStringLiteral("Test"))).entryList(QDir::Files);
    ASSERT_EQ(dateien.size(), 1);
    QFile f(ausgang.filePath(QStringLiteral("Test/") + dateien.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray transfer = f.readAll();
    // 119.00 at 19 %: 100 / 19.00; 214.00 at 7 %: 200 / 14.00; input tax 19.00; due 14.00.
    for (const char *erwartet : {"<Zeitraum>03</Zeitraum>", "<Kz81>100</Kz81>", "<Kz86>200</Kz86>",
                                 "<Kz66>19.00</Kz66>", "<Kz83>14.00</Kz83>", "<Testmerker>700000004</Testmerker>"})
        EXPECT_TRUE(transfer.contains(erwartet)) << erwartet;
    EXPECT_TRUE(QFile::exists(pdf + QStringLiteral(".pdf")));
    EXPECT_EQ(geoeffnet, QStringList{pdf + QStringLiteral(".pdf")});
    // The PIN went to this submission only: not stored, as "Pin Speichern" was off, and wiped after it.
    EXPECT_TRUE(QVRVerein->Stammdaten->ElsterZertifikatPasswort.isEmpty());
    // Read back from the database as well: clearing the PIN in memory would not show whether it
    // had been stored before.
    EXPECT_TRUE(VereinBO::getInstance()->getVerein(QVRVerein->ID)->Stammdaten->ElsterZertifikatPasswort.isEmpty());
}

// The statement window's test submission: the income-surplus document goes to
// the outbox with the test marker, its printout is kept; the preview needs no PIN.
TEST_F(ElsterFensterTest, IncomeSurplusStatementTestTransmissionAndPreview)
{
    buchen(3, 2, 119.00, 510, 910, 19);
    QTemporaryDir ausgang;
    qputenv("QVR_ERIC_AUSGANG", ausgang.path().toUtf8());
    const QString pdf = ordner.filePath(QStringLiteral("EUER"));
    QVRDateiDialog::setAntwort([pdf](const QVRDateiDialog::TAnfrage &) { return pdf; });
    pinEintippen();
    int pinGefragt = 0;
    // A copy of the hook that pinEintippen installed, wrapped so that its calls are counted. The
    // copy has to be taken before the hook is replaced, or the new one would call itself.
    const auto mitPin = TElsterUebermittlungsAblauf::dialoge().Zertifikat;
    TElsterUebermittlungsAblauf::dialoge().Zertifikat = [&] {
        ++pinGefragt;
        return mitPin();
    };

    StammdatenDTO &st = *QVRVerein->Stammdaten;
    // The four assignment flags are set and the statement is refreshed before the window is built,
    // so that it starts from the booking written above.
    st.IsEuerIZugeordnet = st.IsEuerVZugeordnet = st.IsEuerZZugeordnet = st.IsEuerWZugeordnet = 1;
    EuerBO::getInstance()->refresh();
    TfrmEUER frm;
    {
        // The window puts up a message of its own when shown. It may come only after show() has
        // returned, so QTRY_COMPARE keeps the event loop running until the message is there or the
        // wait runs out.
        MessageBoxAnswerer ok(QStringLiteral("&OK"));
        frm.show();
        QTRY_COMPARE(ok.texts.size(), 1);
    }
    {
        Antworten ja;
        frm.BtnTest->click();
        ASSERT_EQ(ja.texte.size(), 1) << ja.texte.join(u'|').toStdString();
        // the result of the test submission first: with the stand-in, checked but not sent
        EXPECT_EQ(ja.texte.first(),
                  QStringLiteral("Die Einnahmenüberschussrechnung wurde geprüft, aber nicht gesendet: Die mitgelieferte "
                                 "Ersatzbibliothek sendet nichts an die Finanzverwaltung.\n\n"
                                 "Wollen Sie die Elster Einnahmenüberschussrechnung speichern?"));
    }
    // One submission asks for the PIN once. The same count is checked again after the preview to
    // show that the preview did not ask.
    EXPECT_EQ(pinGefragt, 1);
    EXPECT_FALSE(frm.panWarten->isVisible());
    const QStringList dateien = QDir(ausgang.filePath(QStringLiteral("Test"))).entryList(QDir::Files);
    ASSERT_EQ(dateien.size(), 1);
    QFile f(ausgang.filePath(QStringLiteral("Test/") + dateien.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray transfer = f.readAll();
    for (const char *erwartet : {"<DatenArt>EUER</DatenArt>", "<Testmerker>700000004</Testmerker>", "01.01.2015"})
        EXPECT_TRUE(transfer.contains(erwartet)) << erwartet;
    EXPECT_EQ(geoeffnet, QStringList{pdf + QStringLiteral(".pdf")});

    // the preview: no certificate, and "Nein" keeps no file
    QFile::remove(pdf + QStringLiteral(".pdf"));
    {
        // The file of the test submission was removed just before, so its absence after \"Nein\"
        // proves that the preview kept nothing. Without that the old file would still be there.
        Antworten nein([](const QString &) { return QStringLiteral("&Nein"); });
        frm.btnSeitenansicht->click();
        ASSERT_EQ(nein.texte.size(), 1) << nein.texte.join(u'|').toStdString();
        EXPECT_EQ(nein.texte.first(), QStringLiteral("Wollen Sie die Elster Einnahmenüberschussrechnung speichern?"));
    }
    EXPECT_EQ(pinGefragt, 1);
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".pdf")));
}

TEST_F(ElsterFensterTest, VatPrintRequestCarriesThePeriod)
{
    std::vector<std::tuple<int, int, int, bool>> anfragen;
    // The hook stands in for the print dialog and only notes what the window asks for. It writes
    // into a local vector, so it is valid only during this test.
    SteuerDruck::anfragen().UStVoranmeldung = [&anfragen](int k, int art, int nr, bool b) {
        anfragen.emplace_back(k, art, nr, b);
        return 2;
    };
    TfrmElsterUStVoranmeldung frm;
    frm.setZeitraum(1, 1);
    frm.show();
    frm.rbtQuatal->click();
    frm.listZeit->setCurrentIndex(1);
    frm.chkBerichtigt->click();
    frm.btnDrucken->click();
    ASSERT_EQ(anfragen.size(), 1u);
    // The button with code 126 in the chooser leads to the same number here; then follow 2 for
    // quarters, 2 for the second quarter, which is list index 1, and true for the ticked
    // correction box.
    EXPECT_EQ(anfragen.front(), std::make_tuple(126, 2, 2, true));
}

TEST_F(ElsterFensterTest, SpecialPrepaymentKeepsItsCentsAcrossReopeningAndAbbrechenWritesNothing)
{
    const QString werte = ordner.filePath(QStringLiteral("data/2015_1_12-3456-78_Sondervorauszahlung.xml"));
    {
        TfrmElsterSondervorauszahlung frm;
        frm.show();
        EXPECT_EQ(frm.EditKZ38->value(), 0.0);
        EXPECT_FALSE(frm.chkKZ29->isChecked());
        // Typed with the German decimal comma and with cents, since a value cut to whole euros
        // would otherwise go unnoticed.
        frm.EditKZ38->setText(QStringLiteral("112,23"));
        frm.chkKZ29->click();
        frm.btnOK->click();
        EXPECT_EQ(frm.result(), 1);
    }
    ASSERT_TRUE(QFile::exists(werte));
    {
        // A second window, built anew, can know the values only from what the first one stored.
        TfrmElsterSondervorauszahlung frm;
        frm.show();
        EXPECT_EQ(frm.EditKZ38->text(), QStringLiteral("112,23"));
        EXPECT_TRUE(frm.chkKZ29->isChecked());
        // A preview, then Abbrechen: the values file stays as it was.
        frm.EditKZ38->setText(QStringLiteral("5,00"));
        // An empty path stands for a cancelled save dialog, so the preview leaves no file.
        QVRDateiDialog::setAntwort([](const QVRDateiDialog::TAnfrage &) { return QString(); });
        {
            Antworten ja;
            frm.btnSeitenansicht->click();
        }
        frm.btnAbbrechen->click();
    }
    // Reads the values file again, so that the comparison sees what is on disk and not the 5,00
    // the preview worked with. The amount is rounded to whole cents because 112.23 has no exact
    // binary value.
    SondervorauszahlungXDBA::getInstance()->load();
    EXPECT_EQ(QVRFormat::roundHalfEven(SondervorauszahlungXDBA::getInstance()->getKZ38() * 100), 11223);
}

TEST_F(ElsterFensterTest, MasterDataDialogChecksBeforeSaving)
{
    TfrmElsterStammdaten frm;
    frm.show();
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Einstellungen in Elster"));
    EXPECT_EQ(frm.panelEdit->cmbFinanzamt->currentText(), QStringLiteral("2893 Stuttgart I"));
    // The dialog opens read-only: saving is off and the name cannot be typed over until Ändern is
    // clicked. The state's number stays locked even then.
    EXPECT_FALSE(frm.btnSpeichern->isEnabled());
    EXPECT_TRUE(frm.panelEdit->EditAbsenderName->isReadOnly());
    frm.btnAendern->click();
    EXPECT_FALSE(frm.panelEdit->EditAbsenderName->isReadOnly());
    EXPECT_TRUE(frm.panelEdit->editLandesNr->isReadOnly());
    frm.panelEdit->EditAbsenderStrasse->clear();
    {
        Antworten antworten;
        frm.btnOK->click();
        EXPECT_EQ(antworten.texte, QStringList{QStringLiteral("Angabe des Absenders darf nicht leer sein!")});
    }
    EXPECT_TRUE(frm.isVisible());
    // Compared with the stored row, since the field in the dialog is already empty and would not
    // show whether the refused text had been written.
    EXPECT_EQ(VereinBO::getInstance()->getVerein(QVRVerein->ID)->Vorsetzende->Adresse->STRASSE,
              QStringLiteral("Hauptstraße"));

    // The street is valid now, so the save gets as far as the certificate. The file exists and its
    // PIN is 4711, which leaves the wrong PIN as the only fault.
    frm.panelEdit->EditAbsenderStrasse->setText(QStringLiteral("Neue Straße"));
    frm.EditZertifkat->setText(zertifikat());
    frm.EditZertifikatPin->setText(QStringLiteral("falsch"));
    {
        Antworten antworten;
        frm.btnSpeichern->click();
        EXPECT_EQ(antworten.texte, QStringList{QStringLiteral("Elster Zertifikat Pin ist nicht richtig.")});
    }
    // The wrong PIN is still in its field, yet the one message is about the file: its existence is
    // checked before the PIN.
    frm.EditZertifkat->setText(ordner.filePath(QStringLiteral("fehlt.pfx")));
    {
        Antworten antworten;
        frm.btnSpeichern->click();
        ASSERT_EQ(antworten.texte.size(), 1);
        EXPECT_EQ(antworten.texte.first(),
                  QStringLiteral("Authentifizierungsdatei für Elster kann nicht gefunden werden.\n"
                                 "Bitte suchen Sie Ihre Elster - Zertifizierungsdatei und laden Sie diese Datei in "
                                 "Elster Zertifikat hoch.\n"
                                 "Danach muss die Änderung unter - \"Speichern\" - gespeichert werden."));
    }
    // Without a certificate path there is nothing to test the PIN against, so the earlier wrong
    // entry no longer stops the save.
    frm.EditZertifkat->clear();
    frm.btnOK->click();
    EXPECT_EQ(frm.result(), 1);
    EXPECT_EQ(VereinBO::getInstance()->getVerein(QVRVerein->ID)->Vorsetzende->Adresse->STRASSE,
              QStringLiteral("Neue Straße"));
}

// Texts the declarations cannot carry are refused at entry, with the field named
// as the dialog labels it; nothing is saved. Pasted typography passes.
TEST_F(ElsterFensterTest, MasterDataDialogRefusesWhatTheDeclarationsCannotCarry)
{
    TfrmElsterStammdaten frm;
    frm.show();
    frm.btnAendern->click();
    TElsterStammdatenFelder &p = *frm.panelEdit;
    // One bad entry: the field it goes into, the text, and how the message must begin. Only the
    // beginning is compared, so a case may leave out the rest of a long sentence.
    struct TFall
    {
        QLineEdit *edit;
        QString text;
        QString meldung;
    };
    // The lengths are chosen to pass as typed and fail as sent. 29 letters and \"…\" are 30
    // characters, but \"…\" goes out as three dots, which makes 32. The adviser's street has
    // exactly 30 characters and gets a blank and the house number 1 added, again 32. The limit is
    // 30 in both cases.
    const TFall faelle[] = {
        {p.EditAbsenderStrasse, QStringLiteral("Hauptstr. 1; Hinterhaus"),
         QStringLiteral("Im Feld \"Straße des Vorsitzenden\" ist das Semikolon \";\" nicht zulässig")},
        {p.EditAbsenderName, QStringLiteral("Müller; Meier"),
         QStringLiteral("Im Feld \"Name des Vorsitzenden\" ist das Semikolon")},
        {p.editAbsenderEmail, QStringLiteral("a;b@verein.de"),
         QStringLiteral("Im Feld \"E-Mail des Vorsitzenden\" ist das Semikolon")},
        {p.editAbsenderOrt, QStringLiteral("Stuttgart ☃"),
         QStringLiteral("Im Feld \"Ort des Vorsitzenden\" steht das Zeichen \"☃\" (U+2603)")},
        {p.editBeraterName, QStringLiteral("Klug") + QChar(0x202E),
         QStringLiteral("Im Feld \"Name des Beraters\" steht ein unsichtbares Steuer- oder Sonderzeichen "
                        "(U+202E)")},
        {p.EditBeraterMandant, QStringLiteral("4711") + QChar(0x85),
         QStringLiteral("Im Feld \"Mandantennummer beim Berater\" steht ein unsichtbares")},
        // the schema's limits, the adviser's street composed as the data supplier's
        {p.editBeraterVorname, QString(29, u'B') + QChar(0x2026),
         QStringLiteral("Im Feld \"Vorname des Beraters\" steht \"") + QString(29, u'B')
             + QStringLiteral("…\", übertragen als \"") + QString(29, u'B')
             + QStringLiteral("...\" (32 Zeichen); die elektronische Steuererklärung erlaubt dort höchstens 30 Zeichen.")},
        {p.editBeraterStrasse, QStringLiteral("Am Bürgermeister-Schmidt-Platz"),
         QStringLiteral("In den Feldern \"Straße, Hausnummer und Hausnummer-Zusatz des Beraters\" steht zusammen "
                        "\"Am Bürgermeister-Schmidt-Platz 1\" (32 Zeichen); die elektronische Steuererklärung erlaubt "
                        "dort höchstens 30 Zeichen.")},
        {p.editAbsenderHausnummer, QStringLiteral("1a"),
         QStringLiteral("Im Feld \"Hausnummer des Vorsitzenden\" steht \"1a\"; die elektronische Steuererklärung "
                        "erlaubt dort nur eine Hausnummer aus 1 bis 9 Ziffern")},
        {p.EditAbsenderPlz, QStringLiteral("7017"),
         QStringLiteral("Im Feld \"PLZ des Vorsitzenden\" steht \"7017\"; die elektronische Steuererklärung erlaubt "
                        "dort nur eine Postleitzahl aus genau 5 Ziffern.")},
    };
    for (const TFall &f : faelle) {
        // The good text is put back after each case, so that the next one fails for its own field
        // alone.
        const QString alt = f.edit->text();
        f.edit->setText(f.text);
        {
            Antworten antworten;
            frm.btnOK->click();
            ASSERT_EQ(antworten.texte.size(), 1) << f.text.toStdString();
            EXPECT_TRUE(antworten.texte.first().startsWith(f.meldung)) << antworten.texte.first().toStdString();
        }
        EXPECT_TRUE(frm.isVisible());
        EXPECT_EQ(frm.focusWidget(), f.edit);
        f.edit->setText(alt);
    }
    // One read after the whole loop is enough: if any of the refused entries had been saved, the
    // street or the adviser's name would differ here.
    const auto gespeichert = VereinBO::getInstance()->getVerein(QVRVerein->ID);
    EXPECT_EQ(gespeichert->Vorsetzende->Adresse->STRASSE, QStringLiteral("Hauptstraße"));
    EXPECT_EQ(gespeichert->Berater->Name, QStringLiteral("Klug"));

    // The adviser's street is no part of the sender's header; quotes and dashes map.
    p.editBeraterStrasse->setText(QStringLiteral("Hauptstr. 1; Hinterhaus"));
    // Saving now succeeds although the adviser's street holds the semicolon that was refused in
    // the chairman's. Its 23 characters, with the blank and the house number 1, make 25 and stay
    // under the limit.
    p.editAbsenderOrt->setText(QStringLiteral("„Stuttgart“ – Mitte"));
    frm.btnOK->click();
    EXPECT_EQ(frm.result(), 1);
    // The stored town keeps the quotes and the dash as typed; they are replaced only for the
    // document, not in the club's data.
    EXPECT_EQ(VereinBO::getInstance()->getVerein(QVRVerein->ID)->Vorsetzende->Adresse->ORT,
              QStringLiteral("„Stuttgart“ – Mitte"));
}

// The filing extension and the special prepayment say how a test ended, as the
// VAT window does; with the stand-in that it was checked, not sent.
TEST_F(ElsterFensterTest, FilingExtensionAndSpecialPrepaymentTestsSayHowTheyEnded)
{
    QTemporaryDir ausgang;
    qputenv("QVR_ERIC_AUSGANG", ausgang.path().toUtf8());
    pinEintippen();
    // Both windows share the base class with the test button and the waiting panel, so one check
    // serves them. They differ in how the result begins and in the closing question. An ASSERT in
    // here leaves only the lambda, not the test.
    const auto pruefen = [&](TfrmElsterErklaerung &frm, const QString &ergebnis, const QString &frage) {
        frm.show();
        Antworten nein([](const QString &) { return QStringLiteral("&Nein"); });
        frm.BtnTest->click();
        ASSERT_EQ(nein.texte.size(), 1) << nein.texte.join(u'|').toStdString();
        EXPECT_EQ(nein.texte.first(), ergebnis + QStringLiteral(" wurde geprüft, aber nicht gesendet: Die mitgelieferte "
                                                                "Ersatzbibliothek sendet nichts an die "
                                                                "Finanzverwaltung.\n\n")
                                          + frage);
        EXPECT_FALSE(frm.panWarten->isVisible());
    };
    {
        TfrmElsterDauerfristverlaengerung frm;
        pruefen(frm, QStringLiteral("Der Antrag auf Dauerfristverlängerung"),
                QStringLiteral("Wollen Sie die Elster Dauerfristverläungerung speichern?"));
    }
    {
        TfrmElsterSondervorauszahlung frm;
        pruefen(frm, QStringLiteral("Die Anmeldung der Sondervorauszahlung"),
                QStringLiteral("Wollen Sie die Elster Sondervorauszahlung speichern?"));
    }
    // each document under its own name, not as a pre-declaration
    const QStringList dateien = QDir(ausgang.filePath(QStringLiteral("Test"))).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(dateien.size(), 2);
    EXPECT_TRUE(dateien.at(0).endsWith(QStringLiteral("_Dauerfristverlaengerung.xml"))) << dateien.at(0).toStdString();
    EXPECT_TRUE(dateien.at(1).endsWith(QStringLiteral("_Sondervorauszahlung.xml"))) << dateien.at(1).toStdString();
}

// The adviser's missing house number, entered in the master-data dialog that
// the VAT test offers: the window shows it and its next test keeps it (one
// store), so the test goes on to the certificate instead of asking again.
// The same whichever way the dialog is left once the number is stored: OK,
// Ja to the question of Escape, the close box or Abbrechen, or Speichern and
// then Abbrechen.
TEST_F(ElsterFensterTest, VatTestTakesTheAdviserDataSavedInTheMasterDataDialog)
{
    // One way of leaving the dialog: its name for the failure trace, the action itself, and
    // whether the program must first ask about the unsaved number.
    const struct
    {
        const char *weg;
        std::function<void(TfrmElsterStammdaten *)> verlassen;
        bool fragt;   // the typed number is not stored yet: Ja to the question stores it
    } faelle[] = {
        {"OK", [](TfrmElsterStammdaten *d) { d->btnOK->click(); }, false},
        {"Escape",
         [](TfrmElsterStammdaten *d) { QTest::keyClick(d->panelEdit->editBeraterHausnummer, Qt::Key_Escape); }, true},
        {"Schließfeld", [](TfrmElsterStammdaten *d) { d->close(); }, true},
        {"Abbrechen", [](TfrmElsterStammdaten *d) { d->btnAbbrechen->click(); }, true},
        {"Speichern, dann Abbrechen",
         [](TfrmElsterStammdaten *d) {
             d->btnSpeichern->click();
             d->btnAbbrechen->click();
         },
         false},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.weg);
        // The earlier case stored a house number, so it is removed again, in memory and in the
        // database, before the next window opens.
        QVRVerein->Berater->Adresse->HAUSENUMMER.clear();
        VereinBO::getInstance()->updateVerein(QVRVerein);
        int stammdaten = 0;
        bool offen = true;
        // Opens the real master data dialog while a queued action fills it in. The lambdas refer
        // to variables of this loop pass, so the hook is installed anew for each case.
        TElsterUebermittlungsAblauf::dialoge().Stammdaten = [&] {
            ++stammdaten;
            QTimer::singleShot(0, [&] {
                auto *d = qobject_cast<TfrmElsterStammdaten *>(QApplication::activeModalWidget());
                if (!d)
                    return;
                // The fields are locked until Ändern is clicked. The number is then typed with
                // real key events, as a user would enter it, so the dialog notices the change.
                d->btnAendern->click();
                d->panelEdit->editBeraterHausnummer->setFocus();
                QTest::keyClicks(d->panelEdit->editBeraterHausnummer, QStringLiteral("7"));
                fall.verlassen(d);
                // Noted before the emergency exit below. If a way of leaving does not close the
                // dialog, done(2) ends it, so the test fails on this flag and does not hang.
                offen = d->isVisible();
                if (offen)
                    d->done(2);
            });
            return TfrmElsterStammdaten::DoIt();
        };
        // Reaching the certificate is the goal. The hook returns 2, the code of Abbrechen, so the
        // run ends there without a PIN and without a message.
        int zertifikat = 0;
        TElsterUebermittlungsAblauf::dialoge().Zertifikat = [&zertifikat] {
            ++zertifikat;
            return 2;
        };
        TfrmElsterUStVoranmeldung frm;
        frm.setZeitraum(1, 1);
        frm.show();
        {
            Antworten ja;
            frm.btnTest->click();
            // The dialog runs inside this click, so its question about unsaved data is collected
            // by the same recorder: the request for the adviser's data comes first and, where
            // nothing was saved yet, the question second.
            ASSERT_EQ(ja.texte.size(), fall.fragt ? 2 : 1) << ja.texte.join(u'|').toStdString();
            EXPECT_TRUE(ja.texte.first().startsWith(QStringLiteral("Bitte geben Sie bei - \"Info des Beraters\"")))
                << ja.texte.first().toStdString();
            if (fall.fragt) {
                EXPECT_TRUE(ja.texte.last().contains(QStringLiteral("noch nicht gespeichert")))
                    << ja.texte.last().toStdString();
            }
        }
        EXPECT_FALSE(offen);
        ASSERT_EQ(stammdaten, 1);
        EXPECT_EQ(VereinBO::getInstance()->getVerein(QVRVerein->ID)->Berater->Adresse->HAUSENUMMER, QStringLiteral("7"));
        // The window that was open all the time must show the new number. If it kept its old empty
        // field, the next test would ask again.
        EXPECT_EQ(frm.panelStammdaten->editBeraterHausnummer->text(), QStringLiteral("7"));
        {
            Antworten ja;
            frm.btnTest->click();
            // No message at all this time: the data are complete, so the second click goes
            // straight to the certificate.
            EXPECT_EQ(ja.texte, QStringList()) << ja.texte.join(u'|').toStdString();
        }
        EXPECT_EQ(stammdaten, 1);
        // The count is 1 after two clicks, so the first run did not go on to the certificate.
        EXPECT_EQ(zertifikat, 1);
        // Read once more after the second run, which could have overwritten the number with an
        // outdated field of the window.
        EXPECT_EQ(VereinBO::getInstance()->getVerein(QVRVerein->ID)->Berater->Adresse->HAUSENUMMER,
                  QStringLiteral("7"));
    }
}

// The VAT test measures every text as the document carries it: "…" goes as
// "...", a postcode trimmed. What it cannot carry is refused in German, with
// the focus on the field, before anything is saved or written; what it can
// carry is sent as written there (the profession only as Berater/Bezeichnung).
TEST_F(ElsterFensterTest, VatTestMeasuresTheTextsAsTheDocumentCarriesThem)
{
    QTemporaryDir ausgang;
    qputenv("QVR_ERIC_AUSGANG", ausgang.path().toUtf8());
    pinEintippen();
    TfrmElsterUStVoranmeldung frm;
    frm.setZeitraum(1, 1);
    frm.show();
    TElsterStammdatenFelder &p = *frm.panelStammdaten;
    const QString ort = QString(29, u'O');
    struct TFall
    {
        QLineEdit *edit;
        QString text;
        QString meldung;
    };
    // 29 letters and \"…\" make 30 characters on screen but 32 in the document. Trimming removes
    // blanks only at the ends, so \"1234 5\" is refused for its inner one, and \"7017A\" has five
    // characters but only four digits.
    const TFall faelle[] = {
        {p.editBeraterOrt, ort + QChar(0x2026),
         QStringLiteral("Im Feld \"Ort des Beraters\" steht \"") + ort + QStringLiteral("…\", übertragen als \"") + ort
             + QStringLiteral("...\" (32 Zeichen); die elektronische Steuererklärung erlaubt dort höchstens 30 Zeichen.")},
        {p.editBeraterPLZ, QStringLiteral("1234 5"),
         QStringLiteral("Im Feld \"PLZ des Beraters\" steht \"1234 5\"; die elektronische Steuererklärung erlaubt dort "
                        "nur eine Postleitzahl aus genau 5 Ziffern.")},
        {p.editBeraterPLZ, QStringLiteral("7017A"),
         QStringLiteral("Im Feld \"PLZ des Beraters\" steht \"7017A\"; die elektronische Steuererklärung erlaubt dort "
                        "nur eine Postleitzahl aus genau 5 Ziffern.")},
    };
    for (const TFall &f : faelle) {
        const QString alt = f.edit->text();
        f.edit->setText(f.text);
        {
            Antworten antworten;
            frm.btnTest->click();
            ASSERT_EQ(antworten.texte.size(), 1) << f.text.toStdString();
            EXPECT_TRUE(antworten.texte.first().startsWith(f.meldung)) << antworten.texte.first().toStdString();
        }
        EXPECT_EQ(frm.focusWidget(), f.edit);
        f.edit->setText(alt);
    }
    // The refused texts must not have reached the database, the data folder or the outbox. A
    // folder that does not exist lists no files either, so the outbox check also holds when
    // nothing created it.
    const auto gespeichert = VereinBO::getInstance()->getVerein(QVRVerein->ID);
    EXPECT_EQ(gespeichert->Berater->Adresse->ORT, QStringLiteral("Stuttgart"));
    EXPECT_EQ(gespeichert->Berater->Adresse->PLZ, QStringLiteral("70173"));
    EXPECT_TRUE(QDir(ordner.filePath(QStringLiteral("data"))).entryList({"*UStVoranmeldung*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(ausgang.filePath(QStringLiteral("Test"))).entryList(QDir::Files).isEmpty());

    // The blanks around the postcode are allowed, as they are trimmed before it is measured and
    // sent. The checks below look for the bare number and for the absence of a leading blank.
    p.editBeraterPLZ->setText(QStringLiteral(" 12345 "));
    p.editBeraterBeruf->setText(QStringLiteral("Steuerbevollmächtigter"));
    // the printout is not kept
    QVRDateiDialog::setAntwort([](const QVRDateiDialog::TAnfrage &) { return QString(); });
    {
        Antworten ja;
        frm.btnTest->click();
        ASSERT_EQ(ja.texte.size(), 1) << ja.texte.join(u'|').toStdString();
        EXPECT_TRUE(ja.texte.first().startsWith(QStringLiteral("Die Umsatzsteuervoranmeldung wurde geprüft")))
            << ja.texte.first().toStdString();
    }
    const QStringList dateien = QDir(ausgang.filePath(QStringLiteral("Test"))).entryList(QDir::Files);
    ASSERT_EQ(dateien.size(), 1);
    QFile f(ausgang.filePath(QStringLiteral("Test/") + dateien.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read as Latin-1, the encoding in which the umlaut of the profession is compared; read as
    // another encoding it might not match.
    const QString transfer = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(transfer.contains(QStringLiteral("<PLZ>12345</PLZ>")));
    EXPECT_FALSE(transfer.contains(QStringLiteral(" 12345")));
    EXPECT_TRUE(transfer.contains(QStringLiteral("<Bezeichnung>Steuerbevollmächtigter</Bezeichnung>")));
    EXPECT_FALSE(transfer.contains(QStringLiteral("Bearbeiterkennzeichen")));
    // The finished document is measured once more by a separate check of the limits, which must
    // report no violation.
    EXPECT_EQ(elsterGrenzenVerletzt(transfer.toLatin1()), QStringList());
}

// Without the adviser's block the VAT test asks for it, and has written
// nothing into the data folder when it asks.
TEST_F(ElsterFensterTest, VatTestWithoutTheAdviserWritesNothingBeforeItAsks)
{
    pinEintippen();
    int stammdaten = 0;
    // The comma counts the call and then returns 2, the code of Abbrechen. The counter should stay
    // at 0, since the question is answered with \"Nein\".
    TElsterUebermittlungsAblauf::dialoge().Stammdaten = [&stammdaten] { return ++stammdaten, 2; };
    TfrmElsterUStVoranmeldung frm;
    frm.setZeitraum(1, 1);
    frm.show();
    TElsterStammdatenFelder &p = *frm.panelStammdaten;
    // Only the fields of the window are emptied, while the stored adviser stays complete. The
    // request therefore shows that the test judges what is on screen.
    for (QLineEdit *e : {p.editBeraterName, p.editBeraterVorname, p.editBeraterStrasse, p.editBeraterHausnummer,
                         p.editBeraterPLZ, p.editBeraterOrt})
        e->clear();
    const QDir daten(ordner.filePath(QStringLiteral("data")));
    {
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        frm.btnTest->click();
        ASSERT_EQ(nein.texts.size(), 1);
        EXPECT_TRUE(nein.texts.first().startsWith(QStringLiteral("Bitte geben Sie bei - \"Info des Beraters\"")))
            << nein.texts.first().toStdString();
        EXPECT_TRUE(daten.entryList({"*UStVoranmeldung*"}, QDir::Files).isEmpty());
    }
    // \"Nein\" to the question must not open the master data dialog, and the end of the run must
    // not leave a file behind.
    EXPECT_EQ(stammdaten, 0);
    EXPECT_TRUE(daten.entryList({"*UStVoranmeldung*"}, QDir::Files).isEmpty());
}

// A declaration the library refuses: the message names what it refused, in
// the library's words, after the window's fixed line.
TEST_F(ElsterFensterTest, VatPreviewRefusedByTheLibraryNamesWhatItRefused)
{
    // A year outside the library's range: nothing of the program's own checks stops it.
    QVRVerein->RegisterJahr = 2100;
    // Built after the year has changed, so the window and its period already belong to 2100.
    TfrmElsterUStVoranmeldung frm;
    frm.setZeitraum(1, 1);
    frm.show();
    {
        Antworten ok;
        frm.btnSeitenansicht->click();
        ASSERT_EQ(ok.texte.size(), 1);
        EXPECT_TRUE(ok.texte.first().startsWith(
            QStringLiteral("Es ist ein Fehler aufgetreten!!\nElster kann die Seitenansicht nicht anzeigen.\nGrund: "
                           "Umsatzsteuervoranmeldung/Jahr: \"2100\" ist kein Jahr.\n")))
            << ok.texte.first().toStdString();
    }
    // A refusal has to take down the waiting panel just as a successful run does.
    EXPECT_FALSE(frm.panWarten->isVisible());
}

// A club name with an emoji: the VAT test builds, saves and sends nothing and
// names the field and the character.
TEST_F(ElsterFensterTest, VatTestWithAnEmojiInTheClubNameBuildsNothing)
{
    QTemporaryDir ausgang;
    qputenv("QVR_ERIC_AUSGANG", ausgang.path().toUtf8());
    pinEintippen();
    // Changed only in memory, which is enough because the window works with the current club. The
    // emoji takes two QChar units, yet the message must name it as one character with one code
    // point.
    QVRVerein->Name = QStringLiteral("Fest 🎉");
    TfrmElsterUStVoranmeldung frm;
    frm.setZeitraum(1, 1);
    frm.show();
    {
        Antworten antworten;
        frm.btnTest->click();
        ASSERT_EQ(antworten.texte.size(), 1);
        EXPECT_TRUE(antworten.texte.first().startsWith(
            QStringLiteral("Im Feld \"Name des Vereins\" steht das Zeichen \"🎉\" (U+1F389)")))
            << antworten.texte.first().toStdString();
    }
    EXPECT_TRUE(QDir(ordner.filePath(QStringLiteral("data"))).entryList({"*UStVoranmeldung*"}, QDir::Files).isEmpty());
    // Stricter than an empty list: the run stops so early that not even the folder for test files
    // is created.
    EXPECT_FALSE(QDir(ausgang.filePath(QStringLiteral("Test"))).exists());
    EXPECT_FALSE(frm.panWarten->isVisible());
}

TEST_F(ElsterFensterTest, MasterDataWithoutTheLibraryStillSaveTheRest)
{
    // SetUp has already named a working library. It is released before the path changes, so the
    // dialog really has to do without one.
    ElsterQO::freigeben();
    ElsterQO::setBibliothekPfad(QStringLiteral("/nirgends/libericapi.so"));
    TfrmElsterStammdaten frm;
    frm.show();
    // The list of states comes from the library, so it is empty here; the dialog must still open
    // and be usable.
    EXPECT_EQ(frm.panelEdit->cmbBundesLand->count(), 0);
    frm.btnAendern->click();
    frm.panelEdit->editBeraterName->setText(QStringLiteral("Neuberater"));
    {
        Antworten antworten;
        frm.btnOK->click();
        // The message announces what cannot be saved and does not refuse the rest: the dialog
        // closes with 1, and the adviser's new name is in the database.
        ASSERT_EQ(antworten.texte.size(), 1);
        EXPECT_TRUE(antworten.texte.first().contains(QStringLiteral("die übrigen Angaben werden gespeichert")));
    }
    EXPECT_EQ(frm.result(), 1);
    EXPECT_EQ(VereinBO::getInstance()->getVerein(QVRVerein->ID)->Berater->Name, QStringLiteral("Neuberater"));
}

TEST_F(ElsterFensterTest, CertificateDialogProvesPathAndPin)
{
    QVRVerein->Stammdaten->ElsterZertifikatPfad = ordner.filePath(QStringLiteral("kein.pfx"));
    QVRVerein->Stammdaten->ElsterZertifikatPasswort = GuardedPin(QStringLiteral("4711"));
    TfrmZertifkatPasswort frm;
    // The dialog is built directly here, not through DoIt, so the test hands over the path and the
    // PIN itself.
    frm.fZertifikatPfad = QVRVerein->Stammdaten->ElsterZertifikatPfad;
    frm.fZertifikatPasswort = QVRVerein->Stammdaten->ElsterZertifikatPasswort;
    frm.show();
    // "Pin Speichern" off: the PIN field starts empty although a PIN is in memory.
    EXPECT_TRUE(frm.editZertifkatPasswort->text().isEmpty());
    // One field shows just the file name, another the full path. The message below quotes the full
    // path.
    EXPECT_EQ(frm.EditZertifikat->text(), QStringLiteral("kein.pfx"));
    {
        Antworten antworten;
        frm.btnOK->click();
        EXPECT_EQ(antworten.texte,
                  QStringList{frm.editZertifikatPfad->text() + QStringLiteral(" ist keinen gültigen Zertifikat Pfad")});
    }
    // The path is right now, which lets the check go on to the PIN. The certificate was written
    // with 4711, so 0000 must fail and the dialog stays open for another try.
    frm.editZertifikatPfad->setText(zertifikat());
    frm.editZertifkatPasswort->setText(QStringLiteral("0000"));
    {
        Antworten antworten;
        frm.btnOK->click();
        EXPECT_EQ(antworten.texte, QStringList{QStringLiteral("Pin ist nicht richtig.")});
    }
    EXPECT_TRUE(frm.isVisible());
    frm.editZertifkatPasswort->setText(QStringLiteral("4711"));
    // With the box ticked the PIN may be stored. The database must then hold both the PIN and the
    // flag, the opposite of the March test, where the box was off.
    frm.chbPinSpeichert->setChecked(true);
    frm.btnOK->click();
    EXPECT_EQ(frm.result(), 1);
    const auto gespeichert = VereinBO::getInstance()->getVerein(QVRVerein->ID);
    EXPECT_EQ(gespeichert->Stammdaten->ElsterZertifikatPasswort, QStringLiteral("4711"));
    EXPECT_EQ(gespeichert->Stammdaten->IsZertifikatPinSpeihert, 1);
}

// A library that answers with the PIN: neither the window's message nor the
// log carries it, in whatever spelling the PIN has.
TEST_F(ElsterFensterTest, APinTheLibraryRepeatsReachesNeitherTheMessageNorTheLog)
{
    // Makes the library refuse the declaration with a text that repeats the PIN it was given.
    // TearDown does not know this variable, so the test clears it at its end.
    qputenv("QVR_ERIC_ABLEHNUNG", "Die PIN {PIN} passt nicht zum Zertifikat.");
    // Texts are often tidied before they are shown or logged, and a plain search for the PIN would
    // then miss it. The cases therefore hold two blanks in a row, a no-break space and a soft
    // hyphen.
    const QString zweiLeer = QStringLiteral("Zq8  Geheim 31");
    const QString geschuetzt = QStringLiteral("Zq8") + QChar(0x00A0) + QStringLiteral("Geheim31");
    const QString weich = QStringLiteral("Zq8") + QChar(0x00AD) + QStringLiteral("Geheim31");
    for (const QString &pin : {QStringLiteral("4711"), zweiLeer, geschuetzt, weich}) {
        SCOPED_TRACE(pin.toStdString());
        // The certificate is written anew with each PIN, since the dialog tests the PIN against
        // the file and the run would otherwise never get to the library.
        ASSERT_TRUE(schreibePkcs12(zertifikat(), pin));
        pinEintippen(pin);
        // Created anew for each PIN and before the window, so that it covers the whole run.
        TestLog log;
        TfrmElsterUStVoranmeldung frm;
        frm.setZeitraum(1, 1);
        frm.show();
        QString meldung;
        {
            Antworten ok;
            frm.btnTest->click();
            ASSERT_EQ(ok.texte.size(), 1);
            meldung = ok.texte.first();
        }
        EXPECT_TRUE(meldung.startsWith(
            QStringLiteral("Es ist ein Fehler aufgetreten!!\nElster kann die Test Daten nicht versenden.")))
            << meldung.toStdString();
        // As typed, with each blank or soft hyphen as one space, and with none.
        QString einfach = pin;
        // simplified() turns runs of blanks, including the no-break space, into one space but
        // leaves a soft hyphen alone, so that is replaced first. \"Zq8  Geheim 31\" is thus looked
        // for as typed, as \"Zq8 Geheim 31\" and as \"Zq8Geheim31\".
        einfach.replace(QChar(0x00AD), u' ');
        einfach = einfach.simplified();
        const QString dicht = QString(einfach).remove(u' ');
        for (const QString &schreibung : {pin, einfach, dicht}) {
            EXPECT_FALSE(meldung.contains(schreibung)) << meldung.toStdString();
            EXPECT_FALSE(log.text().contains(schreibung)) << log.text().toStdString();
        }
        // The answers are left out of the log, not the fact that there were some.
        EXPECT_TRUE(log.text().contains(QStringLiteral("Elster RueckgabePuffer: (nicht protokolliert")))
            << log.text().toStdString();
    }
    qunsetenv("QVR_ERIC_ABLEHNUNG");
}

namespace {

// True when the mapping that holds pAdresse is marked not to be dumped.
bool nichtImAbbild(const void *pAdresse)
{
    // If the list cannot be opened, or the address is found in no mapping, the answer is false, so
    // the test fails and does not pass unproven.
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return false;
    const auto adresse = reinterpret_cast<quintptr>(pAdresse);
    bool drin = false;
    // A file of /proc has no size: read to its end.
    for (const QByteArray &zeile : smaps.readAll().split('\n')) {
        // A mapping starts with a line such as \"7f10-7f20 rw-p\": the dash comes before the first
        // blank and no colon stands in front of it. Attribute lines such as \"VmFlags: rd wr\" do
        // not have this form.
        const qsizetype strich = zeile.indexOf('-');
        const qsizetype leer = zeile.indexOf(' ');
        if (strich > 0 && leer > strich && !zeile.left(strich).contains(':')) {
            bool ok1 = false, ok2 = false;
            const quintptr von = zeile.left(strich).toULongLong(&ok1, 16);
            const quintptr bis = zeile.mid(strich + 1, leer - strich - 1).toULongLong(&ok2, 16);
            if (ok1 && ok2) {
                // The end address is no longer part of the mapping. The flag stays valid for the
                // attribute lines that follow, up to the next mapping.
                drin = adresse >= von && adresse < bis;
                continue;
            }
        }
        // The flags belong to the mapping whose first line was read last. \"dd\" is the kernel's
        // mark for memory left out of core dumps.
        if (drin && zeile.startsWith("VmFlags:"))
            return zeile.simplified().split(' ').contains("dd");
    }
    return false;
}

} // namespace

// From the certificate dialog to the library the PIN lies in guarded memory,
// kept out of core dumps; after the test transmission nothing of it is left,
// neither in its holder nor in the dialog's field.
TEST_F(ElsterFensterTest, ATestTransmissionLeavesNoCopyOfThePin)
{
    QTemporaryDir ausgang;
    qputenv("QVR_ERIC_AUSGANG", ausgang.path().toUtf8());
    QVRVerein->Stammdaten->ElsterZertifikatPfad = zertifikat();
    // Shares its memory with the club's PIN. The test never clears it, so finding it empty later
    // shows that the program wiped the memory itself and did not merely let go of it.
    GuardedPin gehalten;
    QString feld; // shares the characters of the dialog's field
    bool ausDemAbbild = false;
    TElsterUebermittlungsAblauf::dialoge().Zertifikat = [&] {
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TfrmZertifkatPasswort *>(QApplication::activeModalWidget());
            if (!d)
                return;
            QTest::keyClicks(d->editZertifkatPasswort, QStringLiteral("4711"));
            // QString shares its characters on assignment, so no second copy arises here. If the
            // dialog overwrites them in place, the change shows in this variable too.
            feld = d->editZertifkatPasswort->text();
            d->btnOK->click();
        });
        const int ergebnis = TfrmZertifkatPasswort::DoIt();
        // Taken between the dialog and the transmission, the moment when the PIN is in memory and
        // not yet wiped. The mapping is examined now as well, while the memory is in use.
        gehalten = QVRVerein->Stammdaten->ElsterZertifikatPasswort;
        ausDemAbbild = nichtImAbbild(gehalten.memory().data());
        return ergebnis;
    };

    TfrmElsterUStVoranmeldung frm;
    frm.setZeitraum(1, 1);
    frm.show();
    {
        Antworten nein([](const QString &) { return QStringLiteral("&Nein"); });
        frm.btnTest->click();
        ASSERT_EQ(nein.texte.size(), 1);
        EXPECT_TRUE(nein.texte.first().contains(QStringLiteral("geprüft, aber nicht gesendet")))
            << nein.texte.first().toStdString();
    }
    // Proves that the transmission really took place; a run stopped early would say nothing about
    // what is left after one.
    EXPECT_EQ(QDir(ausgang.filePath(QStringLiteral("Test"))).entryList(QDir::Files).size(), 1);
    // Without this the check for zeros would also pass on an empty range, since all_of is true
    // when there is nothing to look at.
    ASSERT_FALSE(gehalten.memory().empty());
    EXPECT_TRUE(ausDemAbbild);
    EXPECT_TRUE(gehalten.isEmpty());
    EXPECT_TRUE(std::all_of(gehalten.memory().begin(), gehalten.memory().end(), [](unsigned char b) { return b == 0; }));
    EXPECT_TRUE(QVRVerein->Stammdaten->ElsterZertifikatPasswort.isEmpty());
    // The length is still 4 and each character is zero: the field's text was overwritten, not just
    // replaced by an empty one.
    ASSERT_EQ(feld.size(), 4);
    EXPECT_EQ(feld.count(QChar(0)), 4) << feld.toStdString();
    qunsetenv("QVR_ERIC_AUSGANG");
}

TEST_F(ElsterFensterTest, InformationDocumentsOpenFromTheKontenplanFolder)
{
    TfrmBMFInfo frm;
    frm.show();
    // The caption carries the year of the current club, which SetUp created for 2015.
    EXPECT_EQ(frm.btnCheckliste->caption(), QStringLiteral("Checkliste 2015"));
    frm.btnCheckliste->click();
    frm.btnZuordnung->click();
    // The handler of SetUp noted the paths, so the order of the two clicks is checked along with
    // the file names.
    EXPECT_EQ(geoeffnet, (QStringList{QVRInstallpfad + QStringLiteral("kontenplan/Checkliste.pdf"),
                                      QVRInstallpfad + QStringLiteral("kontenplan/Zuordnung der Umsatzsteuer.pdf")}));
    frm.QVRButton3->click();
    EXPECT_EQ(frm.result(), 1);
}

} // namespace
