#pragma once

#include "platform/dataset/Field.h"
#include "platform/dataset/FirebirdAttachment.h"
#include "platform/dataset/FirebirdStatement.h"

#include <QSqlDatabase>

// Pages the engine writes to a database file: with forced writes each one
// waits for the disk.
namespace FirebirdPages {

// The pages written for the attachment of the QIBASE connection so far, or
// -1 when the engine cannot tell. Asked in a read-only transaction of its
// own, which writes none.
inline qint64 written(const QSqlDatabase &db)
{
    const isc_db_handle attachment = firebirdAttachment(db);
    if (!attachment)
        return -1;
    TFirebirdReadTransaction transaction(attachment);
    if (!transaction)
        return -1;
    try {
        TFirebirdStatement statement(attachment, transaction.handle(),
                                     "SELECT S.MON$PAGE_WRITES FROM MON$ATTACHMENTS A JOIN MON$IO_STATS S "
                                     "ON S.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
        statement.execute(transaction.handle());
        return statement.fetch() && !statement.isNull(0) ? statement.integer(0) : -1;
    } catch (const EDatabaseError &) {
        return -1;
    }
}

} // namespace FirebirdPages
