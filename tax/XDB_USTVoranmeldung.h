#pragma once

#include "tax/XDB_ElsterUmschlag.h"

// The ELSTER document of the VAT family: VAT pre-declaration, filing
// extension and special prepayment, each the body of Anmeldungssteuern.
namespace XDB_USTVoranmeldung {

using namespace XDBElster;

class TXMLTransferHeaderCType : public TXMLTransferHeaderBase
{
public:
    using TXMLTransferHeaderBase::TXMLTransferHeaderBase;
    XDB_TEXT(SigUser)
};

class TXMLNutzdatenHeaderCType : public TXMLNutzdatenHeaderBase
{
public:
    using TXMLNutzdatenHeaderBase::TXMLNutzdatenHeaderBase;
    XDB_TEXT(SigUser)
};

XDB_CLASS(TXMLUsta_DatenlieferantCType)
    XDB_TEXT(Name)
    XDB_TEXT(Strasse)
    XDB_TEXT(PLZ)
    XDB_TEXT(Ort)
    XDB_TEXT(Telefon)
    XDB_TEXT(Email)
XDB_END

XDB_CLASS(TXMLAdresseCType)
    XDB_TEXT(Bezeichnung)
    XDB_TEXT(Name)
    XDB_TEXT(Vorname)
    XDB_TEXT(Namensvorsatz)
    XDB_TEXT(Namenszusatz)
    XDB_TEXT(Str)
    XDB_TEXT(Hausnummer)
    XDB_TEXT(HNrZusatz)
    XDB_TEXT(AnschriftenZusatz)
    XDB_TEXT(Ort)
    XDB_TEXT(PLZ)
    XDB_TEXT(AuslandsPLZ)
    XDB_TEXT(Land)
    XDB_TEXT(PostfachOrt)
    XDB_TEXT(Postfach)
    XDB_TEXT(PostfachPLZ)
    XDB_TEXT(GKPLZ)
    XDB_TEXT(Telefon)
    XDB_TEXT(Email)
XDB_END

XDB_CLASS(TXMLMandantCType)
    XDB_TEXT(Name)
    XDB_TEXT(Vorname)
    XDB_TEXT(MandantenNr)
    XDB_TEXT(Bearbeiterkennzeichen)
XDB_END

XDB_CLASS(TXMLUsta_UmsatzsteuervoranmeldungCType)
    XDB_TEXT(Jahr)
    XDB_TEXT(Zeitraum)
    XDB_TEXT(Steuernummer)
    XDB_TEXT(Kz09) XDB_TEXT(Kz10) XDB_TEXT(Kz21) XDB_TEXT(Kz22) XDB_TEXT(Kz26)
    XDB_TEXT(Kz29) XDB_TEXT(Kz35) XDB_TEXT(Kz36) XDB_TEXT(Kz39) XDB_TEXT(Kz41)
    XDB_TEXT(Kz42) XDB_TEXT(Kz43) XDB_TEXT(Kz44) XDB_TEXT(Kz45) XDB_TEXT(Kz46)
    XDB_TEXT(Kz47) XDB_TEXT(Kz48) XDB_TEXT(Kz49) XDB_TEXT(Kz52) XDB_TEXT(Kz53)
    XDB_TEXT(Kz59) XDB_TEXT(Kz60) XDB_TEXT(Kz61) XDB_TEXT(Kz62) XDB_TEXT(Kz63)
    XDB_TEXT(Kz64) XDB_TEXT(Kz65) XDB_TEXT(Kz66) XDB_TEXT(Kz67) XDB_TEXT(Kz68)
    XDB_TEXT(Kz69) XDB_TEXT(Kz73) XDB_TEXT(Kz74) XDB_TEXT(Kz76) XDB_TEXT(Kz77)
    XDB_TEXT(Kz78) XDB_TEXT(Kz79) XDB_TEXT(Kz80) XDB_TEXT(Kz81) XDB_TEXT(Kz83)
    XDB_TEXT(Kz84) XDB_TEXT(Kz85) XDB_TEXT(Kz86) XDB_TEXT(Kz89) XDB_TEXT(Kz91)
    XDB_TEXT(Kz93) XDB_TEXT(Kz94) XDB_TEXT(Kz95) XDB_TEXT(Kz96) XDB_TEXT(Kz98)
XDB_END

XDB_CLASS(TXMLUsta_DauerfristverlaengerungCType)
    XDB_TEXT(Jahr)
    XDB_TEXT(Steuernummer)
    XDB_TEXT(Kz09)
XDB_END

XDB_CLASS(TXMLUsta_UmsatzsteuersondervorauszahlungCType)
    XDB_TEXT(Jahr)
    XDB_TEXT(Steuernummer)
    XDB_TEXT(Kz09)
    XDB_TEXT(Kz10)
    XDB_TEXT(Kz26)
    XDB_TEXT(Kz29)
    XDB_TEXT(Kz38)
XDB_END

XDB_CLASS(TXMLUsta_SteuerfallCType)
    XDB_COMPLEX(Berater, TXMLAdresseCType)
    XDB_COMPLEX(Mandant, TXMLMandantCType)
    XDB_COMPLEX(Unternehmer, TXMLAdresseCType)
    XDB_COMPLEX(Umsatzsteuervoranmeldung, TXMLUsta_UmsatzsteuervoranmeldungCType)
    XDB_COMPLEX(Dauerfristverlaengerung, TXMLUsta_DauerfristverlaengerungCType)
    XDB_COMPLEX(Umsatzsteuersondervorauszahlung, TXMLUsta_UmsatzsteuersondervorauszahlungCType)
XDB_END

XDB_CLASS(TXMLUsta_AnmeldungssteuernCType)
    XDB_ATTR(version)
    XDB_ATTR(art)
    XDB_COMPLEX(DatenLieferant, TXMLUsta_DatenlieferantCType)
    XDB_TEXT(Erstellungsdatum)
    XDB_COMPLEX(Steuerfall, TXMLUsta_SteuerfallCType)
XDB_END

XDB_CLASS(TXMLNutzdatenCType)
    XDB_COMPLEX(Anmeldungssteuern, TXMLUsta_AnmeldungssteuernCType)
XDB_END

XDB_CLASS(TXMLNutzdatenblockCType)
    XDB_COMPLEX(NutzdatenHeader, TXMLNutzdatenHeaderCType)
    XDB_COMPLEX(Nutzdaten, TXMLNutzdatenCType)
XDB_END

// DatenTeil: the collection of Nutzdatenblock.
class TXMLDatenTeilCType : public TXMLNode, public TXMLNodeList<TXMLNutzdatenblockCType>
{
public:
    TXMLDatenTeilCType(const QDomDocument &doc, const QDomElement &e)
        : TXMLNode(doc, e), TXMLNodeList<TXMLNutzdatenblockCType>(*this, QStringLiteral("Nutzdatenblock"))
    {
    }
    using TXMLNode::element;
};

XDB_CLASS(TXMLElster)
    XDB_COMPLEX(TransferHeader, TXMLTransferHeaderCType)
    XDB_COMPLEX(DatenTeil, TXMLDatenTeilCType)
XDB_END

// A new document: XML version "1.0", document element Elster in the ELSTER
// namespace. The root keeps its document alive.
TXMLElster NewElster();

} // namespace XDB_USTVoranmeldung
