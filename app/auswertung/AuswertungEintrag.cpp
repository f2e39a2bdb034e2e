#include "app/auswertung/AuswertungEintrag.h"

namespace AuswertungEintrag {

std::function<int(int, int)> &entry()
{
    static std::function<int(int, int)> eintrag;
    return eintrag;
}

bool &spendenQuittungDruck()
{
    static bool da = false;
    return da;
}

bool oeffnen(int pCode, int pID)
{
    if (!eingetragen())
        return false;
    entry()(pCode, pID);
    return true;
}

} // namespace AuswertungEintrag
