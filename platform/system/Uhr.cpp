/*
 * Gives out the system time, or a fixed time once stellen() has stored a valid one; a mutex guards
 * the stored time, and an atomic counter shows callers that it was set again.
 */
#include "platform/system/Uhr.h"

#include <QMutex>

#include <atomic>

namespace Uhr {

namespace {
QMutex &sperre()
{
    static QMutex m;
    return m;
}
QDateTime &gestellt()
{
    static QDateTime zeit;
    return zeit;
}
std::atomic<int> gStellung{0};
} // namespace

QDateTime jetzt()
{
    {
        QMutexLocker lock(&sperre());
        if (gestellt().isValid())
            return gestellt();
    }
    return QDateTime::currentDateTime();
}

QDate heute() { return jetzt().date(); }

void stellen(const QDateTime &pJetzt)
{
    QMutexLocker lock(&sperre());
    gestellt() = pJetzt;
    ++gStellung;
}

int stellung() { return gStellung.load(); }

} // namespace Uhr
