#include "bookkeeping/VereinBackupWriter.h"

#include "bookkeeping/BO_Verein.h"
#include "common/QVRUtils.h"
#include "data/DTOA_Abrechnung.h"
#include "data/DTOA_Adresse.h"
#include "data/DTOA_Buchung.h"
#include "data/DTOA_EUERKonto.h"
#include "data/DTOA_EUERKontoMap.h"
#include "data/DTOA_Inventar.h"
#include "data/DTOA_InventarKonto.h"
#include "data/DTOA_Konto.h"
#include "data/DTOA_Kostenstelle.h"
#include "data/DTOA_Planung.h"
#include "data/DTOA_SpendQuittung.h"
#include "data/DTOA_Spender.h"
#include "data/DTOA_Verein.h"
#include "data/DTO_VereinDaten.h"

#include <QDomDocument>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

// Writes the children of a converter-filled element to the stream.
void kinderSchreiben(QXmlStreamWriter &xml, const QDomNode &parent)
{
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement()) {
            const QDomElement e = n.toElement();
            xml.writeStartElement(e.tagName());
            const QDomNamedNodeMap attrs = e.attributes();
            for (int i = 0; i < attrs.count(); ++i) {
                const QDomAttr a = attrs.item(i).toAttr();
                xml.writeAttribute(a.name(), a.value());
            }
            kinderSchreiben(xml, e);
            xml.writeEndElement();
        } else if (n.isText() || n.isCDATASection()) {
            xml.writeCharacters(QVRUtils::XmlTauglich(n.nodeValue()));
        }
    }
}

class Schreiber
{
public:
    explicit Schreiber(QXmlStreamWriter &xml) : fXml(xml) {}

    template <typename T, typename Fill>
    void liste(const char *listName, const char *recordName, const TDTOList<T> &liste, Fill fill)
    {
        fXml.writeStartElement(QLatin1String(listName));
        const QString record = QLatin1String(recordName);
        for (const auto &[key, object] : liste) {
            QDomElement e = fDoc.createElement(record);
            fill(object, e);
            fXml.writeStartElement(record);
            kinderSchreiben(fXml, e);
            fXml.writeEndElement();
        }
        fXml.writeEndElement();
    }

    // Records whose converter writes straight onto the stream (the large lists).
    template <typename T, typename Write>
    void direktListe(const char *listName, const char *recordName, const TDTOList<T> &liste, Write write)
    {
        fXml.writeStartElement(QLatin1String(listName));
        const QString record = QLatin1String(recordName);
        for (const auto &[key, object] : liste) {
            fXml.writeStartElement(record);
            write(object, fXml);
            fXml.writeEndElement();
        }
        fXml.writeEndElement();
    }

    QDomDocument &doc() { return fDoc; }

private:
    QXmlStreamWriter &fXml;
    QDomDocument fDoc;
};

} // namespace

QString VereinBackupWriter::schreiben(const VereinDatenDTO &d, const QString &pFilename, const QVRProgress &pProzent)
{
    if (!d.Verein)
        return QStringLiteral("Das Verein wird nicht gefunden!");

    VereinBO::setProzent(pProzent, 0);
    QSaveFile file(pFilename);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2\r\rEine bisherige Datei dieses "
                              "Namens bleibt unverändert.")
            .arg(pFilename, file.errorString());

    // Club data: readable by its owner only.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The declaration as the format has it (lower-case encoding name).
    file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    QXmlStreamWriter xml(&file);
    xml.writeStartElement(QStringLiteral("Verein"));
    Schreiber s(xml);
    {
        QDomElement verein = s.doc().createElement(QStringLiteral("Verein"));
        VereinDTOA::toVereinXMLNode(d.Verein, verein);
        kinderSchreiben(xml, verein);
    }
    VereinBO::setProzent(pProzent, 5);

    s.direktListe("Buchungs", "Buchung", d.BuchungList, BuchungDTOA::toBuchungXMLStream);
    VereinBO::setProzent(pProzent, 15);
    s.liste("Kontos", "Konto", d.KontoList, KontoDTOA::toKontoXMLNode);
    VereinBO::setProzent(pProzent, 30);
    s.liste("Inventars", "Inventar", d.InventarList, InventarDTOA::toInventarXMLNode);
    VereinBO::setProzent(pProzent, 35);
    s.liste("InventarKontos", "InventarKonto", d.InventarKontoList, InventarKontoDTOA::toInventarKontoXMLNode);
    VereinBO::setProzent(pProzent, 55);
    s.liste("Abrechnungs", "Abrechnung", d.AbrechnungList, AbrechnungDTOA::toAbrechnungXMLNode);
    VereinBO::setProzent(pProzent, 65);
    s.liste("Planungs", "Planung", d.PlanungList, PlanungDTOA::toPlanungXMLNode);
    VereinBO::setProzent(pProzent, 75);
    s.liste("Kostenstelles", "Kostenstelle", d.KostenstelleList, KostenstelleDTOA::toKostenstelleXMLNode);
    VereinBO::setProzent(pProzent, 85);
    s.liste("SpendQuittungs", "SpendQuittung", d.SpendQuittungList, SpendQuittungDTOA::toSpendQuittungXMLNode);
    VereinBO::setProzent(pProzent, 90);
    s.liste("Spenders", "Spender", d.SpenderList, SpenderDTOA::toSpenderXMLNode);
    VereinBO::setProzent(pProzent, 95);
    s.liste("Adresses", "Adresse", d.AdresseList, AdresseDTOA::toAdresseXMLNode);
    s.liste("EuerKonten", "EuerKonto", d.EuerKontoList, EUERKontoDTOA::toEUERKontoXMLNode);
    s.liste("EuerKontoMaps", "EuerKontoMap", d.EuerKontoMapList, EUERKontoMapDTOA::toEUERKontoMapXMLNode);

    xml.writeEndElement();
    xml.writeEndDocument();
    // Without the commit the temporary file is dropped and the previous file stays.
    if (xml.hasError() || !file.commit())
        return QStringLiteral("Die Datei \"%1\" konnte nicht vollständig geschrieben werden: %2\r\rEine bisherige "
                              "Datei dieses Namens bleibt unverändert.")
            .arg(pFilename, file.errorString());
    VereinBO::setProzent(pProzent, 100);
    return QString();
}
