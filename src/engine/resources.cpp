/*
 * Looks a resource up by name, reads its file once and keeps the outcome in a map. LoadJson and
 * LoadText follow one pattern: search the cache, reserve a null slot, check the name, read the
 * file, and fill the slot on success. A slot left null makes later requests return null without
 * another read.
 */
#include "engine/resources.h"

#include <filesystem>

#include "engine/file_io.h"
#include "engine/json_limits.h"
#include "engine/log_ids.h"

namespace eng {

bool Resources::IsValidName(const std::string& name, bool log) {
  const char* why = nullptr;
  if (name.empty()) {
    why = "it is empty";
  } else if (name.find('\0') != std::string::npos) {
    why = "it contains a NUL character";
  } else if (name.find('\\') != std::string::npos) {
    why = "it contains a backslash (use '/' for sub-folders)";
  } else if (name.front() == '/' || (name.size() > 1 && name[1] == ':')) {
    why = "it is an absolute path";
  } else {
    std::size_t start = 0;
    // The bound is <= so that a trailing slash shows up as an empty last part: in "a/" the second
    // round starts at 2, the size, and finds nothing. For "scenes/Level0" the parts end at 6 and
    // 13, then start is 14 and the walk stops.
    while (start <= name.size()) {
      const std::size_t end = std::min(name.find('/', start), name.size());
      const std::string_view part(name.data() + start, end - start);
      if (part == "..") {
        why = "it contains '..'";
        break;
      }
      if (part.empty()) {
        why = "it has an empty folder name";
        break;
      }
      start = end + 1;
    }
  }
  if (why && log)
    Log::Error(ResourcesLog::NameRefused,
               "RESOURCES: refused the resource name '" + name + "': " + why);
  return why == nullptr;
}

std::string Resources::PathOf(const std::string& name, const char* extension) const {
  // The name is not checked here. Joining an absolute path would discard the resource directory,
  // so LoadJson and LoadText validate first.
  return (std::filesystem::path(engine_.app.resourceDir) / (name + extension)).string();
}

const nlohmann::json* Resources::LoadJson(const std::string& name) {
  if (auto it = documents_.find(name); it != documents_.end()) return it->second.get();
  // The null slot goes in before the checks, so each early return below leaves the failure cached.
  // References into a std::map survive later insertions.
  auto& slot = documents_[name];
  if (!IsValidName(name)) return nullptr;
  const std::string file = PathOf(name, ".json");
  std::string text, error;
  if (ReadTextFile(file, text, error) != ReadStatus::Ok) {
    Log::Error(ResourcesLog::CannotLoad, "RESOURCES: cannot load '" + name + "': " + error);
    return nullptr;
  }
  nlohmann::json doc;
  // Done before parsing, so text over the limits does not reach the parser.
  if (!JsonWithinLimits(text, error)) {
    Log::Error(ResourcesLog::TextRefused, "RESOURCES: " + file + ": the text " + error +
                                              "; the resource is treated as absent");
    return nullptr;
  }
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // e.what() names the line and column of the fault.
    Log::Error(ResourcesLog::MalformedJson, "RESOURCES: " + file + ": malformed JSON (" + e.what() +
                                                "); the resource is treated as absent");
    return nullptr;
  }
  slot = std::make_unique<nlohmann::json>(std::move(doc));
  return slot.get();
}

const std::string* Resources::LoadText(const std::string& name) {
  if (auto it = texts_.find(name); it != texts_.end()) return it->second.get();
  auto& slot = texts_[name];
  if (!IsValidName(name)) return nullptr;
  std::string text, error;
  if (ReadTextFile(PathOf(name, ".txt"), text, error) != ReadStatus::Ok) {
    Log::Error(ResourcesLog::CannotLoad, "RESOURCES: cannot load '" + name + "': " + error);
    return nullptr;
  }
  slot = std::make_unique<std::string>(std::move(text));
  return slot.get();
}

void Resources::Unload(const std::string& name) {
  documents_.erase(name);
  texts_.erase(name);
  // Records are keyed by type first, so finding one name under all types takes a full scan.
  for (auto it = records_.begin(); it != records_.end();)
    it = it->first.second == name ? records_.erase(it) : std::next(it);
}

void Resources::Clear() {
  documents_.clear();
  texts_.clear();
  records_.clear();
}

}  // namespace eng
