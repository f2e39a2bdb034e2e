#include "platform/dataset/Verbindungstransaktion.h"

#include <QSet>
#include <QString>

namespace {

// The connections (by name) with a transaction open.
QSet<QString> &offene()
{
    static QSet<QString> verbindungen;
    return verbindungen;
}

} // namespace

namespace Verbindungstransaktion {

bool beginnen(QSqlDatabase &db)
{
    if (!db.transaction())
        return false;
    offene().insert(db.connectionName());
    return true;
}

bool festschreiben(QSqlDatabase &db)
{
    // The driver ends its transaction also when the commit fails.
    offene().remove(db.connectionName());
    return db.commit();
}

bool zuruecknehmen(QSqlDatabase &db)
{
    offene().remove(db.connectionName());
    return db.rollback();
}

bool offen(const QSqlDatabase &db)
{
    return offene().contains(db.connectionName());
}

} // namespace Verbindungstransaktion
