#pragma once

#include "bookkeeping/VereinsjahrTeile.h"
#include "data/DTOA_XmlRecord.h"
#include "data/DTO_VereinDaten.h"

#include <QDomDocument>
#include <QXmlStreamWriter>

#include <memory>

// Builds the backup list declarations of the club-year parts from the
// converters of their records.
namespace SicherungsListe {

// Writes the children of a converter-filled element to the stream.
void kinderSchreiben(QXmlStreamWriter &pXml, const QDomNode &pParent);

// Lists read from a file are keyed by the object's ID in decimal.
template <typename T>
QString idSchluessel(const T &pObjekt)
{
    return QString::number(pObjekt.ID);
}

// A list whose converters fill and read each record as a DOM element.
template <typename T, typename Key = QString (*)(const T &)>
VereinsjahrListe knoten(const QString &pElement, const QString &pRecord, TDTOList<T> VereinDatenDTO::*pListe,
                        void (*pZuKnoten)(const std::shared_ptr<T> &, QDomElement &),
                        std::shared_ptr<T> (*pAusKnoten)(const QDomElement &, int), int pProzentDanach,
                        Key pSchluessel = &idSchluessel<T>, int pAbVersion = 0)
{
    VereinsjahrListe l;
    l.Element = pElement;
    l.AbVersion = pAbVersion;
    l.ProzentDanach = pProzentDanach;
    l.schreiben = [pElement, pRecord, pListe, pZuKnoten](const VereinDatenDTO &d, QXmlStreamWriter &xml) {
        QDomDocument doc;
        xml.writeStartElement(pElement);
        for (const auto &[key, objekt] : d.*pListe) {
            QDomElement e = doc.createElement(pRecord);
            pZuKnoten(objekt, e);
            xml.writeStartElement(pRecord);
            kinderSchreiben(xml, e);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    };
    l.lesen = [pListe, pAusKnoten, pSchluessel](VereinDatenDTO &d, const TXmlRecord &record, int version) {
        thread_local QDomDocument doc;
        std::shared_ptr<T> objekt = pAusKnoten(record.toElement(doc), version);
        (d.*pListe).add(pSchluessel(*objekt), objekt);
    };
    return l;
}

// A list whose converters work on the stream itself (the large lists).
template <typename T>
VereinsjahrListe direkt(const QString &pElement, const QString &pRecord, TDTOList<T> VereinDatenDTO::*pListe,
                        void (*pZuStream)(const std::shared_ptr<T> &, QXmlStreamWriter &),
                        std::shared_ptr<T> (*pAusRecord)(const TXmlRecord &, int), int pProzentDanach)
{
    VereinsjahrListe l;
    l.Element = pElement;
    l.ProzentDanach = pProzentDanach;
    l.schreiben = [pElement, pRecord, pListe, pZuStream](const VereinDatenDTO &d, QXmlStreamWriter &xml) {
        xml.writeStartElement(pElement);
        for (const auto &[key, objekt] : d.*pListe) {
            xml.writeStartElement(pRecord);
            pZuStream(objekt, xml);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    };
    l.lesen = [pListe, pAusRecord](VereinDatenDTO &d, const TXmlRecord &record, int version) {
        std::shared_ptr<T> objekt = pAusRecord(record, version);
        (d.*pListe).add(idSchluessel(*objekt), objekt);
    };
    return l;
}

// Rows read from a file are written under the target club-year, whatever they carry.
template <typename T>
void vereinSetzen(const TDTOList<T> &pListe, int pVereinID)
{
    for (const auto &[key, objekt] : pListe)
        objekt->VereinID = pVereinID;
}

} // namespace SicherungsListe
