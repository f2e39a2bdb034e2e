#pragma once

#include <QString>

#include <ibase.h>

// Status vectors of the Firebird client library.
namespace FirebirdStatus {

// The messages of a status vector, joined by blanks.
inline QString text(const ISC_STATUS *status)
{
    QString text;
    char buffer[512];
    const ISC_STATUS *p = status;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString::fromUtf8(buffer);
    }
    return text;
}

inline bool failed(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] != 0;
}

} // namespace FirebirdStatus
