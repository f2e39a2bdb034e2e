/*
 * Converts a club-year between its table row, its in-memory object and the backup element. The row
 * side handles the club's own columns and refers to type and address by ID, which reading resolves
 * through lookups supplied by the caller. The backup side nests the complete inner records and
 * leaves each to its own converter, passing the file version on when reading. Files below version
 * 15 need some master data fields filled in from club level afterwards.
 */
#include "data/DTOA_Verein.h"

#include "common/QVRUtils.h"
#include "data/DTOA_Adresse.h"
#include "data/DTOA_Berater.h"
#include "data/DTOA_Finanzamt.h"
#include "data/DTOA_Freistellungsbescheinigung.h"
#include "data/DTOA_Row.h"
#include "data/DTOA_Stammdaten.h"
#include "data/DTOA_Values.h"
#include "data/DTOA_VereinType.h"
#include "data/DTOA_Vorsitzende.h"

using namespace DTOAValues;

std::shared_ptr<VereinDTO> VereinDTOA::toVereinDTO(const TClientDataSet &row,
                                                   const VereinTypeLookup &pTypeLookup,
                                                   const AdresseLookup &pAdresseLookup)
{
    using namespace DTOARow;
    auto v = std::make_shared<VereinDTO>();
    v->ID = readInt(row, "ID");
    v->Name = readText(row, "NAME");
    v->Nummer = readText(row, "NUMMER");
    v->RegisterJahr = readInt(row, "REGISTER_JAHR");
    v->Importiert = readInt(row, "IMPORTIERT");

    const int typeID = readInt(row, "VEREIN_TYPE_ID");
    if (typeID != -1) {
        // An empty std::function must not be called, as that throws std::bad_function_call; a
        // missing lookup therefore counts as one that found nothing.
        std::shared_ptr<VereinTypeDTO> type = pTypeLookup ? pTypeLookup(typeID) : nullptr;
        // The fresh object keeps the ID, so toVereinEO later writes the reference back unchanged:
        // type ID 7 without a lookup becomes a type with ID 7 and empty text, and 7 is stored
        // again.
        v->VereinType = type ? type : std::make_shared<VereinTypeDTO>(typeID, QString());
    }
    const int adresseID = readInt(row, "ADRESSE_ID");
    if (adresseID != -1) {
        std::shared_ptr<AdresseDTO> adresse = pAdresseLookup ? pAdresseLookup(v->ID, adresseID) : nullptr;
        if (!adresse) {
            adresse = std::make_shared<AdresseDTO>();
            adresse->ID = adresseID;
            adresse->VereinID = v->ID;
        }
        v->Adresse = adresse;
    }
    return v;
}

void VereinDTOA::toVereinEO(const std::shared_ptr<VereinDTO> &pVereinDTO, TClientDataSet &row)
{
    using namespace DTOARow;
    // A null object is treated as a default-constructed one. The copy shares its inner objects
    // with the original, because only the pointers are copied.
    const VereinDTO v = pVereinDTO ? *pVereinDTO : VereinDTO();
    writeInt(row, "ID", v.ID);
    writeText(row, "NAME", v.Name);
    writeText(row, "NUMMER", v.Nummer);
    writeInt(row, "REGISTER_JAHR", v.RegisterJahr);
    // Only the references go into the row, with -1 for none, the value toVereinDTO leaves
    // unresolved; the type's text and the address fields are not written here.
    writeInt(row, "VEREIN_TYPE_ID", v.VereinType ? v.VereinType->ID : -1);
    writeInt(row, "ADRESSE_ID", v.Adresse ? v.Adresse->ID : -1);
    writeInt(row, "IMPORTIERT", v.Importiert);
}

void VereinDTOA::toVereinXMLNode(const std::shared_ptr<VereinDTO> &pVereinDTO, QDomElement &x)
{
    const VereinDTO v = pVereinDTO ? *pVereinDTO : VereinDTO();
    appendInt(x, "ID", v.ID);
    appendText(x, "Name", v.Name);
    appendText(x, "Nummer", v.Nummer);
    appendInt(x, "RegisterJahr", v.RegisterJahr);
    appendInt(x, "Importiert", v.Importiert);
    // The program version and file version are not read back below; toVereinDTO relies on pVersion
    // from its caller.
    appendText(x, "Version", QVRUtils::GetProgramVersion());
    appendInt(x, "DateiVersion", DateiVersion);
    QDomElement type = appendRecord(x, "VereinType");
    VereinTypeDTOA::toVereinTypeXMLNode(v.VereinType, type);
    QDomElement finanzamt = appendRecord(x, "Finanzamt");
    FinanzamtDTOA::toFinanzamtXMLNode(v.Finanzamt, finanzamt);
    QDomElement vorsitzende = appendRecord(x, "Vorsitzend");
    VorsitzendeDTOA::toVorsitzendeXMLNode(v.Vorsetzende, vorsitzende);
    QDomElement stammdaten = appendRecord(x, "Stammdaten");
    StammdatenDTOA::toStammdateXMLNode(v.Stammdaten, stammdaten);
    QDomElement berater = appendRecord(x, "Berater");
    BeraterDTOA::toBeraterXMLNode(v.Berater, berater);
    QDomElement adresse = appendRecord(x, "Adresse");
    AdresseDTOA::toAdresseXMLNode(v.Adresse, adresse);
}

std::shared_ptr<VereinDTO> VereinDTOA::toVereinDTO(const QDomElement &x, int pVersion)
{
    auto type = VereinTypeDTOA::toVereinTypeDTO(x.firstChildElement("VereinType"), pVersion);
    auto finanzamt = FinanzamtDTOA::toFinanzamtDTO(x.firstChildElement("Finanzamt"), pVersion);
    auto vorsitzende = VorsitzendeDTOA::toVorsitzendeDTO(x.firstChildElement("Vorsitzend"), pVersion);
    auto stammdaten = StammdatenDTOA::toStammdatenDTO(x.firstChildElement("Stammdaten"), pVersion);
    auto berater = BeraterDTOA::toBeraterDTO(x.firstChildElement("Berater"), pVersion);
    auto adresse = AdresseDTOA::toAdresseDTO(x.firstChildElement("Adresse"), pVersion);

    if (pVersion < 15) {
        // Early files kept the exemption notice and the filing tax number
        // at club level.
        auto frei = FreistellungsbescheinigungDTOA::toFreistellungsbescheinigungDTO(
            x.firstChildElement("Freistellungsbescheinigung"), pVersion);
        // Must follow the Stammdaten conversion, whose values are replaced here. Version 14 still
        // takes these four fields from club level, while version 15 keeps what the Stammdaten
        // converter returned.
        stammdaten->FreistellungErstelltAm = frei->ErstelltAm;
        stammdaten->FreistellungGueltigtAb = frei->GueltigtAb;
        stammdaten->FreistellungGueltigtFor = frei->GueltigtFor;
        stammdaten->ElsterSteuerNummer = xmlText(x, "ElsterSteuernummer");
    }

    // A missing ID reads as -1, unlike RegisterJahr and Importiert, which fall back to 0.
    return std::make_shared<VereinDTO>(xmlInt(x, "ID", -1), xmlText(x, "Name"), xmlText(x, "Nummer"),
                                       xmlInt(x, "RegisterJahr"), type, xmlInt(x, "Importiert"),
                                       vorsitzende, finanzamt, stammdaten, berater, adresse);
}
