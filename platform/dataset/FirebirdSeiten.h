#pragma once

#include "platform/dataset/FirebirdAttachment.h"

#include <QSqlDatabase>

#include <ibase.h>

#include <vector>

// Pages the engine writes to a database file: with forced writes each one
// waits for the disk.
namespace FirebirdSeiten {

// The pages written for the attachment of the QIBASE connection so far, or
// -1 when the engine cannot tell. Asked in a read-only transaction of its
// own, which writes none.
inline qint64 geschrieben(const QSqlDatabase &db)
{
    isc_db_handle attachment = firebirdAttachment(db);
    if (!attachment)
        return -1;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    static const char sql[] = "SELECT S.MON$PAGE_WRITES FROM MON$ATTACHMENTS A JOIN MON$IO_STATS S "
                              "ON S.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION";
    ISC_STATUS status[20] = {};
    isc_tr_handle transaction = 0;
    if (isc_start_transaction(status, &transaction, 1, &attachment, short(sizeof tpb), tpb))
        return -1;
    ISC_INT64 seiten = -1;
    short indikator = 0;
    std::vector<char> speicher(XSQLDA_LENGTH(1), 0);
    auto *aus = reinterpret_cast<XSQLDA *>(speicher.data());
    aus->version = SQLDA_VERSION1;
    aus->sqln = aus->sqld = 1;
    aus->sqlvar[0].sqltype = SQL_INT64 | 1;
    aus->sqlvar[0].sqllen = sizeof seiten;
    aus->sqlvar[0].sqldata = reinterpret_cast<char *>(&seiten);
    aus->sqlvar[0].sqlind = &indikator;
    if (isc_dsql_exec_immed2(status, &attachment, &transaction, 0, sql, SQL_DIALECT_V6, nullptr, aus)
        || indikator < 0)
        seiten = -1;
    isc_rollback_transaction(status, &transaction);
    return seiten;
}

} // namespace FirebirdSeiten
