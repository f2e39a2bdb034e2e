/*
 * Drives the ELSTER submission sequence through its public entry point and checks what a user
 * would notice: message texts, the print file, files in the outbox folder and whether the waiting
 * panel is gone. The fixture replaces the dialogs, the file chooser, the opener and the document
 * builder with lambdas that count their calls and return preset answers. A test first sets those
 * answers and the environment, then runs an action, then reads the counters and folders. The
 * sequence works on process-wide state (installation path, current association, dialog hooks,
 * loaded library), so the fixture saves or resets it around the test.
 */
#include "ElsterVerein.h"
#include "MessageBoxAnswerer.h"
#include "Pkcs12Fixture.h"
#include "TestLog.h"

#include "app/QVRDateiDialog.h"
#include "app/steuer/ElsterUebermittlungsAblauf.h"
#include "common/QVRVariable.h"
#include "platform/system/OpenForUser.h"
#include "tax/BO_Elster.h"
#include "tax/QO_Elster.h"
#include "tax/XDB_USTVoranmeldung.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ElsterUebermittlung;

namespace {

// A small VAT pre-declaration as a builder leaves it before the transfer header.
QByteArray voranmeldung()
{
    using namespace XDB_USTVoranmeldung;
    TXMLElster elster = NewElster();
    elster.OwnerDocument().setEncoding(QStringLiteral("ISO-8859-15"));
    elster.TransferHeader().setversion(QStringLiteral("8"));
    // The const locals are handles into the one document held by elster: what is set through them
    // shows up in the bytes saved at the end, so no step has to write them back.
    const TXMLNutzdatenblockCType block = elster.DatenTeil().Add();
    block.NutzdatenHeader().setversion(QStringLiteral("10"));
    block.NutzdatenHeader().Empfaenger().setid(QStringLiteral("F"));
    block.NutzdatenHeader().Empfaenger().setText(QStringLiteral("2893"));
    const TXMLUsta_AnmeldungssteuernCType anmeldung = block.Nutzdaten().Anmeldungssteuern();
    anmeldung.setart(QStringLiteral("UStVA"));
    anmeldung.setversion(QStringLiteral("201501"));
    const TXMLUsta_UmsatzsteuervoranmeldungCType ust = anmeldung.Steuerfall().Umsatzsteuervoranmeldung();
    ust.setJahr(QStringLiteral("2015"));
    ust.setZeitraum(QStringLiteral("03"));
    ust.setSteuernummer(QStringLiteral("2893081508152"));
    ust.setKz09(QStringLiteral("00000"));
    ust.setKz83(QStringLiteral("0.00"));
    return elster.OwnerDocument().SaveToXML();
}

// Googletest creates a new fixture object per test, so counters start at 0 and both temporary
// folders start empty. The globals do not start over by themselves, which is why SetUp and
// TearDown mirror each other.
class ElsterUebermittlungsAblaufTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be read before the two globals are overwritten below, as TearDown writes these
        // values back for tests that run later in the same process.
        altInstallpfad = QVRInstallpfad;
        altVerein = QVRVerein;
        // QTemporaryDir::path() has no trailing separator, so it is added here for code that
        // appends a file name directly to the installation path.
        QVRInstallpfad = programm.path() + u'/';
        ElsterQO::freigeben();
        ElsterQO::setBibliothekPfad(QStringLiteral(QVR_PROGRAM_DIR "/libericapi.so"));
        // Without this variable the transmission is refused. Clearing it gives every test that
        // starting point, whatever the calling shell has set; a test that wants an outbox sets it
        // itself.
        qunsetenv("QVR_ERIC_AUSGANG");
        QVRVerein = elsterVollstaendig();
        ASSERT_TRUE(schreibePkcs12(programm.filePath(QStringLiteral("verein.pfx")), QStringLiteral("Geheim4711")));
        QVRVerein->Stammdaten->ElsterZertifikatPfad = programm.filePath(QStringLiteral("verein.pfx"));
        // Has to be the password the PKCS#12 file was just written with, otherwise the certificate
        // cannot be opened.
        QVRVerein->Stammdaten->ElsterZertifikatPasswort = GuardedPin(QStringLiteral("Geheim4711"));
        // The certificate dialog proves the PIN itself; here it only says yes
        // and leaves the PIN, as it does, for the one submission.
        altDialoge = TElsterUebermittlungsAblauf::dialoge();
        TElsterUebermittlungsAblauf::dialoge().Zertifikat = [this] {
            ++zertifikatGefragt;
            QVRVerein->Stammdaten->ElsterZertifikatPasswort = GuardedPin(QStringLiteral("Geheim4711"));
            return zertifikatAntwort;
        };
        // Opening the master data answers 2, and the action then ends without building, even
        // though the user agreed to open it.
        TElsterUebermittlungsAblauf::dialoge().Stammdaten = [this] {
            ++stammdatenGeoeffnet;
            return 2;
        };
        // Keeps the suggested name and returns the preset path. As vorschlag is filled nowhere
        // else, an empty vorschlag proves that the file dialog was not reached.
        QVRDateiDialog::setAntwort([this](const QVRDateiDialog::TAnfrage &a) {
            vorschlag = a.dateiName;
            return gewaehlt;
        });
        QVRSystem::setOpenHandler([this](const QUrl &url) {
            geoeffnet << url.toLocalFile();
            return true;
        });
        fenster.panWarten = &panWarten;
        fenster.fenster = nullptr;
        // Records the marker before building, so a test can tell both how often a document was
        // built and whether it was meant as a test or as a live case.
        fenster.bauen = [this](const QString &testmerker) {
            ++gebaut;
            merker << testmerker;
            return ElsterBO::getInstance()->CreateTH(voranmeldung(), QStringLiteral("ElsterAnmeldung"),
                                                     QStringLiteral("UStVA"), QStringLiteral("send-Auth"), testmerker,
                                                     QStringLiteral("00000"), QStringLiteral("Müßig, Anna"),
                                                     QStringLiteral("QVR Vereins-Dorvo 1.0"), QString());
        };
        fenster.eingabe = [this] {
            ++eingabe;
            return eingabeGut;
        };
    }
    void TearDown() override
    {
        // The installed lambdas capture this. Left in place, they would point to a destroyed
        // fixture as soon as the next test or any other code triggered a dialog, the file chooser
        // or the opener.
        TElsterUebermittlungsAblauf::dialoge() = altDialoge;
        QVRDateiDialog::setAntwort({});
        QVRSystem::setOpenHandler({});
        qunsetenv("QVR_ERIC_AUSGANG");
        ElsterQO::freigeben();
        ElsterQO::setBibliothekPfad(QString());
        QVRInstallpfad = altInstallpfad;
        QVRVerein = altVerein;
    }

    void ausfuehren(TErklaerung e, TVorgang v) { TElsterUebermittlungsAblauf::ausfuehren(e, v, fenster); }
    // Lists plain files of one outbox subfolder. A subfolder that does not exist gives an empty
    // list too, so isEmpty() holds whether the folder is missing or merely has no files.
    QStringList ausgang(const QString &unterordner) const
    {
        return QDir(ausgangOrdner.filePath(unterordner)).entryList(QDir::Files);
    }

    QTemporaryDir programm;
    QTemporaryDir ausgangOrdner;
    QString altInstallpfad;
    std::shared_ptr<VereinDTO> altVerein;
    TElsterUebermittlungsAblauf::TDialoge altDialoge;
    QWidget panWarten;
    TElsterUebermittlungsAblauf::TFenster fenster;
    // 1 lets the action go on, 2 stands for a cancelled dialog.
    int zertifikatAntwort = 1;
    int zertifikatGefragt = 0;
    int stammdatenGeoeffnet = 0;
    int gebaut = 0;
    int eingabe = 0;
    bool eingabeGut = true;
    QStringList merker;
    QString vorschlag;
    QString gewaehlt;
    QStringList geoeffnet;
};

TEST_F(ElsterUebermittlungsAblaufTest, StandInRefusesATestTransmissionAndSaysNothingWasSent)
{
    // Shown beforehand so that the later check means something: the panel has to be hidden by the
    // action, even though the transmission fails.
    panWarten.show();
    Antworten antworten;
    ausfuehren(TErklaerung::UStVoranmeldung, TVorgang::Test);
    ASSERT_EQ(antworten.texte.size(), 1);
    EXPECT_TRUE(antworten.texte.at(0).contains(QStringLiteral("Elster kann die Test Daten nicht versenden.")));
    EXPECT_TRUE(antworten.texte.at(0).contains(QStringLiteral("nichts an die Finanzverwaltung gesendet")));
    EXPECT_FALSE(panWarten.isVisible());
    EXPECT_EQ(gebaut, 1);
    EXPECT_EQ(merker, QStringList{kTestmerkerTest});
    // A refused transmission ends before the printout is offered.
    EXPECT_TRUE(vorschlag.isEmpty());
}

TEST_F(ElsterUebermittlungsAblaufTest, TestAndSendGoToTheOutboxAndKeepThePrintout)
{
    qputenv("QVR_ERIC_AUSGANG", ausgangOrdner.path().toUtf8());
    // Chosen without an extension: "Ausdruck" must end up on disk, and be opened, as
    // "Ausdruck.pdf".
    gewaehlt = programm.filePath(QStringLiteral("Ausdruck"));
    // Lives across both transmissions, so the password check at the end covers the test run and
    // the live run.
    TestLog log;
    {
        Antworten ja;
        ausfuehren(TErklaerung::UStVoranmeldung, TVorgang::Test);
        ASSERT_EQ(ja.texte.size(), 1);
        // The stand-in wrote the outbox, nothing reached a tax office: it says so.
        EXPECT_TRUE(ja.texte.at(0).startsWith(
            QStringLiteral("Die Umsatzsteuervoranmeldung wurde geprüft, aber nicht gesendet:")))
            << ja.texte.at(0).toStdString();
        EXPECT_FALSE(ja.texte.at(0).contains(QStringLiteral("erfolgreich gesendet")));
    }
    EXPECT_TRUE(vorschlag.startsWith(QStringLiteral("UmsatzsteuerVoranmeldung_2015_"))) << vorschlag.toStdString();
    EXPECT_EQ(ausgang(QStringLiteral("Test")).size(), 1);
    EXPECT_TRUE(ausgang(QStringLiteral("Echtfall")).isEmpty());
    EXPECT_TRUE(QFile::exists(gewaehlt + QStringLiteral(".pdf")));
    EXPECT_EQ(geoeffnet, QStringList{gewaehlt + QStringLiteral(".pdf")});

    // The live transmission carries the live marker; a typed ".pdf" is not doubled.
    gewaehlt = programm.filePath(QStringLiteral("Echt.pdf"));
    {
        Antworten ja;
        ausfuehren(TErklaerung::Sondervorauszahlung, TVorgang::Senden);
    }
    EXPECT_EQ(ausgang(QStringLiteral("Echtfall")).size(), 1);
    EXPECT_EQ(merker.last(), kTestmerkerEchtfall);
    EXPECT_TRUE(QFile::exists(gewaehlt));
    EXPECT_FALSE(QFile::exists(gewaehlt + QStringLiteral(".pdf")));
    EXPECT_EQ(geoeffnet.last(), gewaehlt);
    EXPECT_FALSE(log.text().contains(QStringLiteral("Geheim4711")));
}

// A text the documents cannot carry stops every button before anything is
// built, saved or sent; the typographic marks of a word processor pass.
TEST_F(ElsterUebermittlungsAblaufTest, UnsendableTextStopsBeforeAnythingIsBuilt)
{
    qputenv("QVR_ERIC_AUSGANG", ausgangOrdner.path().toUtf8());
    // The emoji lies outside the basic plane and takes two UTF-16 units in a QString, D83C and
    // DF89. The message must name the combined code point U+1F389, not one of the halves.
    QVRVerein->Name = QStringLiteral("Fest 🎉");
    for (const TMitglied &m : mitglieder()) {
        // A new recorder per button, so a count of 1 means one message for this button and not a
        // running total.
        Antworten antworten;
        TElsterUebermittlungsAblauf::ausfuehren(m, fenster);
        ASSERT_EQ(antworten.texte.size(), 1);
        EXPECT_TRUE(antworten.texte.at(0).startsWith(
            QStringLiteral("Im Feld \"Name des Vereins\" steht das Zeichen \"🎉\" (U+1F389)")))
            << antworten.texte.at(0).toStdString();
    }
    EXPECT_EQ(gebaut, 0);
    EXPECT_EQ(zertifikatGefragt, 0);
    EXPECT_TRUE(ausgang(QStringLiteral("Test")).isEmpty());
    EXPECT_TRUE(ausgang(QStringLiteral("Echtfall")).isEmpty());

    QVRVerein->Vorsetzende->Adresse->STRASSE = QStringLiteral("Hauptstr. 1; Hinterhaus");
    // The name now holds typographic quotes, a dash and an ellipsis. The complaint moves on to the
    // semicolon in the street, which shows that these marks are accepted.
    QVRVerein->Name = QStringLiteral("„Fest“ – Verein…");
    {
        Antworten antworten;
        ausfuehren(TErklaerung::Dauerfristverlaengerung, TVorgang::Test);
        ASSERT_EQ(antworten.texte.size(), 1);
        EXPECT_TRUE(antworten.texte.at(0).startsWith(
            QStringLiteral("Im Feld \"Straße des Vorsitzenden\" ist das Semikolon")))
            << antworten.texte.at(0).toStdString();
    }
    EXPECT_EQ(gebaut, 0);
    QVRVerein->Vorsetzende->Adresse->STRASSE = QStringLiteral("Hauptstraße");
    {
        // Declining the question skips saving the printout, yet the outbox still gets its file:
        // the transmission is already done when the question appears.
        Antworten nein([](const QString &) { return QStringLiteral("&Nein"); });
        ausfuehren(TErklaerung::Dauerfristverlaengerung, TVorgang::Test);
    }
    EXPECT_EQ(gebaut, 1);
    EXPECT_EQ(ausgang(QStringLiteral("Test")).size(), 1);
}

TEST_F(ElsterUebermittlungsAblaufTest, ExistingFileRefusedOrUnwritableTargetCopiesAndOpensNothing)
{
    gewaehlt = programm.filePath(QStringLiteral("da.pdf"));
    QFile da(gewaehlt);
    ASSERT_TRUE(da.open(QIODevice::WriteOnly));
    da.write("alt");
    da.close();
    {
        // Agrees to saving but refuses to overwrite, which makes two questions. The old content
        // "alt" must survive.
        Antworten antworten([](const QString &text) {
            return text.startsWith(QStringLiteral("Die Datei")) ? QStringLiteral("&Nein") : QStringLiteral("&Ja");
        });
        ausfuehren(TErklaerung::UStVoranmeldung, TVorgang::Seitenansicht);
        ASSERT_EQ(antworten.texte.size(), 2);
        EXPECT_EQ(antworten.texte.at(0), QStringLiteral("Wollen Sie die Elster Umsatzsteuervoranmeldung speichern?"));
    }
    ASSERT_TRUE(da.open(QIODevice::ReadOnly));
    EXPECT_EQ(da.readAll(), QByteArray("alt"));
    da.close();
    EXPECT_TRUE(geoeffnet.isEmpty());
    // The preview needs no certificate.
    EXPECT_EQ(zertifikatGefragt, 0);

    // The folder "fehlt" does not exist, so the copy fails and the second message reports it
    // instead of a file being opened.
    gewaehlt = programm.filePath(QStringLiteral("fehlt/neu"));
    {
        Antworten antworten;
        ausfuehren(TErklaerung::Dauerfristverlaengerung, TVorgang::Seitenansicht);
        ASSERT_EQ(antworten.texte.size(), 2);
        EXPECT_TRUE(antworten.texte.at(1).startsWith(QStringLiteral("Der Ausdruck wurde nicht gespeichert.")));
    }
    EXPECT_TRUE(geoeffnet.isEmpty());

    // No on the success question: no file dialog.
    vorschlag.clear();
    {
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        ausfuehren(TErklaerung::UStVoranmeldung, TVorgang::Seitenansicht);
    }
    EXPECT_TRUE(vorschlag.isEmpty());
}

TEST_F(ElsterUebermittlungsAblaufTest, StepsThatStopTheActionBuildAndSendNothing)
{
    // Incomplete master data: the question, nothing built.
    QVRVerein->Vorsetzende->Name.clear();
    {
        Antworten ja;
        ausfuehren(TErklaerung::Dauerfristverlaengerung, TVorgang::Test);
        ASSERT_EQ(ja.texte.size(), 1);
        EXPECT_EQ(ja.texte.at(0), QStringLiteral("Angabe des Absenders ist leer !"));
    }
    EXPECT_EQ(gebaut, 0);
    EXPECT_EQ(stammdatenGeoeffnet, 1);
    EXPECT_EQ(zertifikatGefragt, 0);
    // The VAT test, too, builds only after the master-data check.
    {
        MessageBoxAnswerer nein(QStringLiteral("&Nein"));
        ausfuehren(TErklaerung::UStVoranmeldung, TVorgang::Test);
    }
    EXPECT_EQ(gebaut, 0);
    // Still 1 from the first run: answering no leaves the master data closed.
    EXPECT_EQ(stammdatenGeoeffnet, 1);
    // Restores the cleared name. Otherwise the next run would stop at the master-data check and
    // never get to the certificate dialog it is about.
    QVRVerein = elsterVollstaendig();

    // A cancelled certificate dialog: nothing built, nothing shown.
    zertifikatAntwort = 2;
    {
        Antworten antworten;
        ausfuehren(TErklaerung::Sondervorauszahlung, TVorgang::Test);
        EXPECT_TRUE(antworten.texte.isEmpty());
    }
    EXPECT_EQ(gebaut, 0);

    // A failed entry check of the VAT window ends before anything else.
    eingabeGut = false;
    ausfuehren(TErklaerung::UStVoranmeldung, TVorgang::Senden);
    // The entry check runs for the VAT pre-declaration alone: once in the declined test above and
    // once here. The runs for the other two declarations do not count.
    EXPECT_EQ(eingabe, 2);
    EXPECT_EQ(gebaut, 0);
}

TEST_F(ElsterUebermittlungsAblaufTest, WaitingPanelGoesAlsoWhenTheBuilderFails)
{
    // Replaces the fixture's builder. The check inside it shows that the panel is already up while
    // the document is being built, so its absence afterwards is due to the clean-up on the
    // exception path.
    fenster.bauen = [this](const QString &) -> QByteArray {
        EXPECT_TRUE(panWarten.isVisible());
        throw std::runtime_error("Datenbankfehler");
    };
    panWarten.hide();
    // The exception must reach the caller unchanged; hiding the panel may not swallow it.
    EXPECT_THROW(ausfuehren(TErklaerung::Sondervorauszahlung, TVorgang::Seitenansicht), std::runtime_error);
    EXPECT_FALSE(panWarten.isVisible());
}

} // namespace
