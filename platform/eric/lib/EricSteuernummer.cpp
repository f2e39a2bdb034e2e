#include "platform/eric/lib/EricSteuernummer.h"

#include "platform/eric/EricApi.h"

#include <array>

namespace EricSteuernummer {

namespace {

// The notice scheme of a state, picked by the first digits of the federal office number.
struct Schema
{
    const char *praefix;      // first digits of the office number
    const char *land;         // state, for messages
    int laenge;               // digits of the notice number
    int amtStellen;           // office digits that open the notice number
    bool fuehrendeNull;       // the notice number opens with an extra 0
    const char *muster;       // notice scheme, for messages
};

// Two-digit prefixes first, so that "11" (Berlin) and "10" (Saarland) win over nothing shorter.
constexpr std::array<Schema, 16> kSchemata{{
    {"28", "Baden-Württemberg", 10, 2, false, "FFBBB/UUUUP"},
    {"11", "Berlin", 10, 2, false, "FF/BBB/UUUUP"},
    {"24", "Bremen", 10, 2, false, "FF BBB UUUUP"},
    {"22", "Hamburg", 10, 2, false, "FF/BBB/UUUUP"},
    {"26", "Hessen", 11, 2, true, "0FF BBB UUUUP"},
    {"23", "Niedersachsen", 10, 2, false, "FF/BBB/UUUUP"},
    {"27", "Rheinland-Pfalz", 10, 2, false, "FF/BBB/UUUUP"},
    {"21", "Schleswig-Holstein", 10, 2, false, "FF BBB UUUUP"},
    {"10", "Saarland", 11, 3, false, "FFF/BBB/UUUUP"},
    {"30", "Brandenburg", 11, 3, false, "FFF/BBB/UUUUP"},
    {"31", "Sachsen-Anhalt", 11, 3, false, "FFF/BBB/UUUUP"},
    {"32", "Sachsen", 11, 3, false, "FFF/BBB/UUUUP"},
    {"40", "Mecklenburg-Vorpommern", 11, 3, false, "FFF/BBB/UUUUP"},
    {"41", "Thüringen", 11, 3, false, "FFF/BBB/UUUUP"},
    {"5", "Nordrhein-Westfalen", 11, 3, false, "FFF/BBBB/UUUP"},
    {"9", "Bayern", 11, 3, false, "FFF/BBB/UUUUP"},
}};

bool nurZiffern(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

const Schema *schemaVon(const QString &bundesfinanzamtsnr)
{
    for (const Schema &s : kSchemata) {
        if (bundesfinanzamtsnr.startsWith(QLatin1String(s.praefix)))
            return &s;
    }
    return nullptr;
}

Ergebnis fehler(const QString &text)
{
    return {ERIC_GLOBAL_STEUERNUMMER_UNGUELTIG, text};
}

} // namespace

int pruefe(const QByteArray &elsterNummer)
{
    const QString nummer = QString::fromLatin1(elsterNummer);
    if (nummer.size() != 13 || !nurZiffern(nummer) || nummer.at(4) != u'0')
        return ERIC_GLOBAL_STEUERNUMMER_UNGUELTIG;
    return schemaVon(nummer.left(4)) ? ERIC_OK : ERIC_GLOBAL_STEUERNUMMER_UNGUELTIG;
}

Ergebnis mache(const QString &bescheid, const QString &landesnr, const QString &bundesfinanzamtsnr)
{
    const QString amt = bundesfinanzamtsnr.trimmed();
    if (amt.size() != 4 || !nurZiffern(amt))
        return fehler(QStringLiteral("Die Finanzamtsnummer muss aus vier Ziffern bestehen. Bitte wählen Sie Ihr Finanzamt aus."));
    const Schema *schema = schemaVon(amt);
    if (!schema)
        return fehler(QStringLiteral("Zur Finanzamtsnummer ") + amt + QStringLiteral(" ist kein Bundesland bekannt."));
    const QString land = landesnr.trimmed();
    if (!nurZiffern(land) || land.toInt() != amt.left(2).toInt())
        return fehler(QStringLiteral("Das Finanzamt ") + amt + QStringLiteral(" gehört nicht zum gewählten Bundesland."));

    QString ziffern;
    for (const QChar c : bescheid) {
        if (c.isDigit())
            ziffern += c;
        else if (c != u' ' && c != u'/' && c != u'-')
            return fehler(QStringLiteral("Die Steuernummer darf nur Ziffern, Leerzeichen und Schrägstriche enthalten."));
    }
    if (ziffern.isEmpty())
        return fehler(QStringLiteral("Bitte geben Sie die Steuernummer ein, wie sie auf dem Steuerbescheid steht."));
    // Already in the federal form of this office.
    if (ziffern.size() == 13 && ziffern.startsWith(amt + u'0')) {
        if (pruefe(ziffern.toLatin1()) != ERIC_OK)
            return fehler(QStringLiteral("Die Steuernummer ist nicht gültig."));
        return {ERIC_OK, ziffern};
    }
    if (ziffern.size() != schema->laenge)
        return fehler(QStringLiteral("Eine Steuernummer aus ") + QString::fromUtf8(schema->land)
                      + QStringLiteral(" hat ") + QString::number(schema->laenge)
                      + QStringLiteral(" Ziffern (Schema ") + QLatin1String(schema->muster)
                      + QStringLiteral(")."));
    const QString amtImBescheid = (schema->fuehrendeNull ? QStringLiteral("0") : QString())
                                  + amt.right(schema->amtStellen);
    if (!ziffern.startsWith(amtImBescheid))
        return fehler(QStringLiteral("Die Steuernummer gehört nicht zum Finanzamt ") + amt
                      + QStringLiteral(": Sie muss mit ") + amtImBescheid + QStringLiteral(" beginnen."));
    const QString elster = amt + u'0' + ziffern.right(8);
    if (pruefe(elster.toLatin1()) != ERIC_OK)
        return fehler(QStringLiteral("Die Steuernummer ist nicht gültig."));
    return {ERIC_OK, elster};
}

} // namespace EricSteuernummer
