/*
 * Writes a window size to disk as a small JSON object and reads it back. Both directions share one
 * path and one range check, so a size accepted for saving also passes on loading.
 */
#include "app/window_memory.h"

#include <nlohmann/json.hpp>

#include "engine/file_io.h"
#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace app {
namespace {

// Both ends are included: 64 and 16384 pass, 63 does not.
bool InRange(int v) { return v >= kSmallestWindow && v <= kLargestWindow; }

// Callers rule out an empty directory first, which would give "/window.json".
std::string PathIn(const std::string& dataDir) { return dataDir + "/" + kWindowMemoryFile; }

}  // namespace

std::optional<glm::ivec2> LoadWindowSize(const std::string& dataDir) {
  if (dataDir.empty()) return std::nullopt;
  std::string text, error;
  const eng::ReadStatus status = eng::ReadTextFile(PathIn(dataDir), text, error);
  if (status == eng::ReadStatus::Missing) return std::nullopt;
  if (status != eng::ReadStatus::Ok) {
    eng::Log::Warning(platform::WindowLog::KeptSizeUnreadable,
                      "WINDOW: the kept window size cannot be read (" + error + "); not used");
    return std::nullopt;
  }
  // With exceptions off, malformed text gives a discarded value, which fails is_object() below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  // Order matters: the const operator[] must not be given an absent key, so contains() comes
  // first. 800.0 is refused as a non-integer.
  if (!doc.is_object() || !doc.contains("width") || !doc.contains("height") ||
      !doc["width"].is_number_integer() || !doc["height"].is_number_integer() ||
      !InRange(doc["width"].get<int>()) || !InRange(doc["height"].get<int>())) {
    eng::Log::Warning(
        platform::WindowLog::KeptSizeUnusable,
        "WINDOW: the kept window size in " + PathIn(dataDir) + " is not a usable size; not used");
    return std::nullopt;
  }
  return glm::ivec2(doc["width"].get<int>(), doc["height"].get<int>());
}

bool SaveWindowSize(const std::string& dataDir, glm::ivec2 size) {
  // Checked before writing, so a size such as 0 by 0 leaves an earlier file untouched.
  if (dataDir.empty() || !InRange(size.x) || !InRange(size.y)) return false;
  const nlohmann::json doc = {{"width", size.x}, {"height", size.y}};
  std::string error;
  if (!eng::WriteFileAtomically(PathIn(dataDir), doc.dump(), error)) {
    eng::Log::Warning(platform::WindowLog::SizeNotKept,
                      "WINDOW: the window size cannot be kept (" + error + ")");
    return false;
  }
  return true;
}

}  // namespace app
