#include "data/DAOFactory_DBX.h"

#include "bookkeeping/BO_Verein.h"
#include "data/DTO_Verein.h"

// The club-year named in the INI file, complete with its master data;
// nullptr when there is none (the main window then takes the first of its list).
std::shared_ptr<VereinDTO> TDBXDAOFacotry::aktuellenVereinSuchen(const QString &nummer,
                                                                 int vereinsType, int registerJahr)
{
    return VereinBO::getInstance()->getVerein(nummer, vereinsType, registerJahr);
}
