/*
 * Converts BeraterDTO objects to and from table rows and XML records. The two forms differ in how
 * they hold the address: a row stores just ADRESSE_ID, while the XML record nests the complete
 * address, which AdresseDTOA writes and reads.
 */
#include "data/DTOA_Berater.h"

#include "data/DTOA_Adresse.h"
#include "data/DTOA_Row.h"
#include "data/DTOA_Values.h"

using namespace DTOAValues;

std::shared_ptr<BeraterDTO> BeraterDTOA::toBeraterDTO(const TClientDataSet &row)
{
    using namespace DTOARow;
    // Of the address only the ID is filled in; the other fields keep their defaults until a caller
    // loads the address by that ID.
    auto adresse = std::make_shared<AdresseDTO>();
    adresse->ID = readInt(row, "ADRESSE_ID");
    return std::make_shared<BeraterDTO>(
        readInt(row, "ID"), readText(row, "NAME_VORSATZ"), readText(row, "NAME_ZUSATZ"),
        readText(row, "NAME"), readText(row, "VORNAME"), readDate(row, "GEBURTSDATUM"),
        readText(row, "BERUF_BEZEICHNUNG"), readText(row, "MANDANT"), adresse);
}

void BeraterDTOA::toBeraterEO(int pVereinID, const std::shared_ptr<BeraterDTO> &pBeraterDTO,
                              TClientDataSet &row)
{
    using namespace DTOARow;
    const BeraterDTO b = pBeraterDTO ? *pBeraterDTO : BeraterDTO();
    writeInt(row, "ID", b.ID);
    writeText(row, "NAME_VORSATZ", b.NameVorsatz);
    writeText(row, "NAME_ZUSATZ", b.NameZusatz);
    writeText(row, "NAME", b.Name);
    writeText(row, "VORNAME", b.Vorname);
    writeDate(row, "GEBURTSDATUM", b.Geburtsdatum);
    writeText(row, "BERUF_BEZEICHNUNG", b.BerufBezeichnung);
    writeText(row, "MANDANT", b.Mandant);
    // -1 marks an adviser without an address object.
    writeInt(row, "ADRESSE_ID", b.Adresse ? b.Adresse->ID : -1);
    writeInt(row, "VEREIN_ID", pVereinID);
    touchLastUpdate(row);
}

void BeraterDTOA::toBeraterXMLNode(const std::shared_ptr<BeraterDTO> &pBeraterDTO, QDomElement &x)
{
    const BeraterDTO b = pBeraterDTO ? *pBeraterDTO : BeraterDTO();
    appendInt(x, "ID", b.ID);
    appendText(x, "NameVorsatz", b.NameVorsatz);
    appendText(x, "NameZusatz", b.NameZusatz);
    appendText(x, "Name", b.Name);
    appendText(x, "Vorname", b.Vorname);
    appendDate(x, "Geburtsdatum", b.Geburtsdatum);
    appendText(x, "BerufBezeichnung", b.BerufBezeichnung);
    appendText(x, "Mandant", b.Mandant);
    // The element is a shared handle into the document, so filling it changes the tree under x. It
    // is appended even when the address is null, and then holds default values.
    QDomElement adresse = appendRecord(x, "Adresse");
    AdresseDTOA::toAdresseXMLNode(b.Adresse, adresse);
}

std::shared_ptr<BeraterDTO> BeraterDTOA::toBeraterDTO(const QDomElement &x, int pVersion)
{
    // If the Adresse element is absent, firstChildElement yields a null element and the address
    // converter still returns an object, so Adresse is not null after reading XML.
    return std::make_shared<BeraterDTO>(
        xmlInt(x, "ID"), xmlText(x, "NameVorsatz"), xmlText(x, "NameZusatz"), xmlText(x, "Name"),
        xmlText(x, "Vorname"), xmlDate(x, "Geburtsdatum"), xmlText(x, "BerufBezeichnung"),
        xmlText(x, "Mandant"), AdresseDTOA::toAdresseDTO(x.firstChildElement("Adresse"), pVersion));
}
