#pragma once

#include "data/DTO_Verein.h"

#include <QDomElement>

#include <functional>
#include <memory>

class TClientDataSet;

// Club-year: VEREIN row and the backup record "Verein" with its inner records.
class VereinDTOA
{
public:
    VereinDTOA() = delete;

    // Lookups of the referenced club type and address (the data-access
    // objects supply them); either may return nullptr.
    using VereinTypeLookup = std::function<std::shared_ptr<VereinTypeDTO>(int pVereinTypeID)>;
    using AdresseLookup = std::function<std::shared_ptr<AdresseDTO>(int pVereinID, int pAdresseID)>;

    // Row to object. VEREIN_TYPE_ID and ADRESSE_ID other than -1 are resolved
    // through the lookups; when a lookup is missing or finds nothing, the
    // object gets a fresh type or address carrying the row's ID, never none.
    // Chairman, tax office, master data and adviser stay fresh objects.
    static std::shared_ptr<VereinDTO> toVereinDTO(const TClientDataSet &pVereinEO,
                                                  const VereinTypeLookup &pTypeLookup = {},
                                                  const AdresseLookup &pAdresseLookup = {});
    // Writes ID, NAME, NUMMER, REGISTER_JAHR, VEREIN_TYPE_ID, ADRESSE_ID, IMPORTIERT.
    static void toVereinEO(const std::shared_ptr<VereinDTO> &pVereinDTO, TClientDataSet &pVereinEO);

    static void toVereinXMLNode(const std::shared_ptr<VereinDTO> &pVereinDTO, QDomElement &pXMLNode);
    static std::shared_ptr<VereinDTO> toVereinDTO(const QDomElement &pXMLNode, int pVersion);

    // File format version written into every backup.
    static constexpr int DateiVersion = 32;
};
