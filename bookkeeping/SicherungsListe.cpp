#include "bookkeeping/SicherungsListe.h"

#include "common/QVRUtils.h"

namespace SicherungsListe {

void kinderSchreiben(QXmlStreamWriter &pXml, const QDomNode &pParent)
{
    for (QDomNode n = pParent.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement()) {
            const QDomElement e = n.toElement();
            pXml.writeStartElement(e.tagName());
            const QDomNamedNodeMap attrs = e.attributes();
            for (int i = 0; i < attrs.count(); ++i) {
                const QDomAttr a = attrs.item(i).toAttr();
                pXml.writeAttribute(a.name(), a.value());
            }
            kinderSchreiben(pXml, e);
            pXml.writeEndElement();
        } else if (n.isText() || n.isCDATASection()) {
            pXml.writeCharacters(QVRUtils::XmlTauglich(n.nodeValue()));
        }
    }
}

} // namespace SicherungsListe
