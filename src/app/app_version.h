// The game's version as a player reads it: the program's version and the build number of the
// data resources ("version.txt"), as the settings window shows it after "ver." (with the "d" of a
// debug build). `tallowbeacon --version` prints the same.
#pragma once

#include <string>

namespace app {

// `programVersion` "." build number, plus "d" when `debugBuild`; a missing or empty build number
// leaves the part after the dot empty, as the settings window does.
std::string PlayerVersion(const std::string& programVersion, const std::string& resourceDir,
                          bool debugBuild);

}  // namespace app
