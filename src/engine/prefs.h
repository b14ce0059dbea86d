// Preferences: the key-value store that survives restarts (strings, ints, floats).
//
// Use:   eng::Prefs().SetString("MySettings", json); eng::Prefs().Save();
//        int muted = eng::Prefs().GetInt("muted", 0);
// or through the system itself: engine.Sys<eng::PlayerPrefs>().
//
// Storage: one file, `<engine.app.dataDir>/preferences.json`, holding ONE JSON object that maps
// each key to its value: strings as JSON strings, ints as JSON integers, floats as JSON numbers
// with a fraction ("1.0"). Tools read this file, so the format stays exactly this simple.
//
// Promises:
//  - The file is read lazily, on the first access of any kind.
//  - Values keep their type: GetInt of a key holding a float (or a string) returns the default, as
//    does GetFloat of an int key. Entries of other JSON types written by hand are kept and saved
//    back untouched, but every Get reads them as absent.
//  - Save() replaces the file atomically and durably (write `<file>.tmp`, fflush + fsync, rename
//    over, fsync the directory), creating the data directory when missing. A failed write logs an
//    error naming the file and keeps every value in memory; the old file is untouched.
//  - A file that exists but cannot be read or parsed, or whose top level is not an object, is
//    moved aside to `preferences.json.corrupt-<UTC timestamp>` (a free name is found, an existing
//    one is never overwritten), an error naming both files is logged, and the store starts empty.
//    If it cannot even be moved aside, Save refuses to write over it (error in the log) so the
//    old data is never lost silently.
//  - With no data directory set, the store works in memory only and Save says so once.
//  - Set* of an unrepresentable value (a non-finite float, a string that is not UTF-8) logs an
//    error and leaves the stored value as it was.
// Main thread only.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.h"

namespace eng {

// The store itself; PlayerPrefs is its engine-owned instance.
class PrefStore {
 public:
  virtual ~PrefStore() = default;

  std::string GetString(const std::string& key, const std::string& defaultValue = "");
  void SetString(const std::string& key, const std::string& value);
  int GetInt(const std::string& key, int defaultValue = 0);
  void SetInt(const std::string& key, int value);
  float GetFloat(const std::string& key, float defaultValue = 0.0f);
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes every value to the file (see the promises above). True when the file now holds them.
  bool Save();

  // Full path of the file, "" when there is no data directory.
  std::string FilePath() const;
  // Forgets the in-memory values without saving; the next access reads the file again.
  void Reload();

 protected:
  // Directory the file lives in; read at load and save time, so it may be set late.
  virtual std::string Directory() const = 0;
  // Wall clock for the name of a corrupt file kept aside.
  virtual WallTime UtcNow() const { return WallClock::now(); }

 private:
  void EnsureLoaded();
  void MoveAside(const std::string& path, const std::string& why);

  nlohmann::json values_ = nlohmann::json::object();
  bool loaded_ = false;
  bool blocked_ = false;  // the file on disk could not be read nor kept aside: never overwrite it
  bool warnedNoDir_ = false;
};

class PlayerPrefs final : public System, public PrefStore {
 public:
  explicit PlayerPrefs(Engine& engine) : System(engine) {}

 protected:
  std::string Directory() const override { return engine_.app.dataDir; }
  WallTime UtcNow() const override { return engine_.clock().UtcNow(); }
};

// The preferences of Engine::Current(). With no engine alive (never the case in the game) it logs
// an error and returns a memory-only store, so callers need no null checks.
PrefStore& Prefs();

}  // namespace eng
