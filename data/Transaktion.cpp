/*
 * Ties the recorded generator moves to the outcome of a transaction. fOffen marks one begun here
 * and still undecided, and commit() and the destructor act only while it is set.
 */
#include "data/Transaktion.h"

#include "common/QVRLogger.h"
#include "data/DatenbankFehler.h"
#include "data/GeneratorNachzug.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/ConnectionTransaction.h"


TTransaktion::TTransaktion(const QSqlDatabase &db) : fTransaktion(db)
{
    if (!fTransaktion.isActive())
        throw EDatabaseError(QStringLiteral("Die Datenbank-Transaktion konnte nicht begonnen werden: ")
                             + fTransaktion.errorText());
    // Both flags stay false, so the outer transaction alone decides about the rows and the
    // generator moves.
    if (fTransaktion.joined())
        return;
    GeneratorNachzug::begonnen(fTransaktion.database());
    fEigene = true;
    fOffen = true;
}

TTransaktion::~TTransaktion()
{
    if (fOffen)
        GeneratorNachzug::verworfen(fTransaktion.database());   // the scope rolls back
}

void TTransaktion::commit()
{
    if (!fOffen)
        return;
    // Cleared before the attempt, so that the destructor does not drop the moves a second time
    // after a failure.
    fOffen = false;
    QSqlDatabase &db = fTransaktion.database();
    if (!fTransaktion.commit()) {
        const QString fehler = fTransaktion.errorText();
        GeneratorNachzug::verworfen(db);
        TLogger::getInstance().Error(QStringLiteral("Die Änderungen konnten nicht gespeichert werden: ") + fehler);
        throw EDatabaseError(QStringLiteral("Die Änderungen konnten nicht gespeichert werden: ")
                             + DatenbankFehler::grund(fehler));
    }
    GeneratorNachzug::festgeschrieben(db);
}

void TTransaktion::ausfuehren(const QSqlDatabase &db, const std::function<void()> &fn)
{
    TTransaktion transaktion(db);
    // An exception skips commit(), and the destructor then drops the moves.
    fn();
    transaktion.commit();
}
