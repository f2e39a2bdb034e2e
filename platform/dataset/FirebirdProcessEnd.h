#pragma once

#include <functional>

// Ending the process with the embedded engine in it. However the process
// ends through exit() (the end of main, Qt when the display connection
// breaks, a library), the handler given here detaches the program's database
// first, then the engine is shut down in order, before the engine's own exit
// code runs. Should the engine's shutdown still not return, the process ends
// a few seconds later all the same.
namespace FirebirdProcessEnd {

// Seconds the engine's shutdown may take at exit before the process ends without it.
constexpr unsigned kGraceSeconds = 5;

// Sets the handler that detaches (replaces an earlier one; empty: none). The
// exit hook is installed on the first call; call it once the engine is loaded
// (after the first database was opened) so that it runs before the engine's
// own exit code.
void detachAtExit(std::function<void()> detach);

// What the exit hook does; for tests.
void atExit();

} // namespace FirebirdProcessEnd
