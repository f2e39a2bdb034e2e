/*
 * Converts bookings between BuchungDTO and table rows, query rows, XML nodes, XML streams and the
 * older text record. One field map serves all forms except the text record, which is read by
 * position. XML input passes through a version adjustment after reading, whether it comes from a
 * node or a stream record. For bulk writing, toBuchungWerte prepares one value function per column
 * instead of filling a row object.
 */
#include "data/DTOA_Buchung.h"

#include "data/DTOA_FieldMap.h"

using namespace DTOAValues;

namespace {

using Map = TFieldMap<BuchungDTO>;

const Map &fields()
{
    // Built once on first use. An entry lists the XML element, the table column and the member;
    // the spellings can differ, as with SpendenQuittungID and SPENDQUITTUNG_ID, so each has to
    // match its own format.
    static const Map map{
        Map::Int("ID", "ID", &BuchungDTO::ID),
        Map::Int("BelegNr", "BELEG_NR", &BuchungDTO::BelegNr),
        Map::Date("Datum", "DATUM", &BuchungDTO::Datum),
        Map::Amount("Betrag", "BETRAG", &BuchungDTO::Betrag),
        Map::Int("GKontoNr", "G_KONTO_NR", &BuchungDTO::GKontoNr),
        Map::Int("FKontoNr", "F_KONTO_NR", &BuchungDTO::FKontoNr),
        Map::Int("SKontoNr", "S_KONTO_NR", &BuchungDTO::SKontoNR),
        Map::Amount("SProzent", "S_PROZENT", &BuchungDTO::SProzent),
        Map::Amount("SBetrag", "S_BETRAG", &BuchungDTO::SBetrag),
        Map::Amount("IAnteil", "I_ANTEIL", &BuchungDTO::IAnteil),
        Map::Amount("VAnteil", "V_ANTEIL", &BuchungDTO::VAnteil),
        Map::Amount("ZAnteil", "Z_ANTEIL", &BuchungDTO::ZAnteil),
        Map::Amount("WAnteil", "W_ANTEIL", &BuchungDTO::WAnteil),
        Map::Amount("IBetrag", "I_BETRAG", &BuchungDTO::IBetrag),
        Map::Amount("VBetrag", "V_BETRAG", &BuchungDTO::VBetrag),
        Map::Amount("ZBetrag", "Z_BETRAG", &BuchungDTO::ZBetrag),
        Map::Amount("WBetrag", "W_BETRAG", &BuchungDTO::WBetrag),
        Map::Amount("ISteuer", "I_STEUER", &BuchungDTO::ISteuer),
        Map::Amount("VSteuer", "V_STEUER", &BuchungDTO::VSteuer),
        Map::Amount("ZSteuer", "Z_STEUER", &BuchungDTO::ZSteuer),
        Map::Amount("WSteuer", "W_STEUER", &BuchungDTO::WSteuer),
        Map::Int("ISIAbzugfaehig", "IS_I_ABZUGFAEHIG", &BuchungDTO::ISIAbzugfaehig),
        Map::Int("ISVAbzugfaehig", "IS_V_ABZUGFAEHIG", &BuchungDTO::ISVAbzugfaehig),
        Map::Int("ISZAbzugfaehig", "IS_Z_ABZUGFAEHIG", &BuchungDTO::ISZAbzugfaehig),
        Map::Text("Bemerkung", "BEMERKUNG", &BuchungDTO::Bemerkung),
        Map::Int("InventarZweck", "INVENTAR_ZWECK", &BuchungDTO::InventarZweck),
        Map::Amount("InventarBetrag", "INVENTAR_BETRAG", &BuchungDTO::InventarBetrag),
        Map::Int("MitVstAbzug", "MIT_VST_ABZUG", &BuchungDTO::MitVstAbzug),
        Map::Int("FBuchungID", "FBUCHUNG_ID", &BuchungDTO::FBuchungID),
        Map::Int("InventarID", "INVENTAR_ID", &BuchungDTO::InventarID),
        Map::Int("SpendenQuittungID", "SPENDQUITTUNG_ID", &BuchungDTO::SpendenQuittungID),
        Map::Int("VereinID", "VEREIN_ID", &BuchungDTO::VereinID),
        Map::Amount("BemessungsGrundlage", "BEMESSUNGS_GRUNDLAGE", &BuchungDTO::BemessungsGrundlage),
        Map::Amount("USTBetrag", "UST_BETRAG", &BuchungDTO::USTBetrag),
        Map::Amount("VSTBetrag", "VST_BETRAG", &BuchungDTO::VSTBetrag),
        Map::Int("IsManuell", "IS_MANUELL", &BuchungDTO::IsManuell),
        Map::Int("IsInfo", "IS_INFO", &BuchungDTO::IsInfo),
        Map::Text("UstIdNr", "UST_ID_NR", &BuchungDTO::UstIdNr),
        Map::Int("IsPauschal", "IS_PAUSCHAL", &BuchungDTO::IsPauschal),
    };
    return map;
}

} // namespace

std::shared_ptr<BuchungDTO> BuchungDTOA::toBuchungDTO(const TClientDataSet &pBuchungEO)
{
    auto b = std::make_shared<BuchungDTO>();
    fields().readRow(*b, pBuchungEO);
    return b;
}

namespace {

// Fields older file versions did not have.
void versionAnpassen(BuchungDTO &b, int pVersion)
{
    // Runs after the fields are read and overrides whatever they held. Version 15 has all four
    // fields reset, versions 16 to 18 only IsPauschal, and from 19 on nothing changes.
    if (pVersion <= 15) {
        b.ISIAbzugfaehig = 0;
        b.IsInfo = 0;
        b.UstIdNr.clear();
    }
    if (pVersion <= 18)
        b.IsPauschal = 0;
}

} // namespace

std::shared_ptr<BuchungDTO> BuchungDTOA::toBuchungDTO(const QDomElement &pXMLNode, int pVersion)
{
    auto b = std::make_shared<BuchungDTO>();
    fields().readXml(*b, pXMLNode);
    versionAnpassen(*b, pVersion);
    return b;
}

// Resolves the column positions once per query, so that reading a long list needs no lookup by
// name for each row.
std::vector<int> BuchungDTOA::toBuchungSpalten(const QSqlRecord &pRecord)
{
    return fields().queryColumns(pRecord);
}

// pSpalten must stem from the record of this same query, since the positions are only valid for
// its column order.
std::shared_ptr<BuchungDTO> BuchungDTOA::toBuchungDTO(const QSqlQuery &pQuery, const std::vector<int> &pSpalten)
{
    auto b = std::make_shared<BuchungDTO>();
    fields().readQuery(*b, pQuery, pSpalten);
    return b;
}

// Applies the same version adjustment as the node reader, so both ways of reading a backup treat
// old versions alike.
std::shared_ptr<BuchungDTO> BuchungDTOA::toBuchungDTO(const TXmlRecord &pRecord, int pVersion)
{
    auto b = std::make_shared<BuchungDTO>();
    fields().readXml(*b, pRecord);
    versionAnpassen(*b, pVersion);
    return b;
}

// The pieces are positional, so the index in each call is part of the format and must not be
// renumbered when a field is added to the DTO.
std::shared_ptr<BuchungDTO> BuchungDTOA::toBuchungDTO(int pVereinID, const QString &pBuchungString)
{
    const RecordPieces p(pBuchungString);
    auto b = std::make_shared<BuchungDTO>();
    b->ID = p.integer(0);
    b->BelegNr = p.integer(1);
    b->Datum = p.date(2);
    b->Betrag = p.number(3);
    b->GKontoNr = p.integer(4);
    b->FKontoNr = p.integer(5);
    b->SKontoNR = p.integer(6);
    b->SProzent = p.number(7);
    b->SBetrag = p.number(8);
    b->IAnteil = p.number(9);
    b->VAnteil = p.number(10);
    b->ZAnteil = p.number(11);
    b->WAnteil = p.number(12);
    b->IBetrag = p.number(13);
    b->VBetrag = p.number(14);
    b->ZBetrag = p.number(15);
    b->WBetrag = p.number(16);
    b->ISteuer = p.number(17);
    b->VSteuer = p.number(18);
    b->ZSteuer = p.number(19);
    b->WSteuer = p.number(20);
    // The record has no piece for this flag: piece 20 is WSteuer and piece 21 already belongs to
    // ISVAbzugfaehig.
    b->ISIAbzugfaehig = 0;
    b->ISVAbzugfaehig = p.integer(21);
    b->ISZAbzugfaehig = p.integer(22);
    b->Bemerkung = p.text(23);
    b->FBuchungID = p.integer(24);
    b->InventarID = p.integer(25);
    b->InventarZweck = p.integer(26);
    b->InventarBetrag = p.number(27);
    b->MitVstAbzug = p.integer(28);
    // The record carries no receipt ID either, so it is set to -1 explicitly.
    b->SpendenQuittungID = -1;
    b->VereinID = pVereinID;
    return b;
}

void BuchungDTOA::toBuchungEO(const std::shared_ptr<BuchungDTO> &pBuchungDTO, TClientDataSet &pBuchungEO)
{
    // Uses the club-year stored in the DTO, or 0 when there is no DTO.
    toBuchungEO(pBuchungDTO ? pBuchungDTO->VereinID : 0, pBuchungDTO, pBuchungEO);
}

void BuchungDTOA::toBuchungEO(int pVereinID, const std::shared_ptr<BuchungDTO> &pBuchungDTO,
                              TClientDataSet &pBuchungEO)
{
    fields().writeRow(pBuchungDTO ? *pBuchungDTO : BuchungDTO(), pBuchungEO);
    // Has to come after writeRow, which fills VEREIN_ID from the DTO; the parameter is meant to be
    // the value that stays.
    DTOARow::writeInt(pBuchungEO, "VEREIN_ID", pVereinID);
    DTOARow::touchLastUpdate(pBuchungEO);
}

// The result has exactly one function per entry of pSpalten, in the same order, so function i
// delivers the value for column i. Callers can build the list once and apply it to many bookings.
std::vector<BuchungDTOA::TBuchungWert> BuchungDTOA::toBuchungWerte(const QList<QPair<QString, TFieldType>> &pSpalten)
{
    std::vector<TBuchungWert> werte;
    for (const auto &[spalte, typ] : pSpalten) {
        // The update date is no member of the DTO and therefore not in the field map, so it needs
        // its own branch, matched without regard to case.
        if (spalte.compare(QLatin1String("LAST_UPDATE_DATE"), Qt::CaseInsensitive) == 0) {
            if (typ != TFieldType::Date)
                throw std::invalid_argument("LAST_UPDATE_DATE");
            // The date is taken once and captured by value, so all bookings written with this list
            // carry the same date even if midnight passes meanwhile.
            const QVariant heute(QVRFormat::toQDate(QVRFormat::date()));
            werte.emplace_back([heute](const BuchungDTO &) { return heute; });
        } else if (TBuchungWert wert = fields().bindForm(spalte, typ)) {
            werte.push_back(std::move(wert));
        } else {
            // Columns the converter does not write stay empty, as in a new row.
            werte.emplace_back([](const BuchungDTO &) { return QVariant(); });
        }
    }
    return werte;
}

void BuchungDTOA::toBuchungXMLNode(const std::shared_ptr<BuchungDTO> &pBuchungDTO, QDomElement &pXMLNode)
{
    fields().writeXml(pBuchungDTO ? *pBuchungDTO : BuchungDTO(), pXMLNode);
}

void BuchungDTOA::toBuchungXMLStream(const std::shared_ptr<BuchungDTO> &pBuchungDTO, QXmlStreamWriter &pXml)
{
    // The conditional yields a temporary copy, default-constructed for a null DTO, which lives
    // until writeXml has returned. Sharing the map with toBuchungXMLNode keeps the field set of
    // both outputs identical.
    fields().writeXml(pBuchungDTO ? *pBuchungDTO : BuchungDTO(), pXml);
}
