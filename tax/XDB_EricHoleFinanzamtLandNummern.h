#pragma once

#include "tax/XDB_Node.h"

// The client library's list of federal states.
XDB_CLASS(TXMLFinanzamtLandTyp)
    XDB_TEXT(FinanzamtLandNummer)
    XDB_TEXT(Name)
XDB_END

class TXMLEricHoleFinanzamtLandNummern : public TXMLNode, public TXMLNodeList<TXMLFinanzamtLandTyp>
{
public:
    TXMLEricHoleFinanzamtLandNummern(const QDomDocument &doc, const QDomElement &e)
        : TXMLNode(doc, e), TXMLNodeList<TXMLFinanzamtLandTyp>(*this, QStringLiteral("FinanzamtLand"))
    {
    }
    using TXMLNode::element;
};

// The document's root bound to the list.
inline TXMLEricHoleFinanzamtLandNummern GetEricHoleFinanzamtLandNummern(const QDomDocument &doc)
{
    return TXMLEricHoleFinanzamtLandNummern(doc, doc.documentElement());
}
