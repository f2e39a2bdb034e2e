#include "app/ProzessStart.h"

#include "app/DeutscheDialoge.h"
#include "bookkeeping/VereinsjahrTeile.h"
#include "common/QVRLogger.h"
#include "platform/system/HeapVorrat.h"
#include "tax/SteuerVereinsjahrTeile.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <atomic>
#include <csignal>
#include <mutex>

#include <sys/stat.h>

namespace ProzessStart {

namespace {
std::atomic<bool> sEingerichtet{false};
}

void vorDerAnwendung()
{
    ::umask(077);
    std::signal(SIGXFSZ, SIG_IGN);
}

void einrichten(QCoreApplication &pApp)
{
    static std::once_flag einmal;
    std::call_once(einmal, [&pApp] {
        // before the first windows and the database read their data
        HeapVorrat::anlegen();
        DeutscheDialoge::laden(pApp);
        if (!VereinsjahrTeile::eingefroren())
            VereinsjahrTeile::alleRegistrieren();
        sEingerichtet = true;
    });
}

bool eingerichtet() { return sEingerichtet; }

void logEinrichten(const QString &pProgrammVerzeichnis)
{
    // The log configuration names its files relative to the log folder.
    TLogger::configure(pProgrammVerzeichnis + QStringLiteral("/log/log4korvan.properties"),
                       pProgrammVerzeichnis + QStringLiteral("/log"));
}

} // namespace ProzessStart
