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

// The system's error number (errno) the vector carries behind a failed
// file access of the engine; 0 when it carries none.
inline int systemError(const ISC_STATUS *status, int length = ISC_STATUS_LENGTH)
{
    int i = 0;
    while (i + 1 < length && status[i] != isc_arg_end) {
        if (status[i] == isc_arg_unix)
            return int(status[i + 1]);
        // A counted string takes a length and a pointer, every other argument one value.
        i += status[i] == isc_arg_cstring ? 3 : 2;
    }
    return 0;
}

inline bool failed(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] != 0;
}

} // namespace FirebirdStatus
