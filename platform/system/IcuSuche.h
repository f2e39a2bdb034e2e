#pragma once

#include <string>

// The embedded database engine looks for an ICU library by trying several
// hundred versioned names ("libicuuc.so.4_19", "libicuuc.so.52", ...), each
// searched through all the system's library folders, before it reaches the
// version the system has. This library answers those names from the folder
// of the ICU the process has already loaded (Qt's own): the engine finds
// the same library, and every other name fails at once. Names with a folder
// and all other libraries are opened as before. The engine reaches this
// dlopen only where this library comes before the C library among the
// program's libraries: the program must call into it itself (not only
// through other libraries), which main does.
namespace IcuSuche {

// The folder of the ICU library loaded in this process, with a trailing
// slash; empty when none is loaded (the names are then searched as before).
std::string ordner();

// How many ICU names this process has answered from that folder.
int beantwortet();

} // namespace IcuSuche
