// The local stand-in library through its C functions, loaded as the program loads it.

#include "Pkcs12Fixture.h"

#include "platform/eric/EricApi.h"

#include <QDomDocument>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Loads the library once per test and fetches the three buffer functions, which mitPuffer and the
// longer tests need. Other functions are fetched by name through fn where a test uses them.
class EricStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lib.setFileName(QStringLiteral(QVR_PROGRAM_DIR "/libericapi.so"));
        // A failed ASSERT in SetUp ends the test before its body runs, so the bodies can use the
        // pointers without asking again.
        ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
        erzeugen = reinterpret_cast<EricRueckgabepufferErzeugenFun>(lib.resolve("EricRueckgabepufferErzeugen"));
        freigeben = reinterpret_cast<EricRueckgabepufferFreigebenFun>(lib.resolve("EricRueckgabepufferFreigeben"));
        inhalt = reinterpret_cast<EricRueckgabepufferInhaltFun>(lib.resolve("EricRueckgabepufferInhalt"));
        ASSERT_TRUE(erzeugen && freigeben && inhalt);
    }

    // The cast checks nothing: F must be the function type that belongs to the name, and a name
    // the library does not export gives a null pointer that crashes when called.
    template <typename F>
    F fn(const char *name)
    {
        return reinterpret_cast<F>(lib.resolve(name));
    }

    // Runs call with a fresh buffer; gives the code and the buffer's text.
    template <typename Call>
    std::pair<int, QString> mitPuffer(Call call)
    {
        EricRueckgabepufferHandle p = erzeugen();
        const int code = call(p);
        // The text is copied into a QString before the buffer is released, because the pointer
        // from inhalt belongs to the buffer.
        const QString text = QString::fromUtf8(inhalt(p));
        freigeben(p);
        return {code, text};
    }

    QLibrary lib;
    // Null until SetUp has resolved them; erzeugen and freigeben must be called in pairs for each
    // buffer.
    EricRueckgabepufferErzeugenFun erzeugen = nullptr;
    EricRueckgabepufferFreigebenFun freigeben = nullptr;
    EricRueckgabepufferInhaltFun inhalt = nullptr;
};

// One row joins a notice number with its federal form. In this table the federal form is the four
// digits of the office, a 0, and the last eight digits of the notice number.
struct TStnrFall
{
    // State number; it equals the first two digits of amt in each row.
    const char *land;
    const char *amt;
    // As printed on a notice, with slashes or spaces. The digits before the last eight repeat the
    // end of the office number: 93 for 2893, 181 for 9181. State 26 writes 013 for office 2613.
    const char *bescheid;
    // Thirteen digits: 93815/08152 at office 2893 gives 2893 + 0 + 81508152 = 2893081508152.
    const char *elster;
};

// Notice numbers of every state in its own scheme and their federal form.
const TStnrFall kStnrFaelle[] = {
    {"28", "2893", "93815/08152", "2893081508152"},   {"91", "9181", "181/815/08155", "9181081508155"},
    {"11", "1121", "21/815/08150", "1121081508150"},  {"30", "3048", "048/815/08155", "3048081508155"},
    {"24", "2475", "75 815 08152", "2475081508152"},  {"22", "2202", "02/815/08156", "2202081508156"},
    {"26", "2613", "013 815 08153", "2613081508153"}, {"40", "4079", "079/815/08151", "4079081508151"},
    {"23", "2324", "24/815/08151", "2324081508151"},  {"51", "5133", "133/8150/8159", "5133081508159"},
    {"27", "2722", "22/815/0815/4", "2722081508154"}, {"10", "1010", "010/815/08182", "1010081508182"},
    {"32", "3201", "201/123/12340", "3201012312340"}, {"31", "3101", "101/815/08154", "3101081508154"},
    {"21", "2129", "29 815 08158", "2129081508158"},  {"41", "4151", "151/815/08156", "4151081508156"},
};

// Converts each notice number, compares it with the table, and gives the result back to both
// functions: the check must accept it and a second conversion must leave it unchanged.
TEST_F(EricStandIn, MakesAndChecksTheFederalTaxNumberOfEveryState)
{
    auto mache = fn<EricMakeElsterStnrFun>("EricMakeElsterStnr");
    auto pruefe = fn<EricPruefeSteuernummerFun>("EricPruefeSteuernummer");
    for (const TStnrFall &f : kStnrFaelle) {
        // The buffer carries the number on success and the message on refusal, which is why text
        // is printed when the code is wrong.
        const auto [code, text] = mitPuffer([&](EricRueckgabepufferHandle p) { return mache(f.bescheid, f.land, f.amt, p); });
        EXPECT_EQ(code, ERIC_OK) << f.bescheid << ": " << text.toStdString();
        EXPECT_EQ(text, QLatin1String(f.elster)) << f.bescheid;
        EXPECT_EQ(pruefe(f.elster), ERIC_OK) << f.elster;
        // The federal form given again is kept as it is.
        EXPECT_EQ(mitPuffer([&](EricRueckgabepufferHandle p) { return mache(f.elster, f.land, f.amt, p); }).second,
                  QLatin1String(f.elster));
    }
}

TEST_F(EricStandIn, RefusesNumbersOutsideTheSchemes)
{
    auto mache = fn<EricMakeElsterStnrFun>("EricMakeElsterStnr");
    auto pruefe = fn<EricPruefeSteuernummerFun>("EricPruefeSteuernummer");
    // Each row breaks one rule. 93815/0815 is a digit short, 94815 starts with 94 where office
    // 2893 needs 93, office 9181 lies outside state 28, and O8152 holds a letter O. State 26 needs
    // eleven digits, so 13 815 08153 with its ten is refused although 013 815 08153 passes above.
    struct { const char *land, *amt, *bescheid, *meldung; } faelle[] = {
        {"28", "2893", "93815/0815", "hat 10 Ziffern"},
        {"28", "2893", "94815/08152", "gehört nicht zum Finanzamt 2893"},
        {"28", "9181", "181/815/08155", "nicht zum gewählten Bundesland"},
        {"28", "2893", "93815/O8152", "nur Ziffern"},
        {"28", "289", "93815/08152", "vier Ziffern"},
        {"26", "2613", "13 815 08153", "hat 11 Ziffern"},
    };
    for (const auto &f : faelle) {
        const auto [code, text] = mitPuffer([&](EricRueckgabepufferHandle p) { return mache(f.bescheid, f.land, f.amt, p); });
        EXPECT_NE(code, ERIC_OK) << f.bescheid;
        EXPECT_TRUE(text.contains(QString::fromUtf8(f.meldung))) << text.toStdString();
        // A text of 13 characters could be taken for a finished number, so a refusal must not
        // leave one in the buffer.
        EXPECT_NE(text.size(), 13);
    }
    // Among these are a 1 instead of the 0 in fifth place, twelve and fourteen digits instead of
    // thirteen, a start with 08, and a letter O among the digits.
    for (const char *falsch : {"2893181508152", "289308150815", "28930815081520", "0893081508152", "28930815O8152", ""})
        EXPECT_NE(pruefe(falsch), ERIC_OK) << falsch;
}

TEST_F(EricStandIn, ListsStatesAndTheirOffices)
{
    const auto [code, text] = mitPuffer([&](EricRueckgabepufferHandle p) {
        return fn<EricHoleFinanzamtLandNummernFun>("EricHoleFinanzamtLandNummern")(p);
    });
    ASSERT_EQ(code, ERIC_OK);
    QDomDocument doc;
    // The second argument turns on namespace processing.
    ASSERT_TRUE(doc.setContent(text, true));
    EXPECT_EQ(doc.documentElement().elementsByTagName(QStringLiteral("FinanzamtLand")).count(), 16);
    EXPECT_TRUE(text.contains(QStringLiteral("<Name>Baden-Württemberg</Name>")));

    auto aemter = fn<EricHoleFinanzaemterFun>("EricHoleFinanzaemter");
    // Asks for the offices of one state by its number. The check below looks for number and name
    // side by side, so it also holds the order of the two elements and the encoding of the umlaut.
    const auto bayern = mitPuffer([&](EricRueckgabepufferHandle p) { return aemter("91", p); });
    EXPECT_EQ(bayern.first, ERIC_OK);
    EXPECT_TRUE(bayern.second.contains(QStringLiteral("<BuFaNummer>9171</BuFaNummer><Name>Eichstätt</Name>")));
    EXPECT_NE(mitPuffer([&](EricRueckgabepufferHandle p) { return aemter("", p); }).first, ERIC_OK);
    // A number that belongs to no state must give an error code, not an empty list with ERIC_OK.
    EXPECT_NE(mitPuffer([&](EricRueckgabepufferHandle p) { return aemter("99", p); }).first, ERIC_OK);
}

// Takes a handle through its whole life: open, test the PIN, close, use after closing. Then it
// does the same with a file without a PIN, and last come a file that is no certificate and one
// that does not exist, which must give different codes.
TEST_F(EricStandIn, OpensPkcs12FilesAndTestsTheirPin)
{
    QTemporaryDir dir;
    const QString mitPin = dir.filePath(QStringLiteral("verein.pfx"));
    const QString ohnePin = dir.filePath(QStringLiteral("offen.pfx"));
    ASSERT_TRUE(schreibePkcs12(mitPin, QStringLiteral("4711")));
    ASSERT_TRUE(schreibePkcs12(ohnePin, QString()));
    auto oeffnen = fn<EricGetHandleToCertificateFun>("EricGetHandleToCertificate");
    auto schluessel = fn<EricGetPublicKeyFun>("EricGetPublicKey");
    auto schliessen = fn<EricCloseHandleToCertificateFun>("EricCloseHandleToCertificate");

    EricZertifikatHandle h = 0;
    // Neither 0 nor 1, so the checks below notice if the call leaves it untouched.
    std::uint32_t pinNoetig = 9;
    ASSERT_EQ(oeffnen(&h, &pinNoetig, mitPin.toUtf8().constData()), ERIC_OK);
    EXPECT_EQ(pinNoetig, 1u);
    // Captures h by reference, so each call uses the handle that h holds at that moment: the first
    // file's, then the closed one, then the second file's.
    const auto test = [&](const char *pin) {
        eric_verschluesselungs_parameter_t p{h, pin, nullptr};
        return mitPuffer([&](EricRueckgabepufferHandle b) { return schluessel(&p, b); });
    };
    const auto richtig = test("4711");
    EXPECT_EQ(richtig.first, ERIC_OK);
    EXPECT_TRUE(richtig.second.startsWith(QStringLiteral("-----BEGIN PUBLIC KEY-----")));
    // A wrong PIN and no PIN at all give the same code.
    EXPECT_EQ(test("4712").first, ERIC_CRYPT_PIN_FALSCH);
    EXPECT_EQ(test(nullptr).first, ERIC_CRYPT_PIN_FALSCH);
    EXPECT_EQ(schliessen(h), ERIC_OK);
    // h still holds the old value here; with the right PIN, only the closed handle can be the
    // reason for the refusal.
    EXPECT_EQ(test("4711").first, ERIC_CRYPT_HANDLE_UNGUELTIG);

    // Overwrites h, which is allowed because the first handle is closed already.
    ASSERT_EQ(oeffnen(&h, &pinNoetig, ohnePin.toUtf8().constData()), ERIC_OK);
    EXPECT_EQ(pinNoetig, 0u);
    EXPECT_EQ(test(nullptr).first, ERIC_OK);
    schliessen(h);

    const QString keinZertifikat = dir.filePath(QStringLiteral("text.pfx"));
    QFile f(keinZertifikat);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kein Zertifikat");
    // Writes the buffered text to disk; without it the library could find an empty file.
    f.close();
    EXPECT_EQ(oeffnen(&h, &pinNoetig, keinZertifikat.toUtf8().constData()), ERIC_CRYPT_KEIN_ZERTIFIKAT);
    EXPECT_EQ(oeffnen(&h, &pinNoetig, dir.filePath(QStringLiteral("fehlt.pfx")).toUtf8().constData()),
              ERIC_CRYPT_DATEI_FEHLT);
}

// The README's line for a certificate to try a test transmission with makes
// a file that the stand-in opens with the PIN the line gives it.
TEST_F(EricStandIn, TheReadmesCertificateOpensWithItsPin)
{
    QFile readme(QStringLiteral(QVR_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    QString zeile;
    // If several lines fit, the last one is used.
    for (const QString &z : QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n')))
        if (z.trimmed().startsWith(QStringLiteral("openssl ")) && z.contains(QStringLiteral(".pfx")))
            zeile = z.trimmed();
    ASSERT_FALSE(zeile.isEmpty());
    // Group 1 is the file name, later looked up in the temporary folder, so the line in the README
    // must name a path relative to the current folder.
    const QRegularExpressionMatch datei = QRegularExpression(QStringLiteral("-out (\\S+\\.pfx)")).match(zeile);
    const QRegularExpressionMatch pin = QRegularExpression(QStringLiteral("-passout pass:(\\S+)")).match(zeile);
    ASSERT_TRUE(datei.hasMatch() && pin.hasMatch()) << zeile.toStdString();

    QTemporaryDir dir;
    QProcess openssl;
    // The line writes to a relative path; the folder set here receives the file and is removed
    // with dir.
    openssl.setWorkingDirectory(dir.path());
    // Puts the error output into the same channel, so that readAll() below shows why the command
    // failed.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // Run through bash because the line is a shell command with its own quoting, not a list of
    // arguments.
    openssl.start(QStringLiteral("bash"), {QStringLiteral("-c"), zeile});
    // Waits without a time limit; the result is false if bash cannot be started.
    ASSERT_TRUE(openssl.waitForFinished(-1));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAll().toStdString();

    auto oeffnen = fn<EricGetHandleToCertificateFun>("EricGetHandleToCertificate");
    auto schluessel = fn<EricGetPublicKeyFun>("EricGetPublicKey");
    auto schliessen = fn<EricCloseHandleToCertificateFun>("EricCloseHandleToCertificate");
    EricZertifikatHandle h = 0;
    std::uint32_t pinNoetig = 9;
    ASSERT_EQ(oeffnen(&h, &pinNoetig, dir.filePath(datei.captured(1)).toUtf8().constData()), ERIC_OK);
    EXPECT_EQ(pinNoetig, 1u);
    // Must live as long as p, which keeps only the pointer to its bytes.
    const QByteArray pinText = pin.captured(1).toUtf8();
    eric_verschluesselungs_parameter_t p{h, pinText.constData(), nullptr};
    EXPECT_EQ(mitPuffer([&](EricRueckgabepufferHandle b) { return schluessel(&p, b); }).first, ERIC_OK);
    schliessen(h);
}

// A complete VAT document as the program hands it to the check: header, then
// the case element with the given content (UTF-8).
QByteArray umsatzsteuerDokument(const QString &fall, const QString &inhalt, const QString &mandant = QStringLiteral("TV Musterstadt"))
{
    // All three texts are put in by one arg() call, so a %1 inside one of them is not replaced
    // again. Nothing is escaped: inhalt is meant to be XML, and mandant must not hold a bare < or
    // &. %2 stands twice, for the opening and the closing tag of the case.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Elster xmlns=\"http://www.elster.de/2002/XMLSchema\">"
               "<TransferHeader version=\"8\"><Verfahren>ElsterAnmeldung</Verfahren><DatenArt>UStVA</DatenArt>"
               "<Vorgang>send-Auth</Vorgang><Testmerker>700000004</Testmerker><HerstellerID>74931</HerstellerID>"
               "<DatenLieferant>Kassenwart</DatenLieferant><VersionClient>1</VersionClient></TransferHeader>"
               "<DatenTeil><Nutzdatenblock><NutzdatenHeader version=\"10\"><Empfaenger id=\"F\">2893</Empfaenger>"
               "</NutzdatenHeader><Nutzdaten><Anmeldungssteuern art=\"UStVA\" version=\"201501\"><Steuerfall>"
               "<Mandant><Name>%1</Name></Mandant><%2>%3</%2></Steuerfall></Anmeldungssteuern></Nutzdaten>"
               "</Nutzdatenblock></DatenTeil></Elster>")
        .arg(mandant, fall, inhalt)
        .toUtf8();
}

// Builds the content of a case element in the order Jahr, Zeitraum, Steuernummer, Kennzahlen. A
// null argument leaves its element out, which is how the tests make a document with a required
// element missing.
QString voranmeldung(const QString &jahr, const QString &zeitraum, const QString &stnr, const QString &kennzahlen)
{
    QString s;
    if (!jahr.isNull())
        s += QStringLiteral("<Jahr>") + jahr + QStringLiteral("</Jahr>");
    if (!zeitraum.isNull())
        s += QStringLiteral("<Zeitraum>") + zeitraum + QStringLiteral("</Zeitraum>");
    if (!stnr.isNull())
        s += QStringLiteral("<Steuernummer>") + stnr + QStringLiteral("</Steuernummer>");
    return s + kennzahlen;
}

// One document for the check and the answer it must give; umsatzsteuerDokument wraps fall and
// inhalt into the full document.
struct TPruefFall
{
    const char *fall;        // case element
    QString inhalt;
    // The exact return code expected; a bad tax number has a code of its own, apart from the
    // general check error.
    int code;
    const char *nennt;       // the element the message names
};

TEST_F(EricStandIn, CheckRefusesWrongNumberFormsPeriodsMissingElementsAndTaxNumbers)
{
    auto bearbeite = fn<EricBearbeiteVorgangFun>("EricBearbeiteVorgang");
    const QString stnr = QStringLiteral("2893081508152");
    // Kennzahlen that pass together, with signs and both number forms: Kz81 in whole euros, Kz36,
    // Kz66 and Kz83 with two decimals. Rows append one bad element to it, so that only this
    // element can cause the refusal.
    const QString gut = QStringLiteral("<Kz09>74931</Kz09><Kz81>1000</Kz81><Kz36>-17.00</Kz36><Kz66>234.46</Kz66>"
                                       "<Kz83>-44.46</Kz83>");
    // Fixes year and tax number; a null zeitraum leaves the period out.
    const auto vor = [&](const QString &zeitraum, const QString &kz) {
        return voranmeldung(QStringLiteral("2015"), zeitraum, stnr, kz);
    };
    // The two other case elements pass without a Zeitraum, so their start is written by hand.
    const QString vorsatz = QStringLiteral("<Jahr>2015</Jahr><Steuernummer>") + stnr + QStringLiteral("</Steuernummer>");
    // A refused row differs from an accepted one in a single point where it can: the faulty Kz36,
    // for instance, comes with a valid Kz83, as a missing Kz83 is an error too. The periods are
    // tried at both edges, 00 and 13 around the months and 45 behind the quarters. A 1 without its
    // leading zero is refused as well.
    const TPruefFall faelle[] = {
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("01"), gut), ERIC_OK, ""},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("12"), gut), ERIC_OK, ""},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("41"), gut), ERIC_OK, ""},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("44"), gut), ERIC_OK, ""},
        {"Umsatzsteuersondervorauszahlung", vorsatz + QStringLiteral("<Kz09>1235</Kz09><Kz10>1</Kz10><Kz38>112</Kz38>"),
         ERIC_OK, ""},
        {"Dauerfristverlaengerung", vorsatz + QStringLiteral("<Kz09>74931</Kz09>"), ERIC_OK, ""},
        // bases in whole euros, taxes with a decimal point and two decimals
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("01"), gut + QStringLiteral("<Kz86>234,46</Kz86>")),
         ERIC_GLOBAL_PRUEF_FEHLER, "Kz86"},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("01"), gut + QStringLiteral("<Kz86>234.46</Kz86>")),
         ERIC_GLOBAL_PRUEF_FEHLER, "Kz86"},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("01"), gut + QStringLiteral("<Kz41>abc</Kz41>")),
         ERIC_GLOBAL_PRUEF_FEHLER, "Kz41"},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("01"), QStringLiteral("<Kz36>234,46</Kz36><Kz83>1.00</Kz83>")),
         ERIC_GLOBAL_PRUEF_FEHLER, "Kz36"},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("01"), QStringLiteral("<Kz83>1234.5</Kz83>")),
         ERIC_GLOBAL_PRUEF_FEHLER, "Kz83"},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("01"), QStringLiteral("<Kz83>1234</Kz83>")),
         ERIC_GLOBAL_PRUEF_FEHLER, "Kz83"},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("01"), QStringLiteral("<Kz83>abc</Kz83>")),
         ERIC_GLOBAL_PRUEF_FEHLER, "Kz83"},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("01"), gut + QStringLiteral("<Kz10>X</Kz10>")),
         ERIC_GLOBAL_PRUEF_FEHLER, "Kz10"},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("01"), gut + QStringLiteral("<Kz38>5</Kz38>")),
         ERIC_GLOBAL_PRUEF_FEHLER, "Kz38"},
        {"Umsatzsteuersondervorauszahlung", vorsatz + QStringLiteral("<Kz38>112.23</Kz38>"), ERIC_GLOBAL_PRUEF_FEHLER,
         "Kz38"},
        // periods: months 01-12 and quarters 41-44 only
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("00"), gut), ERIC_GLOBAL_PRUEF_FEHLER, "Zeitraum"},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("13"), gut), ERIC_GLOBAL_PRUEF_FEHLER, "Zeitraum"},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("1"), gut), ERIC_GLOBAL_PRUEF_FEHLER, "Zeitraum"},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("45"), gut), ERIC_GLOBAL_PRUEF_FEHLER, "Zeitraum"},
        // required elements
        {"Umsatzsteuervoranmeldung", vor(QString(), gut), ERIC_GLOBAL_PRUEF_FEHLER, "Zeitraum"},
        {"Umsatzsteuervoranmeldung", voranmeldung(QString(), QStringLiteral("01"), stnr, gut), ERIC_GLOBAL_PRUEF_FEHLER,
         "Jahr"},
        {"Umsatzsteuervoranmeldung", vor(QStringLiteral("01"), QStringLiteral("<Kz81>1000</Kz81>")),
         ERIC_GLOBAL_PRUEF_FEHLER, "Kz83"},
        {"Umsatzsteuersondervorauszahlung", vorsatz, ERIC_GLOBAL_PRUEF_FEHLER, "Kz38"},
        // tax numbers of the wrong form
        {"Umsatzsteuervoranmeldung", voranmeldung(QStringLiteral("2015"), QStringLiteral("01"), QStringLiteral("93815/08152"), gut),
         ERIC_GLOBAL_STEUERNUMMER_UNGUELTIG, "Steuernummer"},
        {"Dauerfristverlaengerung", QStringLiteral("<Jahr>2015</Jahr><Steuernummer>289308150815</Steuernummer>"),
         ERIC_GLOBAL_STEUERNUMMER_UNGUELTIG, "Steuernummer"},
    };
    for (const TPruefFall &f : faelle) {
        const QByteArray dokument = umsatzsteuerDokument(QLatin1String(f.fall), f.inhalt);
        // The function fills two buffers, so mitPuffer with its single one does not fit. Both are
        // released before the checks, and the text is copied out first.
        EricRueckgabepufferHandle antwort = erzeugen();
        EricRueckgabepufferHandle server = erzeugen();
        const int code = bearbeite(dokument.constData(), "UStVA_2015", ERIC_VALIDIERE, nullptr, nullptr, nullptr,
                                   antwort, server);
        const QString text = QString::fromUtf8(inhalt(antwort));
        freigeben(antwort);
        freigeben(server);
        EXPECT_EQ(code, f.code) << f.fall << ": " << f.inhalt.toStdString() << "\n" << text.toStdString();
        // Only a refusal has an element to name. Checking the name as well as the code shows that
        // the intended element was refused and not some other one.
        if (f.code != ERIC_OK) {
            EXPECT_TRUE(text.contains(QLatin1String(f.nennt))) << text.toStdString();
        }
    }
}

// An annual declaration with the fourteen master-data fields and the given line fields.
QByteArray euerDokument(const QString &felder)
{
    QString stamm;
    // Values that pass the check. The quotation marks in the first name are there to prove that
    // escaped text gets through.
    const std::pair<const char *, const char *> werte[] = {
        {"6000602", "83"},         {"6000603", "2"},          {"6000604", "1"},
        {"6000016", "TV; \"Süd\""}, {"6000011", "TV Süd"},     {"6000023", "Hauptstraße 1"},
        {"6000024", "70173"},      {"6000025", "Stuttgart"},  {"6000026", "2893081508152"},
        {"6000017", "Sportverein"}, {"6000302", "01.01.2015"}, {"6000303", "31.12.2015"},
        {"6000019", "2"},          {"6000021", "X"}};
    // Escaping turns a quotation mark into &quot;, so it cannot end the attribute. The test below
    // relies on this when it looks for the next quotation mark as the end of a value.
    for (const auto &[nr, wert] : werte)
        stamm += QStringLiteral("<Feld nr=\"%1\" lfdNr=\"00001\" index=\"01\" wert=\"%2\"/>")
                     .arg(QLatin1String(nr), QString::fromUtf8(wert).toHtmlEscaped());
    // stamm and felder go in with one call, so percent signs in the values stay as they are.
    // felder must be finished XML.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Elster xmlns=\"http://www.elster.de/2002/XMLSchema\">"
               "<TransferHeader version=\"8\"><Verfahren>ElsterErklaerung</Verfahren><DatenArt>EUER</DatenArt>"
               "<Vorgang>send-Auth</Vorgang><Testmerker>700000004</Testmerker><HerstellerID>74931</HerstellerID>"
               "<DatenLieferant>Kassenwart</DatenLieferant><VersionClient>1</VersionClient></TransferHeader>"
               "<DatenTeil><Nutzdatenblock><NutzdatenHeader version=\"10\"><Empfaenger id=\"F\">2893</Empfaenger>"
               "</NutzdatenHeader><Nutzdaten><Jahressteuererklaerung version=\"2\"><Vorsatz unterfallart=\"77\">"
               "<StNr>2893081508152</StNr><Zeitraum>2015</Zeitraum></Vorsatz>%1%2</Jahressteuererklaerung>"
               "</Nutzdaten></Nutzdatenblock></DatenTeil></Elster>")
        .arg(stamm, felder)
        .toUtf8();
}

// The annual declaration's values are held to their notation as the VAT
// Kennzahlen are: amounts with a decimal comma and two decimals, the master
// data by their number.
TEST_F(EricStandIn, CheckRefusesAnnualDeclarationValuesOfTheWrongForm)
{
    auto bearbeite = fn<EricBearbeiteVorgangFun>("EricBearbeiteVorgang");
    // Builds one field element; wert is not escaped, so it must hold no quotation mark, < or &.
    const auto feld = [](const char *nr, const char *wert) {
        return QStringLiteral("<Feld nr=\"%1\" lfdNr=\"00001\" index=\"01\" wert=\"%2\"/>")
            .arg(QLatin1String(nr), QLatin1String(wert));
    };
    struct TFall
    {
        QString felder;
        int code;
        const char *nennt;
    };
    // The first row shows what passes: a negative amount, zero, a very long amount, and the same
    // field number given twice. The refused ones each miss the notation in one way, such as a
    // decimal point, one decimal only, a thousands separator, no decimals or an exponent. In the
    // last row the value is right but the field number has six digits instead of seven.
    const TFall faelle[] = {
        {feld("6000101", "1234,50") + feld("6004804", "-0,02") + feld("6007102", "0,00")
             + feld("6000101", "9999999999999999,99"),
         ERIC_OK, ""},
        {feld("6000101", "abc"), ERIC_GLOBAL_PRUEF_FEHLER, "6000101"},
        {feld("6000101", "1234.50"), ERIC_GLOBAL_PRUEF_FEHLER, "6000101"},
        {feld("6000101", "1234,5"), ERIC_GLOBAL_PRUEF_FEHLER, "6000101"},
        {feld("6000101", "1.234,50"), ERIC_GLOBAL_PRUEF_FEHLER, "6000101"},
        {feld("6000101", "1234"), ERIC_GLOBAL_PRUEF_FEHLER, "6000101"},
        {feld("6000101", ""), ERIC_GLOBAL_PRUEF_FEHLER, "6000101"},
        {feld("6012201", "1e3,00"), ERIC_GLOBAL_PRUEF_FEHLER, "6012201"},
        {feld("600010", "1,00"), ERIC_GLOBAL_PRUEF_FEHLER, "600010"},
    };
    // The master data is the same valid set in each document, so a refusal comes from the fields
    // of the row.
    for (const TFall &f : faelle) {
        const QByteArray dokument = euerDokument(f.felder);
        EricRueckgabepufferHandle antwort = erzeugen();
        EricRueckgabepufferHandle server = erzeugen();
        const int code = bearbeite(dokument.constData(), "EUER_2015", ERIC_VALIDIERE, nullptr, nullptr, nullptr,
                                   antwort, server);
        const QString text = QString::fromUtf8(inhalt(antwort));
        freigeben(antwort);
        freigeben(server);
        EXPECT_EQ(code, f.code) << f.felder.toStdString() << "\n" << text.toStdString();
        if (f.code != ERIC_OK) {
            EXPECT_TRUE(text.contains(QLatin1String(f.nennt))) << text.toStdString();
        }
    }

    // The master-data fields by their own notation: a wrong one is named.
    const std::pair<const char *, const char *> falsch[] = {
        {"6000602", "abc"}, {"6000302", "1.1."}, {"6000303", "31.12."}, {"6000019", "zwei"}, {"6000021", "x"}};
    // The values look close to valid ones: 1.1. lacks the year that 01.01.2015 has, and a small x
    // is not the X that passes.
    for (const auto &[nr, wert] : falsch) {
        // With no extra fields the document holds just the valid master data, of which the lines
        // below spoil one value.
        QByteArray dokument = euerDokument(QString());
        // The text directly before the value. It must match euerDokument character for character,
        // attribute order included.
        const QByteArray alt = QByteArray("nr=\"") + nr + "\" lfdNr=\"00001\" index=\"01\" wert=\"";
        const qsizetype at = dokument.indexOf(alt);
        // Stops here if the field is not found; a position of -1 would put the replacement in the
        // wrong place.
        ASSERT_GE(at, 0) << nr;
        const qsizetype ende = dokument.indexOf('"', at + alt.size());
        // Replaces what lies between the quotation marks. For 6000602 that is the two characters
        // 83, which become abc.
        dokument.replace(at + alt.size(), ende - at - alt.size(), wert);
        EricRueckgabepufferHandle antwort = erzeugen();
        EricRueckgabepufferHandle server = erzeugen();
        const int code = bearbeite(dokument.constData(), "EUER_2015", ERIC_VALIDIERE, nullptr, nullptr, nullptr,
                                   antwort, server);
        const QString text = QString::fromUtf8(inhalt(antwort));
        freigeben(antwort);
        freigeben(server);
        EXPECT_EQ(code, ERIC_GLOBAL_PRUEF_FEHLER) << nr << " " << wert;
        EXPECT_TRUE(text.contains(QLatin1String(nr))) << text.toStdString();
    }
}

// Prints a document to a PDF and reads it back with pdftotext and pdffonts, which must be
// installed on the machine that runs the test.
TEST_F(EricStandIn, PrintoutShowsEveryLatin9Character)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ericprint.pdf"));
    // Holds Š, š, Ž, ž, Œ, œ, Ÿ and €, the eight characters in which Latin-9 differs from Latin-1,
    // next to common umlauts. A printout coded in Latin-1 would lose them.
    const QString zeichen = QStringLiteral("Šaric šaš Žak žuž Œuvre œuf Ÿvonne 12 € Müßig");
    // The characters travel as the name of the Mandant, so they must come through both the XML
    // reader and the printing.
    const QByteArray dokument = umsatzsteuerDokument(
        QStringLiteral("Umsatzsteuervoranmeldung"),
        voranmeldung(QStringLiteral("2015"), QStringLiteral("01"), QStringLiteral("2893081508152"),
                     QStringLiteral("<Kz83>0.00</Kz83>")),
        zeichen);
    // Keeps the path's bytes alive while druck points to them.
    const QByteArray name = pdf.toUtf8();
    // The third member is the path of the PDF, the fourth the footer text looked for below.
    const eric_druck_parameter_t druck{1, 0, name.constData(), "Fußzeile €"};
    EricRueckgabepufferHandle antwort = erzeugen();
    EricRueckgabepufferHandle server = erzeugen();
    const int code = fn<EricBearbeiteVorgangFun>("EricBearbeiteVorgang")(
        dokument.constData(), "UStVA_2015", ERIC_FLAGS_VORSCHAU, &druck, nullptr, nullptr, antwort, server);
    freigeben(antwort);
    freigeben(server);
    ASSERT_EQ(code, ERIC_OK);
    QProcess text;
    // The dash sends the text to standard output instead of a file.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString gedruckt = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(gedruckt.contains(zeichen)) << gedruckt.toStdString();
    EXPECT_TRUE(gedruckt.contains(QStringLiteral("Fußzeile €"))) << gedruckt.toStdString();
    // A question mark is a usual substitute for a character that cannot be shown; neither the name
    // nor the footer contains one.
    EXPECT_FALSE(gedruckt.contains(u'?')) << gedruckt.toStdString();

    // Its fonts travel with it, as in the program's own reports.
    QProcess schriften;
    schriften.start(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(schriften.waitForFinished(30000));
    const QStringList zeilen = QString::fromUtf8(schriften.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // pdffonts prints two heading lines before its list. Without a third line the loop below would
    // have nothing to check and pass unnoticed.
    ASSERT_GT(zeilen.size(), 2) << zeilen.join(u'\n').toStdString();
    for (const QString &zeile : zeilen.mid(2)) {
        EXPECT_TRUE(zeile.contains(QStringLiteral("LiberationSans"))) << zeile.toStdString();
        // emb, sub, uni
        EXPECT_TRUE(zeile.contains(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+yes\\s+")))) << zeile.toStdString();
    }
}

// The persons of a VAT document are held to the schema: no empty element, no
// text beyond its element's limit, house numbers of digits and postcodes of
// five, as the tax authority's library would hold them.
TEST_F(EricStandIn, CheckHoldsThePersonsToTheSchemasLimits)
{
    auto bearbeite = fn<EricBearbeiteVorgangFun>("EricBearbeiteVorgang");
    // A valid declaration, so that only the persons placed around it decide the result.
    const QString fall = voranmeldung(QStringLiteral("2015"), QStringLiteral("01"), QStringLiteral("2893081508152"),
                                      QStringLiteral("<Kz09>74931</Kz09><Kz83>0.00</Kz83>"));
    const QString lieferant = QStringLiteral("<DatenLieferant><Name>Anna Müßig</Name><Strasse>Hauptstraße 1</Strasse>"
                                             "<PLZ>70173</PLZ><Ort>Stuttgart</Ort></DatenLieferant>");
    // Holds the same 32-character place name that is refused in a DatenLieferant below: the limit
    // belongs to the element with its parent, not to Ort in general.
    const QString unternehmer = QStringLiteral("<Unternehmer><Bezeichnung>TV</Bezeichnung><Str>Hauptstraße</Str>"
                                               "<Hausnummer>1</Hausnummer><Ort>Hellschen-Heringsand-Unterschaar</Ort>"
                                               "<PLZ>70173</PLZ></Unternehmer>");
    // Puts vorFall in front of the opening Steuerfall tag and imFall directly behind it. The
    // closing tag is not touched, because the search text has no slash.
    const auto dokument = [&](const QString &vorFall, const QString &imFall) {
        QByteArray d = umsatzsteuerDokument(QStringLiteral("Umsatzsteuervoranmeldung"), fall);
        d.replace("<Steuerfall>", (vorFall + QStringLiteral("<Steuerfall>") + imFall).toUtf8());
        return d;
    };
    const struct
    {
        // XML for the DatenLieferant, placed beside the case.
        QString vorFall;
        // XML for the persons inside the case: Unternehmer, Berater or Mandant.
        QString imFall;
        int code;
        // Part of the message, with the path of the element. Quotation marks appear as &quot;
        // because the answer is XML and is compared as raw text.
        const char *nennt;
    } faelle[] = {
        {lieferant, unternehmer, ERIC_OK, ""},
        {QStringLiteral("<DatenLieferant><Name>Anna</Name><Email/></DatenLieferant>"), unternehmer,
         ERIC_GLOBAL_PRUEF_FEHLER, "DatenLieferant/Email: Das Element ist leer"},
        {QStringLiteral("<DatenLieferant><Ort>Hellschen-Heringsand-Unterschaar</Ort></DatenLieferant>"), unternehmer,
         ERIC_GLOBAL_PRUEF_FEHLER, "DatenLieferant/Ort: &quot;Hellschen-Heringsand-Unterschaar&quot; hat 32 Zeichen"},
        {QStringLiteral("<DatenLieferant><Strasse>Bürgermeister-Schmidt-Straße 123 a</Strasse></DatenLieferant>"),
         unternehmer, ERIC_GLOBAL_PRUEF_FEHLER, "DatenLieferant/Strasse"},
        {lieferant, QStringLiteral("<Berater><Hausnummer>12a</Hausnummer></Berater>"), ERIC_GLOBAL_PRUEF_FEHLER,
         "Steuerfall/Berater/Hausnummer: &quot;12a&quot; ist keine Hausnummer"},
        {lieferant, QStringLiteral("<Berater><Hausnummer>1234567890</Hausnummer></Berater>"), ERIC_GLOBAL_PRUEF_FEHLER,
         "Steuerfall/Berater/Hausnummer"},
        {lieferant, QStringLiteral("<Unternehmer><PLZ>7017</PLZ></Unternehmer>"), ERIC_GLOBAL_PRUEF_FEHLER,
         "Steuerfall/Unternehmer/PLZ"},
        {lieferant, QStringLiteral("<Unternehmer><Vorname></Vorname></Unternehmer>"), ERIC_GLOBAL_PRUEF_FEHLER,
         "Steuerfall/Unternehmer/Vorname: Das Element ist leer"},
        {lieferant, QStringLiteral("<Berater><Str>") + QString(34, u's') + QStringLiteral("</Str></Berater>"),
         ERIC_GLOBAL_PRUEF_FEHLER, "Steuerfall/Berater/Str"},
        {lieferant, QStringLiteral("<Mandant><Bearbeiterkennzeichen>Steuerbevollmächtigter</Bearbeiterkennzeichen></Mandant>"),
         ERIC_GLOBAL_PRUEF_FEHLER, "Steuerfall/Mandant/Bearbeiterkennzeichen"},
    };
    // A refused row keeps the other side valid or leaves just one faulty person in it. The house
    // numbers fail for two reasons, a letter in 12a and ten digits in 1234567890, and the postcode
    // 7017 is one digit short.
    for (const auto &f : faelle) {
        const QByteArray d = dokument(f.vorFall, f.imFall);
        EricRueckgabepufferHandle antwort = erzeugen();
        EricRueckgabepufferHandle server = erzeugen();
        const int code = bearbeite(d.constData(), "UStVA_2015", ERIC_VALIDIERE, nullptr, nullptr, nullptr, antwort, server);
        const QString text = QString::fromUtf8(inhalt(antwort));
        freigeben(antwort);
        freigeben(server);
        EXPECT_EQ(code, f.code) << f.vorFall.toStdString() << f.imFall.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(f.nennt))) << text.toStdString();
    }
}

// The transfer header always holds its required TransportSchluessel, empty
// when no key is given.
TEST_F(EricStandIn, TransferHeaderKeepsAnEmptyTransportKey)
{
    auto th = fn<EricCreateTHFun>("EricCreateTH");
    const QByteArray dokument = umsatzsteuerDokument(
        QStringLiteral("Umsatzsteuervoranmeldung"),
        voranmeldung(QStringLiteral("2015"), QStringLiteral("01"), QStringLiteral("2893081508152"),
                     QStringLiteral("<Kz83>0.00</Kz83>")));
    // The cast gives the list a single element type; a bare nullptr has its own type and the loop
    // would not compile.
    for (const char *schluessel : {static_cast<const char *>(nullptr), "", "K1"}) {
        const auto [code, text] = mitPuffer([&](EricRueckgabepufferHandle p) {
            return th(dokument.constData(), "ElsterAnmeldung", "UStVA", "send-Auth", "700000004", "74931", "Kassenwart",
                      "Programm 1.0.0.0", schluessel, p);
        });
        ASSERT_EQ(code, ERIC_OK) << text.toStdString();
        QDomDocument doc;
        // Parsed without namespace processing, so the elements are found below by their plain tag
        // names.
        ASSERT_TRUE(doc.setContent(text));
        const QDomElement e = doc.documentElement()
                                  .firstChildElement(QStringLiteral("TransferHeader"))
                                  .firstChildElement(QStringLiteral("Datei"))
                                  .firstChildElement(QStringLiteral("TransportSchluessel"));
        // Needed before the text is compared: a missing element also gives an empty text and would
        // pass as a key left empty.
        ASSERT_FALSE(e.isNull()) << text.toStdString();
        // A null pointer must not reach the comparison as such, so it is turned into the text that
        // the header should then hold.
        EXPECT_EQ(e.text(), QString::fromUtf8(schluessel ? schluessel : ""));
    }
}

} // namespace
