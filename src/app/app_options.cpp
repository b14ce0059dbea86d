/*
 * Picks the folder for saves and logs and makes sure it exists before anything else uses it.
 */
#include "app/app_options.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/app_log_ids.h"
#include "engine/log.h"

namespace app {

std::string ResolveDataDir(const AppOptions& options) {
  std::filesystem::path dir;
  if (!options.dataDir.empty()) {
    // Taken as given, so a relative path counts from the current directory. An environment
    // variable that is set but empty counts as unset below.
    dir = options.dataDir;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    dir = std::filesystem::path(xdg) / "tallowbeacon";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = std::filesystem::path(home) / ".local" / "share" / "tallowbeacon";
  } else {
    dir = std::filesystem::current_path() / "tallowbeacon-data";
  }
  std::error_code ec;
  // A folder that already exists is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    eng::Log::Error(AppLog::CannotCreateDataDir,
                    "APP: cannot create the data directory " + dir.string() + ": " + ec.message());
    return "";
  }
  return dir.string();
}

}  // namespace app
