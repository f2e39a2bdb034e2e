#include "data/Transaktion.h"

#include "common/QVRLogger.h"
#include "data/DatenbankFehler.h"
#include "data/GeneratorNachzug.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Verbindungstransaktion.h"

#include <QSqlError>

TTransaktion::TTransaktion(const QSqlDatabase &db) : fDb(db)
{
    if (GeneratorNachzug::laeuft(fDb))
        return;
    if (!Verbindungstransaktion::beginnen(fDb))
        throw EDatabaseError(QStringLiteral("Die Datenbank-Transaktion konnte nicht begonnen werden: ")
                             + fDb.lastError().text());
    GeneratorNachzug::begonnen(fDb);
    fEigene = true;
    fOffen = true;
}

TTransaktion::~TTransaktion()
{
    if (!fOffen)
        return;
    Verbindungstransaktion::zuruecknehmen(fDb);
    GeneratorNachzug::verworfen(fDb);
}

void TTransaktion::commit()
{
    if (!fOffen)
        return;
    fOffen = false;
    if (!Verbindungstransaktion::festschreiben(fDb)) {
        const QString fehler = fDb.lastError().text();
        Verbindungstransaktion::zuruecknehmen(fDb);
        GeneratorNachzug::verworfen(fDb);
        TLogger::getInstance().Error(QStringLiteral("Die Änderungen konnten nicht gespeichert werden: ") + fehler);
        throw EDatabaseError(QStringLiteral("Die Änderungen konnten nicht gespeichert werden: ")
                             + DatenbankFehler::grund(fehler));
    }
    GeneratorNachzug::festgeschrieben(fDb);
}

void TTransaktion::ausfuehren(const QSqlDatabase &db, const std::function<void()> &fn)
{
    TTransaktion transaktion(db);
    fn();
    transaktion.commit();
}
