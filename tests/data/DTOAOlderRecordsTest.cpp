/*
 * Turns text records into data objects, with fields parted by "|||" and lines read from
 * Windows-1252 fixture files. Fixture lines pass through records(), which decodes and splits them,
 * and then go to a reader together with the number of the club-year they belong to. One line can
 * feed several readers: the master record yields master data, tax office, chairman and club
 * address, and a donor record yields donor and address. Broken records are expected to throw,
 * EConvertError for an unusable number and EListError for too few fields, while some inputs give a
 * null pointer instead. The decoder has a test of its own.
 */
#include "DTOSamples.h"

#include "data/DTOA_Abrechnung.h"
#include "data/DTOA_Adresse.h"
#include "data/DTOA_Buchung.h"
#include "data/DTOA_Finanzamt.h"
#include "data/DTOA_Inventar.h"
#include "data/DTOA_InventarKonto.h"
#include "data/DTOA_Konto.h"
#include "data/DTOA_Kostenstelle.h"
#include "data/DTOA_Planung.h"
#include "data/DTOA_SpendQuittung.h"
#include "data/DTOA_Spender.h"
#include "data/DTOA_Stammdaten.h"
#include "data/DTOA_Values.h"
#include "data/DTOA_Vorsitzende.h"
#include "data/Windows1252.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace DTOSamples;

namespace {

// The record lines of a fixture file written in Windows-1252.
QStringList records(const char *name)
{
    // QVR_FIXTURES_DIR is a string literal set by the build and is joined with the subdirectory at
    // compile time.
    QFile f(QStringLiteral(QVR_FIXTURES_DIR "/older/") + name);
    if (!f.open(QIODevice::ReadOnly)) {
        // FAIL would return without a value and cannot be used in this function. ADD_FAILURE marks
        // the test as failed and lets the empty list go back to the caller, which has to cope with
        // it.
        ADD_FAILURE() << "fixture missing: " << name;
        return {};
    }
    // Decoding comes first, so the split works on characters. The line break that ends the last
    // record would leave an empty entry, which SkipEmptyParts drops.
    return decodeWindows1252(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

} // namespace

TEST(Windows1252, DecodesUmlautsEuroAndKeepsUnassignedBytes)
{
    // A hex escape runs on for as long as hex digits follow. The blanks and the Z of "Zitat" end
    // the escapes here, so a changed text must not put a digit or a letter from A to F right after
    // one.
    static const char raw[] = "\x80 \xE4\xF6\xFC\xC4\xD6\xDC\xDF \x84Zitat\x93 \x81";
    // The array ends with a zero byte that is no part of the text, hence the minus one.
    const QByteArray bytes(raw, sizeof(raw) - 1);
    // The bytes from 0x80 to 0x9F are where Windows-1252 differs from Latin-1: 0x80 is the euro
    // sign, 0x84 and 0x93 are quotation marks. 0x81 has no character assigned and comes out as
    // U+0081 instead of being lost or replaced.
    EXPECT_EQ(decodeWindows1252(bytes), QString::fromUtf8("€ äöüÄÖÜß „Zitat“ \u0081"));
    EXPECT_EQ(decodeWindows1252(QByteArray()), "");
}

TEST(DTOAOlderRecords, MasterRecordGivesMasterDataChairmanTaxOfficeAndClubAddress)
{
    const QStringList lines = records("stammdaten.txt");
    // Stops here if the fixture is missing, because first() on an empty list is not allowed.
    ASSERT_EQ(lines.size(), 1);
    const QString &line = lines.first();

    auto s = StammdatenDTOA::toStammdatenDTO(9123, line);
    EXPECT_EQ(s->ID, 1);
    EXPECT_EQ(s->SteuerNummer, "337/5912/3456");
    EXPECT_DOUBLE_EQ(s->ErstelltAm, day(2009, 3, 31));
    EXPECT_EQ(s->ErstelltVom, "Kassenwart Müller");
    EXPECT_DOUBLE_EQ(s->FreistellungErstelltAm, day(2008, 5, 12));
    EXPECT_DOUBLE_EQ(s->FreistellungGueltigtAb, day(2008, 5, 12));
    EXPECT_EQ(s->FreistellungGueltigtFor, "2005 bis 2007");
    // The four shares add up to 100: 40 + 10.5 + 29.5 + 20.
    EXPECT_DOUBLE_EQ(s->IProzent, 40);
    EXPECT_DOUBLE_EQ(s->VProzent, 10.5);
    EXPECT_DOUBLE_EQ(s->ZProzent, 29.5);
    EXPECT_DOUBLE_EQ(s->WProzent, 20);
    EXPECT_EQ(s->IsZAbzugfaehig, 1);
    EXPECT_EQ(s->IsVAbzugfaehig, 0);
    EXPECT_EQ(s->IsIAbzugfaehig, 0);
    // From here on the values equal the defaults that the XML reader gives for a file of version
    // 15, so both ways of import start from the same state.
    EXPECT_EQ(s->RechtsformId, 12);
    EXPECT_EQ(s->Einkunftsart, 2);
    EXPECT_EQ(s->BetriebsInhaber, 1);
    EXPECT_EQ(s->IsZertifikatPinSpeihert, 1);
    EXPECT_EQ(s->IsEuerIZugeordnet + s->IsEuerVZugeordnet + s->IsEuerZZugeordnet + s->IsEuerWZugeordnet, 4);

    auto f = FinanzamtDTOA::toFinanzamtDTO(9123, line);
    EXPECT_EQ(f->ID, 1);
    EXPECT_EQ(f->Bezeichnung, "Finanzamt Münster-Innenstadt");
    // Addresses from the master record have low fixed IDs: 1 for the tax office, 3 for the
    // chairman and 0 for the club. Donor addresses must stay clear of them.
    EXPECT_EQ(f->Adresse->ID, 1);
    EXPECT_EQ(f->Adresse->VereinID, 9123);

    auto v = VorsitzendeDTOA::toVorsitzendeDTO(9123, line);
    EXPECT_EQ(v->ID, 1);
    EXPECT_EQ(v->Geschlecht, 1);
    EXPECT_EQ(v->Name, "Groß");
    EXPECT_EQ(v->Vorname, "Jürgen");
    // Street and house number stay together in one field, and the phone number likewise keeps its
    // area code.
    EXPECT_EQ(v->Adresse->STRASSE, "Hauptstraße 12");
    EXPECT_EQ(v->Adresse->ORT, "Köln");
    EXPECT_EQ(v->Adresse->PLZ, "50667");
    EXPECT_EQ(v->Adresse->TELEFON_NUMMER, "0221-12345");
    EXPECT_EQ(v->Adresse->FAX_NUMMER, "0221-54321");
    EXPECT_EQ(v->Adresse->EMAIL, "j.gross@example.de");
    EXPECT_EQ(v->Adresse->ID, 3);
    EXPECT_EQ(v->Adresse->VereinID, 9123);

    // The same line holds more than one address, so the last argument selects which one is read.
    auto a = AdresseDTOA::toAdresseDTO(9123, line, AdresseDTOA::ArtVerein);
    EXPECT_EQ(a->ID, 0);
    EXPECT_EQ(a->STRASSE, "Grüner Weg 5");
    EXPECT_EQ(a->ORT, "Münster");
    EXPECT_EQ(a->PLZ, "48143");
    EXPECT_EQ(a->VereinID, 9123);
    // A kind the reader does not handle for this record gives a null pointer and no exception, so
    // callers have to check the result.
    EXPECT_EQ(AdresseDTOA::toAdresseDTO(9123, line, 3), nullptr);

    // A master record whose ID is no whole number or that is cut short fails.
    QString badID = line;
    // The ID has one digit, so replacing one character spoils the number and leaves the field
    // count as it was.
    badID.replace(0, 1, "X");
    EXPECT_THROW(StammdatenDTOA::toStammdatenDTO(9123, badID), EConvertError);
    EXPECT_THROW(VorsitzendeDTOA::toVorsitzendeDTO(9123, badID), EConvertError);
    // The ID is valid here and the record merely too short, which gives the other exception type.
    EXPECT_THROW(StammdatenDTOA::toStammdatenDTO(9123, "1|||2|||"), EListError);
}

TEST(DTOAOlderRecords, BookingRecord)
{
    const QStringList lines = records("buchung.txt");
    ASSERT_EQ(lines.size(), 1);
    auto b = BuchungDTOA::toBuchungDTO(9123, lines.first());
    EXPECT_EQ(b->ID, 3);
    EXPECT_EQ(b->BelegNr, 17);
    EXPECT_DOUBLE_EQ(b->Datum, day(2009, 3, 1));
    // Amounts keep their sign, and the amounts split off below are negative as well.
    EXPECT_DOUBLE_EQ(b->Betrag, -1234.5);
    EXPECT_EQ(b->GKontoNr, 600);
    EXPECT_EQ(b->FKontoNr, 100);
    EXPECT_EQ(b->SKontoNR, 905);
    EXPECT_DOUBLE_EQ(b->SProzent, 19);
    EXPECT_DOUBLE_EQ(b->SBetrag, -197.1);
    EXPECT_DOUBLE_EQ(b->ZAnteil, 30);
    EXPECT_DOUBLE_EQ(b->VBetrag, -123.45);
    EXPECT_DOUBLE_EQ(b->WSteuer, -39.42);
    EXPECT_EQ(b->ISVAbzugfaehig, 1);
    EXPECT_EQ(b->ISZAbzugfaehig, 0);
    EXPECT_EQ(b->Bemerkung, "Spende für Jugendförderung 50 €");
    EXPECT_EQ(b->FBuchungID, 12);
    EXPECT_EQ(b->InventarID, 4);
    EXPECT_EQ(b->InventarZweck, 2);
    EXPECT_DOUBLE_EQ(b->InventarBetrag, -1000);
    EXPECT_EQ(b->MitVstAbzug, 1);
    EXPECT_EQ(b->ISIAbzugfaehig, 0);
    // This reader gives -1 for no receipt, while the XML reader gives 0 when the element is
    // missing. Code that tests for a receipt has to handle both.
    EXPECT_EQ(b->SpendenQuittungID, -1);
    EXPECT_EQ(b->VereinID, 9123);
    EXPECT_EQ(b->IsInfo + b->IsManuell + b->IsPauschal, 0);
    EXPECT_TRUE(b->UstIdNr.isEmpty());

    const QStringList pieces = lines.first().split("|||");
    // Keeps the first 28 fields and closes them with a separator, so the cut falls between two
    // fields. The remaining values are intact, and the exception comes from the missing ones
    // alone.
    EXPECT_THROW(BuchungDTOA::toBuchungDTO(9123, QStringList(pieces.mid(0, 28)).join("|||") + "|||"),
                 EListError);
}

TEST(DTOAOlderRecords, AccountCostCentreSettlementAndPlanRecords)
{
    // value(0) gives an empty string for an empty list, where an index would be out of range.
    auto k = KontoDTOA::toKontoDTO(9123, records("konto.txt").value(0));
    EXPECT_EQ(k->ID, 5);
    EXPECT_EQ(k->Nummer, 600);
    EXPECT_EQ(k->Bezeichnung, "Sportgeräte");
    EXPECT_DOUBLE_EQ(k->ZAnteil, 30); // the older record lists I, V, Z, W
    EXPECT_DOUBLE_EQ(k->WAnteil, 20);
    EXPECT_EQ(k->USTKonto, 902);
    EXPECT_EQ(k->VSTKonto, 905);
    EXPECT_DOUBLE_EQ(k->VSTProzent, 7);
    EXPECT_EQ(k->KontoGroup->ID, 6);
    EXPECT_EQ(k->SollDrucken, 1);
    EXPECT_EQ(k->IstManuell, 0);
    EXPECT_EQ(k->VereinID, 9123);

    const QStringList kst = records("kostenstelle.txt");
    ASSERT_EQ(kst.size(), 2);
    auto child = KostenstelleDTOA::toKostenstelleDTO(15023, kst[0]);
    EXPECT_EQ(child->Bezeichnung, "Fußballabteilung");
    EXPECT_EQ(child->GKostenstelleNmmer, 2014);
    EXPECT_EQ(child->GVereinID, 14023);
    EXPECT_EQ(child->DatumBegin + child->DatumEnde, 0.0);
    auto top = KostenstelleDTOA::toKostenstelleDTO(15023, kst[1]);
    // A cost centre without these two values gets -1 in both, not 0.
    EXPECT_EQ(top->GKostenstelleNmmer, -1);
    EXPECT_EQ(top->GVereinID, -1);
    // The fourth field must be a number, so "zwei" fails on conversion.
    EXPECT_THROW(KostenstelleDTOA::toKostenstelleDTO(15023, "1|||2|||x|||zwei|||"), EConvertError);

    auto a = AbrechnungDTOA::toAbrechnungDTO(9123, records("abrechnung.txt").value(0));
    EXPECT_EQ(a->ID, 8);
    EXPECT_EQ(a->BuchungID, 5);
    EXPECT_EQ(a->KostenstelleNummer, 10);
    EXPECT_DOUBLE_EQ(a->Betrag, -250.75);
    EXPECT_EQ(a->Bemerkung, "Anteil Jugendturnier für Ü30");
    EXPECT_EQ(a->VereinID, 9123);

    const QStringList plans = records("planung.txt");
    ASSERT_EQ(plans.size(), 3);
    // The last argument is the planning year, and the plan read here carries it as Jahr.
    auto p = PlanungDTOA::toPlanungDTO(9123, plans[0], 2016);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ID, 2);
    EXPECT_EQ(p->Jahr, 2016);
    EXPECT_EQ(p->KontoNummer, 600);
    EXPECT_DOUBLE_EQ(p->PlanBetrag, 1500.5);
    EXPECT_EQ(p->Bemerkung, "Neue Tore fürs Training");
    EXPECT_EQ(p->KostenstelleNummer, 3);
    EXPECT_EQ(p->VereinID, 9123);
    // A record that gives no plan for 2016 is answered with a null pointer and no exception, so an
    // import can pass over it. That is also why the first result is checked with ASSERT before its
    // fields are used.
    EXPECT_EQ(PlanungDTOA::toPlanungDTO(9123, plans[1], 2016), nullptr);
    EXPECT_EQ(PlanungDTOA::toPlanungDTO(9123, plans[2], 2016), nullptr);
}

TEST(DTOAOlderRecords, AssetRecords)
{
    auto i = InventarDTOA::toInventarDTO(9123, records("inventar.txt").value(0));
    EXPECT_EQ(i->ID, 4);
    EXPECT_EQ(i->Nummer, 210);
    EXPECT_EQ(i->TeilNr, 1);
    EXPECT_EQ(i->Beschreibung, "Rasenmäher");
    // The figures fit together: 100 / 8 years gives 12.5 percent, and 12.5 percent of 899.99 is
    // 112.50 after rounding.
    EXPECT_DOUBLE_EQ(i->AFA, 12.5);
    EXPECT_EQ(i->Jahre, 8);
    EXPECT_DOUBLE_EQ(i->ABetrag, 899.99);
    EXPECT_DOUBLE_EQ(i->ADatum, day(2008, 6, 15));
    EXPECT_DOUBLE_EQ(i->EDatum, day(2009, 12, 31));
    EXPECT_DOUBLE_EQ(i->VBetrag, 25.25);
    EXPECT_DOUBLE_EQ(i->Abschreibung, 112.5);
    EXPECT_EQ(i->InventarGroupID, 2);
    EXPECT_EQ(i->InventarAltID, 9);
    EXPECT_EQ(i->VereinID, 9123);

    auto k = InventarKontoDTOA::toInventarKontoDTO(9123, records("inventarkonto.txt").value(0));
    EXPECT_EQ(k->InventarNr, 210);
    EXPECT_EQ(k->Bezeichnung, "Gartengeräte");
    EXPECT_EQ(k->InventarGroup->ID, 2);
    EXPECT_EQ(k->SollDrucken, 1);
    EXPECT_EQ(k->IstManuell, 0);
    EXPECT_EQ(k->VereinID, 9123);
    // The number fields are readable, so the length of the record is what makes it fail.
    EXPECT_THROW(InventarKontoDTOA::toInventarKontoDTO(9123, "1|||210|||x|||"), EListError);
}

TEST(DTOAOlderRecords, DonorAndReceiptRecords)
{
    const QString line = records("spender.txt").value(0);
    auto s = SpenderDTOA::toSpenderDTO(9123, line);
    EXPECT_EQ(s->ID, 12);
    EXPECT_EQ(s->SpenderNr, 3);
    EXPECT_EQ(s->Name, "Schäfer");
    EXPECT_EQ(s->Vorname, "Jörg");
    EXPECT_TRUE(s->NameVorsatz.isEmpty() && s->NameZusatz.isEmpty());
    // The donor is not linked to its address yet, although the same line also holds that address.
    EXPECT_EQ(s->AdresseID, -1);
    EXPECT_EQ(s->Geburtsdatum, 0.0); // the record holds no date of birth
    EXPECT_EQ(s->VereinID, 9123);

    auto a = AdresseDTOA::toAdresseDTO(9123, line, AdresseDTOA::ArtSpender);
    // 15 is the donor's ID 12 plus 3. With that distance the lowest usable ID, 1, leads to 4, the
    // first number after the fixed addresses, while 0 would fall on the chairman's 3.
    EXPECT_EQ(a->ID, 15);
    EXPECT_EQ(a->STRASSE, "Lindenallee 3");
    EXPECT_EQ(a->PLZ, "48149");
    EXPECT_EQ(a->ORT, "Münster");
    EXPECT_EQ(a->TELEFON_NUMMER, "0251-111");
    EXPECT_EQ(a->FAX_NUMMER, "0251-222");
    EXPECT_EQ(a->EMAIL, "joerg@example.de");
    EXPECT_EQ(a->MOBILE_NUMMER, "0171-333");
    EXPECT_EQ(a->ICQ, "icq-j");
    EXPECT_EQ(a->SKYPE, "skype-j");
    EXPECT_EQ(a->JABBER, "jabber-j");
    EXPECT_EQ(a->HOMEPAGE, "www.schaefer.de");
    // Unlike the addresses from the master record, this one does not take over the 9123 passed in.
    EXPECT_EQ(a->VereinID, 0);
    // A donor without a usable ID must not take one of the fixed addresses 0 to 3.
    QString noID = line;
    noID.replace(0, 2, "ab");
    EXPECT_THROW(AdresseDTOA::toAdresseDTO(9123, noID, AdresseDTOA::ArtSpender), EConvertError);
    // The two letters give way to a single 0, a readable number that is still refused with the
    // same exception.
    noID.replace(0, 2, "0");
    EXPECT_THROW(AdresseDTOA::toAdresseDTO(9123, noID, AdresseDTOA::ArtSpender), EConvertError);

    auto q = SpendQuittungDTOA::toSpendQuittungDTO(9123, records("spendquittung.txt").value(0));
    EXPECT_EQ(q->ID, 8);
    EXPECT_EQ(q->SpendArt, 2);
    EXPECT_DOUBLE_EQ(q->Datum, day(2009, 12, 24));
    EXPECT_DOUBLE_EQ(q->Betrag, 250.5);
    // The amount in words is independent of the figure: 250.5 stands beside a text that names no
    // cents.
    EXPECT_EQ(q->Buchstaben, "zweihundertfünfzig Euro");
    EXPECT_EQ(q->Vorsitzende, "Jürgen Groß");
    EXPECT_DOUBLE_EQ(q->FreistellungErstelltAm, day(2008, 5, 12));
    // The start of validity stays empty here, whereas the master record gives it the same date as
    // the issue date.
    EXPECT_EQ(q->FreistellungGueltigtAb, 0.0);
    EXPECT_EQ(q->FreistellungGueltigtFor, "2005 bis 2007");
    // nothing in the record declares promotion or a refund waiver
    EXPECT_EQ(q->Foerderung1, 0);
    EXPECT_EQ(q->Foerderung2, 0);
    EXPECT_EQ(q->Foerderung3, 0);
    EXPECT_EQ(q->Erstattung, 0);
    // Set and unset flags alternate, so a reader that is off by one field would be noticed.
    EXPECT_EQ(q->Entnahme1, 1);
    EXPECT_EQ(q->Entnahme2, 0);
    EXPECT_EQ(q->Entnahme3, 1);
    EXPECT_EQ(q->Entnahme4, 0);
    EXPECT_EQ(q->SachBezeichnung, "Fußbälle");
    EXPECT_EQ(q->Bemerkung, "Weihnachtsspende €");
    EXPECT_EQ(q->BuchungID, 5);
    EXPECT_EQ(q->SpenderID, 12);
    EXPECT_EQ(q->VereinID, 9123);
}
