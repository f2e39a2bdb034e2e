#include "tax/ElsterZeichen.h"

#include "data/DTO_Verein.h"

#include <stdexcept>


namespace ElsterZeichen {

namespace {

// Latin-9 replaces eight Latin-1 characters by these.
bool latin9(char32_t c)
{
    switch (c) {
    case 0x20AC: case 0x0160: case 0x0161: case 0x017D: case 0x017E: case 0x0152: case 0x0153: case 0x0178:
        return true;
    case 0xA4: case 0xA6: case 0xA8: case 0xB4: case 0xB8: case 0xBC: case 0xBD: case 0xBE:
        return false;
    default:
        // No control characters: C0 and DEL are no XML text, C1 nothing a name holds.
        return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF);
    }
}

QString zeichenText(char32_t c)
{
    const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    const QString zeichen = QString::fromUcs4(&c, 1);
    // Control, format and private characters are invisible or turn the message around: only their code.
    const QChar::Category art = QChar::category(c);
    const bool sichtbar = art != QChar::Other_Control && art != QChar::Other_Format && art != QChar::Other_Surrogate
                          && art != QChar::Other_PrivateUse && art != QChar::Other_NotAssigned
                          && art != QChar::Separator_Line && art != QChar::Separator_Paragraph
                          && art != QChar::Separator_Space && art != QChar::Mark_NonSpacing
                          && art != QChar::Mark_Enclosing;
    if (!sichtbar)
        return QStringLiteral("ein unsichtbares Steuer- oder Sonderzeichen (") + code + u')';
    return QStringLiteral("das Zeichen \"") + zeichen + QStringLiteral("\" (") + code + u')';
}

// The schema's limits for the texts the builders write, in the order of TElement.
const QList<TGrenze> kGrenzen = {
    {TElement::LieferantName, "DatenLieferant", "Name", 45, TForm::Text},
    {TElement::LieferantStrasse, "DatenLieferant", "Strasse", 30, TForm::Text},
    {TElement::LieferantPLZ, "DatenLieferant", "PLZ", 12, TForm::Text},
    {TElement::LieferantOrt, "DatenLieferant", "Ort", 30, TForm::Text},
    {TElement::LieferantTelefon, "DatenLieferant", "Telefon", 20, TForm::Text},
    {TElement::LieferantEmail, "DatenLieferant", "Email", 70, TForm::Text},
    {TElement::Bezeichnung, "Adresse", "Bezeichnung", 50, TForm::Text},
    {TElement::Name, "Adresse", "Name", 60, TForm::Text},
    {TElement::Vorname, "Adresse", "Vorname", 30, TForm::Text},
    {TElement::Namensvorsatz, "Adresse", "Namensvorsatz", 20, TForm::Text},
    {TElement::Namenszusatz, "Adresse", "Namenszusatz", 20, TForm::Text},
    {TElement::Str, "Adresse", "Str", 33, TForm::Text},
    {TElement::Hausnummer, "Adresse", "Hausnummer", 9, TForm::Hausnummer},
    {TElement::HNrZusatz, "Adresse", "HNrZusatz", 15, TForm::Text},
    {TElement::AnschriftenZusatz, "Adresse", "AnschriftenZusatz", 40, TForm::Text},
    {TElement::Ort, "Adresse", "Ort", 34, TForm::Text},
    {TElement::PLZ, "Adresse", "PLZ", 5, TForm::PLZ},
    {TElement::AuslandsPLZ, "Adresse", "AuslandsPLZ", 13, TForm::Text},
    {TElement::Land, "Adresse", "Land", 20, TForm::Text},
    {TElement::Postfach, "Adresse", "Postfach", 10, TForm::Text},
    {TElement::Email, "Adresse", "Email", 70, TForm::Text},
    {TElement::MandantName, "Mandant", "Name", 60, TForm::Text},
    {TElement::MandantVorname, "Mandant", "Vorname", 30, TForm::Text},
    {TElement::MandantenNr, "Mandant", "MandantenNr", 60, TForm::Text},
    {TElement::Bearbeiterkennzeichen, "Mandant", "Bearbeiterkennzeichen", 20, TForm::Text},
};

bool nurZiffern(const QString &t)
{
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Name, kind in the header and address element of each field of a person.
struct TPersonFeld
{
    TAngabe angabe;
    const char *name;
    bool kopf;
    std::optional<TElement> adresse;   // its element in Berater and Unternehmer
};

const TPersonFeld kPersonFelder[] = {
    {TAngabe::Namensvorsatz, "Anrede/Namensvorsatz", true, TElement::Namensvorsatz},
    {TAngabe::Name, "Name", true, TElement::Name},
    {TAngabe::Vorname, "Vorname", false, TElement::Vorname},
    {TAngabe::Namenszusatz, "Namenszusatz", false, TElement::Namenszusatz},
    {TAngabe::Strasse, "Straße", true, TElement::Str},
    {TAngabe::Hausnummer, "Hausnummer", true, TElement::Hausnummer},
    {TAngabe::HausnummerZusatz, "Hausnummer-Zusatz", true, TElement::HNrZusatz},
    {TAngabe::AnschriftenZusatz, "Anschriftenzusatz", false, TElement::AnschriftenZusatz},
    {TAngabe::PLZ, "PLZ", true, TElement::PLZ},
    {TAngabe::Ort, "Ort", true, TElement::Ort},
    {TAngabe::AuslandsPLZ, "Ausland-PLZ", false, TElement::AuslandsPLZ},
    {TAngabe::Land, "Land", true, TElement::Land},
    {TAngabe::PostfachOrt, "Postfach-Ort", false, std::nullopt},
    {TAngabe::Postfach, "Postfach", false, TElement::Postfach},
    {TAngabe::PostfachPLZ, "Postfach-PLZ", false, std::nullopt},
    {TAngabe::GrosskundenPLZ, "Großkunden-PLZ", false, std::nullopt},
    {TAngabe::TelefonVorwahl, "Telefon-Vorwahl", true, std::nullopt},
    {TAngabe::TelefonNummer, "Telefonnummer", true, std::nullopt},
    {TAngabe::Email, "E-Mail", true, TElement::Email},
};

QString wessen(TWer w)
{
    return w == TWer::Berater ? QStringLiteral("des Beraters") : QStringLiteral("des Vorsitzenden");
}

// The adviser delivers the data when first name and surname are given.
TWer lieferant(const TQuelle &q)
{
    return !q(TWer::Berater, TAngabe::Vorname).trimmed().isEmpty() && !q(TWer::Berater, TAngabe::Name).trimmed().isEmpty()
               ? TWer::Berater
               : TWer::Vorsitzender;
}

// What a declaration does with the texts of the persons.
struct TRegeln
{
    bool grenzen;         // the VAT family's limits (the annual declaration has none of its own)
    bool getrimmt;        // Berater, Unternehmer and the club's name trimmed, else as stored
    bool mandantBerater;  // Mandant is the adviser (with Bearbeiterkennzeichen), else the club
    bool berufGetrimmt;   // Berater/Bezeichnung
};

TRegeln regeln(TDokument d)
{
    switch (d) {
    case TDokument::UStVoranmeldung: return {true, true, false, true};
    case TDokument::Sondervorauszahlung: return {true, false, true, false};
    case TDokument::Dauerfristverlaengerung: return {true, false, true, true};
    case TDokument::Einnahmenueberschussrechnung: break;
    }
    return {false, false, false, false};
}

// The text an element gets: nothing for a blank one, else trimmed or as stored.
QString geschrieben(const QString &t, bool getrimmt)
{
    const QString g = t.trimmed();
    if (g.isEmpty())
        return {};
    return getrimmt ? g : t;
}

TZiel ziel(TElement e, const QString &text) { return {&grenze(e), text}; }

void person(QList<TFeld> &liste, const TQuelle &q, TWer wer, const TRegeln &r, TDokument d, bool liefert)
{
    const bool vorsitzender = wer == TWer::Vorsitzender;
    const bool voranmeldung = d == TDokument::UStVoranmeldung;
    for (const TPersonFeld &p : kPersonFelder) {
        TFeld f{QString::fromUtf8(p.name) + u' ' + wessen(wer), q(wer, p.angabe), vorsitzender && p.kopf, wer,
                p.angabe, {}};
        if (r.grenzen) {
            if (p.adresse)
                f.ziele << ziel(*p.adresse, geschrieben(f.text, r.getrimmt));
            if (!vorsitzender && r.mandantBerater && p.angabe == TAngabe::Name)
                f.ziele << ziel(TElement::MandantName, geschrieben(f.text, false));
            if (!vorsitzender && r.mandantBerater && p.angabe == TAngabe::Vorname)
                f.ziele << ziel(TElement::MandantVorname, geschrieben(f.text, false));
        }
        // The data supplier's own elements, each trimmed; street and (VAT) name are composed below.
        if (r.grenzen && liefert) {
            const QString t = f.text.trimmed();
            switch (p.angabe) {
            case TAngabe::PLZ: f.ziele.prepend(ziel(TElement::LieferantPLZ, t)); break;
            case TAngabe::Ort: f.ziele.prepend(ziel(TElement::LieferantOrt, t)); break;
            case TAngabe::Email: f.ziele.prepend(ziel(TElement::LieferantEmail, t)); break;
            case TAngabe::Strasse:
                if (!voranmeldung)
                    f.ziele.prepend(ziel(TElement::LieferantStrasse, t));
                break;
            case TAngabe::Name:
                if (!voranmeldung && vorsitzender)
                    f.ziele.prepend(ziel(TElement::LieferantName, t));
                break;
            default: break;
            }
        }
        liste << f;
    }
}

// The data supplier's texts made of several fields, as the builders compose them.
void lieferantenTexte(QList<TFeld> &liste, const TQuelle &q, TDokument d)
{
    const TWer wer = lieferant(q);
    const bool voranmeldung = d == TDokument::UStVoranmeldung;
    const QString volle = q(wer, TAngabe::Vorname) + u' ' + q(wer, TAngabe::Name);
    const QString name = QStringLiteral("Vorname und Name ") + wessen(wer);
    // The VAT pre-declaration writes the adviser's name as entered; the others
    // trim it and take the chairman's surname alone (in person()).
    if (voranmeldung)
        liste << TFeld{name, volle, false, wer, TAngabe::Name,
                       {ziel(TElement::LieferantName, wer == TWer::Berater ? volle : volle.trimmed())}, true};
    else if (wer == TWer::Berater)
        liste << TFeld{name, volle, false, wer, TAngabe::Name, {ziel(TElement::LieferantName, volle.trimmed())}, true};
    if (voranmeldung) {
        const QString strasse = strasseMitHausnummer(q(wer, TAngabe::Strasse), q(wer, TAngabe::Hausnummer),
                                                     q(wer, TAngabe::HausnummerZusatz));
        liste << TFeld{QStringLiteral("Straße, Hausnummer und Hausnummer-Zusatz ") + wessen(wer), strasse, false, wer,
                       TAngabe::Strasse, {ziel(TElement::LieferantStrasse, strasse)}, true};
    }
    const QString telefon = lieferantTelefon(q(wer, TAngabe::TelefonVorwahl), q(wer, TAngabe::TelefonNummer));
    liste << TFeld{QStringLiteral("Telefon-Vorwahl und Telefonnummer ") + wessen(wer), telefon, false, wer,
                   TAngabe::TelefonVorwahl, {ziel(TElement::LieferantTelefon, telefon)}, true};
}

// The field a TWer and TAngabe name in the club-year; nullptr when the
// club-year has no record for it or the pair names no field.
QString *feldIn(VereinDTO &v, TWer pWer, TAngabe pAngabe)
{
    if (pWer == TWer::Verein) {
        switch (pAngabe) {
        case TAngabe::Name: return &v.Name;
        case TAngabe::Vereinsart: return v.VereinType ? &v.VereinType->Bezeichnung : nullptr;
        case TAngabe::ElsterSteuerNummer: return v.Stammdaten ? &v.Stammdaten->ElsterSteuerNummer : nullptr;
        case TAngabe::FinanzamtNummer: return v.Finanzamt ? &v.Finanzamt->Nummer : nullptr;
        default: return nullptr;
        }
    }
    const bool berater = pWer == TWer::Berater;
    if (berater ? !v.Berater : !v.Vorsetzende)
        return nullptr;
    switch (pAngabe) {
    case TAngabe::Name: return berater ? &v.Berater->Name : &v.Vorsetzende->Name;
    case TAngabe::Vorname: return berater ? &v.Berater->Vorname : &v.Vorsetzende->Vorname;
    case TAngabe::Namensvorsatz: return berater ? &v.Berater->NameVorsatz : &v.Vorsetzende->NameVorsatz;
    case TAngabe::Namenszusatz: return berater ? &v.Berater->NameZusatz : &v.Vorsetzende->NameZusatz;
    case TAngabe::Beruf: return berater ? &v.Berater->BerufBezeichnung : nullptr;
    case TAngabe::MandantenNr: return berater ? &v.Berater->Mandant : nullptr;
    default: break;
    }
    AdresseDTO *a = berater ? v.Berater->Adresse.get() : v.Vorsetzende->Adresse.get();
    if (!a)
        return nullptr;
    switch (pAngabe) {
    case TAngabe::Strasse: return &a->STRASSE;
    case TAngabe::Hausnummer: return &a->HAUSENUMMER;
    case TAngabe::HausnummerZusatz: return &a->HAUSENUMMER_ZUSATZ;
    case TAngabe::AnschriftenZusatz: return &a->ANSCHRIFTEN_ZUSATZ;
    case TAngabe::PLZ: return &a->PLZ;
    case TAngabe::Ort: return &a->ORT;
    case TAngabe::AuslandsPLZ: return &a->AUSLAND_PLZ;
    case TAngabe::Land: return &a->LAENDER_NAME;
    case TAngabe::PostfachOrt: return &a->POSTFACH_ORT;
    case TAngabe::Postfach: return &a->POSTFACH;
    case TAngabe::PostfachPLZ: return &a->POSTFACH_PLZ;
    case TAngabe::GrosskundenPLZ: return &a->GROSSKUNDEN_PLZ;
    case TAngabe::TelefonVorwahl: return &a->TELEFON_VORWAHL;
    case TAngabe::TelefonNummer: return &a->TELEFON_NUMMER;
    case TAngabe::Email: return &a->EMAIL;
    default: return nullptr;
    }
}

} // namespace

QString abbilden(const QString &pText)
{
    QString t = pText.normalized(QString::NormalizationForm_C);
    for (qsizetype i = 0; i < t.size(); ++i) {
        switch (t.at(i).unicode()) {
        case 0x201E: case 0x201C: case 0x201D: t[i] = u'"'; break;
        case 0x201A: case 0x2018: case 0x2019: t[i] = u'\''; break;
        case 0x2013: case 0x2014: t[i] = u'-'; break;
        case 0x00A0: t[i] = u' '; break;
        case 0x2026:
            t.replace(i, 1, QStringLiteral("..."));
            i += 2;
            break;
        default: break;
        }
    }
    return t;
}

char32_t fremdesZeichen(const QString &pText)
{
    const QString t = abbilden(pText);
    // A lone surrogate comes back as U+FFFD, which is refused as well.
    for (const char32_t c : t.toUcs4()) {
        if (!latin9(c))
            return c;
    }
    return 0;
}

QString zeichenFehler(const QString &pFeld, const QString &pText)
{
    const char32_t c = fremdesZeichen(pText);
    if (c == 0)
        return {};
    return QStringLiteral("Im Feld \"") + pFeld + QStringLiteral("\" steht ") + zeichenText(c)
           + QStringLiteral(", das die elektronische Steuererklärung nicht übertragen kann. Bitte ändern Sie die "
                            "Angabe; es wurde nichts gesendet oder gespeichert.");
}

QString kopfFehler(const QString &pFeld, const QString &pText)
{
    if (pText.contains(u';'))
        return QStringLiteral("Im Feld \"") + pFeld
               + QStringLiteral("\" ist das Semikolon \";\" nicht zulässig: Es trennt die Angaben des Absenders in "
                                "der elektronischen Steuererklärung. Bitte ändern Sie die Angabe; es wurde nichts "
                                "gesendet oder gespeichert.");
    return zeichenFehler(pFeld, pText);
}

const QList<TGrenze> &grenzen() { return kGrenzen; }

const TGrenze &grenze(TElement pElement)
{
    const TGrenze &g = kGrenzen.at(static_cast<qsizetype>(pElement));
    // The table is in the enum's order; a row out of place is a build fault, not a silent wrong limit.
    if (g.id != pElement)
        throw std::logic_error("ElsterZeichen: die Grenzen stehen nicht in der Reihenfolge von TElement");
    return g;
}

const TGrenze *grenze(const QString &pEltern, const QString &pElement)
{
    const QString eltern =
        pEltern == QLatin1String("Berater") || pEltern == QLatin1String("Unternehmer") ? QStringLiteral("Adresse") : pEltern;
    for (const TGrenze &g : kGrenzen) {
        if (eltern == QLatin1String(g.eltern) && pElement == QLatin1String(g.element))
            return &g;
    }
    return nullptr;
}

QString grenzFehler(const QString &pFeld, const QString &pText, const TGrenze &pGrenze, bool pZusammen)
{
    // Nothing is written for an empty text.
    if (pText.isEmpty())
        return {};
    const QString text = abbilden(pText);
    const QString schluss = QStringLiteral(" Bitte ändern Sie die Angabe; es wurde nichts gesendet oder gespeichert.");
    QString feld = (pZusammen ? QStringLiteral("In den Feldern \"") : QStringLiteral("Im Feld \"")) + pFeld
                   + (pZusammen ? QStringLiteral("\" steht zusammen \"") : QStringLiteral("\" steht \"")) + pText
                   + u'"';
    if (text != pText)
        feld += QStringLiteral(", übertragen als \"") + text + u'"';
    switch (pGrenze.form) {
    case TForm::Text:
        if (text.size() <= pGrenze.laenge)
            return {};
        return feld + QStringLiteral(" (%1 Zeichen); die elektronische Steuererklärung erlaubt dort höchstens %2 Zeichen.")
                          .arg(text.size())
                          .arg(pGrenze.laenge)
               + schluss;
    case TForm::Hausnummer:
        if (text.size() <= pGrenze.laenge && nurZiffern(text))
            return {};
        return feld
               + QStringLiteral("; die elektronische Steuererklärung erlaubt dort nur eine Hausnummer aus 1 bis %1 Ziffern "
                                "(Buchstaben und weitere Angaben gehören in den Hausnummer-Zusatz).")
                     .arg(pGrenze.laenge)
               + schluss;
    case TForm::PLZ:
        if (text.size() == pGrenze.laenge && nurZiffern(text))
            return {};
        return feld
               + QStringLiteral("; die elektronische Steuererklärung erlaubt dort nur eine Postleitzahl aus genau %1 Ziffern.")
                     .arg(pGrenze.laenge)
               + schluss;
    }
    return {};
}

QString lieferantTelefon(const QString &pVorwahl, const QString &pNummer)
{
    const QString t = (pVorwahl + u'/' + pNummer).trimmed();
    return t == QLatin1String("/") ? QString() : t;
}

QString strasseMitHausnummer(const QString &pStrasse, const QString &pHausnummer, const QString &pZusatz)
{
    return (pStrasse + u' ' + pHausnummer + u' ' + pZusatz).trimmed();
}

QString lesen(const VereinDTO &pVerein, TWer pWer, TAngabe pAngabe)
{
    const QString *feld = feldIn(const_cast<VereinDTO &>(pVerein), pWer, pAngabe);
    return feld ? *feld : QString();
}

void schreiben(VereinDTO &pVerein, TWer pWer, TAngabe pAngabe, const QString &pText)
{
    if (QString *feld = feldIn(pVerein, pWer, pAngabe)) {
        *feld = pText;
        return;
    }
    if (pText.isEmpty())
        return;
    const QString wem = pWer == TWer::Verein ? QStringLiteral("des Vereinsjahres") : wessen(pWer);
    throw std::runtime_error(("Die Angabe \"" + pText + "\" kann nicht gespeichert werden: Zum Vereinsjahr fehlt der "
                              "Datensatz, in den sie gehört (Angaben " + wem + "). Es wurde nichts gespeichert.")
                                 .toStdString());
}

QList<TFeld> felder(const TQuelle &q, TDokument d)
{
    const TRegeln r = regeln(d);
    QList<TFeld> liste;
    const QString verein = q(TWer::Verein, TAngabe::Name);
    TFeld name{QStringLiteral("Name des Vereins"), verein, false, TWer::Verein, TAngabe::Name, {}};
    if (r.grenzen) {
        name.ziele << ziel(TElement::Bezeichnung, geschrieben(verein, r.getrimmt));
        if (!r.mandantBerater)
            name.ziele << ziel(TElement::MandantName, geschrieben(verein, false));
    }
    liste << name
          << TFeld{QStringLiteral("Vereinsart"), q(TWer::Verein, TAngabe::Vereinsart), false, TWer::Verein,
                   TAngabe::Vereinsart, {}}
          << TFeld{QStringLiteral("Elster-Steuernummer"), q(TWer::Verein, TAngabe::ElsterSteuerNummer), false,
                   TWer::Verein, TAngabe::ElsterSteuerNummer, {}}
          << TFeld{QStringLiteral("Nummer des Finanzamtes"), q(TWer::Verein, TAngabe::FinanzamtNummer), false,
                   TWer::Verein, TAngabe::FinanzamtNummer, {}};
    const TWer liefert = lieferant(q);
    person(liste, q, TWer::Vorsitzender, r, d, liefert == TWer::Vorsitzender);
    person(liste, q, TWer::Berater, r, d, liefert == TWer::Berater);
    const QString beruf = q(TWer::Berater, TAngabe::Beruf);
    TFeld berufFeld{QStringLiteral("Berufsbezeichnung des Beraters"), beruf, false, TWer::Berater, TAngabe::Beruf, {}};
    TFeld mandant{QStringLiteral("Mandantennummer beim Berater"), q(TWer::Berater, TAngabe::MandantenNr), false,
                  TWer::Berater, TAngabe::MandantenNr, {}};
    if (r.grenzen) {
        if (r.mandantBerater) {
            berufFeld.ziele << ziel(TElement::Bearbeiterkennzeichen, geschrieben(beruf, false));
            mandant.ziele << ziel(TElement::MandantenNr, geschrieben(mandant.text, false));
        }
        berufFeld.ziele << ziel(TElement::Bezeichnung, geschrieben(beruf, r.berufGetrimmt));
    }
    liste << berufFeld << mandant;
    if (r.grenzen)
        lieferantenTexte(liste, q, d);
    return liste;
}

QList<TFeld> felder(const VereinDTO &pVerein, TDokument d)
{
    return felder([&pVerein](TWer w, TAngabe a) { return lesen(pVerein, w, a); }, d);
}

QString feldFehler(const TFeld &f)
{
    // A composed text is checked for its length only: its parts are checked on their own.
    if (!f.zusammengesetzt) {
        if (const QString fehler = f.kopf ? kopfFehler(f.name, f.text) : zeichenFehler(f.name, f.text); !fehler.isEmpty())
            return fehler;
    }
    for (const TZiel &z : f.ziele) {
        if (const QString fehler = grenzFehler(f.name, z.text, *z.grenze, f.zusammengesetzt); !fehler.isEmpty())
            return fehler;
    }
    return {};
}

QString eingabePruefen(const VereinDTO *pVerein, const TEingabe &pEingabe, TWer &pWer, TAngabe &pAngabe)
{
    const TQuelle quelle = [&](TWer w, TAngabe a) {
        if (const std::optional<QString> t = pEingabe(w, a))
            return *t;
        return pVerein ? lesen(*pVerein, w, a) : QString();
    };
    for (const TFeld &f : felder(quelle, TDokument::UStVoranmeldung)) {
        if (!pEingabe(f.wer, f.angabe))
            continue;   // not entered there: the check before building names it
        if (const QString fehler = feldFehler(f); !fehler.isEmpty()) {
            pWer = f.wer;
            pAngabe = f.angabe;
            return fehler;
        }
    }
    return {};
}

QString pruefen(const VereinDTO &pVerein, TDokument pDokument)
{
    for (const TFeld &f : felder(pVerein, pDokument)) {
        if (const QString fehler = feldFehler(f); !fehler.isEmpty())
            return fehler;
    }
    return {};
}

} // namespace ElsterZeichen
