/*
 * Checks, without a database, the text forms that records take in a backup, and the defaults and
 * containers of the data objects. The first tests feed tables of inputs to the DTOAValues
 * functions, covering what is written, what is read back and what is refused. elementsOf() then
 * runs a record writer on a blank element and reduces the result to its child names, which fixes
 * the names and their order for each record type listed. The last tests look at fresh objects, the
 * map index and the keyed list. The tests share no state and can run in any order.
 */
#include "DTOSamples.h"

#include "data/DTOA_Abrechnung.h"
#include "data/DTOA_Adresse.h"
#include "data/DTOA_Berater.h"
#include "data/DTOA_Finanzamt.h"
#include "data/DTOA_Vorsitzende.h"
#include "data/DTOA_Buchung.h"
#include "data/DTOA_EUERKonto.h"
#include "data/DTOA_EUERKontoMap.h"
#include "data/DTOA_Inventar.h"
#include "data/DTOA_InventarKonto.h"
#include "data/DTOA_Konto.h"
#include "data/DTOA_Kostenstelle.h"
#include "data/DTOA_Planung.h"
#include "data/DTOA_SpendQuittung.h"
#include "data/DTOA_Spender.h"
#include "data/DTOA_Stammdaten.h"
#include "data/DTOA_Values.h"
#include "data/DTOA_Verein.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace DTOSamples;
using namespace DTOAValues;

namespace {

// The result is a day count whose fraction is the time of day: 13:45:10 is 49510 of 86400 seconds,
// so about 0.573 is added to the day number.
QVRFormat::TDateTime at(int y, int m, int d, int hh, int mm, int ss)
{
    return QVRFormat::fromQDateTime(QDateTime(QDate(y, m, d), QTime(hh, mm, ss)));
}

// Lists the direct child elements in document order. A nested record such as an address counts as
// one name, and its own fields do not appear.
QStringList childNames(const QDomElement &e)
{
    QStringList names;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        names << c.tagName();
    return names;
}

// Ptr is deduced from the object and from the writer, so the two must name exactly the same shared
// pointer type. The writer fills the element in place, and the names are copied out before the
// local document ends.
template <typename Ptr>
QStringList elementsOf(const Ptr &object, void (*writer)(const Ptr &, QDomElement &))
{
    QDomDocument doc;
    QDomElement e = doc.createElement("R");
    doc.appendChild(e);
    writer(object, e);
    return childNames(e);
}

} // namespace

TEST(DTOAValueForms, NumbersAreWrittenInTheGeneralGermanForm)
{
    // The decimal mark is a comma and thousands are not grouped. The form changes below 0.00001:
    // that value is still written out as 0,00001, while 0.0000099 becomes 9,9E-6, with no padding
    // zero in the exponent.
    const struct { double value; const char *text; } cases[] = {
        {1234.5, "1234,5"}, {19, "19"}, {-0.07, "-0,07"}, {0, "0"}, {0.1, "0,1"},
        {899.99, "899,99"}, {-1234.5, "-1234,5"}, {0.000001, "1E-6"}, {7.5, "7,5"},
        {0.00001, "0,00001"}, {0.00005, "0,00005"}, {0.0000099, "9,9E-6"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(floatText(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(DTOAValueForms, DatesAreWrittenWithTimeOnlyWhenNotMidnight)
{
    // A time of midnight is left out, and so is the date when the day number is 0. With both at
    // zero the time is still written, so an empty date gives 00:00:00 and not an empty text.
    const struct { QVRFormat::TDateTime value; const char *text; } cases[] = {
        {day(2015, 1, 1), "01.01.2015"},
        {at(2015, 3, 1, 13, 45, 10), "01.03.2015 13:45:10"},
        {0.0, "00:00:00"},   // no date
        {0.5, "12:00:00"},   // day zero with a time
        {day(1999, 12, 31), "31.12.1999"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dateText(c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST(DTOAValueForms, ReadersGiveDefaultsForUnreadableText)
{
    // Leading blanks are accepted but a trailing blank makes the text unreadable, so "42 " gives
    // 0. A number beyond the int range also gives 0 and does not wrap round. The smallest int is
    // written as a subtraction because 2147483648 alone does not fit an int.
    const struct { const char *text; int value; } ints[] = {
        {"42", 42}, {"  42", 42}, {"-5", -5}, {"+7", 7}, {"", 0}, {"abc", 0}, {"12.5", 0},
        {"42 ", 0}, {"99999999999", 0}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto &c : ints)
        EXPECT_EQ(readInt(c.text), c.value) << '"' << c.text << '"';

    // A dot is refused both as decimal mark and as thousands mark, so "1234.5" gives 0 and not
    // 12345. The exponent form has to be readable because floatText() writes it for very small
    // values.
    const struct { const char *text; double value; } floats[] = {
        {"1234,5", 1234.5}, {"1234.5", 0}, {"12.50", 0}, {"-0,25", -0.25}, {"19", 19},
        {"1E-6", 0.000001}, {"", 0}, {"1.234,50", 0},
    };
    for (const auto &c : floats)
        EXPECT_DOUBLE_EQ(readFloat(c.text), c.value) << '"' << c.text << '"';

    // The first four texts are the forms dateText() writes: date, date with time, time alone and
    // the empty date. An impossible day such as 31 February gives 0.0, the same value as no date.
    const struct { const char *text; QVRFormat::TDateTime value; } dates[] = {
        {"15.06.2014", day(2014, 6, 15)},
        {"01.03.2015 13:45:10", at(2015, 3, 1, 13, 45, 10)},
        {"12:00:00", 0.5},
        {"00:00:00", 0.0},
        {"31.02.2015", 0.0},
        {"gestern", 0.0},
        {"", 0.0},
    };
    // The tolerance is in days: 1e-9 of a day is under a tenth of a millisecond, while one second
    // is about 1.2e-5. Rounding passes and a wrong second does not.
    for (const auto &c : dates)
        EXPECT_NEAR(readDate(c.text), c.value, 1e-9) << '"' << c.text << '"';
}

TEST(DTOAValueForms, StrictIntegersRaiseConversionErrors)
{
    // Leading blanks are still accepted, but where readInt() falls back to 0 this form throws,
    // even for an empty text. Callers can thus tell a real 0 from damaged input.
    EXPECT_EQ(readIntStrict(" 15"), 15);
    EXPECT_THROW(readIntStrict(""), EConvertError);
    EXPECT_THROW(readIntStrict("15a"), EConvertError);
    EXPECT_THROW(readIntStrict("1,5"), EConvertError);
}

// A damaged file's field of many kilobytes is quoted by its start, so the message fits its box.
TEST(DTOAValueForms, RefusalsQuoteAnOverlongValueByItsStart)
{
    const QString lang = QStringLiteral("12x") + QString(20000, QLatin1Char('9'));
    // The quote keeps 40 characters of the value, here "12x" and 37 nines, followed by an
    // ellipsis. The test input has 20003 characters.
    const QString erwartet = QStringLiteral("'12x") + QString(37, QLatin1Char('9')) + QStringLiteral("…' ist keine gültige ganze Zahl");
    try {
        readIntStrict(lang);
        // Reached only if the call did not throw. The try block is used because the message itself
        // is compared, which EXPECT_THROW does not offer.
        ADD_FAILURE() << "no refusal";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), erwartet);
    }
    try {
        // The leading zeros make the text long without changing its value, and the ending makes
        // the amount far too large. The refusal must name the field in full even though the value
        // is cut.
        readAmount(QString(20000, QLatin1Char('0')) + QStringLiteral("1e300"), QStringLiteral("BETRAG"));
        ADD_FAILURE() << "no refusal";
    } catch (const EConvertError &e) {
        EXPECT_LT(e.message().size(), 120);
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("…\" im Feld \"BETRAG\" ist zu groß für die Datenbank.")))
            << e.message().toStdString();
    }
    try {
        // A short value is quoted whole and without an ellipsis, but with its surrounding blanks
        // removed.
        readIntStrict(QStringLiteral(" 15a "));
        ADD_FAILURE() << "no refusal";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'15a' ist keine gültige ganze Zahl"));
    }
}

TEST(DTOAValueForms, OlderRecordPiecesAreCheckedByIndex)
{
    // Three bars end a piece, so the six bars after Müller enclose an empty one. This gives 12,
    // Müller, an empty text and 3,5, which makes four pieces with indexes 0 to 3. Asking for index
    // 4 raises an error instead of returning an empty text.
    const RecordPieces p("12|||Müller||||||3,5|||rest");
    ASSERT_EQ(p.count(), 4);
    EXPECT_EQ(p.text(1), "Müller");
    EXPECT_EQ(p.text(2), "");
    EXPECT_DOUBLE_EQ(p.number(3), 3.5);
    EXPECT_THROW(p.text(4), EListError); // text after the last separator is no piece
}

TEST(DTOAValueForms, BackupElementsHaveTheDesignedNamesAndOrder)
{
    // QStringList compares length, order and spelling, so an added, missing or moved element fails
    // as well. The names count exactly as they stand, including unusual ones such as HauseNummer;
    // changing one here without the writer breaks the match.
    const QStringList adresseNames = {"ID", "Strasse", "HauseNummer", "HauseNummerZusatz", "AnschriftZusatz",
                                 "PLZ", "Ort", "AuslandPLZ", "LaenderName", "Postfach", "PostfachOrt",
                                 "PostfachPLZ", "GrosskundenPLZ", "TelefonVorwahl", "TelefonNummer",
                                 "FaxVorwahl", "FaxNummer", "Email", "MobileVorwahl", "MobileNummer",
                                 "ICQ", "Skype", "MSN", "AIM", "Jabber", "Homepage", "VereinID"};
    EXPECT_EQ(elementsOf(adresse(0, 7), &AdresseDTOA::toAdresseXMLNode), adresseNames);

    EXPECT_EQ(elementsOf(verein(), &VereinDTOA::toVereinXMLNode),
              QStringList({"ID", "Name", "Nummer", "RegisterJahr", "Importiert", "Version",
                           "DateiVersion", "VereinType", "Finanzamt", "Vorsitzend", "Stammdaten",
                           "Berater", "Adresse"}));
    // The password element belongs to the list although the PIN does not travel in a backup: the
    // element is written, but the object read back has an empty PIN.
    EXPECT_EQ(elementsOf(stammdaten(), &StammdatenDTOA::toStammdateXMLNode),
              QStringList({"ID", "Steuernummer", "ElsterSteuernummer", "ErstelltAm", "ErstelltVom",
                           "IProzent", "VProzent", "ZProzent", "WProzent", "IsIAbzugfaehig",
                           "IsZAbzugfaehig", "IsVAbzugfaehig", "FreistellungErstelltAm",
                           "FreistellungGueltigtAb", "FreistellungGueltigtFor", "UStIdNr", "ISPauschal",
                           "Vereinszweck", "ElsterZertifikatPfad", "ElsterZertifikatPasswort",
                           "RechtsformID", "Einkunftsart", "Betriebsinhaber", "IsZertifikatPinSpeichert",
                           "IsEuerIZugeordnet", "IsEuerVZugeordnet", "IsEuerZZugeordnet",
                           "IsEuerWZugeordnet"}));
    // The tax office names its address element Address, whereas the person records and the club
    // use Adresse.
    EXPECT_EQ(elementsOf(finanzamt(7), &FinanzamtDTOA::toFinanzamtXMLNode),
              QStringList({"ID", "Nummer", "Bezeichnung", "LandNummer", "LandName", "Address"}));
    EXPECT_EQ(elementsOf(vorsitzende(7), &VorsitzendeDTOA::toVorsitzendeXMLNode),
              QStringList({"ID", "Geschlecht", "NameVorsatz", "NameZusatz", "Name", "Vorname",
                           "Geburtsdatum", "Adresse"}));
    EXPECT_EQ(elementsOf(berater(7), &BeraterDTOA::toBeraterXMLNode),
              QStringList({"ID", "NameVorsatz", "NameZusatz", "Name", "Vorname", "Geburtsdatum",
                           "BerufBezeichnung", "Mandant", "Adresse"}));
    EXPECT_EQ(elementsOf(buchung(1, 7), &BuchungDTOA::toBuchungXMLNode),
              QStringList({"ID", "BelegNr", "Datum", "Betrag", "GKontoNr", "FKontoNr", "SKontoNr",
                           "SProzent", "SBetrag", "IAnteil", "VAnteil", "ZAnteil", "WAnteil", "IBetrag",
                           "VBetrag", "ZBetrag", "WBetrag", "ISteuer", "VSteuer", "ZSteuer", "WSteuer",
                           "ISIAbzugfaehig", "ISVAbzugfaehig", "ISZAbzugfaehig", "Bemerkung",
                           "InventarZweck", "InventarBetrag", "MitVstAbzug", "FBuchungID", "InventarID",
                           "SpendenQuittungID", "VereinID", "BemessungsGrundlage", "USTBetrag",
                           "VSTBetrag", "IsManuell", "IsInfo", "UstIdNr", "IsPauschal"}));
    EXPECT_EQ(elementsOf(konto(1, 7), &KontoDTOA::toKontoXMLNode),
              QStringList({"ID", "Nummer", "Bezeichnung", "Status", "IAnteil", "VAnteil", "WAnteil",
                           "ZAnteil", "USTKontoNummer", "USTPROZENT", "VSTKontoNummer", "VSTProzent",
                           "SollDrucken", "IsManuell", "VereinID", "KontoGroup"}));
    EXPECT_EQ(elementsOf(kostenstelle(1, 7), &KostenstelleDTOA::toKostenstelleXMLNode),
              QStringList({"ID", "Nummer", "Bezeichnung", "DatumBegin", "DatumEnde", "GKostenstelleID",
                           "GVereinID", "VereinID"}));
    EXPECT_EQ(elementsOf(abrechnung(1, 7), &AbrechnungDTOA::toAbrechnungXMLNode),
              QStringList({"ID", "KostenstelleNummer", "Bemerkung", "BuchungID", "Betrag", "VereinID"}));
    EXPECT_EQ(elementsOf(planung(1, 7), &PlanungDTOA::toPlanungXMLNode),
              QStringList({"ID", "Jahr", "KontoNummer", "KostenstelleNummer", "PlanBetrag", "Bemerkung",
                           "VereinID"}));
    // The flag is spelled IstManuell here but IsManuell in bookings and accounts, so the names
    // cannot be shared between these writers.
    EXPECT_EQ(elementsOf(inventarKonto(1, 7), &InventarKontoDTOA::toInventarKontoXMLNode),
              QStringList({"ID", "InventarNr", "Bezeichnung", "AFA", "Jahre", "Art", "InventarGroupID",
                           "SollDrucken", "IstManuell", "VereinID"}));
    EXPECT_EQ(elementsOf(inventar(1, 7), &InventarDTOA::toInventarXMLNode),
              QStringList({"ID", "InventarKontoNummer", "TeilNr", "Beschreibung", "AFA", "Jahre",
                           "ABetrag", "ADatum", "BBetrag", "BDatum", "EBetrag", "EDatum", "ZBetrag",
                           "ZDatum", "SBetrag", "SDatum", "VBetrag", "VDatum", "Abschreibung",
                           "AbschreibungArt", "Gebraucht", "Geaendert", "Verkauft", "InventarAltID",
                           "InventarGroupID", "VereinID"}));
    // A donor refers to the address by AddressID, in contrast to the board member and adviser
    // records, which have an Adresse element.
    EXPECT_EQ(elementsOf(spender(1, 7), &SpenderDTOA::toSpenderXMLNode),
              QStringList({"ID", "SpenderNr", "NameVorsatz", "NameZusatz", "Name", "Vorname",
                           "Geburtsdatum", "AddressID", "VereinID"}));
    EXPECT_EQ(elementsOf(spendQuittung(1, 7), &SpendQuittungDTOA::toSpendQuittungXMLNode),
              QStringList({"ID", "SpendArt", "Datum", "Betrag", "Buchstaben", "VereinName", "Vorsitzende",
                           "Steuernummer", "Finanzamt", "FreistellungErstelltAm", "FreistellungGueltigtAb",
                           "FreistellungGueltigtFor", "Foerderung1", "Foerderung2", "Foerderung3",
                           "Entnahme1", "Entnahme2", "Entnahme3", "Entnahme4", "Erstattung",
                           "SachBezeichnung", "Bemerkung", "SpenderID", "BuchungID", "VereinID"}));
    // This record starts with Kennzahl and has no ID element; the same holds for the map record
    // below.
    EXPECT_EQ(elementsOf(euerKonto("A1", 7), &EUERKontoDTOA::toEUERKontoXMLNode),
              QStringList({"Kennzahl", "KurzKennzahl", "Bezeichnung", "Zeile", "Spalte", "SteuerType",
                           "IZuordnung", "VZuordnung", "ZZuordnung", "WZuordnung", "Rechnungsweise",
                           "GegenKennzahl", "Betrag", "VereinID"}));
    EXPECT_EQ(elementsOf(euerKontoMap("A1", 600, 7), &EUERKontoMapDTOA::toEUERKontoMapXMLNode),
              QStringList({"Kennzahl", "KontoNummer", "VereinID"}));
}

TEST(DTOAValueForms, BookingValuesAppearInTheirTextForm)
{
    QDomDocument doc;
    QDomElement e = doc.createElement("Buchung");
    // The sample date has no time part, so the element holds the date alone, and the whole rate of
    // 19 is written without decimals.
    BuchungDTOA::toBuchungXMLNode(buchung(1, 7), e);
    EXPECT_EQ(e.firstChildElement("Datum").text(), "01.03.2015");
    EXPECT_EQ(e.firstChildElement("Betrag").text(), "-1234,5");
    EXPECT_EQ(e.firstChildElement("SProzent").text(), "19");
    EXPECT_EQ(e.firstChildElement("Bemerkung").text(), "Trikots für die C-Jugend");
}

TEST(DTOObjects, FreshObjectsCarryTheirDefaults)
{
    const VereinDTO v;
    EXPECT_EQ(v.ID, -1);
    EXPECT_EQ(v.RegisterJahr, 2015);
    EXPECT_EQ(v.Importiert, 0);
    // The nested objects must exist straight after construction, because code reaches through them
    // without a lookup. The test stops here if one is missing, since the next lines dereference
    // them.
    ASSERT_TRUE(v.VereinType && v.Adresse && v.Vorsetzende && v.Finanzamt && v.Stammdaten && v.Berater);
    EXPECT_EQ(v.VereinType->ID, -1);
    EXPECT_EQ(v.Adresse->ID, -1);
    // The fresh IDs are not uniform: club, club type and address start at -1, while board member
    // and tax office start at 0. A test for an unsaved object has to use the right one.
    EXPECT_EQ(v.Vorsetzende->ID, 0);
    EXPECT_EQ(v.Finanzamt->ID, 0);
    ASSERT_TRUE(v.Finanzamt->Adresse && v.Vorsetzende->Adresse && v.Berater->Adresse);

    const StammdatenDTO s;
    EXPECT_EQ(s.IsZAbzugfaehig, 1);
    EXPECT_EQ(s.IsIAbzugfaehig, 0);
    EXPECT_EQ(s.IsVAbzugfaehig, 0);
    EXPECT_EQ(s.RechtsformId, 83);
    // These two start at 0 in a fresh object, although a sparse database row gives 2 and 1.
    EXPECT_EQ(s.Einkunftsart, 0);
    EXPECT_EQ(s.BetriebsInhaber, 0);

    const VereinDatenDTO d;
    EXPECT_EQ(d.DateiVersion, -1);
    EXPECT_TRUE(d.Version.isEmpty());
    ASSERT_TRUE(d.Verein);
    EXPECT_TRUE(d.BuchungList.isEmpty() && d.KontoList.isEmpty() && d.InventarList.isEmpty()
                && d.InventarKontoList.isEmpty() && d.AbrechnungList.isEmpty()
                && d.PlanungList.isEmpty() && d.KostenstelleList.isEmpty()
                && d.PlanungGroupList.isEmpty() && d.SpendQuittungList.isEmpty()
                && d.SpenderList.isEmpty() && d.AdresseList.isEmpty() && d.EuerKontoList.isEmpty()
                && d.EuerKontoMapList.isEmpty());
}

TEST(DTOObjects, MapIndexJoinsCodeAccountAndClubYear)
{
    // Code, account number and club-year are joined by underscores in that order. A negative
    // account keeps its sign and a zero is written out, so neither leaves a gap in the index.
    EXPECT_EQ(EUERKontoMapDTO("103", 600, 7).getIndex(), "103_600_7");
    EXPECT_EQ(EUERKontoMapDTO("A1", 0, 12).getIndex(), "A1_0_12");
    EXPECT_EQ(EUERKontoMapDTO("A1", -5, 12).getIndex(), "A1_-5_12");
}

TEST(DTOObjects, KeyedListKeepsOrderAndFindsTheFirstKey)
{
    TDTOList<KontoDTO> list;
    auto a = konto(1, 7);
    auto b = konto(2, 7);
    auto c = konto(3, 7);
    // Keys may repeat and entries stay in the order they were added. The key 600 stands at
    // positions 0 and 2, and a search gives the first of them, while an unknown key gives a null
    // pointer.
    list.add("600", a);
    list.add("100", b);
    list.add("600", c);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.key(1), "100");
    EXPECT_EQ(list.indexOf("600"), 0);
    EXPECT_EQ(list.find("600"), a);
    EXPECT_EQ(list.find("999"), nullptr);
    // Removal goes by position, not by key, so just the first 600 disappears. The later entries
    // move up: 100 is now at 0, and the search for 600 reaches the third account.
    list.remove(0);
    EXPECT_EQ(list.find("600"), c);
    EXPECT_EQ(list.indexOf("100"), 0);

    // Copies share the objects: a change through one holder is seen by all.
    TDTOList<KontoDTO> copy = list;
    // Position 0 of the copy is the account added as b, since the first entry was removed before
    // the list was copied. Copying the list copies the pointers, so whoever needs an independent
    // account has to clone the object itself.
    copy.object(0)->Bezeichnung = "Kasse";
    EXPECT_EQ(b->Bezeichnung, "Kasse");
}
