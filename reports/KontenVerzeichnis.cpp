#include "reports/KontenVerzeichnis.h"

#include "platform/dataset/Field.h"

#include <QSqlError>
#include <QSqlQuery>

void TKontenVerzeichnis::lesen(const QSqlDatabase &aDb, int aVereinID)
{
    QSqlQuery q(aDb);
    q.setForwardOnly(true);
    // the database decides what equals 'frei', as the journals' filters did;
    // of a number held twice the account created first counts
    if (!q.exec(QStringLiteral("SELECT K.NUMMER, K.BEZEICHNUNG, K.KONTO_GROUP_ID, "
                               "CASE WHEN K.BEZEICHNUNG <> 'frei' THEN 0 ELSE 1 END FROM KONTO K WHERE K.VEREIN_ID = %1 "
                               "ORDER BY K.ID")
                    .arg(aVereinID)))
        throw EDatabaseError(q.lastError().text());
    fKonten.clear();
    while (q.next()) {
        const int nummer = q.value(0).toInt();
        if (!fKonten.contains(nummer))
            fKonten.insert(nummer, {q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt() == 1});
    }
}

const TKontenVerzeichnis::TKonto *TKontenVerzeichnis::konto(int aNummer) const
{
    const auto it = fKonten.constFind(aNummer);
    return it == fKonten.cend() ? nullptr : &*it;
}

