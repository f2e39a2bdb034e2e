#include "data/DAOFactory_DBX.h"

#include "data/DTO_Verein.h"

// The club-year named in the INI file. Until the club business object can
// look a club-year up by number, type and year there is none, and the main
// window takes the first club-year of its list.
std::shared_ptr<VereinDTO> TDBXDAOFacotry::aktuellenVereinSuchen(const QString &nummer,
                                                                 int vereinsType, int registerJahr)
{
    Q_UNUSED(nummer);
    Q_UNUSED(vereinsType);
    Q_UNUSED(registerJahr);
    return nullptr;
}
