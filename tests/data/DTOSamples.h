/*
 * Builds fixed sample records as shared pointers for the data tests, and turns a single record
 * into XML text. Each call makes a new object, so a test may change fields without touching other
 * samples. Values go to the DTO constructors by position, so a changed constructor needs the same
 * change here. verein() puts the nested records together and passes its ID on to their addresses,
 * which the address IDs 0 to 3 keep apart.
 */
#pragma once

// A small, realistic club-year whose objects fill every field with a value
// that survives the database columns (two decimals, dates without time,
// texts within the column widths).

#include "platform/format/QVRFormat.h"
#include "data/DTO_VereinDaten.h"

#include <QDate>
#include <QDomDocument>

#include <functional>
#include <memory>

namespace DTOSamples {

inline QVRFormat::TDateTime day(int y, int m, int d)
{
    return QVRFormat::fromQDate(QDate(y, m, d));
}

inline std::shared_ptr<AdresseDTO> adresse(int id, int vereinID)
{
    // The postal codes 48143, A-1010, 50667 and 50668 differ, so a converter that swaps them is
    // noticed. 0251 occurs twice, so swapping those two would not show.
    return std::make_shared<AdresseDTO>(
        id, "Hauptstraße", "12", "a", "Hinterhaus", "Münster", "48143", "A-1010", "Österreich",
        "1234", "Köln", "50667", "50668", "0251", "123456", "0251", "654321", "info@tsv-muenster.de",
        "www.tsv-muenster.de", "0171", "9876543", "icq-tsv", "tsv.skype", "tsv@msn", "tsvaim",
        "tsv@jabber.org", vereinID);
}

inline std::shared_ptr<StammdatenDTO> stammdaten()
{
    // The shares 40, 10, 30 and 20 are all different and add up to 100. The ampersand in one text
    // makes the XML converters escape it.
    return std::make_shared<StammdatenDTO>(
        1, "337/5912/3456", "5337059123456", day(2015, 3, 31), "Kassenwart Müller", 40, 10, 30, 20,
        1, 1, 0, day(2014, 5, 12), day(2014, 1, 1), "2011 bis 2013", "DE123456789", 1,
        "Förderung des Amateursports & der Jugend", "/home/kasse/zertifikat.pfx", GuardedPin(QStringLiteral("123456")), 5, 3, 2,
        1, 1, 0, 1, 0);
}

inline std::shared_ptr<FinanzamtDTO> finanzamt(int vereinID)
{
    return std::make_shared<FinanzamtDTO>(1, "5337", "Münster-Innenstadt", "05", "Nordrhein-Westfalen",
                                          adresse(1, vereinID));
}

inline std::shared_ptr<VorsitzendeDTO> vorsitzende(int vereinID)
{
    return std::make_shared<VorsitzendeDTO>(1, 3, "Geschäftsführer", "Dr.", "Groß", "Jürgen",
                                            day(1961, 7, 14), adresse(3, vereinID));
}

inline std::shared_ptr<BeraterDTO> berater(int vereinID)
{
    return std::make_shared<BeraterDTO>(1, "Frau", "StB", "Weiß", "Käthe", day(1970, 2, 28),
                                        "Steuerberaterin", "M-4711", adresse(2, vereinID));
}

inline std::shared_ptr<VereinDTO> verein(int id = 7)
{
    return std::make_shared<VereinDTO>(id, "TSV Münsterland e.V.", "12-3456-78", 2015,
                                       std::make_shared<VereinTypeDTO>(1, "Sportverein"), 1,
                                       vorsitzende(id), finanzamt(id), stammdaten(), berater(id),
                                       adresse(0, id));
}

inline std::shared_ptr<BuchungDTO> buchung(int id, int vereinID)
{
    // The amounts fit together. Of -1234.5 with 19 % tax, -1037.4 is net and -197.1 tax; the
    // shares 40, 10, 30 and 20 % give -493.8, -123.45, -370.35 and -246.9, and split the tax into
    // -78.84, -19.71, -59.13 and -39.42. Changing Betrag afterwards, as clubYear() does, leaves
    // these parts as they are.
    return std::make_shared<BuchungDTO>(
        id, 17, day(2015, 3, 1), -1234.5, 600, 100, 905, 19, -197.1, 40, 10, 30, 20, -493.8, -123.45,
        -370.35, -246.9, -78.84, -19.71, -59.13, -39.42, 1, 1, 0, 1, "Trikots für die C-Jugend",
        12, 3, 2, -1000, 4, vereinID, -1037.4, 0, -197.1, 1, 1, "DE987654321", 1);
}

inline std::shared_ptr<KontoDTO> konto(int id, int vereinID)
{
    // Number 600 does not depend on id, so a second account in the same list needs its Nummer set
    // by the caller. It belongs to group 6, like the group object given here.
    return std::make_shared<KontoDTO>(id, 600, "Sportgeräte", "nicht eröffnet", 40, 10, 20, 30, 902,
                                      19, 905, 7, std::make_shared<KontoGroupDTO>(6, "Kosten"), 1, 1,
                                      vereinID);
}

inline std::shared_ptr<KostenstelleDTO> kostenstelle(int id, int vereinID)
{
    return std::make_shared<KostenstelleDTO>(id, 10, "Fußballabteilung", day(2015, 1, 1),
                                             day(2015, 12, 31), 2, 15006, vereinID);
}

inline std::shared_ptr<AbrechnungDTO> abrechnung(int id, int vereinID)
{
    return std::make_shared<AbrechnungDTO>(id, 10, "Anteil Jugendturnier", 5, -250.75, vereinID);
}

inline std::shared_ptr<PlanungDTO> planung(int id, int vereinID)
{
    // 1500.125 needs three decimals, which PLAN_BETRAG can hold as NUMERIC(18,6).
    return std::make_shared<PlanungDTO>(id, 2016, 600, 10, 1500.125, "Neue Tore", vereinID);
}

inline std::shared_ptr<InventarDTO> inventar(int id, int vereinID)
{
    // 12.5 % of 899.99 is about 112.5 a year, so the value falls to 787.49 and then to 674.99. The
    // rate matches a life of 8 years.
    return std::make_shared<InventarDTO>(
        id, 210, 1, "Rasenmäher", 12.5, 8, 899.99, day(2014, 6, 15), 787.49, day(2015, 1, 1), 674.99,
        day(2015, 12, 31), 100, day(2015, 4, 2), 50.5, day(2015, 5, 3), 25.25, day(2015, 11, 30),
        112.5, 1, 1, 1, 0, 9, 2, vereinID);
}

inline std::shared_ptr<InventarKontoDTO> inventarKonto(int id, int vereinID)
{
    return std::make_shared<InventarKontoDTO>(id, 210, "Gartengeräte", 12.5, 8, 1,
                                              std::make_shared<InventarGroupDTO>(2, QString()), 1, 1,
                                              vereinID);
}

inline std::shared_ptr<SpenderDTO> spender(int id, int vereinID)
{
    return std::make_shared<SpenderDTO>(id, 201500012, "Herr", "jun.", "Schäfer", "Jörg",
                                        day(1980, 9, 9), id + 3, vereinID);
}

inline std::shared_ptr<SpendQuittungDTO> spendQuittung(int id, int vereinID)
{
    // The amount in words repeats 250.5, and tax number, office, dates and period repeat the
    // literals of stammdaten() and finanzamt(). They are separate copies, so a change there must
    // be made here too to keep them in agreement.
    return std::make_shared<SpendQuittungDTO>(
        id, 2, day(2015, 12, 24), 250.5, "zweihundertfünfzig 50/100", "TSV Münsterland e.V.",
        "Jürgen Groß", "337/5912/3456", "Münster-Innenstadt", day(2014, 5, 12), day(2014, 1, 1),
        "2011 bis 2013", 1, 0, 1, 0, 1, 0, 1, 1, "Fußbälle (gebraucht)", "Weihnachtsspende", 8, 12,
        vereinID);
}

inline std::shared_ptr<EUERKontoDTO> euerKonto(const QString &kennzahl, int vereinID)
{
    return std::make_shared<EUERKontoDTO>(kennzahl, 111, 12, 2, "Umsatzsteuerpflichtige Betriebseinnahmen",
                                          "E", 1, 0, 1, 0, 2, "140", 1234.56, vereinID);
}

inline std::shared_ptr<EUERKontoMapDTO> euerKontoMap(const QString &kennzahl, int konto, int vereinID)
{
    return std::make_shared<EUERKontoMapDTO>(kennzahl, konto, vereinID);
}

// The XML text of one record as a writer produces it.
template <typename Ptr>
QString recordXml(const Ptr &object, const std::function<void(const Ptr &, QDomElement &)> &writer,
                  const QString &name = QStringLiteral("R"))
{
    // Ptr cannot be deduced from a plain function or lambda passed as writer, so such callers have
    // to name it explicitly. The element joins the document before writer runs and becomes the
    // root that toString() prints.
    QDomDocument doc;
    QDomElement e = doc.createElement(name);
    doc.appendChild(e);
    writer(object, e);
    return doc.toString();
}

} // namespace DTOSamples
