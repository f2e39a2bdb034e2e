#pragma once

#include "tax/XDB_ElsterUmschlag.h"

// The ELSTER document of an annual declaration: Jahressteuererklaerung with
// its Vorsatz and its numbered fields. The envelope is that of the VAT
// document but for SigUser (an element without content here), DatenTeil (one
// Nutzdatenblock) and the body.
namespace XDB_Jahressteuern {

using namespace XDBElster;

XDB_CLASS(TXMLTransferHeaderCType_SigUser)
XDB_END

XDB_CLASS(TXMLNutzdatenHeaderCType_SigUser)
XDB_END

class TXMLTransferHeaderCType : public TXMLTransferHeaderBase
{
public:
    using TXMLTransferHeaderBase::TXMLTransferHeaderBase;
    XDB_COMPLEX(SigUser, TXMLTransferHeaderCType_SigUser)
};

class TXMLNutzdatenHeaderCType : public TXMLNutzdatenHeaderBase
{
public:
    using TXMLNutzdatenHeaderBase::TXMLNutzdatenHeaderBase;
    XDB_COMPLEX(SigUser, TXMLNutzdatenHeaderCType_SigUser)
};

XDB_CLASS(TXMLVorsatzCType_Rueckuebermittlung)
    XDB_ATTR(bescheid)
    XDB_TEXT(ArtRueckuebermittlung)
    XDB_TEXT(SchluesselRueckuebermittlung)
    XDB_TEXT(AdresseRueckuebermittlung)
XDB_END

XDB_CLASS(TXMLVorsatzCType)
    XDB_ATTR_INT(unterfallart)
    XDB_ATTR(ordNrArt)
    XDB_ATTR(vorgang)
    XDB_TEXT(StNr)
    XDB_TEXT(ID)
    XDB_TEXT(IDEhefrau)
    XDB_TEXT(Zeitraum)
    XDB_TEXT(Erstelldatum)
    XDB_TEXT(Erstellzeit)
    XDB_TEXT(AbsName)
    XDB_TEXT(AbsStr)
    XDB_TEXT(AbsPlz)
    XDB_TEXT(AbsOrt)
    XDB_TEXT(Copyright)
    XDB_COMPLEX(Rueckuebermittlung, TXMLVorsatzCType_Rueckuebermittlung)
XDB_END

XDB_CLASS(TXMLFeldCType)
    XDB_ATTR(nr)
    XDB_ATTR(index)
    XDB_ATTR(wert)
    XDB_ATTR(lfdNr)
    XDB_ATTR(alias)
XDB_END

using TXMLFeldCTypeList = TXMLNodeList<TXMLFeldCType>;

// Usb: its number and its own Feld items.
class TXMLUsbCType : public TXMLNode, public TXMLNodeList<TXMLFeldCType>
{
public:
    TXMLUsbCType(const QDomDocument &doc, const QDomElement &e)
        : TXMLNode(doc, e), TXMLNodeList<TXMLFeldCType>(*this, QStringLiteral("Feld"))
    {
    }
    using TXMLNode::element;
    XDB_ATTR_INT(nr)
    TXMLFeldCType Feld(int index) const { return Item(index); }
};

using TXMLUsbCTypeList = TXMLNodeList<TXMLUsbCType>;

XDB_CLASS(TXMLJahressteuererklaerungCType)
    XDB_ATTR_UINT(version)
    XDB_COMPLEX(Vorsatz, TXMLVorsatzCType)
    XDB_NODELIST(Feld, TXMLFeldCType)
    XDB_NODELIST(Usb, TXMLUsbCType)
XDB_END

XDB_CLASS(TXMLNutzdatenCType)
    XDB_COMPLEX(Jahressteuererklaerung, TXMLJahressteuererklaerungCType)
XDB_END

XDB_CLASS(TXMLNutzdatenblockCType)
    XDB_COMPLEX(NutzdatenHeader, TXMLNutzdatenHeaderCType)
    XDB_COMPLEX(Nutzdaten, TXMLNutzdatenCType)
XDB_END

XDB_CLASS(TXMLDatenTeilCType)
    XDB_COMPLEX(Nutzdatenblock, TXMLNutzdatenblockCType)
XDB_END

XDB_CLASS(TXMLElster)
    XDB_COMPLEX(TransferHeader, TXMLTransferHeaderCType)
    XDB_COMPLEX(DatenTeil, TXMLDatenTeilCType)
XDB_END

// A new document: XML version "1.0", document element Elster in the ELSTER namespace.
TXMLElster NewElster();

} // namespace XDB_Jahressteuern
