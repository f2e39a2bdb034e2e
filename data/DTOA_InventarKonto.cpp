/*
 * Converts an asset account between row, object and backup element, and reads it from an older
 * text record. The plain fields are split over two tables, and the group reference is handled by
 * hand between them, so row and backup conversions run head, group, tail in that order. Writing a
 * row then ends with the caller's club-year and touchLastUpdate.
 */
#include "data/DTOA_InventarKonto.h"

#include "data/DTOA_FieldMap.h"

using namespace DTOAValues;

namespace {

using Map = TFieldMap<InventarKontoDTO>;

// The fields before the group and after it, in the order of the backup record.
const Map &head()
{
    // Stops at Art because the next value, the group's ID, sits in a separate object that a member
    // pointer of InventarKontoDTO cannot reach.
    static const Map map{
        Map::Int("ID", "ID", &InventarKontoDTO::ID),
        Map::Int("InventarNr", "NUMMER", &InventarKontoDTO::InventarNr),
        Map::Text("Bezeichnung", "BEZEICHNUNG", &InventarKontoDTO::Bezeichnung),
        Map::Amount("AFA", "AFA", &InventarKontoDTO::AFA),
        Map::Int("Jahre", "JAHRE", &InventarKontoDTO::Jahre),
        Map::Int("Art", "ART", &InventarKontoDTO::Art),
    };
    return map;
}

const Map &tail()
{
    static const Map map{
        Map::Int("SollDrucken", "SOLLDRUCKEN", &InventarKontoDTO::SollDrucken),
        Map::Int("IstManuell", "IST_MANUELL", &InventarKontoDTO::IstManuell),
        Map::Int("VereinID", "VEREIN_ID", &InventarKontoDTO::VereinID),
    };
    return map;
}

// Makes a new group that knows its ID but has an empty name. Two accounts of the same group
// therefore get separate objects, so groups have to be compared by ID and not by pointer.
std::shared_ptr<InventarGroupDTO> group(int id)
{
    return std::make_shared<InventarGroupDTO>(id, QString());
}

} // namespace

std::shared_ptr<InventarKontoDTO> InventarKontoDTOA::toInventarKontoDTO(const TClientDataSet &row)
{
    auto k = std::make_shared<InventarKontoDTO>();
    head().readRow(*k, row);
    k->InventarGroup = group(DTOARow::readInt(row, "INVENTAR_GROUP_ID"));
    tail().readRow(*k, row);
    return k;
}

std::shared_ptr<InventarKontoDTO> InventarKontoDTOA::toInventarKontoDTO(const QDomElement &x, int)
{
    auto k = std::make_shared<InventarKontoDTO>();
    head().readXml(*k, x);
    k->InventarGroup = group(xmlInt(x, "InventarGroupID"));
    tail().readXml(*k, x);
    return k;
}

std::shared_ptr<InventarKontoDTO> InventarKontoDTOA::toInventarKontoDTO(int pVereinID,
                                                                        const QString &pInventarKontoString)
{
    const RecordPieces p(pInventarKontoString);
    auto k = std::make_shared<InventarKontoDTO>();
    k->ID = p.integer(0);
    k->InventarNr = p.integer(1);
    k->Bezeichnung = p.text(2);
    k->AFA = p.number(3);
    k->Jahre = p.integer(4);
    k->Art = p.integer(5);
    k->InventarGroup = group(p.integer(6));
    k->SollDrucken = p.integer(7);
    // Set and not read: accounts from the older record start with IstManuell 0.
    k->IstManuell = 0;
    k->VereinID = pVereinID;
    return k;
}

void InventarKontoDTOA::toInventarKontoEO(const std::shared_ptr<InventarKontoDTO> &pInventarKonto,
                                          TClientDataSet &row)
{
    toInventarKontoEO(pInventarKonto ? pInventarKonto->VereinID : 0, pInventarKonto, row);
}

void InventarKontoDTOA::toInventarKontoEO(int pVereinID,
                                          const std::shared_ptr<InventarKontoDTO> &pInventarKonto,
                                          TClientDataSet &row)
{
    const InventarKontoDTO k = pInventarKonto ? *pInventarKonto : InventarKontoDTO();
    head().writeRow(k, row);
    // An account without a group is stored with group 0; read back, it has a group object with ID
    // 0 and no longer a null pointer.
    DTOARow::writeInt(row, "INVENTAR_GROUP_ID", k.InventarGroup ? k.InventarGroup->ID : 0);
    tail().writeRow(k, row);
    // Has to come after tail(), which has just written the object's own VereinID to the same
    // column.
    DTOARow::writeInt(row, "VEREIN_ID", pVereinID);
    DTOARow::touchLastUpdate(row);
}

void InventarKontoDTOA::toInventarKontoXMLNode(const std::shared_ptr<InventarKontoDTO> &pInventarKonto,
                                               QDomElement &x)
{
    const InventarKontoDTO k = pInventarKonto ? *pInventarKonto : InventarKontoDTO();
    head().writeXml(k, x);
    // Must stay between the two tables, so that the element keeps its place after Art and before
    // SollDrucken.
    appendInt(x, "InventarGroupID", k.InventarGroup ? k.InventarGroup->ID : 0);
    tail().writeXml(k, x);
}
