/*
 * Converts an account between row, object and backup element, reads it from an older text record,
 * and compares two accounts. One table covers the plain fields of rows and backups; the group is
 * handled apart from it, as an ID in rows and as a nested element in backups. Writing a row starts
 * with the table and then replaces single columns, so that order matters. The older record is read
 * by position and has no writer.
 */
#include "data/DTOA_Konto.h"

#include "data/DTOA_FieldMap.h"
#include "data/DTOA_KontoGroup.h"
#include "platform/format/QVRFormat.h"

using namespace DTOAValues;

const QString KontoDTOA::Titel947 = QStringLiteral("And.Leist.e.i.Inl. ans Un §13bAbs.2Nr.4,5Bb+6-9");

namespace {

using Map = TFieldMap<KontoDTO>;

// Everything but the group, in the order of the backup record.
const Map &fields()
{
    // Element names do not follow one pattern: IsManuell and USTPROZENT stand beside IstManuell
    // and VSTProzent in the object. They are the lookup keys for reading, so renaming one would
    // keep that field from being found in existing backups.
    static const Map map{
        Map::Int("ID", "ID", &KontoDTO::ID),
        Map::Int("Nummer", "NUMMER", &KontoDTO::Nummer),
        Map::Text("Bezeichnung", "BEZEICHNUNG", &KontoDTO::Bezeichnung),
        Map::Text("Status", "STATUS", &KontoDTO::Status),
        Map::Amount("IAnteil", "I_ANTEIL", &KontoDTO::IAnteil),
        Map::Amount("VAnteil", "V_ANTEIL", &KontoDTO::VAnteil),
        Map::Amount("WAnteil", "W_ANTEIL", &KontoDTO::WAnteil),
        Map::Amount("ZAnteil", "Z_ANTEIL", &KontoDTO::ZAnteil),
        Map::Int("USTKontoNummer", "UST_KONTO_NUMMER", &KontoDTO::USTKonto),
        Map::Amount("USTPROZENT", "UST_PROZENT", &KontoDTO::USTProzent),
        Map::Int("VSTKontoNummer", "VST_KONTO_NUMMER", &KontoDTO::VSTKonto),
        Map::Amount("VSTProzent", "VST_PROZENT", &KontoDTO::VSTProzent),
        Map::Int("SollDrucken", "SOLLDRUCKEN", &KontoDTO::SollDrucken),
        Map::Int("IsManuell", "IST_MANUELL", &KontoDTO::IstManuell),
        Map::Int("VereinID", "VEREIN_ID", &KontoDTO::VereinID),
    };
    return map;
}

} // namespace

std::shared_ptr<KontoDTO> KontoDTOA::toKontoDTO(const TClientDataSet &pKontoEO)
{
    auto k = std::make_shared<KontoDTO>();
    fields().readRow(*k, pKontoEO);
    // The row gives only the group's ID; its name stays empty here.
    k->KontoGroup = std::make_shared<KontoGroupDTO>(DTOARow::readInt(pKontoEO, "KONTO_GROUP_ID"), QString());
    return k;
}

std::shared_ptr<KontoDTO> KontoDTOA::toKontoDTO(const QDomElement &pXMLNode, int pVersion)
{
    auto k = std::make_shared<KontoDTO>();
    fields().readXml(*k, pXMLNode);
    k->KontoGroup = KontoGroupDTOA::toKontoGroupDTO(pXMLNode.firstChildElement("KontoGroup"), pVersion);
    // Must run after readXml, which sets the title from the file. For account 947, a backup of
    // version 24 gets Titel947, while one of version 25 keeps its own title.
    if (pVersion < 25 && k->Nummer == 947)
        k->Bezeichnung = Titel947;
    return k;
}

std::shared_ptr<KontoDTO> KontoDTOA::toKontoDTO(int pVereinID, const QString &pKontoString)
{
    const RecordPieces p(pKontoString);
    auto k = std::make_shared<KontoDTO>();
    k->ID = p.integer(0);
    k->Nummer = p.integer(1);
    k->Bezeichnung = p.text(2);
    k->Status = p.text(3);
    k->IAnteil = p.number(4);
    k->VAnteil = p.number(5);
    // ZAnteil comes before WAnteil in this record, while the table lists WAnteil first; following
    // the table's order would swap the two shares.
    k->ZAnteil = p.number(6);
    k->WAnteil = p.number(7);
    k->USTKonto = p.integer(8);
    k->USTProzent = p.number(9);
    k->VSTKonto = p.integer(10);
    k->VSTProzent = p.number(11);
    k->KontoGroup = std::make_shared<KontoGroupDTO>(p.integer(12), QString());
    k->SollDrucken = p.integer(13);
    k->IstManuell = 0;
    k->VereinID = pVereinID;
    return k;
}

void KontoDTOA::toKontoEO(const std::shared_ptr<KontoDTO> &pKontoDTO, TClientDataSet &pKontoEO)
{
    toKontoEO(pKontoDTO ? pKontoDTO->VereinID : 0, pKontoDTO, pKontoEO);
}

void KontoDTOA::toKontoEO(int pVereinID, const std::shared_ptr<KontoDTO> &pKontoDTO, TClientDataSet &pKontoEO)
{
    const KontoDTO k = pKontoDTO ? *pKontoDTO : KontoDTO();
    fields().writeRow(k, pKontoEO);
    // An empty status (an opened account) is stored as '': the database
    // driver binds a null text as NULL, which "STATUS = ''" never matches.
    if (k.Status.isEmpty())
        DTOARow::writeText(pKontoEO, "STATUS", QStringLiteral(""));
    DTOARow::writeInt(pKontoEO, "KONTO_GROUP_ID", k.KontoGroup ? k.KontoGroup->ID : 0);
    // Replaces the object's own VereinID, which the table has already written.
    DTOARow::writeInt(pKontoEO, "VEREIN_ID", pVereinID);
    DTOARow::touchLastUpdate(pKontoEO);
}

void KontoDTOA::toKontoXMLNode(const std::shared_ptr<KontoDTO> &pKontoDTO, QDomElement &pXMLNode)
{
    const KontoDTO k = pKontoDTO ? *pKontoDTO : KontoDTO();
    fields().writeXml(k, pXMLNode);
    // The element is added even when the account has no group; the null pointer is then passed on.
    QDomElement group = appendRecord(pXMLNode, "KontoGroup");
    KontoGroupDTOA::toPlanungGroupXMLNode(k.KontoGroup, group);
}

// Compares number, title, the four shares and the UST and VST accounts and percentages. ID,
// Status, KontoGroup, SollDrucken, IstManuell and VereinID are left out, so the same account in
// two club-years counts as equal, even if its status or group differs.
bool KontoDTOA::equal(const std::shared_ptr<KontoDTO> &pKonto1, const std::shared_ptr<KontoDTO> &pKonto2)
{
    // Two null pointers are equal, a null pointer and an object are not. Past this check both can
    // be dereferenced.
    if (!pKonto1 || !pKonto2)
        return pKonto1 == pKonto2;
    const KontoDTO &a = *pKonto1;
    const KontoDTO &b = *pKonto2;
    // Shares are stored with two decimals: equal when they agree to the hundredth.
    return a.Nummer == b.Nummer && a.Bezeichnung == b.Bezeichnung && QVRFormat::sameCents(a.IAnteil, b.IAnteil)
           && QVRFormat::sameCents(a.VAnteil, b.VAnteil) && QVRFormat::sameCents(a.ZAnteil, b.ZAnteil)
           && QVRFormat::sameCents(a.WAnteil, b.WAnteil) && a.USTKonto == b.USTKonto
           && QVRFormat::sameCents(a.USTProzent, b.USTProzent) && a.VSTKonto == b.VSTKonto
           && QVRFormat::sameCents(a.VSTProzent, b.VSTProzent);
}
