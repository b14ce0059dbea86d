// Fuzz target: the preference file and the save record inside it, as the game reads them at
// start. Each input is written as DIR/preferences.json and read by a fresh preference store (a
// file it cannot use must be kept aside, never crash it); the input is also read as the record
// text itself. Whatever is read is written back, as the next save would, and must read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "game/core/save_game.h"

namespace {

std::string g_dir;

void ReadAsRecord(const std::string& text) {
  game::SaveGame record;
  std::string error;
  if (!game::FromJson(text, record, error)) return;
  const std::string again = game::ToJson(record);
  game::SaveGame back;
  if (!game::FromJson(again, back, error)) std::abort();  // what the game writes, it reads
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetStderr(false);
  eng::Log::SetCapacity(64);
  // In memory when the system has it: every input is written and synced, and a disk is slow.
  std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  pattern += "/tb-fuzz-save-XXXXXX";
  if (const char* made = ::mkdtemp(pattern.data())) g_dir = made;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReadAsRecord(text);

  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(g_dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
  std::ofstream(g_dir + "/preferences.json", std::ios::binary) << text;
  eng::Engine engine;
  engine.app.dataDir = g_dir;
  eng::PrefStore& prefs = engine.Sys<eng::PlayerPrefs>();
  const std::string saved = prefs.GetString("MySettings", "");
  ReadAsRecord(saved);
  prefs.SetInt("fuzzed", 1);
  if (!prefs.Save()) std::abort();  // the folder is ours: a save must work
  prefs.Reload();
  if (prefs.GetInt("fuzzed", 0) != 1 || prefs.GetString("MySettings", "") != saved) std::abort();
  return 0;
}
