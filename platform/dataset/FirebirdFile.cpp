/*
 * Creates a database file with a single CREATE DATABASE statement and detaches from it at once;
 * failures come back as text instead of being raised.
 */
#include "platform/dataset/FirebirdFile.h"

#include <QFile>
#include <ibase.h>

namespace FirebirdFile {

namespace {
QString statusText(const ISC_STATUS *status)
{
    QString text;
    char buffer[512];
    const ISC_STATUS *cursor = status;
    // Each call turns one entry of the status vector into text and moves cursor on; 0 marks the
    // end.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString::fromUtf8(buffer);
    }
    return text.isEmpty() ? QStringLiteral("Unbekannter Datenbankfehler") : text;
}

// Doubles apostrophes so that a value cannot end its SQL literal early: it's becomes it''s.
QByteArray quoted(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return v.toUtf8();
}
} // namespace

QString createDatabase(const QString &filePath, const QString &user, const QString &password)
{
    if (QFile::exists(filePath))
        return QStringLiteral("Die Datenbankdatei %1 existiert bereits.").arg(filePath);

    const QByteArray sql = "CREATE DATABASE '" + quoted(filePath) + "' USER '" + quoted(user)
        + "' PASSWORD '" + quoted(password) + "' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8";

    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr))
        return statusText(status);
    // The statement leaves db attached to the new file, so the attachment has to be released here.
    ISC_STATUS_ARRAY detachStatus = {};
    if (db && isc_detach_database(detachStatus, &db))
        return statusText(detachStatus);
    return {};
}

} // namespace FirebirdFile
