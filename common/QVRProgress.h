#pragma once

#include <functional>

// Progress of a long operation, 0 to 100. Business objects take it where the
// design passes a progress gauge (parameter pProzent); the window that calls
// them turns it into its gauge. An empty function reports nothing.
using QVRProgress = std::function<void(int pProzent)>;

namespace QVRProgressUtil {
inline void report(const QVRProgress &pProzent, int pValue)
{
    if (pProzent)
        pProzent(pValue);
}
} // namespace QVRProgressUtil
