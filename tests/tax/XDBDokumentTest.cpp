/*
 * Checks the generated XML bindings for the two ELSTER documents, the VAT pre-registration and the
 * annual tax return, through the text they save. Each test builds a document from NewElster(),
 * walks down its typed accessors and sets values, then saves it with SaveToXML or SaveToStream.
 * The result is compared as bytes or parsed again with QDom, so structure is judged independently
 * of the bindings. Because reaching a child creates it, the order of the calls in a test is the
 * order of elements it expects.
 */
#include "platform/eric/EricApi.h"
#include "platform/eric/Iso885915.h"
#include "tax/XDB_Jahressteuern.h"
#include "tax/XDB_USTVoranmeldung.h"

#include <QBuffer>
#include <QDomDocument>
#include <gtest/gtest.h>

namespace {

// Tag names of the element children of e, in document order.
QStringList kinder(const QDomElement &e)
{
    QStringList namen;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        namen << c.tagName();
    return namen;
}

// Parses with namespace processing on, which the namespaceURI checks need. A parse failure is
// recorded but does not stop the test, since ASSERT cannot be used in a function that returns a
// value; the lookups that follow then find null elements.
QDomDocument gelesen(const QByteArray &bytes)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(Iso885915::decodeXml(bytes), true));
    return doc;
}

TEST(XDBUSTVoranmeldungTest, NewDocumentSavesAnEmptyElsterInItsNamespace)
{
    auto elster = XDB_USTVoranmeldung::NewElster();
    EXPECT_EQ(elster.OwnerDocument().SaveToXML(),
              QByteArray("<?xml version=\"1.0\"?>\n<Elster xmlns=\"" ERIC_NS_ELSTER "\"/>"));
    // The encoding is set after the first save, so it has to show up in the declaration of a
    // document that already exists.
    elster.OwnerDocument().setEncoding(QStringLiteral("ISO-8859-15"));
    EXPECT_TRUE(elster.OwnerDocument().SaveToXML().startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>"));
}

TEST(XDBUSTVoranmeldungTest, ElementsStandInTheOrderOfFirstAccess)
{
    using namespace XDB_USTVoranmeldung;
    auto elster = NewElster();
    // The accessors return handles onto elements of the document, so the sets work through a const
    // handle and appear in what elster saves.
    const auto ust = elster.DatenTeil().Add().Nutzdaten().Anmeldungssteuern().Steuerfall().Umsatzsteuervoranmeldung();
    ust.setKz81(QStringLiteral("100"));
    ust.setKz41(QStringLiteral("5"));
    (void)ust.Kz09();                     // reading creates it
    ust.setKz83(QString());               // stays as an empty element
    ust.setKz81(QStringLiteral("200"));   // a second set keeps one element
    const QDomDocument doc = gelesen(elster.OwnerDocument().SaveToXML());
    const QDomElement e = doc.elementsByTagName(QStringLiteral("Umsatzsteuervoranmeldung")).at(0).toElement();
    EXPECT_EQ(kinder(e), (QStringList{"Kz81", "Kz41", "Kz09", "Kz83"}));
    EXPECT_EQ(e.firstChildElement(QStringLiteral("Kz81")).text(), QStringLiteral("200"));
    EXPECT_TRUE(e.firstChildElement(QStringLiteral("Kz83")).text().isEmpty());
    // Every element lies in the ELSTER namespace, declared once on Elster.
    const QDomNodeList alle = doc.elementsByTagName(QStringLiteral("*"));
    for (int i = 0; i < alle.count(); ++i)
        EXPECT_EQ(alle.at(i).namespaceURI(), QStringLiteral(ERIC_NS_ELSTER)) << alle.at(i).nodeName().toStdString();
    // Counted in the raw text, because a parsed tree would look the same if every child repeated
    // the declaration.
    EXPECT_EQ(elster.OwnerDocument().SaveToXML().count("xmlns="), 1);
}

TEST(XDBUSTVoranmeldungTest, CollectionsNumbersAndSharedAddressType)
{
    using namespace XDB_USTVoranmeldung;
    auto elster = NewElster();
    const TXMLDatenTeilCType teil = elster.DatenTeil();
    const auto erster = teil.Add();
    const auto zweiter = teil.Add();
    EXPECT_EQ(teil.Count(), 2);
    EXPECT_TRUE(teil.Item(0) == erster);
    EXPECT_TRUE(teil.Item(1) == zweiter);
    // Indexes start at 0, so with two entries 2 is the first one out of range.
    EXPECT_THROW(teil.Item(2), std::out_of_range);
    // Reaching the same child again gives the same element.
    EXPECT_TRUE(elster.TransferHeader() == elster.TransferHeader());

    elster.TransferHeader().Datei().setDatenGroesse(0);
    const auto zusatz = elster.TransferHeader().Zusatz();
    // The two kinds are added alternately, as Info, ElsterInfo, Info. Count and Item must look at
    // Info alone: 2 entries, with "zwei" at index 1 although another element stands between.
    zusatz.Info().Add(QStringLiteral("eins"));
    zusatz.ElsterInfo().Add(QStringLiteral("x"));
    zusatz.Info().Add(QStringLiteral("zwei"));
    EXPECT_EQ(zusatz.Info().Count(), 2);
    EXPECT_EQ(zusatz.Info().Item(1), QStringLiteral("zwei"));

    const auto fall = erster.Nutzdaten().Anmeldungssteuern().Steuerfall();
    fall.Berater().setName(QStringLiteral("Steuer"));
    const QByteArray xml = elster.OwnerDocument().SaveToXML();
    EXPECT_TRUE(xml.contains("<DatenGroesse>0</DatenGroesse>"));
    EXPECT_TRUE(xml.contains("<Berater><Name>Steuer</Name></Berater>"));
    // Nobody reached for Unternehmer, so it must not appear, not even empty.
    EXPECT_FALSE(xml.contains("Unternehmer"));
    EXPECT_EQ(elster.TransferHeader().Datei().DatenGroesse(), 0u);
}

TEST(XDBUSTVoranmeldungTest, SavedInIso885915Bytes)
{
    using namespace XDB_USTVoranmeldung;
    auto elster = NewElster();
    elster.OwnerDocument().setEncoding(QStringLiteral("ISO-8859-15"));
    const auto mandant = elster.DatenTeil().Add().Nutzdaten().Anmeldungssteuern().Steuerfall().Mandant();
    mandant.setName(QStringLiteral("Förderverein Süd € – Straße"));
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(elster.OwnerDocument().SaveToStream(puffer));
    // The expected literal is split after \xfc and before the final e because a hex escape takes
    // in every hex digit that follows, and d and e are hex digits.
    const QByteArray bytes = puffer.data();
    // ö F6, ü FC, € A4, ß DF; the en dash has no Latin-9 byte and is written as a hyphen.
    EXPECT_TRUE(bytes.contains("F\xf6rderverein S\xfc" "d \xa4 - Stra\xdf" "e"));
    EXPECT_EQ(gelesen(bytes).elementsByTagName(QStringLiteral("Name")).at(0).toElement().text(),
              QStringLiteral("Förderverein Süd € - Straße"));
    // A character without a plain equivalent never becomes a reference: the set refuses it, naming the element.
    try {
        mandant.setVorname(QStringLiteral("Fest 🎉"));
        // Reached only if the set did not throw.
        ADD_FAILURE() << "set";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Im Feld \"Vorname\" steht das Zeichen"))) << e.what();
    }
    EXPECT_FALSE(elster.OwnerDocument().SaveToXML().contains("&#x"));
}

TEST(XDBJahressteuernTest, FieldsAttributesAndOrder)
{
    using namespace XDB_Jahressteuern;
    auto elster = NewElster();
    const auto block = elster.DatenTeil().Nutzdatenblock();
    EXPECT_TRUE(block == elster.DatenTeil().Nutzdatenblock());
    (void)elster.TransferHeader().SigUser();
    const auto erklaerung = block.Nutzdaten().Jahressteuererklaerung();
    // Zero is a value like any other: the attribute must be written as "0", not left out.
    erklaerung.setversion(0);
    const auto vorsatz = erklaerung.Vorsatz();
    vorsatz.setunterfallart(-1);
    vorsatz.setStNr(QStringLiteral("2893081508152"));
    for (const char *nr : {"6000101", "6000201", "6000301"})
        erklaerung.Feld().Add().setnr(QLatin1String(nr));
    EXPECT_EQ(erklaerung.Feld().Item(2).nr(), QStringLiteral("6000301"));
    const auto usb = erklaerung.Usb().Add();
    usb.setnr(3);
    // This adds a Feld inside the Usb, which must not count among the declaration's own: three
    // before the Usb and one after make the 4 expected below.
    usb.Add().setwert(QStringLiteral("1,00"));
    erklaerung.Feld().Add().setnr(QStringLiteral("6000401"));
    EXPECT_EQ(erklaerung.Feld().Count(), 4);
    EXPECT_EQ(erklaerung.Usb().Item(0).Feld(0).wert(), QStringLiteral("1,00"));
    EXPECT_EQ(vorsatz.unterfallart(), -1);

    const QDomDocument doc = gelesen(elster.OwnerDocument().SaveToXML());
    const QDomElement e = doc.elementsByTagName(QStringLiteral("Jahressteuererklaerung")).at(0).toElement();
    EXPECT_EQ(e.attribute(QStringLiteral("version")), QStringLiteral("0"));
    // The fourth Feld comes after the Usb and is not grouped with the first three.
    EXPECT_EQ(kinder(e), (QStringList{"Vorsatz", "Feld", "Feld", "Feld", "Usb", "Feld"}));
    EXPECT_EQ(e.firstChildElement(QStringLiteral("Vorsatz")).attribute(QStringLiteral("unterfallart")), QStringLiteral("-1"));
    EXPECT_TRUE(elster.OwnerDocument().SaveToXML().contains("<TransferHeader><SigUser/></TransferHeader>"));
}

TEST(XDBJahressteuernTest, VorsatzTouchedAfterTheFirstFieldStandsAfterIt)
{
    using namespace XDB_Jahressteuern;
    auto elster = NewElster();
    const auto erklaerung = elster.DatenTeil().Nutzdatenblock().Nutzdaten().Jahressteuererklaerung();
    erklaerung.Feld().Add().setnr(QStringLiteral("6000101"));
    erklaerung.Vorsatz().setZeitraum(QStringLiteral("2015"));
    const QDomDocument doc = gelesen(elster.OwnerDocument().SaveToXML());
    EXPECT_EQ(kinder(doc.elementsByTagName(QStringLiteral("Jahressteuererklaerung")).at(0).toElement()),
              (QStringList{"Feld", "Vorsatz"}));
    erklaerung.setversion(7);
    EXPECT_EQ(erklaerung.version(), 7u);
    erklaerung.Vorsatz().setordNrArt(QStringLiteral("x"));
    // Vorsatz exists here, but its unterfallart was never set. Reading it throws instead of
    // returning a default, as -1 and 0 are values that can really be stored.
    EXPECT_THROW(erklaerung.Vorsatz().unterfallart(), std::runtime_error); // absent: no number
}

} // namespace
