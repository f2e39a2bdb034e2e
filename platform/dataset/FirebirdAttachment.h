#pragma once

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <ibase.h>

// The client library's attachment of an open QIBASE connection; 0 for any
// other connection.
inline isc_db_handle firebirdAttachment(const QSqlDatabase &db)
{
    if (!db.isOpen() || db.driverName() != QLatin1String("QIBASE") || !db.driver())
        return 0;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || handle.metaType().sizeOf() != qsizetype(sizeof(isc_db_handle)) || !handle.constData())
        return 0;
    return *static_cast<const isc_db_handle *>(handle.constData());
}
