#include "data/JournalIndex.h"

#include "platform/dataset/Verbindungstransaktion.h"

#include <QSqlError>
#include <QSqlQuery>

namespace JournalIndex {

bool vorhanden(QSqlDatabase db)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"));
    query.addBindValue(Name);
    return query.exec() && query.next();
}

QString anlegen(QSqlDatabase db)
{
    const QString fehler = QStringLiteral("Der Index %1 konnte nicht angelegt werden: %2");
    if (!Verbindungstransaktion::beginnen(db))
        return fehler.arg(Name, db.lastError().text());
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("CREATE DESCENDING INDEX %1 ON BUCHUNG (VEREIN_ID, F_KONTO_NR, ID)").arg(Name))) {
        const QString text = query.lastError().text();
        query.finish();
        Verbindungstransaktion::zuruecknehmen(db);
        return fehler.arg(Name, text);
    }
    query.finish();
    if (!Verbindungstransaktion::festschreiben(db)) {
        const QString text = db.lastError().text();
        Verbindungstransaktion::zuruecknehmen(db);
        return fehler.arg(Name, text);
    }
    return {};
}

} // namespace JournalIndex
