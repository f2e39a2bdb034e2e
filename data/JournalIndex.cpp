#include "data/JournalIndex.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/SQLQuery.h"
#include "platform/dataset/ConnectionTransaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace JournalIndex {

Stand stand(QSqlDatabase db)
{
    TSQLQuery query(db);
    query.setSQL(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN (:NAME, :ERSETZT)"));
    query.setParam(QStringLiteral("NAME"), Name);
    query.setParam(QStringLiteral("ERSETZT"), Ersetzt);
    Stand s;
    try {
        const QVariantList namen = query.firstColumn();
        s.journal = namen.contains(Name);
        s.ersetzt = namen.contains(Ersetzt);
    } catch (const EDatabaseError &) {
        // read as none: the start tries to create the journal's index and keeps the other
    }
    return s;
}

namespace {

// One schema statement in a transaction of its own; fehler takes the index's name and the cause.
QString ddl(QSqlDatabase db, const QString &statement, const QString &fehler, const QString &name)
{
    TConnectionTransaction transaction(db);
    if (!transaction.isActive())
        return fehler.arg(name, transaction.errorText());
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        const QString text = query.lastError().text();
        query.finish();
        return fehler.arg(name, text);
    }
    query.finish();
    if (!transaction.commit())
        return fehler.arg(name, transaction.errorText());
    return {};
}

} // namespace

QString anlegen(QSqlDatabase db)
{
    return ddl(db, QStringLiteral("CREATE DESCENDING INDEX %1 ON BUCHUNG (VEREIN_ID, F_KONTO_NR, ID)").arg(Name),
               QStringLiteral("Der Index %1 konnte nicht angelegt werden: %2"), Name);
}

QString ersetztenEntfernen(QSqlDatabase db)
{
    return ddl(db, QStringLiteral("DROP INDEX ") + Ersetzt,
               QStringLiteral("Der Index %1 konnte nicht entfernt werden: %2"), Ersetzt);
}

} // namespace JournalIndex
