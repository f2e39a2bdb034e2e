/*
 * Carries SIGTERM and SIGINT from the signal handler into the event loop over a socket pair: the
 * handler writes to end 0, and the notifier watches end 1 and calls lesen.
 */
#include "app/SignalBeenden.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
TSignalBeenden *g_instanz = nullptr;
volatile std::sig_atomic_t g_angefordert = 0;

void signalHandler(int)
{
    g_angefordert = 1;
    const char c = 1;
    // Only async-signal-safe calls here; a full pipe already holds a request.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &c, 1);
}

} // namespace

TSignalBeenden::TSignalBeenden(QObject *parent) : QObject(parent)
{
    // On failure no instance is registered, so handlerSetzen leaves the signals' existing handling
    // in place.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
        return;
    fNotifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(fNotifier, &QSocketNotifier::activated, this, &TSignalBeenden::lesen);
    g_instanz = this;
    handlerSetzen();
}

TSignalBeenden *TSignalBeenden::instanz() { return g_instanz; }

bool TSignalBeenden::angefordert() { return g_angefordert != 0; }

void TSignalBeenden::handlerSetzen()
{
    if (!g_instanz)
        return;
    struct sigaction sa = {};
    sa.sa_handler = signalHandler;
    sigemptyset(&sa.sa_mask);
    // Lets interrupted system calls that support it resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

TSignalBeenden::~TSignalBeenden()
{
    if (g_instanz == this)
        g_instanz = nullptr;
    // Default handling returns before the descriptors close, so the handler cannot write to a
    // closed or reused one.
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    delete fNotifier;
    fNotifier = nullptr;
    for (int &fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TSignalBeenden::lesen()
{
    // Empties the non-blocking socket; two signals that arrived before this call yield one
    // beendenAngefordert.
    char puffer[64];
    bool angefordert = false;
    while (::read(g_pipe[1], puffer, sizeof puffer) > 0)
        angefordert = true;
    if (angefordert)
        emit beendenAngefordert();
}
