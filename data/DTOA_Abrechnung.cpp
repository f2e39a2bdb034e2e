/*
 * Converts AbrechnungDTO objects to and from table rows and XML records, and reads them from the
 * older text record. Rows and XML share one field map, so both cover the same fields, while the
 * text record is read by position. Readers return a fresh object, and writers treat a null DTO as
 * a default-constructed one.
 */
#include "data/DTOA_Abrechnung.h"

#include "data/DTOA_FieldMap.h"

using namespace DTOAValues;

namespace {

using Map = TFieldMap<AbrechnungDTO>;

const Map &fields()
{
    // Built on the first call and shared afterwards. Each entry gives the XML element name first
    // and the table column second.
    static const Map map{
        Map::Int("ID", "ID", &AbrechnungDTO::ID),
        Map::Int("KostenstelleNummer", "KOSTENSTELLE_NUMMER", &AbrechnungDTO::KostenstelleNummer),
        Map::Text("Bemerkung", "BEMERKUNG", &AbrechnungDTO::Bemerkung),
        Map::Int("BuchungID", "BUCHUNG_ID", &AbrechnungDTO::BuchungID),
        Map::Amount("Betrag", "BETRAG", &AbrechnungDTO::Betrag),
        Map::Int("VereinID", "VEREIN_ID", &AbrechnungDTO::VereinID),
    };
    return map;
}

} // namespace

std::shared_ptr<AbrechnungDTO> AbrechnungDTOA::toAbrechnungDTO(const TClientDataSet &pAbrechnungEO)
{
    auto a = std::make_shared<AbrechnungDTO>();
    fields().readRow(*a, pAbrechnungEO);
    return a;
}

std::shared_ptr<AbrechnungDTO> AbrechnungDTOA::toAbrechnungDTO(const QDomElement &pXMLNode, int)
{
    auto a = std::make_shared<AbrechnungDTO>();
    fields().readXml(*a, pXMLNode);
    return a;
}

std::shared_ptr<AbrechnungDTO> AbrechnungDTOA::toAbrechnungDTO(int pVereinID, const QString &pAbrechnungString)
{
    const RecordPieces p(pAbrechnungString);
    auto a = std::make_shared<AbrechnungDTO>();
    a->ID = p.integer(0);
    a->BuchungID = p.integer(1);
    a->KostenstelleNummer = p.integer(2);
    // Piece 3 is skipped, so the amount comes from piece 4 and the remark from piece 5.
    a->Betrag = p.number(4);
    a->Bemerkung = p.text(5);
    a->VereinID = pVereinID;
    return a;
}

void AbrechnungDTOA::toAbrechnungEO(const std::shared_ptr<AbrechnungDTO> &pAbrechnungDTO,
                                    TClientDataSet &pAbrechnungEO)
{
    toAbrechnungEO(pAbrechnungDTO ? pAbrechnungDTO->VereinID : 0, pAbrechnungDTO, pAbrechnungEO);
}

void AbrechnungDTOA::toAbrechnungEO(int pVereinID, const std::shared_ptr<AbrechnungDTO> &pAbrechnungDTO,
                                    TClientDataSet &pAbrechnungEO)
{
    fields().writeRow(pAbrechnungDTO ? *pAbrechnungDTO : AbrechnungDTO(), pAbrechnungEO);
    DTOARow::writeInt(pAbrechnungEO, "NUMMER", -1);
    // Must follow writeRow: the map has already written the DTO's own VereinID to this column, and
    // the parameter has to replace it.
    DTOARow::writeInt(pAbrechnungEO, "VEREIN_ID", pVereinID);
    DTOARow::touchLastUpdate(pAbrechnungEO);
}

void AbrechnungDTOA::toAbrechnungXMLNode(const std::shared_ptr<AbrechnungDTO> &pAbrechnungDTO,
                                         QDomElement &pXMLNode)
{
    fields().writeXml(pAbrechnungDTO ? *pAbrechnungDTO : AbrechnungDTO(), pXMLNode);
}
