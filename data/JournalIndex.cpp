#include "data/JournalIndex.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/SQLQuery.h"
#include "platform/dataset/ConnectionTransaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace JournalIndex {

bool vorhanden(QSqlDatabase db)
{
    TSQLQuery query(db);
    query.setSQL(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NAME"));
    query.setParam(QStringLiteral("NAME"), Name);
    try {
        return query.firstValue().has_value();
    } catch (const EDatabaseError &) {
        return false;
    }
}

QString anlegen(QSqlDatabase db)
{
    const QString fehler = QStringLiteral("Der Index %1 konnte nicht angelegt werden: %2");
    TConnectionTransaction transaction(db);
    if (!transaction.isActive())
        return fehler.arg(Name, transaction.errorText());
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("CREATE DESCENDING INDEX %1 ON BUCHUNG (VEREIN_ID, F_KONTO_NR, ID)").arg(Name))) {
        const QString text = query.lastError().text();
        query.finish();
        return fehler.arg(Name, text);
    }
    query.finish();
    if (!transaction.commit())
        return fehler.arg(Name, transaction.errorText());
    return {};
}

} // namespace JournalIndex
