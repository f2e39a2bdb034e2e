#pragma once

#include <QString>

namespace QVRSystem {

// The running program's file version "major.minor.release.build", taken from
// the project version the program was built with.
QString programFileVersion();

} // namespace QVRSystem
