#include "data/DTOA_Stammdaten.h"

#include "data/DTOA_Row.h"
#include "data/DTOA_Values.h"
#include "platform/system/PinProtection.h"

using namespace DTOAValues;

namespace {

// The clear PIN of a stored value, empty when it cannot be opened.
GuardedPin clearPin(const QString &stored)
{
    return PinProtection::unprotect(stored).value_or(GuardedPin());
}

} // namespace

std::shared_ptr<StammdatenDTO> StammdatenDTOA::toStammdatenDTO(const TClientDataSet &row)
{
    using namespace DTOARow;
    auto s = std::make_shared<StammdatenDTO>();
    s->ID = readInt(row, "ID");
    s->SteuerNummer = readText(row, "STEUERNUMMER");
    s->ElsterSteuerNummer = readText(row, "ELSTERSTEUERNUMMER");
    s->ErstelltAm = readDate(row, "ERSTELLT_AM");
    s->ErstelltVom = readText(row, "ERSTELLT_VOM");
    s->IProzent = readFloat(row, "I_PROZENT");
    s->VProzent = readFloat(row, "V_PROZENT");
    s->WProzent = readFloat(row, "W_PROZENT");
    s->ZProzent = readFloat(row, "Z_PROZENT");
    s->IsIAbzugfaehig = readInt(row, "IS_I_ABZUGFAEHIG");
    s->IsVAbzugfaehig = readInt(row, "IS_V_ABZUGFAEHIG");
    s->IsZAbzugfaehig = readInt(row, "IS_Z_ABZUGFAEHIG");
    s->FreistellungErstelltAm = readDate(row, "FREISTELLUNG_ERSTELLT_AM");
    s->FreistellungGueltigtAb = readDate(row, "FREISTELLUNG_GUELTIGT_AB");
    s->FreistellungGueltigtFor = readText(row, "GUELTIGT_FOR");
    s->UStIdNr = readText(row, "UST_ID_NR");
    s->IsPauschal = readInt(row, "IS_PAUSCHAL");
    s->Vereinszweck = readText(row, "VEREINSZWECK");
    s->ElsterZertifikatPfad = readText(row, "ZERTIFIKAT_PFAD");
    s->IsZertifikatPinSpeihert = readInt(row, "IS_ZERTIFIKAT_PIN_SPEICHERT");
    const QString storedPin = readText(row, "ZERTIFIKAT_PASSWORT");
    s->ElsterZertifikatPasswort = s->IsZertifikatPinSpeihert == 1 ? clearPin(storedPin) : GuardedPin();
    s->IsEuerIZugeordnet = readInt(row, "IS_EUER_I_ZUGEORDNET");
    s->IsEuerVZugeordnet = readInt(row, "IS_EUER_V_ZUGEORDNET");
    s->IsEuerZZugeordnet = readInt(row, "IS_EUER_Z_ZUGEORDNET");
    s->IsEuerWZugeordnet = readInt(row, "IS_EUER_W_ZUGEORDNET");
    const int rechtsform = readInt(row, "RECHTSFORM_ID");
    s->RechtsformId = rechtsform == 0 ? 83 : rechtsform;
    const int einkunftsart = readInt(row, "EINKUNFTSART");
    s->Einkunftsart = einkunftsart == 0 ? 2 : einkunftsart;
    const int inhaber = readInt(row, "BETRIEBSINHABER");
    s->BetriebsInhaber = inhaber == 0 ? 1 : inhaber;
    return s;
}

void StammdatenDTOA::toStammdatenEO(int pVereinID, const std::shared_ptr<StammdatenDTO> &pStammdatenDTO,
                                    TClientDataSet &row)
{
    using namespace DTOARow;
    const StammdatenDTO s = pStammdatenDTO ? *pStammdatenDTO : StammdatenDTO();
    writeInt(row, "ID", s.ID);
    writeText(row, "STEUERNUMMER", s.SteuerNummer);
    writeText(row, "ELSTERSTEUERNUMMER", s.ElsterSteuerNummer);
    writeDate(row, "ERSTELLT_AM", s.ErstelltAm);
    writeText(row, "ERSTELLT_VOM", s.ErstelltVom);
    writeFloat(row, "I_PROZENT", s.IProzent);
    writeFloat(row, "V_PROZENT", s.VProzent);
    writeFloat(row, "W_PROZENT", s.WProzent);
    writeFloat(row, "Z_PROZENT", s.ZProzent);
    writeInt(row, "IS_I_ABZUGFAEHIG", s.IsIAbzugfaehig);
    writeInt(row, "IS_V_ABZUGFAEHIG", s.IsVAbzugfaehig);
    writeInt(row, "IS_Z_ABZUGFAEHIG", s.IsZAbzugfaehig);
    writeDate(row, "FREISTELLUNG_ERSTELLT_AM", s.FreistellungErstelltAm);
    writeDate(row, "FREISTELLUNG_GUELTIGT_AB", s.FreistellungGueltigtAb);
    writeText(row, "GUELTIGT_FOR", s.FreistellungGueltigtFor);
    writeText(row, "UST_ID_NR", s.UStIdNr);
    writeInt(row, "IS_PAUSCHAL", s.IsPauschal);
    writeText(row, "VEREINSZWECK", s.Vereinszweck);
    writeText(row, "ZERTIFIKAT_PFAD", s.ElsterZertifikatPfad);
    writeText(row, "ZERTIFIKAT_PASSWORT", s.IsZertifikatPinSpeihert == 1
                                              ? PinProtection::protect(s.ElsterZertifikatPasswort)
                                              : QString());
    writeInt(row, "IS_ZERTIFIKAT_PIN_SPEICHERT", s.IsZertifikatPinSpeihert);
    writeInt(row, "IS_EUER_I_ZUGEORDNET", s.IsEuerIZugeordnet);
    writeInt(row, "IS_EUER_V_ZUGEORDNET", s.IsEuerVZugeordnet);
    writeInt(row, "IS_EUER_Z_ZUGEORDNET", s.IsEuerZZugeordnet);
    writeInt(row, "IS_EUER_W_ZUGEORDNET", s.IsEuerWZugeordnet);
    // 0 stands for "not chosen" and is read as the default; the row gets the
    // default itself, so that it matches what every reader (and a backup) sees.
    writeInt(row, "RECHTSFORM_ID", s.RechtsformId == 0 ? 83 : s.RechtsformId);
    writeInt(row, "EINKUNFTSART", s.Einkunftsart == 0 ? 2 : s.Einkunftsart);
    writeInt(row, "BETRIEBSINHABER", s.BetriebsInhaber == 0 ? 1 : s.BetriebsInhaber);
    writeInt(row, "VEREIN_ID", pVereinID);
    touchLastUpdate(row);
}

void StammdatenDTOA::toStammdateXMLNode(const std::shared_ptr<StammdatenDTO> &pStammdatenDTO,
                                        QDomElement &x)
{
    const StammdatenDTO s = pStammdatenDTO ? *pStammdatenDTO : StammdatenDTO();
    appendInt(x, "ID", s.ID);
    appendText(x, "Steuernummer", s.SteuerNummer);
    appendText(x, "ElsterSteuernummer", s.ElsterSteuerNummer);
    appendDate(x, "ErstelltAm", s.ErstelltAm);
    appendText(x, "ErstelltVom", s.ErstelltVom);
    appendFloat(x, "IProzent", s.IProzent);
    appendFloat(x, "VProzent", s.VProzent);
    appendFloat(x, "ZProzent", s.ZProzent);
    appendFloat(x, "WProzent", s.WProzent);
    appendInt(x, "IsIAbzugfaehig", s.IsIAbzugfaehig);
    appendInt(x, "IsZAbzugfaehig", s.IsZAbzugfaehig);
    appendInt(x, "IsVAbzugfaehig", s.IsVAbzugfaehig);
    appendDate(x, "FreistellungErstelltAm", s.FreistellungErstelltAm);
    appendDate(x, "FreistellungGueltigtAb", s.FreistellungGueltigtAb);
    appendText(x, "FreistellungGueltigtFor", s.FreistellungGueltigtFor);
    appendText(x, "UStIdNr", s.UStIdNr);
    appendInt(x, "ISPauschal", s.IsPauschal);
    appendText(x, "Vereinszweck", s.Vereinszweck);
    appendText(x, "ElsterZertifikatPfad", s.ElsterZertifikatPfad);
    appendText(x, "ElsterZertifikatPasswort", QString()); // a backup never holds the PIN
    appendInt(x, "RechtsformID", s.RechtsformId);
    appendInt(x, "Einkunftsart", s.Einkunftsart);
    appendInt(x, "Betriebsinhaber", s.BetriebsInhaber);
    appendInt(x, "IsZertifikatPinSpeichert", s.IsZertifikatPinSpeihert);
    appendInt(x, "IsEuerIZugeordnet", s.IsEuerIZugeordnet);
    appendInt(x, "IsEuerVZugeordnet", s.IsEuerVZugeordnet);
    appendInt(x, "IsEuerZZugeordnet", s.IsEuerZZugeordnet);
    appendInt(x, "IsEuerWZugeordnet", s.IsEuerWZugeordnet);
}

std::shared_ptr<StammdatenDTO> StammdatenDTOA::toStammdatenDTO(const QDomElement &x, int pVersion)
{
    const int id = xmlInt(x, "ID");
    const QString steuerNummer = xmlText(x, "Steuernummer");
    const QString elsterSteuerNummer = xmlText(x, "ElsterSteuernummer");
    const QVRFormat::TDateTime erstelltAm = xmlDate(x, "ErstelltAm");
    const QString erstelltVom = xmlText(x, "ErstelltVom");
    const double iProzent = xmlFloat(x, "IProzent");
    const double vProzent = xmlFloat(x, "VProzent");
    const double zProzent = xmlFloat(x, "ZProzent");
    const double wProzent = xmlFloat(x, "WProzent");
    const int isZ = xmlInt(x, "IsZAbzugfaehig");
    const int isV = xmlInt(x, "IsVAbzugfaehig");
    const int isI = pVersion > 15 ? xmlInt(x, "IsIAbzugfaehig") : 0;
    const QVRFormat::TDateTime freiAm = xmlDate(x, "FreistellungErstelltAm");
    const QVRFormat::TDateTime freiAb = xmlDate(x, "FreistellungGueltigtAb");
    const QString freiFor = xmlText(x, "FreistellungGueltigtFor");
    const QString ustIdNr = pVersion > 15 ? xmlText(x, "UStIdNr") : QString();
    const int pauschal = pVersion > 18 ? xmlInt(x, "ISPauschal") : 0;
    const QString zweck = pVersion > 19 ? xmlText(x, "Vereinszweck") : QString();
    const QString pfad = pVersion > 23 ? xmlText(x, "ElsterZertifikatPfad") : QString();
    const QString pin = pVersion > 23 ? xmlText(x, "ElsterZertifikatPasswort") : QString();
    const int rechtsform = pVersion > 25 ? xmlInt(x, "RechtsformID") : 12;
    const int einkunftsart = pVersion > 31 ? xmlInt(x, "Einkunftsart") : 2;
    const int inhaber = pVersion > 31 ? xmlInt(x, "Betriebsinhaber") : 1;
    const bool v28 = pVersion >= 28;
    const int pinKept = v28 ? xmlInt(x, "IsZertifikatPinSpeichert") : 1;
    const int euerI = v28 ? xmlInt(x, "IsEuerIZugeordnet") : 1;
    const int euerV = v28 ? xmlInt(x, "IsEuerVZugeordnet") : 1;
    const int euerZ = v28 ? xmlInt(x, "IsEuerZZugeordnet") : 1;
    const int euerW = v28 ? xmlInt(x, "IsEuerWZugeordnet") : 1;
    // Files of earlier versions may hold the PIN; it is kept only when asked for.
    const GuardedPin keptPin = pinKept == 1 ? clearPin(pin) : GuardedPin();
    return std::make_shared<StammdatenDTO>(id, steuerNummer, elsterSteuerNummer, erstelltAm,
                                           erstelltVom, iProzent, vProzent, zProzent, wProzent,
                                           isI, isZ, isV, freiAm, freiAb, freiFor, ustIdNr,
                                           pauschal, zweck, pfad, keptPin, rechtsform,
                                           einkunftsart, inhaber, pinKept, euerI, euerV, euerZ,
                                           euerW);
}

std::shared_ptr<StammdatenDTO> StammdatenDTOA::toStammdatenDTO(int, const QString &pStammdatenString)
{
    const RecordPieces p(pStammdatenString);
    auto s = std::make_shared<StammdatenDTO>();
    s->ID = p.integerStrict(0);
    s->SteuerNummer = p.text(1);
    s->ErstelltAm = p.date(15);
    s->ErstelltVom = p.text(16);
    s->FreistellungErstelltAm = p.date(17);
    s->FreistellungGueltigtAb = p.date(17);
    s->FreistellungGueltigtFor = p.text(18);
    s->IProzent = p.number(19);
    s->VProzent = p.number(20);
    s->ZProzent = p.number(21);
    s->WProzent = p.number(22);
    s->IsZAbzugfaehig = p.integer(23);
    s->IsVAbzugfaehig = p.integer(24);
    s->IsIAbzugfaehig = 0;
    s->IsPauschal = 0;
    s->RechtsformId = 12;
    s->Einkunftsart = 2;
    s->BetriebsInhaber = 1;
    s->IsZertifikatPinSpeihert = 1;
    s->IsEuerIZugeordnet = 1;
    s->IsEuerVZugeordnet = 1;
    s->IsEuerZZugeordnet = 1;
    s->IsEuerWZugeordnet = 1;
    return s;
}
