// Resources: data files loaded by name from the resource directory, parsed once and cached.
//
// Use:   const GameSettings* s = engine.Sys<eng::Resources>().Load<GameSettings>("gamesettings");
//        const std::string* build = engine.Sys<eng::Resources>().LoadText("buildnumber");
//
// A JSON resource "<name>" is the file `<engine.app.resourceDir>/<name>.json`, a text resource
// the file `<name>.txt`. Names may use '/' for sub-folders ("scenes/Level0") but may not be empty,
// be absolute, contain a '..' component, a backslash or a NUL: such a name is refused with an
// error and reads as absent.
//
// Records: Load<T> reads the document with the record's `bool Read(const JsonReader&, T&)` (see
// json_reader.h), starting from a default-constructed T. Wrong fields are logged by the reader and
// keep their defaults; the record still loads. The document must be an object for a record.
//
// Promises:
//  - Every result is cached by (type, name): the same pointer comes back until Unload/Clear, and
//    the file is read once. Pointers stay valid until then.
//  - A missing file, unreadable file or malformed JSON logs ONE error naming the file and reads
//    as absent (null); the failure is cached too, so asking again does not repeat the error.
//    Clear() forgets failures as well, e.g. after the files were fixed.
//  - A record whose Read returns false reads as absent, with an error naming the file.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {

class Resources final : public System {
 public:
  explicit Resources(Engine& engine) : System(engine) {}

  // The parsed document of `<name>.json`, or null.
  const nlohmann::json* LoadJson(const std::string& name);
  // The content of `<name>.txt`, or null.
  const std::string* LoadText(const std::string& name);
  // The record read from `<name>.json`, or null.
  template <class T>
  const T* Load(const std::string& name);

  // Drops everything cached under this name (documents, texts, records of every type).
  void Unload(const std::string& name);
  void Clear();

  // Whether a resource name is acceptable (see above). Logs why not when `log` is set.
  static bool IsValidName(const std::string& name, bool log = true);
  // `<resourceDir>/<name><extension>`.
  std::string PathOf(const std::string& name, const char* extension) const;

 private:
  struct Record {
    std::shared_ptr<const void> value;  // null: failed
  };
  std::map<std::string, std::unique_ptr<nlohmann::json>> documents_;  // null: failed
  std::map<std::string, std::unique_ptr<std::string>> texts_;         // null: failed
  std::map<std::pair<std::type_index, std::string>, Record> records_;
};

template <class T>
const T* Resources::Load(const std::string& name) {
  static_assert(JsonRecord<T>, "Load<T> needs a `bool Read(const eng::JsonReader&, T&)`");
  const auto key = std::make_pair(std::type_index(typeid(T)), name);
  if (auto it = records_.find(key); it != records_.end())
    return static_cast<const T*>(it->second.value.get());
  Record& slot = records_[key];  // cached as a failure until the record is read
  const nlohmann::json* doc = LoadJson(name);
  if (!doc) return nullptr;
  const std::string file = PathOf(name, ".json");
  auto value = std::make_shared<T>();
  JsonReader reader(*doc, "RESOURCES: " + file);
  if (!doc->is_object()) {
    reader.Error("the top level should be an object; the resource is treated as absent");
    return nullptr;
  }
  if (!Read(reader, *value)) {
    Log::Error(
        ResourcesLog::RecordRefused,
        "RESOURCES: " + file + ": the record was refused by its reader; it is treated as absent");
    return nullptr;
  }
  slot.value = value;
  return value.get();
}

}  // namespace eng
