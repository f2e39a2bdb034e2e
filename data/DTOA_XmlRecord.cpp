/*
 * Holds a backup element as a small tree, filled either from a QXmlStreamReader by recursive
 * descent or step by step through beginnen, kindAnhaengen and abschliessen. Both ways end by
 * dropping the text of an element that has children, so text stays only in the leaves, where
 * text() and toElement look for it.
 */
#include "data/DTOA_XmlRecord.h"

#include <QDomDocument>
#include <QXmlStreamReader>

QString TXmlRecord::zuTiefText()
{
    return QStringLiteral("Die Elemente sind tiefer als %1 Ebenen verschachtelt.").arg(MaxTiefe);
}

void TXmlRecord::lesen(QXmlStreamReader &xml, int pTiefe)
{
    fName = xml.name().toString();
    fAttributes = xml.attributes();
    fText.clear();
    fChildren.clear();
    fHint = 0;
    if (pTiefe > MaxTiefe) {
        // raiseError makes atEnd() true, so the loops of all enclosing levels end too and the
        // whole read stops.
        xml.raiseError(zuTiefText());
        return;
    }
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            fChildren.emplace_back();
            fChildren.back().lesen(xml, pTiefe + 1);
        } else if (xml.isCharacters()) {
            fText += xml.text();
        } else if (xml.isEndElement()) {
            break;
        }
    }
    // Text between child elements is layout, not content.
    if (!fChildren.empty())
        fText.clear();
}

void TXmlRecord::beginnen(const QString &name)
{
    fName = name;
    fAttributes.clear();
    fText.clear();
    fChildren.clear();
    fHint = 0;
}

TXmlRecord &TXmlRecord::kindAnhaengen()
{
    // The returned reference is valid only until the next child is added to this record, because
    // the vector may move its elements.
    fChildren.emplace_back();
    return fChildren.back();
}

void TXmlRecord::abschliessen()
{
    if (!fChildren.empty())
        fText.clear();
}

QString TXmlRecord::text() const
{
    if (fChildren.empty())
        return fText;
    QString all;
    for (const TXmlRecord &c : fChildren)
        all += c.text();
    return all;
}

const TXmlRecord *TXmlRecord::child(QLatin1String name) const
{
    const std::size_t n = fChildren.size();
    for (std::size_t k = 0; k < n; ++k) {
        // The search wraps round: with 3 children and a hint of 2 it tries 2, 0, 1, so fields out
        // of order are still found.
        const std::size_t i = (fHint + k) % n;
        if (fChildren[i].fName == name) {
            // Fields are read in the order they were written: start the next
            // search behind this one.
            fHint = i + 1 < n ? i + 1 : 0;
            return &fChildren[i];
        }
    }
    return nullptr;
}

QString TXmlRecord::childText(QLatin1String name) const
{
    const TXmlRecord *c = child(name);
    return c ? c->text() : QString();
}

QDomElement TXmlRecord::toElement(QDomDocument &doc) const
{
    QDomElement e = doc.createElement(fName);
    for (const QXmlStreamAttribute &a : fAttributes)
        e.setAttribute(a.name().toString(), a.value().toString());
    for (const TXmlRecord &c : fChildren)
        e.appendChild(c.toElement(doc));
    if (fChildren.empty() && !fText.isEmpty())
        e.appendChild(doc.createTextNode(fText));
    return e;
}
