#include "platform/dataset/FirebirdProzessEnde.h"

#include <ibase.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace FirebirdProzessEnde {

namespace {

std::function<void()> &trennenHandler()
{
    static auto *handler = new std::function<void()>();     // outlives every static destructor
    return *handler;
}

void fristAbgelaufen(int)
{
    static const char text[] = "Das Datenbankmodul hat sich beim Programmende nicht beendet; das Programm endet ohne es.\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text, sizeof text - 1);
    ::_exit(1);
}

void exitHook()
{
    amEnde();
}

} // namespace

void beimEndeTrennen(std::function<void()> trennen)
{
    static const bool eingerichtet = [] { return std::atexit(exitHook) == 0; }();
    (void)eingerichtet;
    trennenHandler() = std::move(trennen);
}

void amEnde()
{
    // the watchdog first: nothing below may keep the process alive
    struct sigaction sa = {};
    sa.sa_handler = fristAbgelaufen;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGALRM, &sa, nullptr);
    ::alarm(kFristSekunden);
    if (std::function<void()> trennen = std::exchange(trennenHandler(), {}))
        trennen();
    // what the program did not detach (a statement's own transaction) the engine ends now, in order
    fb_shutdown(3000, fb_shutrsn_exit_called);
}

} // namespace FirebirdProzessEnde
