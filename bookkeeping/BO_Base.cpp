#include "bookkeeping/BO_Base.h"

#include "common/QVRLogger.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DatenbankFehler.h"
#include "data/GeneratorNachzug.h"
#include "platform/dataset/Field.h"

#include <QSqlError>

namespace {
int gTransaktionsTiefe = 0;
}

QSqlDatabase BaseBO::datenbank()
{
    if (!DBXDAOFacotry)
        throw EDatabaseError(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    return DBXDAOFacotry->sccAktDorvo;
}

void BaseBO::inTransaktion(const std::function<void()> &fn)
{
    if (gTransaktionsTiefe > 0) {
        fn();
        return;
    }
    QSqlDatabase db = datenbank();
    if (!db.transaction())
        throw EDatabaseError(QStringLiteral("Die Datenbank-Transaktion konnte nicht begonnen werden: ")
                             + db.lastError().text());
    GeneratorNachzug::begonnen(db);
    ++gTransaktionsTiefe;
    try {
        fn();
    } catch (...) {
        --gTransaktionsTiefe;
        db.rollback();
        GeneratorNachzug::verworfen(db);
        throw;
    }
    --gTransaktionsTiefe;
    if (!db.commit()) {
        const QString fehler = db.lastError().text();
        db.rollback();
        GeneratorNachzug::verworfen(db);
        TLogger::getInstance().Error(QStringLiteral("Die Änderungen konnten nicht gespeichert werden: ") + fehler);
        throw EDatabaseError(QStringLiteral("Die Änderungen konnten nicht gespeichert werden: ")
                             + DatenbankFehler::grund(fehler));
    }
    GeneratorNachzug::festgeschrieben(db);
}

bool BaseBO::factoryGewechselt()
{
    if (!DBXDAOFacotry)
        throw EDatabaseError(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    if (fFactoryKennung == DBXDAOFacotry->kennung())
        return false;
    fFactoryKennung = DBXDAOFacotry->kennung();
    return true;
}
