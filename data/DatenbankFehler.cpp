#include "data/DatenbankFehler.h"

#include "platform/system/QVRSaveFile.h"

#include <QRegularExpression>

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

QString grund(const QString &pEngineText)
{
    const QString text = pEngineText.simplified();
    if (const QString bekannt = bekannterGrund(text); !bekannt.isEmpty())
        return bekannt;
    if (text.isEmpty())
        return QStringLiteral("Die Datenbank nennt keinen Grund.");
    return text;
}

QString bekannterGrund(const QString &pText)
{
    const QString text = pText.simplified();
    const auto hat = [&](const char *teil) { return text.contains(QLatin1String(teil), Qt::CaseInsensitive); };
    using QVRSaveFile::Ursache;
    if (hat("No space left on device") || hat("Disk full") || hat("Disk quota exceeded"))
        return QVRSaveFile::text(Ursache::KeinPlatz);
    if (hat("File too large"))
        return QVRSaveFile::text(Ursache::ZuGross);
    if (hat("Read-only file system"))
        return QVRSaveFile::text(Ursache::Schreibgeschuetzt);
    if (hat("Permission denied") || hat("Operation not permitted"))
        return QVRSaveFile::text(Ursache::KeinRecht);
    // Any other cause of the engine's file access: "I/O error during "write" operation for file ...".
    if (hat("I/O error during"))
        return QVRSaveFile::text(Ursache::EinAusgabe);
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

} // namespace DatenbankFehler
