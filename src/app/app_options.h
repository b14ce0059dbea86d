// AppOptions: what the command line asks of a run of the game.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct AppOptions {
  bool headless = false;
  bool automation = false;
  bool dev = false;  // development mode: emulated safe areas and developer keys
  bool fullscreen = false;
  int windowWidth = 540;
  int windowHeight = 960;
  bool windowGiven = false;  // --window named the size: the kept one is not used
  std::string dataDir;  // empty: $XDG_DATA_HOME/tallowbeacon or ~/.local/share/tallowbeacon
  std::string resourceDir;  // empty: the build's data directory
  std::string logFile;
  std::uint64_t seed = 1;
  bool seedGiven = false;
  std::string now;  // ISO-8601 start of the wall clock (automation/headless)
  std::string screenshotPath;
  float screenshotAfter = 1.0f;
};

// The data directory the options resolve to (created if missing); empty on failure.
std::string ResolveDataDir(const AppOptions& options);

}  // namespace app
