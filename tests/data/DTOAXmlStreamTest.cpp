// The streamed form of booking records must equal the DOM form, both ways.
#include "DTOSamples.h"

#include "data/DTOA_Buchung.h"
#include "data/DTOA_XmlRecord.h"

#include <QDomDocument>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

namespace {

// Serialises an element's children the way the backup writer does.
void kinder(QXmlStreamWriter &xml, const QDomNode &parent)
{
    // Walks the children depth first. Only elements and text are copied; attributes, comments and
    // other node kinds are dropped.
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement()) {
            xml.writeStartElement(n.toElement().tagName());
            kinder(xml, n);
            xml.writeEndElement();
        } else if (n.isText()) {
            xml.writeCharacters(n.nodeValue());
        }
    }
}

QString perDom(const std::shared_ptr<BuchungDTO> &b)
{
    QDomDocument doc;
    QDomElement e = doc.createElement(QStringLiteral("Buchung"));
    // Sending the DOM children through the same kind of writer as perStream(), rather than calling
    // doc.toString(), keeps indentation and escaping identical, so a difference comes from the
    // fields themselves.
    BuchungDTOA::toBuchungXMLNode(b, e);
    QString out;
    QXmlStreamWriter xml(&out);
    xml.writeStartElement(QStringLiteral("Buchung"));
    kinder(xml, e);
    xml.writeEndElement();
    return out;
}

QString perStream(const std::shared_ptr<BuchungDTO> &b)
{
    QString out;
    QXmlStreamWriter xml(&out);
    xml.writeStartElement(QStringLiteral("Buchung"));
    // The caller writes the Buchung tags, so toBuchungXMLStream() may add only the fields inside
    // them.
    BuchungDTOA::toBuchungXMLStream(b, xml);
    xml.writeEndElement();
    return out;
}

TXmlRecord record(const QString &text)
{
    QXmlStreamReader xml(text);
    // The reader must stand on the record's start tag before lesen() is called.
    EXPECT_TRUE(xml.readNextStartElement());
    TXmlRecord r;
    r.lesen(xml, 3);
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return r;
}

std::shared_ptr<BuchungDTO> sonderzeichen()
{
    auto b = DTOSamples::buchung(4711, 7);
    b->Bemerkung = QStringLiteral("Kaffee & Kuchen <Sommerfest> \"Grün\" 'ß' 5 €");
    b->UstIdNr.clear();
    b->Datum = 0;
    // The sum is stored as 0.30000000000000004, so both forms must format a long fraction the same
    // way.
    b->Betrag = 0.1 + 0.2;
    return b;
}

} // namespace

TEST(DTOAXmlStream, WritesTheSameTextAsTheDomForm)
{
    for (const auto &b : {DTOSamples::buchung(1, 7), sonderzeichen()}) {
        const QString stream = perStream(b);
        EXPECT_EQ(stream.toStdString(), perDom(b).toStdString());
        // Reads as an implication: if UstIdNr is empty, its self-closing tag must appear. The
        // second record exercises this, while the first passes through the other half.
        EXPECT_TRUE(stream.contains(QStringLiteral("<UstIdNr/>")) || !b->UstIdNr.isEmpty());
    }
}

TEST(DTOAXmlStream, ReadsWhatTheDomReaderReads)
{
    // One text is read under three versions. IsPauschal and IsInfo are compared with the DOM
    // result only, not with the input, so a reading that depends on the version is accepted as
    // long as both readers agree.
    for (int version : {15, 18, 32}) {
        const auto b = sonderzeichen();
        const QString text = perDom(b);
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(text));
        const auto perDomGelesen = BuchungDTOA::toBuchungDTO(doc.documentElement(), version);
        const auto gestreamt = BuchungDTOA::toBuchungDTO(record(text), version);
        EXPECT_EQ(gestreamt->Bemerkung, b->Bemerkung);
        EXPECT_EQ(gestreamt->Bemerkung, perDomGelesen->Bemerkung);
        EXPECT_EQ(gestreamt->ID, 4711);
        EXPECT_DOUBLE_EQ(gestreamt->Betrag, perDomGelesen->Betrag);
        EXPECT_EQ(gestreamt->IsPauschal, perDomGelesen->IsPauschal) << version;
        EXPECT_EQ(gestreamt->IsInfo, perDomGelesen->IsInfo) << version;
        // Writing both objects out again also compares the fields not checked one by one above.
        EXPECT_EQ(perStream(gestreamt).toStdString(), perStream(perDomGelesen).toStdString()) << version;
    }
}

TEST(DTOAXmlStream, FindsFieldsInAnyOrderAndMissingOnesReadAsEmpty)
{
    // Betrag stands before ID and uses a decimal comma: 12,5 must become 12.5. BelegNr and UstIdNr
    // are absent and must come out as 0 and an empty text.
    const TXmlRecord r = record(QStringLiteral(
        "<Buchung><Betrag>12,5</Betrag><ID>3</ID><Bemerkung>  mit Blanks </Bemerkung>"
        "<Innen><A>x</A><B>y</B></Innen></Buchung>"));
    const auto b = BuchungDTOA::toBuchungDTO(r, 32);
    EXPECT_EQ(b->ID, 3);
    EXPECT_DOUBLE_EQ(b->Betrag, 12.5);
    EXPECT_EQ(b->Bemerkung, QStringLiteral("  mit Blanks "));
    EXPECT_EQ(b->BelegNr, 0);
    EXPECT_EQ(b->UstIdNr, QString());
    // Nested text reads as the DOM gives it.
    EXPECT_EQ(r.childText(QLatin1String("Innen")), QStringLiteral("xy"));
    QDomDocument doc;
    EXPECT_EQ(r.toElement(doc).firstChildElement(QStringLiteral("Innen")).text(), QStringLiteral("xy"));
}
