#pragma once

#include "tax/XDB_Node.h"

// The client library's list of a state's tax offices.
XDB_CLASS(TXMLFinanzamtTyp)
    XDB_TEXT(BuFaNummer)
    XDB_TEXT(Name)
XDB_END

class TXMLEricHoleFinanzaemter : public TXMLNode, public TXMLNodeList<TXMLFinanzamtTyp>
{
public:
    TXMLEricHoleFinanzaemter(const QDomDocument &doc, const QDomElement &e)
        : TXMLNode(doc, e), TXMLNodeList<TXMLFinanzamtTyp>(*this, QStringLiteral("Finanzamt"))
    {
    }
    using TXMLNode::element;
};

inline TXMLEricHoleFinanzaemter GetEricHoleFinanzaemter(const QDomDocument &doc)
{
    return TXMLEricHoleFinanzaemter(doc, doc.documentElement());
}
