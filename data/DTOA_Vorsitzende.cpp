/*
 * Converts a chairman between the table row, the backup element and the older "|||" record, and
 * builds a one-line text that includes the address. On the row side the address is a bare ID,
 * while the backup nests it in full and the older record supplies its fields directly. Row and
 * backup writers treat a null object as a default one, so the full set of fields is written even
 * then.
 */
#include "data/DTOA_Vorsitzende.h"

#include "data/DTOA_Adresse.h"
#include "data/DTOA_Row.h"
#include "data/DTOA_Values.h"

using namespace DTOAValues;

QString VorsitzendeDTOA::titel(int pGeschlecht)
{
    switch (pGeschlecht) {
    case 0: return QStringLiteral("Vorsitzende");
    case 1: return QStringLiteral("Vorsitzender");
    case 2: return QStringLiteral("Geschäftsführerin");
    case 3: return QStringLiteral("Geschäftsführer");
    case 4: return QStringLiteral("Frau");
    case 5: return QStringLiteral("Herr");
    default: return QStringLiteral("Frau");
    }
}

std::shared_ptr<VorsitzendeDTO> VorsitzendeDTOA::toVorsitzendeDTO(const TClientDataSet &row)
{
    using namespace DTOARow;
    auto adresse = std::make_shared<AdresseDTO>();
    adresse->ID = readInt(row, "ADRESSE_ID");
    return std::make_shared<VorsitzendeDTO>(
        readInt(row, "ID"), readInt(row, "GESCHLECHT"), readText(row, "NAME_VORSATZ"),
        readText(row, "NAME_ZUSATZ"), readText(row, "NAME"), readText(row, "VORNAME"),
        readDate(row, "GEBURTSDATUM"), adresse);
}

void VorsitzendeDTOA::toVorsitzendeEO(int pVereinID,
                                      const std::shared_ptr<VorsitzendeDTO> &pVorsitzendeDTO,
                                      TClientDataSet &row)
{
    using namespace DTOARow;
    const VorsitzendeDTO v = pVorsitzendeDTO ? *pVorsitzendeDTO : VorsitzendeDTO();
    writeInt(row, "ID", v.ID);
    writeInt(row, "GESCHLECHT", v.Geschlecht);
    writeText(row, "NAME_VORSATZ", v.NameVorsatz);
    writeText(row, "NAME_ZUSATZ", v.NameZusatz);
    writeText(row, "NAME", v.Name);
    writeText(row, "VORNAME", v.Vorname);
    writeDate(row, "GEBURTSDATUM", v.Geburtsdatum);
    writeInt(row, "ADRESSE_ID", v.Adresse ? v.Adresse->ID : -1);
    // The club comes from the parameter, since reading a row does not carry VEREIN_ID into the
    // object.
    writeInt(row, "VEREIN_ID", pVereinID);
    touchLastUpdate(row);
}

void VorsitzendeDTOA::toVorsitzendeXMLNode(const std::shared_ptr<VorsitzendeDTO> &pVorsitzendeDTO,
                                           QDomElement &x)
{
    const VorsitzendeDTO v = pVorsitzendeDTO ? *pVorsitzendeDTO : VorsitzendeDTO();
    appendInt(x, "ID", v.ID);
    appendInt(x, "Geschlecht", v.Geschlecht);
    appendText(x, "NameVorsatz", v.NameVorsatz);
    appendText(x, "NameZusatz", v.NameZusatz);
    appendText(x, "Name", v.Name);
    appendText(x, "Vorname", v.Vorname);
    appendDate(x, "Geburtsdatum", v.Geburtsdatum);
    QDomElement adresse = appendRecord(x, "Adresse");
    AdresseDTOA::toAdresseXMLNode(v.Adresse, adresse);
}

std::shared_ptr<VorsitzendeDTO> VorsitzendeDTOA::toVorsitzendeDTO(const QDomElement &x, int pVersion)
{
    // The code is read first because older files derive the title from it: version 19 with code 1
    // gives "Vorsitzender", whereas version 20 takes the NameVorsatz text as it stands.
    const int geschlecht = xmlInt(x, "Geschlecht");
    // Files below version 20 kept the title only as the code.
    const QString vorsatz = pVersion < 20 ? titel(geschlecht) : xmlText(x, "NameVorsatz");
    return std::make_shared<VorsitzendeDTO>(
        xmlInt(x, "ID"), geschlecht, vorsatz, xmlText(x, "NameZusatz"), xmlText(x, "Name"),
        xmlText(x, "Vorname"), xmlDate(x, "Geburtsdatum"),
        AdresseDTOA::toAdresseDTO(x.firstChildElement("Adresse"), pVersion));
}

std::shared_ptr<VorsitzendeDTO> VorsitzendeDTOA::toVorsitzendeDTO(int pVereinID,
                                                                  const QString &pStammdatenString)
{
    // The record needs at least 15 pieces, since index 14 is read; a shorter one raises
    // EListError. Pieces 1 to 5 are not used here.
    const RecordPieces p(pStammdatenString);
    auto v = std::make_shared<VorsitzendeDTO>();
    // Without a valid ID the record is refused with EConvertError, while an unreadable Geschlecht
    // just becomes 0.
    v->ID = p.integerStrict(0);
    v->Geschlecht = p.integer(6);
    v->Name = p.text(7);
    v->Vorname = p.text(8);
    v->Adresse->STRASSE = p.text(9);
    v->Adresse->ORT = p.text(10);
    v->Adresse->PLZ = p.text(11);
    v->Adresse->TELEFON_NUMMER = p.text(12);
    v->Adresse->FAX_NUMMER = p.text(13);
    v->Adresse->EMAIL = p.text(14);
    // No piece supplies an address ID, so the chairman's fixed one is set, together with the
    // caller's club ID.
    v->Adresse->ID = AdresseDTO::VorsitzendeAdresseID;
    v->Adresse->VereinID = pVereinID;
    return v;
}

QString VorsitzendeDTOA::toVorsitzendeString(const std::shared_ptr<VorsitzendeDTO> &pVorsitzendeDTO)
{
    const VorsitzendeDTO v = pVorsitzendeDTO ? *pVorsitzendeDTO : VorsitzendeDTO();
    const AdresseDTO a = v.Adresse ? *v.Adresse : AdresseDTO();
    const QString sep = QStringLiteral("; ");
    // Empty parts keep their separators, so the order of the nine parts stays fixed: title and
    // name, street, house number, its suffix, postcode, town, country, phone, mail. Prefix 030 and
    // number 123 read "030/123"; with both empty the phone part is just "/".
    return v.NameVorsatz + QLatin1Char(' ') + v.Name + sep + a.STRASSE + sep + a.HAUSENUMMER + sep
           + a.HAUSENUMMER_ZUSATZ + sep + a.PLZ + sep + a.ORT + sep + a.LAENDER_NAME + sep
           + a.TELEFON_VORWAHL + QLatin1Char('/') + a.TELEFON_NUMMER + sep + a.EMAIL;
}
