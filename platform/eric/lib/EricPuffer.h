#pragma once

#include "platform/eric/EricApi.h"

#include <QByteArray>
#include <QString>

// A return buffer: a NUL-terminated text the caller reads until it frees it.
struct EricRueckgabepuffer
{
    QByteArray inhalt;
};

namespace EricPuffer {

// Replaces the buffer's text; a null buffer is left alone.
inline void setzen(EricRueckgabepufferHandle puffer, const QByteArray &text)
{
    if (puffer)
        puffer->inhalt = text;
}

inline void setzen(EricRueckgabepufferHandle puffer, const QString &text)
{
    setzen(puffer, text.toUtf8());
}

} // namespace EricPuffer
