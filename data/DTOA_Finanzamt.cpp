/*
 * Converts a tax office between row, object and backup element, and builds one from an older
 * master record. The address is treated differently in each form: a row carries only its ID, while
 * the backup nests the whole address through AdresseDTOA. The club-year is not part of what is
 * read from a row; the caller passes it in when a row is written.
 */
#include "data/DTOA_Finanzamt.h"

#include "data/DTOA_Adresse.h"
#include "data/DTOA_Row.h"
#include "data/DTOA_Values.h"

using namespace DTOAValues;

std::shared_ptr<FinanzamtDTO> FinanzamtDTOA::toFinanzamtDTO(const TClientDataSet &row)
{
    using namespace DTOARow;
    auto adresse = std::make_shared<AdresseDTO>();
    adresse->ID = readInt(row, "ADRESSE_ID");
    return std::make_shared<FinanzamtDTO>(readInt(row, "ID"), readText(row, "NUMMER"),
                                          readText(row, "BEZEICHNUNG"), readText(row, "LAND_NR"),
                                          readText(row, "LAND_NAME"), adresse);
}

void FinanzamtDTOA::toFinanzamtEO(int pVereinID, const std::shared_ptr<FinanzamtDTO> &pFinanzamtDTO,
                                  TClientDataSet &row)
{
    using namespace DTOARow;
    const FinanzamtDTO f = pFinanzamtDTO ? *pFinanzamtDTO : FinanzamtDTO();
    writeInt(row, "ID", f.ID);
    writeText(row, "NUMMER", f.Nummer);
    writeText(row, "BEZEICHNUNG", f.Bezeichnung);
    writeText(row, "LAND_NR", f.LandNummer);
    writeText(row, "LAND_NAME", f.LandName);
    // Only the reference is written, so the address's own row has to be stored separately.
    writeInt(row, "ADRESSE_ID", f.Adresse ? f.Adresse->ID : -1);
    writeInt(row, "VEREIN_ID", pVereinID);
    touchLastUpdate(row);
}

void FinanzamtDTOA::toFinanzamtXMLNode(const std::shared_ptr<FinanzamtDTO> &pFinanzamtDTO,
                                       QDomElement &x)
{
    const FinanzamtDTO f = pFinanzamtDTO ? *pFinanzamtDTO : FinanzamtDTO();
    appendInt(x, "ID", f.ID);
    appendText(x, "Nummer", f.Nummer);
    appendText(x, "Bezeichnung", f.Bezeichnung);
    appendText(x, "LandNummer", f.LandNummer);
    appendText(x, "LandName", f.LandName);
    // The element is added even when the office has no address object; AdresseDTOA then receives
    // the null pointer.
    QDomElement adresse = appendRecord(x, "Address");
    AdresseDTOA::toAdresseXMLNode(f.Adresse, adresse);
}

std::shared_ptr<FinanzamtDTO> FinanzamtDTOA::toFinanzamtDTO(const QDomElement &x, int pVersion)
{
    return std::make_shared<FinanzamtDTO>(
        xmlInt(x, "ID"), xmlText(x, "Nummer"), xmlText(x, "Bezeichnung"), xmlText(x, "LandNummer"),
        xmlText(x, "LandName"), AdresseDTOA::toAdresseDTO(x.firstChildElement("Address"), pVersion));
}

std::shared_ptr<FinanzamtDTO> FinanzamtDTOA::toFinanzamtDTO(int pVereinID, const QString &pStammdatenString)
{
    const RecordPieces p(pStammdatenString);
    auto f = std::make_shared<FinanzamtDTO>();
    // Only the name, piece 2, is taken from the old record; the IDs are fixed, so each call yields
    // an office with ID 1.
    f->ID = 1;
    f->Bezeichnung = p.text(2);
    // Relies on the default constructor of FinanzamtDTO having created the address object.
    f->Adresse->ID = AdresseDTO::FinanzamtAdresseID;
    f->Adresse->VereinID = pVereinID;
    return f;
}
