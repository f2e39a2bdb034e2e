// Older data files name their tax office by number: the name comes from the
// electronic filing's list of tax offices.
#include "bookkeeping/OldVereinFileReader.h"
#include "tax/BO_Elster.h"

namespace {

const bool gesetzt = [] {
    OldVereinFileReader::setFinanzamtName([](const QString &pLandNummer, const QString &pFinanzamtNummer) {
        return ElsterBO::getInstance()->getFinanzamt(pLandNummer, pFinanzamtNummer)->Name;
    });
    return true;
}();

} // namespace
