/*
 * Converts addresses between AdresseDTO, ADRESSE rows and XML records, and extracts them from two
 * kinds of older text records. One table of text fields drives reading and writing for both rows
 * and XML, while ID and VereinID are handled separately as integers. The text records are read by
 * fixed positions, because each kind has its own layout.
 */
#include "data/DTOA_Adresse.h"

#include "data/DTOA_Row.h"
#include "data/DTOA_Values.h"

#include <limits>

using namespace DTOAValues;

namespace {

// Ties a table column and an XML element to one DTO member. Through the member pointer a single
// loop can reach whichever field an entry names, so a new entry in kTexts extends reading and
// writing of both formats at once.
struct AddressText
{
    const char *column;
    const char *element;
    QString AdresseDTO::*field;
};

// The text fields in the order of the row and of the backup record.
const AddressText kTexts[] = {
    {"STRASSE", "Strasse", &AdresseDTO::STRASSE},
    {"HAUSENUMMER", "HauseNummer", &AdresseDTO::HAUSENUMMER},
    {"HAUSENUMMER_ZUSATZ", "HauseNummerZusatz", &AdresseDTO::HAUSENUMMER_ZUSATZ},
    {"ANSCHRIFTEN_ZUSATZ", "AnschriftZusatz", &AdresseDTO::ANSCHRIFTEN_ZUSATZ},
    {"PLZ", "PLZ", &AdresseDTO::PLZ},
    {"ORT", "Ort", &AdresseDTO::ORT},
    {"AUSLAND_PLZ", "AuslandPLZ", &AdresseDTO::AUSLAND_PLZ},
    {"LAENDER_NAME", "LaenderName", &AdresseDTO::LAENDER_NAME},
    {"POSTFACH", "Postfach", &AdresseDTO::POSTFACH},
    {"POSTFACH_ORT", "PostfachOrt", &AdresseDTO::POSTFACH_ORT},
    {"POSTFACH_PLZ", "PostfachPLZ", &AdresseDTO::POSTFACH_PLZ},
    {"GROSSKUNDEN_PLZ", "GrosskundenPLZ", &AdresseDTO::GROSSKUNDEN_PLZ},
    {"TELEFON_VORWAHL", "TelefonVorwahl", &AdresseDTO::TELEFON_VORWAHL},
    {"TELEFON_NUMMER", "TelefonNummer", &AdresseDTO::TELEFON_NUMMER},
    {"FAX_VORWAHL", "FaxVorwahl", &AdresseDTO::FAX_VORWAHL},
    {"FAX_NUMMER", "FaxNummer", &AdresseDTO::FAX_NUMMER},
    {"EMAIL", "Email", &AdresseDTO::EMAIL},
    {"MOBILE_VORWAHL", "MobileVorwahl", &AdresseDTO::MOBILE_VORWAHL},
    {"MOBILE_NUMMER", "MobileNummer", &AdresseDTO::MOBILE_NUMMER},
    {"ICQ", "ICQ", &AdresseDTO::ICQ},
    {"SKYPE", "Skype", &AdresseDTO::SKYPE},
    {"MSN", "MSN", &AdresseDTO::MSN},
    {"AIM", "AIM", &AdresseDTO::AIM},
    {"JABBER", "Jabber", &AdresseDTO::JABBER},
    {"HOMEPAGE", "Homepage", &AdresseDTO::HOMEPAGE},
};

} // namespace

std::shared_ptr<AdresseDTO> AdresseDTOA::toAdresseDTO(const TClientDataSet &pAdresseEO)
{
    auto result = std::make_shared<AdresseDTO>();
    result->ID = DTOARow::readInt(pAdresseEO, "ID");
    for (const AddressText &t : kTexts)
        (*result).*(t.field) = DTOARow::readText(pAdresseEO, t.column);
    result->VereinID = DTOARow::readInt(pAdresseEO, "VEREIN_ID");
    return result;
}

void AdresseDTOA::toAdresseEO(int pVereinID, const std::shared_ptr<AdresseDTO> &pAdresseDTO,
                              TClientDataSet &pAdresseEO)
{
    // Working on a copy lets a null DTO fill the row with default values instead of being
    // dereferenced.
    const AdresseDTO a = pAdresseDTO ? *pAdresseDTO : AdresseDTO();
    DTOARow::writeInt(pAdresseEO, "ID", a.ID);
    for (const AddressText &t : kTexts)
        DTOARow::writeText(pAdresseEO, t.column, a.*(t.field));
    // The club-year comes from the parameter and a.VereinID is ignored, so an address can be
    // stored under a club-year other than the one it was loaded from.
    DTOARow::writeInt(pAdresseEO, "VEREIN_ID", pVereinID);
    DTOARow::touchLastUpdate(pAdresseEO);
}

void AdresseDTOA::toAdresseEO(const std::shared_ptr<AdresseDTO> &pAdresseDTO, TClientDataSet &pAdresseEO)
{
    // A null DTO has no club-year to offer, so 0 is passed on.
    toAdresseEO(pAdresseDTO ? pAdresseDTO->VereinID : 0, pAdresseDTO, pAdresseEO);
}

void AdresseDTOA::toAdresseXMLNode(const std::shared_ptr<AdresseDTO> &pAdresseDTO, QDomElement &pXMLNode)
{
    const AdresseDTO a = pAdresseDTO ? *pAdresseDTO : AdresseDTO();
    appendInt(pXMLNode, "ID", a.ID);
    // The order of kTexts fixes the order of the elements in the record, between ID and VereinID.
    for (const AddressText &t : kTexts)
        appendText(pXMLNode, t.element, a.*(t.field));
    appendInt(pXMLNode, "VereinID", a.VereinID);
}

std::shared_ptr<AdresseDTO> AdresseDTOA::toAdresseDTO(const QDomElement &pXMLNode, int)
{
    auto result = std::make_shared<AdresseDTO>();
    // Only the ID gets an explicit fallback of -1.
    result->ID = xmlInt(pXMLNode, "ID", -1);
    for (const AddressText &t : kTexts)
        (*result).*(t.field) = xmlText(pXMLNode, t.element);
    result->VereinID = xmlInt(pXMLNode, "VereinID");
    return result;
}

std::shared_ptr<AdresseDTO> AdresseDTOA::toAdresseDTO(int pVereinID, const QString &pString,
                                                      int pAddresseArt)
{
    const RecordPieces s(pString);
    if (pAddresseArt == ArtVerein) {
        auto result = std::make_shared<AdresseDTO>();
        // The ID is a constant and not taken from the record. Town precedes postcode here (pieces
        // 4 and 5), whereas the donor record below has them the other way round.
        result->ID = AdresseDTO::VereinAdresseID;
        result->STRASSE = s.text(3);
        result->ORT = s.text(4);
        result->PLZ = s.text(5);
        result->VereinID = pVereinID;
        return result;
    }
    if (pAddresseArt == ArtSpender) {
        const int spenderID = s.integerStrict(0);
        // The upper bound keeps the addition of 3 from overflowing. With a 32-bit int the largest
        // accepted donor ID is 2147483644, which becomes 2147483647; donor 1 becomes address 4.
        if (spenderID < 1 || spenderID > std::numeric_limits<int>::max() - 3)
            throw EConvertError(
                QStringLiteral("Die Spender-ID '%1' ergibt keine gültige Adress-ID").arg(s.text(0)));
        auto result = std::make_shared<AdresseDTO>();
        result->ID = spenderID + 3;
        result->STRASSE = s.text(4);
        result->PLZ = s.text(5);
        result->ORT = s.text(6);
        result->TELEFON_NUMMER = s.text(7);
        result->FAX_NUMMER = s.text(8);
        result->EMAIL = s.text(9);
        result->MOBILE_NUMMER = s.text(10);
        result->ICQ = s.text(11);
        result->SKYPE = s.text(12);
        result->JABBER = s.text(13);
        result->HOMEPAGE = s.text(14);
        return result;
    }
    return nullptr;
}
