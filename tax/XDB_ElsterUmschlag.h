#pragma once

#include "platform/eric/EricApi.h"
#include "tax/XDB_Node.h"

// The ELSTER envelope shared by the VAT and the annual declaration documents:
// transfer header, data header and their parts. Where the two documents
// differ (SigUser, DatenTeil, Nutzdaten) each declares its own class.
namespace XDBElster {

// The tax authority's schema namespace, the default namespace of Elster.
inline QString namespaceUri() { return QStringLiteral(ERIC_NS_ELSTER); }

XDB_CLASS(TXMLEmpfaengerCType)
    XDB_ATTR(id)
    XDB_TEXT(Ziel)
XDB_END

XDB_CLASS(TXMLEricType)
XDB_END

XDB_CLASS(TXMLErstellungType)
    XDB_COMPLEX(Eric, TXMLEricType)
XDB_END

XDB_CLASS(TXMLDateiCType)
    XDB_TEXT(Verschluesselung)
    XDB_TEXT(Kompression)
    XDB_UINT(DatenGroesse)
    XDB_TEXT(TransportSchluessel)
    XDB_COMPLEX(Erstellung, TXMLErstellungType)
XDB_END

XDB_CLASS(TXMLRCCType_Rueckgabe)
    XDB_TEXT(Code)
    XDB_TEXT(Text)
XDB_END

using TXMLRCCType_Stack = TXMLRCCType_Rueckgabe;

XDB_CLASS(TXMLRCCType)
    XDB_TEXT(SigIntern)
    XDB_TEXT(VerarbeitungsVersion)
    XDB_COMPLEX(Rueckgabe, TXMLRCCType_Rueckgabe)
    XDB_COMPLEX(Stack, TXMLRCCType_Stack)
XDB_END

XDB_CLASS(TXMLTransferHeaderCType_Zusatz)
    XDB_TEXTLIST(Info)
    XDB_TEXTLIST(ElsterInfo)
XDB_END

// The transfer header without SigUser.
XDB_CLASS(TXMLTransferHeaderBase)
    XDB_ATTR(version)
    XDB_TEXT(Verfahren)
    XDB_TEXT(DatenArt)
    XDB_TEXT(Vorgang)
    XDB_TEXT(TransferTicket)
    XDB_TEXT(ETID)
    XDB_TEXT(Testmerker)
    XDB_COMPLEX(Empfaenger, TXMLEmpfaengerCType)
    XDB_TEXT(HerstellerID)
    XDB_TEXT(DatenLieferant)
    XDB_TEXT(EingangsDatum)
    XDB_COMPLEX(Datei, TXMLDateiCType)
    XDB_COMPLEX(RC, TXMLRCCType)
    XDB_TEXT(VersionClient)
    XDB_COMPLEX(Zusatz, TXMLTransferHeaderCType_Zusatz)
XDB_END

// Empfaenger of the data header: the attribute id; its content, the
// receiving office's number, is the node's own text.
XDB_CLASS(TXMLNDH_EmpfaengerCType)
    XDB_ATTR(id)
XDB_END

XDB_CLASS(TXMLNDH_HerstellerCType)
    XDB_TEXT(ProduktName)
    XDB_TEXT(ProduktVersion)
XDB_END

using TXMLNDH_RCCType = TXMLRCCType;
using TXMLNDH_RCCType_Rueckgabe = TXMLRCCType_Rueckgabe;
using TXMLNDH_RCCType_Stack = TXMLRCCType_Stack;
using TXMLNDH_ZusatzCType = TXMLTransferHeaderCType_Zusatz;

// The data header without SigUser.
XDB_CLASS(TXMLNutzdatenHeaderBase)
    XDB_ATTR(version)
    XDB_TEXT(NutzdatenTicket)
    XDB_COMPLEX(Empfaenger, TXMLNDH_EmpfaengerCType)
    XDB_COMPLEX(Hersteller, TXMLNDH_HerstellerCType)
    XDB_TEXT(DatenLieferant)
    XDB_COMPLEX(RC, TXMLNDH_RCCType)
    XDB_COMPLEX(Zusatz, TXMLNDH_ZusatzCType)
XDB_END

} // namespace XDBElster
