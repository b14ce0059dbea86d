// The driver's "screenshot" command: a PNG of the last frame the window presented.
//
// The path is the caller's, used as a file name and nothing else (no shell, no expansion). What
// can be checked before writing is checked, so the answer says why a picture was not taken; the
// file itself is written whole or not at all (the PNG writer renames a finished temporary file).
#include <filesystem>
#include <system_error>

#include "app/app_log_ids.h"
#include "app/automation_driver.h"
#include "engine/log.h"

namespace app {

nlohmann::json AutomationDriver::Screenshot(const nlohmann::json& c) {
  auto fail = [](const std::string& error) {
    eng::Log::Warning(AutomationLog::ScreenshotNotTaken,
                      "AUTOMATION: screenshot not taken: " + error);
    return nlohmann::json{{"ok", false}, {"error", error}};
  };
  auto it = c.find("path");
  if (it == c.end() || !it->is_string() || it->get<std::string>().empty())
    return fail("'path' should be a non-empty string");
  const std::string path = it->get<std::string>();
  if (!window_)
    return fail(
        "this session has no window (--headless); run without --headless, with "
        "SDL_VIDEODRIVER=offscreen where there is no display");
  std::error_code ec;
  const std::filesystem::path file(path);
  if (std::filesystem::is_directory(file, ec)) return fail("'" + path + "' is a folder");
  const std::filesystem::path folder = file.parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
    return fail("the folder of '" + path + "' does not exist");
  int width = 0, height = 0;
  std::string error;
  if (!window_->Screenshot(path, width, height, error)) return fail(error);
  return nlohmann::json{{"ok", true}, {"path", path}, {"width", width}, {"height", height}};
}

}  // namespace app
