/*
 * Reads and writes backup records as XML elements and checks what comes out for a given file
 * version. Most tests hand the same element to a reader with different version numbers, so a
 * changed result shows where an element starts to count and which default stands in before that.
 * The rest cover German decimals, missing or unreadable numbers, the comparison of accounts and
 * the text built for a chairman. Two values outlive a test, the PIN key path and the current
 * club-year QVRVerein, so the tests that change them put them back at their end.
 */
#include "DTOSamples.h"

#include "common/QVRVariable.h"
#include "data/DTOA_Buchung.h"
#include "data/DTOA_EUERKonto.h"
#include "data/DTOA_EUERKontoMap.h"
#include "data/DTOA_Inventar.h"
#include "data/DTOA_InventarKonto.h"
#include "data/DTOA_Konto.h"
#include "data/DTOA_Planung.h"
#include "data/DTOA_Stammdaten.h"
#include "data/DTOA_Values.h"
#include "data/DTOA_Verein.h"
#include "data/DTOA_Vorsitzende.h"
#include "platform/system/PinProtection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DTOSamples;

namespace {

// A record element built from name/text pairs.
QDomElement record(QDomDocument &doc, const QString &name,
                   std::initializer_list<std::pair<const char *, const char *>> children)
{
    QDomElement e = doc.createElement(name);
    // The element becomes the root of the document. XML allows one root per document, so callers
    // pass a fresh QDomDocument for each record.
    doc.appendChild(e);
    for (const auto &[child, text] : children) {
        QDomElement c = doc.createElement(child);
        // The texts may hold umlauts, as in "SV Grün-Weiß", so the bytes are decoded as UTF-8.
        c.appendChild(doc.createTextNode(QString::fromUtf8(text)));
        e.appendChild(c);
    }
    return e;
}

// The version-dependent elements hold values that differ from the defaults expected without them,
// such as RechtsformID 5 against 12 or IsEuerIZugeordnet 0 against 1. The result therefore tells
// whether an element was read or skipped. A new element needs such a distinct value too.
QDomElement stammdatenRecord(QDomDocument &doc)
{
    return record(doc, "Stammdaten",
                  {{"ID", "1"}, {"IsIAbzugfaehig", "1"}, {"IsZAbzugfaehig", "1"}, {"IsVAbzugfaehig", "1"},
                   {"UStIdNr", "DE1"}, {"ISPauschal", "1"}, {"Vereinszweck", "Sport"},
                   {"ElsterZertifikatPfad", "/c.pfx"}, {"ElsterZertifikatPasswort", "4711"},
                   {"RechtsformID", "5"}, {"Einkunftsart", "3"}, {"Betriebsinhaber", "4"},
                   {"IsZertifikatPinSpeichert", "0"}, {"IsEuerIZugeordnet", "0"},
                   {"IsEuerVZugeordnet", "0"}, {"IsEuerZZugeordnet", "0"}, {"IsEuerWZugeordnet", "0"}});
}

} // namespace

TEST(DTOAGates, MasterDataElementsAreReadFromTheirFileVersion)
{
    // One row holds a file version and the values expected from the same record. The field euer
    // stands for four flags that change together.
    struct Expect { int version, isI; const char *ustId; int pauschal; const char *zweck, *pfad;
                    int rechtsform, einkunftsart, inhaber, pinKept, euer; };
    // Rows are cumulative: once an element is read, it stays read in later rows. Version 16 adds
    // IsIAbzugfaehig and UStIdNr, 19 the flat-rate flag, 20 the purpose, 25 the certificate path,
    // 26 the legal form. Versions 27 and 29 to 31 have no row, so the table does not pin down the
    // exact step for the values that change at 28 and 32.
    const Expect cases[] = {
        {15, 0, "", 0, "", "", 12, 2, 1, 1, 1},
        {16, 1, "DE1", 0, "", "", 12, 2, 1, 1, 1},
        {19, 1, "DE1", 1, "", "", 12, 2, 1, 1, 1},
        {20, 1, "DE1", 1, "Sport", "", 12, 2, 1, 1, 1},
        {25, 1, "DE1", 1, "Sport", "/c.pfx", 12, 2, 1, 1, 1},
        {26, 1, "DE1", 1, "Sport", "/c.pfx", 5, 2, 1, 1, 1},
        {28, 1, "DE1", 1, "Sport", "/c.pfx", 5, 2, 1, 0, 0},
        {32, 1, "DE1", 1, "Sport", "/c.pfx", 5, 3, 4, 0, 0},
    };
    for (const Expect &c : cases) {
        QDomDocument doc;
        auto s = StammdatenDTOA::toStammdatenDTO(stammdatenRecord(doc), c.version);
        // The rows share the expectations below, so the trace is what tells which version failed.
        SCOPED_TRACE(c.version);
        EXPECT_EQ(s->IsIAbzugfaehig, c.isI);
        EXPECT_EQ(s->IsZAbzugfaehig, 1);
        EXPECT_EQ(s->IsVAbzugfaehig, 1);
        EXPECT_EQ(s->UStIdNr, c.ustId);
        EXPECT_EQ(s->IsPauschal, c.pauschal);
        EXPECT_EQ(s->Vereinszweck, c.zweck);
        EXPECT_EQ(s->ElsterZertifikatPfad, c.pfad);
        EXPECT_EQ(s->RechtsformId, c.rechtsform);
        EXPECT_EQ(s->Einkunftsart, c.einkunftsart);
        EXPECT_EQ(s->BetriebsInhaber, c.inhaber);
        EXPECT_EQ(s->IsZertifikatPinSpeihert, c.pinKept);
        // The flags are 0 or 1, so a sum of 4 needs them all set and a sum of 0 needs them all
        // clear.
        EXPECT_EQ(s->IsEuerIZugeordnet + s->IsEuerVZugeordnet + s->IsEuerZZugeordnet
                      + s->IsEuerWZugeordnet, 4 * c.euer);
    }
}

TEST(DTOAGates, PinOfEarlierBackupsIsKeptOnlyWhenAskedFor)
{
    // The directory is deleted together with its content when the test ends, so no key file stays
    // behind.
    QTemporaryDir keys;
    PinProtection::setKeyFilePath(keys.filePath("pin.key"));
    // From version 28 on the flag decides: "0" drops the PIN and "1" keeps it. The last row shows
    // that the flag alone is not enough, since a text starting with QVRPIN1: gives an empty PIN
    // instead of being taken over as the PIN.
    const struct { int version; const char *flag; const char *pin; const char *kept; } cases[] = {
        {25, "0", "4711", "4711"}, // below 28 every file counts as "keep"
        {28, "0", "4711", ""},
        {28, "1", "4711", "4711"},
        {28, "1", "QVRPIN1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", ""},
    };
    for (const auto &c : cases) {
        QDomDocument doc;
        QDomElement e = record(doc, "Stammdaten", {{"ElsterZertifikatPasswort", c.pin},
                                                   {"IsZertifikatPinSpeichert", c.flag}});
        EXPECT_EQ(StammdatenDTOA::toStammdatenDTO(e, c.version)->ElsterZertifikatPasswort, c.kept)
            << c.version << " " << c.flag;
    }
    // Writing never puts the PIN into the backup.
    QDomDocument doc;
    QDomElement out = doc.createElement("Stammdaten");
    StammdatenDTOA::toStammdateXMLNode(stammdaten(), out);
    // A missing element has an empty text as well, so this holds whether the writer leaves the
    // element out or writes it empty.
    EXPECT_EQ(out.firstChildElement("ElsterZertifikatPasswort").text(), "");
    EXPECT_FALSE(doc.toString().contains("123456"));
    // The path is static and outlives the test. Left as it was, later tests in the same process
    // would point into the deleted directory.
    PinProtection::setKeyFilePath(QString());
}

TEST(DTOAGates, ChairmanTitleComesFromTheCodeBelowVersion20)
{
    // Below 20 the title is derived from the code in Geschlecht: 0, 3 and 5 have titles of their
    // own, while 9 and -1 both end up as "Frau". At 20 the same code 3 no longer matters and the
    // stored title is used.
    const struct { int version; const char *code; const char *vorsatz; } cases[] = {
        {19, "3", "Geschäftsführer"}, {19, "0", "Vorsitzende"}, {19, "5", "Herr"},
        {19, "9", "Frau"}, {19, "-1", "Frau"}, {20, "3", "Dr. med."},
    };
    for (const auto &c : cases) {
        QDomDocument doc;
        // NameVorsatz is present in every row, so the rows for 19 also show that a stored title is
        // ignored there.
        QDomElement e = record(doc, "Vorsitzend", {{"Geschlecht", c.code}, {"NameVorsatz", "Dr. med."}});
        auto v = VorsitzendeDTOA::toVorsitzendeDTO(e, c.version);
        EXPECT_EQ(v->NameVorsatz, c.vorsatz) << c.version << " " << c.code;
        // Deriving the title does not change the code, which is kept as read in both versions.
        EXPECT_EQ(v->Geschlecht, DTOAValues::readInt(c.code));
    }
}

TEST(DTOAGates, EarlyClubYearFilesMoveTheExemptionIntoMasterData)
{
    QDomDocument doc;
    // The ID is deliberately no number, and the tax number stands directly in the club record.
    // There is no Stammdaten child, so whatever the master data holds later must come from
    // elsewhere in this element.
    QDomElement v = record(doc, "Verein", {{"ID", "keine"}, {"Name", "SV Grün-Weiß"},
                                           {"ElsterSteuernummer", "5337059123456"}});
    QDomElement frei = doc.createElement("Freistellungsbescheinigung");
    v.appendChild(frei);
    // The first pair is spelled out because it gives the list its element type, which bare braces
    // cannot do.
    for (const auto &[name, text] : {std::pair{"ID", "1"}, {"ErstelltAm", "12.05.2014"},
                                     {"GueltigtAb", "01.01.2014"}, {"GueltigtFor", "2011 bis 2013"}}) {
        QDomElement c = doc.createElement(name);
        c.appendChild(doc.createTextNode(text));
        frei.appendChild(c);
    }

    // At version 14 the exemption's dates and text and the club's own tax number are moved into
    // Stammdaten. The unreadable ID "keine" becomes -1, not 0.
    auto v14 = VereinDTOA::toVereinDTO(v, 14);
    EXPECT_EQ(v14->ID, -1);
    EXPECT_EQ(v14->Name, "SV Grün-Weiß");
    EXPECT_DOUBLE_EQ(v14->Stammdaten->FreistellungErstelltAm, day(2014, 5, 12));
    EXPECT_DOUBLE_EQ(v14->Stammdaten->FreistellungGueltigtAb, day(2014, 1, 1));
    EXPECT_EQ(v14->Stammdaten->FreistellungGueltigtFor, "2011 bis 2013");
    EXPECT_EQ(v14->Stammdaten->ElsterSteuerNummer, "5337059123456");
    // Missing inner records read as records of empty elements.
    EXPECT_EQ(v14->Adresse->ID, -1);
    EXPECT_EQ(v14->Finanzamt->Adresse->ID, -1);

    // The same element read as version 15 gets no such move. Its master data then stays empty,
    // with 0.0 for the date.
    auto v15 = VereinDTOA::toVereinDTO(v, 15);
    EXPECT_EQ(v15->Stammdaten->FreistellungErstelltAm, 0.0);
    EXPECT_EQ(v15->Stammdaten->ElsterSteuerNummer, "");
}

TEST(DTOAGates, BookingElementsAreReadFromTheirFileVersion)
{
    // Version 16 brings three elements at once and 19 the flat-rate flag. The row for 18 checks
    // the last version before that second step.
    const struct { int version; int isI, isInfo; const char *ustId; int pauschal; } cases[] = {
        {15, 0, 0, "", 0}, {16, 1, 1, "DE1", 0}, {18, 1, 1, "DE1", 0}, {19, 1, 1, "DE1", 1},
    };
    for (const auto &c : cases) {
        QDomDocument doc;
        // The two amounts differ in their decimal sign on purpose: "12.50" is not accepted and
        // gives 0, while "-0,07" keeps both its sign and its cents.
        QDomElement e = record(doc, "Buchung", {{"ISIAbzugfaehig", "1"}, {"IsInfo", "1"},
                                                {"UstIdNr", "DE1"}, {"IsPauschal", "1"},
                                                {"Betrag", "12.50"}, {"SBetrag", "-0,07"}});
        auto b = BuchungDTOA::toBuchungDTO(e, c.version);
        SCOPED_TRACE(c.version);
        EXPECT_EQ(b->ISIAbzugfaehig, c.isI);
        EXPECT_EQ(b->IsInfo, c.isInfo);
        EXPECT_EQ(b->UstIdNr, c.ustId);
        EXPECT_EQ(b->IsPauschal, c.pauschal);
        EXPECT_EQ(b->Betrag, 0.0);         // a point is no German decimal
        EXPECT_DOUBLE_EQ(b->SBetrag, -0.07);
        EXPECT_EQ(b->SpendenQuittungID, 0); // missing element
        EXPECT_EQ(b->Datum, 0.0);
    }
}

TEST(DTOAGates, Account947GetsItsFixedTitleBelowVersion25)
{
    // Both conditions must hold: 947 keeps its own title from 25 on, and at 24 the neighbouring
    // 948 is left alone.
    const struct { int version; const char *nummer; const char *title; } cases[] = {
        {24, "947", "And.Leist.e.i.Inl. ans Un §13bAbs.2Nr.4,5Bb+6-9"},
        {25, "947", "Eigener Titel"},
        {24, "948", "Eigener Titel"},
    };
    for (const auto &c : cases) {
        QDomDocument doc;
        QDomElement e = record(doc, "Konto", {{"Nummer", c.nummer}, {"Bezeichnung", "Eigener Titel"}});
        auto k = KontoDTOA::toKontoDTO(e, c.version);
        EXPECT_EQ(k->Bezeichnung, c.title) << c.version << " " << c.nummer;
        ASSERT_TRUE(k->KontoGroup); // every account read carries a group
    }
}

TEST(DTOAGates, AccountComparisonLooksAtNumberTitleSharesAndTaxes)
{
    auto base = konto(1, 7);
    // A new group replaces the pointer and does not edit the group itself, so the base account
    // stays untouched even if a copy shares its group.
    const std::function<void(KontoDTO &)> same[] = {
        [](KontoDTO &k) { k.Status = ""; },
        [](KontoDTO &k) { k.KontoGroup = std::make_shared<KontoGroupDTO>(9, "x"); },
        [](KontoDTO &k) { k.SollDrucken = 0; k.IstManuell = 0; k.ID = 99; k.VereinID = 8; },
        // shares and rates are kept to the hundredth: what is left below it is no difference
        [](KontoDTO &k) { k.USTProzent += 0.001; },
        [](KontoDTO &k) { k.IAnteil = k.IAnteil + 0.1 + 0.2 - 0.3; },
    };
    // A step of 0.01 is the smallest that counts, against 0.001 above. The title is compared with
    // regard to upper and lower case.
    const std::function<void(KontoDTO &)> different[] = {
        [](KontoDTO &k) { k.USTProzent += 0.01; },
        [](KontoDTO &k) { k.Bezeichnung = k.Bezeichnung.toUpper(); },
        [](KontoDTO &k) { k.Nummer = 601; },
        [](KontoDTO &k) { k.ZAnteil = 31; },
        [](KontoDTO &k) { k.VSTKonto = 906; },
    };
    for (const auto &change : same) {
        // Each change works on a fresh copy, so differences do not add up from one pass to the
        // next.
        auto other = std::make_shared<KontoDTO>(*base);
        change(*other);
        EXPECT_TRUE(KontoDTOA::equal(base, other));
    }
    for (const auto &change : different) {
        auto other = std::make_shared<KontoDTO>(*base);
        change(*other);
        EXPECT_FALSE(KontoDTOA::equal(base, other));
    }
}

TEST(DTOAGates, AssetAccountBackupCarriesItsOwnClubYear)
{
    // QVRVerein is global, so it is saved here and put back in the last line. An ASSERT in between
    // could leave the test early and skip that.
    auto saved = QVRVerein;
    QVRVerein = verein(8); // the current club-year is another one
    auto k = inventarKonto(1, 5);
    QDomDocument doc;
    QDomElement e = doc.createElement("InventarKonto");
    doc.appendChild(e);
    InventarKontoDTOA::toInventarKontoXMLNode(k, e);
    // The account belongs to 5 while the current club-year is 8, so "5" proves that the writer
    // takes the number from the account.
    EXPECT_EQ(e.firstChildElement("VereinID").text(), "5");
    EXPECT_EQ(InventarKontoDTOA::toInventarKontoDTO(e, 32)->VereinID, 5);
    QVRVerein = saved;
}

TEST(DTOAGates, ClubYearElementMissingOrNoNumberReadsAsZero)
{
    // the reader goes on; the rows are written under the target club-year
    QDomDocument doc;
    QDomElement noClubYear = record(doc, "R", {{"ID", "3"}, {"InventarGroupID", "2"}});
    QDomDocument docBad;
    QDomElement badClubYear = record(docBad, "R", {{"ID", "4"}, {"VereinID", "x7"}});
    // One element serves three readers, since they share the names ID and VereinID. The ID, 3 or
    // 4, must still arrive, which shows that a bad club-year does not spoil the rest of the
    // record.
    for (const QDomElement &e : {noClubYear, badClubYear}) {
        const int id = e.firstChildElement("ID").text().toInt();
        auto konto = InventarKontoDTOA::toInventarKontoDTO(e, 32);
        EXPECT_EQ(konto->VereinID, 0);
        EXPECT_EQ(konto->ID, id);
        auto inventar = InventarDTOA::toInventarDTO(e, 32);
        EXPECT_EQ(inventar->VereinID, 0);
        EXPECT_EQ(inventar->ID, id);
        auto planung = PlanungDTOA::toPlanungDTO(e, 32);
        EXPECT_EQ(planung->VereinID, 0);
        EXPECT_EQ(planung->ID, id);
    }

    QDomDocument doc2;
    // A leading blank is tolerated, so " 7" reads as 7, whereas "x7" above gives 0.
    QDomElement asset = record(doc2, "Inventar", {{"VereinID", " 7"}, {"ADatum", "15.06.2014"},
                                                  {"ABetrag", "899,99"}});
    auto i = InventarDTOA::toInventarDTO(asset, 32);
    EXPECT_EQ(i->VereinID, 7);
    EXPECT_EQ(i->InventarAltID, 0);
    EXPECT_DOUBLE_EQ(i->ADatum, day(2014, 6, 15));
    EXPECT_DOUBLE_EQ(i->ABetrag, 899.99);
}

TEST(DTOAGates, EuerValuesAndMaps)
{
    QDomDocument doc;
    QDomElement e = doc.createElement("EuerKonto");
    doc.appendChild(e);
    auto k = euerKonto("A1", 7);
    k->Betrag = 0.1;
    // The amount is written with a comma, and reading it back gives 0.1 again. The same amount
    // with a point reads as 0 further down.
    EUERKontoDTOA::toEUERKontoXMLNode(k, e);
    EXPECT_EQ(e.firstChildElement("Betrag").text(), "0,1");
    EXPECT_DOUBLE_EQ(EUERKontoDTOA::toEUERKontoDTO(e, 32)->Betrag, 0.1);

    QDomDocument doc2;
    EXPECT_EQ(EUERKontoDTOA::toEUERKontoDTO(record(doc2, "EuerKonto", {{"Betrag", "0.1"}}), 32)->Betrag, 0.0);
    QDomDocument doc3;
    auto m = EUERKontoMapDTOA::toEUERKontoMapDTO(
        record(doc3, "EuerKontoMap", {{"Kennzahl", "A1"}, {"KontoNummer", ""}, {"VereinID", "12"}}), 32);
    // An empty account number reads as 0 and still takes its place in the index, which joins code,
    // account and club-year with underscores.
    EXPECT_EQ(m->KontoNummer, 0);
    EXPECT_EQ(m->getIndex(), "A1_0_12");
}

TEST(DTOAGates, ChairmanTextKeepsEmptyPieces)
{
    auto v = std::make_shared<VorsitzendeDTO>();
    v->NameVorsatz = "Herr";
    v->Name = "Groß";
    v->Adresse->STRASSE = "Hauptstraße";
    // The text has nine pieces whether they are filled or not, so a piece keeps its position. An
    // empty phone number still leaves its slash.
    EXPECT_EQ(VorsitzendeDTOA::toVorsitzendeString(v), "Herr Groß; Hauptstraße; ; ; ; ; ; /; ");
    EXPECT_EQ(VorsitzendeDTOA::toVorsitzendeString(vorsitzende(7)),
              "Geschäftsführer Groß; Hauptstraße; 12; a; 48143; Münster; Österreich; 0251/123456; "
              "info@tsv-muenster.de");
}
