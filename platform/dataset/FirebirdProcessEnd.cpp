#include "platform/dataset/FirebirdProcessEnd.h"

#include <ibase.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace FirebirdProcessEnd {

namespace {

std::function<void()> &detachHandler()
{
    static auto *handler = new std::function<void()>();     // outlives every static destructor
    return *handler;
}

void graceExpired(int)
{
    static const char text[] = "Das Datenbankmodul hat sich beim Programmende nicht beendet; das Programm endet ohne es.\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text, sizeof text - 1);
    ::_exit(1);
}

void exitHook()
{
    atExit();
}

} // namespace

void detachAtExit(std::function<void()> detach)
{
    static const bool installed = [] { return std::atexit(exitHook) == 0; }();
    (void)installed;
    detachHandler() = std::move(detach);
}

void atExit()
{
    // the watchdog first: nothing below may keep the process alive
    struct sigaction sa = {};
    sa.sa_handler = graceExpired;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGALRM, &sa, nullptr);
    ::alarm(kGraceSeconds);
    if (std::function<void()> detach = std::exchange(detachHandler(), {}))
        detach();
    // what the program did not detach (a statement's own transaction) the engine ends now, in order
    fb_shutdown(3000, fb_shutrsn_exit_called);
}

} // namespace FirebirdProcessEnd
