#include "data/DatenbankFehler.h"

#include "platform/system/SystemFehler.h"

#include <QRegularExpression>

#include <optional>

namespace DatenbankFehler {

namespace {

// "Problematic key value is ("VEREIN_ID" = 1, "ID" = 5)" as "VEREIN_ID = 1, ID = 5".
QString schluessel(const QString &text)
{
    static const QRegularExpression muster(QStringLiteral("Problematic key value is \\((.*)\\)"));
    const QRegularExpressionMatch m = muster.match(text);
    if (!m.hasMatch())
        return QString();
    return m.captured(1).remove(QLatin1Char('"')).trimmed();
}

} // namespace

QString grund(const QString &pEngineText, int pSystemFehler)
{
    const QString text = pEngineText.simplified();
    if (const QString bekannt = bekannterGrund(text, pSystemFehler); !bekannt.isEmpty())
        return bekannt;
    if (text.isEmpty())
        return QStringLiteral("Die Datenbank nennt keinen Grund.");
    return text;
}

QString bekannterGrund(const QString &pText, int pSystemFehler)
{
    using SystemFehler::Ursache;
    if (pSystemFehler != 0) {
        if (const std::optional<Ursache> u = SystemFehler::ursache(pSystemFehler))
            return SystemFehler::text(*u);
    }
    const QString text = pText.simplified();
    const auto hat = [&](const char *teil) { return text.contains(QLatin1String(teil), Qt::CaseInsensitive); };
    // The engine's words for a file another engine has open or another
    // process has locked, beside its words for a failed file access.
    if (hat("already opened with engine instance"))
        return SystemFehler::text(Ursache::InBenutzung);
    // Fallbacks where the way to the engine gives only the text (Qt's
    // driver): the system's words in it, then the engine's own words for any
    // other failed file access ("I/O error during "write" operation for file ...").
    if (const std::optional<Ursache> u = SystemFehler::ursacheImText(text))
        return SystemFehler::text(*u);
    if (hat("I/O error during"))
        return SystemFehler::text(Ursache::EinAusgabe);
    if (hat("violation of PRIMARY or UNIQUE KEY constraint")) {
        const QString s = schluessel(text);
        return s.isEmpty() ? QStringLiteral("Zwei Datensätze haben denselben Schlüssel.")
                           : QStringLiteral("Zwei Datensätze haben denselben Schlüssel (%1).").arg(s);
    }
    if (hat("violation of FOREIGN KEY constraint")) {
        const QString s = schluessel(text);
        return s.isEmpty() ? QStringLiteral("Ein Datensatz verweist auf einen Datensatz, den es nicht gibt.")
                           : QStringLiteral("Ein Datensatz verweist auf einen Datensatz, den es nicht gibt (%1).").arg(s);
    }
    if (hat("string right truncation"))
        return QStringLiteral("Ein Text ist länger, als seine Spalte erlaubt.");
    if (hat("numeric overflow") || hat("numeric value is out of range"))
        return QStringLiteral("Eine Zahl ist größer, als ihre Spalte erlaubt.");
    return QString();
}

bool inBenutzung(const QString &pEngineText, int pSystemFehler)
{
    return bekannterGrund(pEngineText, pSystemFehler) == SystemFehler::text(SystemFehler::Ursache::InBenutzung);
}

QString inBenutzungMeldung(const QString &pDatenbankDatei)
{
    return QStringLiteral("Die Datenbank \"") + pDatenbankDatei
           + QStringLiteral("\" wird bereits von einem anderen laufenden Programm verwendet.\r\r"
                            "Bitte beenden Sie zuerst das andere Programm.");
}

} // namespace DatenbankFehler
