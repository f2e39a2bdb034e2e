#include "data/DatenbankFehler.h"

#include "platform/system/QVRSaveFile.h"

#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <initializer_list>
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
    using QVRSaveFile::Ursache;
    if (pSystemFehler != 0) {
        if (const std::optional<Ursache> u = QVRSaveFile::systemUrsache(pSystemFehler))
            return QVRSaveFile::text(*u);
    }
    const QString text = pText.simplified();
    const auto hat = [&](const char *teil) { return text.contains(QLatin1String(teil), Qt::CaseInsensitive); };
    // The system's words for the error, as the engine took them from the
    // system in the running locale.
    const auto systemWorte = [&](std::initializer_list<int> nummern) {
        for (const int n : nummern) {
            const QString worte = QString::fromLocal8Bit(std::strerror(n));
            if (!worte.isEmpty() && text.contains(worte, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    if (hat("No space left on device") || hat("Disk full") || hat("Disk quota exceeded") || systemWorte({ENOSPC, EDQUOT}))
        return QVRSaveFile::text(Ursache::KeinPlatz);
    if (hat("File too large") || systemWorte({EFBIG}))
        return QVRSaveFile::text(Ursache::ZuGross);
    if (hat("Read-only file system") || systemWorte({EROFS}))
        return QVRSaveFile::text(Ursache::Schreibgeschuetzt);
    if (hat("Permission denied") || hat("Operation not permitted") || systemWorte({EACCES, EPERM}))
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
