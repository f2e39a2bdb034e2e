#include "bookkeeping/BO_Base.h"

#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/Transaktion.h"
#include "platform/dataset/Field.h"

QSqlDatabase BaseBO::datenbank()
{
    if (!DBXDAOFacotry)
        throw EDatabaseError(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    return DBXDAOFacotry->sccAktDorvo;
}

void BaseBO::inTransaktion(const std::function<void()> &fn)
{
    TTransaktion::ausfuehren(datenbank(), fn);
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
