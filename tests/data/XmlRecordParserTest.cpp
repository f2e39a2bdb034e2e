// The quick parser must read what the general reader reads, and give up on
// anything it does not fully understand.
#include "data/DTOA_XmlRecordParser.h"

#include <QDomDocument>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// What a reader saw, written out: root, root elements, list records.
struct Protokoll
{
    // One line per event in the order of reading, so joining them compares content and sequence at
    // once.
    QStringList zeilen;
};

QString beschreiben(const TXmlRecord &r)
{
    // Both readers' records go through the same conversion; indent -1 adds no whitespace, so
    // differences in the text come from the records.
    QDomDocument doc;
    QDomElement e = r.toElement(doc);
    doc.appendChild(e);
    return doc.toString(-1);
}

// Both readers share this rule, so Buchungs and Kontos count as lists and Stammdaten as a single
// element in either protocol.
bool istListe(const QString &name) { return name.endsWith(QLatin1Char('s')); }

bool schnell(const QByteArray &text, Protokoll &p)
{
    // The parser reports through callbacks: the root name, a record with its list's name, or a
    // root element that is no list. They write the same prefixes as the general reader below, or
    // the comparison would fail.
    TXmlRecordParser::Ziel ziel;
    ziel.wurzel = [&](const QString &n) { p.zeilen << QStringLiteral("root ") + n; };
    ziel.istListe = istListe;
    ziel.record = [&](const QString &l, const TXmlRecord &r) { p.zeilen << l + QStringLiteral(": ") + beschreiben(r); };
    ziel.element = [&](const TXmlRecord &r) { p.zeilen << QStringLiteral("el: ") + beschreiben(r); };
    return TXmlRecordParser::lesen(text, ziel);
}

bool allgemein(const QByteArray &text, Protokoll &p)
{
    QXmlStreamReader xml(text);
    xml.setNamespaceProcessing(false);
    if (!xml.readNextStartElement())
        return false;
    p.zeilen << QStringLiteral("root ") + xml.name().toString();
    // One record object is refilled for each element, so lesen must drop earlier fields; otherwise
    // Leer and Auch of the first Buchung would turn up in the second.
    TXmlRecord r;
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        if (!istListe(name)) {
            r.lesen(xml, 2);
            p.zeilen << QStringLiteral("el: ") + beschreiben(r);
            continue;
        }
        // lesen has to consume the record's end tag, so that the next call finds either a sibling
        // or the list's end. An empty list such as Kontos yields no line.
        while (xml.readNextStartElement()) {
            r.lesen(xml, 3);
            p.zeilen << name + QStringLiteral(": ") + beschreiben(r);
        }
    }
    // The loops also end when the reader fails, so the error state separates a full read from a
    // broken one.
    return !xml.hasError();
}

} // namespace

TEST(XmlRecordParser, ReadsWhatTheGeneralReaderReads)
{
    // The second document gathers special cases such as a byte-order mark, a comment, CDATA, loose
    // text and line ends, where XML requires both CR LF and a lone CR to be read as LF.
    const char *dokumente[] = {
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Verein><DateiVersion>32</DateiVersion>"
        "<Buchungs><Buchung><ID>1</ID><Bemerkung>Gr\xC3\xBCn &amp; &lt;Blau&gt; &#8364; &#x41;</Bemerkung>"
        "<Leer/><Auch></Auch></Buchung><Buchung><ID>2</ID></Buchung></Buchungs><Kontos/></Verein>",
        "\xEF\xBB\xBF<Verein>\r\n  <!-- Kommentar -->\r\n  <Name>Zeile1\r\nZeile2\rZeile3</Name>\n"
        "  <Stammdaten><Innen><A>x</A><B> y </B></Innen>Text wird verworfen</Stammdaten>\n"
        "  <Buchungs>\n    <Buchung><Bemerkung><![CDATA[<roh> & ]]>danach</Bemerkung></Buchung>\n  </Buchungs>\n"
        "</Verein>\n<?pi am Ende?>\n",
        "<Verein/>",
    };
    for (const char *d : dokumente) {
        const QByteArray text(d);
        Protokoll a;
        Protokoll b;
        ASSERT_TRUE(allgemein(text, a)) << d;
        ASSERT_TRUE(schnell(text, b)) << d;
        EXPECT_EQ(a.zeilen.join(QLatin1Char('\n')).toStdString(), b.zeilen.join(QLatin1Char('\n')).toStdString());
    }
}

TEST(XmlRecordParser, GivesUpOnWhatItDoesNotUnderstandOrWhatIsBroken)
{
    // Refusal does not mean the document is broken: those with an attribute, a document type or
    // ISO-8859-1 are well-formed and merely left to the general reader.
    const char *dokumente[] = {
        "<Verein><Buchungs><Buchung><ID>1</ID></Buchung></Buchungs>",           // cut off
        "<Verein><Buchungs><Buchung><ID>1</Id></Buchung></Buchungs></Verein>",  // end tag differs
        "<Verein a=\"1\"></Verein>",                                              // attribute
        "<!DOCTYPE Verein><Verein/>",                                             // document type
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Verein/>",               // other encoding
        "<Verein><Name>\xC3</Name></Verein>",                                     // broken UTF-8
        "<Verein><Name>a &unbekannt; b</Name></Verein>",                          // unknown entity
        "<Verein><Name>a &#0; b</Name></Verein>",                                 // forbidden character
        "<Verein><Name>a \x01 b</Name></Verein>",                                 // control character
        "<Verein></Verein><Zweite/>",                                             // second root
        "<Verein>lose Text</Verein>",                                             // text between records
    };
    for (const char *d : dokumente) {
        Protokoll p;
        EXPECT_FALSE(schnell(QByteArray(d), p)) << d;
    }
}

// A document that cannot be well-formed (cut off inside its root, an unknown
// entity) is named as such, so its reader need not read it all again; where
// the general reader must decide, nothing is said.
TEST(XmlRecordParser, NamesWhatCannotBeWellFormed)
{
    // A null fehler stands for success, an empty one for a refusal without a verdict, and text for
    // a refusal with a reason. The document with an attribute on its root is cut off too, yet gets
    // no verdict, as the attribute already leaves the decision to the general reader.
    const struct
    {
        const char *dokument;
        const char *fehler;
    } faelle[] = {
        {"<Verein><Buchungs><Buchung><ID>1</ID></Buchung></Buchungs>", "Die Datei endet vorzeitig"},
        {"<Verein><Buchungs><Buchung><ID>1</I", "Die Datei endet vorzeitig"},
        {"<Verein><Name>a <!-- offen", "Die Datei endet vorzeitig"},
        {"<Verein><Name>x</Name></Vere", "Die Datei endet vorzeitig"},
        {"<Verein><Name>a\nb &unbekannt; c</Name></Verein>", "Der Verweis \"&unbekannt;\" ist unbekannt (Zeile 2)."},
        {"<Verein><Name>a &#0; b</Name></Verein>", ""},
        {"<Verein a=\"1\"><Name>x</Name>", ""},
        {"<Verein><Name a=\"1\">x</Name></Verein>  ", ""},
        {"<Verein><Name>x</Name></Verein>", nullptr},
    };
    TXmlRecordParser::Ziel ziel;
    ziel.wurzel = [](const QString &) {};
    ziel.istListe = istListe;
    ziel.record = [](const QString &, const TXmlRecord &) {};
    ziel.element = [](const TXmlRecord &) {};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.dokument);
        // The old text shows that the call clears the message when it has nothing to say.
        QString fehler = QStringLiteral("alt");
        EXPECT_EQ(TXmlRecordParser::lesen(QByteArray(f.dokument), ziel, {}, &fehler), f.fehler == nullptr);
        if (f.fehler && *f.fehler)
            EXPECT_TRUE(fehler.startsWith(QString::fromUtf8(f.fehler))) << fehler.toStdString();
        else
            EXPECT_EQ(fehler, QString());
    }
}
