#include "data/DTOA_SpendQuittung.h"

#include "data/DTOA_FieldMap.h"

using namespace DTOAValues;

namespace {

using Map = TFieldMap<SpendQuittungDTO>;
using Q = SpendQuittungDTO;

// Backup order: the donor's ID stands before the booking's.
const Map &fields()
{
    static const Map map{
        Map::Int("ID", "ID", &Q::ID),
        Map::Int("SpendArt", "SPEND_ART", &Q::SpendArt),
        Map::Date("Datum", "DATUM", &Q::Datum),
        Map::Amount("Betrag", "BETRAG", &Q::Betrag),
        Map::Text("Buchstaben", "BUCHSTABEN", &Q::Buchstaben),
        Map::Text("VereinName", "VEREIN_NAME", &Q::VereinName),
        Map::Text("Vorsitzende", "VORSITZENDE", &Q::Vorsitzende),
        Map::Text("Steuernummer", "STEUERNUMMER", &Q::Steuernummer),
        Map::Text("Finanzamt", "FINANZAMT", &Q::Finanzamt),
        Map::Date("FreistellungErstelltAm", "FREISTELLUNG_ERSTELLT_AM", &Q::FreistellungErstelltAm),
        Map::Date("FreistellungGueltigtAb", "FREISTELLUNG_GUELTIGT_AB", &Q::FreistellungGueltigtAb),
        Map::Text("FreistellungGueltigtFor", "FREISTELLUNG_GUELTIGT_FOR", &Q::FreistellungGueltigtFor),
        Map::Int("Foerderung1", "FOERDERUNG1", &Q::Foerderung1),
        Map::Int("Foerderung2", "FOERDERUNG2", &Q::Foerderung2),
        Map::Int("Foerderung3", "FOERDERUNG3", &Q::Foerderung3),
        Map::Int("Entnahme1", "ENTNAHME1", &Q::Entnahme1),
        Map::Int("Entnahme2", "ENTNAHME2", &Q::Entnahme2),
        Map::Int("Entnahme3", "ENTNAHME3", &Q::Entnahme3),
        Map::Int("Entnahme4", "ENTNAHME4", &Q::Entnahme4),
        Map::Int("Erstattung", "ERSTATTUNG", &Q::Erstattung),
        Map::Text("SachBezeichnung", "SACHBEZEICHNUNG", &Q::SachBezeichnung),
        Map::Text("Bemerkung", "BEMERKUNG", &Q::Bemerkung),
        Map::Int("SpenderID", "SPENDER_ID", &Q::SpenderID),
        Map::Int("BuchungID", "BUCHUNG_ID", &Q::BuchungID),
        Map::Int("VereinID", "VEREIN_ID", &Q::VereinID),
    };
    return map;
}

} // namespace

std::shared_ptr<SpendQuittungDTO> SpendQuittungDTOA::toSpendQuittungDTO(const TClientDataSet &row)
{
    auto q = std::make_shared<Q>();
    fields().readRow(*q, row);
    return q;
}

std::shared_ptr<SpendQuittungDTO> SpendQuittungDTOA::toSpendQuittungDTO(const QDomElement &pXMLNode, int)
{
    auto q = std::make_shared<Q>();
    fields().readXml(*q, pXMLNode);
    return q;
}

std::shared_ptr<SpendQuittungDTO> SpendQuittungDTOA::toSpendQuittungDTO(int pVereinID,
                                                                        const QString &pSpendQuittungString)
{
    const RecordPieces p(pSpendQuittungString);
    auto q = std::make_shared<Q>();
    q->ID = p.integer(0);
    q->SpendArt = p.integer(2);
    q->Datum = p.date(3);
    q->Betrag = p.number(4);
    q->Buchstaben = p.text(5);
    q->VereinName = p.text(6);
    q->Vorsitzende = p.text(7);
    q->Steuernummer = p.text(8);
    q->Finanzamt = p.text(9);
    q->FreistellungErstelltAm = p.date(10);
    q->FreistellungGueltigtAb = 0;
    q->FreistellungGueltigtFor = p.text(11);
    // the older record holds no promotion or refund declaration: a receipt
    // states none the donor did not make
    q->Foerderung1 = 0;
    q->Foerderung2 = 0;
    q->Foerderung3 = 0;
    q->Entnahme1 = p.integer(13);
    q->Entnahme2 = p.integer(14);
    q->Entnahme3 = p.integer(15);
    q->Entnahme4 = p.integer(16);
    q->Erstattung = 0;
    q->SachBezeichnung = p.text(19);
    q->Bemerkung = p.text(20);
    q->BuchungID = p.integer(21);
    q->SpenderID = p.integer(22);
    q->VereinID = pVereinID;
    return q;
}

void SpendQuittungDTOA::toSpendQuittungEO(const std::shared_ptr<SpendQuittungDTO> &pSpendQuittungDTO,
                                          TClientDataSet &row)
{
    toSpendQuittungEO(pSpendQuittungDTO ? pSpendQuittungDTO->VereinID : 0, pSpendQuittungDTO, row);
}

void SpendQuittungDTOA::toSpendQuittungEO(int pVereinID,
                                          const std::shared_ptr<SpendQuittungDTO> &pSpendQuittungDTO,
                                          TClientDataSet &row)
{
    fields().writeRow(pSpendQuittungDTO ? *pSpendQuittungDTO : Q(), row);
    DTOARow::writeInt(row, "VEREIN_ID", pVereinID);
    DTOARow::touchLastUpdate(row);
}

void SpendQuittungDTOA::toSpendQuittungXMLNode(const std::shared_ptr<SpendQuittungDTO> &pSpendQuittungDTO,
                                               QDomElement &pXMLNode)
{
    fields().writeXml(pSpendQuittungDTO ? *pSpendQuittungDTO : Q(), pXMLNode);
}
