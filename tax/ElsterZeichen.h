#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class VereinDTO;

// What the transfer documents can carry: ISO-8859-15 (Latin-9) without
// control characters, and no text longer than the tax authority's schema
// admits for its element. Typographic marks pasted from a word processor have
// a plain equivalent and are mapped; every other character is refused with a
// message that names the field and the character.
namespace ElsterZeichen {

// „ “ ” to ", ‚ ‘ ’ to ', – — to -, … to ..., the no-break space to a blank
// (after composing decomposed letters, so that "u" + diaeresis is "ü").
QString abbilden(const QString &pText);

// The first character of pText that a transfer document cannot carry even
// after abbilden; 0 when there is none.
char32_t fremdesZeichen(const QString &pText);

// Empty when pText can go into a transfer document, otherwise the message
// naming pFeld and the character.
QString zeichenFehler(const QString &pFeld, const QString &pText);

// The same for a field of the data supplier's one-line header, whose parts
// are separated by semicolons: a ";" is refused as well.
QString kopfFehler(const QString &pFeld, const QString &pText);

// --- the schema's limits ----------------------------------------------------

enum class TForm
{
    Text,         // at most laenge characters
    Hausnummer,   // 1 to 9 digits
    PLZ,          // exactly five digits
};

// The elements of the VAT family's documents that have a limit: the data
// supplier's, the address elements' (Berater and Unternehmer) and the client's.
enum class TElement
{
    LieferantName, LieferantStrasse, LieferantPLZ, LieferantOrt, LieferantTelefon, LieferantEmail,
    Bezeichnung, Name, Vorname, Namensvorsatz, Namenszusatz, Str, Hausnummer, HNrZusatz, AnschriftenZusatz, Ort,
    PLZ, AuslandsPLZ, Land, Postfach, Email,
    MandantName, MandantVorname, MandantenNr, Bearbeiterkennzeichen,
};

// One element of the VAT family's documents. eltern "DatenLieferant" and
// "Mandant" name their element, "Adresse" the address elements Berater and
// Unternehmer.
struct TGrenze
{
    TElement id;
    const char *eltern;
    const char *element;
    int laenge;
    TForm form;
};

// Every element the builders fill with a text of the club-year.
const QList<TGrenze> &grenzen();
const TGrenze &grenze(TElement pElement);
// The limit of an element found in a document, pEltern its parent's tag
// ("Berater" and "Unternehmer" are "Adresse"); nullptr for an element without one.
const TGrenze *grenze(const QString &pEltern, const QString &pElement);
// Empty when pText fits the element, otherwise the message that names the
// field, the limit and the text. pText is measured as the document carries
// it, after abbilden ("…" is three characters).
// pZusammen: the text is made of several fields, pFeld names them all.
QString grenzFehler(const QString &pFeld, const QString &pText, const TGrenze &pGrenze, bool pZusammen = false);

// The data supplier's Telefon: area code "/" number, trimmed; empty when
// neither is given (a "/" alone is no telephone).
QString lieferantTelefon(const QString &pVorwahl, const QString &pNummer);
// Street, house number and suffix as one text, trimmed: the VAT
// pre-declaration's data supplier and the annual declaration's address field.
QString strasseMitHausnummer(const QString &pStrasse, const QString &pHausnummer, const QString &pZusatz);

// --- the texts of a club-year -------------------------------------------------

enum class TWer { Verein, Vorsitzender, Berater };

enum class TAngabe
{
    Name, Vorname, Namensvorsatz, Namenszusatz,
    Strasse, Hausnummer, HausnummerZusatz, AnschriftenZusatz, PLZ, Ort, AuslandsPLZ, Land,
    PostfachOrt, Postfach, PostfachPLZ, GrosskundenPLZ, TelefonVorwahl, TelefonNummer, Email,
    Beruf, MandantenNr,                                   // the adviser's
    Vereinsart, ElsterSteuerNummer, FinanzamtNummer,       // the club-year's
};

// The stored text of one field of the club-year; empty when the club-year
// has no record for it (no adviser, no address).
QString lesen(const VereinDTO &pVerein, TWer pWer, TAngabe pAngabe);
// Stores pText into that field. A text for a record the club-year lacks is
// refused with std::runtime_error (German) instead of being dropped; an empty
// one loses nothing and is let pass.
void schreiben(VereinDTO &pVerein, TWer pWer, TAngabe pAngabe, const QString &pText);

// The declarations whose texts are checked, each against the elements it writes.
enum class TDokument { UStVoranmeldung, Sondervorauszahlung, Dauerfristverlaengerung, Einnahmenueberschussrechnung };

// One element a field goes into, with the text as the document writes it
// there (trimmed or as stored).
struct TZiel
{
    const TGrenze *grenze;
    QString text;
};

// One text of the club-year that goes into a transfer document.
struct TFeld
{
    QString name;   // as the message names it
    QString text;   // as stored or typed
    bool kopf;      // part of the data supplier header (no ";")
    TWer wer;
    TAngabe angabe; // the field, or the first of the fields a composed text is made of
    QList<TZiel> ziele;               // the limited elements it goes into, strictest first
    bool zusammengesetzt = false;     // several fields make this one text
};

// Where a window's fields come from: its edits, the club-year for the rest.
using TQuelle = std::function<QString(TWer, TAngabe)>;

// Every text of the club-year that pDokument carries, each with the elements
// it goes into there, and the composed texts of the data supplier (the
// adviser with first name and surname, otherwise the chairman). The annual
// declaration has no limits of its own: only the characters count there.
QList<TFeld> felder(const TQuelle &pQuelle, TDokument pDokument = TDokument::UStVoranmeldung);
QList<TFeld> felder(const VereinDTO &pVerein, TDokument pDokument = TDokument::UStVoranmeldung);

// The message for one text: a character it cannot carry, a ";" in the
// header, a limit it exceeds; empty when it can be sent.
QString feldFehler(const TFeld &pFeld);

// The entry check of a window: pEingabe gives the text of each field the
// window has an edit for (nullopt for the others, which come from pVerein,
// when given). The windows check what the VAT pre-declaration carries; each
// other declaration holds its own limits before it is built. The message of
// the first entered field that cannot be sent, with that field in pWer and
// pAngabe; empty when all can.
using TEingabe = std::function<std::optional<QString>(TWer, TAngabe)>;
QString eingabePruefen(const VereinDTO *pVerein, const TEingabe &pEingabe, TWer &pWer, TAngabe &pAngabe);

// The message of the first field that pDokument cannot carry; empty when all can.
QString pruefen(const VereinDTO &pVerein, TDokument pDokument);

} // namespace ElsterZeichen
