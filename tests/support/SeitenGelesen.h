#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

// Pages the engine has read from the file for this connection so far (its
// attachment's I/O statistics, seen from a transaction of its own); -1 when
// the engine does not say.
inline qint64 seitenGelesen(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT I.MON$PAGE_READS FROM MON$ATTACHMENTS A"
                               " JOIN MON$IO_STATS I ON I.MON$STAT_ID = A.MON$STAT_ID"
                               " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
        || !q.next())
        return -1;
    return q.value(0).toLongLong();
}
