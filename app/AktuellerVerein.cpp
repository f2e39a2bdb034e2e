#include "app/AktuellerVerein.h"

#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Verein.h"

#include <exception>

namespace AktuellerVerein {

void laden(const TDBXDAOFacotry &pFactory)
{
    const TDorvoIniWerte &werte = pFactory.startWerte();
    try {
        QVRVerein = VereinBO::getInstance()->getVerein(werte.Nummer, werte.Vereinstype, werte.Jahr);
    } catch (const std::exception &e) {
        QVRVerein.reset();
        TDBXDAOFacotry::meldeFehler(QStringLiteral("Der aktuelle Verein konnte nicht geladen werden:\r")
                                    + QString::fromUtf8(e.what()));
    }
}

} // namespace AktuellerVerein
