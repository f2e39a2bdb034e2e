/*
 * Converts an asset between dataset row, object and backup element, and reads it from an older
 * text record. Row and backup conversions share one field table, so a field added there is read
 * and written in both forms at once. The older record is read by position instead and has no
 * writer. Writing a row runs the table first, then sets the club-year and calls touchLastUpdate
 * last.
 */
#include "data/DTOA_Inventar.h"

#include "data/DTOA_FieldMap.h"

using namespace DTOAValues;

namespace {

using Map = TFieldMap<InventarDTO>;

// The table is built on the first call and reused by later ones, so it does not depend on the
// initialisation order of globals. Element and column names may differ: the column NUMMER appears
// in the backup as InventarKontoNummer.
const Map &fields()
{
    static const Map map{
        Map::Int("ID", "ID", &InventarDTO::ID),
        Map::Int("InventarKontoNummer", "NUMMER", &InventarDTO::Nummer),
        Map::Int("TeilNr", "TEIL_NR", &InventarDTO::TeilNr),
        Map::Text("Beschreibung", "BESCHREIBUNG", &InventarDTO::Beschreibung),
        Map::Amount("AFA", "AFA", &InventarDTO::AFA),
        Map::Int("Jahre", "JAHRE", &InventarDTO::Jahre),
        Map::Amount("ABetrag", "A_BETRAG", &InventarDTO::ABetrag),
        Map::Date("ADatum", "A_DATUM", &InventarDTO::ADatum),
        Map::Amount("BBetrag", "B_BETRAG", &InventarDTO::BBetrag),
        Map::Date("BDatum", "B_DATUM", &InventarDTO::BDatum),
        Map::Amount("EBetrag", "E_BETRAG", &InventarDTO::EBetrag),
        Map::Date("EDatum", "E_DATUM", &InventarDTO::EDatum),
        Map::Amount("ZBetrag", "Z_BETRAG", &InventarDTO::ZBetrag),
        Map::Date("ZDatum", "Z_DATUM", &InventarDTO::ZDatum),
        Map::Amount("SBetrag", "S_BETRAG", &InventarDTO::SBetrag),
        Map::Date("SDatum", "S_DATUM", &InventarDTO::SDatum),
        Map::Amount("VBetrag", "V_BETRAG", &InventarDTO::VBetrag),
        Map::Date("VDatum", "V_DATUM", &InventarDTO::VDatum),
        Map::Amount("Abschreibung", "ABSCHREIBUNG", &InventarDTO::Abschreibung),
        Map::Int("AbschreibungArt", "ABSCHREIBUNG_ART", &InventarDTO::AbschreibungArt),
        Map::Int("Gebraucht", "GEBRAUCHT", &InventarDTO::Gebraucht),
        Map::Int("Geaendert", "GEAENDERT", &InventarDTO::Geaendert),
        Map::Int("Verkauft", "VERKAUFT", &InventarDTO::Verkauft),
        Map::Int("InventarAltID", "INVENTAR_ALT_ID", &InventarDTO::InventarAltID),
        Map::Int("InventarGroupID", "INVENTAR_GROUP_ID", &InventarDTO::InventarGroupID),
        Map::Int("VereinID", "VEREIN_ID", &InventarDTO::VereinID),
    };
    return map;
}

} // namespace

std::shared_ptr<InventarDTO> InventarDTOA::toInventarDTO(const TClientDataSet &pInventarEO)
{
    auto i = std::make_shared<InventarDTO>();
    fields().readRow(*i, pInventarEO);
    return i;
}

std::shared_ptr<InventarDTO> InventarDTOA::toInventarDTO(int pVereinID, const QString &pInventarString)
{
    const RecordPieces p(pInventarString);
    auto i = std::make_shared<InventarDTO>();
    i->ID = p.integer(0);
    i->Nummer = p.integer(1);
    i->TeilNr = p.integer(2);
    // Piece 3 is skipped, so from here to Verkauft the indexes run one ahead of the table: AFA is
    // entry 4 there but piece 5 here.
    i->Beschreibung = p.text(4);
    i->AFA = p.number(5);
    i->Jahre = p.integer(6);
    i->ABetrag = p.number(7);
    i->ADatum = p.date(8);
    i->BBetrag = p.number(9);
    i->BDatum = p.date(10);
    i->EBetrag = p.number(11);
    i->EDatum = p.date(12);
    i->ZBetrag = p.number(13);
    i->ZDatum = p.date(14);
    i->SBetrag = p.number(15);
    i->SDatum = p.date(16);
    i->VBetrag = p.number(17);
    i->VDatum = p.date(18);
    i->Abschreibung = p.number(19);
    i->AbschreibungArt = p.integer(20);
    i->Gebraucht = p.integer(21);
    i->Geaendert = p.integer(22);
    i->Verkauft = p.integer(23);
    // In this record the group comes before InventarAltID, the reverse of the table's order;
    // aligning the two would swap the references.
    i->InventarGroupID = p.integer(24);
    i->InventarAltID = p.integer(25);
    // The club-year is taken from the caller, not from any of the pieces.
    i->VereinID = pVereinID;
    return i;
}

std::shared_ptr<InventarDTO> InventarDTOA::toInventarDTO(const QDomElement &pXMLNode, int)
{
    auto i = std::make_shared<InventarDTO>();
    fields().readXml(*i, pXMLNode);
    return i;
}

void InventarDTOA::toInventarEO(const std::shared_ptr<InventarDTO> &pInventarDTO, TClientDataSet &pInventarEO)
{
    // With a null object the row gets club-year 0 and the values of a default asset.
    toInventarEO(pInventarDTO ? pInventarDTO->VereinID : 0, pInventarDTO, pInventarEO);
}

void InventarDTOA::toInventarEO(int pVereinID, const std::shared_ptr<InventarDTO> &pInventarDTO,
                                TClientDataSet &pInventarEO)
{
    fields().writeRow(pInventarDTO ? *pInventarDTO : InventarDTO(), pInventarEO);
    // Has to follow writeRow, which has just stored the object's own VereinID: with 3 in the
    // object and 4 passed in, the row ends up with 4.
    DTOARow::writeInt(pInventarEO, "VEREIN_ID", pVereinID);
    DTOARow::touchLastUpdate(pInventarEO);
}

void InventarDTOA::toInventarXMLNode(const std::shared_ptr<InventarDTO> &pInventarDTO, QDomElement &pXMLNode)
{
    // The backup keeps the object's own VereinID; unlike for rows, there is no parameter to
    // replace it.
    fields().writeXml(pInventarDTO ? *pInventarDTO : InventarDTO(), pXMLNode);
}
