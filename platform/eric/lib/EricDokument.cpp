/*
 * Parses, checks, completes and serialises ELSTER XML documents, and pulls out the texts a
 * printout needs. A document comes in through lesen, which leaves a DOM whose root is known to be
 * Elster; pruefeTransfer then walks header, data block and case, and stops at the first fault with
 * a code and a German message. setzeTransferHeader rebuilds the header inside the same DOM and
 * stores the size of DatenTeil there, so it has to run after the last change to DatenTeil and
 * before schreiben. Nothing is remembered between calls: besides the DOM there are just constant
 * tables and patterns. Most lookups rest on null DOM elements being harmless, so a missing element
 * reads as empty text.
 */
#include "platform/eric/lib/EricDokument.h"

#include "platform/eric/EricApi.h"
#include "platform/eric/Iso885915.h"
#include "platform/eric/lib/EricSteuernummer.h"

#include <QRegularExpression>
#include <QTextStream>

#include <cstring>

namespace EricDokument {

namespace {

const QString kElsterNs = QStringLiteral(ERIC_NS_ELSTER);

// An indent of -1 makes Qt add no whitespace between the tags. Both the written document and the
// size in DatenGroesse depend on this, so the two must keep using the same setting. A null node
// gives an empty string.
QString knotenText(const QDomNode &knoten)
{
    QString text;
    if (knoten.isNull())
        return text;
    QTextStream stream(&text);
    knoten.save(stream, -1);
    return text;
}

QString fehlt(const QString &pfad)
{
    return QStringLiteral("Pflichtangabe fehlt oder ist leer: ") + pfad;
}

// The element is created in any case, but a null wert leaves it without a text node; that is how
// containers such as Datei are made. The returned QDomElement refers to the node already in the
// tree, so children appended to it later still land in the document.
QDomElement neuesElement(QDomDocument &doc, QDomElement &eltern, const QString &name, const QString &wert = {})
{
    QDomElement e = doc.createElement(name);
    if (!wert.isNull())
        e.appendChild(doc.createTextNode(wert));
    eltern.appendChild(e);
    return e;
}

// The element children of e, as a printout shows them: "Name: Wert".
void kinderZeilen(const QDomElement &e, QStringList &zeilen, const QString &einzug)
{
    // A null e has no children, so the loop adds nothing and callers may pass elements that are
    // not there. An element with child elements gets a line with just its name, and its children
    // follow four spaces further in.
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (c.firstChildElement().isNull())
            zeilen << einzug + c.tagName() + QStringLiteral(": ") + c.text();
        else {
            zeilen << einzug + c.tagName();
            kinderZeilen(c, zeilen, einzug + QStringLiteral("    "));
        }
    }
}

QDomElement nutzdaten(const QDomDocument &doc)
{
    return element(doc.documentElement(), QStringLiteral("DatenTeil/Nutzdatenblock/Nutzdaten"));
}

} // namespace

// Follows the path one child at a time and takes the first child of each name, without trying a
// later sibling if the rest of the path fails there. With "A/B" and two A elements, B is sought in
// the first A alone. A missing step gives a null element, an empty path gives e itself.
QDomElement element(const QDomElement &e, const QString &pfad)
{
    QDomElement at = e;
    for (const QString &teil : pfad.split(u'/', Qt::SkipEmptyParts)) {
        if (at.isNull())
            break;
        at = at.firstChildElement(teil);
    }
    return at;
}

// A missing element and an empty one both give an empty string here. Callers that must tell them
// apart use element and isNull.
QString text(const QDomElement &e, const QString &pfad)
{
    return element(e, pfad).text();
}

// Reduces the declaration to the two names schreiben is given: ISO-8859-15 when declaredEncoding
// yields exactly the lower-case form, otherwise UTF-8, also for a document declaring something
// else. daten must be non-null and end with a zero byte, since strlen sets the length.
QByteArray encodingVon(const char *daten)
{
    const QByteArray enc = Iso885915::declaredEncoding(QByteArray(daten, static_cast<qsizetype>(std::strlen(daten))));
    return enc == "iso-8859-15" ? QByteArray("ISO-8859-15") : QByteArray("UTF-8");
}

// fehler is written only when the result is false. doc may already hold the parsed tree at that
// point, because the root is examined after parsing, so callers must go by the return value and
// not by whether doc is filled.
bool lesen(const char *daten, QDomDocument &doc, QString &fehler)
{
    const QByteArray bytes(daten, static_cast<qsizetype>(std::strlen(daten)));
    QString meldung;
    int zeile = 0;
    int spalte = 0;
    // The false turns namespace processing off. xmlns then stays an ordinary attribute, which the
    // root check below reads, and tag names keep any prefix, so a root written as "e:Elster" is
    // refused.
    if (!doc.setContent(Iso885915::decodeXml(bytes), false, &meldung, &zeile, &spalte)) {
        fehler = QStringLiteral("Das Dokument ist kein wohlgeformtes XML (Zeile ") + QString::number(zeile)
                 + QStringLiteral(", Spalte ") + QString::number(spalte) + QStringLiteral("): ") + meldung;
        return false;
    }
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QStringLiteral("Elster") || root.attribute(QStringLiteral("xmlns")) != kElsterNs) {
        fehler = QStringLiteral("Das Dokumentelement ist nicht Elster im ELSTER-Namensraum ") + kElsterNs;
        return false;
    }
    return true;
}

// Starts from the root element, so the old XML declaration and anything else before the root is
// dropped and exactly one new declaration is put in front. The comparison is case-sensitive: pass
// the result of encodingVon, as "iso-8859-15" in lower case would produce UTF-8.
QByteArray schreiben(const QDomDocument &doc, const QByteArray &encoding)
{
    const QString body = knotenText(doc.documentElement());
    if (encoding == "ISO-8859-15")
        return "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>" + Iso885915::encodeXml(body);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body.toUtf8();
}

namespace {

// formVon picks the form, passt tests it and formFehler words the message, so a new form needs a
// case in both switches.
enum class Form { GanzeEuro, Steuerbetrag, Merker, Text };

// Number notation of each Kennzahl of the VAT family: bases in whole euros,
// taxes with a decimal point and two decimals, boxes as "1".
Form formVon(const QString &kz, const QString &art)
{
    static const QStringList merker{"Kz10", "Kz22", "Kz26", "Kz29"};
    static const QStringList steuern{"Kz36", "Kz39", "Kz47", "Kz53", "Kz59", "Kz61", "Kz62", "Kz63", "Kz64", "Kz65",
                                     "Kz66", "Kz67", "Kz69", "Kz74", "Kz79", "Kz80", "Kz83", "Kz85", "Kz96", "Kz98"};
    if (kz == QLatin1String("Kz09"))
        return Form::Text;        // the manufacturer's ID (or a carried amount in a values file)
    if (merker.contains(kz))
        return Form::Merker;
    if (art == QLatin1String("Umsatzsteuervoranmeldung") && steuern.contains(kz))
        return Form::Steuerbetrag;
    // Whatever is not listed above counts as whole euros. Kz38 of the Sondervorauszahlung
    // therefore has to read "1234", and "1234.00" is refused, while Kz83 of the Voranmeldung needs
    // "1234.00". A new tax Kennzahl must be added to steuern or its decimals will be rejected.
    return Form::GanzeEuro;
}

// The Kennzahlen each case element may carry.
const QStringList &kennzahlenVon(const QString &art)
{
    static const QStringList voranmeldung{
        "Kz09", "Kz10", "Kz21", "Kz22", "Kz26", "Kz29", "Kz35", "Kz36", "Kz39", "Kz41", "Kz42", "Kz43", "Kz44",
        "Kz45", "Kz46", "Kz47", "Kz48", "Kz49", "Kz52", "Kz53", "Kz59", "Kz60", "Kz61", "Kz62", "Kz63", "Kz64",
        "Kz65", "Kz66", "Kz67", "Kz68", "Kz69", "Kz73", "Kz74", "Kz76", "Kz77", "Kz78", "Kz79", "Kz80", "Kz81",
        "Kz83", "Kz84", "Kz85", "Kz86", "Kz89", "Kz91", "Kz93", "Kz94", "Kz95", "Kz96", "Kz98"};
    static const QStringList sondervorauszahlung{"Kz09", "Kz10", "Kz26", "Kz29", "Kz38"};
    static const QStringList dauerfrist{"Kz09"};
    if (art == QLatin1String("Umsatzsteuervoranmeldung"))
        return voranmeldung;
    if (art == QLatin1String("Umsatzsteuersondervorauszahlung"))
        return sondervorauszahlung;
    // Reached for Dauerfristverlaengerung and for any name not handled above; pruefeTransfer
    // passes in no other than the three case names. The lists are static, so the returned
    // reference stays valid for the caller.
    return dauerfrist;
}

// Form::Text gives an empty string because a text can fail passt only by being blank, and
// pruefeUmsatzsteuerFall reports that through fehlt instead.
QString formFehler(const QString &pfad, const QString &wert, Form form)
{
    const QString angabe = pfad + QStringLiteral(": \"") + wert + QStringLiteral("\" ");
    switch (form) {
    case Form::GanzeEuro:
        return angabe + QStringLiteral("ist kein Betrag in ganzen Euro (Ziffern ohne Komma und Punkt).");
    case Form::Steuerbetrag:
        return angabe + QStringLiteral("ist kein Steuerbetrag mit Dezimalpunkt und zwei Nachkommastellen.");
    case Form::Merker:
        return angabe + QStringLiteral("ist kein angekreuztes Feld (nur \"1\" ist zulässig).");
    case Form::Text:
        break;
    }
    return {};
}

// The numeric forms are matched without trimming, so a leading space fails, and an empty value
// fails in every form. Whole euros accept "-100" but not "100.00"; a tax amount accepts "19.50"
// but neither "19.5" nor "19,50".
bool passt(const QString &wert, Form form)
{
    static const QRegularExpression ganz(QStringLiteral("^-?[0-9]{1,15}$"));
    static const QRegularExpression steuer(QStringLiteral("^-?[0-9]{1,13}\\.[0-9]{2}$"));
    switch (form) {
    case Form::GanzeEuro:
        return ganz.match(wert).hasMatch();
    case Form::Steuerbetrag:
        return steuer.match(wert).hasMatch();
    case Form::Merker:
        return wert == QLatin1String("1");
    case Form::Text:
        return !wert.trimmed().isEmpty();
    }
    return false;
}

// The case element of a VAT document: required elements, year, period and
// the notation of every Kennzahl.
Pruefung pruefeUmsatzsteuerFall(const QDomElement &anmeldung)
{
    // The tag name of the case element steers everything that follows: the required elements, the
    // permitted Kennzahlen, their notation and the path shown in messages.
    const QString art = anmeldung.tagName();
    QStringList pflicht{QStringLiteral("Jahr"), QStringLiteral("Steuernummer")};
    if (art == QLatin1String("Umsatzsteuervoranmeldung"))
        pflicht << QStringLiteral("Zeitraum") << QStringLiteral("Kz83");
    else if (art == QLatin1String("Umsatzsteuersondervorauszahlung"))
        pflicht << QStringLiteral("Kz38");
    // Runs before the notation checks so that a missing Jahr or Kz83 is reported as missing and
    // not as a malformed value. Blank text counts as missing.
    for (const QString &name : pflicht) {
        if (text(anmeldung, name).trimmed().isEmpty())
            return {ERIC_GLOBAL_PRUEF_FEHLER, fehlt(art + u'/' + name)};
    }
    // Accepts 1900 to 2099, four digits without surrounding spaces.
    static const QRegularExpression jahr(QStringLiteral("^(19|20)[0-9]{2}$"));
    const QString j = text(anmeldung, QStringLiteral("Jahr"));
    if (!jahr.match(j).hasMatch())
        return {ERIC_GLOBAL_PRUEF_FEHLER, art + QStringLiteral("/Jahr: \"") + j + QStringLiteral("\" ist kein Jahr.")};
    // Zeitraum is required for the Voranmeldung alone, but its value is checked wherever the
    // element is present.
    const QDomElement zeitraum = anmeldung.firstChildElement(QStringLiteral("Zeitraum"));
    if (!zeitraum.isNull()) {
        // Two digits are needed: "03" and "41" pass, while "3", "13" and "45" do not.
        static const QRegularExpression zeitraeume(QStringLiteral("^(0[1-9]|1[0-2]|4[1-4])$"));
        if (!zeitraeume.match(zeitraum.text()).hasMatch())
            return {ERIC_GLOBAL_PRUEF_FEHLER,
                    art + QStringLiteral("/Zeitraum: \"") + zeitraum.text()
                        + QStringLiteral("\" ist kein Voranmeldungszeitraum (Monat 01 bis 12, Quartal 41 bis 44).")};
    }
    const QStringList &erlaubt = kennzahlenVon(art);
    // Goes through the children themselves instead of looking up known names, so an unexpected
    // Kennzahl is found and a repeated one has each occurrence checked. Children such as Jahr do
    // not begin with "Kz" and are passed over.
    for (QDomElement e = anmeldung.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.tagName();
        if (!name.startsWith(QLatin1String("Kz")))
            continue;
        const QString pfad = art + u'/' + name;
        // Has to come before formVon, which would treat an unknown Kennzahl as whole euros and so
        // complain about the notation, or accept it.
        if (!erlaubt.contains(name))
            return {ERIC_GLOBAL_PRUEF_FEHLER, pfad + QStringLiteral(": Diese Kennzahl gibt es in ") + art
                                                  + QStringLiteral(" nicht.")};
        const Form form = formVon(name, art);
        if (!passt(e.text(), form))
            return {ERIC_GLOBAL_PRUEF_FEHLER, form == Form::Text ? fehlt(pfad) : formFehler(pfad, e.text(), form)};
    }
    return {};
}

// What the schema admits for the texts of the persons in a VAT document:
// no empty element, at most so many characters, house numbers of 1 to 9
// digits and postcodes of five.
struct Grenze
{
    const char *eltern;   // "Adresse" for Berater and Unternehmer
    const char *element;
    int laenge;           // 0: no limit but the minimum of one character
    char form;            // 't' text, 'h' house number, 'p' postcode
};

// A row is found by parent and element together, since the same name has different limits: PLZ may
// be up to 12 characters under DatenLieferant but must be five digits under Adresse. An element
// without a row is still refused when empty, but has no other limit.
constexpr Grenze kGrenzen[] = {
    {"DatenLieferant", "Name", 45, 't'},      {"DatenLieferant", "Strasse", 30, 't'},
    {"DatenLieferant", "PLZ", 12, 't'},       {"DatenLieferant", "Ort", 30, 't'},
    {"DatenLieferant", "Telefon", 20, 't'},   {"DatenLieferant", "Email", 70, 't'},
    {"Adresse", "Bezeichnung", 50, 't'},      {"Adresse", "Name", 60, 't'},
    {"Adresse", "Vorname", 30, 't'},          {"Adresse", "Namensvorsatz", 20, 't'},
    {"Adresse", "Namenszusatz", 20, 't'},     {"Adresse", "Str", 33, 't'},
    {"Adresse", "Hausnummer", 9, 'h'},        {"Adresse", "HNrZusatz", 15, 't'},
    {"Adresse", "AnschriftenZusatz", 40, 't'}, {"Adresse", "Ort", 34, 't'},
    {"Adresse", "PLZ", 5, 'p'},               {"Adresse", "AuslandsPLZ", 13, 't'},
    {"Adresse", "Land", 20, 't'},             {"Adresse", "Postfach", 10, 't'},
    {"Adresse", "Email", 70, 't'},            {"Mandant", "Name", 60, 't'},
    {"Mandant", "Vorname", 30, 't'},          {"Mandant", "MandantenNr", 60, 't'},
    {"Mandant", "Bearbeiterkennzeichen", 20, 't'},
};

// The first child of a person element that the schema refuses, named with its path.
QString personFehler(const QDomElement &person, const QString &pfad, const char *art)
{
    // pfad only appears in messages, while art selects the rows of kGrenzen. A null person has no
    // children and passes, which makes each person optional here.
    for (QDomElement e = person.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.tagName();
        const QString wert = e.text();
        const QString angabe = pfad + u'/' + name;
        if (wert.isEmpty())
            return angabe + QStringLiteral(": Das Element ist leer (mindestens ein Zeichen).");
        for (const Grenze &g : kGrenzen) {
            // qstrcmp compares the characters; comparing the two pointers would depend on where
            // the literals are stored.
            if (name != QLatin1String(g.element) || qstrcmp(g.eltern, art) != 0)
                continue;
            static const QRegularExpression hausnummer(QStringLiteral("^[0-9]{1,9}$"));
            static const QRegularExpression plz(QStringLiteral("^[0-9]{5}$"));
            // The digit patterns come before the length test, so a six-digit postcode is reported
            // as not having five digits and not as too long.
            if (g.form == 'h' && !hausnummer.match(wert).hasMatch())
                return angabe + QStringLiteral(": \"") + wert + QStringLiteral("\" ist keine Hausnummer aus 1 bis 9 Ziffern.");
            if (g.form == 'p' && !plz.match(wert).hasMatch())
                return angabe + QStringLiteral(": \"") + wert + QStringLiteral("\" ist keine Postleitzahl aus fünf Ziffern.");
            // size counts UTF-16 units, not encoded bytes, so an "ü" counts as one in either
            // output encoding. A DatenLieferant name of 45 passes, one of 46 is refused.
            if (wert.size() > g.laenge)
                return angabe + QStringLiteral(": \"") + wert + QStringLiteral("\" hat ") + QString::number(wert.size())
                       + QStringLiteral(" Zeichen, zulässig sind höchstens ") + QString::number(g.laenge) + u'.';
        }
    }
    return {};
}

// Data supplier, adviser, client and entrepreneur of a VAT document.
QString personenFehler(const QDomElement &anmeldung)
{
    const QDomElement fall = anmeldung.firstChildElement(QStringLiteral("Steuerfall"));
    // Each entry joins the element with the path for messages and the parent name used in
    // kGrenzen. Berater and Unternehmer share the Adresse rows but keep their own paths. The array
    // order decides whose fault is reported first.
    const std::pair<QDomElement, std::pair<const char *, const char *>> personen[] = {
        {anmeldung.firstChildElement(QStringLiteral("DatenLieferant")), {"Anmeldungssteuern/DatenLieferant", "DatenLieferant"}},
        {fall.firstChildElement(QStringLiteral("Berater")), {"Steuerfall/Berater", "Adresse"}},
        {fall.firstChildElement(QStringLiteral("Mandant")), {"Steuerfall/Mandant", "Mandant"}},
        {fall.firstChildElement(QStringLiteral("Unternehmer")), {"Steuerfall/Unternehmer", "Adresse"}},
    };
    for (const auto &[person, namen] : personen) {
        if (const QString fehler = personFehler(person, QLatin1String(namen.first), namen.second); !fehler.isEmpty())
            return fehler;
    }
    // An absent Erstellungsdatum is accepted; one that is present must have some text.
    if (const QDomElement e = anmeldung.firstChildElement(QStringLiteral("Erstellungsdatum"));
        !e.isNull() && e.text().isEmpty())
        return QStringLiteral("Anmeldungssteuern/Erstellungsdatum: Das Element ist leer (mindestens ein Zeichen).");
    return {};
}

// Kept apart from Form because the notations differ: an amount in the annual declaration reads
// "1234,50" with a comma, a VAT tax amount "1234.50" with a point, and a ticked box is "X" here
// but "1" there.
enum class FeldForm { Betrag, GanzeZahl, TagMonat, Datum, Kreuz, Text };

// Value notation of each field of the annual declaration: the fixed master
// data by their number, every line of the statement an amount with a decimal
// comma and two decimals.
FeldForm feldFormVon(const QString &nr)
{
    static const QStringList ganz{"6000602", "6000603", "6000604", "6000019"};
    static const QStringList texte{"6000016", "6000011", "6000023", "6000024", "6000025", "6000026", "6000017"};
    if (ganz.contains(nr))
        return FeldForm::GanzeZahl;
    if (texte.contains(nr))
        return FeldForm::Text;
    if (nr == QLatin1String("6000302"))
        return FeldForm::TagMonat;
    if (nr == QLatin1String("6000303"))
        return FeldForm::Datum;
    if (nr == QLatin1String("6000021"))
        return FeldForm::Kreuz;
    // Any number not listed above is taken as an amount. A new master data field must be entered
    // in one of the lists, otherwise a text or a date in it is refused as a malformed amount.
    return FeldForm::Betrag;
}

// Empty when the value has the field's notation, otherwise the message naming the field.
QString feldFehler(const QString &nr, const QString &wert)
{
    static const QRegularExpression betrag(QStringLiteral("^-?[0-9]{1,16},[0-9]{2}$"));
    static const QRegularExpression ganz(QStringLiteral("^[0-9]{1,9}$"));
    // The year is optional but the second point is not: "31.12." and "31.12.2024" match, "31.12"
    // does not. The pattern for Datum below insists on the year.
    static const QRegularExpression tagMonat(QStringLiteral("^[0-3][0-9]\\.[01][0-9]\\.([0-9]{4})?$"));
    static const QRegularExpression datum(QStringLiteral("^[0-3][0-9]\\.[01][0-9]\\.[0-9]{4}$"));
    const QString angabe = QStringLiteral("Feld ") + nr + QStringLiteral(": \"") + wert + QStringLiteral("\" ");
    switch (feldFormVon(nr)) {
    case FeldForm::Betrag:
        if (!betrag.match(wert).hasMatch())
            return angabe + QStringLiteral("ist kein Betrag mit Dezimalkomma und zwei Nachkommastellen.");
        break;
    case FeldForm::GanzeZahl:
        if (!ganz.match(wert).hasMatch())
            return angabe + QStringLiteral("ist keine ganze Zahl.");
        break;
    case FeldForm::TagMonat:
        if (!tagMonat.match(wert).hasMatch())
            return angabe + QStringLiteral("ist kein Tag und Monat (TT.MM. oder TT.MM.JJJJ).");
        break;
    case FeldForm::Datum:
        if (!datum.match(wert).hasMatch())
            return angabe + QStringLiteral("ist kein Datum (TT.MM.JJJJ).");
        break;
    case FeldForm::Kreuz:
        if (wert != QLatin1String("X"))
            return angabe + QStringLiteral("ist kein angekreuztes Feld (nur \"X\" ist zulässig).");
        break;
    // Text fields take any value, including an empty one.
    case FeldForm::Text:
        break;
    }
    return {};
}

} // namespace

// Checks run from the outside in: header, data block, the part specific to the DatenArt, and last
// the tax number. The first fault ends the check, and a default Pruefung means success. doc is
// only read.
Pruefung pruefeTransfer(const QDomDocument &doc, const QString &datenartVersion)
{
    const auto fehler = [](const QString &text) { return Pruefung{ERIC_GLOBAL_PRUEF_FEHLER, text}; };
    const QDomElement root = doc.documentElement();
    const QDomElement kopf = root.firstChildElement(QStringLiteral("TransferHeader"));
    // If TransferHeader itself is missing, kopf is null and the first name in the list, Verfahren,
    // is reported as missing.
    for (const char *pflicht : {"Verfahren", "DatenArt", "Vorgang", "Testmerker", "HerstellerID", "DatenLieferant"}) {
        const QString name = QLatin1String(pflicht);
        if (kopf.firstChildElement(name).text().trimmed().isEmpty())
            return fehler(fehlt(QStringLiteral("TransferHeader/") + name));
    }
    const QString testmerker = text(kopf, QStringLiteral("Testmerker"));
    if (testmerker != QStringLiteral("700000004") && testmerker != QStringLiteral("000000000"))
        return fehler(QStringLiteral("Unbekannter Testmerker: ") + testmerker);
    const QString datenArt = text(kopf, QStringLiteral("DatenArt"));
    // The underscore makes the DatenArt match as a whole: "UStVA" fits a version beginning with
    // "UStVA_", whereas a DatenArt of "USt" does not.
    if (!datenartVersion.startsWith(datenArt + u'_'))
        return fehler(QStringLiteral("Die Datenart-Version ") + datenartVersion
                      + QStringLiteral(" passt nicht zur Datenart ") + datenArt);

    // element takes the first match, so the checks below apply to the first Nutzdatenblock.
    const QDomElement block = element(root, QStringLiteral("DatenTeil/Nutzdatenblock"));
    if (block.isNull())
        return fehler(fehlt(QStringLiteral("DatenTeil/Nutzdatenblock")));
    if (text(block, QStringLiteral("NutzdatenHeader/Empfaenger")).trimmed().isEmpty())
        return fehler(fehlt(QStringLiteral("NutzdatenHeader/Empfaenger (Finanzamtsnummer)")));
    const QDomElement daten = block.firstChildElement(QStringLiteral("Nutzdaten"));

    // Each supported DatenArt keeps its tax number in a different place. The branches fill in the
    // number and its path, and one shared test at the end uses both.
    QString steuernummer;
    QString steuernummerPfad;
    if (datenArt == QStringLiteral("UStVA")) {
        const QDomElement fall = element(daten, QStringLiteral("Anmeldungssteuern/Steuerfall"));
        if (fall.isNull())
            return fehler(fehlt(QStringLiteral("Nutzdaten/Anmeldungssteuern/Steuerfall")));
        QDomElement anmeldung;
        // The first kind found in this order is the one checked. titel tests the kinds in the same
        // order, so the title names the same case.
        for (const char *art : {"Umsatzsteuervoranmeldung", "Dauerfristverlaengerung", "Umsatzsteuersondervorauszahlung"}) {
            anmeldung = fall.firstChildElement(QLatin1String(art));
            if (!anmeldung.isNull())
                break;
        }
        if (anmeldung.isNull())
            return fehler(fehlt(QStringLiteral("Steuerfall/Umsatzsteuervoranmeldung")));
        if (Pruefung p = pruefeUmsatzsteuerFall(anmeldung); p.code != ERIC_OK)
            return p;
        // Persons are examined after the case element, so when both have faults the one in the
        // case is reported.
        if (const QString falsch = personenFehler(element(daten, QStringLiteral("Anmeldungssteuern"))); !falsch.isEmpty())
            return fehler(falsch);
        steuernummer = text(anmeldung, QStringLiteral("Steuernummer"));
        steuernummerPfad = anmeldung.tagName() + QStringLiteral("/Steuernummer");
    } else if (datenArt == QStringLiteral("EUER")) {
        const QDomElement erklaerung = daten.firstChildElement(QStringLiteral("Jahressteuererklaerung"));
        if (erklaerung.isNull())
            return fehler(fehlt(QStringLiteral("Nutzdaten/Jahressteuererklaerung")));
        for (const char *pflicht : {"StNr", "Zeitraum"}) {
            if (text(erklaerung, QStringLiteral("Vorsatz/") + QLatin1String(pflicht)).trimmed().isEmpty())
                return fehler(fehlt(QStringLiteral("Vorsatz/") + QLatin1String(pflicht)));
        }
        // Visits the Feld elements directly below Jahressteuererklaerung. A declaration without
        // any Feld passes this loop.
        for (QDomElement f = erklaerung.firstChildElement(QStringLiteral("Feld")); !f.isNull();
             f = f.nextSiblingElement(QStringLiteral("Feld"))) {
            const QString nr = f.attribute(QStringLiteral("nr"));
            if (nr.isEmpty())
                return fehler(fehlt(QStringLiteral("Feld/@nr")));
            static const QRegularExpression kennzahl(QStringLiteral("^[0-9]{7}$"));
            // Must precede feldFehler, which would treat a malformed number as an amount field and
            // blame the value.
            if (!kennzahl.match(nr).hasMatch())
                return fehler(QStringLiteral("Feld/@nr: \"") + nr + QStringLiteral("\" ist keine siebenstellige Kennzahl."));
            // A missing wert attribute reads as an empty string, which is refused for all forms
            // except Text.
            if (const QString falsch = feldFehler(nr, f.attribute(QStringLiteral("wert"))); !falsch.isEmpty())
                return fehler(falsch);
        }
        steuernummer = text(erklaerung, QStringLiteral("Vorsatz/StNr"));
        steuernummerPfad = QStringLiteral("Vorsatz/StNr");
    } else {
        return fehler(QStringLiteral("Die Datenart ") + datenArt
                      + QStringLiteral(" kennt die lokale Ersatzbibliothek nicht."));
    }
    // A bad tax number has its own code, so callers can tell it from the other faults, which share
    // ERIC_GLOBAL_PRUEF_FEHLER. The number is passed on untrimmed.
    if (EricSteuernummer::pruefe(steuernummer.toLatin1()) != ERIC_OK)
        return {ERIC_GLOBAL_STEUERNUMMER_UNGUELTIG, steuernummerPfad + QStringLiteral(": Die Steuernummer ")
                                                       + steuernummer
                                                       + QStringLiteral(" hat nicht die 13-stellige ELSTER-Form.")};
    return {};
}

// Builds a complete new header and keeps nothing of the old one but its version attribute. Entries
// are read by position with value(), so a list that is too short gives empty elements instead of
// an out-of-range access.
void setzeTransferHeader(QDomDocument &doc, const QStringList &w)
{
    // w: Verfahren, DatenArt, Vorgang, Testmerker, HerstellerID, DatenLieferant, VersionClient, TransportSchluessel
    QDomElement root = doc.documentElement();
    const QDomElement alt = root.firstChildElement(QStringLiteral("TransferHeader"));
    // "8" is used both when there is no header and when the existing one lacks the attribute.
    const QString version = alt.isNull() ? QStringLiteral("8") : alt.attribute(QStringLiteral("version"), QStringLiteral("8"));
    QDomElement kopf = doc.createElement(QStringLiteral("TransferHeader"));
    kopf.setAttribute(QStringLiteral("version"), version);
    neuesElement(doc, kopf, QStringLiteral("Verfahren"), w.value(0));
    neuesElement(doc, kopf, QStringLiteral("DatenArt"), w.value(1));
    neuesElement(doc, kopf, QStringLiteral("Vorgang"), w.value(2));
    neuesElement(doc, kopf, QStringLiteral("Testmerker"), w.value(3));
    neuesElement(doc, kopf, QStringLiteral("HerstellerID"), w.value(4));
    neuesElement(doc, kopf, QStringLiteral("DatenLieferant"), w.value(5));
    QDomElement datei = neuesElement(doc, kopf, QStringLiteral("Datei"));
    neuesElement(doc, datei, QStringLiteral("Verschluesselung"), QStringLiteral("PKCS#7v1.5"));
    neuesElement(doc, datei, QStringLiteral("Kompression"), QStringLiteral("GZIP"));
    const QDomElement teil = root.firstChildElement(QStringLiteral("DatenTeil"));
    // The size is counted in bytes after encodeXml, not in QString characters. It is fixed at this
    // moment, so a later change to DatenTeil needs another call.
    const QByteArray teilBytes = Iso885915::encodeXml(knotenText(teil));
    neuesElement(doc, datei, QStringLiteral("DatenGroesse"), QString::number(teilBytes.size()));
    // Required, empty without a key.
    neuesElement(doc, datei, QStringLiteral("TransportSchluessel"), w.value(7));
    // Entry 6 follows entry 7 because the elements are not in the order of the list:
    // TransportSchluessel sits inside Datei, VersionClient comes after it.
    neuesElement(doc, kopf, QStringLiteral("VersionClient"), w.value(6));
    QDomElement zusatz = neuesElement(doc, kopf, QStringLiteral("Zusatz"));
    neuesElement(doc, zusatz, QStringLiteral("Info"),
                 QStringLiteral("Transferkopf der lokalen Ersatzbibliothek; nichts wird an die Finanzverwaltung gesendet."));
    // A new header goes in front of the first child of the root, an existing one is replaced where
    // it stands. Both calls act on the shared tree, so doc changes although root is a local
    // handle.
    if (alt.isNull())
        root.insertBefore(kopf, root.firstChild());
    else
        root.replaceChild(kopf, alt);
}

// Goes by the elements present and not by the DatenArt in the header, so it also works before
// setzeTransferHeader has run. A document with none of them gets the general title.
QString titel(const QDomDocument &doc)
{
    const QDomElement daten = nutzdaten(doc);
    const QDomElement fall = element(daten, QStringLiteral("Anmeldungssteuern/Steuerfall"));
    if (!fall.firstChildElement(QStringLiteral("Umsatzsteuervoranmeldung")).isNull())
        return QStringLiteral("Umsatzsteuer-Voranmeldung");
    if (!fall.firstChildElement(QStringLiteral("Dauerfristverlaengerung")).isNull())
        return QStringLiteral("Antrag auf Dauerfristverlängerung");
    if (!fall.firstChildElement(QStringLiteral("Umsatzsteuersondervorauszahlung")).isNull())
        return QStringLiteral("Umsatzsteuer-Sondervorauszahlung");
    if (!daten.firstChildElement(QStringLiteral("Jahressteuererklaerung")).isNull())
        return QStringLiteral("Einnahmenüberschussrechnung");
    return QStringLiteral("Steuererklärung");
}

// The two special VAT cases are named after their element, as the header gives one DatenArt,
// UStVA, for them and the Voranmeldung alike. Everything else returns the header's DatenArt, which
// is empty if there is no header.
QString art(const QDomDocument &doc)
{
    const QDomElement fall = element(nutzdaten(doc), QStringLiteral("Anmeldungssteuern/Steuerfall"));
    if (!fall.firstChildElement(QStringLiteral("Dauerfristverlaengerung")).isNull())
        return QStringLiteral("Dauerfristverlaengerung");
    if (!fall.firstChildElement(QStringLiteral("Umsatzsteuersondervorauszahlung")).isNull())
        return QStringLiteral("Sondervorauszahlung");
    return text(doc.documentElement().firstChildElement(QStringLiteral("TransferHeader")), QStringLiteral("DatenArt"));
}

// Begins with Testmerker, Finanzamt and a blank line, whatever the document. A missing value
// leaves its label with nothing after it.
QStringList druckZeilen(const QDomDocument &doc)
{
    QStringList zeilen;
    const QDomElement root = doc.documentElement();
    const QDomElement kopf = root.firstChildElement(QStringLiteral("TransferHeader"));
    zeilen << QStringLiteral("Testmerker: ") + text(kopf, QStringLiteral("Testmerker"))
           << QStringLiteral("Finanzamt: ") + text(root, QStringLiteral("DatenTeil/Nutzdatenblock/NutzdatenHeader/Empfaenger"))
           << QString();
    const QDomElement daten = nutzdaten(doc);
    const QDomElement fall = element(daten, QStringLiteral("Anmeldungssteuern/Steuerfall"));
    if (!fall.isNull()) {
        const QString mandant = text(fall, QStringLiteral("Mandant/Name"));
        if (!mandant.isEmpty())
            zeilen << QStringLiteral("Verein: ") + mandant;
        // Kinds that are absent yield a null element and add no lines, so no test is needed. The
        // name of the case element is not printed, just its children.
        for (const char *art : {"Umsatzsteuervoranmeldung", "Dauerfristverlaengerung", "Umsatzsteuersondervorauszahlung"})
            kinderZeilen(fall.firstChildElement(QLatin1String(art)), zeilen, QString());
        return zeilen;
    }
    const QDomElement erklaerung = daten.firstChildElement(QStringLiteral("Jahressteuererklaerung"));
    kinderZeilen(erklaerung.firstChildElement(QStringLiteral("Vorsatz")), zeilen, QString());
    zeilen << QString();
    // Feld holds its number and value in attributes, which kinderZeilen does not print, so these
    // lines are put together here, in document order.
    for (QDomElement f = erklaerung.firstChildElement(QStringLiteral("Feld")); !f.isNull();
         f = f.nextSiblingElement(QStringLiteral("Feld")))
        zeilen << QStringLiteral("Feld ") + f.attribute(QStringLiteral("nr")) + QStringLiteral(": ")
                      + f.attribute(QStringLiteral("wert"));
    return zeilen;
}

} // namespace EricDokument
