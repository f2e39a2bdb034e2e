/*
 * Holds each picker in a function-local static, created empty on first call and shared by later
 * ones.
 */
#include "app/kosten/KostenDialoge.h"

namespace KostenDialoge {
std::function<int(int, int &)> &BKontoAuswaehlen()
{
    static std::function<int(int, int &)> entry;
    return entry;
}
std::function<int(int, int &)> &Kontenauswaehlen()
{
    static std::function<int(int, int &)> entry;
    return entry;
}
} // namespace KostenDialoge
