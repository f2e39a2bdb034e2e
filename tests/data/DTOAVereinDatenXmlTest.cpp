/*
 * Round-trips a complete sample club-year through the backup XML and compares the result.
 * clubYear() builds the objects, write() turns them into one document, read() parses that text
 * into new objects, and the test writes those again and compares both texts. The record converters
 * come from the DTOA classes; the helpers here supply the list and item elements around them.
 * Element names are plain strings given once in write() and once in read(), so both places must
 * change together.
 */
#include "DTOSamples.h"

#include "data/DTOA_Abrechnung.h"
#include "data/DTOA_Adresse.h"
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
#include "data/DTOA_Values.h"
#include "data/DTOA_Verein.h"

#include <gtest/gtest.h>

using namespace DTOSamples;

namespace {

// One list of the club-year in its own list element, one record element per object.
template <typename T, typename Writer>
void writeList(QDomElement &root, const char *listName, const char *itemName,
               const TDTOList<T> &list, Writer writer)
{
    // The list element is created even for an empty list. QDomElement is a handle to a shared
    // node, so what the writer adds to an item after it was appended still lands in the document.
    // The list key is not written here; readList() rebuilds it from the object.
    QDomElement listElement = root.ownerDocument().createElement(listName);
    root.appendChild(listElement);
    for (const auto &[key, object] : list) {
        QDomElement item = root.ownerDocument().createElement(itemName);
        listElement.appendChild(item);
        writer(object, item);
    }
}

template <typename T, typename Reader, typename Key>
void readList(const QDomElement &root, const char *listName, const char *itemName, int version,
              TDTOList<T> &list, Reader reader, Key key)
{
    // A missing list element gives a null QDomElement, whose first child is null too, so an absent
    // list reads as empty instead of failing.
    for (QDomElement item = root.firstChildElement(listName).firstChildElement(itemName); !item.isNull();
         item = item.nextSiblingElement(itemName)) {
        auto object = reader(item, version);
        // The reader must return a non-null pointer, since it is dereferenced for the key. Booking
        // 3 gets "3" from idKey(), the same key clubYear() used.
        list.add(key(*object), object);
    }
}

QString idKey(int id) { return QString::number(id); }

QString write(const VereinDatenDTO &d)
{
    QDomDocument doc;
    QDomElement root = doc.createElement("Verein");
    doc.appendChild(root);
    // The club's own fields go straight into the root, not into a child element, which is why
    // read() hands the same root to toVereinDTO().
    VereinDTOA::toVereinXMLNode(d.Verein, root);
    writeList(root, "Buchungs", "Buchung", d.BuchungList, BuchungDTOA::toBuchungXMLNode);
    writeList(root, "Kontos", "Konto", d.KontoList, KontoDTOA::toKontoXMLNode);
    writeList(root, "Inventars", "Inventar", d.InventarList, InventarDTOA::toInventarXMLNode);
    writeList(root, "InventarKontos", "InventarKonto", d.InventarKontoList, InventarKontoDTOA::toInventarKontoXMLNode);
    writeList(root, "Abrechnungs", "Abrechnung", d.AbrechnungList, AbrechnungDTOA::toAbrechnungXMLNode);
    writeList(root, "Planungs", "Planung", d.PlanungList, PlanungDTOA::toPlanungXMLNode);
    writeList(root, "Kostenstelles", "Kostenstelle", d.KostenstelleList, KostenstelleDTOA::toKostenstelleXMLNode);
    writeList(root, "SpendQuittungs", "SpendQuittung", d.SpendQuittungList, SpendQuittungDTOA::toSpendQuittungXMLNode);
    writeList(root, "Spenders", "Spender", d.SpenderList, SpenderDTOA::toSpenderXMLNode);
    writeList(root, "Adresses", "Adresse", d.AdresseList, AdresseDTOA::toAdresseXMLNode);
    writeList(root, "EuerKonten", "EuerKonto", d.EuerKontoList, EUERKontoDTOA::toEUERKontoXMLNode);
    writeList(root, "EuerKontoMaps", "EuerKontoMap", d.EuerKontoMapList, EUERKontoMapDTOA::toEUERKontoMapXMLNode);
    return doc.toString();
}

VereinDatenDTO read(const QString &text)
{
    QDomDocument doc;
    // A non-fatal check is needed because the ASSERT macros cannot be used in a function that
    // returns a value. If parsing fails, the root is null and the lists stay empty.
    EXPECT_TRUE(doc.setContent(text));
    const QDomElement root = doc.documentElement();
    VereinDatenDTO d;
    // The version has to be read before the records, because each converter below takes it as a
    // parameter.
    d.DateiVersion = DTOAValues::xmlInt(root, "DateiVersion");
    d.Version = DTOAValues::xmlText(root, "Version");
    const int v = d.DateiVersion;
    d.Verein = VereinDTOA::toVereinDTO(root, v);
    auto byID = [](const auto &o) { return idKey(o.ID); };
    readList(root, "Buchungs", "Buchung", v, d.BuchungList,
             [](auto &e, int v) { return BuchungDTOA::toBuchungDTO(e, v); }, byID);
    readList(root, "Kontos", "Konto", v, d.KontoList, [](auto &e, int v) { return KontoDTOA::toKontoDTO(e, v); }, byID);
    readList(root, "Inventars", "Inventar", v, d.InventarList,
             [](auto &e, int v) { return InventarDTOA::toInventarDTO(e, v); }, byID);
    readList(root, "InventarKontos", "InventarKonto", v, d.InventarKontoList,
             [](auto &e, int v) { return InventarKontoDTOA::toInventarKontoDTO(e, v); }, byID);
    readList(root, "Abrechnungs", "Abrechnung", v, d.AbrechnungList,
             [](auto &e, int v) { return AbrechnungDTOA::toAbrechnungDTO(e, v); }, byID);
    readList(root, "Planungs", "Planung", v, d.PlanungList,
             [](auto &e, int v) { return PlanungDTOA::toPlanungDTO(e, v); }, byID);
    readList(root, "Kostenstelles", "Kostenstelle", v, d.KostenstelleList,
             [](auto &e, int v) { return KostenstelleDTOA::toKostenstelleDTO(e, v); }, byID);
    readList(root, "SpendQuittungs", "SpendQuittung", v, d.SpendQuittungList,
             [](auto &e, int v) { return SpendQuittungDTOA::toSpendQuittungDTO(e, v); }, byID);
    readList(root, "Spenders", "Spender", v, d.SpenderList,
             [](auto &e, int v) { return SpenderDTOA::toSpenderDTO(e, v); }, byID);
    readList(root, "Adresses", "Adresse", v, d.AdresseList,
             [](auto &e, int v) { return AdresseDTOA::toAdresseDTO(e, v); }, byID);
    readList(root, "EuerKonten", "EuerKonto", v, d.EuerKontoList,
             [](auto &e, int v) { return EUERKontoDTOA::toEUERKontoDTO(e, v); },
             [](const EUERKontoDTO &k) { return k.Kennzahl; });
    readList(root, "EuerKontoMaps", "EuerKontoMap", v, d.EuerKontoMapList,
             [](auto &e, int v) { return EUERKontoMapDTOA::toEUERKontoMapDTO(e, v); },
             [](const EUERKontoMapDTO &m) { return m.getIndex(); });
    return d;
}

VereinDatenDTO clubYear()
{
    VereinDatenDTO d;
    const int id = 7;
    d.Verein = verein(id);
    d.Verein->Stammdaten->ElsterZertifikatPasswort = GuardedPin(); // a backup never carries the PIN
    for (int i = 1; i <= 3; ++i) {
        auto b = buchung(i, id);
        // The amounts become -100.1, -200.2 and -300.3 and the dates the 28th of January, February
        // and March, so the bookings can be told apart after the round trip.
        b->Betrag = -100.1 * i;
        b->Datum = day(2015, i, 28);
        d.BuchungList.add(idKey(i), b);
    }
    d.KontoList.add("1", konto(1, id));
    auto kasse = konto(2, id);
    kasse->Nummer = 100;
    kasse->Bezeichnung = "Kasse";
    kasse->Status = "";
    d.KontoList.add("2", kasse);
    d.InventarList.add("1", inventar(1, id));
    d.InventarKontoList.add("1", inventarKonto(1, id));
    d.AbrechnungList.add("1", abrechnung(1, id));
    d.PlanungList.add("1", planung(1, id));
    d.KostenstelleList.add("1", kostenstelle(1, id));
    d.SpendQuittungList.add("1", spendQuittung(1, id));
    d.SpenderList.add("1", spender(1, id));
    // Address 4 has the number that spender(1, id) carries as id + 3. Addresses 0 to 3 are already
    // used inside the Verein object.
    d.AdresseList.add("4", adresse(4, id));
    d.EuerKontoList.add("111", euerKonto("111", id));
    auto map = euerKontoMap("111", 600, id);
    d.EuerKontoMapList.add(map->getIndex(), map);
    return d;
}

} // namespace

TEST(DTOAVereinDaten, WholeClubYearSurvivesItsBackupXml)
{
    const VereinDatenDTO original = clubYear();
    const QString text = write(original);
    const VereinDatenDTO back = read(text);

    EXPECT_EQ(back.DateiVersion, 32);
    // Comparing texts catches a field that the reader drops or changes. A field the writer omits
    // would be missing from both texts, so checks on single values are needed as well.
    EXPECT_EQ(write(back), text);

    // Spot checks against the values put in, not against the writer.
    ASSERT_EQ(back.BuchungList.count(), 3);
    EXPECT_EQ(back.BuchungList.key(2), "3");
    // The value was computed as -100.1 * 3, which may differ from -300.3 in the last bits;
    // EXPECT_DOUBLE_EQ allows for that.
    EXPECT_DOUBLE_EQ(back.BuchungList.object(2)->Betrag, -300.3);
    EXPECT_DOUBLE_EQ(back.BuchungList.object(1)->Datum, day(2015, 2, 28));
    EXPECT_EQ(back.Verein->Name, "TSV Münsterland e.V.");
    EXPECT_EQ(back.Verein->Vorsetzende->NameVorsatz, "Geschäftsführer");
    EXPECT_EQ(back.Verein->Finanzamt->Adresse->LAENDER_NAME, "Österreich");
    EXPECT_EQ(back.Verein->Adresse->AUSLAND_PLZ, "A-1010");
    EXPECT_EQ(back.Verein->Berater->Adresse->POSTFACH, "1234");
    EXPECT_DOUBLE_EQ(back.Verein->Stammdaten->ZProzent, 30);
    EXPECT_EQ(back.Verein->Stammdaten->RechtsformId, 5);
    EXPECT_EQ(back.KontoList.find("2")->Bezeichnung, "Kasse");
    EXPECT_EQ(back.KontoList.find("1")->KontoGroup->Bezeichnung, "Kosten");
    // A writer that rounded amounts to two decimals would fail here.
    EXPECT_DOUBLE_EQ(back.PlanungList.object(0)->PlanBetrag, 1500.125);
    // The index joins Kennzahl, account and club ID with underscores: 111, 600 and 7.
    EXPECT_EQ(back.EuerKontoMapList.key(0), "111_600_7");
    EXPECT_EQ(back.SpendQuittungList.object(0)->SachBezeichnung, "Fußbälle (gebraucht)");
}
