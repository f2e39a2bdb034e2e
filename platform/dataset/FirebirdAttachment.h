#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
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

// The attach parameters of the client library for an attachment of its own,
// with texts in UTF-8. The attachment is made by the embedded engine alone
// (it reads beside the program's connection, which holds the file in this
// process): the client's network provider, tried first otherwise, works out
// the keys of a password exchange (some milliseconds) before it finds that a
// file path is no server's.
inline QByteArray firebirdAttachParameters(const QString &user, const QString &password)
{
    QByteArray dpb(1, char(isc_dpb_version1));
    auto append = [&dpb](char tag, const QByteArray &value) {
        const QByteArray v = value.left(255);   // a parameter of the version-1 block holds at most 255 bytes
        dpb += tag;
        dpb += char(v.size());
        dpb += v;
    };
    append(isc_dpb_user_name, user.toUtf8());
    append(isc_dpb_password, password.toUtf8());
    append(isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    append(isc_dpb_config, QByteArrayLiteral("Providers = Engine12"));
    return dpb;
}
