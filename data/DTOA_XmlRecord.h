#pragma once

#include <QDomElement>
#include <QString>
#include <QXmlStreamAttributes>

#include <vector>

class QXmlStreamReader;

// One record of a backup file as read from the stream: its child elements
// with their texts. Cheaper to build than a DOM subtree, and looked up in the
// order the fields were written.
class TXmlRecord
{
public:
    // The deepest nesting a backup file may have, the document element
    // counting as 1. The files this program writes reach 5.
    static constexpr int MaxTiefe = 32;

    // Reads the element the stream stands on (its start tag) up to and
    // including its end tag; pTiefe is that element's depth. Nesting beyond
    // MaxTiefe raises an error on the stream (German text) and stops.
    void lesen(QXmlStreamReader &xml, int pTiefe);

    // The German text of a document nested beyond MaxTiefe.
    static QString zuTiefText();

    const QString &name() const { return fName; }
    // All text below the element, as QDomElement::text() gives it.
    QString text() const;
    // Text of the first child called `name`; empty text when there is none.
    QString childText(QLatin1String name) const;

    // The same element as a DOM subtree of doc (for the converters that read DOM).
    QDomElement toElement(QDomDocument &doc) const;

    // Building by a parser of its own: beginnen starts the element afresh,
    // kindAnhaengen adds an empty child, abschliessen ends the element.
    void beginnen(const QString &name);
    TXmlRecord &kindAnhaengen();
    void textAnhaengen(const QString &text) { fText += text; }
    void abschliessen();

private:
    const TXmlRecord *child(QLatin1String name) const;

    QString fName;
    QXmlStreamAttributes fAttributes;
    QString fText;
    std::vector<TXmlRecord> fChildren;
    mutable std::size_t fHint = 0;
};
