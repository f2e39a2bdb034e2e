/*
 * Checks that a fault met while reading XML is turned into a German sentence naming the line and
 * column. The helper runs a QXmlStreamReader over a document until it ends or fails, then hands
 * the reader to XmlLeseFehler::grund, which works from the reader's state. One test goes through a
 * table of damaged documents, the other covers an error raised by the program and a reader without
 * an error.
 */
#include "data/XmlLeseFehler.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <string>

namespace {

// The reader run over the whole document, as the backup reader does.
QString grundFuer(const QByteArray &pDokument, QString *pEnglisch = nullptr)
{
    QXmlStreamReader xml(pDokument);
    xml.setNamespaceProcessing(false);
    // atEnd also turns true after an error, so the loop stops at the first fault with the reader
    // still holding its place.
    while (!xml.atEnd())
        xml.readNext();
    if (pEnglisch)
        *pEnglisch = xml.errorString();
    return XmlLeseFehler::grund(xml);
}

} // namespace

// Every kind of fault the reader finds in a damaged file has a German
// reason with its line and column; the reader's English stays out of it.
TEST(XmlLeseFehler, EveryKindOfFaultHasAGermanReasonWithItsPlace)
{
    const struct
    {
        const char *name;
        QByteArray dokument;
        const char *grund;
    } faelle[] = {
        {"falsch kodiert", QByteArray("<Verein>\n<Name>M\xfcller</Name></Verein>"),
         "Die Datei enthält Bytes, die kein gültiges Zeichen ihrer Zeichenkodierung sind (Zeile 1, Spalte 2)."},
        {"Ende falsch", "<Verein><Name>x</Nam></Verein>",
         "Ein Element wird mit einem anderen Namen geschlossen, als es geöffnet wurde (Zeile 1, Spalte 21)."},
        {"vorzeitig zu Ende", "<Verein><Name>x</Name>",
         "Die Datei endet vorzeitig; sie ist nicht vollständig (Zeile 1, Spalte 22)."},
        {"Inhalt dahinter", "<Verein/><Verein/>",
         "Hinter dem Ende des Dokuments steht noch weiterer Inhalt (Zeile 1, Spalte 18)."},
        {"unbekannter Verweis", "<Verein>&unbekannt;</Verein>",
         "Der Verweis \"&unbekannt;\" ist unbekannt (Zeile 1, Spalte 19)."},
        {"falscher Zeichenverweis", "<Verein>&#1;</Verein>",
         "Ein Zeichenverweis (\"&#…;\") nennt kein erlaubtes Zeichen (Zeile 1, Spalte 12)."},
        {"Attribut doppelt", "<Verein a=\"1\" a=\"2\"/>", "Das Attribut \"a\" steht zweimal an einem Element (Zeile 1, Spalte 21)."},
        {"XML-Version", "<?xml version=\"2.0\"?><Verein/>", "Diese XML-Version wird nicht unterstützt (Zeile 1, Spalte 21)."},
        {"Kodierung", "<?xml version=\"1.0\" encoding=\"klingonisch\"?><Verein/>",
         "Die Zeichenkodierung \"klingonisch\" wird nicht unterstützt (Zeile 1, Spalte 44)."},
        {"standalone", "<?xml version=\"1.0\" standalone=\"vielleicht\"?><Verein/>",
         "In der Kopfzeile darf \"standalone\" nur \"yes\" oder \"no\" sein (Zeile 1, Spalte 45)."},
        {"]]> im Text", "<Verein>a]]>b</Verein>",
         "Die Zeichenfolge \"]]>\" darf im Text nicht vorkommen (Zeile 1, Spalte 12)."},
        {"unerwartetes Zeichen", "<Verein><Name>x</Name><</Verein>", "Hier steht unerwartet \"<\" (Zeile 1, Spalte 24)."},
        {"leer", "", "Die Datei endet vorzeitig; sie ist nicht vollständig (Zeile 1, Spalte 0)."},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        QString englisch;
        const QString grund = grundFuer(f.dokument, &englisch);
        EXPECT_EQ(grund.toStdString(), std::string(f.grund)) << englisch.toStdString();
        // contains is true for an empty string, so this also fails if the reader reported no
        // error.
        EXPECT_FALSE(grund.contains(englisch)) << englisch.toStdString();
    }
}

// An error the program raised itself keeps its text; a reader without an
// error has no reason.
TEST(XmlLeseFehler, OwnErrorsKeepTheirTextAndNoErrorGivesNone)
{
    QXmlStreamReader xml(QByteArray("<Verein/>"));
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_EQ(XmlLeseFehler::grund(xml), QString());
    QXmlStreamReader eigen(QByteArray("<Verein>\n<Name/></Verein>"));
    eigen.readNextStartElement();
    eigen.readNextStartElement();
    eigen.raiseError(QStringLiteral("Die Elemente sind tiefer als 32 Ebenen verschachtelt."));
    EXPECT_EQ(XmlLeseFehler::grund(eigen).toStdString(),
              "Die Elemente sind tiefer als 32 Ebenen verschachtelt (Zeile 2, Spalte 7).");
}
