#pragma once

#include <QString>

namespace QVRSystem {

// The program's name as it names itself to the user and in the files it writes.
QString programName();

// The running program's file version "major.minor.release.build", taken from
// the project version the program was built with.
QString programFileVersion();

} // namespace QVRSystem
