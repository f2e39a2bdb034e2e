#include "ElsterTestSupport.h"
#include "Pkcs12Fixture.h"
#include "TestLog.h"

#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "tax/BO_Elster.h"

#include <QDir>
#include <QDomDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The stand-in bound, the program directory (for the printout) a temporary folder.
class ElsterBOStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        altInstallpfad = QVRInstallpfad;
        QVRInstallpfad = programm.path() + u'/';
        qunsetenv("QVR_ERIC_AUSGANG");
        ASSERT_TRUE(schreibePkcs12(zertifikat(), QStringLiteral("4711geheim")));
    }
    void TearDown() override
    {
        QVRInstallpfad = altInstallpfad;
        qunsetenv("QVR_ERIC_AUSGANG");
    }

    QString zertifikat() const { return programm.filePath(QStringLiteral("verein.pfx")); }
    QByteArray transfer(const QString &testmerker = QStringLiteral("700000004"),
                        const QByteArray &dokument = beispielVoranmeldung())
    {
        return bo->CreateTH(dokument, QStringLiteral("ElsterAnmeldung"), QStringLiteral("UStVA"),
                            QStringLiteral("send-Auth"), testmerker, QStringLiteral("00000"),
                            QStringLiteral("Vorsitzender Müßig; Hauptstr.; 1"), QStringLiteral("QVR Vereins-Dorvo 1.0"),
                            QString());
    }
    static QString pdfText(const QString &pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            ADD_FAILURE() << "pdftotext did not read " << pdf.toStdString() << ": " << p.errorString().toStdString()
                          << " " << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    TBibliothekGebunden gebunden{standInBibliothek()};
    QTemporaryDir programm;
    QString altInstallpfad;
    ElsterBO *bo = ElsterBO::getInstance();
};

TEST_F(ElsterBOStandIn, ListsStatesAndOffices)
{
    const TDTOList<ElsterLandDTO> laender = bo->getLands();
    ASSERT_EQ(laender.count(), 16);
    EXPECT_EQ(laender.key(0), QStringLiteral("28 Baden-Württemberg"));
    EXPECT_EQ(laender.object(0)->Nummer, QStringLiteral("28"));
    EXPECT_EQ(laender.object(0)->Name, QStringLiteral("Baden-Württemberg"));

    const TDTOList<ElsterFinanzamtDTO> aemter = bo->getFinanzamts(QStringLiteral("28"));
    ASSERT_FALSE(aemter.isEmpty());
    EXPECT_EQ(aemter.key(0), QStringLiteral("2893 Stuttgart I"));
    EXPECT_TRUE(bo->getFinanzamts(QString()).isEmpty());
    EXPECT_TRUE(bo->getFinanzamts(QStringLiteral("99")).isEmpty());

    EXPECT_EQ(bo->getFinanzamt(QStringLiteral("91"), QStringLiteral("9171"))->Name, QStringLiteral("Eichstätt"));
    const auto keins = bo->getFinanzamt(QStringLiteral("91"), QStringLiteral("2893"));
    ASSERT_TRUE(keins);
    EXPECT_TRUE(keins->Nummer.isEmpty());
    EXPECT_TRUE(keins->Name.isEmpty());
}

TEST_F(ElsterBOStandIn, MakesTheElsterNumberFromTheFirstThirteenCharacters)
{
    EXPECT_EQ(bo->getElsterNummer(QStringLiteral("181/815/08155"), QStringLiteral("91"), QStringLiteral("9181")),
              QStringLiteral("9181081508155"));
    // Beyond 13 characters nothing reaches the library.
    EXPECT_EQ(bo->getElsterNummer(QStringLiteral("93815/08152  9"), QStringLiteral("28"), QStringLiteral("2893")),
              QStringLiteral("2893081508152"));
    const QString meldung = bo->getElsterNummer(QStringLiteral("93815"), QStringLiteral("28"), QStringLiteral("2893"));
    EXPECT_NE(meldung.trimmed().size(), 13);
    EXPECT_TRUE(meldung.contains(QStringLiteral("10 Ziffern")));
    EXPECT_TRUE(bo->checkElsterNummer(QStringLiteral("2893081508152")));
    EXPECT_FALSE(bo->checkElsterNummer(QStringLiteral("2893181508152")));
}

TEST_F(ElsterBOStandIn, CreateTHWrapsTheDeclarationAndLogsItOnlyAtDebug)
{
    TestLog log(QStringLiteral("%p %m%n"));
    const QByteArray th = transfer();
    ASSERT_FALSE(th.isEmpty());
    EXPECT_TRUE(th.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>"));
    EXPECT_TRUE(th.contains("M\xfc\xdfig \xa4 e.V.")); // umlauts and the euro sign in Latin-9
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(th, true));
    const QDomElement kopf = doc.documentElement().firstChildElement(QStringLiteral("TransferHeader"));
    EXPECT_EQ(kopf.firstChildElement(QStringLiteral("Vorgang")).text(), QStringLiteral("send-Auth"));
    EXPECT_EQ(kopf.firstChildElement(QStringLiteral("Testmerker")).text(), QStringLiteral("700000004"));
    EXPECT_EQ(kopf.namespaceURI(), QStringLiteral(ERIC_NS_ELSTER));
    const QDomNodeList kz81 = doc.elementsByTagName(QStringLiteral("Kz81"));
    ASSERT_EQ(kz81.count(), 1);
    EXPECT_EQ(kz81.at(0).toElement().text(), QStringLiteral("1000"));

    for (const QString &zeile : log.lines()) {
        if (zeile.contains(QStringLiteral("2893081508152"))) {
            EXPECT_TRUE(zeile.startsWith(QStringLiteral("DEBUG"))) << zeile.toStdString();
        }
    }
    EXPECT_TRUE(log.lines().contains(QStringLiteral("INFO Create TH Reuckgabe: ") + QString::number(th.size())
                                     + QStringLiteral(" Bytes")));
}

TEST_F(ElsterBOStandIn, CreateTHRefusalGivesAnEmptyDocument)
{
    TestLog log(QStringLiteral("%p %m%n"));
    EXPECT_TRUE(transfer(QStringLiteral("700000004"), "<Elster><kaputt>").isEmpty());
    QString grund;
    EXPECT_TRUE(bo->CreateTH("<Elster><kaputt>", QStringLiteral("ElsterAnmeldung"), QStringLiteral("UStVA"),
                             QStringLiteral("send-Auth"), QStringLiteral("700000004"), QStringLiteral("00000"),
                             QStringLiteral("Vorsitzender"), QStringLiteral("QVR 1.0"), QString(), &grund)
                    .isEmpty());
    EXPECT_TRUE(grund.startsWith(QStringLiteral("Das Dokument ist kein wohlgeformtes XML"))) << grund.toStdString();
    EXPECT_TRUE(log.text().contains(QStringLiteral("ERROR Create TH Fehler Text: Das Dokument ist kein wohlgeformtes XML")));
}

TEST_F(ElsterBOStandIn, PreviewWritesThePrintoutWithTheFigures)
{
    const int code = bo->print(transfer(), QStringLiteral("UStVA_2015"));
    ASSERT_EQ(code, 0);
    const QString text = pdfText(ElsterBO::druckDatei());
    EXPECT_TRUE(text.contains(QStringLiteral("Umsatzsteuer-Voranmeldung")));
    EXPECT_TRUE(text.contains(QStringLiteral("Kz81: 1000")));
    EXPECT_TRUE(text.contains(QStringLiteral("Turnverein Müßig € e.V.")));
    EXPECT_TRUE(text.contains(QStringLiteral("QVR Vereins-Dorvo")));
}

TEST_F(ElsterBOStandIn, IncompleteDeclarationIsRefused)
{
    TestLog log(QStringLiteral("%p %m%n"));
    QString grund;
    EXPECT_NE(bo->print(transfer(QStringLiteral("700000004"), beispielVoranmeldung(QStringLiteral("123"))),
                        QStringLiteral("UStVA_2015"), &grund), 0);
    // The reason names the element the library refused.
    EXPECT_TRUE(grund.contains(QStringLiteral("Steuernummer"))) << grund.toStdString();
    EXPECT_NE(bo->print(transfer(), QStringLiteral("EUER_2015")), 0);
    EXPECT_TRUE(log.text().contains(QStringLiteral("ERROR Elster RueckgabePuffer:")));
    EXPECT_FALSE(QFile::exists(ElsterBO::druckDatei()));
}

// What of the library's answer may be shown: its error texts on one line,
// never the PIN, never a flood.
TEST(ElsterBOAblehnung, OnlyTheLibrarysErrorTextsReachTheUser)
{
    const std::vector<std::tuple<QByteArray, QString, QString>> faelle = {
        {"<EricBearbeiteVorgang><Hinweis>nicht angenommen</Hinweis><Fehler>Steuerfall/Berater/Str: zu lang</Fehler>"
         "</EricBearbeiteVorgang>",
         {}, "Steuerfall/Berater/Str: zu lang"},
        {"<A><Fehler>eins</Fehler><B><Fehler>zwei</Fehler></B><Fehler> </Fehler></A>", {}, "eins; zwei"},
        {"<A><Hinweis>nur ein Hinweis</Hinweis></A>", {}, ""},
        {"Angabe fehlt:\n\tDatenlieferant\x1b[2J", {}, "Angabe fehlt: Datenlieferant [2J"},
        {"<A><Fehler>PIN 4711geheim falsch</Fehler></A>", "4711geheim", ""},
        {"", {}, ""},
    };
    for (const auto &[antwort, pin, grund] : faelle)
        EXPECT_EQ(ElsterBO::ablehnungsGrund(antwort, GuardedPin(pin)), grund) << antwort.constData();
    const QString lang = ElsterBO::ablehnungsGrund(QByteArray(5000, 'x'));
    EXPECT_EQ(lang.size(), 502);
    EXPECT_TRUE(lang.endsWith(QStringLiteral(" …")));
}

// The PIN is found in any spelling a text may give it; what merely shares
// some of its characters is no PIN.
TEST(ElsterBOAblehnung, APinIsFoundInAnySpelling)
{
    const QString zweiLeer = QStringLiteral("Zq8  Geheim 31");
    const std::vector<std::tuple<QString, QString, bool>> faelle = {
        {QStringLiteral("4711"), QStringLiteral("Die PIN 4711 passt nicht."), true},
        {zweiLeer, QStringLiteral("Die PIN Zq8 Geheim 31 passt nicht."), true},
        {QStringLiteral("Zq8") + QChar(0x00A0) + QStringLiteral("Geheim"), QStringLiteral("PIN Zq8 Geheim"), true},
        {QStringLiteral("Zq8") + QChar(0x00AD) + QStringLiteral("Geheim"), QStringLiteral("PIN Zq8Geheim"), true},
        {QStringLiteral("Zq8Geheim"), QStringLiteral("PIN Zq8") + QChar(0x200B) + QStringLiteral("Geheim"), true},
        // XML spells characters as references, in texts and attributes
        {QStringLiteral("a<b&4711"), QStringLiteral("<A><Fehler>PIN a&lt;b&amp;4711</Fehler></A>"), true},
        {QStringLiteral("4711"), QStringLiteral("<A Pin=\"&#52;711\"><Fehler>falsch</Fehler></A>"), true},
        {QStringLiteral("4711"), QStringLiteral("Die PIN 47 11 ist es nicht, 471 auch nicht."), true},
        {QStringLiteral("4711"), QStringLiteral("Die PIN 471 passt nicht."), false},
        {QString(), QStringLiteral("Die PIN passt nicht."), false},
    };
    for (const auto &[pin, text, enthalten] : faelle) {
        EXPECT_EQ(ElsterBO::enthaeltPin(text, GuardedPin(pin)), enthalten) << text.toStdString();
        EXPECT_EQ(ElsterBO::protokollText(text, GuardedPin(pin)) == text, !enthalten) << text.toStdString();
    }
}

TEST_F(ElsterBOStandIn, TransmissionWithoutOutboxIsRefusedAndNothingIsSent)
{
    TestLog log(QStringLiteral("%p %m%n"));
    const int code = bo->testAuth(transfer(), zertifikat(), GuardedPin(QStringLiteral("4711geheim")), QStringLiteral("UStVA_2015"));
    EXPECT_EQ(code, ERIC_GLOBAL_NICHT_GESENDET);
    EXPECT_TRUE(log.text().contains(QStringLiteral("ERROR Elster Error Code: 140")));
    EXPECT_TRUE(log.text().contains(QStringLiteral("Nichts wurde gesendet")));
    EXPECT_FALSE(log.text().contains(QStringLiteral("4711geheim")));
    EXPECT_NE(bo->sendAuth(transfer(QStringLiteral("000000000")), zertifikat(), GuardedPin(QStringLiteral("4711geheim")),
                           QStringLiteral("UStVA_2015")), 0);
}

TEST_F(ElsterBOStandIn, OutboxTakesTestAndLiveTransmissionsApart)
{
    QTemporaryDir ausgang;
    qputenv("QVR_ERIC_AUSGANG", ausgang.path().toUtf8());
    TestLog log;
    EXPECT_EQ(bo->testAuth(transfer(), zertifikat(), GuardedPin(QStringLiteral("4711geheim")), QStringLiteral("UStVA_2015")), 0);
    EXPECT_EQ(QDir(ausgang.filePath(QStringLiteral("Test"))).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(QFile::exists(ElsterBO::druckDatei()));
    EXPECT_EQ(bo->sendAuth(transfer(QStringLiteral("000000000")), zertifikat(), GuardedPin(QStringLiteral("4711geheim")),
                           QStringLiteral("UStVA_2015")), 0);
    EXPECT_EQ(QDir(ausgang.filePath(QStringLiteral("Echtfall"))).entryList(QDir::Files).size(), 1);
    // A wrong PIN stops the transmission before anything is written.
    EXPECT_EQ(bo->testAuth(transfer(), zertifikat(), GuardedPin(QStringLiteral("falsch")), QStringLiteral("UStVA_2015")),
              ERIC_CRYPT_PIN_FALSCH);
    EXPECT_EQ(bo->testAuth(transfer(), zertifikat(), GuardedPin(QStringLiteral("4711geheim") + QChar(0) + QStringLiteral("1")),
                           QStringLiteral("UStVA_2015")),
              ERIC_CRYPT_PIN_FALSCH);
    EXPECT_EQ(QDir(ausgang.filePath(QStringLiteral("Test"))).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(log.text().contains(QStringLiteral("4711geheim")));
}

TEST_F(ElsterBOStandIn, CertificateAndPinTest)
{
    TestLog log(QStringLiteral("%p %m%n"));
    ElsterBO::TCertHandle handle = 0;
    int pinNoetig = 0;
    ASSERT_EQ(bo->GetHandleToCert(zertifikat(), handle, pinNoetig), 0);
    EXPECT_GT(pinNoetig, 0);
    EXPECT_EQ(bo->getPublicKey(handle, GuardedPin(QStringLiteral("4711geheim"))), 0);
    EXPECT_NE(bo->getPublicKey(handle, GuardedPin(QStringLiteral("4711"))), 0);
    EXPECT_TRUE(log.text().contains(QStringLiteral("ERROR Elster Zertifikat: Die PIN des Zertifikats ist nicht richtig.")));
    EXPECT_FALSE(log.text().contains(QStringLiteral("4711geheim")));
    // A control character is refused even where the part before it is the PIN.
    for (const QString &pin : {QStringLiteral("4711geheim") + QChar(0) + QStringLiteral("x"),
                               QStringLiteral("4711geheim\n"), QStringLiteral("\t4711geheim"),
                               QStringLiteral("4711geheim") + QChar(0x7F)}) {
        SCOPED_TRACE(pin.toStdString());
        EXPECT_EQ(bo->getPublicKey(handle, GuardedPin(pin)), ERIC_CRYPT_PIN_FALSCH);
        EXPECT_FALSE(ElsterBO::pinFehler(GuardedPin(pin)).isEmpty());
    }
    EXPECT_TRUE(log.text().contains(QStringLiteral("Die Zertifikat-Pin darf keine Steuerzeichen enthalten.")));
    EXPECT_EQ(bo->CloseHandleToCert(handle), 0);
    EXPECT_NE(bo->GetHandleToCert(programm.filePath(QStringLiteral("fehlt.pfx")), handle, pinNoetig), 0);
}

TEST_F(ElsterBOStandIn, MasterDataCheckReportsTheFirstGap)
{
    const auto alt = QVRVerein;
    const auto vollstaendig = [] {
        auto v = std::make_shared<VereinDTO>();
        v->Stammdaten->ElsterSteuerNummer = QStringLiteral("2893081508152");
        v->Finanzamt->LandNummer = QStringLiteral("28");
        v->Finanzamt->Nummer = QStringLiteral("2893");
        for (auto *person : {&v->Vorsetzende->Name, &v->Berater->Name})
            *person = QStringLiteral("Müßig");
        v->Vorsetzende->Vorname = v->Berater->Vorname = QStringLiteral("Anna");
        for (const auto &a : {v->Vorsetzende->Adresse, v->Berater->Adresse}) {
            a->STRASSE = QStringLiteral("Hauptstraße");
            a->HAUSENUMMER = QStringLiteral("1");
            a->PLZ = QStringLiteral("70173");
            a->ORT = QStringLiteral("Stuttgart");
        }
        return v;
    };
    const QString berater = QStringLiteral("Bitte geben Sie bei - \"Info des Beraters\" - Ihren Namen und Ihre Anschrift\r"
                                           "auch auf der rechten Seite nocheinmal ein.\r\r"
                                           "Hier kann auch der Name und die Anschrift des Steuerberaters eingetragen werden.");
    struct TFall
    {
        std::function<void(VereinDTO &)> aendern;
        QString meldung;
    };
    const std::vector<TFall> faelle = {
        {[](VereinDTO &) {}, QString()},
        {[](VereinDTO &v) { v.Finanzamt->LandNummer = QStringLiteral("028"); }, QString()},
        {[](VereinDTO &v) { v.Stammdaten->ElsterSteuerNummer = QStringLiteral("93815/08152"); },
         QStringLiteral("Steuernummer ist nicht korrekt!")},
        {[](VereinDTO &v) { v.Finanzamt->LandNummer.clear(); }, QStringLiteral("Ihr Bundesland Nummer ist nicht korrekt!")},
        {[](VereinDTO &v) { v.Finanzamt->LandNummer = QStringLiteral("27"); }, QStringLiteral("Ihr Bundesland Nummer ist nicht korrekt!")},
        {[](VereinDTO &v) { v.Finanzamt->Nummer = QStringLiteral("2894"); }, QStringLiteral("Ihr Finanzamt Nummer ist nicht korrekt!")},
        // the office counts by its number, as on the printed form: a blank name is sent, a missing number is not
        {[](VereinDTO &v) { v.Finanzamt->Bezeichnung = QStringLiteral("  "); }, QString()},
        {[](VereinDTO &v) { v.Finanzamt->Nummer.clear(); }, QStringLiteral("Ihr Finanzamt Nummer ist nicht korrekt!")},
        {[](VereinDTO &v) { v.Vorsetzende->Adresse->ORT.clear(); }, QStringLiteral("Angabe des Absenders ist leer !")},
        {[](VereinDTO &v) { v.Berater->Adresse->HAUSENUMMER.clear(); }, berater},
    };
    for (size_t i = 0; i < faelle.size(); ++i) {
        QVRVerein = vollstaendig();
        faelle[i].aendern(*QVRVerein);
        EXPECT_EQ(bo->checkStammdaten(), faelle[i].meldung) << "Fall " << i;
    }
    QVRVerein = alt;
}

TEST(ElsterBOOhneBibliothek, BookkeepingCallsAnswerAsForALibraryError)
{
    TBibliothekGebunden gebunden(QStringLiteral("/nirgends/libericapi.so"));
    ElsterBO *bo = ElsterBO::getInstance();
    EXPECT_TRUE(bo->getLands().isEmpty());
    EXPECT_TRUE(bo->getFinanzamts(QStringLiteral("28")).isEmpty());
    EXPECT_TRUE(bo->getFinanzamt(QStringLiteral("28"), QStringLiteral("2893"))->Nummer.isEmpty());
    EXPECT_EQ(bo->getElsterNummer(QStringLiteral("93815/08152"), QStringLiteral("28"), QStringLiteral("2893")),
              ElsterQO::fehltMeldung());
    ElsterBO::TCertHandle handle = 7;
    int pin = 5;
    EXPECT_NE(bo->GetHandleToCert(QStringLiteral("/tmp/x.pfx"), handle, pin), 0);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(pin, 0);
    // The declaration operations let the failure through to the window.
    EXPECT_THROW(bo->print("<x/>", QStringLiteral("UStVA_2015")), EElsterBibliothekFehlt);
    EXPECT_THROW(bo->checkElsterNummer(QStringLiteral("2893081508152")), EElsterBibliothekFehlt);
}

TEST(ElsterBOLow16Bits, OnlyTheSuccessCodeMakesANumberValid)
{
    // This library answers with 0x10000: not success, though its low 16 bits are 0.
    TBibliothekGebunden gebunden(testBibliothek("ericapi_nur_aufgerufene"));
    EXPECT_FALSE(ElsterBO::getInstance()->checkElsterNummer(QStringLiteral("2893081508152")));
}

} // namespace
