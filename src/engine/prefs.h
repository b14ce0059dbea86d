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
//  - The file is written compactly, on one line: its size follows its content, however deeply a
//    hand-written entry nests.
//  - SaveInBackground() serialises the values at once (one dump, on the calling thread) and hands
//    the text to a writer thread, which replaces the file atomically and durably (unique
//    temporary file, fsync, rename over, fsync the directory), creating the data directory when
//    missing. Only the newest pending text is written, so the file never goes back in time.
//    Save() does the same and waits until the file is on disk; Flush() waits for what is pending.
//    A failed write logs an error naming the file (on the next frame, or at Save/Flush) and
//    keeps every value in memory; the old file is untouched.
//  - Temporary files that an interrupted write left behind are removed when the file is read.
//  - A file that exists but cannot be read or parsed, is over the size or nesting limits of
//    json_limits.h, or whose top level is not an object, is moved aside to
//    `preferences.json.corrupt-<UTC timestamp>` (a free name is found, an existing one is never
//    overwritten), an error naming both files is logged, and the store starts empty. If it cannot
//    even be moved aside, saving refuses to write over it (error in the log) so the old data is
//    never lost silently.
//  - With no data directory set, the store works in memory only and saving says so once.
//  - Set* of an unrepresentable value (a non-finite float, a string that is not UTF-8) logs an
//    error and leaves the stored value as it was.
// Main thread only (the writer thread is the store's own).
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/background_file_writer.h"
#include "engine/engine.h"

namespace eng {

// The store itself; PlayerPrefs is its engine-owned instance.
class PrefStore {
 public:
  PrefStore();
  // Waits for pending saves and logs how they went.
  virtual ~PrefStore();

  std::string GetString(const std::string& key, const std::string& defaultValue = "");
  void SetString(const std::string& key, const std::string& value);
  int GetInt(const std::string& key, int defaultValue = 0);
  void SetInt(const std::string& key, int value);
  float GetFloat(const std::string& key, float defaultValue = 0.0f);
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes every value to the file and waits until it is on disk (see the promises above). True
  // when the file now holds them.
  bool Save();
  // Writes every value to the file on the writer thread; returns at once.
  void SaveInBackground();
  // Waits until every save asked for is on disk. True when the newest one succeeded.
  bool Flush();

  // Full path of the file, "" when there is no data directory.
  std::string FilePath() const;
  // Forgets the in-memory values without saving (after pending saves are on disk); the next
  // access reads the file again.
  void Reload();

  // Logs the writer thread's failures; the engine calls it every frame.
  void ReportWriteProblems();

 protected:
  // Directory the file lives in; read at load and save time, so it may be set late.
  virtual std::string Directory() const = 0;
  // Wall clock for the name of a corrupt file kept aside.
  virtual WallTime UtcNow() const { return WallClock::now(); }

 private:
  void EnsureLoaded();
  void MoveAside(const std::string& path, const std::string& why);
  // Serialises and submits; false (logged) when there is nowhere to write.
  bool Submit();

  std::unique_ptr<nlohmann::json> values_;  // one JSON object; kept out of this header
  bool loaded_ = false;
  bool blocked_ = false;  // the file on disk could not be read nor kept aside: never overwrite it
  bool warnedNoDir_ = false;
  BackgroundFileWriter writer_;
};

class PlayerPrefs final : public System, public PrefStore {
 public:
  explicit PlayerPrefs(Engine& engine) : System(engine) {}
  void BeginFrame() override { ReportWriteProblems(); }

 protected:
  std::string Directory() const override { return engine_.app.dataDir; }
  WallTime UtcNow() const override { return engine_.clock().UtcNow(); }
};

// The preferences of Engine::Current(). With no engine alive (never the case in the game) it logs
// an error and returns a memory-only store, so callers need no null checks.
PrefStore& Prefs();

}  // namespace eng
