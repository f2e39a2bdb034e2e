#include "bookkeeping/Vereinsjahr.h"

#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"

#include <algorithm>

namespace Vereinsjahr {

QVRFormat::TDateTime beginn(int pRegisterJahr) { return QVRFormat::fromQDate(QDate(pRegisterJahr, 1, 1)); }

QVRFormat::TDateTime ende(int pRegisterJahr) { return QVRFormat::fromQDate(QDate(pRegisterJahr, 12, 31)); }

QDate heute(int pRegisterJahr, const QDate &pHeute)
{
    const int tag = std::min(pHeute.day(), QDate(pRegisterJahr, pHeute.month(), 1).daysInMonth());
    return QDate(pRegisterJahr, pHeute.month(), tag);
}

int registerJahr() { return QVRVerein ? QVRVerein->RegisterJahr : Uhr::heute().year(); }

} // namespace Vereinsjahr
