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

void person(QList<TFeld> &liste, const QString &wer, bool kopf, const QString &vorsatz, const QString &name,
            const QString &vorname, const QString &zusatz, const AdresseDTO &a)
{
    const auto f = [&](const char *feld, const QString &text, bool imKopf) {
        liste << TFeld{QString::fromUtf8(feld) + u' ' + wer, text, kopf && imKopf};
    };
    f("Anrede/Namensvorsatz", vorsatz, true);
    f("Name", name, true);
    f("Vorname", vorname, false);
    f("Namenszusatz", zusatz, false);
    f("Straße", a.STRASSE, true);
    f("Hausnummer", a.HAUSENUMMER, true);
    f("Hausnummer-Zusatz", a.HAUSENUMMER_ZUSATZ, true);
    f("Anschriftenzusatz", a.ANSCHRIFTEN_ZUSATZ, false);
    f("PLZ", a.PLZ, true);
    f("Ort", a.ORT, true);
    f("Ausland-PLZ", a.AUSLAND_PLZ, false);
    f("Land", a.LAENDER_NAME, true);
    f("Postfach-Ort", a.POSTFACH_ORT, false);
    f("Postfach", a.POSTFACH, false);
    f("Postfach-PLZ", a.POSTFACH_PLZ, false);
    f("Großkunden-PLZ", a.GROSSKUNDEN_PLZ, false);
    f("Telefon-Vorwahl", a.TELEFON_VORWAHL, true);
    f("Telefonnummer", a.TELEFON_NUMMER, true);
    f("E-Mail", a.EMAIL, true);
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

QList<TFeld> felder(const VereinDTO &pVerein)
{
    QList<TFeld> liste;
    liste << TFeld{QStringLiteral("Name des Vereins"), pVerein.Name, false};
    if (pVerein.VereinType)
        liste << TFeld{QStringLiteral("Vereinsart"), pVerein.VereinType->Bezeichnung, false};
    if (pVerein.Stammdaten)
        liste << TFeld{QStringLiteral("Elster-Steuernummer"), pVerein.Stammdaten->ElsterSteuerNummer, false};
    if (pVerein.Finanzamt)
        liste << TFeld{QStringLiteral("Nummer des Finanzamtes"), pVerein.Finanzamt->Nummer, false};
    if (const auto &c = pVerein.Vorsetzende)
        person(liste, QStringLiteral("des Vorsitzenden"), true, c->NameVorsatz, c->Name, c->Vorname, c->NameZusatz,
               c->Adresse ? *c->Adresse : AdresseDTO());
    if (const auto &b = pVerein.Berater) {
        person(liste, QStringLiteral("des Beraters"), false, b->NameVorsatz, b->Name, b->Vorname, b->NameZusatz,
               b->Adresse ? *b->Adresse : AdresseDTO());
        liste << TFeld{QStringLiteral("Berufsbezeichnung des Beraters"), b->BerufBezeichnung, false}
              << TFeld{QStringLiteral("Mandantennummer beim Berater"), b->Mandant, false};
    }
    return liste;
}

QString pruefen(const VereinDTO &pVerein)
{
    for (const TFeld &f : felder(pVerein)) {
        const QString fehler = f.kopf ? kopfFehler(f.name, f.text) : zeichenFehler(f.name, f.text);
        if (!fehler.isEmpty())
            return fehler;
    }
    return {};
}

} // namespace ElsterZeichen
