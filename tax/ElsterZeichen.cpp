#include "tax/ElsterZeichen.h"

#include "data/DTO_Verein.h"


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

// The schema's limits for the texts the builders write.
const QList<TGrenze> kGrenzen = {
    {"DatenLieferant", "Name", 45, TForm::Text},
    {"DatenLieferant", "Strasse", 30, TForm::Text},
    {"DatenLieferant", "PLZ", 12, TForm::Text},
    {"DatenLieferant", "Ort", 30, TForm::Text},
    {"DatenLieferant", "Telefon", 20, TForm::Text},
    {"DatenLieferant", "Email", 70, TForm::Text},
    {"Adresse", "Bezeichnung", 50, TForm::Text},
    {"Adresse", "Name", 60, TForm::Text},
    {"Adresse", "Vorname", 30, TForm::Text},
    {"Adresse", "Namensvorsatz", 20, TForm::Text},
    {"Adresse", "Namenszusatz", 20, TForm::Text},
    {"Adresse", "Str", 33, TForm::Text},
    {"Adresse", "Hausnummer", 9, TForm::Hausnummer},
    {"Adresse", "HNrZusatz", 15, TForm::Text},
    {"Adresse", "AnschriftenZusatz", 40, TForm::Text},
    {"Adresse", "Ort", 34, TForm::Text},
    {"Adresse", "PLZ", 5, TForm::PLZ},
    {"Adresse", "AuslandsPLZ", 13, TForm::Text},
    {"Adresse", "Land", 20, TForm::Text},
    {"Adresse", "Postfach", 10, TForm::Text},
    {"Adresse", "Email", 70, TForm::Text},
    {"Mandant", "Name", 60, TForm::Text},
    {"Mandant", "Vorname", 30, TForm::Text},
    {"Mandant", "MandantenNr", 60, TForm::Text},
    {"Mandant", "Bearbeiterkennzeichen", 20, TForm::Text},
};

const TGrenze *g(const char *eltern, const char *element)
{
    const TGrenze *gefunden = grenze(QLatin1String(eltern), QLatin1String(element));
    Q_ASSERT(gefunden);
    return gefunden;
}

bool nurZiffern(const QString &t)
{
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Name, kind in the header and limits of each field of a person.
struct TPersonFeld
{
    TAngabe angabe;
    const char *name;
    bool kopf;
};

const TPersonFeld kPersonFelder[] = {
    {TAngabe::Namensvorsatz, "Anrede/Namensvorsatz", true},
    {TAngabe::Name, "Name", true},
    {TAngabe::Vorname, "Vorname", false},
    {TAngabe::Namenszusatz, "Namenszusatz", false},
    {TAngabe::Strasse, "Straße", true},
    {TAngabe::Hausnummer, "Hausnummer", true},
    {TAngabe::HausnummerZusatz, "Hausnummer-Zusatz", true},
    {TAngabe::AnschriftenZusatz, "Anschriftenzusatz", false},
    {TAngabe::PLZ, "PLZ", true},
    {TAngabe::Ort, "Ort", true},
    {TAngabe::AuslandsPLZ, "Ausland-PLZ", false},
    {TAngabe::Land, "Land", true},
    {TAngabe::PostfachOrt, "Postfach-Ort", false},
    {TAngabe::Postfach, "Postfach", false},
    {TAngabe::PostfachPLZ, "Postfach-PLZ", false},
    {TAngabe::GrosskundenPLZ, "Großkunden-PLZ", false},
    {TAngabe::TelefonVorwahl, "Telefon-Vorwahl", true},
    {TAngabe::TelefonNummer, "Telefonnummer", true},
    {TAngabe::Email, "E-Mail", true},
};

// The address elements a field of Berater or Unternehmer goes into.
QList<const TGrenze *> adressGrenzen(TAngabe a)
{
    switch (a) {
    case TAngabe::Namensvorsatz: return {g("Adresse", "Namensvorsatz")};
    case TAngabe::Name: return {g("Adresse", "Name")};
    case TAngabe::Vorname: return {g("Adresse", "Vorname")};
    case TAngabe::Namenszusatz: return {g("Adresse", "Namenszusatz")};
    case TAngabe::Strasse: return {g("Adresse", "Str")};
    case TAngabe::Hausnummer: return {g("Adresse", "Hausnummer")};
    case TAngabe::HausnummerZusatz: return {g("Adresse", "HNrZusatz")};
    case TAngabe::AnschriftenZusatz: return {g("Adresse", "AnschriftenZusatz")};
    case TAngabe::PLZ: return {g("Adresse", "PLZ")};
    case TAngabe::Ort: return {g("Adresse", "Ort")};
    case TAngabe::AuslandsPLZ: return {g("Adresse", "AuslandsPLZ")};
    case TAngabe::Land: return {g("Adresse", "Land")};
    case TAngabe::Postfach: return {g("Adresse", "Postfach")};
    case TAngabe::Email: return {g("Adresse", "Email")};
    default: return {};
    }
}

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

void person(QList<TFeld> &liste, const TQuelle &q, TWer wer, bool liefert)
{
    const bool vorsitzender = wer == TWer::Vorsitzender;
    for (const TPersonFeld &p : kPersonFelder) {
        TFeld f{QString::fromUtf8(p.name) + u' ' + wessen(wer), q(wer, p.angabe), vorsitzender && p.kopf, wer,
                p.angabe, adressGrenzen(p.angabe)};
        if (liefert && p.angabe == TAngabe::Ort)
            f.grenzen.prepend(g("DatenLieferant", "Ort"));
        liste << f;
    }
}

// The data supplier's texts made of several fields, as the builders compose them.
void lieferantenTexte(QList<TFeld> &liste, const TQuelle &q)
{
    const TWer wer = lieferant(q);
    const QString vorname = q(wer, TAngabe::Vorname);
    const QString name = q(wer, TAngabe::Name);
    const QString volle = vorname + u' ' + name;
    liste << TFeld{QStringLiteral("Vorname und Name ") + wessen(wer), wer == TWer::Berater ? volle : volle.trimmed(),
                   false, wer, TAngabe::Name, {g("DatenLieferant", "Name")}, true};
    const QString strasse = (q(wer, TAngabe::Strasse) + u' ' + q(wer, TAngabe::Hausnummer) + u' '
                             + q(wer, TAngabe::HausnummerZusatz))
                                .trimmed();
    liste << TFeld{QStringLiteral("Straße, Hausnummer und Hausnummer-Zusatz ") + wessen(wer), strasse, false, wer,
                   TAngabe::Strasse, {g("DatenLieferant", "Strasse")}, true};
    liste << TFeld{QStringLiteral("Telefon-Vorwahl und Telefonnummer ") + wessen(wer),
                   lieferantTelefon(q(wer, TAngabe::TelefonVorwahl), q(wer, TAngabe::TelefonNummer)), false, wer,
                   TAngabe::TelefonVorwahl, {g("DatenLieferant", "Telefon")}, true};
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
    const QString schluss = QStringLiteral(" Bitte ändern Sie die Angabe; es wurde nichts gesendet oder gespeichert.");
    const QString feld = (pZusammen ? QStringLiteral("In den Feldern \"") : QStringLiteral("Im Feld \"")) + pFeld
                         + (pZusammen ? QStringLiteral("\" steht zusammen \"") : QStringLiteral("\" steht \"")) + pText
                         + u'"';
    switch (pGrenze.form) {
    case TForm::Text:
        if (pText.size() <= pGrenze.laenge)
            return {};
        return feld + QStringLiteral(" (%1 Zeichen); die elektronische Steuererklärung erlaubt dort höchstens %2 Zeichen.")
                          .arg(pText.size())
                          .arg(pGrenze.laenge)
               + schluss;
    case TForm::Hausnummer:
        if (pText.size() <= pGrenze.laenge && nurZiffern(pText))
            return {};
        return feld
               + QStringLiteral("; die elektronische Steuererklärung erlaubt dort nur eine Hausnummer aus 1 bis %1 Ziffern "
                                "(Buchstaben und weitere Angaben gehören in den Hausnummer-Zusatz).")
                     .arg(pGrenze.laenge)
               + schluss;
    case TForm::PLZ:
        if (pText.size() == pGrenze.laenge && nurZiffern(pText))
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

QString lesen(const VereinDTO &pVerein, TWer pWer, TAngabe pAngabe)
{
    return angabe(const_cast<VereinDTO &>(pVerein), pWer, pAngabe);
}

QString &angabe(VereinDTO &v, TWer pWer, TAngabe pAngabe)
{
    static QString leer;
    leer.clear();
    if (pWer == TWer::Verein) {
        switch (pAngabe) {
        case TAngabe::Name: return v.Name;
        case TAngabe::Vereinsart:
            if (v.VereinType)
                return v.VereinType->Bezeichnung;
            return leer;
        case TAngabe::ElsterSteuerNummer:
            if (v.Stammdaten)
                return v.Stammdaten->ElsterSteuerNummer;
            return leer;
        case TAngabe::FinanzamtNummer:
            if (v.Finanzamt)
                return v.Finanzamt->Nummer;
            return leer;
        default: return leer;
        }
    }
    const bool berater = pWer == TWer::Berater;
    if (berater ? !v.Berater : !v.Vorsetzende)
        return leer;
    const std::shared_ptr<AdresseDTO> &adresse = berater ? v.Berater->Adresse : v.Vorsetzende->Adresse;
    switch (pAngabe) {
    case TAngabe::Name: return berater ? v.Berater->Name : v.Vorsetzende->Name;
    case TAngabe::Vorname: return berater ? v.Berater->Vorname : v.Vorsetzende->Vorname;
    case TAngabe::Namensvorsatz: return berater ? v.Berater->NameVorsatz : v.Vorsetzende->NameVorsatz;
    case TAngabe::Namenszusatz: return berater ? v.Berater->NameZusatz : v.Vorsetzende->NameZusatz;
    case TAngabe::Beruf:
        if (berater)
            return v.Berater->BerufBezeichnung;
        return leer;
    case TAngabe::MandantenNr:
        if (berater)
            return v.Berater->Mandant;
        return leer;
    default: break;
    }
    if (!adresse)
        return leer;
    AdresseDTO &a = *adresse;
    switch (pAngabe) {
    case TAngabe::Strasse: return a.STRASSE;
    case TAngabe::Hausnummer: return a.HAUSENUMMER;
    case TAngabe::HausnummerZusatz: return a.HAUSENUMMER_ZUSATZ;
    case TAngabe::AnschriftenZusatz: return a.ANSCHRIFTEN_ZUSATZ;
    case TAngabe::PLZ: return a.PLZ;
    case TAngabe::Ort: return a.ORT;
    case TAngabe::AuslandsPLZ: return a.AUSLAND_PLZ;
    case TAngabe::Land: return a.LAENDER_NAME;
    case TAngabe::PostfachOrt: return a.POSTFACH_ORT;
    case TAngabe::Postfach: return a.POSTFACH;
    case TAngabe::PostfachPLZ: return a.POSTFACH_PLZ;
    case TAngabe::GrosskundenPLZ: return a.GROSSKUNDEN_PLZ;
    case TAngabe::TelefonVorwahl: return a.TELEFON_VORWAHL;
    case TAngabe::TelefonNummer: return a.TELEFON_NUMMER;
    case TAngabe::Email: return a.EMAIL;
    default: return leer;
    }
}

QList<TFeld> felder(const TQuelle &q)
{
    QList<TFeld> liste;
    liste << TFeld{QStringLiteral("Name des Vereins"), q(TWer::Verein, TAngabe::Name), false, TWer::Verein,
                   TAngabe::Name, {g("Adresse", "Bezeichnung"), g("Mandant", "Name")}}
          << TFeld{QStringLiteral("Vereinsart"), q(TWer::Verein, TAngabe::Vereinsart), false, TWer::Verein,
                   TAngabe::Vereinsart, {}}
          << TFeld{QStringLiteral("Elster-Steuernummer"), q(TWer::Verein, TAngabe::ElsterSteuerNummer), false,
                   TWer::Verein, TAngabe::ElsterSteuerNummer, {}}
          << TFeld{QStringLiteral("Nummer des Finanzamtes"), q(TWer::Verein, TAngabe::FinanzamtNummer), false,
                   TWer::Verein, TAngabe::FinanzamtNummer, {}};
    const TWer liefert = lieferant(q);
    person(liste, q, TWer::Vorsitzender, liefert == TWer::Vorsitzender);
    person(liste, q, TWer::Berater, liefert == TWer::Berater);
    liste << TFeld{QStringLiteral("Berufsbezeichnung des Beraters"), q(TWer::Berater, TAngabe::Beruf), false,
                   TWer::Berater, TAngabe::Beruf, {g("Mandant", "Bearbeiterkennzeichen"), g("Adresse", "Bezeichnung")}}
          << TFeld{QStringLiteral("Mandantennummer beim Berater"), q(TWer::Berater, TAngabe::MandantenNr), false,
                   TWer::Berater, TAngabe::MandantenNr, {g("Mandant", "MandantenNr")}};
    lieferantenTexte(liste, q);
    return liste;
}

QList<TFeld> felder(const VereinDTO &pVerein)
{
    return felder([&pVerein](TWer w, TAngabe a) { return lesen(pVerein, w, a); });
}

QString feldFehler(const TFeld &f, bool pGrenzen)
{
    // A composed text is checked for its length only: its parts are checked on their own.
    if (!f.zusammengesetzt) {
        if (const QString fehler = f.kopf ? kopfFehler(f.name, f.text) : zeichenFehler(f.name, f.text); !fehler.isEmpty())
            return fehler;
    }
    if (!pGrenzen)
        return {};
    for (const TGrenze *g : f.grenzen) {
        if (const QString fehler = grenzFehler(f.name, f.text, *g, f.zusammengesetzt); !fehler.isEmpty())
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
    for (const TFeld &f : felder(quelle)) {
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

QString pruefen(const VereinDTO &pVerein, bool pGrenzen)
{
    for (const TFeld &f : felder(pVerein)) {
        if (const QString fehler = feldFehler(f, pGrenzen); !fehler.isEmpty())
            return fehler;
    }
    return {};
}

} // namespace ElsterZeichen
