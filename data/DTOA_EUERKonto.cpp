/*
 * Converts EUERKontoDTO objects to and from table rows and XML records. The fields are listed by
 * hand in each of the four converters, so a new field has to be added to all of them and to the
 * constructor calls. Club-year and amount travel inside the DTO like the other fields. Writers
 * turn a null DTO into default values.
 */
#include "data/DTOA_EUERKonto.h"

#include "data/DTOA_Row.h"
#include "data/DTOA_Values.h"

using namespace DTOAValues;

std::shared_ptr<EUERKontoDTO> EUERKontoDTOA::toEUERKontoDTO(const TClientDataSet &row)
{
    using namespace DTOARow;
    // The arguments are positional, and several neighbours are plain integers: swapping ZEILE and
    // SPALTE, for example, would compile and silently exchange the values.
    return std::make_shared<EUERKontoDTO>(
        readText(row, "KENNZAHL"), readInt(row, "KURZKENNZAHL"), readInt(row, "ZEILE"),
        readInt(row, "SPALTE"), readText(row, "BEZEICHNUNG"), readText(row, "STEUER_TYPE"),
        readInt(row, "I_ZUORDNUNG"), readInt(row, "V_ZUORDNUNG"), readInt(row, "Z_ZUORDNUNG"),
        readInt(row, "W_ZUORDNUNG"), readInt(row, "RECHNUNG_WEISE"), readText(row, "GEGEN_KENNZAHL"),
        readFloat(row, "BETRAG"), readInt(row, "VEREIN_ID"));
}

void EUERKontoDTOA::toEUERKontoEO(const std::shared_ptr<EUERKontoDTO> &pKontoDTO, TClientDataSet &row)
{
    using namespace DTOARow;
    const EUERKontoDTO k = pKontoDTO ? *pKontoDTO : EUERKontoDTO();
    writeText(row, "KENNZAHL", k.Kennzahl);
    writeInt(row, "KURZKENNZAHL", k.KurzKennzahl);
    writeInt(row, "ZEILE", k.Zeile);
    writeInt(row, "SPALTE", k.Spalte);
    writeText(row, "BEZEICHNUNG", k.Bezeichnung);
    writeText(row, "STEUER_TYPE", k.SteuerType);
    writeInt(row, "I_ZUORDNUNG", k.IZuordnung);
    writeInt(row, "V_ZUORDNUNG", k.VZuordnung);
    writeInt(row, "Z_ZUORDNUNG", k.ZZuordnung);
    writeInt(row, "W_ZUORDNUNG", k.WZuordnung);
    writeInt(row, "RECHNUNG_WEISE", k.RechnungsWeise);
    writeText(row, "GEGEN_KENNZAHL", k.GegenKennzahl);
    writeFloat(row, "BETRAG", k.Betrag);
    // The club-year is taken from the DTO, as there is no separate parameter for it; callers must
    // set VereinId before writing.
    writeInt(row, "VEREIN_ID", k.VereinId);
}

void EUERKontoDTOA::toEUERKontoXMLNode(const std::shared_ptr<EUERKontoDTO> &pKontoDTO, QDomElement &x)
{
    const EUERKontoDTO k = pKontoDTO ? *pKontoDTO : EUERKontoDTO();
    appendText(x, "Kennzahl", k.Kennzahl);
    appendInt(x, "KurzKennzahl", k.KurzKennzahl);
    // Written ahead of Zeile and Spalte, unlike in the row. Reading is unaffected, because the
    // elements are looked up by name.
    appendText(x, "Bezeichnung", k.Bezeichnung);
    appendInt(x, "Zeile", k.Zeile);
    appendInt(x, "Spalte", k.Spalte);
    appendText(x, "SteuerType", k.SteuerType);
    appendInt(x, "IZuordnung", k.IZuordnung);
    appendInt(x, "VZuordnung", k.VZuordnung);
    appendInt(x, "ZZuordnung", k.ZZuordnung);
    appendInt(x, "WZuordnung", k.WZuordnung);
    // The element is spelled with a small w, unlike the member RechnungsWeise. XML names are
    // case-sensitive, so writer and reader must keep this same spelling.
    appendInt(x, "Rechnungsweise", k.RechnungsWeise);
    appendText(x, "GegenKennzahl", k.GegenKennzahl);
    appendFloat(x, "Betrag", k.Betrag);
    appendInt(x, "VereinID", k.VereinId);
}

std::shared_ptr<EUERKontoDTO> EUERKontoDTOA::toEUERKontoDTO(const QDomElement &x, int)
{
    // Follows the constructor's order, not that of the XML elements. The version parameter is
    // unnamed, so records of different versions are read alike.
    return std::make_shared<EUERKontoDTO>(
        xmlText(x, "Kennzahl"), xmlInt(x, "KurzKennzahl"), xmlInt(x, "Zeile"), xmlInt(x, "Spalte"),
        xmlText(x, "Bezeichnung"), xmlText(x, "SteuerType"), xmlInt(x, "IZuordnung"),
        xmlInt(x, "VZuordnung"), xmlInt(x, "ZZuordnung"), xmlInt(x, "WZuordnung"),
        xmlInt(x, "Rechnungsweise"), xmlText(x, "GegenKennzahl"), xmlFloat(x, "Betrag"),
        xmlInt(x, "VereinID"));
}
