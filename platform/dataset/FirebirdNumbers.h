#pragma once

#include <QtGlobal>

#include <ibase.h>

#include <cmath>
#include <cstring>
#include <iterator>

// Numbers of the Firebird client library's integer and scaled integer columns.
namespace FirebirdNumbers {

// The unscaled integer at p of an SQL_SHORT, SQL_LONG or SQL_INT64 column v.
inline qint64 integerAt(const XSQLVAR &v, const char *p)
{
    switch (v.sqltype & ~1) {
    case SQL_SHORT: {
        short x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    case SQL_LONG: {
        ISC_LONG x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    default: {
        ISC_INT64 x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    }
}

// 10^scale, exact as a double up to 10^22: a scaled integer divided or
// multiplied by it is the double nearest to the decimal.
inline double powerOfTen(int scale)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return scale >= 0 && scale < int(std::size(kPowers)) ? kPowers[scale] : std::pow(10.0, scale);
}

} // namespace FirebirdNumbers
