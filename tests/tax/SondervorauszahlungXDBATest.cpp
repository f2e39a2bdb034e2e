// The special prepayment's values file and documents and the filing extension.
#include "ElsterGrenzenPruefung.h"
#include "ElsterTestSupport.h"
#include "ElsterVerein.h"

#include "common/QVRVariable.h"
#include "data/DTO_VereinType.h"
#include "tax/ElsterEinstellungen.h"
#include "tax/XDBA_Sondervorauszahlung.h"

#include <QDir>
#include <functional>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the builders on a temporary program folder and a complete test club. Both are reached
// through the globals QVRInstallpfad and QVRVerein, which SetUp() replaces and TearDown() puts
// back.
class SondervorauszahlungTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        altInstallpfad = QVRInstallpfad;
        altVerein = QVRVerein;
        // The closing slash is needed because file names are appended to this path directly.
        QVRInstallpfad = programm.path() + u'/';
        QDir().mkpath(QVRInstallpfad + QStringLiteral("data"));
        QVRVerein = elsterVollstaendig();
        QVRVerein->RegisterJahr = 2015;
        QVRVerein->VereinType = std::make_shared<VereinTypeDTO>(1, QString());
        svz = SondervorauszahlungXDBA::getInstance();
        // The object is a singleton and still holds the boxes of the previous test; loading from
        // the empty folder sets them to 0.
        svz->load();
    }
    void TearDown() override
    {
        QVRVerein = altVerein;
        QVRInstallpfad = altInstallpfad;
    }
    // The prefix is fixed, so it fits only the year and tax number of the club from SetUp().
    QString datei(const char *endung) const
    {
        return QVRInstallpfad + QStringLiteral("data/2015_1_12-3456-78") + QLatin1String(endung);
    }
    // A file that cannot be opened reads as empty, which fails a comparison with a built document.
    QByteArray lesen(const char *endung) const
    {
        QFile f(datei(endung));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Lists the children of the tax case named by art as "tag=text" in document order, so one
    // comparison covers values, order and absent boxes. If a step of the path is missing, the
    // element becomes null and the list stays empty.
    static QStringList fall(const QByteArray &transfer, const char *art)
    {
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(transfer));
        QDomElement e = doc.documentElement();
        for (const char *t : {"DatenTeil", "Nutzdatenblock", "Nutzdaten", "Anmeldungssteuern", "Steuerfall", art})
            e = e.firstChildElement(QLatin1String(t));
        QStringList l;
        for (QDomElement k = e.firstChildElement(); !k.isNull(); k = k.nextSiblingElement())
            l << k.tagName() + u'=' + k.text();
        return l;
    }

    // As a member this is bound before SetUp() runs and lives until after TearDown().
    TBibliothekGebunden gebunden{standInBibliothek()};
    QTemporaryDir programm;
    QString altInstallpfad;
    std::shared_ptr<VereinDTO> altVerein;
    SondervorauszahlungXDBA *svz = nullptr;
};

TEST_F(SondervorauszahlungTest, ValuesFileKeepsTheCentsAcrossLoad)
{
    // No values file: everything 0.
    EXPECT_EQ(svz->getKZX(), 0.0);
    EXPECT_EQ(svz->getKZ38(), 0.0);
    EXPECT_EQ(svz->getKZ10() + svz->getKZ26() + svz->getKZ29(), 0);

    svz->setKZX(1234.56);
    svz->setKZ38(112.23);
    svz->setKZ29(1);
    const QByteArray werte = svz->newSondervorauszahlung(QStringLiteral("700000004"), false);
    // Kz10 and Kz26 are 0 and therefore do not appear.
    EXPECT_EQ(fall(werte, "Umsatzsteuersondervorauszahlung"),
              (QStringList{"Jahr=2015", "Steuernummer=2893081508152", "Kz09=1234.56", "Kz29=1", "Kz38=112.23"}));
    EXPECT_EQ(lesen("_Sondervorauszahlung.xml"), werte);

    // Zeroed in memory only, so that the values found after load() can have come from nowhere but
    // the file.
    svz->setKZX(0);
    svz->setKZ38(0);
    svz->setKZ29(0);
    svz->load();
    // Compared in whole cents, because 1234.56 * 100 need not be exactly 123456 in floating point.
    EXPECT_EQ(QVRFormat::roundHalfEven(svz->getKZX() * 100), 123456);
    EXPECT_EQ(QVRFormat::roundHalfEven(svz->getKZ38() * 100), 11223);
    EXPECT_EQ(svz->getKZ29(), 1);
    EXPECT_EQ(svz->getKZ10(), 0);

    // The ELSTER document: the manufacturer ID in Kz09, whole euros in Kz38, box 10 only when ticked.
    svz->setKZ10(1);
    const QByteArray elster = svz->newSondervorauszahlung(QStringLiteral("000000000"), true);
    EXPECT_EQ(fall(elster, "Umsatzsteuersondervorauszahlung"),
              (QStringList{"Jahr=2015", "Steuernummer=2893081508152", "Kz09=00000", "Kz10=1", "Kz29=1", "Kz38=112"}));
    EXPECT_EQ(lesen("_Sondervorauszahlung_Elster.xml"), elster);
    // The ELSTER document goes to a file of its own. Had it replaced the values file, the next
    // load() would read Kz38 as 112 instead of 112.23.
    EXPECT_EQ(lesen("_Sondervorauszahlung.xml"), werte);
}

TEST_F(SondervorauszahlungTest, OlderValuesFileWithWholeEurosAndAFileWithoutTheCase)
{
    QFile f(datei("_Sondervorauszahlung.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Elster><DatenTeil><Nutzdatenblock><Nutzdaten><Anmeldungssteuern><Steuerfall>"
            "<Umsatzsteuersondervorauszahlung><Kz09>1235</Kz09><Kz26>1</Kz26><Kz38>kein</Kz38>"
            "</Umsatzsteuersondervorauszahlung></Steuerfall></Anmeldungssteuern></Nutzdaten></Nutzdatenblock>"
            "</DatenTeil></Elster>");
    f.close();
    svz->load();
    EXPECT_EQ(svz->getKZX(), 1235.0);
    EXPECT_EQ(svz->getKZ26(), 1);
    // Text that is not a number, here "kein", reads as 0 and does not stop the other boxes from
    // loading.
    EXPECT_EQ(svz->getKZ38(), 0.0);

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<Elster><DatenTeil/></Elster>");
    f.close();
    svz->load();
    // The 1235 and the ticked box 26 from the first load must not survive a file that lacks the
    // case.
    EXPECT_EQ(svz->getKZX(), 0.0);
    EXPECT_EQ(svz->getKZ26(), 0);
}

TEST_F(SondervorauszahlungTest, RefusedTransferHeaderKeepsTheLastGoodValuesFile)
{
    svz->setKZ38(112.23);
    const QByteArray gut = svz->newSondervorauszahlung(QStringLiteral("700000004"), false);
    const QString hersteller = ElsterEinstellungen::ElsterHerstellerID();
    // The library refuses a header without manufacturer ID.
    ElsterEinstellungen::setElsterHerstellerID(QString());
    // A value different from the saved one, so that a file written despite the refusal would no
    // longer equal gut.
    svz->setKZ38(1.0);
    EXPECT_THROW(svz->newSondervorauszahlung(QStringLiteral("700000004"), false), std::runtime_error);
    // The ID is a shared setting. EXPECT_THROW does not end the test on failure, so this line is
    // reached either way and later tests find the ID in place.
    ElsterEinstellungen::setElsterHerstellerID(hersteller);
    EXPECT_EQ(lesen("_Sondervorauszahlung.xml"), gut);
    svz->load();
    EXPECT_EQ(QVRFormat::roundHalfEven(svz->getKZ38() * 100), 11223);
}

TEST_F(SondervorauszahlungTest, FilingExtensionHoldsOnlyYearTaxNumberAndManufacturer)
{
    QVRVerein->Vorsetzende->Name.clear();
    QVRVerein->Berater->Vorname.clear();
    DauerfristverlaengerungXDBA *dfv = DauerfristverlaengerungXDBA::getInstance();
    // Built for a test or preview it leaves the application's file alone.
    dfv->newDauerfristverlaengerung(QStringLiteral("700000004"), false);
    // Has to be checked before the next call, which leaves out the second argument and does write
    // the file.
    EXPECT_FALSE(QFile::exists(datei("_Dauerfristverlaengerung.xml")));
    const QByteArray transfer = dfv->newDauerfristverlaengerung(QStringLiteral("700000004"));
    EXPECT_EQ(fall(transfer, "Dauerfristverlaengerung"),
              (QStringList{"Jahr=2015", "Steuernummer=2893081508152", "Kz09=00000"}));
    EXPECT_EQ(lesen("_Dauerfristverlaengerung.xml"), transfer);
    // A chairman without surname delivering the data: no Name.
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(transfer));
    QDomElement e = doc.documentElement();
    for (const char *t : {"DatenTeil", "Nutzdatenblock", "Nutzdaten", "Anmeldungssteuern", "DatenLieferant"})
        e = e.firstChildElement(QLatin1String(t));
    // Without this check a wrong path would go unnoticed: a null element has no Name either, and
    // the next expectation would pass.
    ASSERT_FALSE(e.isNull());
    EXPECT_TRUE(e.firstChildElement("Name").isNull());
    EXPECT_EQ(e.firstChildElement("Strasse").text(), QStringLiteral("Hauptstraße"));
    EXPECT_EQ(elsterGrenzenVerletzt(transfer), QStringList());
}

// Both documents write no empty text element (a telephone of "/" alone is
// none) and keep every limit; a profession longer than the client's
// Bearbeiterkennzeichen admits stops both before their files.
TEST_F(SondervorauszahlungTest, NoEmptyElementsAndTheLimitsStopBothBuilders)
{
    QVRVerein->Berater->Vorname.clear();
    // With a blank area code the telephone could shrink to the bare separator, which the loop
    // below looks for.
    QVRVerein->Vorsetzende->Adresse->TELEFON_VORWAHL = QStringLiteral(" ");
    // Short enough to pass the limit, so the first half of the test shows that all three documents
    // can be built.
    QVRVerein->Berater->BerufBezeichnung = QStringLiteral("StB");
    svz->setKZ38(100);
    for (const bool elster : {false, true}) {
        const QByteArray transfer = svz->newSondervorauszahlung(QStringLiteral("700000004"), elster);
        EXPECT_EQ(elsterGrenzenVerletzt(transfer), QStringList()) << elster;
        EXPECT_FALSE(transfer.contains("<Telefon>/</Telefon>"));
    }
    const QByteArray dfv = DauerfristverlaengerungXDBA::getInstance()->newDauerfristverlaengerung(QStringLiteral("700000004"));
    EXPECT_EQ(elsterGrenzenVerletzt(dfv), QStringList());

    // Removing the files proves that each was written, and makes their absence at the end
    // meaningful.
    for (const char *endung : {"_Sondervorauszahlung.xml", "_Sondervorauszahlung_Elster.xml", "_Dauerfristverlaengerung.xml"})
        ASSERT_TRUE(QFile::remove(datei(endung))) << endung;
    QVRVerein->Berater->BerufBezeichnung = QStringLiteral("Steuerbevollmächtigter");
    const QString meldung = QStringLiteral("Im Feld \"Berufsbezeichnung des Beraters\" steht \"Steuerbevollmächtigter\" "
                                           "(22 Zeichen); die elektronische Steuererklärung erlaubt dort höchstens 20 "
                                           "Zeichen.");
    // Runs one builder and expects a std::runtime_error whose text begins with meldung; anything
    // may follow it. A builder that does not throw is recorded as a failure, but the test goes on
    // to the next one.
    const auto verweigert = [&](const std::function<void()> &bauen) {
        try {
            bauen();
            ADD_FAILURE() << "built";
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(meldung)) << e.what();
        }
    };
    verweigert([&] { svz->newSondervorauszahlung(QStringLiteral("700000004"), true); });
    verweigert([&] { DauerfristverlaengerungXDBA::getInstance()->newDauerfristverlaengerung(QStringLiteral("700000004")); });
    // The plain values file is left out because its builder was not called again after the
    // removal.
    for (const char *endung : {"_Sondervorauszahlung_Elster.xml", "_Dauerfristverlaengerung.xml"})
        EXPECT_FALSE(QFile::exists(datei(endung))) << endung;
}

} // namespace
